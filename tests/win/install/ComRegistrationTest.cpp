/*
 * Runs RegisterComServers and RegisterTypeLibraries on single files and checks what each appends
 * to InstallTexts.log: a "Registering ..." line per file that ends in OK or a failure reason, with
 * nothing in errors. The last test copies fixture libraries from a fixtures folder next to the
 * test program's folder. It then narrows the library search and resets the default directories
 * afterwards for the tests that follow.
 */
#include "install/ComRegistration.h"

#include "platform/SystemLibrary.h"
#include "platform/Win32.h"
#include "tests/win/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Wraps one path in the Vector the registration functions take.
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
    // Never written, so loading it fails before any export is looked up.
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
    // Both failures go only to the log; errors stays empty.
    EXPECT_STREQ("", texts.errors.CStr());
}

TEST(ComRegistration, TypeLibraryThatDoesNotLoadFailsWithTheSystemsText)
{
    ScratchFolder scratch;
    const std::string notALibrary = scratch.WriteFile("plain.tlb", "not a type library");
    InstallTexts texts;
    // Text already in the log is kept ahead of the new line.
    texts.log = "before\r\n";
    RegisterTypeLibraries(list(notALibrary), texts);
    const std::string log = texts.log.CStr();
    const std::string start = "before\r\nRegistering Type Library \"" + notALibrary + "\"...FAILED\r\n";
    EXPECT_EQ(start, log.substr(0, start.size()));
    // The system's message follows FAILED, and the entry still ends in CRLF.
    EXPECT_EQ("\r\n", log.substr(log.size() - 2));
    EXPECT_EQ(std::string::npos, log.find("OK"));
}

// A server that imports a library from its own folder registers also while the process looks
// up libraries in the system directory only (as the engine does from its start).
TEST(ComRegistration, ServerFindsTheLibrariesBesideIt)
{
    char self[MAX_PATH] = {};
    ASSERT_GT(GetModuleFileNameA(nullptr, self, MAX_PATH), 0u);
    std::string fixtures(self);
    // Cuts the program's own name off its path and steps up one folder into fixtures.
    fixtures = fixtures.substr(0, fixtures.rfind('\\')) + "\\..\\fixtures\\";
    ScratchFolder scratch;
    for (const char* name : {"dependentserver.dll", "quivdependency.dll"})
        ASSERT_TRUE(CopyFileA((fixtures + name).c_str(), (scratch / name).c_str(), FALSE)) << name;

    // From here on only system folders are searched, so the dependency beside the server must be
    // found through the server's own location.
    restrictLibrarySearch();
    InstallTexts texts;
    RegisterComServers(list(scratch / "dependentserver.dll"), texts);
    EXPECT_EQ("Registering COM File \"" + (scratch / "dependentserver.dll") + "\"...OK\r\n",
              std::string(texts.log.CStr()));

    typedef BOOL(WINAPI * DefaultDirectoriesFunction)(DWORD);
    if (DefaultDirectoriesFunction reset =
            systemFunction<DefaultDirectoriesFunction>(GetModuleHandleA("kernel32.dll"), "SetDefaultDllDirectories"))
        reset(0x00001000);   // LOAD_LIBRARY_SEARCH_DEFAULT_DIRS, for the tests that follow
}
