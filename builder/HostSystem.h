#pragma once
// HostSystem: what the quiv program asks of the system it runs on (Linux or Windows), in one
// place: its process id and folder, whether standard error is a terminal, a file's modification
// time, and paths written as that system's users write them.

#include <ctime>
#include <filesystem>
#include <string>

// This process's id.
long processId();

// Whether standard error goes to a terminal (a console on Windows).
bool standardErrorIsTerminal();

// The folder of the running program; argv0 is used when the system cannot say.
std::string programDirectory(const char* argv0);

// The file's last modification time in whole seconds, as UTC calendar fields; false when the
// file's time cannot be read.
bool modificationTimeUtc(const std::filesystem::path& path, std::tm& utc);

// Why the file at path cannot be read, in words: "it is a folder, not a file", "it does not
// exist" or "it cannot be read (no permission)".
std::string readFailureReason(const std::filesystem::path& path);

// path with the system's own separators (backslashes on Windows), for messages.
std::string shownPath(const std::filesystem::path& path);
