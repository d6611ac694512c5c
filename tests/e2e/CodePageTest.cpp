// Texts beyond ASCII as a user meets them: a project (UTF-8) with accented file names, a
// licence with accents and a German and a French message table, built by `quiv build` and run
// under Wine (whose ANSI code page here is 1252): the dialogs show every text right in the
// chosen language and the files have their names on the disk.

#include "tests/support/ProjectInstaller.h"
#include "tests/support/TestFiles.h"
#include "tests/support/WineRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// The product name carries accents and is substituted for <product> in messages 1 and 11;
// ask_directory makes the folder dialog appear so its texts can be checked.
const char kProject[] = R"(languages = ["deutsch.toml", "francais.toml"]

[product]
name = "Café Crème"
default_directory = "Café Crème"

[flags]
ask_directory = true
no_background = true
no_completion_message = true

[texts]
licence = "licence.txt"

[[files]]
source = "files"
)";

// Messages 65, 44 and 24 give the captions that the German run's rules match; the last rule names
// only the ASCII start of message 54's text.
const char kGerman[] = R"(name = "Deutsch"
[messages]
1 = "<product> wird installiert. Möchten Sie fortfahren?"
11 = "Ordner wählen für <product>:"
24 = "Zielordner"
44 = "Lizenz"
45 = "Ich stimme zu"
46 = "Ich lehne ab"
47 = "Bitte lesen Sie die Lizenz."
48 = "Weiter >"
49 = "Abbrechen"
54 = "Installation läuft"
65 = "Willkommen"
)";

// Only messages 1 and 65 are given, and those are the only French texts the French test checks.
const char kFrench[] = R"(name = "Français"
[messages]
1 = "<product> va être installé. Voulez-vous continuer ?"
65 = "Bienvenue"
)";

// The licence control's text must equal this string byte for byte, so the CRLF endings and every
// accented character have to survive the build and the display.
const char kLicence[] = "Licence d'utilisation – Café Crème\r\n\r\nÀ lire avant l'installation : "
                        "« naïve » et « déjà » s'écrivent avec leurs accents.\r\n";

// A missing window or control yields "<no control>", so the comparison fails with a readable value
// instead of dereferencing null.
std::string controlText(const WineWindow* w, int id)
{
    const WineControl* c = w ? w->Control(id) : nullptr;
    return c ? c->text : "<no control>";
}

class CodePageRun : public testing::Test {
protected:
    // Runs once for the suite; without the engine it returns early, and built_ stays false.
    static void SetUpTestSuite()
    {
        if (!fs::exists(WinFile("qsx.exe")))
            return;
        folder_ = newTestFolder("codepage");
        writeText((folder_ / "quiv.toml").string(), kProject);
        writeText((folder_ / "deutsch.toml").string(), kGerman);
        writeText((folder_ / "francais.toml").string(), kFrench);
        writeText((folder_ / "licence.txt").string(), kLicence);
        writeText((folder_ / "files" / "café.txt").string(), "café\r\n");
        writeText((folder_ / "files" / "Übersicht" / "naïve.txt").string(), "naïve\r\n");
        std::string messages;
        // Only a zero result from the build counts as success; the builder's messages are kept for
        // the assertion text in SetUp.
        built_ = quivBuild(folder_ / "quiv.toml", folder_ / "setup.exe", messages) == 0;
        buildMessages_ = messages;
    }
    void SetUp() override
    {
        // The skip must come first, since without the engine no build was tried and built_ is
        // false.
        if (!fs::exists(WinFile("qsx.exe")))
            GTEST_SKIP() << "the engine is not built";
        ASSERT_TRUE(built_) << buildMessages_;
    }

    static fs::path folder_;
    static bool built_;
    static std::string buildMessages_;
};

fs::path CodePageRun::folder_;
bool CodePageRun::built_ = false;
std::string CodePageRun::buildMessages_;

} // namespace

TEST_F(CodePageRun, GermanDialogsAndTheInstalledNames)
{
    const fs::path target = folder_ / "installed";
    WineRunOptions options;
    // Rules answer the dialogs: double-click Deutsch in list 1017, accept the welcome and the
    // licence, then type the target into field 1015 and go on.
    options.rules = {
        "caption \"Choose Your Language\" -> dblclick 1017 \"Deutsch\"",
        "caption \"Willkommen\" -> press \"Yes\"",
        "caption \"Lizenz\" -> press \"Ich stimme zu\"",
        "caption \"Zielordner\" -> type 1015 \"" + WinePath(target.string()) + "\" press \"Weiter >\"",
        "caption \"Installation l\"",
    };
    WineRunResult r = RunInWine((folder_ / "setup.exe").string(), {}, options);
    ASSERT_EQ(r.failure, "") << r.Transcript();
    EXPECT_EQ(r.exitCode, 1) << r.Transcript();

    const WineWindow* languages = r.FindWindow("Choose Your Language");
    ASSERT_NE(languages, nullptr);
    ASSERT_NE(languages->Control(1017), nullptr);
    // English comes first, then each table's name field in the order the project lists them.
    EXPECT_EQ(languages->Control(1017)->items, (std::vector<std::string>{"English", "Deutsch", "Français"}));
    const WineWindow* welcome = r.FindWindow("Willkommen");
    ASSERT_NE(welcome, nullptr) << r.Transcript();
    EXPECT_EQ(welcome->MessageText(), "Café Crème wird installiert. Möchten Sie fortfahren?");
    EXPECT_EQ(controlText(r.FindWindow("Lizenz"), 1005), kLicence);
    const WineWindow* directory = r.FindWindow("Zielordner");
    EXPECT_EQ(controlText(directory, 1009), "Ordner wählen für Café Crème:");
    // The expected text is the default_directory under Program Files, not the target the rule
    // types.
    EXPECT_EQ(controlText(directory, 1015), ProgramFilesDir() + "\\Café Crème");

    // The installed files are read back from the Linux side, so their accented names, including
    // the folder Übersicht, must be the names on disk.
    EXPECT_EQ(readText((target / "café.txt").string()), "café\r\n");
    EXPECT_EQ(readText((target / "Übersicht" / "naïve.txt").string()), "naïve\r\n");
}

TEST_F(CodePageRun, FrenchWelcome)
{
    WineRunOptions options;
    // Pressing No on the welcome box ends the run, so only the French welcome text is checked.
    options.rules = {"caption \"Choose Your Language\" -> dblclick 1017 \"Français\"",
                     "caption \"Bienvenue\" -> press \"No\""};
    WineRunResult r = RunInWine((folder_ / "setup.exe").string(), {}, options);
    ASSERT_EQ(r.failure, "") << r.Transcript();
    const WineWindow* welcome = r.FindWindow("Bienvenue");
    ASSERT_NE(welcome, nullptr) << r.Transcript();
    EXPECT_EQ(welcome->MessageText(), "Café Crème va être installé. Voulez-vous continuer ?");
}
