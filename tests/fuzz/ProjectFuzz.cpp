// The project-file parser (the TOML reader, every key's checks, the file patterns) and the
// settings writer on what it accepts. The builder's error (a ProjectError, or the settings
// writer's refusal) is a designed answer, not a finding.
#include "builder/ProjectFile.h"
#include "builder/SettingsWriter.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {

// A product folder with a few files for the patterns and sources to find; removed at exit.
struct ProductFolder {
    std::filesystem::path path;
    ProductFolder()
    {
        namespace fs = std::filesystem;
        path = fs::temp_directory_path() / ("quiv-fuzz-project-" + std::to_string(::getpid()));
        fs::create_directories(path / "files" / "docs");
        std::ofstream(path / "files" / "a.txt") << "a";
        std::ofstream(path / "files" / "docs" / "b.txt") << "bb";
        std::ofstream(path / "files" / "hello.cmd") << "@echo Hello";
        std::ofstream(path / "licence.txt") << "licence";
        std::ofstream(path / "readme.txt") << "read me";
        std::ofstream(path / "de.toml") << "name = \"Deutsch\"\n[messages]\n1 = \"Ja\"\n";
    }
    ~ProductFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

const std::string& productFolder()
{
    static const ProductFolder folder;
    static const std::string path = folder.path.string();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 64 * 1024)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        Project project = parseProject(text, "fuzz.toml", productFolder());
        writeSettings(project.spec);
    } catch (const ProjectError&) {
    } catch (const std::invalid_argument&) {
    }
    return 0;
}
