// floor_install: the least an installer of a payload must do under Windows, for the bench's
// floor row. It creates the payload's files from memory with the five calls every installer
// needs (CreateDirectoryA per new folder; CreateFileA, WriteFile, SetFileTime and CloseHandle
// per file), and nothing else: no archive, no checks, no window.
//
//   floor_install pack SOURCE-DIR PACK-FILE     the files below SOURCE-DIR, in sorted path
//                                               order, into one pack file (not timed)
//   floor_install install PACK-FILE TARGET-DIR  the files of the pack, mapped into memory,
//                                               created below TARGET-DIR
//
// Pack file: per file, u32 length of its path (relative, backslash-separated), the path, the
// u64 last-write time (FILETIME), the u32 size, the bytes. The exit code is 0 on success, 1 on
// any failure (which is also printed), 2 for a wrong command line.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

int fail(const char* what, const std::string& path)
{
    std::fprintf(stderr, "floor_install: %s %s (error %lu)\n", what, path.c_str(), GetLastError());
    return 1;
}

// The relative paths of the files below root\rel, appended to out.
bool listFiles(const std::string& root, const std::string& rel, std::vector<std::string>& out)
{
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((root + "\\" + rel + (rel.empty() ? "*" : "\\*")).c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return false;
    bool ok = true;
    do {
        const std::string name = found.cFileName;
        if (name == "." || name == "..")
            continue;
        const std::string path = rel.empty() ? name : rel + "\\" + name;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            ok = listFiles(root, path, out) && ok;
        else
            out.push_back(path);
    } while (FindNextFileA(find, &found));
    FindClose(find);
    return ok;
}

// The order an installer of the folder holds the files in: by path, '/' between folders.
bool pathBefore(std::string a, std::string b)
{
    std::replace(a.begin(), a.end(), '\\', '/');
    std::replace(b.begin(), b.end(), '\\', '/');
    return a < b;
}

int pack(const std::string& source, const std::string& packFile)
{
    std::vector<std::string> files;
    if (!listFiles(source, "", files))
        return fail("cannot list", source);
    std::sort(files.begin(), files.end(), pathBefore);
    FILE* out = std::fopen(packFile.c_str(), "wb");
    if (!out)
        return fail("cannot write", packFile);
    std::vector<char> bytes;
    for (const std::string& rel : files) {
        const std::string path = source + "\\" + rel;
        HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        FILETIME time;
        DWORD size = h == INVALID_HANDLE_VALUE ? 0 : GetFileSize(h, nullptr);
        bytes.resize(size);
        DWORD read = 0;
        const bool ok = h != INVALID_HANDLE_VALUE && GetFileTime(h, nullptr, nullptr, &time) &&
                        (size == 0 || (ReadFile(h, bytes.data(), size, &read, nullptr) && read == size));
        if (h != INVALID_HANDLE_VALUE)
            CloseHandle(h);
        if (!ok) {
            std::fclose(out);
            return fail("cannot read", path);
        }
        const uint32_t length = uint32_t(rel.size());
        std::fwrite(&length, 4, 1, out);
        std::fwrite(rel.data(), 1, rel.size(), out);
        std::fwrite(&time, 8, 1, out);
        std::fwrite(&size, 4, 1, out);
        std::fwrite(bytes.data(), 1, size, out);
    }
    return std::fclose(out) == 0 ? 0 : fail("cannot write", packFile);
}

int install(const std::string& packFile, const std::string& target)
{
    HANDLE file = CreateFileA(packFile.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return fail("cannot open", packFile);
    const DWORD packSize = GetFileSize(file, nullptr);
    HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    const uint8_t* p = mapping ? static_cast<const uint8_t*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0)) : nullptr;
    if (!p)
        return fail("cannot map", packFile);
    const uint8_t* const end = p + packSize;
    std::string madeDir;   // the folder of the file before: it and its parents exist
    while (p < end) {
        uint32_t length, size;
        FILETIME time;
        std::memcpy(&length, p, 4);
        const std::string rel(reinterpret_cast<const char*>(p + 4), length);
        p += 4 + length;
        std::memcpy(&time, p, 8);
        std::memcpy(&size, p + 8, 4);
        p += 12;
        const std::string path = target + "\\" + rel;
        const std::string dir = path.substr(0, path.rfind('\\'));
        if (dir != madeDir) {
            // Each folder from the target down to dir that the folder before did not have.
            for (size_t at = target.size();;) {
                const std::string part = dir.substr(0, at);
                const bool had = madeDir.compare(0, part.size(), part) == 0 &&
                                 (madeDir.size() == part.size() || madeDir[part.size()] == '\\');
                if (!had && !CreateDirectoryA(part.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
                    return fail("cannot create", part);
                if (at == dir.size())
                    break;
                at = std::min(dir.find('\\', at + 1), dir.size());
            }
            madeDir = dir;
        }
        HANDLE out = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (out == INVALID_HANDLE_VALUE)
            return fail("cannot create", path);
        DWORD written = 0;
        const bool ok = (size == 0 || (WriteFile(out, p, size, &written, nullptr) && written == size)) &&
                        SetFileTime(out, nullptr, nullptr, &time);
        CloseHandle(out);
        if (!ok)
            return fail("cannot write", path);
        p += size;
    }
    return 0;
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    if (__argc == 4 && std::strcmp(__argv[1], "pack") == 0)
        return pack(__argv[2], __argv[3]);
    if (__argc == 4 && std::strcmp(__argv[1], "install") == 0)
        return install(__argv[2], __argv[3]);
    std::fprintf(stderr, "usage: floor_install pack SOURCE-DIR PACK-FILE | install PACK-FILE TARGET-DIR\n");
    return 2;
}
