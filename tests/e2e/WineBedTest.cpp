// The Wine test bed itself: uidriver reads the windows of a small probe program, answers
// them by rules, and reports how the program ended.

#include "tests/support/WineRun.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The fixture program whose windows every test here reads and answers; its arguments choose which
// windows it opens.
const std::string kProbe = WinFile("tests/fixtures/uiprobe.exe");
// A rule pairs a window selector with the actions taken on it after "->"; this one answers the
// question box with Yes.
const std::string kYes = "caption \"Probe question\" -> press \"Yes\"";

// Only the rules are set, so strictness and the timeout keep their WineRunOptions defaults.
WineRunOptions withRules(std::vector<std::string> rules) {
    WineRunOptions o;
    o.rules = std::move(rules);
    return o;
}

// Returns an empty string when the file cannot be opened, so the size and signature checks below
// fail instead of crashing.
std::string readFile(const std::string& path) {
    std::string bytes;
    if (FILE* f = fopen(path.c_str(), "rb")) {
        char chunk[4096];
        size_t n;
        while ((n = fread(chunk, 1, sizeof chunk, f)) > 0) bytes.append(chunk, n);
        fclose(f);
    }
    return bytes;
}

TEST(WineBed, ReadsTheWindowsAnswersThemAndReturnsTheExitCode) {
    // mkdtemp rewrites the XXXXXX in place, which is why the template is a writable array and not
    // a string literal.
    char folder[] = "/tmp/winebed-XXXXXX";
    ASSERT_TRUE(mkdtemp(folder));
    WineRunOptions o = withRules({kYes, "caption \"Probe dialog\" -> type 102 \"hello\" select 103 \"Gamma\" press \"OK\""});
    o.shotsDir = folder;
    WineRunResult r = RunInWine(kProbe, {}, o);
    // Yes (100) + third item (30) + five letters.
    ASSERT_EQ(r.exitCode, 135) << r.Transcript();
    EXPECT_EQ(r.status, 135);
    EXPECT_EQ(r.failure, "");
    // The run must record exactly the question box and the dialog, in whatever order the windows
    // list holds them.
    ASSERT_EQ(r.windows.size(), 2u) << r.Transcript();

    const WineWindow* box = r.FindWindow("Continue with the probe?");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->caption, "Probe question");
    // The message box reports the standard Windows dialog class.
    EXPECT_EQ(box->className, "#32770");
    EXPECT_EQ(box->MessageText(), "Continue with the probe?");
    EXPECT_EQ(box->Buttons(), (std::vector<std::string>{"&Yes", "&No"}));

    const WineWindow* dialog = r.FindWindow("Probe dialog");
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->Control(101), nullptr);
    EXPECT_EQ(dialog->Control(101)->text, "Name and choice");
    ASSERT_NE(dialog->Control(103), nullptr);
    EXPECT_EQ(dialog->Control(103)->items, (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
    EXPECT_EQ(dialog->Control(102)->className, "Edit");

    // Each window's screenshot is a PNG file in the folder.
    for (const WineWindow& w : r.windows) {
        ASSERT_FALSE(w.shot.empty());
        // The shot path is a Windows path; when it holds no backslash, rfind gives npos, npos + 1
        // wraps to 0, and the whole string is taken as the name.
        std::string name = w.shot.substr(w.shot.rfind('\\') + 1);
        std::string png = readFile(std::string(folder) + "/" + name);
        EXPECT_GT(png.size(), 1000u) << name;
        // Compares the first eight bytes against the PNG signature, with the length given so the
        // literal is taken whole.
        EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8)) << name;
        // Each screenshot is removed here so that rmdir below meets an empty folder.
        unlink((std::string(folder) + "/" + name).c_str());
    }
    rmdir(folder);
}

TEST(WineBed, ChecksABoxAndDoubleClicksAListItem) {
    WineRunResult r = RunInWine(kProbe, {}, withRules({
        "caption \"Probe question\" -> press \"No\"",
        "caption \"Probe dialog\" -> type 102 \"ab\" press \"remember\" dblclick 103 \"beta\""}));
    EXPECT_EQ(r.exitCode, 222) << r.Transcript();  // No, second item, two letters, checked
    const WineWindow* dialog = r.FindWindow("Probe dialog");
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->Control(104), nullptr);
    EXPECT_EQ(dialog->Control(104)->checked, 0);  // as shown, before the rule's actions
}

TEST(WineBed, AnswersTheWindowsOfProcessesTheProgramStartsAndWaitsForThem) {
    WineRunResult r = RunInWine(kProbe, {"--handoff"}, withRules({kYes,
        "caption \"Probe dialog\" -> press \"Cancel\""}));
    EXPECT_EQ(r.exitCode, 0) << r.Transcript();  // the exit code is the started program's
    EXPECT_NE(r.FindWindow("Continue with the probe?"), nullptr) << r.Transcript();
    EXPECT_NE(r.FindWindow("Probe dialog"), nullptr) << r.Transcript();
}

TEST(WineBed, StrictModeEndsTheRunOnWhatTheScriptDoesNotExpect) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::vector<std::string> rules;
        const char* reason;
        const char* lastWindow;
    };
    const Case cases[] = {
        {"unexpected window", {"--surprise"}, {kYes}, "unexpected window", "Did not expect this"},
        {"missing button", {}, {"caption \"Probe question\" -> press \"Maybe\""}, "no button \"Maybe\"",
         "Continue with the probe?"},
        {"missing list item", {}, {kYes, "caption \"Probe dialog\" -> select 103 \"Delta\""},
         "control 103 has no item \"Delta\"", "Name and choice"},
    };
    // Every case must end with status 125 and an exit code of -1, and only the failure text and
    // the last window differ.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WineRunResult r = RunInWine(kProbe, c.args, withRules(c.rules));
        EXPECT_EQ(r.status, 125) << r.Transcript();
        EXPECT_EQ(r.exitCode, -1);
        EXPECT_EQ(r.failure, c.reason);
        ASSERT_FALSE(r.windows.empty());
        // The last window recorded is the one the run stopped on.
        EXPECT_TRUE(r.windows.back().HasText(c.lastWindow)) << r.Transcript();
    }
}

TEST(WineBed, TimeoutKillsAProgramLeftWaiting) {
    WineRunOptions o = withRules({kYes});
    o.strict = false;
    // The dialog stays unanswered, so the run ends by this limit, and the failure text below
    // quotes the same 3 seconds.
    o.timeoutSeconds = 3;
    WineRunResult r = RunInWine(kProbe, {}, o);  // nothing answers the dialog
    EXPECT_EQ(r.status, 124) << r.Transcript();
    EXPECT_TRUE(r.timedOut);
    EXPECT_EQ(r.exitCode, -1);
    EXPECT_EQ(r.failure, "no exit within 3 s");
}

TEST(WineBed, ExitCodeComesThroughWhole) {
    WineRunResult r = RunInWine(kProbe, {"--code", "300"}, WineRunOptions());
    EXPECT_EQ(r.exitCode, 300) << r.Transcript();
    // 300 & 0xFF is 44, while exitCode still carries the full 300.
    EXPECT_EQ(r.status, 300 & 0xFF);  // Linux sees the low 8 bits only
    // With --code and no rules, the probe is expected to open no window at all.
    EXPECT_TRUE(r.windows.empty());
}

}  // namespace
