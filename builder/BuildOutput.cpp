/*
 * Build outputs are written through temporary files and renames, file system errors are turned
 * into short reasons, and paths are checked before a build. writeFilesAtomically writes every file
 * to a sibling temporary named after the process id. It renames them only after all are written,
 * and removes the temporaries on failure. writeFailureReason inspects the path to explain an
 * error. checkOutputPlace compares canonical paths so the installer is not written onto or inside
 * its own sources, and requireReadableFile checks that an input exists and opens.
 */
#include "builder/BuildOutput.h"

#include "builder/HostSystem.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>


namespace fs = std::filesystem;

namespace {

std::FILE* openForReading(const fs::path& path)
{
#ifdef _WIN32
    // On Windows path::c_str() yields wide characters, so the wide open is needed.
    return _wfopen(path.c_str(), L"rb");
#else
    return std::fopen(path.c_str(), "rb");
#endif
}

// The nearest folder above path that exists, or empty.
fs::path existingParent(const fs::path& path)
{
    std::error_code ec;
    for (fs::path p = path.parent_path(); !p.empty(); p = p.parent_path()) {
        if (fs::exists(p, ec))
            return p;
        // A root is its own parent; without this check the loop would never end there.
        if (p == p.parent_path())
            break;
    }
    return {};
}

// path made absolute and normal, following the links of the folders that exist.
fs::path canonicalPlace(const fs::path& path)
{
    std::error_code ec;
    fs::path p = fs::weakly_canonical(fs::absolute(path, ec), ec);
    // If canonicalising fails, the lexically normal absolute path is used; this fs::absolute call
    // has no error code and may throw.
    return ec ? fs::absolute(path).lexically_normal() : p;
}

bool isInside(const fs::path& inner, const fs::path& outer)
{
    // Paths are compared element by element, so /a/bc is not inside /a/b, and a path equal to
    // outer counts as inside. A trailing separator in outer leaves an empty last element, which is
    // skipped.
    auto o = outer.begin(), i = inner.begin();
    for (; o != outer.end(); ++o, ++i) {
        if (o->empty() && std::next(o) == outer.end())
            break;   // a trailing separator
        if (i == inner.end() || *i != *o)
            return false;
    }
    return true;
}

} // namespace

std::string writeFailureReason(const fs::path& path, const std::error_code& ec)
{
    std::error_code probe;
    if (fs::is_directory(path, probe))
        return "it is a folder";
    // A bare file name belongs to the current folder.
    const fs::path parent = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    if (!fs::exists(parent, probe)) {
        const fs::path above = existingParent(path);
        // A file somewhere above the missing parent explains why the folders cannot exist.
        if (!above.empty() && !fs::is_directory(above, probe))
            return shownPath(above) + " is a file, not a folder";
        return "the folder " + shownPath(parent) + " does not exist";
    }
    if (!fs::is_directory(parent, probe))
        return shownPath(parent) + " is a file, not a folder";
    if (ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted)
        return "no permission to write in " + shownPath(parent);
    if (ec == std::errc::no_space_on_device)
        return "the disk is full";
    if (ec == std::errc::read_only_file_system)
        return "the disk is read-only";
    if (ec == std::errc::filename_too_long)
        return "the path is too long";
    if (ec == std::errc::no_such_file_or_directory)
        return "the folder " + shownPath(parent) + " does not exist";
    // An empty ec gets the generic reason.
    return ec ? ec.message() : "the system refused";
}

OutputFile bytesFile(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    // bytes is captured by reference, so it must stay alive until the write callback has run.
    return {path, [&bytes](std::ostream& out) {
                out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            }};
}

void writeFilesAtomically(const std::vector<OutputFile>& files)
{
    std::vector<fs::path> temps;
    auto fail = [&](const fs::path& path, const std::string& reason) {
        std::error_code ec;
        for (const fs::path& t : temps)
            fs::remove(t, ec);
        throw std::runtime_error("cannot write " + shownPath(path) + ": " + reason);
    };
    for (const OutputFile& file : files) {
        std::error_code ec;
        if (fs::is_directory(file.path, ec))
            fail(file.path, "it is a folder");
        const fs::path parent = file.path.parent_path();
        if (!parent.empty() && !fs::is_directory(parent, ec)) {
            fs::create_directories(parent, ec);
            if (ec)
                fail(file.path, writeFailureReason(file.path, ec));
        }
        fs::path temp = file.path;
        temp += ".tmp-" + std::to_string(processId());
        // ofstream does not say why it failed. errno is cleared so only a value set by this open
        // is read, with EIO as the fallback.
        errno = 0;
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out)
            fail(file.path, writeFailureReason(file.path, std::error_code(errno ? errno : EIO, std::generic_category())));
        // A temporary is recorded only after it opens, so cleanup removes only files this call
        // created.
        temps.push_back(temp);
        try {
            file.write(out);
        } catch (...) {
            out.close();
            std::error_code ignored;
            for (const fs::path& t : temps)
                fs::remove(t, ignored);
            throw;
        }
        out.close();
        // Closing flushes, so a failed write, such as a full disk, shows up here.
        if (!out)
            fail(file.path, writeFailureReason(file.path, std::error_code(errno ? errno : EIO, std::generic_category())));
    }
    // Renaming starts only once every file is written. If one rename fails, the earlier files stay
    // renamed and fail removes the remaining temporaries.
    for (size_t i = 0; i < files.size(); ++i) {
        std::error_code ec;
        fs::rename(temps[i], files[i].path, ec);
        if (ec)
            fail(files[i].path, writeFailureReason(files[i].path, ec));
    }
}

void checkOutputPlace(const Project& project, const fs::path& output)
{
    const fs::path out = canonicalPlace(output);
    for (const ProjectSource& s : project.sources) {
        const fs::path source = canonicalPlace(s.path);
        // A folder source rejects any output inside it; a file source rejects only the same path.
        if (s.folder ? isInside(out, source) : out == source)
            throw ProjectError(project.file, s.line, s.key,
                               "the installer " + shownPath(output) +
                                   (s.folder ? " would be written inside this folder" : " is this source file") +
                                   ", so each build would carry the one before; write it elsewhere (-o or "
                                   "[build] output)");
    }
}

void requireReadableFile(const fs::path& path, const std::string& what)
{
    std::error_code ec;
    if (fs::is_directory(path, ec))
        throw std::runtime_error("the " + what + " " + shownPath(path) + " is a folder, not a file");
    if (!fs::exists(path, ec))
        throw std::runtime_error("the " + what + " " + shownPath(path) + " does not exist");
    // The file is actually opened to prove it can be read; any failure here is reported as missing
    // permission.
    std::FILE* f = openForReading(path);
    if (!f)
        throw std::runtime_error("the " + what + " " + shownPath(path) + " cannot be read (no permission)");
    std::fclose(f);
}
