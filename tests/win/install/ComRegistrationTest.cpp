#include "install/ComRegistration.h"

#include "platform/Win32.h"
#include "tests/win/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

Vector<String> list(const std::string& path)
{
    Vector<String> v;
    v.Append(path.c_str());
    return v;
}

std::string systemFile(const char* name)
{
    char dir[MAX_PATH] = {};
    GetSystemDirectoryA(dir, MAX_PATH);
    return std::string(dir) + "\\" + name;
}

} // namespace

TEST(ComRegistration, ServersThatCannotRegisterSayWhyOnTheirLine)
{
    ScratchFolder scratch;
    const std::string missing = scratch / "missing.dll";
    // A library without the export (the system's version library).
    const std::string plain = systemFile("version.dll");
    Vector<String> paths = list(missing);
    paths.Append(plain.c_str());
    InstallTexts texts;
    RegisterComServers(paths, texts);
    EXPECT_EQ("Registering COM File \"" + missing + "\"...LoadLibrary() Failed\r\n" +
                  "Registering COM File \"" + plain + "\"...GetProcAddress() Failed\r\n",
              std::string(texts.log.CStr()));
    EXPECT_STREQ("", texts.errors.CStr());
}

TEST(ComRegistration, TypeLibraryThatDoesNotLoadFailsWithTheSystemsText)
{
    ScratchFolder scratch;
    const std::string notALibrary = scratch.WriteFile("plain.tlb", "not a type library");
    InstallTexts texts;
    texts.log = "before\r\n";
    RegisterTypeLibraries(list(notALibrary), texts);
    const std::string log = texts.log.CStr();
    const std::string start = "before\r\nRegistering Type Library \"" + notALibrary + "\"...FAILED\r\n";
    EXPECT_EQ(start, log.substr(0, start.size()));
    EXPECT_EQ("\r\n", log.substr(log.size() - 2));
    EXPECT_EQ(std::string::npos, log.find("OK"));
}
