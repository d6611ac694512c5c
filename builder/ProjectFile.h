#pragma once
// ProjectFile: a product described in a TOML project file (docs/project-file.md lists every
// key), read into the settings and files an installer is built from.

#include "builder/CompressionLevel.h"
#include "builder/EngineManifest.h"
#include "builder/FileDataWriter.h"
#include "builder/InstallerSigning.h"
#include "builder/ProductSpec.h"
#include "builder/UninstallDetails.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// A fault in a project or language file; what() reads "FILE:LINE: KEY: problem" (the line
// and key when known).
class ProjectError : public std::runtime_error {
public:
    ProjectError(const std::string& file, int line, const std::string& key, const std::string& problem);
    const std::string& file() const { return file_; }
    int line() const { return line_; }
    const std::string& key() const { return key_; }

private:
    std::string file_;
    int line_;
    std::string key_;
};

// A [[files]] source as the project names it.
struct ProjectSource {
    std::filesystem::path path;   // resolved against the project's folder
    bool folder = false;
    int line = 0;         // of its source key
    std::string key;      // "files[N].source"
};

struct Project {
    ProductSpec spec;                  // settings, languages included
    std::vector<StoredFile> files;     // in installation order, each naming its source file
                                       // (read when the installer is built)
    uint64_t volumeSize = 0;           // 0: one-file installer
    CompressionLevel compression = CompressionLevel::kBest;
    std::string output;                // [build] output (UTF-8), relative to the project's folder
    ExecutionLevel executionLevel = ExecutionLevel::kAdmin;   // [build] execution_level
    UninstallDetails details;          // [product]'s keys for the list of installed programs
    std::optional<SigningSettings> signing;   // [sign], its paths resolved; none: no table
    bool signByDefault = false;        // [sign] enabled (true when the table is there)
    std::vector<std::string> warnings;
    std::string file;                  // the project file, as it was named
    std::vector<ProjectSource> sources;
};

// Called for each source file as it is found (its path and size), for a progress display.
using ProjectProgress = std::function<void(const std::string& path, uint64_t size)>;

// Reads the project file at path; paths in it are relative to its folder. Throws
// ProjectError for a file that cannot be read or parsed, an unknown key, a value of the
// wrong type or range, a missing source file or a pattern that matches nothing, an empty
// product name, and settings the installer would refuse.
Project loadProject(const std::string& path, const ProjectProgress& progress = {});

// As loadProject for a text (name is used in messages and dir resolves the paths).
Project parseProject(const std::string& text, const std::string& name, const std::string& dir,
                     const ProjectProgress& progress = {});

// Whether path (with '/' separators) matches the glob pattern: '*' any run of characters
// but '/', '?' one character but '/', "**/" any number of whole folders, a trailing "**"
// anything, "**" elsewhere any run of characters with '/'; letter case matters.
bool globMatch(const std::string& pattern, const std::string& path);
