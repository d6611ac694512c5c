/*
 * Checks ChangeAutoexecPath against a scratch autoexec.bat, where the call adds or removes a PATH
 * line naming a directory. Removing from a missing file returns a manual-removal message, adding
 * creates the file, adding twice keeps a single line, and removing cuts the file back.
 */
#include "install/AutoexecPath.h"
#include "platform/SystemPaths.h"
#include "tests/win/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>

TEST(AutoexecPath, AddsTheLineOnceAndRemovesIt)
{
    ScratchFolder scratch;
    const String file = (scratch / "autoexec.bat").c_str();
    const String directory = scratch.Path().c_str();
    // The expected line uses the directory's short form and ends in CRLF.
    const std::string line = std::string("PATH=%PATH%;") + shortPath(directory).CStr() + "\r\n";

    // Removing needs the file; adding creates it.
    EXPECT_EQ(std::string("Unable to modify ") + file.CStr() + ".  You will need to manually remove " +
                  directory.CStr() + " from the PATH environment variable.\r\n\r\n",
              ChangeAutoexecPath(false, file, directory).CStr());
    EXPECT_FALSE(ScratchFolder::Exists(file.CStr()));
    EXPECT_EQ(std::string(), ChangeAutoexecPath(true, file, directory).CStr());
    EXPECT_EQ("\r\n" + line, ScratchFolder::ReadFile(file.CStr()));

    // Content without a final CRLF gets one before the added line.
    scratch.WriteFile("autoexec.bat", "@echo off\r\nSET A=1");
    EXPECT_EQ(std::string(), ChangeAutoexecPath(true, file, directory).CStr());
    EXPECT_EQ(std::string(), ChangeAutoexecPath(true, file, directory).CStr());
    EXPECT_EQ("@echo off\r\nSET A=1\r\n" + line, ScratchFolder::ReadFile(file.CStr()));

    // The file is cut to its new length.
    EXPECT_EQ(std::string(), ChangeAutoexecPath(false, file, directory).CStr());
    EXPECT_EQ("@echo off\r\nSET A=1\r\n", ScratchFolder::ReadFile(file.CStr()));
}
