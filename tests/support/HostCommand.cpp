/*
 * Runs a host program in a forked child with its standard output and error on one pipe, reads the
 * pipe to end of file, then waits for the exit code; the two path helpers join a relative name to
 * the build's native or source folder.
 */
#include "tests/support/HostCommand.h"

#include <sys/wait.h>
#include <unistd.h>

HostResult RunHost(const std::vector<std::string>& args, const std::string& workDir)
{
    HostResult result;
    int pipeEnds[2];
    if (args.empty() || pipe(pipeEnds) != 0)
        return result;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeEnds[1], 1);
        dup2(pipeEnds[1], 2);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        if (!workDir.empty() && chdir(workDir.c_str()) != 0)
            _exit(127);
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    // The parent closes its write end before reading, or read would never see end of file. It is
    // closed before the fork check, so a failed fork leaks neither end.
    close(pipeEnds[1]);
    if (pid < 0) {
        close(pipeEnds[0]);
        return result;
    }
    char buffer[4096];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        result.output.append(buffer, static_cast<size_t>(n));
    close(pipeEnds[0]);
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        result.status = WEXITSTATUS(status);
    return result;
}

std::string NativeFile(const std::string& relative) { return std::string(QUIV_NATIVE_DIR) + "/" + relative; }

std::string SourceFile(const std::string& relative) { return std::string(QUIV_SOURCE_DIR) + "/" + relative; }
