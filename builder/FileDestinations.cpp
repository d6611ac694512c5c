/*
 * Checks and places a project's stored files. windowsNameProblem judges one name.
 * FileDestinations::problem applies it to each part of a file's destination plus its name. place
 * turns a file into the path a user reads. add keeps one entry per place in seen_, so a second
 * file at the same place is reported with the first one's line. place relies on extractPath, which
 * maps the destination below the folder of the file's kind, except for a destination that starts
 * with a drive. add compares places after capitals, so places that differ only in letter case
 * collide.
 */
#include "builder/FileDestinations.h"

#include "archive/format/FileRecord.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Used for device names, which are ASCII; each byte goes through std::tolower on its own.
std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The capital of a letter of the single-byte Windows code pages (Latin, Greek, Cyrillic), as
// Windows compares names; any other character stays.
uint32_t capital(uint32_t c)
{
    // Plain offsets: ASCII a..z, 0xE0..0xFE except 0xF7, Greek 0x3B1..0x3CB except 0x3C2, and
    // Cyrillic 0x430..0x44F all sit 0x20 above their capitals, so 0x3B1 becomes 0x391.
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7) || (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2) ||
        (c >= 0x430 && c <= 0x44F))
        return c - 0x20;
    // 0x450..0x45F map 0x50 down, to 0x400..0x40F.
    if (c >= 0x450 && c <= 0x45F)
        return c - 0x50;
    // Latin Extended-A pairs: capital first, but for 0x139..0x148 and 0x179..0x17E.
    if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17F) {
        // Most of the block has even capitals and odd small letters, so 0x101 becomes 0x100;
        // oddCapital flips the parity, so 0x13A becomes 0x139 while 0x139 itself stays.
        const bool oddCapital = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        return (c % 2 == 1) != oddCapital ? c - 1 : c;
    }
    // Letters whose capitals fit none of the patterns above, one by one; for example 0x3AD..0x3AF
    // move down 0x25, to 0x388..0x38A.
    switch (c) {
    case 0xFF: return 0x178;
    case 0x1A1: case 0x1B0: case 0x491: return c - 1;
    case 0x3C2: return 0x3A3;
    case 0x3AC: return 0x386;
    case 0x3AD: case 0x3AE: case 0x3AF: return c - 0x25;
    case 0x3CC: return 0x38C;
    case 0x3CD: case 0x3CE: return c - 0x3F;
    default: return c;
    }
}

// text (UTF-8) with every letter a capital; bytes that start no sequence are kept.
std::string capitals(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        // The length comes from the lead byte alone: 0xC3 gives 2 and 0xE2 gives 3, while a stray
        // continuation byte (0x80..0xBF) gives 1 and is copied as it is.
        const size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        // A single byte, or a sequence cut off by the end of text, is copied; only ASCII letters
        // among them are raised.
        if (n == 1 || i + n > text.size()) {
            out += static_cast<char>(lead < 0x80 ? capital(lead) : lead);
            ++i;
            continue;
        }
        // 0x7F >> n keeps the lead's payload bits. For n = 2 the mask is 0x1F, so 0xC3 0xA9 gives
        // 0x03 << 6 | 0x29 = 0xE9, which is raised to 0xC9.
        uint32_t c = lead & (0x7F >> n);
        for (size_t k = 1; k < n; ++k)
            c = c << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        c = capital(c);
        // capital changes only codes below 0x800, which two bytes hold; any longer sequence is
        // copied from text unchanged.
        if (c < 0x800) {
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out.append(text, i, n);   // no capital of these is in a code page
        }
        i += n;
    }
    return out;
}

// Needs at least one character between the percent signs, so "%%" is not a variable.
bool isVariable(const std::string& part) { return part.size() > 2 && part.front() == '%' && part.back() == '%'; }

bool isDrive(const std::string& part) { return part.size() == 2 && part[1] == ':' && std::isalpha(static_cast<unsigned char>(part[0])); }

// Splits on both separators and keeps empty parts: "\a\" gives "", "a", "", and an empty path
// gives one empty part. So parts is never empty, which problem and place rely on.
std::vector<std::string> splitPath(const std::string& path)
{
    std::vector<std::string> parts(1);
    for (char c : path) {
        if (c == '\\' || c == '/')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

// Without a backslash a destination is the file's stored name.
bool destinationIsName(const std::string& destination)
{
    return !destination.empty() && destination.find_first_of("\\/") == std::string::npos;
}

} // namespace

std::string windowsNameProblem(const std::string& name)
{
    if (name.empty())
        return "an empty name";
    for (unsigned char c : name) {
        if (c < 32)
            return "\"" + name + "\" holds a control character, which Windows does not allow in names";
        if (std::string("\\/:*?\"<>|").find(static_cast<char>(c)) != std::string::npos)
            return "\"" + name + "\" holds the character " + std::string(1, static_cast<char>(c)) +
                   ", which Windows does not allow in names";
    }
    if (name.back() == '.' || name.back() == ' ')
        return "\"" + name + "\" ends in a " + (name.back() == '.' ? "dot" : "blank") + ", which Windows drops";
    // The device names stand for the device with any extension and with blanks before it.
    std::string base = lower(name.substr(0, name.find('.')));
    while (!base.empty() && base.back() == ' ')
        base.pop_back();
    static const char* const kDevices[] = {"con", "prn", "aux", "nul", "conin$", "conout$"};
    bool device = std::find(std::begin(kDevices), std::end(kDevices), base) != std::end(kDevices);
    // COM and LPT count as devices only with exactly one digit or superscript after them, so
    // "com10" is not a device.
    if ((base.compare(0, 3, "com") == 0 || base.compare(0, 3, "lpt") == 0) && base.size() > 3) {
        const std::string digit = base.substr(3);
        device = device || (digit.size() == 1 && std::isdigit(static_cast<unsigned char>(digit[0]))) ||
                 digit == "\xC2\xB9" || digit == "\xC2\xB2" || digit == "\xC2\xB3";   // superscripts
    }
    if (device)
        return "\"" + name + "\" is a device name that Windows reserves (" + lower(name.substr(0, name.find('.'))) + ")";
    return "";
}

std::string extractPath(const std::string& name, unsigned kind, unsigned flags, const std::string& destination)
{
    // The uninstall flag wins over the kind. A kind not matched before and at least kKindSystemDir
    // goes to System.
    std::string base = (flags & kFileInUninstallDir) ? "UninstallDir"
                       : kind == kKindSharedDir      ? "SharedDir"
                       : kind == kKindFont           ? "Fonts"
                       : kind >= kKindSystemDir      ? "System"
                                                     : "InstallDir";
    std::string fileName = name;
    std::string dest = destination;
    // A destination with no backslash is the file's new name rather than a folder; the check on
    // fileName below then refuses it if it holds a slash.
    if (!dest.empty() && dest.find('\\') == std::string::npos) {
        fileName = dest;
        dest.clear();
    }
    std::vector<std::string> parts;
    std::string part;
    bool anchored = false;
    // flush ends one part. A drive such as "C:" is dropped, and %Var% becomes the folder Var. A
    // variable heading the path replaces the kind's folder, so "%Desktop%\x.txt" gives
    // Desktop/x.txt.
    auto flush = [&] {
        if (part.size() == 2 && part[1] == ':')
            part.clear();   // a drive letter
        if (part.size() > 2 && part.front() == '%' && part.back() == '%') {
            part = part.substr(1, part.size() - 2);
            if (parts.empty())
                anchored = true;
        }
        if (part == "." || part == "..")
            throw std::runtime_error("destination \"" + destination + "\" leaves its folder");
        if (!part.empty())
            parts.push_back(part);
        part.clear();
    };
    for (char ch : dest) {
        if (ch == '\\' || ch == '/')
            flush();
        else
            part += ch;
    }
    // An empty last part means a folder destination (or none), so the file's name is appended:
    // "docs\" with read.txt gives InstallDir/docs/read.txt.
    const bool folder = part.empty();
    flush();
    if (folder)
        parts.push_back(fileName);
    if (fileName.empty() || fileName == "." || fileName == ".." || fileName.find_first_of("/\\") != std::string::npos)
        throw std::runtime_error("file name \"" + fileName + "\" cannot be written");
    // generic_string joins with forward slashes; place turns them into backslashes.
    fs::path p = anchored ? fs::path() : fs::path(base);
    for (const std::string& s : parts)
        p /= s;
    return p.generic_string();
}

std::string FileDestinations::problem(const StoredFile& file)
{
    std::vector<std::string> parts = splitPath(file.destination);
    const bool named = destinationIsName(file.destination);
    // Mirrors extractPath: an empty destination, or one ending in a separator, gets file.name as
    // its last part, so the name is checked too.
    if (!named && (parts.back().empty() || file.destination.empty()))
        parts.back() = file.name;   // a folder destination keeps the file's name
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        // A last part that is still empty, from an empty name, reaches windowsNameProblem and is
        // reported as an empty name.
        if (part.empty() && i + 1 < parts.size())
            continue;   // a leading or doubled backslash
        // A drive counts only as the first part; "a\C:" is checked as a name and refused for its
        // colon.
        if (isVariable(part) || (i == 0 && isDrive(part)))
            continue;
        if (part == "." || part == "..")
            return "the destination \"" + file.destination + "\" climbs out of its folder with \"" + part + "\"";
        const std::string p = windowsNameProblem(part);
        if (!p.empty())
            return p;
    }
    return "";
}

std::string FileDestinations::place(const StoredFile& file)
{
    const std::vector<std::string> parts = splitPath(file.destination);
    // A destination starting with a drive is shown as written, not below a kind folder: "D:\data\"
    // with x.dat gives D:\data\x.dat.
    if (!destinationIsName(file.destination) && isDrive(parts.front())) {
        std::string path = file.destination;   // a place of its own on that drive
        std::replace(path.begin(), path.end(), '/', '\\');
        return path.back() == '\\' ? path + file.name : path;
    }
    std::string path = extractPath(file.name, file.kind, file.flags, file.destination);
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

int FileDestinations::add(const StoredFile& file, int line)
{
    // Keys are the place in capitals, so InstallDir\Read.txt and INSTALLDIR\READ.TXT meet. emplace
    // keeps the first line, which every later duplicate gets back. Because 0 means no earlier
    // file, lines are taken as nonzero.
    const auto inserted = seen_.emplace(capitals(place(file)), line);
    return inserted.second ? 0 : inserted.first->second;
}
