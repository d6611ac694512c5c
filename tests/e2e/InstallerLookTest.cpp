// What a user sees of an installer that `quiv build` made from a project file with its own
// look (title colour and shadow, a gradient, a background picture with a share of the window):
// the screen is read back pixel by pixel while the welcome question is up, every dialog is
// answered on the way to the installed files, and the uninstaller gets the picture as
// "Installer Background.BMP"; the uninstaller, started as the product's entry says, asks, shows
// its progress and tells the end. The pictures of these runs are the ones the README shows:
// they are saved compressed under ui-shots/docs/ (make docs-images copies them into
// docs/images).

#include "tests/support/PngImage.h"
#include "tests/support/ProjectInstaller.h"
#include "tests/support/TestFiles.h"
#include "tests/support/WineRegistry.h"
#include "tests/support/WineRun.h"
#include "ui/portable/BackgroundGeometry.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char kUninstallKey[] = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\QuivLookTest";

// The project's look, as 0xRRGGBB.
constexpr uint32_t kTitle = 0xFFD040;
constexpr uint32_t kTop = 0x004080;
constexpr uint32_t kBottom = 0x000020;
constexpr uint32_t kFrame = 0xFFFFFF;    // the picture's frame
constexpr int kPictureWidth = 120, kPictureHeight = 60, kFrameWidth = 4;
constexpr int kShare = 50;

void put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v)
{
    put16(out, v);
    put16(out, v >> 16);
}

// A 24-bit bitmap file: a white frame around a field whose colour runs from red at the left to
// blue at the right and gains green towards the top.
std::vector<uint8_t> picture()
{
    const int rowBytes = (kPictureWidth * 3 + 3) & ~3;
    std::vector<uint8_t> b = {'B', 'M'};
    put32(b, 54 + rowBytes * kPictureHeight);
    put32(b, 0);
    put32(b, 54);
    put32(b, 40);
    put32(b, kPictureWidth);
    put32(b, kPictureHeight);
    put16(b, 1);
    put16(b, 24);
    for (int i = 0; i < 6; ++i)
        put32(b, 0);
    for (int y = 0; y < kPictureHeight; ++y) {   // bottom row first
        for (int x = 0; x < kPictureWidth; ++x) {
            const bool frame = x < kFrameWidth || y < kFrameWidth || x >= kPictureWidth - kFrameWidth ||
                               y >= kPictureHeight - kFrameWidth;
            const int red = 255 * (kPictureWidth - 1 - x) / (kPictureWidth - 1);
            const int green = 255 * y / (kPictureHeight - 1);
            const int blue = 255 * x / (kPictureWidth - 1);
            b.push_back(frame ? 0xFF : static_cast<uint8_t>(blue));
            b.push_back(frame ? 0xFF : static_cast<uint8_t>(green));
            b.push_back(frame ? 0xFF : static_cast<uint8_t>(red));
        }
        b.resize(b.size() + (rowBytes - kPictureWidth * 3), 0);
    }
    return b;
}

const char kProject[] = R"(languages = ["deutsch.toml"]

[product]
name = "Quiv Demo"
version = "1.0"
publisher = "Quiv Examples"
default_directory = "Quiv Demo"
step_delay = 400

[flags]
uninstall_support = true
uninstaller_background = true
ask_directory = true

[appearance]
title_color = "#FFD040"
title_shadow = 2
top_color = "#004080"
bottom_color = "#000020"
background_bitmap = "picture.bmp"
bitmap_share = 50

[texts]
licence = ["licence.txt"]
readme = ["readme.txt"]

[uninstall]
key_name = "QuivLookTest"

[[files]]
source = "files"
)";

// The project and its files in folder; returns the project file.
fs::path writeProject(const fs::path& folder)
{
    writeText((folder / "quiv.toml").string(), kProject);
    writeText((folder / "deutsch.toml").string(),
              "name = \"Deutsch\"\n[messages]\n0 = \"<product> Setup\"\n48 = \"Weiter >\"\n49 = \"Abbrechen\"\n");
    writeText((folder / "licence.txt").string(),
              "QUIV DEMO LICENCE\r\n\r\nThis demonstration product may be installed, used and removed "
              "freely. It comes without any warranty.\r\n");
    writeText((folder / "readme.txt").string(),
              "Quiv Demo 1.0\r\n\r\nThis product shows what an installer made by quiv looks like: "
              "the background window, the licence and read-me pages, the folder question and the "
              "progress window.\r\n");
    writeText((folder / "files" / "demo.txt").string(), "Quiv Demo\r\n");
    writeText((folder / "files" / "docs" / "about.txt").string(), "About Quiv Demo\r\n");
    writeBytes((folder / "picture.bmp").string(), picture());
    return folder / "quiv.toml";
}

// The Linux path of a picture uidriver saved into shots (it names it by its Windows path).
std::string shotFile(const std::string& shots, const std::string& windowsPath)
{
    return shots + "/" + windowsPath.substr(windowsPath.rfind('\\') + 1);
}

// The gradient's colour at row y of a window height pixels high (the platform interpolates
// each channel from the top colour to the bottom one).
uint32_t gradientAt(int y, int height)
{
    uint32_t colour = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int top = (kTop >> shift) & 0xFF, bottom = (kBottom >> shift) & 0xFF;
        colour |= static_cast<uint32_t>(top + (bottom - top) * y / (height - 1)) << shift;
    }
    return colour;
}

// The picture's colour at window pixel x, y of area (its pixels stretched over it).
uint32_t fieldColour(const PixelRect& area, int x, int y)
{
    const int column = (x - area.left) * kPictureWidth / (area.right - area.left);
    const int row = kPictureHeight - 1 - (y - area.top) * kPictureHeight / (area.bottom - area.top);
    const uint32_t red = 255 * (kPictureWidth - 1 - column) / (kPictureWidth - 1);
    const uint32_t green = 255 * row / (kPictureHeight - 1);
    const uint32_t blue = 255 * column / (kPictureWidth - 1);
    return red << 16 | green << 8 | blue;
}

// The first window of r whose caption or texts hold text and whose picture was taken (a window
// that closes while it is being taken has none); null when there is none.
const WineWindow* pictured(const WineRunResult& r, const std::string& text)
{
    for (const WineWindow& w : r.windows)
        if (!w.shot.empty() && w.HasText(text))
            return &w;
    return nullptr;
}

int countColour(const PngImage& image, uint32_t colour, int width, int height)
{
    int n = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            n += image.At(x, y) == colour;
    return n;
}

class InstallerLook : public testing::Test {
protected:
    void SetUp() override
    {
        if (!fs::exists(WinFile("qsx.exe")))
            GTEST_SKIP() << "the engine is not built";
        DeleteRegistryKey(kUninstallKey);
    }
    void TearDown() override { DeleteRegistryKey(kUninstallKey); }
};

} // namespace

TEST_F(InstallerLook, ScreenShowsTheProjectsLookTheUninstallerGetsThePictureAndShowsItsBoxes)
{
    const fs::path folder = newTestFolder("look");
    std::string messages;
    ASSERT_EQ(quivBuild(writeProject(folder), folder / "setup.exe", messages), 0) << messages;

    const std::string shots = WinFile("ui-shots/InstallerLook");
    fs::remove_all(shots);
    fs::create_directories(shots);
    // The default folder, as the pictures show it; whatever a failed run left there goes first.
    const fs::path target = LinuxPath(ProgramFilesDir() + "\\Quiv Demo");
    fs::remove_all(target);
    WineRunOptions options;
    options.shotsDir = shots;
    options.rules = {
        "class \"QSX Window Class\"",
        "caption \"Choose Your Language\" -> dblclick 1017 \"English\"",
        "caption \"Welcome\" -> screen press \"Yes\"",
        "caption \"Licence\" -> press \"I accept\"",
        "caption \"Read me\" -> press \"OK\"",
        "caption \"Installation folder\" -> press \"OK\"",
        "caption \"Quiv Demo Setup\"",
        "text \"Quiv Demo is installed.\" -> press \"OK\"",
    };
    WineRunResult r = RunInWine((folder / "setup.exe").string(), {}, options);
    ASSERT_EQ(r.failure, "") << r.Transcript();
    EXPECT_EQ(r.exitCode, 1) << r.Transcript();
    EXPECT_TRUE(fs::exists(target / "docs" / "about.txt")) << r.Transcript();
    ASSERT_EQ(r.screens.size(), 1u) << r.Transcript();

    // The screen while the welcome question is up (centred, over the middle of the picture).
    PngImage screen;
    ASSERT_TRUE(ReadPng(shotFile(shots, r.screens[0]), screen));
    const int w = screen.width, h = screen.height;
    // The title in its colour with a black shadow, top left.
    EXPECT_GT(countColour(screen, kTitle, w / 2, 50), 100);
    EXPECT_GT(countColour(screen, 0x000000, w / 2, 50), 100);
    EXPECT_EQ(countColour(screen, kTitle, w, h) - countColour(screen, kTitle, w / 2, 50), 0);
    // The gradient from the top colour to the bottom colour, beside the title.
    for (int y : {1, h / 4, h / 2, h - 2})
        EXPECT_TRUE(ColourNear(screen.At(w - 8, y), gradientAt(y, h), 3))
            << "row " << y << ": " << std::hex << screen.At(w - 8, y);
    // The picture: stretched into half the window, centred, in its proportions; its frame
    // just inside each corner, the gradient just outside.
    PixelRect area;
    ASSERT_TRUE(bitmapRectangle(PixelRect{0, 0, w, h}, kShare, kPictureWidth, kPictureHeight, area));
    EXPECT_EQ(area.right - area.left, w / 2);
    for (int x : {area.left, area.right - 1}) {
        for (int y : {area.top, area.bottom - 1}) {
            const int in = 3, out = 3;
            const int xi = x == area.left ? x + in : x - in, yi = y == area.top ? y + in : y - in;
            const int xo = x == area.left ? x - out : x + out, yo = y == area.top ? y - out : y + out;
            EXPECT_EQ(screen.At(xi, yi), kFrame) << xi << "," << yi;
            EXPECT_TRUE(ColourNear(screen.At(xo, yo), gradientAt(yo, h), 3)) << xo << "," << yo;
        }
    }
    // Inside the frame, left and right of the question, the field's own colours.
    for (int x : {area.left + (area.right - area.left) / 10, area.right - (area.right - area.left) / 10}) {
        const int y = (area.top + area.bottom) / 2;
        EXPECT_TRUE(ColourNear(screen.At(x, y), fieldColour(area, x, y), 12)) << x << "," << y << ": " << std::hex
                                                                            << screen.At(x, y);
    }

    // The uninstaller's copy of the picture is the project's file, byte for byte.
    EXPECT_EQ(readBytes((target / "Uninstall" / "Installer Background.BMP").string()), picture());
    const std::string uninstallList = readText((target / "Uninstall" / "Uninstall.DAT").string());
    EXPECT_NE(uninstallList.find("\\Uninstall\\Installer Background.BMP\r\n"), std::string::npos);

    // The pictures for the README, compressed.
    const std::string docs = WinFile("ui-shots/docs");
    fs::create_directories(docs);
    auto save = [&](const std::string& shot, const char* name) {
        PngImage image;
        EXPECT_TRUE(ReadPng(shot, image) && WritePng(docs + "/" + name, image)) << name;
    };
    save(shotFile(shots, r.screens[0]), "background-window.png");
    const std::pair<const char*, const char*> dialogs[] = {{"Choose Your Language", "language-dialog.png"},
                                                           {"Licence", "licence-dialog.png"},
                                                           {"Read me", "readme-dialog.png"},
                                                           {"Installation folder", "directory-dialog.png"}};
    for (const auto& [caption, name] : dialogs) {
        const WineWindow* window = pictured(r, caption);
        ASSERT_NE(window, nullptr) << caption << "\n" << r.Transcript();
        save(shotFile(shots, window->shot), name);
    }
    // The progress window while a file is placed (its status line names it), else its last page.
    const WineWindow* progress = nullptr;
    auto placing = [](const WineWindow* window) {
        const WineControl* status = window ? window->Control(1011) : nullptr;
        return status && status->text.find(" -> ") != std::string::npos;
    };
    for (const WineWindow& window : r.windows)
        if (window.caption == "Quiv Demo Setup" && !window.shot.empty() && !placing(progress))
            progress = &window;
    ASSERT_NE(progress, nullptr) << r.Transcript();
    save(shotFile(shots, progress->shot), "progress-window.png");
    const WineWindow* completed = pictured(r, "Quiv Demo is installed.");
    ASSERT_NE(completed, nullptr) << r.Transcript();
    save(shotFile(shots, completed->shot), "completion-box.png");

    // The uninstaller as the entry starts it: its question, its progress window and its last box.
    WineRunOptions removal;
    removal.shotsDir = shots;
    removal.rules = {
        "class \"QSX Window Class\"",
        "text \"Do you want to remove\" -> press \"Yes\"",
        "caption \"Remove Quiv Demo\"",
        "caption \"Quiv Demo removed\" -> press \"OK\"",
        "class \"WineConsoleClass\"",   // the self-removal
    };
    const WineRunResult u = RunInWine((target / "Uninstall" / "Uninstall.exe").string(), {"/u:QuivLookTest"}, removal);
    ASSERT_EQ(u.failure, "") << u.Transcript();
    EXPECT_EQ(u.exitCode, 1) << u.Transcript();
    EXPECT_FALSE(fs::exists(target / "docs" / "about.txt")) << u.Transcript();
    fs::remove_all(target);
    const std::pair<const char*, const char*> boxes[] = {{"Do you want to remove", "uninstall-question.png"},
                                                         {"Removing Quiv Demo", "uninstall-progress.png"},
                                                         {"Quiv Demo removed", "uninstall-done.png"}};
    for (const auto& [text, name] : boxes) {
        const WineWindow* window = pictured(u, text);
        ASSERT_NE(window, nullptr) << text << "\n" << u.Transcript();
        save(shotFile(shots, window->shot), name);
    }
}
