/*
 * Signs a built installer by running osslsigncode on a copy in a private temporary folder, then
 * checks that nothing changed but the appended certificate table and the two header fields. The
 * constructor checks the key files, finds the program on PATH, writes the unsigned bytes through
 * the caller's callback and builds the command, passing any password through a file. It runs the
 * program with its output logged and, on failure, turns the log into a reason. The signed file
 * stays in the folder until the object is destroyed; writeTo copies it out. prepareForSigning runs
 * earlier, on the engine, so that the stub checksum still holds after signing.
 */
#include "builder/InstallerSigning.h"

#include "archive/format/ArchiveFormat.h"
#include "builder/HostSystem.h"
#include "builder/PeHeaders.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32
// The program's file name and the PATH list separator differ between Windows and other systems.
const char kProgramFile[] = "osslsigncode.exe";
const char kPathSeparator = ';';
#else
const char kProgramFile[] = "osslsigncode";
const char kPathSeparator = ':';
#endif

// The program's path from PATH, or empty.
std::string findOnPath(const std::string& file)
{
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "");
    // An empty PATH entry stands for the current directory; ec is ignored, so unreadable entries
    // are simply skipped.
    for (std::string dir; std::getline(dirs, dir, kPathSeparator);) {
        std::error_code ec;
        const fs::path candidate = fs::path(dir.empty() ? "." : dir) / file;
        if (fs::is_regular_file(candidate, ec))
            return candidate.string();
    }
    return "";
}

// On POSIX, each embedded single quote closes the quoting, adds an escaped quote and reopens it,
// so it's becomes 'it'\''s'.
std::string quote(const std::string& s)
{
#ifdef _WIN32
    return "\"" + s + "\"";   // Windows paths hold no double quote
#else
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
#endif
}

// Runs the program with its arguments, its output and errors into log; the exit code, -1 when
// it could not be run.
int run(const std::vector<std::string>& args, const fs::path& log)
{
    std::string command;
    for (const std::string& a : args)
        command += quote(a) + " ";
    // Nothing to read on its input: osslsigncode never waits for an answer.
#ifdef _WIN32
    command += "<NUL >" + quote(log.string()) + " 2>&1";
#else
    command += "</dev/null >" + quote(log.string()) + " 2>&1";
#endif
#ifdef _WIN32
    // cmd /c takes the outer quotes off a line that starts with one.
    const int status = std::system(("\"" + command + "\"").c_str());
    return status;
#else
    // std::system returns a wait status. Only a normal exit yields the program's exit code, while
    // a kill by a signal or a failure to start gives -1.
    const int status = std::system(command.c_str());
    return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

// A new folder that only this user may read, below the temporary directory.
fs::path makeTemporaryFolder()
{
    // The process id separates processes, and the atomic counter separates calls within one
    // process, including calls from several threads.
    static std::atomic<unsigned> counter{0};
    const fs::path path =
        fs::temp_directory_path() / ("quiv-sign-" + std::to_string(processId()) + "-" + std::to_string(counter++));
    // Clears any leftover folder of the same name before use.
    fs::remove_all(path);
    fs::create_directories(path);
    // Replaces all permissions so that only the owner can enter the folder.
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace);
    return path;
}

// A short read throws, so the comparison below never runs on partial buffers.
void readExactly(std::ifstream& in, char* to, size_t count)
{
    if (!in.read(to, static_cast<std::streamsize>(count)))
        throw std::runtime_error("signing: cannot read back a temporary file");
}

// Whether signedFile is unsignedFile with a certificate table appended, named by the security
// directory, and no other change but the header's checksum and that directory.
bool signedAsExpected(const fs::path& unsignedFile, const fs::path& signedFile)
{
    const uint64_t plainSize = fs::file_size(unsignedFile);
    // A signed file must be strictly longer, because the certificate table is appended.
    if (fs::file_size(signedFile) <= plainSize)
        return false;
    std::ifstream a(unsignedFile, std::ios::binary), b(signedFile, std::ios::binary);
    // The first 64 KiB, or the whole file if it is smaller, holds the headers. These are compared
    // with the signature fields blanked, and the rest is compared byte for byte.
    const size_t head = static_cast<size_t>(std::min<uint64_t>(plainSize, 1u << 16));   // the headers
    std::vector<uint8_t> headA(head), headB(head);
    readExactly(a, reinterpret_cast<char*>(headA.data()), head);
    readExactly(b, reinterpret_cast<char*>(headB.data()), head);
    const PeHeaders pa = readPeHeaders(headA), pb = readPeHeaders(headB);
    // The certificate table must start exactly where the unsigned file ended.
    if (pb.certificateOffset != plainSize || withoutSignatureFields(headA, pa, head) != withoutSignatureFields(headB, pb, head))
        return false;
    std::vector<char> chunkA(1u << 20), chunkB(1u << 20);
    // Compares the remaining bytes in 1 MiB chunks, so neither file is held whole in memory.
    for (uint64_t left = plainSize - head; left > 0;) {
        const size_t n = static_cast<size_t>(std::min<uint64_t>(left, chunkA.size()));
        readExactly(a, chunkA.data(), n);
        readExactly(b, chunkB.data(), n);
        if (!std::equal(chunkA.begin(), chunkA.begin() + static_cast<long>(n), chunkB.begin()))
            return false;
        left -= n;
    }
    return true;
}

void writeFile(const fs::path& path, const void* data, size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Closing before the check catches errors that occur only when the stream is flushed.
    out.close();
    if (!out)
        throw std::runtime_error("signing: cannot write the temporary file " + path.string());
}

// Returns an empty string for a missing log.
std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The first line of osslsigncode's report that says what failed.
std::string firstProblem(const std::string& log)
{
    // Skips blank lines, bare "Failed" lines and OpenSSL ":error:" lines, and keeps the first
    // remaining line. A trailing CR from Windows line ends is stripped first.
    std::istringstream lines(log);
    std::string first;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line == "Failed" || line.find(":error:") != std::string::npos)
            continue;
        if (first.empty())
            first = line;
    }
    return first.empty() ? "no reason given" : first;
}

// The reason signing failed, in words, from osslsigncode's report.
std::string failureText(const SigningSettings& s, const std::string& log, bool havePassword)
{
    // The matching is case-insensitive and checks password trouble, then the time stamp, then the
    // certificate; the first hit decides the reason.
    const std::string l = lower(log);
    const std::string file = !s.pkcs12.empty() ? s.pkcs12 : s.key;
    if (l.find("password") != std::string::npos || l.find("mac verify") != std::string::npos ||
        l.find("bad decrypt") != std::string::npos) {
        if (!havePassword)
            return "\"" + file + "\" needs a password: set it in the environment variable " + s.passwordVariable;
        return "the password in the environment variable " + s.passwordVariable + " does not open \"" + file + "\"";
    }
    // Time-stamp words count only when a server was configured.
    if (!s.timestampUrl.empty() && (l.find("timestamp") != std::string::npos || l.find("curl") != std::string::npos))
        return "the time-stamping server " + s.timestampUrl + " gave no time stamp (" + firstProblem(log) + ")";
    if (l.find("failed to read key or certificates") != std::string::npos || l.find("certificate") != std::string::npos)
        return "osslsigncode cannot read the certificate or key (" + firstProblem(log) + ")";
    return "osslsigncode failed: " + firstProblem(log);
}

void requireFile(const SigningSettings& s, const std::string& what, const std::string& path)
{
    std::error_code ec;
    // The folder test comes first because fs::exists is also true for folders; opening a probe
    // stream then separates a missing file from an unreadable one.
    if (fs::is_directory(path, ec))
        throw std::runtime_error(s.origin + ": the " + what + " \"" + path + "\" is a folder, not a file");
    if (!fs::exists(path, ec))
        throw std::runtime_error(s.origin + ": the " + what + " \"" + path + "\" does not exist");
    std::ifstream probe(path, std::ios::binary);
    if (!probe)
        throw std::runtime_error(s.origin + ": the " + what + " \"" + path + "\" cannot be read (no permission)");
}

} // namespace

void prepareForSigning(std::vector<uint8_t>& engine)
{
    // Zeroes the PE checksum, then the security directory's offset and size, which are 4 bytes
    // each; the directory is touched only when the headers report one.
    const PeHeaders h = readPeHeaders(engine);
    peStoreU32(engine, h.peOffset + kPeChecksumField, 0);
    if (h.securityEntry != 0) {
        peStoreU32(engine, h.securityEntry, 0);
        peStoreU32(engine, h.securityEntry + 4, 0);
    }
}

SignedInstaller::SignedInstaller(const std::function<void(std::ostream&)>& writeUnsigned, const SigningSettings& s)
{
    // A PKCS#12 file takes precedence; the certificate and key are checked only without it.
    if (!s.pkcs12.empty()) {
        requireFile(s, "PKCS#12 file", s.pkcs12);
    } else {
        requireFile(s, "certificate", s.certificate);
        requireFile(s, "key", s.key);
    }
    const std::string program = findOnPath(kProgramFile);
    if (program.empty())
        throw std::runtime_error("signing needs osslsigncode, which is not on the PATH (Debian: apt-get install "
                                 "osslsigncode; tools/install-deps installs it)");

    // Created before the try block so that the handler can remove it on any failure.
    folder_ = makeTemporaryFolder();
    try {
        const fs::path in = folder_ / "unsigned.exe";
        signed_ = folder_ / "signed.exe";
        const fs::path log = folder_ / "osslsigncode.log";
        {
            std::ofstream out(in, std::ios::binary | std::ios::trunc);
            writeUnsigned(out);
            out.close();
            if (!out)
                throw std::runtime_error("signing: cannot write the temporary file " + shownPath(in));
        }
        std::vector<std::string> args = {program, "sign", "-h", "sha256"};
        if (!s.pkcs12.empty()) {
            args.insert(args.end(), {"-pkcs12", s.pkcs12});
        } else {
            args.insert(args.end(), {"-certs", s.certificate, "-key", s.key});
        }
        // The password is read from the environment variable that the settings name; an unset
        // variable means none.
        const char* password = std::getenv(s.passwordVariable.c_str());
        if (password) {
            // Through a file only its owner reads, not the command line, which others can see.
            const fs::path passFile = folder_ / "password";
            writeFile(passFile, password, std::char_traits<char>::length(password));
            fs::permissions(passFile, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
            args.insert(args.end(), {"-readpass", passFile.string()});
        } else {
            args.insert(args.end(), {"-pass", ""});   // no question on the terminal
        }
        if (!s.description.empty())
            args.insert(args.end(), {"-n", s.description});
        if (!s.url.empty())
            args.insert(args.end(), {"-i", s.url});
        if (!s.timestampUrl.empty())
            args.insert(args.end(), {"-ts", s.timestampUrl});
        args.insert(args.end(), {"-in", in.string(), "-out", signed_.string()});

        const int code = run(args, log);
        std::error_code ec;
        // A zero exit without an output file still counts as failure.
        if (code != 0 || !fs::is_regular_file(signed_, ec))
            throw std::runtime_error("signing failed: " + failureText(s, readFile(log), password != nullptr));
        // The installer's checks hold only when signing appended the table and changed nothing
        // but the two fields.
        if (!signedAsExpected(in, signed_))
            throw std::runtime_error("signing failed: osslsigncode changed more than the signature's fields; the "
                                     "installer's own checks would not hold");
        // The size is recorded while the file is at hand. The unsigned copy is removed with errors
        // ignored, and the destructor removes the rest.
        size_ = fs::file_size(signed_);
        fs::remove(in, ec);
    } catch (...) {
        // Removes the whole folder on any exception, then rethrows the original exception
        // unchanged.
        std::error_code ec;
        fs::remove_all(folder_, ec);
        throw;
    }
}

SignedInstaller::~SignedInstaller()
{
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::error_code ec;
    fs::remove_all(folder_, ec);
}

void SignedInstaller::writeTo(std::ostream& out) const
{
    // Opens the signed copy, which exists only while this object lives.
    std::ifstream in(signed_, std::ios::binary);
    if (!in)
        throw std::runtime_error("signing: cannot read back the signed installer " + shownPath(signed_));
    // Streams the whole signed file through its buffer into out.
    out << in.rdbuf();
}
