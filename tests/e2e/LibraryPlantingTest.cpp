// An installer is started from folders that others can write to (a downloads folder): no
// library may be taken from beside it. The engine imports only libraries that Windows always
// loads from its own directory, and looks up every other one there by its full path; a
// library planted beside the installer under such a name is never loaded, with Wine told to
// prefer native libraries so that the test can fail.
//
// Wine itself cannot show all of it: it has no list of libraries always taken from the system
// directory, so with native ones preferred it takes even the imported system libraries
// (user32, shell32, ...) and their own imports (its user32 imports version.dll) from beside
// the program. The imports are checked in the engine's file instead, and the planting under
// Wine covers the libraries the engine looks up at run time.
#include "tests/support/ProjectInstaller.h"
#include "tests/support/TestFiles.h"
#include "tests/support/WineRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Libraries that Windows always loads from its own directory (its known libraries).
const std::set<std::string> kKnownLibraries = {
    "advapi32.dll", "comdlg32.dll", "gdi32.dll", "imm32.dll",  "kernel32.dll", "msvcrt.dll",
    "ole32.dll",    "oleaut32.dll", "rpcrt4.dll", "shell32.dll", "shlwapi.dll", "user32.dll",
};

std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

uint32_t u32(const std::vector<uint8_t>& b, size_t at)
{
    return at + 4 <= b.size() ? uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24 : 0;
}

// The names of the libraries a PE image imports (the import directory, and the delay-load
// one, which the loader resolves with the ordinary search).
std::vector<std::string> importedLibraries(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const uint32_t pe = u32(b, 0x3C);
    const uint32_t sections = u32(b, pe + 6) & 0xFFFF;
    const uint32_t optionalSize = u32(b, pe + 20) & 0xFFFF;
    const uint32_t optional = pe + 24;
    const bool plus = (u32(b, optional) & 0xFFFF) == 0x20B;
    const uint32_t directories = optional + (plus ? 112 : 96);
    auto fileOffset = [&](uint32_t rva) -> size_t {
        for (uint32_t i = 0; i < sections; ++i) {
            const size_t entry = optional + optionalSize + size_t(i) * 40;
            const uint32_t va = u32(b, entry + 12), size = u32(b, entry + 16), raw = u32(b, entry + 20);
            if (rva >= va && rva < va + size)
                return raw + (rva - va);
        }
        return b.size();
    };
    auto text = [&](uint32_t rva) {
        std::string s;
        for (size_t at = fileOffset(rva); at < b.size() && b[at]; ++at)
            s += static_cast<char>(b[at]);
        return s;
    };
    std::vector<std::string> names;
    // Import descriptors: 20 bytes, the name at +12; delay-load descriptors: 32 bytes, the name at +4.
    for (const auto& [directory, size, nameAt] : {std::tuple<int, size_t, size_t>{1, 20, 12}, {13, 32, 4}}) {
        const uint32_t rva = u32(b, directories + directory * 8);
        if (rva == 0)
            continue;
        for (size_t at = fileOffset(rva); at + size <= b.size() && u32(b, at + nameAt) != 0; at += size)
            names.push_back(text(u32(b, at + nameAt)));
    }
    return names;
}

} // namespace

TEST(LibraryPlanting, EngineImportsOnlyLibrariesTheSystemTakesFromItsOwnDirectory)
{
    const std::string engine = WinFile("qsx.exe");
    if (!fs::exists(engine))
        GTEST_SKIP() << "the engine is not built";
    const std::vector<std::string> imports = importedLibraries(engine);
    EXPECT_GE(imports.size(), 3u) << engine;
    for (const std::string& name : imports)
        EXPECT_EQ(1u, kKnownLibraries.count(lower(name))) << engine << " imports " << name;
}

TEST(LibraryPlanting, LibrariesLookedUpAtRunTimeAreNotTakenFromBesideTheInstaller)
{
    const fs::path planted = WinFile("tests/fixtures/planted.dll");
    const fs::path existing = WinFile("tests/fixtures/versiondll/FileVersion1_2.dll");
    const fs::path stored = WinFile("tests/fixtures/versiondll/FileVersion2_0.dll");
    if (!fs::exists(WinFile("qsx.exe")) || !fs::exists(planted) || !fs::exists(existing))
        GTEST_SKIP() << "the Windows build is not there";
    const fs::path folder = newTestFolder("planting");
    const fs::path install = folder / "inst";
    // The background window's gradient (msimg32), the progress bar (comctl32), and a system
    // file over an older one, so that a version is read (version.dll, from the system).
    // The session first: starting it may make its prefix anew (the system file goes into it).
    WaitForWine(StartInWine("wineboot", {}), 120);
    const fs::path target = LinuxPath("C:\\windows\\system32\\quivplanted.dll");
    fs::copy_file(existing, target, fs::copy_options::overwrite_existing);
    writeText((folder / "a.txt").string(), "a\n");
    const fs::path setup = buildFromProject(
        folder, "[product]\nname = \"Planting Test\"\n\n"
                "[appearance]\ntop_color = \"#004080\"\nbottom_color = \"#000020\"\n\n"
                "[[files]]\nsource = \"a.txt\"\n\n"
                "[[files]]\nsource = '" + stored.string() + "'\nname = 'quivplanted.dll'\nkind = \"system\"\n"
                "version = '2.0'\n");
    const std::vector<std::string> names = {"msimg32", "comctl32", "oleaut32"};
    std::string overrides;
    for (const std::string& name : names) {
        fs::copy_file(planted, folder / (name + ".dll"));
        overrides += (overrides.empty() ? "" : ",") + name;
    }
    WineRunOptions options;
    options.rules = {"caption \"Planting Test Setup\"", "class \"QSX Window Class\""};
    options.dllOverrides = overrides + "=n,b";
    const WineRunResult r = RunInWine(setup.string(), {"/a", "/d:" + WinePath(install.string())}, options);
    EXPECT_EQ("", r.failure) << r.Transcript();
    EXPECT_EQ(1, r.exitCode) << r.Transcript();
    EXPECT_TRUE(fs::exists(install / "a.txt"));
    EXPECT_TRUE(readText(stored.string()) == readText(target.string())) << "the newer system file is not in place";
    for (const fs::directory_entry& e : fs::directory_iterator(folder))
        EXPECT_NE(".loaded", e.path().extension()) << e.path().stem() << " was loaded from beside the installer";
    fs::remove(target);
    fs::remove_all(folder);
}
