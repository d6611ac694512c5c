#include "builder/FileDestinations.h"

#include "archive/format/FileRecord.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool isVariable(const std::string& part) { return part.size() > 2 && part.front() == '%' && part.back() == '%'; }

bool isDrive(const std::string& part) { return part.size() == 2 && part[1] == ':' && std::isalpha(static_cast<unsigned char>(part[0])); }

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
    if ((base.compare(0, 3, "com") == 0 || base.compare(0, 3, "lpt") == 0) && base.size() > 3) {
        const std::string digit = base.substr(3);
        device = device || (digit.size() == 1 && std::isdigit(static_cast<unsigned char>(digit[0]))) ||
                 digit == "\xC2\xB9" || digit == "\xC2\xB2" || digit == "\xC2\xB3" ||   // UTF-8 superscripts
                 digit == "\xB9" || digit == "\xB2" || digit == "\xB3";                    // and Windows-1252 ones
    }
    if (device)
        return "\"" + name + "\" is a device name that Windows reserves (" + lower(name.substr(0, name.find('.'))) + ")";
    return "";
}

std::string extractPath(const std::string& name, unsigned kind, unsigned flags, const std::string& destination)
{
    std::string base = (flags & kFileInUninstallDir) ? "UninstallDir"
                       : kind == kKindSharedDir      ? "SharedDir"
                       : kind == kKindFont           ? "Fonts"
                       : kind >= kKindSystemDir      ? "System"
                                                     : "InstallDir";
    std::string fileName = name;
    std::string dest = destination;
    if (!dest.empty() && dest.find('\\') == std::string::npos) {
        fileName = dest;
        dest.clear();
    }
    std::vector<std::string> parts;
    std::string part;
    bool anchored = false;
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
    const bool folder = part.empty();
    flush();
    if (folder)
        parts.push_back(fileName);
    if (fileName.empty() || fileName == "." || fileName == ".." || fileName.find_first_of("/\\") != std::string::npos)
        throw std::runtime_error("file name \"" + fileName + "\" cannot be written");
    fs::path p = anchored ? fs::path() : fs::path(base);
    for (const std::string& s : parts)
        p /= s;
    return p.generic_string();
}

std::string FileDestinations::problem(const StoredFile& file)
{
    std::vector<std::string> parts = splitPath(file.destination);
    const bool named = destinationIsName(file.destination);
    if (!named && (parts.back().empty() || file.destination.empty()))
        parts.back() = file.name;   // a folder destination keeps the file's name
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        if (part.empty() && i + 1 < parts.size())
            continue;   // a leading or doubled backslash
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
    const auto inserted = seen_.emplace(lower(place(file)), line);
    return inserted.second ? 0 : inserted.first->second;
}
