#pragma once
// BuildOutput: where `quiv build` writes an installer and how: every file under a temporary
// name first, then all renamed; faults named with the path and the reason in words.

#include "builder/ProjectFile.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

// Why path could not be written, in words, from the error the system gave (ec) and what the
// path's folders are: "the folder ... does not exist", "... is a file, not a folder", "it is
// a folder", "no permission to write in ...", "the disk is full", "the disk is read-only", ...
std::string writeFailureReason(const std::filesystem::path& path, const std::error_code& ec);

// A file to write: its path and what writes its bytes to a stream.
struct OutputFile {
    std::filesystem::path path;
    std::function<void(std::ostream&)> write;
};

// A file of the bytes (which must outlive it).
OutputFile bytesFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

// Writes every file to a temporary name beside it, then renames them all; on any failure the
// temporary files are removed and the targets are left as they were. The folders of the files
// are created when missing. Throws std::runtime_error "cannot write PATH: REASON", or what a
// file's write throws.
void writeFilesAtomically(const std::vector<OutputFile>& files);

// Throws ProjectError, naming the project file and the line of the source, when output lies
// inside a folder the project takes its files from, or is one of its source files: each build
// would then carry the installer of the build before.
void checkOutputPlace(const Project& project, const std::filesystem::path& output);

// Throws std::runtime_error naming path and the reason when it is not a file that can be read
// (it does not exist, is a folder, or cannot be opened); what names the role ("engine").
void requireReadableFile(const std::filesystem::path& path, const std::string& what);
