/*
 * Checks that a TOML project file read by loadProject lands in the right Project fields. It also
 * checks that, once writeSettings turns the spec into a settings block, SettingsReader reads it
 * back as the installer would see it. Each test builds its own temporary folder with ProjectDir,
 * writes the project and the files it names, loads it, and compares fields, the reader's settings
 * or the text of the thrown ProjectError. The full fixture sets keys in every section at once. The
 * other tests cover file times, conversion of texts and names into the installer's code page, flag
 * names, error messages with file, line and key, glob patterns and the uninstall entry's details.
 */
#include "builder/ProjectFile.h"

#include "archive/format/SettingsLayout.h"
#include "archive/portable/SettingsReader.h"
#include "builder/Messages.h"
#include "builder/SettingsWriter.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <sys/time.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace fs = std::filesystem;

namespace {

// A scratch folder for one test, removed when the object goes out of scope; its members hand back
// paths inside it as text, the form loadProject takes.
class ProjectDir {
public:
    ProjectDir()
    {
        // The process id and the running test's name keep the folders of separate runs and
        // separate tests apart; current_test_info() is only set while a test runs, so a ProjectDir
        // must be made inside one.
        root_ = fs::temp_directory_path() / ("quiv-project-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears anything left by an earlier run with the same id and test name, so each test
        // starts from an empty folder.
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    // Removes the folder with everything a test wrote, symbolic links included, also when an
    // expectation failed.
    ~ProjectDir() { fs::remove_all(root_); }
    // Writes text to a path relative to the root, creating the folders on the way; an existing
    // file is replaced, which lets one test rewrite p.toml between cases.
    void write(const std::string& rel, const std::string& text) const
    {
        fs::path p = root_ / rel;
        fs::create_directories(p.parent_path());
        // Binary mode keeps the bytes as given, so CRLF line ends, byte-order marks and bytes that
        // are not UTF-8 reach the loader untouched.
        std::ofstream(p, std::ios::binary) << text;
    }
    // With no argument, root_ / "" yields the folder itself, with a trailing separator.
    std::string path(const std::string& rel = "") const { return (root_ / rel).string(); }

private:
    fs::path root_;
};

// Copies Length() bytes from Data(), so comparisons see the exact bytes of a String from the
// reader, zero bytes included.
std::string str(const String& s) { return std::string(s.Data(), s.Length()); }

// Loads toml as p.toml in dir and returns the ProjectError message, or "no error" when the project
// loads; any other exception escapes and fails the test.
std::string errorOf(const std::string& toml, const ProjectDir& dir)
{
    // Overwrites the previous case's project, so all cases of one test share the other files
    // already written to dir.
    dir.write("p.toml", toml);
    try {
        loadProject(dir.path("p.toml"));
    } catch (const ProjectError& e) {
        return e.what();
    }
    return "no error";
}

// A project that sets keys in every section, used with writeFullFixture; one test checks it
// through the settings block read back, the other through Project::files.
const char kFullProject[] = R"(
languages = ["de.toml"]

[product]
name = "Hello"
version = "1.2.3"
publisher = "Quiv Examples"
default_directory = "<os>\\Hello"
shared_directory = "Shared Hello"
start_menu_folder = "Hello Menu"
desktop_folder = "Hello Desk"
registry_key = "Quiv Examples\\Hello"
shortcuts_for = "all_users"
excluded_systems = ["win32s", "windows_95", "server_2003"]
step_delay = 250
master_product = "Hello Base"

[flags]
uninstall_support = true
ask_directory = true
verbose_log = true
maximized_background = true

[appearance]
title_color = "#102030"
title_shadow = 3
top_color = "#0000FF"
bottom_color = 0x123456
background_bitmap = "bg.bmp"
bitmap_share = 40

[texts]
licence = ["licence.txt", "licence2.txt"]
readme = "readme.txt"

[batch]
before_files = "echo one"
after_actions = "echo two"
at_end = "echo three"
uninstall_first = "echo four"
uninstall_second = "echo five"

[uninstall]
subdirectory = "Remove"
program_name = "Remove.exe"
key_name = "HelloKey"
program_time = 2026-12-10T09:30:05

[[uninstall.value]]
name = "HelpLink"
value = "https://example.invalid/help"

[[uninstall.value]]
name = "EstimatedSize"
type = "number"
value = "42"

[uninstall.patch]
offset = 100
file = "patch.bin"

[archive]
compress = false
compression = "fast"
volume_size = 100000
volume_name = "DISK"
first_volume_number = 7

[[delete]]
path = "%InstallDir%\\old.dll"
condition = "older"
value = "2020-01-01"
at_restart = true

[[association]]
extension = ".hello"
file_type = "HelloFile"
description = "Hello document"
verb = "open"
verb_text = "&Open"
command = "\"%InstallDir%\\hello.exe\" \"%1\""
icon = "%InstallDir%\\hello.exe,0"
language = "English"
default_verb = false

[[files]]
source = "payload"
include = ["**/*.txt", "bin/*"]
exclude = ["**/skip*"]
destination = "app"
existing = "if_absent"
attributes = ["read_only", "archive"]
time = 2025-01-02T03:04:05

[[files]]
source = "hello.exe"
name = "hi.exe"
leave_at_uninstall = true
in_uninstall_directory = true
[files.shortcut]
title = "Say Hello"
icon = "hello.ico"
arguments = "/greet"
desktop = true
startup = true

[[files]]
source = "lib.dll"
kind = "com_server"
version = "2.0.0.1"

[[files]]
source = "f.ttf"
kind = "font"
font_title = "Hello Sans"

[messages]
13 = "Broken installer, code %d."

[build]
output = "out/hello-setup.exe"
)";

// Writes the project and every file it names; payload/sub/skip.txt and payload/other.dat are there
// to be left out, the first by the exclude pattern and the second because no include pattern
// matches it.
void writeFullFixture(const ProjectDir& d)
{
    d.write("p.toml", kFullProject);
    // A language file that gives a name and only message 0, so every other message of that
    // language has to fall back.
    d.write("de.toml", "name = \"Deutsch\"\n[messages]\n0 = \"<product> einrichten\"\n");
    d.write("bg.bmp", "BMbitmap");
    d.write("licence.txt", "Licence one");
    d.write("licence2.txt", "Licence two");
    d.write("readme.txt", "Read me");
    d.write("patch.bin", "PATCH");
    d.write("payload/a.txt", "a");
    d.write("payload/sub/b.txt", "bb");
    d.write("payload/sub/skip.txt", "no");
    d.write("payload/bin/tool.exe", "tool");
    d.write("payload/other.dat", "no");
    d.write("hello.exe", "MZhello");
    d.write("lib.dll", "MZlib");
    d.write("f.ttf", "font");
}

} // namespace

// Loads the full fixture, writes its settings block and reads the block back, so each key is
// checked where the installer finds it and not only in ProductSpec.
TEST(ProjectFile, EveryKeyReachesItsSettingsField)
{
    ProjectDir d;
    writeFullFixture(d);
    Project p = loadProject(d.path("p.toml"));
    // These three are checked on Project itself rather than on the block read below.
    EXPECT_EQ(p.volumeSize, 100000u);
    EXPECT_EQ(p.compression, CompressionLevel::kFast);
    EXPECT_EQ(p.output, "out/hello-setup.exe");

    // writeSettings turns the spec into the block's bytes; SettingsReader then parses them as the
    // installer would.
    std::vector<uint8_t> block = writeSettings(p.spec);
    SettingsReader reader;
    reader.programFileSize = 1000;
    // The reader needs the program's size and the Windows folder; the folder replaces the <os> in
    // default_directory, which is how "<os>\\Hello" becomes C:\\WINDOWS\\Hello below.
    reader.windowsDir = "C:\\WINDOWS";
    String productName;
    ProductSettings s;
    Language lang;
    // A return of 0 means the block parsed; every later check depends on that, hence ASSERT rather
    // than EXPECT.
    ASSERT_EQ(reader.read(reinterpret_cast<const char*>(block.data()), int(block.size()), productName, s, lang), 0);

    // master_product adds kFlagMasterUpdate although [flags] does not name it; the other four bits
    // come from the true entries in [flags].
    const uint64_t flags = productFlagMask(kFlagUninstallSupport) | productFlagMask(kFlagAskDirectory) |
                           productFlagMask(kFlagVerboseLog) | productFlagMask(kFlagMaximizedBackground) |
                           productFlagMask(kFlagMasterUpdate);   // compress = false clears bit 5
    EXPECT_EQ(s.productFlags, flags);
    EXPECT_EQ(s.stepDelay, 250);
    // shortcuts_for = "all_users" is stored as mode 1.
    EXPECT_EQ(s.shortcutMode, 1);
    EXPECT_EQ(s.uninstallerTime.year, 2026);
    EXPECT_EQ(s.uninstallerTime.second, 5);
    EXPECT_EQ(str(s.publisher), "Quiv Examples");
    EXPECT_EQ(str(s.productName), "Hello");
    EXPECT_EQ(str(s.sharedPath), "Shared Hello");
    EXPECT_EQ(str(s.productStartMenu), "Quiv Examples\\Hello");   // the engine's rule
    EXPECT_EQ(str(s.defaultDirectory), "C:\\WINDOWS\\Hello");
    EXPECT_EQ(str(s.displayVersion), "1.2.3");
    EXPECT_EQ(str(s.productRegistry), "Quiv Examples\\Hello");
    // bitmap_share = 40 is stored unchanged as bitmapSize.
    EXPECT_EQ(s.bitmapSize, 40u);
    ASSERT_EQ(s.licenceCount, 2);
    // Both licence files are kept in the order listed, so index 1 holds licence2.txt.
    EXPECT_EQ(str(s.licenceTexts[1]), "Licence two");
    ASSERT_EQ(s.readmeCount, 1);
    EXPECT_EQ(str(s.readmeTexts[0]), "Read me");
    EXPECT_EQ(str(s.uninstallSubdir), "Remove");
    EXPECT_EQ(str(s.volumeBaseName), "DISK");
    EXPECT_EQ(str(s.uninstallerFileName), "Remove.exe");
    EXPECT_EQ(str(s.uninstallKeyName), "HelloKey");
    // title_color "#102030" is read as red 0x10, green 0x20, blue 0x30 and stored with red in the
    // low byte, giving 0x302010; "#0000FF" likewise becomes 0xFF0000, while the integer
    // bottom_color is kept as written.
    EXPECT_EQ(s.titleColor, 0x302010u);
    EXPECT_EQ(s.titleShadow, 3);
    EXPECT_EQ(s.topColor, 0xFF0000u);
    EXPECT_EQ(s.bottomColor, 0x123456u);
    // The bitmap, licence, readme and patch keys name files, and the block holds those files'
    // bytes rather than their names.
    EXPECT_EQ(str(s.backgroundBitmap), "BMbitmap");
    EXPECT_EQ(str(s.masterKeyName), "Hello Base");
    EXPECT_EQ(str(s.desktopFolder), "Hello Desk");
    EXPECT_EQ(str(s.batchText1), "echo one");
    EXPECT_EQ(str(s.batchText2), "echo two");
    EXPECT_EQ(str(s.batchText3), "echo three");
    EXPECT_EQ(str(s.uninstallBatch1), "echo four");
    EXPECT_EQ(str(s.uninstallBatch2), "echo five");
    // Each name in excluded_systems sets its own bit, and the three here are ORed together.
    EXPECT_EQ(s.excludedSystems, uint32_t(kExcludeWin32s | kExcludeWindows95 | kExcludeServer2003));
    EXPECT_EQ(s.firstVolumeNumber, 7u);
    EXPECT_EQ(s.patchOffset, 100u);
    EXPECT_EQ(str(s.patchBytes), "PATCH");
    ASSERT_EQ(s.deletions.Count(), 1);
    EXPECT_EQ(str(s.deletions[0].path), "%InstallDir%\\old.dll");
    // condition = "older" is stored as 2 and at_restart = true as flag value 2, while the date is
    // kept as text.
    EXPECT_EQ(s.deletions[0].condition, 2);
    EXPECT_EQ(str(s.deletions[0].value), "2020-01-01");
    EXPECT_EQ(s.deletions[0].flags, 2u);
    ASSERT_EQ(s.associations.Count(), 1);
    const FileAssociation& a = s.associations[0];
    // default_verb = false leaves the association's flags at 0.
    EXPECT_EQ(a.flags, 0u);
    EXPECT_EQ(str(a.extension), ".hello");
    EXPECT_EQ(str(a.fileType), "HelloFile");
    EXPECT_EQ(str(a.description), "Hello document");
    EXPECT_EQ(str(a.verb), "open");
    EXPECT_EQ(str(a.verbText), "&Open");
    EXPECT_EQ(str(a.command), "\"%InstallDir%\\hello.exe\" \"%1\"");
    EXPECT_EQ(str(a.language), "English");
    EXPECT_EQ(str(a.icon), "%InstallDir%\\hello.exe,0");
    // The list of installed programs' details come first; HelpLink and EstimatedSize are the
    // project's own.
    ASSERT_EQ(s.uninstallValues.Count(), 5);
    // DisplayIcon defaults to the uninstaller, found by joining subdirectory and program_name
    // under %InstallDir%; NoModify and NoRepair are added without any project key, and no
    // generated EstimatedSize appears, the one listed being the project's own.
    EXPECT_EQ(str(s.uninstallValues[0].name), "DisplayIcon");
    EXPECT_EQ(str(s.uninstallValues[0].value), "%InstallDir%\\Remove\\Remove.exe");
    EXPECT_EQ(str(s.uninstallValues[1].name), "NoModify");
    EXPECT_EQ(str(s.uninstallValues[2].name), "NoRepair");
    EXPECT_EQ(str(s.uninstallValues[3].name), "HelpLink");
    // type = "number" is stored as type 4, while the value stays the text "42".
    EXPECT_EQ(s.uninstallValues[4].type, 4);
    EXPECT_EQ(str(s.uninstallValues[4].value), "42");

    // Language 0 holds the project's own messages and language 1 comes from de.toml; each has all
    // kMessageNumberCount slots.
    ASSERT_EQ(lang.languageCount(), 2);
    EXPECT_EQ(lang.messageCount(), kMessageNumberCount);
    EXPECT_EQ(str(lang.name(1)), "Deutsch");
    // The project's [messages] entry replaces message 13 for language 0.
    EXPECT_EQ(str(lang.text(13, 0)), "Broken installer, code %d.");
    EXPECT_EQ(str(lang.text(0, 1)), "<product> einrichten");
    EXPECT_EQ(str(lang.text(13, 1)), "Broken installer, code %d.");   // falls back to English
    // The fixture yields exactly one warning; its text is not checked here.
    ASSERT_EQ(p.warnings.size(), 1u);
}

// Reads the same fixture and checks how the four [[files]] entries become six StoredFile records:
// the matched files of the payload folder first, then one record per single-file entry, in project
// order.
TEST(ProjectFile, FilesTakeTheirOptionsAndFoldersKeepTheirLayout)
{
    ProjectDir d;
    writeFullFixture(d);
    Project p = loadProject(d.path("p.toml"));
    struct Want { const char* name; const char* destination; const char* data; };
    // Matched files come in the order of their path under payload, and each keeps its subfolder
    // below the destination app, so bin/tool.exe goes to app\\bin\\.
    const Want folder[] = {{"a.txt", "app\\", "a"}, {"tool.exe", "app\\bin\\", "tool"}, {"b.txt", "app\\sub\\", "bb"}};
    ASSERT_EQ(p.files.size(), 6u);
    for (int i = 0; i < 3; ++i) {
        const StoredFile& f = p.files[i];
        EXPECT_EQ(f.name, folder[i].name);
        EXPECT_EQ(f.destination, folder[i].destination);
        EXPECT_EQ(readText(f.source), folder[i].data);   // read when the block is written
        EXPECT_EQ(f.sourceSize, std::string(folder[i].data).size());
        // existing = "if_absent" is stored as value 3 at kFileExistenceShift, and every folder
        // file shares it.
        EXPECT_EQ(f.flags, 3u << kFileExistenceShift);
        // read_only (0x01) plus archive (0x20) gives 0x21, the Windows file attribute bits.
        EXPECT_EQ(f.attributes, 0x21u);
        EXPECT_EQ(f.time.year, 2025);
        EXPECT_EQ(f.time.second, 5);
    }
    // The hello.exe entry: name renames it, and startup = true in its shortcut table gives the
    // kind kKindInstallDirStartup rather than a flag.
    const StoredFile& exe = p.files[3];
    EXPECT_EQ(exe.name, "hi.exe");
    EXPECT_EQ(exe.kind, kKindInstallDirStartup);
    // The shortcut table brings the start-menu shortcut flag with no key of its own, desktop =
    // true adds the desktop one, and the two booleans of the entry add theirs.
    EXPECT_EQ(exe.flags, kFileLeaveAtUninstall | kFileInUninstallDir | kFileDesktopShortcut | kFileStartMenuShortcut);
    // With no attributes key the record carries kKeepAttributes.
    EXPECT_EQ(exe.attributes, kKeepAttributes);
    EXPECT_EQ(exe.text, "Say Hello");
    EXPECT_EQ(exe.shortcutIcon, "hello.ico");
    EXPECT_EQ(exe.shortcutArguments, "/greet");
    // With no time key the time has no date.
    EXPECT_FALSE(exe.time.hasDate());
    // For the com_server and font kinds, text carries the version and the font title respectively.
    EXPECT_EQ(p.files[4].kind, kKindSystemComServer);
    EXPECT_EQ(p.files[4].text, "2.0.0.1");
    EXPECT_EQ(p.files[5].kind, kKindFont);
    EXPECT_EQ(p.files[5].text, "Hello Sans");
}

// A file's own modification time, to the second, for files on whole seconds and between them.
TEST(ProjectFile, SourceTimeIsTheFilesModificationTime)
{
    ProjectDir d;
    d.write("a.txt", "a");
    d.write("b.txt", "b");
    // Each timeval pair holds the access and the modification time, and utimes sets both.
    const struct timeval whole[2] = {{1500000000, 0}, {1500000000, 0}};        // 2017-07-14 02:40:00
    const struct timeval between[2] = {{1262304059, 999999}, {1262304059, 999999}}; // 2010-01-01 00:00:59.999999
    ASSERT_EQ(0, utimes(d.path("a.txt").c_str(), whole));
    ASSERT_EQ(0, utimes(d.path("b.txt").c_str(), between));
    // time = "source" asks for each file's own modification time instead of a written one.
    d.write("p.toml", "[product]\nname = \"T\"\n[[files]]\nsource = \"a.txt\"\ntime = \"source\"\n"
                      "[[files]]\nsource = \"b.txt\"\ntime = \"source\"\n");
    Project p = loadProject(d.path("p.toml"));
    ASSERT_EQ(2u, p.files.size());
    const ArchiveTime& a = p.files[0].time;
    EXPECT_EQ((std::vector<int>{2017, 7, 14, 2, 40, 0}), (std::vector<int>{a.year, a.month, a.day, a.hour, a.minute, a.second}));
    const ArchiveTime& b = p.files[1].time;
    // The 0.999999 s fraction is dropped rather than rounded, so the second stays 59; the expected
    // fields are the UTC reading of tv_sec, so no local offset may be applied.
    EXPECT_EQ((std::vector<int>{2010, 1, 1, 0, 0, 59}), (std::vector<int>{b.year, b.month, b.day, b.hour, b.minute, b.second}));
}

// A byte-order mark, letters beyond ASCII in comments and texts (stored in the installer's
// code page, 1252 unless set), a line-ending backslash, a date and time.
TEST(ProjectFile, TextsBeyondAsciiAreReadWhereTomlAllowsThem)
{
    ProjectDir d;
    d.write("a.txt", "a");
    // The byte-order mark is skipped and the comment's non-ASCII bytes are accepted; the
    // line-ending backslash drops the line end and the blanks after it, leaving the one space
    // before it.
    d.write("p.toml", "\xEF\xBB\xBF# Caf\xc3\xa9\n[product]\nname = \"\"\"Caf\xc3\xa9 \\\n   x\"\"\"\n"
                      "[[files]]\nsource = \"a.txt\"\ntime = 1979-05-27T07:32:00\n");
    Project p = loadProject(d.path("p.toml"));
    // The two-byte UTF-8 form of the accented letter becomes a single byte of code page 1252.
    EXPECT_EQ("Caf\xe9 x", p.spec.productName);
    ASSERT_EQ(1u, p.files.size());
    // A TOML date-time also serves for time, next to the "source" form.
    EXPECT_EQ(1979, p.files[0].time.year);
    EXPECT_EQ(7, p.files[0].time.hour);
}

TEST(ProjectFile, FlagNamesCoverEveryNamedBitOnce)
{
    // The named bits; 3, 13, 30, 34 and 39 have no name.
    const std::set<int> bits = {0,  1,  2,  4,  5,  6,  7,  8,  9,  10, 11, 12, 14, 15, 16, 17, 18, 19,
                                20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 31, 32, 33, 35, 36, 37, 38, 40};
    std::set<int> seen;
    std::set<std::string> names;
    for (const ProductFlagName& f : kProductFlagNames) {
        // insert().second is false on a repeat, so a bit or a name used twice fails with that name
        // printed.
        EXPECT_TRUE(seen.insert(f.bit).second) << f.name;
        EXPECT_TRUE(names.insert(f.name).second) << f.name;
        // Names hold only lowercase letters, digits and underscores, so each can be written as a
        // bare key under [flags].
        EXPECT_EQ(std::string(f.name).find_first_not_of("abcdefghijklmnopqrstuvwxyz_0123456789"), std::string::npos);
    }
    EXPECT_EQ(seen, bits);

    // Each name sets exactly its bit.
    ProjectDir d;
    for (const ProductFlagName& f : kProductFlagNames) {
        if (f.bit == kFlagMasterUpdate)
            continue;   // needs a master product name too; covered above
        // compress defaults to on and sets kFlagCompressedData; every other flag's case turns it
        // off so that only one bit is left, while that bit's own case relies on the default.
        std::string archive = f.bit == kFlagCompressedData ? "" : "[archive]\ncompress = false\n";
        // The uninstaller's shortcuts come with the uninstaller.
        const bool uninstaller = f.bit == kFlagUninstallerStartMenu || f.bit == kFlagUninstallerDesktop ||
                                 f.bit == kFlagUninstallerInDirectory;
        // [flags] sets one name to true, and uninstall_support is added where the flag needs it.
        d.write("p.toml", std::string("[product]\nname = \"X\"\n[flags]\n") + f.name + " = true\n" +
                              (uninstaller ? "uninstall_support = true\n" : "") + archive);
        EXPECT_EQ(loadProject(d.path("p.toml")).spec.productFlags,
                  productFlagMask(f.bit) | (uninstaller ? productFlagMask(kFlagUninstallSupport) : 0))
            << f.name;
    }
}

TEST(ProjectFile, ErrorsNameTheFileLineAndKey)
{
    ProjectDir d;
    d.write("a.txt", "a");
    // bad.txt is UTF-8 with a character outside code page 1252 on its third line, with CRLF line
    // ends; latin1.txt is not UTF-8 at all.
    d.write("bad.txt", "one\r\ntwo\r\nthree \xC5\x91\r\n");
    d.write("latin1.txt", "caf\xE9\r\n");
    d.write("dir/ok.txt", "x");
    // dir holds a file whose name code page 1252 cannot hold, for the dir source case.
    d.write("dir/sub/\xC5\x91.txt", "x");
    d.write("sub/a.txt", "a");
    d.write("loopy/ok.txt", "x");
    // The link points to its own name, so resolving it loops, and walking the loopy folder fails
    // with the system's text for too many link levels.
    fs::create_symlink("self", fs::path(d.path("loopy")) / "self");   // a link that names itself
    const std::string p = d.path("p.toml");
    struct Case { std::string toml; std::string expected; };
    const Case cases[] = {
        {"[product]\nname = \"X\"\ncolour = 1\n", p + ":3: product.colour: unknown key"},
        {"[product]\nname = \"X\"\n[flags]\nverbose = true\n", p + ":4: flags.verbose: unknown key"},
        {"[product]\nname = 5\n", p + ":2: product.name: must be a text"},
        {"[product]\nname = \"X\"\n[flags]\nask_directory = 1\n", p + ":4: flags.ask_directory: must be true or false"},
        {"[product]\nname = \"  \"\n", p + ":2: product.name: the product name must not be empty"},
        {"[product]\nversion = \"1\"\n", p + ":1: product: product.name is missing"},
        {"[product]\nname = \"X\"\n\n[[files]]\nsource = \"missing.txt\"\n",
         p + ":5: files[0].source: \"missing.txt\" does not exist"},
        {"[product]\nname = \"X\"\n[texts]\nreadme = \"nope.txt\"\n",
         p + ":4: texts.readme: cannot read file \"nope.txt\": it does not exist"},
        {"[product]\nname = \"X\"\n[texts]\nlicence = \"sub\"\n",
         p + ":4: texts.licence: cannot read file \"sub\": it is a folder, not a file"},
        {"[product]\nname = \"X\"\n[appearance]\nbitmap_share = 101\n",
         p + ":4: appearance.bitmap_share: must be 0 to 100"},
        {"[product]\nname = \"X\"\n[[files]]\nsource = \"a.txt\"\nkind = \"desktop\"\n",
         p + ":5: files[0].kind: \"desktop\" is not one of"},
        {"[product]\nname = \"X\"\n[messages]\n16 = \"Drive %s\"\n", p + ":4: messages.16: the installer passes %c"},
        {"[product\nname = \"X\"\n", p + ":1: "},
        {"[product]\nname = \"X\"\n[[files]]\nsource = \"a.txt\"\nkind = \"shared\"\n",
         p + ":5: files[0].kind: shared files need flags.uninstall_support = true"},
        {"[product]\nname = \"X\"\n[[delete]]\npath = \"a\"\ncondition = \"older\"\nvalue = \"soon\"\n",
         p + ":6: delete[0].value: \"soon\" is not a date"},
        {"[product]\nname = \"X\"\n[[delete]]\npath = \"a\"\ncondition = \"newer\"\n",
         p + ":3: delete[0]: value is missing (the date"},
        {"[product]\nname = \"X\"\n[[delete]]\npath = \"a\"\ncondition = \"size_at_most\"\nvalue = \"1k\"\n",
         p + ":6: delete[0].value: \"1k\" is not a byte count"},
        {"[product]\nname = \"X\"\n[archive]\ncompression = \"max\"\n",
         p + ":4: archive.compression: \"max\" is not one of best, fast"},
        {"[product]\nname = \"X\"\n[[files]]\nsource = \"a.txt\"\nkind = \"font\"\n",
         p + ":3: files[0]: font_title is missing"},
        {"[product]\nname = \"X\"\n[[files]]\nsource = \"a.txt\"\nkind = \"font\"\nfont_title = \" \"\n",
         p + ":6: files[0].font_title: must not be empty"},
        {"[product]\nname = \"X\"\n[[files]]\nsource = \"a.txt\"\nkind = \"font\"\nfont_title = \"A\"\n"
         "destination = 'sub\\a.ttf'\n",
         p + ":7: files[0].destination: a font goes into the Fonts folder"},
        {"[product]\nname = \"X\"\n[[files]]\nsource = \"a.txt\"\nkind = \"system\"\n[files.shortcut]\ntitle = \"A\"\n",
         p + ":6: files[0].shortcut: only files of kind install or startup get shortcuts"},
        {"[product]\nname = \"X\"\n[[files]]\nsource = \"a.txt\"\nexisting = \"never\"\n[files.shortcut]\n"
         "desktop = true\n",
         p + ":5: files[0].existing: a file with existing = \"never\" is never installed"},
        {"[product]\nname = \"X\"\n[flags]\nuninstaller_desktop_shortcut = true\n",
         p + ":4: flags.uninstaller_desktop_shortcut: the uninstaller's shortcuts need uninstall_support"},
        // Inputs that once broke the reading of project files (an assertion, an unreachable
        // point): each gives an error with its line, or reads.
        {"x=1979-05-27Tb:", p + ":1: 1979-05-27Tb: is not a date and time (such as 1979-05-27T07:32:00"},
        {"x=[}}}}}}}}|5-", p + ":1: expected a value, found '}'"},
        {"x = [1, # c\n }", p + ":2: expected a value, found '}'"},
        {"[product]\nname = \"X\"\n [\x01]", p + ":3: control character U+0001"},
        {"[product]\nname = \"X\"\n\t[[ .a]]", p + ":3: expected a key, found '.'"},
        {"\xEF\xBB\xBF[[[a]]]", p + ":1: expected a key, found '['"},
        {"x=19.\".\xef\xb9\xbf..#", p + ":1: 19. is not a value: a digit must follow the '.'"},
        {"x = \"caf\xc3\xa9\ny = 1", p + ":1: a text in quotes must end on its line"},
        {"x=19.\"\xef\xb9\xbf\"", p + ":1: 19. is not a value: a digit must follow the '.'"},
        {"x=197B\"1\xc5\xbd\"", p + ":1: 197B is not a value"},
        {"\xce\x8d", p + ":1: expected a key, found '\xce\x8d'"},
        {"[product]\nname = \"\xc3\xa9\" \xe3\x81\x82\n", p + ":2: expected the end of the line, found '\xe3\x81\x82'"},
        {"a = \"\"\"x\\\n  \xce\x8d\"\"\"", p + ":1: a [product] table with the product's name is needed"},
        {"a = \"\"\"\\\xce\x8d\"\"\"", p + ":1: a backslash in a text must be followed"},
        {"a = 1\n# caf\xe9", p + ":2: not UTF-8 text: a byte of 233 at column 6"},
        // Values TOML reads that no key takes: a float, a time of day alone, a leap second.
        {"[product]\nname = \"X\"\nstep_delay = 1.5\n", p + ":3: product.step_delay: must be a whole number"},
        {"[product]\nname = \"X\"\n[[files]]\nsource = \"a.txt\"\ntime = 07:32:00\n",
         p + ":5: files[0].time: must be a date and time such as 2026-12-10T09:30:00"},
        {"[product]\nname = \"X\"\n[uninstall]\nprogram_time = 2016-12-31T23:59:60Z\n",
         p + ":4: uninstall.program_time: a file's time has no leap second"},
        // Characters the code page cannot hold, on the line that holds them.
        {"[product]\nname = \"X\"\nversion = \"1 \xC5\x91\"\n",
         p + ":3: product.version: \"\xC5\x91\" (U+0151) cannot be written in code page 1252"},
        {"[product]\nname = \"X\"\n[batch]\nat_end = \"\"\"\necho a\necho \xC5\x91\n\"\"\"\n",
         p + ":6: batch.at_end: \"\xC5\x91\" (U+0151) cannot"},
        {"[product]\nname = \"X\"\n[messages]\n11 = \"\\u20AC \\u0151\"\n", p + ":4: messages.11: \"\xC5\x91\" (U+0151)"},
        {"[product]\nname = \"X\"\n[texts]\nlicence = \"bad.txt\"\n",
         p + ":4: texts.licence: \"bad.txt\" line 3: \"\xC5\x91\" (U+0151) cannot be written in code page 1252"},
        {"[product]\nname = \"X\"\n[texts]\nreadme = \"latin1.txt\"\n",
         p + ":4: texts.readme: \"latin1.txt\" line 1: is not UTF-8 text"},
        {"[product]\nname = \"X\"\n[[files]]\nsource = \"dir\"\n",
         p + ":4: files[0].source: \"\xC5\x91\" (U+0151) cannot"},
        {"code_page = 932\n[product]\nname = \"X\"\n",
         p + ":1: code_page: code page 932 is not one of the single-byte Windows code pages"},
        {"[product]\nname = \"X\"\n[archive]\nvolume_name = \"D\xC3\xA4TA\"\n",
         p + ":4: archive.volume_name: must be ASCII text"},
        // Where files go: names Windows cannot hold, a climb out of the folder, two files at
        // one place (letter case aside).
        {"[product]\nname = \"X\"\n[[files]]\nsource = \"a.txt\"\nname = \"nul.txt\"\n",
         p + ":5: files[0].name: \"nul.txt\" is a device name that Windows reserves"},
        {"[product]\nname = \"X\"\n[[files]]\nsource = \"a.txt\"\ndestination = \"docs\\\\a?.txt\"\n",
         p + ":5: files[0].destination: \"a?.txt\" holds the character ?"},
        {"[product]\nname = \"X\"\n[[files]]\nsource = \"a.txt\"\ndestination = \"docs.\\\\\"\n",
         p + ":5: files[0].destination: \"docs.\" ends in a dot"},
        {"[product]\nname = \"X\"\n[[files]]\nsource = \"a.txt\"\ndestination = \"%InstallDir%\\\\..\\\\x\\\\\"\n",
         p + ":5: files[0].destination: the destination \"%InstallDir%\\..\\x\\\" climbs out of its folder"},
        {"[product]\nname = \"X\"\n[[files]]\nsource = \"a.txt\"\n[[files]]\nsource = \"a.txt\"\nname = \"A.TXT\"\n",
         p + ":7: files[1].name: two files go to InstallDir\\A.TXT (the other from line 4)"},
        // Accented letters too, named in UTF-8 though the installer holds them in its code page.
        {"[product]\nname = \"X\"\n[[files]]\nsource = \"a.txt\"\nname = \"caf\xC3\xA9.txt\"\n[[files]]\n"
         "source = \"a.txt\"\nname = \"CAF\xC3\x89.TXT\"\n",
         p + ":8: files[1].name: two files go to InstallDir\\CAF\xC3\x89.TXT (the other from line 5)"},
        {"[product]\nname = \"X\"\n[[files]]\nsource = \"a.txt\"\nname = \"d\xC3\xA9j\xC3\xA0?.txt\"\n",
         p + ":5: files[0].name: \"d\xC3\xA9j\xC3\xA0?.txt\" holds the character ?"},
        {"[product]\nname = \"X\"\n[[files]]\nsource = \"sub\"\n[[files]]\nsource = \"a.txt\"\n"
         "destination = \"%InstallDir%\\\\\"\n",
         p + ":7: files[1].destination: two files go to InstallDir\\a.txt (the other from line 4)"},
        {"[product]\nname = \"X\"\ndisplay_icon = \"app.exe\"\n[flags]\nuninstall_support = true\n",
         p + ":3: product.display_icon: no file of the project is installed as \"app.exe\""},
        {"[product]\nname = \"X\"\n[sign]\npkcs12 = \"c.p12\"\npassword = \"secret\"\n",
         p + ":5: sign.password: a password is never kept in the project file"},
        {"[product]\nname = \"X\"\n[sign]\npkcs12 = \"c.p12\"\ncertificate = \"c.pem\"\n",
         p + ":4: sign.pkcs12: give either a PKCS#12 file or a certificate and a key"},
        {"[product]\nname = \"X\"\n[[files]]\nsource = \"dir\"\nexclude = [\"a\", \"" + std::string(1025, '*') + "\"]\n",
         p + ":5: files[0].exclude: a pattern is at most 1024 characters long"},
        {"[product]\nname = \"X\"\n[sign]\ncertificate = \"c.pem\"\n",
         p + ":3: sign: needs pkcs12"},
        {"[product]\nname = \"X\"\n[[files]]\nsource = \"loopy\"\n",
         p + ":4: files[0].source: cannot read \"" + d.path("loopy/self") + "\": Too many levels of symbolic links"},
    };
    // Only the start of each message is compared, so a case can pin the location and leave the
    // rest of the wording open; the failing TOML text is printed with it.
    for (const Case& c : cases)
        EXPECT_EQ(errorOf(c.toml, d).substr(0, c.expected.size()), c.expected) << c.toml;
}

// The project is UTF-8; what the installer gets is in the code page: 1252 unless the project
// names another, and per language file where one names its own.
TEST(ProjectFile, TextsAndFileNamesAreWrittenInTheCodePage)
{
    ProjectDir d;
    // Accented letters in both folder and file names, to check that both reach the installer in
    // the code page.
    d.write("files/caf\xC3\xA9.txt", "x");
    d.write("files/\xC3\x9C" "bersicht/na\xC3\xAFve.txt", "y");
    // The licence starts with a byte-order mark and ends in CRLF; the mark is dropped, the line
    // end kept, and each other character becomes its single 1252 byte.
    d.write("licence.txt", "\xEF\xBB\xBFLizenz f\xC3\xBCr Caf\xC3\xA9 \xE2\x80\x93 na\xC3\xAFve\r\n");
    d.write("de.toml", "name = \"Deutsch\"\n[messages]\n11 = \"Ordner w\xC3\xA4hlen\"\n");
    // cs.toml names its own code page 1250, so its name and messages are converted with 1250 while
    // the project's texts stay in 1252.
    d.write("cs.toml", "name = \"\xC4\x8C" "e\xC5\xA1tina\"\ncode_page = 1250\n[messages]\n11 = \"Vyberte slo\xC5\xBEku \xC5\x99\"\n");
    d.write("p.toml", "languages = [\"de.toml\", \"cs.toml\"]\n[product]\nname = \"Caf\xC3\xA9 Cr\xC3\xA8me\"\n"
                      "[texts]\nlicence = \"licence.txt\"\n[[files]]\nsource = \"files\"\ndestination = \"D\xC3\xA9j\xC3\xA0\\\\\"\n");
    Project p = loadProject(d.path("p.toml"));
    EXPECT_EQ(p.spec.productName, "Caf\xE9 Cr\xE8me");
    ASSERT_EQ(p.spec.licenceTexts.size(), 1u);
    EXPECT_EQ(p.spec.licenceTexts[0], "Lizenz f\xFCr Caf\xE9 \x96 na\xEFve\r\n");
    ASSERT_EQ(p.files.size(), 2u);
    // Folder files come in path order, so the file at the top of files precedes the one in the
    // subfolder; the subfolder's converted name is appended to the converted destination.
    EXPECT_EQ(p.files[0].name, "caf\xE9.txt");
    EXPECT_EQ(p.files[1].name, "na\xEFve.txt");
    EXPECT_EQ(p.files[1].destination, "D\xE9j\xE0\\\xDC" "bersicht\\");
    // Three languages: the project's own at index 0, then the files in the order of languages.
    ASSERT_EQ(p.spec.languages.size(), 3u);
    EXPECT_EQ(p.spec.languages[1].messages[11], "Ordner w\xE4hlen");
    EXPECT_EQ(p.spec.languages[2].name, "\xC8" "e\x9Atina");
    EXPECT_EQ(p.spec.languages[2].messages[11], "Vyberte slo\x9Eku \xF8");

    // A code_page at the top of the project switches the conversion of the project's own texts.
    d.write("p.toml", "code_page = 1250\n[product]\nname = \"Slo\xC5\xBEka \xC5\x99\"\n");
    EXPECT_EQ(loadProject(d.path("p.toml")).spec.productName, "Slo\x9Eka \xF8");
}

TEST(ProjectFile, GlobPatterns)
{
    struct Case { const char* pattern; const char* path; bool match; };
    const Case cases[] = {
        {"*.txt", "a.txt", true},          {"*.txt", "sub/a.txt", false},   {"**/*.txt", "a.txt", true},
        {"**/*.txt", "x/y/a.txt", true},   {"bin/*", "bin/a.exe", true},    {"bin/*", "bin/x/a.exe", false},
        {"bin/**", "bin/x/a.exe", true},   {"?.txt", "a.txt", true},        {"?.txt", "ab.txt", false},
        {"a/**/b", "a/b", true},           {"a/**/b", "a/x/y/b", true},     {"*.TXT", "a.txt", false},
        // A "**" that is neither "**/" nor trailing: any characters, folders included.
        {"**x", "a/bx", true},             {"**x", "a/b", false},           {"a**", "ab/c", true},
        // Many stars: each (pattern, path) position is tried once, not once per way of getting there.
        {"*?********************************c", "docs/b.txt", false},
        {"*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
        {"**a**a**a**a**a**a**a**a**a**a**a**a**b", "a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/ab", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(globMatch(c.pattern, c.path), c.match) << c.pattern << " " << c.path;
}

TEST(ProjectFile, ListOfProgramsDetailsGoToTheUninstallEntry)
{
    ProjectDir d;
    // A 2049-byte program and a 1-byte readme, whose sizes together give EstimatedSize.
    d.write("bin/app.exe", std::string(2049, 'x'));
    d.write("readme.txt", "r");
    // display_icon names an installed file by its place under the install folder; its letter case
    // differs from bin/app.exe, and the ,1 icon index is kept as written.
    const char* toml = "[product]\nname = \"X\"\ndisplay_icon = \"Bin\\\\APP.exe,1\"\n"
                       "about_url = \"https://example.invalid\"\nhelp_url = \"https://example.invalid/help\"\n"
                       "contact = \"help@example.invalid\"\ncomments = \"A test\"\nno_repair = false\n"
                       "[flags]\nuninstall_support = true\n[uninstall]\nsubdirectory = \"\"\n"
                       "[[uninstall.value]]\nname = \"contact\"\nvalue = \"own\"\n"
                       "[[files]]\nsource = \"bin\"\ndestination = \"bin\"\n[[files]]\nsource = \"readme.txt\"\n";
    d.write("p.toml", toml);
    std::vector<std::pair<std::string, std::string>> values;
    // Type 4 values get a # prefix, so numbers and texts are told apart in one comparison.
    for (const ProductSpec::UninstallValue& v : loadProject(d.path("p.toml")).spec.uninstallValues)
        values.emplace_back(v.name, (v.type == 4 ? "#" : "") + v.value);
    // EstimatedSize leads. no_repair = false leaves out NoRepair while NoModify stays.
    // product.contact adds no entry of its own, and the project's value named contact comes last.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"EstimatedSize", "#3"},   // 2,050 bytes: 3 KiB rounded up
        {"DisplayIcon", "%InstallDir%\\Bin\\APP.exe,1"},
        {"URLInfoAbout", "https://example.invalid"},
        {"HelpLink", "https://example.invalid/help"},
        {"Comments", "A test"},
        {"NoModify", "#1"},
        {"contact", "own"},
    };
    EXPECT_EQ(values, expected);

    // Without a display icon the uninstaller's; without uninstall support no entry at all.
    d.write("p.toml", "[product]\nname = \"X\"\n[flags]\nuninstall_support = true\n");
    // Index 1 is DisplayIcon, after EstimatedSize; the default path uses Uninstall as both the
    // subdirectory and the program's name.
    EXPECT_EQ(loadProject(d.path("p.toml")).spec.uninstallValues[1].value, "%InstallDir%\\Uninstall\\Uninstall.exe");
    d.write("p.toml", "[product]\nname = \"X\"\nabout_url = \"https://example.invalid\"\n");
    EXPECT_TRUE(loadProject(d.path("p.toml")).spec.uninstallValues.empty());
}
