// The engine's manifest in effect under Wine: the progress bar is the common control of
// version 6 (its class comes from the side-by-side assembly the manifest names), and at 144 and 192 DPI (the prefix's LogPixels) every dialog of an installation is
// laid out for that DPI, whole, with each control inside it. The runs leave their pictures in
// ui-shots/<test>-<dpi>/ of the Windows build under test.
//
// They run in a Wine session of their own (build/wine-hidpi: its own prefix, whose DPI they
// change, and a 2560x1600 screen, as displays scaled to 200 % have), so the other tests' session
// keeps its DPI and screen.

#include "tests/support/HostCommand.h"
#include "tests/support/ProjectInstaller.h"
#include "tests/support/TestFiles.h"
#include "tests/support/WineRun.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

const char kReg[] = "C:\\windows\\system32\\reg.exe";
const char kDesktop[] = "HKCU\\Control Panel\\Desktop";

const char kProject[] = R"(
languages = ["de.toml"]

[product]
name = "Sharp Test"
step_delay = 300

[flags]
ask_directory = true
no_background = true

[texts]
licence = "licence.txt"
readme = "readme.txt"

[[files]]
source = "app.txt"
)";

// Sets the DPI that new processes of the session see.
void setDpi(int dpi)
{
    RunInWine(kReg, {"add", kDesktop, "/v", "LogPixels", "/t", "REG_DWORD", "/d", std::to_string(dpi), "/f"},
              WineRunOptions());
}

// The tests' own Wine session for as long as it lives; the environment as it was afterwards.
class OwnSession {
public:
    OwnSession()
    {
        for (const char* name : {"QUIV_WINE_DIR", "QUIV_WINE_XVFB", "QUIV_WINE_SCREEN"})
            if (const char* v = std::getenv(name))
                saved_[name] = v;
        setenv("QUIV_WINE_DIR", NativeFile("../wine-hidpi").c_str(), 1);
        setenv("QUIV_WINE_XVFB", "1", 1);
        setenv("QUIV_WINE_SCREEN", "2560x1600", 1);
        started_ = RunHost({SourceFile("tools/wine-session"), "start"});
    }
    ~OwnSession()
    {
        RunHost({SourceFile("tools/wine-session"), "stop"});
        for (const char* name : {"QUIV_WINE_DIR", "QUIV_WINE_XVFB", "QUIV_WINE_SCREEN"}) {
            auto it = saved_.find(name);
            if (it == saved_.end())
                unsetenv(name);
            else
                setenv(name, it->second.c_str(), 1);
        }
    }
    const HostResult& started() const { return started_; }

private:
    std::map<std::string, std::string> saved_;
    HostResult started_;
};

class SharpDialogs : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!fs::exists(WinFile("qsx.exe")))
            return;
        folder_ = newTestFolder("sharp");
        writeText((folder_ / "de.toml").string(), "name = \"Deutsch\"\n");
        writeText((folder_ / "licence.txt").string(), "The licence of the sharp test.\r\n");
        writeText((folder_ / "readme.txt").string(), "Read me.\r\n");
        writeText((folder_ / "app.txt").string(), "app\r\n");
        const fs::path setup = buildFromProject(folder_, kProject);
        const std::string shots = WinFile("ui-shots");
        mkdir(shots.c_str(), 0755);
        OwnSession session;
        session_ = session.started();
        for (int dpi : {144, 192}) {
            WineRunOptions o;
            o.rules = {"once caption \"Choose Your Language\" -> press \"OK\"",
                       "once text \"Do you want to go on?\" -> press \"Yes\"",
                       "once caption \"Licence\" -> press \"I accept\"",
                       "once caption \"Read me\" -> press \"OK\"",
                       "once caption \"Installation folder\" -> press \"OK\"",
                       "caption \"Sharp Test Setup\"",
                       "once text \"Sharp Test is installed.\" -> press \"OK\""};
            o.shotsDir = shots + "/SharpDialogs-" + std::to_string(dpi);
            mkdir(o.shotsDir.c_str(), 0755);
            setDpi(dpi);
            runs_[dpi] = RunInWine(setup.string(), {"/d:" + WinePath((folder_ / ("inst" + std::to_string(dpi))).string())},
                                   o);
        }
    }

    static void TearDownTestSuite()
    {
        if (!folder_.empty())
            fs::remove_all(folder_);
    }

    void SetUp() override
    {
        if (folder_.empty())
            GTEST_SKIP() << "the engine is not built";
        ASSERT_EQ(0, session_.status) << session_.output;
        for (const auto& [dpi, r] : runs_) {
            ASSERT_EQ("", r.failure) << dpi << "\n" << r.Transcript();
            ASSERT_EQ(1, r.exitCode) << dpi << "\n" << r.Transcript();
        }
    }

    // The dialog of that caption in the run at dpi; fails the test when there is none.
    static const WineWindow* dialog(int dpi, const std::string& caption)
    {
        for (const WineWindow& w : runs_[dpi].windows)
            if (w.caption == caption && w.className == "#32770")
                return &w;
        ADD_FAILURE() << "no dialog \"" << caption << "\" at " << dpi << " DPI\n" << runs_[dpi].Transcript();
        return nullptr;
    }

    static fs::path folder_;
    static HostResult session_;
    static std::map<int, WineRunResult> runs_;
};

fs::path SharpDialogs::folder_;
HostResult SharpDialogs::session_;
std::map<int, WineRunResult> SharpDialogs::runs_;

TEST_F(SharpDialogs, ProgressBarIsTheThemedCommonControl)
{
    const WineWindow* progress = dialog(144, "Sharp Test Setup");
    ASSERT_NE(nullptr, progress);
    bool found = false;
    for (const WineControl& c : progress->controls)
        if (c.className == "msctls_progress32") {
            found = true;
            // Version 6 alone, from its side-by-side assembly; not the system folder's version 5.
            ASSERT_EQ(1u, c.comctl32.size()) << runs_[144].Transcript();
            EXPECT_NE(std::string::npos, c.comctl32[0].find("\\winsxs\\")) << c.comctl32[0];
            EXPECT_NE(std::string::npos, c.comctl32[0].find("common-controls_6595b64144ccf1df_6.0.")) << c.comctl32[0];
        }
    EXPECT_TRUE(found) << runs_[144].Transcript();
}

TEST_F(SharpDialogs, EveryDialogIsWholeAndScalesWithTheDpi)
{
    for (const char* caption :
         {"Choose Your Language", "Licence", "Read me", "Installation folder", "Sharp Test Setup"}) {
        SCOPED_TRACE(caption);
        std::map<int, const WineWindow*> at;
        for (int dpi : {144, 192}) {
            const WineWindow* w = dialog(dpi, caption);
            ASSERT_NE(nullptr, w);
            at[dpi] = w;
            ASSERT_FALSE(w->controls.empty());
            for (const WineControl& c : w->controls) {
                EXPECT_GE(c.rect[0], 0) << dpi << " control " << c.id;
                EXPECT_GE(c.rect[1], 0) << dpi << " control " << c.id;
                EXPECT_LE(c.rect[2], w->clientWidth) << dpi << " control " << c.id;
                EXPECT_LE(c.rect[3], w->clientHeight) << dpi << " control " << c.id;
                EXPECT_LT(c.rect[0], c.rect[2]) << dpi << " control " << c.id;
            }
        }
        // Laid out for the DPI: 192 is 4/3 of 144, within the rounding of dialog units.
        const double ratio = double(at[192]->clientWidth) / at[144]->clientWidth;
        EXPECT_NEAR(4.0 / 3.0, ratio, 0.1) << at[144]->clientWidth << " " << at[192]->clientWidth;
    }
}

} // namespace

// The engine as built carries the manifest of the source tree, byte for byte (the resource is
// rebuilt when the manifest changes): under Wine its DPI awareness shows no difference, so
// this is where a manifest without it would be seen.
TEST(EngineManifestResource, TheEngineCarriesTheSourcesManifest)
{
    const std::string engine = WinFile("qsx.exe");
    if (!fs::exists(engine))
        GTEST_SKIP() << "the engine is not built";
    const std::string manifest = readText(SourceFile("ui/resources/qsx.manifest"));
    ASSERT_NE(std::string::npos,
              manifest.find("<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">true</dpiAware>"));
    const std::vector<uint8_t> bytes = readBytes(engine);
    EXPECT_NE(bytes.end(), std::search(bytes.begin(), bytes.end(), manifest.begin(), manifest.end())) << engine;
}
