/*
 * Answers the builder's few questions to the operating system, with a Windows branch and a POSIX
 * branch chosen at compile time; no function keeps state.
 */
#include "builder/HostSystem.h"

#include <sys/stat.h>

#ifdef _WIN32
#include <io.h>
#include <process.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace fs = std::filesystem;

long processId()
{
#ifdef _WIN32
    return _getpid();
#else
    return ::getpid();
#endif
}

bool standardErrorIsTerminal()
{
#ifdef _WIN32
    return _isatty(2) != 0;
#else
    return ::isatty(2) != 0;
#endif
}

std::string programDirectory(const char* argv0)
{
    std::error_code ec;
#ifdef _WIN32
    char path[MAX_PATH * 2];
    // A length equal to the buffer size means the path was cut off, so it is refused.
    const DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    fs::path self = n > 0 && n < sizeof path ? fs::path(std::string(path, n)) : fs::path();
    if (self.empty())
        ec = std::make_error_code(std::errc::no_such_file_or_directory);
#else
    // /proc/self/exe is a Linux path; when it cannot be read, argv0's folder is used, and a null
    // argv0 gives "".
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
#endif
    return (ec ? fs::path(argv0 ? argv0 : "") : self).parent_path().string();
}

bool modificationTimeUtc(const fs::path& path, std::tm& utc)
{
#ifdef _WIN32
    struct _stat64 st {};
    // The wide-character stat opens non-ASCII paths on Windows.
    if (_wstat64(path.c_str(), &st) != 0)
        return false;
    const __time64_t t = st.st_mtime;
    return _gmtime64_s(&utc, &t) == 0;
#else
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return false;
    const std::time_t t = st.st_mtime;
    return gmtime_r(&t, &utc) != nullptr;
#endif
}

std::string shownPath(const fs::path& path)
{
    return fs::path(path).make_preferred().string();
}

std::string readFailureReason(const fs::path& path)
{
    std::error_code ec;
    // Errors from these checks are not reported, so a path whose status cannot be read counts as
    // absent.
    if (fs::is_directory(path, ec))
        return "it is a folder, not a file";
    if (!fs::exists(path, ec))
        return "it does not exist";
    return "it cannot be read (no permission)";
}
