/*
 * Makes installers for tests in two ways: buildFromProject calls the builder in-process on a
 * parsed project, and quivBuild runs the native quiv program through a shell. Both use the qsx.exe
 * engine of the Windows build, and newTestFolder gives them fresh folders.
 */
#include "tests/support/ProjectInstaller.h"

#include "builder/InstallerBuilder.h"
#include "builder/ProjectFile.h"
#include "tests/support/TestFiles.h"
#include "tests/support/WineRun.h"

#include <cstdio>
#include <cstdlib>

#include <sys/wait.h>

namespace fs = std::filesystem;

fs::path newTestFolder(const std::string& name)
{
    std::string pattern = (fs::temp_directory_path() / ("quiv-" + name + "-XXXXXX")).string();
    // mkdtemp rewrites the XXXXXX inside the buffer, so pattern must be a writable string.
    return fs::path(mkdtemp(pattern.data()));
}

fs::path buildFromProject(const fs::path& folder, const std::string& toml)
{
    Project p = parseProject(toml, (folder / "quiv.toml").string(), folder.string());
    InstallerOutput out = buildInstaller(readBytes(WinFile("qsx.exe")), {p.spec, p.files, 0});
    const fs::path setup = folder / "setup.exe";
    writeBytes(setup.string(), out.installer);
    return setup;
}

int quivBuild(const fs::path& project, const fs::path& output, std::string& messages)
{
    // Single-quotes an argument for the shell and writes each quote as '\'', so it's becomes
    // 'it'\''s'.
    auto quoted = [](const std::string& text) {
        std::string out = "'";
        for (char c : text)
            out += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return out + "'";
    };
    const std::string command = quoted(std::string(QUIV_NATIVE_DIR) + "/quiv") + " build " + quoted(project.string()) +
                                " -o " + quoted(output.string()) + " --stub " + quoted(WinFile("qsx.exe")) +
                                " --quiet 2>&1";
    messages.clear();
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        messages.append(buffer, n);
    const int status = pclose(pipe);
    // pclose returns a wait status; only a normal exit yields its code.
    return status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
