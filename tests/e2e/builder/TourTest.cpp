// The README's way from a new project to an installed and uninstalled product, with quiv as
// make install puts it: the installed quiv finds its engine in share/quiv without --stub,
// builds the starter project that quiv new writes, lists it, and the installer it made is
// installed under Wine as a user does, then uninstalled as the list of installed programs
// does (Wine's uninstaller, by the product's entry).

#include "builder/UninstallerImage.h"
#include "tests/support/HostCommand.h"
#include "tests/support/ProjectInstaller.h"
#include "tests/support/TestFiles.h"
#include "tests/support/WineRegistry.h"
#include "tests/support/WineRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

const char kKey[] = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\My Product";

// QUIV_STUB unset for as long as it lives: the installed quiv must find its engine alone.
class WithoutStubVariable {
public:
    WithoutStubVariable()
    {
        if (const char* v = std::getenv("QUIV_STUB")) {
            saved_ = v;
            unsetenv("QUIV_STUB");
        }
    }
    ~WithoutStubVariable()
    {
        if (!saved_.empty())
            setenv("QUIV_STUB", saved_.c_str(), 1);
    }

private:
    std::string saved_;
};

} // namespace

TEST(Tour, FromQuivNewToAnInstalledAndUninstalledProduct)
{
    if (Win32Build())
        GTEST_SKIP() << "the tour takes the x86_64 engine, which quiv finds without --stub: the x86_64 run covers it";
    if (!fs::exists(WinFile("qsx.exe")))
        GTEST_SKIP() << "the x86_64 engine is not built";
    const fs::path folder = newTestFolder("tour");
    const fs::path prefix = folder / "prefix";
    const HostResult installed = RunHost({"make", "-s", "-C", SourceFile(""), "install", "PREFIX=" + prefix.string()});
    ASSERT_EQ(0, installed.status) << installed.output;
    for (const char* file : {"bin/quiv", "share/quiv/qsx.exe", "share/quiv/qsx-i686.exe", "share/doc/quiv/README.md",
                             "share/doc/quiv/docs/project-file.md", "share/doc/quiv/examples/hello/quiv.toml"})
        EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
    const std::string quiv = (prefix / "bin" / "quiv").string();
    EXPECT_EQ(0u, RunHost({quiv, "--version"}).output.find("quiv 1.0.0 "));

    WithoutStubVariable noStub;
    const HostResult made = RunHost({quiv, "new", "myproduct"}, folder.string());
    ASSERT_EQ(0, made.status) << made.output;
    const HostResult built = RunHost({quiv, "build", "myproduct/quiv.toml"}, folder.string());
    ASSERT_EQ(0, built.status) << built.output;
    const fs::path setup = folder / "myproduct" / "setup.exe";
    // Built on the installed engine: its uninstaller is that engine, byte for byte.
    EXPECT_TRUE(predictUninstallerImage(readBytes(setup.string())) == readBytes((prefix / "share/quiv/qsx.exe").string()));
    const HostResult listed = RunHost({quiv, "list", "myproduct/setup.exe"}, folder.string());
    EXPECT_EQ(0, listed.status) << listed.output;
    EXPECT_NE(std::string::npos, listed.output.find("My Product 1.0")) << listed.output;

    DeleteRegistryKey(kKey);
    const fs::path target = folder / "installed";
    WineRunOptions install;
    install.rules = {"class \"QSX Window Class\"",
                     "caption \"Welcome\" -> press \"Yes\"",
                     "caption \"Licence\" -> press \"I accept\"",
                     "caption \"Read me\" -> press \"OK\"",
                     "caption \"Installation folder\" -> type 1015 \"" + WinePath(target.string()) + "\" press \"OK\"",
                     "caption \"My Product Setup\"",
                     "text \"My Product is installed.\" -> press \"OK\""};
    const WineRunResult setupRun = RunInWine(setup.string(), {}, install);
    ASSERT_EQ("", setupRun.failure) << setupRun.Transcript();
    EXPECT_EQ(1, setupRun.exitCode) << setupRun.Transcript();
    EXPECT_EQ("Hello from My Product.\r\n", readText((target / "hello.txt").string()));
    ASSERT_TRUE(RegistryKeyExists(kKey));

    // The uninstaller's self-removal runs a batch in a console, whose windows come and go
    // unnamed: the run is not strict, the boxes are checked here instead.
    WineRunOptions remove;
    remove.strict = false;
    remove.rules = {"text \"Do you want to remove\" -> press \"Yes\"",
                    "caption \"My Product removed\" -> press \"OK\""};
    const WineRunResult removal = RunInWine("C:\\windows\\system32\\uninstaller.exe", {"--remove", "My Product"}, remove);
    EXPECT_EQ("", removal.failure) << removal.Transcript();
    EXPECT_EQ(0, removal.exitCode) << removal.Transcript();
    EXPECT_NE(nullptr, removal.FindWindow("Do you want to remove My Product")) << removal.Transcript();
    EXPECT_NE(nullptr, removal.FindWindow("My Product was removed from this computer.")) << removal.Transcript();
    for (const WineWindow& w : removal.windows)
        EXPECT_TRUE(w.className != "#32770" || w.caption == "Remove My Product" || w.caption == "My Product removed")
            << removal.Transcript();
    EXPECT_FALSE(RegistryKeyExists(kKey));
    EXPECT_FALSE(fs::exists(target / "hello.txt"));
    DeleteRegistryKey(kKey);
    fs::remove_all(folder);
}
