// The example product built by the builder with the real engine: the engine accepts its
// archive (header, settings block, checksums), shows no corrupt-installer box and installs.

#include "builder/InstallerBuilder.h"
#include "builder/ProjectFile.h"
#include "tests/support/WineRegistry.h"
#include "tests/support/WineRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace fs = std::filesystem;

TEST(HelloInstaller, EngineAcceptsTheBuiltArchive)
{
    const fs::path engine = WinFile("qsx.exe");
    if (!fs::exists(engine))
        GTEST_SKIP() << "the engine is not built";
    const fs::path project = fs::path(__FILE__).parent_path() / ".." / ".." / ".." / "examples" / "hello" / "quiv.toml";
    Project p = loadProject(project.lexically_normal().string());
    std::ifstream in(engine, std::ios::binary);
    std::vector<uint8_t> stub((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    InstallerOutput out = buildInstaller(stub, {p.spec, p.files, 0});

    const fs::path setup = fs::temp_directory_path() / ("quiv-hello-" + std::to_string(::getpid()) + ".exe");
    std::ofstream(setup, std::ios::binary)
        .write(reinterpret_cast<const char*>(out.installer.data()), std::streamsize(out.installer.size()));
    // An earlier Hello (make demo's) would be reinstalled in its own folder: it goes first.
    const std::string key = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Hello";
    DeleteRegistryKey(key);
    // Automatic mode asks nothing; only the background window and the progress window are up.
    const fs::path target = fs::temp_directory_path() / ("quiv-hello-" + std::to_string(::getpid()));
    WineRunOptions options;
    options.rules = {"class \"QSX Window Class\"", "caption \"Hello Setup\""};
    WineRunResult r = RunInWine(setup.string(), {"/a", "/d:" + WinePath(target.string())}, options);
    fs::remove(setup);
    // The installation, its shortcuts and its entry go again, so that later runs of Hello start
    // afresh.
    EXPECT_TRUE(fs::exists(target / "greeting.hello")) << r.Transcript();
    std::ifstream list(target / "Uninstall" / "Uninstall.DAT");
    for (std::string line; std::getline(list, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() > 7 && line.compare(0, 3, "C:\\") == 0 && line.compare(line.size() - 4, 4, ".LNK") == 0) {
            std::string rest = line.substr(3);
            std::replace(rest.begin(), rest.end(), '\\', '/');
            const fs::path link = fs::path(WineDriveC()) / rest;
            std::error_code ignored;
            fs::remove(link, ignored);
            // The product's Start-menu folder goes with its last link.
            if (line.find("\\Quiv Examples\\Hello\\") != std::string::npos) {
                fs::remove(link.parent_path(), ignored);
                fs::remove(link.parent_path().parent_path(), ignored);
            }
        }
    }
    fs::remove_all(target);
    DeleteRegistryKey(key);
    EXPECT_EQ("", r.failure) << r.Transcript();
    EXPECT_EQ(1, r.exitCode) << r.Transcript();
    for (const WineWindow& w : r.windows)
        EXPECT_TRUE(w.className == "QSX Window Class" || w.HasText("Installing Hello")) << r.Transcript();
}
