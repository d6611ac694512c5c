/*
 * Records the Wine prefix as a sorted set of text entries. Three reg.exe exports start together,
 * each is retried once on failure, and the resulting UTF-16 files are converted to UTF-8 and split
 * into key and value entries. Then every entry below drive_c is added with its kind, size and
 * time. SnapshotDifferences compares two such sets, skipping entries that begin with an accepted
 * prefix.
 */
#include "tests/support/PrefixSnapshot.h"

#include "tests/support/ProjectInstaller.h"
#include "tests/support/TestFiles.h"
#include "tests/support/WineRun.h"

#include <cstdio>
#include <filesystem>
#include <string_view>

namespace fs = std::filesystem;

namespace {

const char* const kExportedTrees[] = {"HKLM\\Software", "HKCU\\Software", "HKCR"};

// The UTF-16LE text of an export as UTF-8.
std::string utf8FromUtf16(const std::vector<uint8_t>& bytes)
{
    std::string out;
    out.reserve(bytes.size() / 2);
    // Starting at 2 skips the byte order mark of the export; each code unit becomes one to three
    // UTF-8 bytes, e.g. U+00E9 gives C3 A9.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
        const unsigned c = bytes[i] | (bytes[i + 1] << 8);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Adds the keys and values of an exported text; a value continued over several lines (ending
// in a backslash) is one entry.
void addExport(const std::string& text, std::set<std::string>& entries)
{
    // key views text, which outlives the loop; value gathers the lines of one continued value.
    std::string_view key;
    std::string value;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string_view line(text.data() + at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // A bracketed line starts a key only between values; inside a continuation it is data.
        if (value.empty() && line.size() > 2 && line.front() == '[' && line.back() == ']') {
            key = line.substr(1, line.size() - 2);
            entries.insert("key " + std::string(key));
            continue;
        }
        // Blank lines are skipped, as are lines before the first key, such as the export's header
        // line.
        if (value.empty() && (line.empty() || key.empty()))
            continue;
        value += line;
        if (value.back() == '\\') {
            value.pop_back();
            continue;
        }
        entries.insert("value " + std::string(key) + "\t" + value);
        value.clear();
    }
}

void addFiles(const fs::path& driveC, std::set<std::string>& entries)
{
    std::error_code error;
    // With an error_code the walk stops at the first failed step instead of throwing; directory
    // links are recorded, not entered.
    for (fs::recursive_directory_iterator it(driveC, error), end; !error && it != end; it.increment(error)) {
        const std::string path = fs::relative(it->path(), driveC).generic_string();
        // The link test comes first because is_directory follows links.
        if (it->is_symlink(error)) {
            entries.insert("link " + path + " -> " + fs::read_symlink(it->path(), error).string());
        } else if (it->is_directory(error)) {
            entries.insert("dir " + path);
        } else {
            // Size and modification time together make a rewritten file of unchanged size still
            // differ.
            const auto time = fs::last_write_time(it->path(), error).time_since_epoch().count();
            entries.insert("file " + path + "\t" + std::to_string(it->file_size(error)) + "\t" + std::to_string(time));
        }
    }
}

} // namespace

PrefixSnapshot PrefixSnapshot::Take()
{
    PrefixSnapshot snapshot;
    const fs::path folder = newTestFolder("snapshot");
    auto file = [&folder](int i) { return (folder / (std::to_string(i) + ".reg")).string(); };
    auto start = [&file](int i) {
        return StartInWine("C:\\windows\\system32\\reg.exe", {"export", kExportedTrees[i], WinePath(file(i)), "/y", "/reg:64"});
    };
    std::vector<int> runs;
    // All three exports start before any is waited for, so they run side by side.
    for (int i = 0; i < 3; ++i)
        runs.push_back(start(i));
    // An export that fails on a loaded machine is made again, once, and named on standard error.
    bool exported = true;
    for (int i = 0; i < 3; ++i) {
        int status = WaitForWine(runs[i], 120);
        if (status != 0) {
            std::fprintf(stderr, "PrefixSnapshot: the export of %s ended with status %d; exporting it again\n",
                         kExportedTrees[i], status);
            status = WaitForWine(start(i), 120);
        }
        // A failure clears exported, but the loop still waits for the remaining runs so none is
        // left running.
        exported = status == 0 && exported;
    }
    for (int i = 0; exported && i < 3; ++i)
        addExport(utf8FromUtf16(readBytes(file(i))), snapshot.entries);
    // The export folder is removed whether or not every export succeeded.
    fs::remove_all(folder);
    // After any failed export the snapshot is empty and drive_c is not walked.
    if (!exported)
        return PrefixSnapshot();
    addFiles(WineDriveC(), snapshot.entries);
    return snapshot;
}

std::vector<std::string> SnapshotDifferences(const PrefixSnapshot& before, const PrefixSnapshot& after,
                                             const std::vector<AcceptedDifference>& accepted)
{
    // An entry is accepted when it begins with a prefix; an empty prefix accepts everything.
    auto isAccepted = [&accepted](const std::string& entry) {
        for (const AcceptedDifference& a : accepted)
            if (entry.compare(0, a.prefix.size(), a.prefix) == 0)
                return true;
        return false;
    };
    std::vector<std::string> differences;
    // Iterating the sets yields sorted order; additions are listed before removals.
    for (const std::string& entry : after.entries)
        if (!before.entries.count(entry) && !isAccepted(entry))
            differences.push_back("+ " + entry);
    for (const std::string& entry : before.entries)
        if (!after.entries.count(entry) && !isAccepted(entry))
            differences.push_back("- " + entry);
    return differences;
}

std::string DifferenceText(const std::vector<std::string>& differences)
{
    std::string text;
    for (const std::string& d : differences)
        text += d + "\n";
    return text;
}
