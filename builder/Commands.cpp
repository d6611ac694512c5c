/*
 * Runs the quiv command line: runQuiv records the program's folder and dispatches to build, list,
 * extract or new, each returning 0 on success, 1 when the work fails and 2 for a usage error shown
 * with that command's help. runBuild loads the project, picks and prepares the engine, builds the
 * installer parts, optionally wraps the installer in a signature, then hands the installer and its
 * volume files to writeFilesAtomically in one call. list and extract read an installer together
 * with the volume files beside it and convert its texts from the code page given by --code-page.
 * Progress goes to the error stream, and a shared lineOpen flag tells the error path whether a
 * progress line still needs its line end.
 */
#include "builder/Commands.h"

#ifndef QUIV_VERSION
// Printed by --version when the build does not define the version.
#define QUIV_VERSION "unknown"
#endif

#include "archive/format/ArchiveFormat.h"
#include "archive/format/FileRecord.h"
#include "archive/format/SettingsLayout.h"
#include "builder/BuildOutput.h"
#include "builder/CodePage.h"
#include "builder/EngineManifest.h"
#include "builder/FileDestinations.h"
#include "builder/HostSystem.h"
#include "builder/InstallerBuilder.h"
#include "builder/InstallerReader.h"
#include "builder/InstallerSigning.h"
#include "builder/ProgressText.h"
#include "builder/ProjectFile.h"
#include "builder/StarterProject.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iomanip>
#include <iterator>
#include <memory>
#include <sstream>

namespace fs = std::filesystem;

namespace {

const char kBuildHelp[] =
    "usage: quiv build PROJECT.toml [-o OUTPUT.exe] [--stub ENGINE.exe] [--fast] [--sign | --no-sign]\n"
    "                  [--quiet]\n"
    "\n"
    "Builds the installer that PROJECT.toml describes. The output is written to a temporary\n"
    "file and renamed when complete, so an error leaves no partial installer behind.\n"
    "  -o, --output PATH  the installer to write (default: [build] output of the project,\n"
    "                     else setup.exe beside the project file); volume files go beside it\n"
    "  --stub PATH        the engine to copy (default: $QUIV_STUB, qsx.exe beside quiv,\n"
    "                     ../share/quiv/qsx.exe from quiv's folder, or ../win64/qsx.exe)\n"
    "  --fast             the lazy hash-chain compressor, whatever [archive] compression\n"
    "                     says (a larger installer)\n"
    "  --sign             sign the installer with the project's [sign] settings, also when\n"
    "                     they say enabled = false\n"
    "  --no-sign          do not sign, whatever [sign] says\n"
    "  --quiet            no progress display\n";
const char kListHelp[] =
    "usage: quiv list INSTALLER.exe [--code-page N]\n"
    "\n"
    "Reads the installer (and its volume files beside it) as the installer reads itself, checks\n"
    "every checksum and prints the header, the settings and the stored files.\n"
    "  --code-page N      the code page of its texts (default 1252), shown in UTF-8\n";
const char kExtractHelp[] =
    "usage: quiv extract INSTALLER.exe DIR [--code-page N]\n"
    "\n"
    "Writes the stored files below DIR, every checksum verified, in one folder per destination\n"
    "(InstallDir, SharedDir, Fonts, System, UninstallDir).\n"
    "  --code-page N      the code page of its file names (default 1252); the files get their\n"
    "                     names in UTF-8\n";
const char kNewHelp[] =
    "usage: quiv new DIR\n"
    "\n"
    "Creates DIR/quiv.toml, a commented starter project, with a read-me, a licence and a\n"
    "files/ folder. Refuses to overwrite an existing quiv.toml.\n";
const char kMainHelp[] =
    "usage: quiv COMMAND [ARGS]\n"
    "\n"
    "Commands:\n"
    "  build PROJECT.toml   build an installer\n"
    "  list INSTALLER.exe   show what an installer holds, all checksums verified\n"
    "  extract INSTALLER.exe DIR   write its files below DIR\n"
    "  new DIR              start a project\n"
    "  --version            the version of quiv\n"
    "\n"
    "quiv COMMAND --help describes each command.\n";

// Help wins from any position, also where an option expects a value, as in "-o --help".
bool wantsHelp(const std::vector<std::string>& args)
{
    for (const std::string& a : args)
        if (a == "--help" || a == "-h")
            return true;
    return false;
}

int usage(std::ostream& err, const char* help, const std::string& problem)
{
    // Exit code 2 marks wrong usage, apart from 1 for a run that failed.
    err << "quiv: " << problem << "\n\n" << help;
    return 2;
}

// Takes "--code-page N" out of args: the installer's code page (1252 without it). Null, with
// the problem, for a number that is none or not a code page the builder writes.
std::unique_ptr<CodePage> takeCodePage(std::vector<std::string>& args, std::string& problem)
{
    int number = CodePage::kDefault;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--code-page")
            continue;
        // Only digits and at most five of them, so std::stoi below cannot throw or overflow;
        // "--code-page -5" or a trailing "--code-page" are refused here.
        if (i + 1 >= args.size() || args[i + 1].empty() ||
            args[i + 1].find_first_not_of("0123456789") != std::string::npos || args[i + 1].size() > 5) {
            problem = "--code-page needs a code page number";
            return nullptr;
        }
        number = std::stoi(args[i + 1]);
        // Removes the option and its number so the caller counts only positional arguments; only
        // the first --code-page is taken out.
        args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
        break;
    }
    try {
        // Also reached without the option, giving 1252; a number such as 932 passes the digit
        // check, the constructor refuses it and its message becomes the problem.
        return std::make_unique<CodePage>(number);
    } catch (const std::invalid_argument& e) {
        problem = e.what();
        return nullptr;
    }
}

std::vector<uint8_t> readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string megabytes(uint64_t n)
{
    std::ostringstream s;
    // Mebibytes with one decimal: 1572864 bytes give "1.5 MB".
    s << std::fixed << std::setprecision(1) << double(n) / (1024.0 * 1024.0) << " MB";
    return s.str();
}

// sign and noSign stay apart so parsing can refuse both, and runBuild can tell an explicit --sign
// from the project's own default.
struct BuildArgs {
    std::string project, output, stub;
    bool quiet = false;
    bool fast = false;
    bool sign = false;
    bool noSign = false;
};

bool parseBuildArgs(const std::vector<std::string>& args, BuildArgs& b, std::string& problem)
{
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) {
                problem = a + " needs a value";
                return false;
            }
            // Takes the next argument whatever it looks like, so "-o -x.exe" names a file; i moves
            // past it.
            into = args[++i];
            return true;
        };
        if (a == "-o" || a == "--output") {
            if (!value(b.output))
                return false;
        } else if (a == "--stub") {
            if (!value(b.stub))
                return false;
        } else if (a == "--fast") {
            b.fast = true;
        } else if (a == "--sign" || a == "--no-sign") {
            (a == "--sign" ? b.sign : b.noSign) = true;
            // Refused in either order, as soon as the second of the two arrives.
            if (b.sign && b.noSign) {
                problem = "--sign and --no-sign contradict each other";
                return false;
            }
        } else if (a == "--quiet" || a == "-q") {
            b.quiet = true;
        } else if (!a.empty() && a[0] == '-') {
            problem = "unknown option " + a;
            return false;
        } else if (b.project.empty()) {
            b.project = a;
        } else {
            problem = "only one project file, please";
            return false;
        }
    }
    // problem is set only on a fault, so its emptiness is the result.
    if (b.project.empty())
        problem = "no project file given";
    return problem.empty();
}

// Set by runQuiv before any command runs; runBuild reads it through findEngine.
std::string g_programDir;

} // namespace

std::string findEngine(const std::string& programDir)
{
    // A non-empty QUIV_STUB wins without any check, so a wrong value is reported later by
    // requireReadableFile instead of falling back to the other places.
    if (const char* env = std::getenv("QUIV_STUB"); env && *env)
        return env;
    const fs::path dir(programDir);
    // The first candidate that is a regular file wins, in this order; an error while checking
    // counts as absent.
    for (const fs::path& p : {dir / "qsx.exe", dir / ".." / "share" / "quiv" / "qsx.exe", dir / ".." / "win64" / "qsx.exe"}) {
        std::error_code ec;
        if (fs::is_regular_file(p, ec))
            return p.lexically_normal().string();
    }
    // Empty means none found; runBuild turns that into an error.
    return "";
}

// Shows the compression's progress on the terminal, at most about twice a second.
class CompressionProgress {
public:
    // lineOpen is runBuild's own flag, so its error path knows to end a progress line.
    CompressionProgress(std::ostream& err, bool& lineOpen) : err_(err), lineOpen_(lineOpen), start_(Clock::now()) {}

    void operator()(size_t done, size_t total)
    {
        const Clock::time_point now = Clock::now();
        // shown_ starts at the clock's epoch, so the first call always prints, and the last call,
        // done == total, always prints too.
        if (done < total && now - shown_ < std::chrono::milliseconds(500))
            return;
        shown_ = now;
        const std::string text =
            compressionProgressText(done, total, std::chrono::duration<double>(now - start_).count());
        // "\r" returns to the line start without erasing, so a shorter text is padded with spaces
        // over the rest of the longer one before it.
        err_ << "\r" << text << std::string(width_ > text.size() ? width_ - text.size() : 0, ' ') << std::flush;
        width_ = text.size();
        lineOpen_ = true;
    }
    void finish()
    {
        // Ends the line only when something was shown.
        if (width_ > 0)
            err_ << "\n";
        lineOpen_ = false;
    }

private:
    using Clock = std::chrono::steady_clock;
    std::ostream& err_;
    bool& lineOpen_;
    Clock::time_point start_;
    Clock::time_point shown_{};
    size_t width_ = 0;
};

int runBuild(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    if (wantsHelp(args)) {
        out << kBuildHelp;
        return 0;
    }
    BuildArgs b;
    std::string problem;
    if (!parseBuildArgs(args, b, problem))
        return usage(err, kBuildHelp, problem);
    bool lineOpen = false;   // a progress line waits for its line end
    try {
        // Progress appears only on a terminal, so redirected output carries no carriage returns.
        const bool progress = !b.quiet && standardErrorIsTerminal();
        uint64_t readBytesTotal = 0;
        size_t readCount = 0;
        Project project = loadProject(b.project, [&](const std::string&, uint64_t size) {
            readBytesTotal += size;
            ++readCount;
            // Updated every 64th file or after a file larger than 1 MiB, not for each file.
            if (progress && (readCount % 64 == 0 || size > (1u << 20))) {
                err << "\rfiles found: " << readCount << ", " << megabytes(readBytesTotal) << std::flush;
                lineOpen = true;
            }
        });
        // Repeats the final counts, since the last update may have been skipped, and ends the
        // line.
        if (lineOpen)
            err << "\rfiles found: " << readCount << ", " << megabytes(readBytesTotal) << "\n";
        lineOpen = false;
        for (const std::string& w : project.warnings)
            err << "quiv: warning: " << w << "\n";

        if (b.sign && !project.signing)
            throw std::runtime_error("--sign: " + shownPath(b.project) + " has no [sign] table (the certificate to sign with)");
        // --no-sign always wins; otherwise sign when there is a [sign] table and either --sign or
        // the project's default asks for it.
        const bool sign = !b.noSign && project.signing && (b.sign || project.signByDefault);

        std::string stub = b.stub.empty() ? findEngine(g_programDir) : b.stub;
        if (stub.empty())
            throw std::runtime_error("no engine found (qsx.exe); name one with --stub");
        requireReadableFile(stub, "engine");
        // setExecutionLevel and prepareForSigning change the engine bytes before
        // buildInstallerParts copies them into the installer.
        std::vector<uint8_t> engine = readBytes(stub);
        setExecutionLevel(engine, project.executionLevel);
        if (sign)
            prepareForSigning(engine);

        fs::path projectDir = fs::path(b.project).parent_path();
        // -o is taken as given, relative to the working folder; the project's output is UTF-8 and
        // relative to the project's folder; else setup.exe beside the project.
        fs::path output = !b.output.empty()         ? fs::path(b.output)
                          : !project.output.empty() ? projectDir / fs::u8path(project.output)
                                                    : projectDir / "setup.exe";
        // Checked before the long build, so a bad place fails early.
        checkOutputPlace(project, output);
        // project.files is moved into input and must not be used afterwards.
        InstallerInput input{project.spec, std::move(project.files), project.volumeSize,
                             b.fast ? CompressionLevel::kFast : project.compression};
        CompressionProgress shown(err, lineOpen);
        const bool compress = input.spec.hasFlag(kFlagCompressedData);
        // Compression progress only when there is something to compress and more than 1 MiB was
        // read.
        if (progress && compress && readBytesTotal > (1u << 20))
            input.progress = [&shown](size_t done, size_t total) { shown(done, total); };
        const InstallerParts result = buildInstallerParts(engine, std::move(input));
        // Ends the progress line before any further output.
        shown.finish();

        // Adapts a stream to the byte writer that writeInstaller and writeVolume take.
        const auto to = [](std::ostream& out) {
            return [&out](const uint8_t* bytes, size_t size) {
                out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
            };
        };
        // The installer is the first file; its writer refers to result, which lives until the
        // files are written.
        std::vector<OutputFile> files = {{output, [&](std::ostream& out) { result.writeInstaller(to(out)); }}};
        std::unique_ptr<SignedInstaller> signedInstaller;
        if (sign) {
            if (progress) {
                err << "signing..." << std::flush;
                lineOpen = true;
            }
            // The signed installer is made from the unsigned writer and then replaces it, so the
            // signed bytes are what gets written.
            signedInstaller = std::make_unique<SignedInstaller>(files[0].write, *project.signing);
            files[0].write = [&](std::ostream& out) { signedInstaller->writeTo(out); };
            if (progress)
                err << " done\n";
            lineOpen = false;
        }
        // Volume files go beside the installer; i is copied into each writer so each writes its
        // own volume.
        for (size_t i = 0; i < result.volumes.size(); ++i)
            files.push_back({output.parent_path() / result.volumes[i].name,
                             [&, i](std::ostream& out) { result.writeVolume(i, to(out)); }});
        // One call for the installer and all volumes, so either all are replaced or none.
        writeFilesAtomically(files);
        out << shownPath(output) << ": " << (signedInstaller ? signedInstaller->size() : result.installerSize())
            << " bytes, " << readCount << " files, data " << result.plainDataSize << " -> " << result.data.size()
            << " bytes";
        // Compression was asked for but the data was stored plain, since the compressed form was
        // not smaller.
        if (compress && !result.dataCompressed && result.plainDataSize > 0)
            out << " (stored: compression did not pay)";
        if (!result.volumes.empty())
            out << ", " << result.volumes.size() << " volume files";
        if (sign)
            out << ", signed";
        out << "\n";
        return 0;
    } catch (const std::exception& e) {
        if (lineOpen)
            err << "\n";
        err << "quiv: " << e.what() << "\n";
        return 1;
    }
}

namespace {

std::string str(const String& s) { return std::string(s.Data(), s.Length()); }

// The installer's text as UTF-8.
const CodePage* shownCodePage = nullptr;
// runList sets shownCodePage before anything is shown.
std::string shown(const String& s) { return shownCodePage->toUtf8(str(s)); }
std::string shown(const std::string& s) { return shownCodePage->toUtf8(s); }

std::string hex(uint32_t v)
{
    std::ostringstream s;
    // Eight hex digits after "0x": 255 gives "0x000000FF".
    s << "0x" << std::hex << std::uppercase << std::setw(8) << std::setfill('0') << v;
    return s.str();
}

const char* kindName(uint32_t kind)
{
    switch (kind) {
    case kKindInstallDir: return "install";
    case kKindSharedDir: return "shared";
    case kKindFont: return "font";
    case kKindInstallDirStartup: return "startup";
    case kKindSystemDir: return "system";
    case kKindSystemComServer: return "com_server";
    case kKindSystemTypeLibrary: return "type_library";
    }
    // An unknown kind shows as "?" instead of failing the listing.
    return "?";
}

void printSettings(const InstallerContents& c, std::ostream& out)
{
    const ProductSettings& s = *c.settings;
    out << "product:      " << shown(c.productName) << " " << shown(s.displayVersion) << "\n";
    out << "publisher:    " << shown(s.publisher) << "\n";
    out << "directory:    " << shown(s.defaultDirectory) << "\n";
    out << "start menu:   " << shown(s.productStartMenu) << "\n";
    out << "uninstall:    " << shown(s.uninstallKeyName) << " (" << shown(s.uninstallSubdir) << "\\"
        << shown(s.uninstallerFileName) << ")\n";
    std::string flags;
    for (const ProductFlagName& f : kProductFlagNames)
        if (s.hasFlag(f.bit))
            flags += (flags.empty() ? "" : " ") + std::string(f.name);
    // The 64-bit flags as one number: the high half with its "0x", then the low half without it,
    // giving "0x" and 16 digits.
    out << "flags:        " << hex(uint32_t(s.productFlags >> 32)) << hex(uint32_t(s.productFlags)).substr(2) << " "
        << flags << "\n";
    out << "licence/readme texts: " << s.licenceCount << "/" << s.readmeCount
        << ", associations: " << s.associations.Count() << ", deletions: " << s.deletions.Count()
        << ", uninstall values: " << s.uninstallValues.Count() << "\n";
    out << "languages:    ";
    for (int i = 0; i < c.languages->languageCount(); ++i)
        out << (i ? ", " : "") << shown(c.languages->name(i));
    out << " (" << c.languages->messageCount() << " messages)\n";
}

} // namespace

int runList(const std::vector<std::string>& given, std::ostream& out, std::ostream& err)
{
    // A copy, since takeCodePage removes --code-page from it.
    std::vector<std::string> args = given;
    if (wantsHelp(args)) {
        out << kListHelp;
        return 0;
    }
    std::string problem;
    const std::unique_ptr<CodePage> codePage = takeCodePage(args, problem);
    if (!codePage)
        return usage(err, kListHelp, problem);
    shownCodePage = codePage.get();
    if (args.size() != 1)
        return usage(err, kListHelp, "one installer, please");
    try {
        std::vector<uint8_t> image = readBytes(args[0]);
        // Volume files are looked for in the installer's own folder.
        InstallerContents c = readInstaller(image, volumesInDirectory(fs::path(args[0]).parent_path().string()));
        const ArchiveHeaderFields& h = c.header;
        out << "installer:    " << args[0] << ", " << image.size() << " bytes, archive at " << c.sectionRawOffset
            << " (" << c.sectionRawSize << " bytes)\n";
        // version counts hundredths: 120 prints as 1.2.
        out << "format:       " << h.version * 0.01 << ", settings " << h.settingsSize
            << " bytes, key " << hex(h.settingsKey) << " (checksum ok)\n";
        out << "stub:         checksum " << hex(h.stubChecksum) << (c.stubChecksumMatches() ? " ok" : " differs")
            << (c.settings->hasFlag(kFlagCheckStub) ? " (checked)" : " (not checked)") << "\n";
        if (c.isSigned)
            out << "signature:    " << image.size() - c.programEnd << " bytes at " << c.programEnd
                << " (its checksum and directory fields count as zero; osslsigncode verify checks it)\n";
        out << "file data:    " << h.dataSize << " bytes" << (c.dataCompressed ? " compressed" : "") << " ("
            << c.plainDataSize << " plain), checksum " << hex(h.dataChecksum) << " ok";
        for (const std::string& v : c.volumeNames)
            out << ", " << v;
        out << "\n";
        printSettings(c, out);
        out << "files:        " << c.files.size() << " (every checksum ok)\n";
        for (const StoredFile& f : c.files) {
            out << "  " << std::setw(10) << f.data.size() << "  " << std::setw(12) << std::left << kindName(f.kind)
                << std::right << " " << shown(f.name);
            if (!f.destination.empty())
                out << " -> " << shown(f.destination);
            // A startup file's text is always shown as a shortcut name.
            if (f.hasShortcut() || f.kind == kKindInstallDirStartup)
                out << "  [shortcut \"" << shown(f.text) << "\"]";
            else if (!f.text.empty())
                out << "  [" << shown(f.text) << "]";
            out << "\n";
        }
        return 0;
    } catch (const std::exception& e) {
        err << "quiv: " << args[0] << ": " << e.what() << "\n";
        return 1;
    }
}

int runExtract(const std::vector<std::string>& given, std::ostream& out, std::ostream& err)
{
    std::vector<std::string> args = given;
    if (wantsHelp(args)) {
        out << kExtractHelp;
        return 0;
    }
    std::string problem;
    const std::unique_ptr<CodePage> codePage = takeCodePage(args, problem);
    if (!codePage)
        return usage(err, kExtractHelp, problem);
    if (args.size() != 2)
        return usage(err, kExtractHelp, "an installer and a folder, please");
    try {
        std::vector<uint8_t> image = readBytes(args[0]);
        InstallerContents c = readInstaller(image, volumesInDirectory(fs::path(args[0]).parent_path().string()));
        for (const StoredFile& f : c.files) {
            // Name and destination are turned into UTF-8 before extractPath places the file below
            // DIR.
            fs::path target = fs::path(args[1]) / fs::u8path(extractPath(codePage->toUtf8(f.name), f.kind, f.flags,
                                                                          codePage->toUtf8(f.destination)));
            fs::create_directories(target.parent_path());
            // Each file is written on its own, so files written before a failure stay in place.
            writeFilesAtomically({bytesFile(target, f.data)});
            out << shownPath(target) << "\n";
        }
        return 0;
    } catch (const std::exception& e) {
        err << "quiv: " << args[0] << ": " << e.what() << "\n";
        return 1;
    }
}

int runNew(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    if (wantsHelp(args)) {
        out << kNewHelp;
        return 0;
    }
    if (args.size() != 1)
        return usage(err, kNewHelp, "one folder, please");
    fs::path dir(args[0]);
    // Refuses before creating anything, so an existing project is left untouched.
    if (fs::exists(dir / "quiv.toml")) {
        err << "quiv: " << shownPath(dir / "quiv.toml") << " exists already\n";
        return 1;
    }
    try {
        fs::create_directories(dir / "files");
        for (const StarterFile& f : starterProjectFiles()) {
            // Starter files that exist already are kept rather than overwritten.
            if (fs::exists(dir / f.path))
                continue;
            std::vector<uint8_t> bytes(f.text.begin(), f.text.end());
            writeFilesAtomically({bytesFile(dir / f.path, bytes)});
        }
        out << "created " << shownPath(dir / "quiv.toml") << "; build it with: quiv build "
            << shownPath(dir / "quiv.toml") << "\n";
        return 0;
    } catch (const std::exception& e) {
        err << "quiv: " << e.what() << "\n";
        return 1;
    }
}

int runQuiv(int argc, char** argv, std::ostream& out, std::ostream& err)
{
    // A program can be started with argc 0; programDirectory then gets null.
    g_programDir = programDirectory(argc > 0 ? argv[0] : nullptr);
    if (argc < 2) {
        err << kMainHelp;
        return 2;
    }
    std::string command = argv[1];
    std::vector<std::string> args(argv + 2, argv + argc);
    if (command == "build")
        return runBuild(args, out, err);
    if (command == "list")
        return runList(args, out, err);
    if (command == "extract")
        return runExtract(args, out, err);
    if (command == "new")
        return runNew(args, out, err);
    if (command == "--version" || command == "version") {
        // kArchiveVersion counts hundredths and only its first decimal is shown: 125 prints "1.2".
        out << "quiv " << QUIV_VERSION << " (installers of format " << kArchiveVersion / 100 << "." << kArchiveVersion % 100 / 10
            << ")\n";
        return 0;
    }
    if (command == "--help" || command == "-h" || command == "help") {
        out << kMainHelp;
        return 0;
    }
    // Exit 2 with the main help, as for a missing command.
    return usage(err, kMainHelp, "unknown command " + command);
}
