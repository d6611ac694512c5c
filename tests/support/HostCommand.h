#pragma once
// HostCommand: Linux programs run by the tests (the quiv program as a user runs it, openssl,
// osslsigncode), with what they print.

#include <string>
#include <vector>

struct HostResult {
    int status = -1;      // the exit code; -1 when it could not run or a signal ended it
    std::string output;   // standard output and standard error, interleaved
};

// Runs args[0] (looked up on PATH when it has no slash) with the other arguments, in folder
// workDir when it is not empty, and waits for it.
HostResult RunHost(const std::vector<std::string>& args, const std::string& workDir = "");

// A file of the native build, e.g. NativeFile("quiv").
std::string NativeFile(const std::string& relative);
// A file of the source tree, e.g. SourceFile("tools/wine-session").
std::string SourceFile(const std::string& relative);
