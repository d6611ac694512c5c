#pragma once
// Installers made from project texts with the engine of the Windows build under test
// (WinBuildDir), for the tests under Wine.

#include <filesystem>
#include <string>

// A new, empty folder below the temporary directory, named quiv-<name>-XXXXXX.
std::filesystem::path newTestFolder(const std::string& name);

// Builds the installer of the project text (its paths relative to folder) into
// folder/setup.exe and returns that path. Throws what the project reader or the builder throw.
std::filesystem::path buildFromProject(const std::filesystem::path& folder, const std::string& toml);

// Runs the builder program, "quiv build project -o output --stub engine --quiet", with the
// engine of the Windows build under test. Returns its exit code (-1 when it did not run);
// messages receives what it wrote (standard output and error).
int quivBuild(const std::filesystem::path& project, const std::filesystem::path& output, std::string& messages);
