#include "tests/support/WineRegistry.h"

#include "tests/support/TestFiles.h"
#include "tests/support/WineRun.h"

namespace {

// reg.exe in the registry view of the build under test. For the i686 build the 32-bit reg.exe
// in its own view, which is a 32-bit program's (the 64-bit one's /reg:32 does not fall back to
// the class keys both views share, as a 32-bit program's lookups do under Wine); else the
// system's with /reg:64 (which of the two C:\windows\system32\reg.exe starts as depends on the
// loader Wine takes for it).
std::string regProgram()
{
    return Win32Build() ? "C:\\windows\\syswow64\\reg.exe" : "C:\\windows\\system32\\reg.exe";
}

std::vector<std::string> reg(std::vector<std::string> args)
{
    if (!Win32Build())
        args.push_back("/reg:64");
    return args;
}

// Adds "    Name    REG_TYPE    data" under prefix + name; false for any other line.
bool addValue(const std::string& line, const std::string& prefix, std::map<std::string, std::string>& values)
{
    if (line.rfind("    ", 0) != 0)
        return false;
    const size_t type = line.find("    REG_", 4);
    if (type == std::string::npos)
        return false;
    const size_t data = line.find("    ", type + 4);
    const std::string typeName =
        line.substr(type + 4, data == std::string::npos ? std::string::npos : data - type - 4);
    values[prefix + line.substr(4, type - 4)] = typeName + " " + (data == std::string::npos ? "" : line.substr(data + 4));
    return true;
}

std::map<std::string, std::string> query(const std::string& key, bool recursive)
{
    std::map<std::string, std::string> values;
    std::string top, prefix;
    for (const std::string& line : WineOutputLines(regProgram(), recursive ? reg({"query", key, "/s"}) : reg({"query", key}))) {
        if (line.empty() || addValue(line, prefix, values))
            continue;
        if (line.rfind("HKEY_", 0) != 0)
            continue;
        // A key's name: the first is key itself, the rest lie below it.
        if (top.empty())
            top = line;
        else
            prefix = line.substr(top.size() + 1) + "\\";
    }
    return values;
}

} // namespace

std::map<std::string, std::string> RegistryTree(const std::string& key)
{
    return query(key, true);
}

std::map<std::string, std::string> RegistryValues(const std::string& key)
{
    return query(key, false);
}

bool RegistryKeyExists(const std::string& key)
{
    return WaitForWine(StartInWine(regProgram(), reg({"query", key})), 60) == 0;
}

void DeleteRegistryKey(const std::string& key)
{
    WineOutputLines(regProgram(), reg({"delete", key, "/f"}));
}

bool SetRegistryText(const std::string& key, const std::string& name, const std::string& data)
{
    std::vector<std::string> args = {"add", key};
    if (name.empty())
        args.push_back("/ve");
    else
        args.insert(args.end(), {"/v", name});
    args.insert(args.end(), {"/d", data, "/f"});
    return WaitForWine(StartInWine(regProgram(), reg(args)), 60) == 0;
}

bool ImportRegistry(const std::string& regText, const std::string& folder)
{
    const std::string file = folder + "/import.reg";
    writeText(file, regText);
    return ImportRegistryFile(file);
}

bool ImportRegistryFile(const std::string& file)
{
    return WaitForWine(StartInWine(regProgram(), reg({"import", WinePath(file)})), 60) == 0;
}

bool ExportRegistry(const std::string& key, const std::string& file)
{
    return WaitForWine(StartInWine(regProgram(), reg({"export", key, WinePath(file), "/y"})), 60) == 0;
}
