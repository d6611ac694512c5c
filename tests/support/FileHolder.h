#pragma once
// FileHolder: a program in the Wine session (the holdfile fixture) that keeps files open
// without sharing, so that an installer meets them in use.

#include <filesystem>
#include <string>
#include <vector>

class FileHolder {
public:
    // Starts the holder on the files (Windows paths) and waits until it holds them; its
    // signal files go into folder (a Linux folder).
    FileHolder(const std::filesystem::path& folder, const std::vector<std::string>& windowsPaths);
    ~FileHolder() { Release(); }
    FileHolder(const FileHolder&) = delete;
    FileHolder& operator=(const FileHolder&) = delete;

    bool Holding() const;
    // Lets the files go; the holder's exit status (0 when it let go as asked, -1 when it was
    // not running).
    int Release();

private:
    std::filesystem::path ready_, release_;
    int pid_ = -1;
};
