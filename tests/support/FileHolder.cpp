/*
 * Runs tests/fixtures/holdfile.exe under Wine with the ready and release marker paths followed by
 * the Windows paths to hold, then polls every 50 ms, up to 2400 times, for the ready marker.
 * Holding() needs a started process and that marker. Release() writes the release marker and waits
 * for the program to exit.
 */
#include "tests/support/FileHolder.h"

#include "tests/support/TestFiles.h"
#include "tests/support/WineRun.h"

#include <chrono>
#include <thread>

namespace fs = std::filesystem;

FileHolder::FileHolder(const fs::path& folder, const std::vector<std::string>& windowsPaths)
    : ready_(folder / "held.ready"), release_(folder / "held.release")
{
    std::vector<std::string> args = {WinePath(ready_.string()), WinePath(release_.string())};
    args.insert(args.end(), windowsPaths.begin(), windowsPaths.end());
    pid_ = StartInWine(WinFile("tests/fixtures/holdfile.exe"), args);
    // Up to two minutes: a program's start under Wine takes seconds on a busy machine.
    for (int i = 0; i < 2400 && pid_ > 0 && !fs::exists(ready_); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

bool FileHolder::Holding() const
{
    return pid_ > 0 && fs::exists(ready_);
}

int FileHolder::Release()
{
    // Release sets pid_ to -1, so a second call, or one after a failed start, returns -1 without
    // waiting.
    if (pid_ <= 0)
        return -1;
    writeText(release_, "");
    const int status = WaitForWine(pid_, 60);
    pid_ = -1;
    return status;
}
