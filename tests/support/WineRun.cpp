/*
 * Runs Windows programs in a shared Wine session through the tools/wine-session script and turns
 * what they report into result structures. runCapturing forks the script in a process group of its
 * own, reads its standard output line by line against a deadline and returns its exit status;
 * ensureSession uses it once per process to find or start the session. RunInWine builds a uidriver
 * command line from the options, then passes each captured line to addLine, which parses it with
 * the small JSON reader and fills in windows, screens, exit code and failure. Path helpers map
 * between Linux paths and the session's drives C: and Z:, redirecting system32 for the i686 build.
 */
#include "tests/support/WineRun.h"

#include <poll.h>
#include <signal.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

namespace {

// ---------------------------------------------------------------- a small JSON reader
struct Json {
    // kind says which of the fields below holds the value; the other fields keep their defaults.
    enum Kind { Null, Bool, Number, Text, Array, Object } kind = Null;
    bool flag = false;
    double number = 0;
    std::string text;
    std::vector<Json> items;
    std::map<std::string, Json> fields;

    // A missing key, or a lookup on a non-object, returns a shared empty Null value. Chained
    // lookups such as j["client"].items therefore stay valid and read as empty.
    const Json& operator[](const std::string& key) const {
        static const Json none;
        auto it = fields.find(key);
        return it == fields.end() ? none : it->second;
    }
    std::string Str() const { return kind == Text ? text : std::string(); }
    // Truncates toward zero, so 3.9 gives 3. Any non-number, including a missing key, gives
    // otherwise.
    long long Int(long long otherwise = -1) const {
        return kind == Number ? static_cast<long long>(number) : otherwise;
    }
};

// Recursive-descent parser over a borrowed string. s_ is a reference, so the text must outlive the
// reader; addLine's temporary reader lives only for its own Parse call.
class JsonReader {
public:
    explicit JsonReader(const std::string& s) : s_(s) {}
    // Parses one value that fills the whole text; false when the text is no JSON.
    bool Parse(Json& out) {
        if (!Value(out)) return false;
        Space();
        // Anything but whitespace after the value fails the parse, so "{} x" is refused.
        return pos_ == s_.size();
    }

private:
    void Space() {
        while (pos_ < s_.size() && strchr(" \t\r\n", s_[pos_])) ++pos_;
    }
    bool Eat(char c) {
        Space();
        // The comma expression advances past c and yields true.
        if (pos_ < s_.size() && s_[pos_] == c) return ++pos_, true;
        return false;
    }
    bool Word(const char* w) {
        size_t n = strlen(w);
        // compare is nonzero on a mismatch, which includes fewer than n characters being left. No
        // whitespace is skipped here because Value has already done it.
        if (s_.compare(pos_, n, w)) return false;
        pos_ += n;
        return true;
    }
    // Encodes cp in one to four bytes. For example, 0xE9 takes the second branch: 0xC0|0x3 gives
    // 0xC3, and 0x80|0x29 gives 0xA9.
    static void Utf8(std::string& out, unsigned cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    // Reads exactly four hex digits into v, so "00e9" gives 0xE9. It fails when fewer than four
    // characters remain or a character is not a hex digit.
    bool Hex4(unsigned& v) {
        if (pos_ + 4 > s_.size()) return false;
        v = 0;
        for (int i = 0; i < 4; ++i) {
            char c = s_[pos_++];
            v <<= 4;
            if (c >= '0' && c <= '9') v |= c - '0';
            else if (c >= 'a' && c <= 'f') v |= c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') v |= c - 'A' + 10;
            else return false;
        }
        return true;
    }
    bool String(std::string& out) {
        if (!Eat('"')) return false;
        while (pos_ < s_.size()) {
            char c = s_[pos_++];
            if (c == '"') return true;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos_ >= s_.size()) return false;
            char e = s_[pos_++];
            switch (e) {
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'u': {
                unsigned cp;
                if (!Hex4(cp)) return false;
                if (cp >= 0xD800 && cp < 0xDC00 && s_.compare(pos_, 2, "\\u") == 0) {
                    pos_ += 2;
                    unsigned low;
                    if (!Hex4(low)) return false;
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                }
                Utf8(out, cp);
                break;
            }
            default: out += e;
            }
        }
        return false;
    }
    bool Value(Json& v) {
        Space();
        if (pos_ >= s_.size()) return false;
        char c = s_[pos_];
        // The comma expression sets the kind before String fills text.
        if (c == '"') return v.kind = Json::Text, String(v.text);
        if (c == '{') {
            ++pos_;
            v.kind = Json::Object;
            if (Eat('}')) return true;
            do {
                std::string key;
                Json item;
                if (!String(key) || !Eat(':') || !Value(item)) return false;
                // A repeated key keeps its last value.
                v.fields[key] = std::move(item);
            } while (Eat(','));
            return Eat('}');
        }
        if (c == '[') {
            ++pos_;
            v.kind = Json::Array;
            if (Eat(']')) return true;
            do {
                v.items.emplace_back();
                if (!Value(v.items.back())) return false;
            } while (Eat(','));
            return Eat(']');
        }
        if (Word("true")) return v.kind = Json::Bool, v.flag = true, true;
        if (Word("false")) return v.kind = Json::Bool, v.flag = false, true;
        if (Word("null")) return v.kind = Json::Null, true;
        // Anything else is read as a number by strtod. c_str keeps the text NUL-terminated, so
        // strtod stops at the end of the string.
        const char* start = s_.c_str() + pos_;
        char* end = nullptr;
        v.number = strtod(start, &end);
        if (end == start) return false;
        pos_ += end - start;
        v.kind = Json::Number;
        return true;
    }

    const std::string& s_;
    size_t pos_ = 0;
};

// Converts one "window" event into a WineWindow, and missing fields keep their defaults. style is
// a hex string parsed in base 16, so "94C80000" and "0x94C80000" give the same value, and a
// missing style gives 0.
WineWindow windowOf(const Json& j) {
    WineWindow w;
    w.seq = static_cast<int>(j["seq"].Int(0));
    w.hwnd = j["hwnd"].Str();
    w.className = j["class"].Str();
    w.caption = j["caption"].Str();
    w.style = strtoul(j["style"].Str().c_str(), nullptr, 16);
    w.shot = j["shot"].Str();
    w.rule = j["rule"].Str();
    // The client size is read only when client is a two-element array.
    if (j["client"].items.size() == 2) {
        w.clientWidth = static_cast<int>(j["client"].items[0].Int(0));
        w.clientHeight = static_cast<int>(j["client"].items[1].Int(0));
    }
    for (const Json& c : j["controls"].items) {
        WineControl control;
        control.id = static_cast<int>(c["id"].Int(0));
        control.className = c["class"].Str();
        control.text = c["text"].Str();
        for (const Json& item : c["items"].items) control.items.push_back(item.Str());
        control.selected = static_cast<int>(c["selected"].Int(-1));
        control.checked = static_cast<int>(c["checked"].Int(-1));
        control.disabled = c["disabled"].kind == Json::Bool && c["disabled"].flag;
        // At most four rect entries are copied; with fewer, the remaining corners stay 0.
        for (size_t i = 0; i < 4 && i < c["rect"].items.size(); ++i)
            control.rect[i] = static_cast<int>(c["rect"].items[i].Int(0));
        for (const Json& path : c["comctl32"].items) control.comctl32.push_back(path.Str());
        w.controls.push_back(std::move(control));
    }
    return w;
}

// Every non-empty line is kept in lines even when it is not JSON, so Transcript shows the whole
// output. Only JSON objects feed the other fields.
void addLine(WineRunResult& r, const std::string& line) {
    if (line.empty()) return;
    r.lines.push_back(line);
    Json j;
    if (!JsonReader(line).Parse(j) || j.kind != Json::Object) return;
    std::string event = j["event"].Str();
    if (event == "window") r.windows.push_back(windowOf(j));
    else if (event == "exit") r.exitCode = j["code"].Int();
    else if (event == "timeout") r.timedOut = true;
    else if (event == "action" && j["do"].Str() == "screen" && j["ok"].flag) r.screens.push_back(j["text"].Str());
    // fail, error and timeout each set failure from reason, so a later one of these replaces an
    // earlier one. A timeout event sets both timedOut and failure.
    if (event == "fail" || event == "error" || event == "timeout") r.failure = j["reason"].Str();
}

std::string sessionScript() { return std::string(QUIV_SOURCE_DIR) + "/tools/wine-session"; }

// Runs argv with standard output read line by line into lines (standard error passes
// through); returns the exit status, -1 when it could not run or was killed after limit.
// dllOverrides go to the session's runs (tools/wine-session adds them to WINEDLLOVERRIDES).
int runCapturing(const std::vector<std::string>& argv, int limitSeconds, std::vector<std::string>* lines,
                 const std::string& workDir = std::string(), const std::string& dllOverrides = std::string()) {
    int out[2];
    if (pipe(out) != 0) return -1;
    pid_t pid = fork();
    if (pid < 0) {
        close(out[0]);
        close(out[1]);
        return -1;
    }
    if (pid == 0) {
        // The child leads its own process group, so the later kill(-pid) also reaches the Wine
        // processes it starts.
        setpgid(0, 0);
        // Exit status 127 tells the parent that the child never got to run the program.
        if (!workDir.empty() && chdir(workDir.c_str()) != 0) _exit(127);
        if (!dllOverrides.empty()) setenv("QUIV_WINE_DLLOVERRIDES", dllOverrides.c_str(), 1);
        // Only standard output goes into the pipe; standard error stays the test's own.
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    close(out[1]);
    // limitSeconds counts from just after the fork.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds);
    std::string pending;
    int status = -1;
    bool exited = false, killed = false;
    // Read until the pipe closes, or the child has ended and nothing more comes (a process
    // it left behind may hold the pipe open).
    for (;;) {
        pollfd p = {out[0], POLLIN, 0};
        // While the child runs, the poll lasts 100 ms. Once it has been reaped, a 200 ms quiet
        // poll ends reading.
        int ready = poll(&p, 1, exited ? 200 : 100);
        if (ready > 0) {
            char chunk[4096];
            ssize_t n = read(out[0], chunk, sizeof chunk);
            // A read of zero means every writer closed the pipe; a read error also ends reading.
            if (n <= 0) break;
            pending.append(chunk, static_cast<size_t>(n));
            size_t nl;
            while ((nl = pending.find('\n')) != std::string::npos) {
                if (lines) lines->push_back(pending.substr(0, nl));
                pending.erase(0, nl + 1);
            }
            // While data keeps arriving, the exit and deadline checks wait for a poll that returns
            // nothing.
            continue;
        }
        // The child was reaped earlier and a whole poll window passed with no data.
        if (exited) break;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            exited = true;
            continue;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            // The negative pid kills the whole group created by setpgid.
            kill(-pid, SIGKILL);
            killed = true;
            waitpid(pid, &status, 0);
            break;
        }
    }
    close(out[0]);
    // Reaps the child when the pipe closed before the child was seen to exit.
    if (!exited && !killed) waitpid(pid, &status, 0);
    // A last line without a newline is still kept.
    if (lines && !pending.empty()) lines->push_back(pending);
    // Death by a signal, or our own kill, maps to -1. WEXITSTATUS gives the low 8 bits of the exit
    // code.
    if (killed || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// One check per process: the result is cached, so a session that failed to start is not tried
// again.
std::once_flag sessionOnce;
bool sessionReady = false;

void stopOwnSession() {
    runCapturing({sessionScript(), "stop"}, 60, nullptr);
}

// The session of the test run, or one of our own (ended at exit) when none is running.
bool ensureSession() {
    std::call_once(sessionOnce, [] {
        // A zero status means a session is already running; it is left running at exit.
        if (runCapturing({sessionScript(), "status"}, 30, nullptr) == 0) {
            sessionReady = true;
            return;
        }
        sessionReady = runCapturing({sessionScript(), "start"}, 300, nullptr) == 0;
        // Only a session started here is stopped, through atexit, when the process ends.
        if (sessionReady) atexit(stopOwnSession);
    });
    return sessionReady;
}

}  // namespace

// Linear search; with duplicate ids, the first control wins.
const WineControl* WineWindow::Control(int id) const {
    for (const WineControl& c : controls)
        if (c.id == id) return &c;
    return nullptr;
}

std::string WineWindow::MessageText() const {
    const WineControl* c = Control(0xFFFF);
    return c ? c->text : std::string();
}

std::vector<std::string> WineWindow::Buttons() const {
    std::vector<std::string> texts;
    for (const WineControl& c : controls)
        if (c.className == "Button") texts.push_back(c.text);
    return texts;
}

// Case-sensitive substring search; an empty part matches every window.
bool WineWindow::HasText(const std::string& part) const {
    if (caption.find(part) != std::string::npos) return true;
    for (const WineControl& c : controls)
        if (c.text.find(part) != std::string::npos) return true;
    return false;
}

// The pointer points into windows and is valid while this result lives and windows is unchanged.
const WineWindow* WineRunResult::FindWindow(const std::string& captionOrText) const {
    for (const WineWindow& w : windows)
        if (w.HasText(captionOrText)) return &w;
    return nullptr;
}

std::string WineRunResult::Transcript() const {
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    return all;
}

// "/tmp/a b" becomes "Z:\tmp\a b". Empty paths, relative paths and Windows paths come back
// unchanged.
std::string WinePath(const std::string& linuxPath) {
    if (linuxPath.empty() || linuxPath[0] != '/') return linuxPath;
    std::string p = "Z:" + linuxPath;
    for (char& c : p)
        if (c == '/') c = '\\';
    return p;
}

// "c:\Program Files\x" becomes WineDriveC() + "/Program Files/x", and the drive letter's case is
// ignored. Other drives, and paths not of the form "X:\", pass through unchanged.
std::string LinuxPath(const std::string& windowsPath) {
    if (windowsPath.size() < 3 || windowsPath[1] != ':' || windowsPath[2] != '\\') return windowsPath;
    const char drive = static_cast<char>(std::toupper(static_cast<unsigned char>(windowsPath[0])));
    if (drive != 'C' && drive != 'Z') return windowsPath;
    // rest keeps the leading backslash, so a system path begins with "\windows".
    std::string rest = windowsPath.substr(2);
    // The file system's redirection of 32-bit programs (a folder of that name or a file in it).
    static const std::string kSystem = "\\windows\\system32";
    // The match must end at the folder name or at a backslash, so "system32x" is not redirected.
    // The comparison ignores case.
    if (drive == 'C' && Win32Build() && rest.size() >= kSystem.size() &&
        (rest.size() == kSystem.size() || rest[kSystem.size()] == '\\') &&
        strncasecmp(rest.c_str(), kSystem.c_str(), kSystem.size()) == 0)
        rest = "\\windows\\syswow64" + rest.substr(kSystem.size());
    // Z: is the Linux root, so rest alone is the Linux path.
    std::string p = (drive == 'C' ? WineDriveC() : std::string()) + rest;
    for (char& c : p)
        if (c == '\\') c = '/';
    return p;
}

std::string WinBuildDir() {
    const char* dir = std::getenv("QUIV_WIN_DIR");
    // An empty QUIV_WIN_DIR counts as unset.
    return dir && *dir ? std::string(dir) : std::string(QUIV_WIN64_DIR);
}

std::string WinFile(const std::string& relative) {
    return WinBuildDir() + "/" + relative;
}

bool Win32Build() {
    // The machine field of the build's engine (0x14C: i386), read once.
    static const bool i686 = [] {
        // A missing or unreadable file gives false, which selects the x86_64 paths.
        FILE* f = std::fopen(WinFile("qsx.exe").c_str(), "rb");
        if (!f) return false;
        unsigned char header[4096] = {};
        const size_t n = std::fread(header, 1, sizeof header, f);
        std::fclose(f);
        if (n < 0x40) return false;
        // The 32-bit little-endian value at offset 0x3C is taken as the position of the "PE"
        // signature.
        const size_t pe = header[0x3C] | header[0x3D] << 8 | header[0x3E] << 16 | size_t(header[0x3F]) << 24;
        // The machine field follows the four-byte signature. pe + 6 <= n keeps both reads inside
        // the bytes actually read.
        return pe + 6 <= n && std::memcmp(header + pe, "PE\0\0", 4) == 0 &&
               (header[pe + 4] | header[pe + 5] << 8) == 0x14C;
    }();
    return i686;
}

std::string ProgramFilesDir() { return Win32Build() ? "C:\\Program Files (x86)" : "C:\\Program Files"; }

// The child runs the script as a group leader, so WaitForWine can kill Wine's processes along with
// it.
int StartInWine(const std::string& program, const std::vector<std::string>& args) {
    if (!ensureSession()) return -1;
    std::vector<std::string> argv = {sessionScript(), "run", WinePath(program)};
    argv.insert(argv.end(), args.begin(), args.end());
    pid_t pid = fork();
    // The parent returns here with the child's pid; only the child goes on below.
    if (pid != 0) return pid < 0 ? -1 : static_cast<int>(pid);
    setpgid(0, 0);
    std::vector<char*> raw;
    for (const std::string& a : argv) raw.push_back(const_cast<char*>(a.c_str()));
    raw.push_back(nullptr);
    execv(raw[0], raw.data());
    _exit(127);
}

// Checks every 50 ms. A pid that is not our child makes waitpid fail, which gives -1.
int WaitForWine(int pid, int seconds) {
    if (pid <= 0) return -1;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    for (;;) {
        pid_t done = waitpid(pid, &status, WNOHANG);
        // A run ended by a signal gives -1.
        if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (done < 0) return -1;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(-pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        usleep(50 * 1000);
    }
}

std::vector<std::string> WineOutputLines(const std::string& program, const std::vector<std::string>& args) {
    std::vector<std::string> lines;
    if (!ensureSession()) return lines;
    std::vector<std::string> argv = {sessionScript(), "run", WinePath(program)};
    argv.insert(argv.end(), args.begin(), args.end());
    // On a loaded machine a run now and then ends without having written anything, though the
    // program always answers (a probe) or says why it failed (status 1, reg.exe's "not found"):
    // such a run is made again, twice at most, and named on standard error.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const auto start = std::chrono::steady_clock::now();
        // runCapturing appends to lines, and the loop goes on only while lines is empty, so each
        // retry starts with nothing.
        const int status = runCapturing(argv, 60, &lines);
        // Status 1 with no output counts as an answer and is not retried.
        if (!lines.empty() || status == 1) break;
        const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::fprintf(stderr, "WineOutputLines: %s wrote nothing (status %d, %.1f s)%s\n", program.c_str(), status,
                     seconds, attempt < 2 ? "; running it again" : "");
    }
    // Drops the carriage return of Windows line ends.
    for (std::string& line : lines)
        if (!line.empty() && line.back() == '\r') line.pop_back();
    return lines;
}

std::string WineDriveC() {
    const char* dir = std::getenv("QUIV_WINE_DIR");
    // Without QUIV_WINE_DIR, the prefix lies under build/wine in the source tree.
    return (dir && *dir ? std::string(dir) : std::string(QUIV_SOURCE_DIR) + "/build/wine") + "/prefix/drive_c";
}

WineRunResult RunInWine(const std::string& program, const std::vector<std::string>& args,
                        const WineRunOptions& options) {
    WineRunResult result;
    // WinBuildDir falls back to QUIV_WIN64_DIR, so this is empty only when that value is empty.
    if (WinBuildDir().empty()) {
        result.failure = "no Windows build folder configured (QUIV_WIN64_DIR, QUIV_WIN_DIR)";
        return result;
    }
    if (!ensureSession()) {
        result.failure = "the Wine session did not start";
        return result;
    }
    // uidriver comes from the build under test, so it has the same bitness as the programs it
    // drives.
    std::vector<std::string> argv = {sessionScript(), "run", WinFile("uidriver.exe")};
    for (const std::string& rule : options.rules) {
        argv.push_back("--rule");
        argv.push_back(rule);
    }
    if (options.strict) argv.push_back("--strict");
    if (options.rawArgs) argv.push_back("--raw-args");
    argv.push_back("--timeout");
    argv.push_back(std::to_string(options.timeoutSeconds));
    if (!options.shotsDir.empty()) {
        argv.push_back("--shots");
        argv.push_back(WinePath(options.shotsDir));
    }
    if (!options.commandName.empty()) {
        argv.push_back("--as");
        argv.push_back(WinePath(options.commandName));
    }
    // "--" ends uidriver's own options, so program arguments that begin with "-" reach the
    // program.
    argv.push_back("--");
    argv.push_back(WinePath(program));
    argv.insert(argv.end(), args.begin(), args.end());

    std::vector<std::string> lines;
    // The outer limit is 60 s past uidriver's timeout, so uidriver's own timeout can end the run
    // first and report it.
    result.status = runCapturing(argv, options.timeoutSeconds + 60, &lines, options.workDir, options.dllOverrides);
    for (const std::string& line : lines) addLine(result, line);
    // A negative status means the run was killed, died by a signal or could not start. A reason
    // already given by a fail or error line is kept.
    if (result.status < 0 && result.failure.empty()) result.failure = "the run did not end in time";
    return result;
}
