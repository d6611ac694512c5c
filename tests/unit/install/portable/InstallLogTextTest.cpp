/*
 * Checks the install log text: installLogText builds a heading from the facts and the fixed clock,
 * then adds the log and then the errors, each after a blank line. The heading gives product, date,
 * an install-type line only with uninstall support, location, installer version and a
 * product-version line only for a version with text. installLogWanted asks for a log when the
 * always-write flag is set or errors exist, and logViewerCommand quotes notepad's full path and
 * the log's.
 */
#include "install/portable/InstallLogText.h"

#include "archive/format/SettingsLayout.h"
#include "tests/support/FixedClock.h"

#include <gtest/gtest.h>

namespace {

// Facts every case starts from: only the name and directory, each test setting the rest.
InstallLogFacts facts()
{
    InstallLogFacts f;
    f.productName = "Hello";
    f.installDir = "C:\\Program Files\\Hello";
    return f;
}

// The fixed clock's 14:07:09 shows here as 2:07:09p; kTail ends before the optional version line.
const char kHead[] = "\r\nInstallation log for: Hello\r\nInstall date: 5-Mar-2007 2:07:09p\r\n";
const char kTail[] = "Install location: C:\\Program Files\\Hello\r\nInstaller version: 11.2\r\n";

} // namespace

TEST(InstallLogText, HeadingLinesFollowTheFacts)
{
    FixedClock clock(2007, 3, 5, 14, 7, 9);
    struct Case {
        const char* version;
        bool uninstallSupport;
        bool reinstall;
        const char* expected; // between the date line and "\r\n" that ends the heading
    } cases[] = {
        {"", false, false, ""},
        {"  ", true, false, "Install type: New\r\n"},
        {"3.25b", true, true, "Install type: Reinstall\r\n"},
        {"1.0", false, true, ""},
    };
    // The install-type line needs uninstall support, and reinstall picks Reinstall over New; "1.0"
    // with reinstall but no support gets no such line.
    for (const Case& c : cases) {
        InstallLogFacts f = facts();
        f.productVersion = c.version;
        f.uninstallSupport = c.uninstallSupport;
        f.reinstall = c.reinstall;
        // FindNotOf gives a negative index when every character is a blank, so both "" and "  "
        // get no product-version line.
        std::string version = String(c.version).FindNotOf(" ") < 0 ? "" : std::string("Product version: ") + c.version + "\r\n";
        EXPECT_EQ(std::string(installLogText(f).CStr()), std::string(kHead) + c.expected + kTail + version + "\r\n")
            << c.version;
    }
}

TEST(InstallLogText, LogThenErrorsAfterTheHeading)
{
    FixedClock clock(2007, 3, 5, 14, 7, 9);
    InstallLogFacts f = facts();
    f.log = "Copied a.exe\r\n";
    f.errors = "Could not write b.dll\r\n";
    EXPECT_EQ(std::string(installLogText(f).CStr()),
              std::string(kHead) + kTail + "\r\nCopied a.exe\r\n\r\nCould not write b.dll\r\n");

    f.log = " \r\n"; // blank: left out with its line break
    EXPECT_EQ(std::string(installLogText(f).CStr()), std::string(kHead) + kTail + "\r\nCould not write b.dll\r\n");
}

TEST(InstallLogText, WrittenWithBitSixOrErrors)
{
    // Neither flag nor errors: no log.
    EXPECT_FALSE(installLogWanted(0, ""));
    EXPECT_TRUE(installLogWanted(productFlagMask(kFlagAlwaysWriteLog), ""));
    EXPECT_TRUE(installLogWanted(0, "Failed\r\n"));
    // The verbose-log flag alone does not ask for a log.
    EXPECT_FALSE(installLogWanted(productFlagMask(kFlagVerboseLog), ""));
}

TEST(InstallLogText, LogViewerCommandQuotesNotepadsFullPathAndTheLog)
{
    EXPECT_STREQ("\"C:\\WINDOWS\\notepad.exe\" \"C:\\Program Files\\Hello\\Uninstall\\Install.LOG\"",
                 logViewerCommand("C:\\WINDOWS", "C:\\Program Files\\Hello\\Uninstall\\Install.LOG").CStr());
}
