#include "install/portable/AutoexecPath.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const String kLine = autoexecPathLine("C:\\PROGRA~1\\DEMO");

struct Case {
    const char* text;
    const char* addition;  // what adding appends
    const char* removed;   // the text after removing
};

const Case kCases[] = {
    // A new or empty file; a text ending with and without a line break.
    {"", "\r\nPATH=%PATH%;C:\\PROGRA~1\\DEMO\r\n", ""},
    {"@echo off\r\n", "PATH=%PATH%;C:\\PROGRA~1\\DEMO\r\n", "@echo off\r\n"},
    {"@echo off", "\r\nPATH=%PATH%;C:\\PROGRA~1\\DEMO\r\n", "@echo off"},
    // The line is there already, in any letter case, also as the last line without a break.
    {"a\r\npath=%path%;c:\\progra~1\\demo\r\nb\r\n", "", "a\r\nb\r\n"},
    {"a\r\nPATH=%PATH%;C:\\PROGRA~1\\DEMO", "", "a\r\n"},
    {"PATH=%PATH%;C:\\PROGRA~1\\DEMO\nb\n", "", "b\n"},
    // Only the first of two goes.
    {"PATH=%PATH%;C:\\PROGRA~1\\DEMO\r\nPATH=%PATH%;C:\\PROGRA~1\\DEMO\r\n", "",
     "PATH=%PATH%;C:\\PROGRA~1\\DEMO\r\n"},
    // Lines that only contain the text, or continue it, are other lines.
    {"SET XPATH=%PATH%;C:\\PROGRA~1\\DEMO\r\nPATH=%PATH%;C:\\PROGRA~1\\DEMO2\r\n",
     "PATH=%PATH%;C:\\PROGRA~1\\DEMO\r\n",
     "SET XPATH=%PATH%;C:\\PROGRA~1\\DEMO\r\nPATH=%PATH%;C:\\PROGRA~1\\DEMO2\r\n"},
};

} // namespace

TEST(AutoexecPath, AddsOnceAndRemovesOnlyTheWholeLine)
{
    EXPECT_EQ(std::string("PATH=%PATH%;C:\\PROGRA~1\\DEMO\r\n"), kLine.CStr());
    for (const Case& c : kCases) {
        EXPECT_EQ(std::string(c.addition), autoexecAddition(c.text, kLine).CStr()) << c.text;
        String text(c.text);
        EXPECT_EQ(std::string(c.text) != c.removed, removeAutoexecLine(text, kLine)) << c.text;
        EXPECT_EQ(std::string(c.removed), text.CStr()) << c.text;
    }
}

TEST(AutoexecPath, FailureNamesTheFileTheDirectionAndTheDirectory)
{
    EXPECT_EQ(std::string("Unable to modify C:\\autoexec.bat.  You will need to manually add C:\\Program Files\\Demo "
                          "to the PATH environment variable.\r\n\r\n"),
              autoexecFailure("C:\\autoexec.bat", true, "C:\\Program Files\\Demo").CStr());
    EXPECT_EQ(std::string("Unable to modify C:\\autoexec.bat.  You will need to manually remove D:\\Demo "
                          "from the PATH environment variable.\r\n\r\n"),
              autoexecFailure("C:\\autoexec.bat", false, "D:\\Demo").CStr());
}
