#pragma once
// WineRun: runs a Windows program in the Wine session under uidriver, which answers its
// windows by rules, and returns the windows it showed and how it ended.
//
// The session (tools/wine-session) is the one the test run started; without one, the first
// run starts it and it ends when the test program exits.

#include <string>
#include <vector>

struct WineControl {
    int id = 0;
    std::string className;
    std::string text;
    std::vector<std::string> items;  // list-box and combo-box items
    int selected = -1;               // selected item, -1 for none (lists and combo boxes)
    int checked = -1;                // check state of check boxes and radio buttons, else -1
    bool disabled = false;
    int rect[4] = {0, 0, 0, 0};      // left, top, right, bottom in the window's client area
    std::vector<std::string> comctl32;  // a progress bar's: the common-controls DLLs its
                                        // process has loaded (their path tells the version)
};

struct WineWindow {
    int seq = 0;  // 1 for the first window reported, ...
    std::string hwnd, className, caption;
    unsigned long style = 0;
    int clientWidth = 0, clientHeight = 0;
    std::vector<WineControl> controls;
    std::string shot;  // Windows path of the screenshot, empty without one
    std::string rule;  // the rule that answered it, empty when none did

    // The first control with this id; null when there is none.
    const WineControl* Control(int id) const;
    // The text of a message box (the static with id 0xFFFF); empty for other windows.
    std::string MessageText() const;
    // The texts of the buttons, in window order.
    std::vector<std::string> Buttons() const;
    // The caption or the text of any control contains part.
    bool HasText(const std::string& part) const;
};

struct WineRunResult {
    int status = -1;          // the run's exit status as Linux sees it (the low 8 bits)
    long long exitCode = -1;  // the program's own exit code (all 32 bits); -1 when it was killed
    bool timedOut = false;    // uidriver's timeout ended the program
    std::string failure;      // why uidriver ended the run (strict mode, start failure), else ""
    std::vector<WineWindow> windows;
    std::vector<std::string> screens;  // Windows paths of the pictures of the "screen" actions
    std::vector<std::string> lines;  // uidriver's JSON lines as written

    // The first window whose caption or texts contain captionOrText; null when none does.
    const WineWindow* FindWindow(const std::string& captionOrText) const;
    // All lines, for failure messages.
    std::string Transcript() const;
};

struct WineRunOptions {
    std::vector<std::string> rules;  // uidriver rules, e.g. caption "Setup" -> press "OK"
    bool strict = true;              // a window no rule expects fails the run
    int timeoutSeconds = 30;
    std::string shotsDir;            // Linux folder for screenshots; empty: none
    std::string workDir;             // Linux folder the program starts in; empty: the current one
    bool rawArgs = false;            // the args go into the program's command line unquoted, as a
                                     // user types them (/r:"prog arg")
    std::string dllOverrides;        // more of Wine's library overrides, e.g. "version,msimg32=n,b"
    std::string commandName;         // the program's name on its command line (Linux or Windows
                                     // path); empty: the program's own path
};

// Runs program (a Linux path, or a Windows path) with args (passed as they are) under
// uidriver. Problems of the run itself (no uidriver, wine-session failing) come back as a
// result with failure set and status -1 or the script's status.
WineRunResult RunInWine(const std::string& program, const std::vector<std::string>& args,
                        const WineRunOptions& options);

// Starts program with args in the Wine session without uidriver and without waiting, for a
// helper that must run beside the program under test. Returns the Linux process id of the run,
// or -1 when it could not start.
int StartInWine(const std::string& program, const std::vector<std::string>& args);
// Waits up to seconds for a run of StartInWine to end. Returns its exit status; -1 when it did
// not end in time (it is then killed) or pid is no such run.
int WaitForWine(int pid, int seconds);

// Runs program with args in the Wine session without uidriver, up to 60 seconds, and returns
// what it wrote to standard output, line by line without line ends; empty when it did not run.
// A run that wrote nothing and did not end with status 1 is made again, twice at most.
std::vector<std::string> WineOutputLines(const std::string& program, const std::vector<std::string>& args);

// The Linux folder of the session's drive C: (inside its prefix).
std::string WineDriveC();

// The Windows build under test: the folder that QUIV_WIN_DIR names (ctest runs the Windows
// and end-to-end tests once with build/win64 and once with build/win32), else the x86_64
// build. Its engine goes into the installers the tests build, and its programs (uidriver, the
// probes, the fixtures an installer installs) run the tests, so each run is all of one kind.
std::string WinBuildDir();
// A file of the Windows build under test, e.g. WinFile("tests/fixtures/uiprobe.exe").
std::string WinFile(const std::string& relative);
[[deprecated("WinFile: a file of the Windows build under test")]] inline std::string Win64File(
    const std::string& relative) { return WinFile(relative); }
// Whether the build under test is the i686 one. Its programs are 32-bit processes on the
// session's 64-bit system, which see its 32-bit views: C:\windows\system32 is the folder
// syswow64, the program files are in "C:\Program Files (x86)", HKLM\Software is Wow6432Node.
bool Win32Build();
// The program files folder as the build under test sees it ("C:\Program Files", or
// "C:\Program Files (x86)" for the i686 build).
std::string ProgramFilesDir();

// The Windows path of a Linux path (drive Z: is the Linux root); other paths unchanged.
std::string WinePath(const std::string& linuxPath);
// The Linux path of a Windows path on drive C: (the session's) or Z:; other paths unchanged.
// A path into C:\windows\system32 names, as for the programs under test, the folder syswow64
// when they are the i686 build's.
std::string LinuxPath(const std::string& windowsPath);
