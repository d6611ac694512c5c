/*
 * Tests the batch text that removes the uninstaller: a loop deletes the program until it no longer
 * exists, rd lines remove the uninstall subdirectory and then the installation directory unless it
 * must stay, and the batch deletes itself last, every path quoted and every line ended by CRLF.
 * commandProgram takes the program's path out of an uninstall command.
 */
#include "uninstall/portable/SelfRemovalBatch.h"

#include <gtest/gtest.h>

TEST(SelfRemovalBatch, LoopThenTheDirectoriesThenItself)
{
    // The subdirectory's rd comes before the installation directory's, since rd only removes an
    // empty directory.
    EXPECT_STREQ(":Repeat\r\n"
                 "del \"C:\\App\\Uninst\\setup.exe\"\r\n"
                 "if exist \"C:\\App\\Uninst\\setup.exe\" goto Repeat\r\n"
                 "rd \"C:\\App\\Uninst\"\r\n"
                 "rd \"C:\\App\"\r\n"
                 "del \"C:\\Temp\\qsx1.bat\"\r\n",
                 selfRemovalBatch("C:\\App\\Uninst\\setup.exe", "C:\\App", "Uninst", false, "C:\\Temp\\qsx1.bat").CStr());
}

TEST(SelfRemovalBatch, WithoutASubdirectoryOneDirectoryLineAndBlanksQuoted)
{
    EXPECT_STREQ(":Repeat\r\n"
                 "del \"C:\\My App\\Un.exe\"\r\n"
                 "if exist \"C:\\My App\\Un.exe\" goto Repeat\r\n"
                 "rd \"C:\\My App\"\r\n"
                 "del \"C:\\Users\\A B\\Temp\\q.bat\"\r\n",
                 selfRemovalBatch("C:\\My App\\Un.exe", "C:\\My App", "", false, "C:\\Users\\A B\\Temp\\q.bat").CStr());
}

TEST(SelfRemovalBatch, AnInstallationDirectoryThatMustStayGetsNoDirectoryLine)
{
    // The true flag drops the rd of C:\Docs while its subdirectory is still removed.
    EXPECT_STREQ(":Repeat\r\n"
                 "del \"C:\\Docs\\Un\\u.exe\"\r\n"
                 "if exist \"C:\\Docs\\Un\\u.exe\" goto Repeat\r\n"
                 "rd \"C:\\Docs\\Un\"\r\n"
                 "del \"C:\\T\\q.bat\"\r\n",
                 selfRemovalBatch("C:\\Docs\\Un\\u.exe", "C:\\Docs", "Un", true, "C:\\T\\q.bat").CStr());
}

TEST(SelfRemovalBatch, TheProgramOfAnUninstallCommand)
{
    // An unquoted program ends at the first blank, a quoted one at its closing quote; an unclosed
    // quote runs to the end and an empty command gives an empty path.
    EXPECT_STREQ("C:\\App\\Un\\u.exe", commandProgram("C:\\App\\Un\\u.exe /u:\"App\"").CStr());
    EXPECT_STREQ("C:\\My App\\u.exe", commandProgram("\"C:\\My App\\u.exe\" /a /u:\"App\"").CStr());
    EXPECT_STREQ("C:\\App\\u.exe", commandProgram("C:\\App\\u.exe").CStr());
    EXPECT_STREQ("C:\\Open", commandProgram("\"C:\\Open").CStr());
    EXPECT_STREQ("", commandProgram("").CStr());
}
