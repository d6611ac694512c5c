/*
 * Turns a TOML project file into a Project. parseProject parses the text and reads the code page
 * first, because every installer text is converted into it. It then hands one Table per section to
 * a reader that fills the ProductSpec, the file list, the signing settings and the message tables.
 * Table remembers each key that was read, so finish() rejects unknown keys, and every fault
 * surfaces as a ProjectError naming the file, line and dotted key. Folder sources are expanded
 * with globMatch, whose GlobMatcher stores the answer for each pair of pattern and path positions.
 * The readers run in a fixed order, because later checks depend on the flags, files and code page
 * already read.
 */
#include "builder/ProjectFile.h"

#include "archive/format/SettingsLayout.h"
#include "builder/CodePage.h"
#include "builder/FileDestinations.h"
#include "builder/HostSystem.h"
#include "builder/Messages.h"
#include "builder/SettingsWriter.h"
#include "builder/TomlReader.h"
#include "install/portable/DeletionCondition.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

ProjectError::ProjectError(const std::string& file, int line, const std::string& key, const std::string& problem)
    : std::runtime_error(file + (line > 0 ? ":" + std::to_string(line) : "") + ": " +
                         (key.empty() ? "" : key + ": ") + problem),
      file_(file), line_(line), key_(key)
{
}

namespace {

// ---------------------------------------------------------------- table reader

// A project or language file: its name, its lines and the code page its texts go into.
struct TextSource {
    std::string file;
    std::vector<std::string> lines;
    // Left null by the constructor; parseProject and readLanguageFile set it once the file's
    // code_page key is read, and every Table conversion of this source needs it set.
    const CodePage* codePage = nullptr;

    // Splits on '\n', so lines[i] holds line i + 1; the '\r' of a Windows line end stays on its
    // line, which does not disturb the substring search below.
    TextSource(std::string name, const std::string& text) : file(std::move(name))
    {
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
    }

    // The line of node's source (from its first line on) where character stands; its first
    // line when the text writes the character otherwise (as an escape).
    int lineOfCharacter(const TomlValue& value, const std::string& character) const
    {
        const int first = value.line(), last = value.lastLine();
        // Only lines that exist are searched, so a node whose last line passes the text, or whose
        // line is 0, falls back to first.
        for (int line = first; line >= 1 && line <= last && line <= static_cast<int>(lines.size()); ++line)
            if (lines[line - 1].find(character) != std::string::npos)
                return line;
        return first;
    }
};

// Why text cannot be converted at badAt, for the messages.
std::string conversionProblem(const std::string& text, size_t badAt, const CodePage& codePage)
{
    const std::string character = CodePage::characterAt(text, badAt);
    // A single byte of 0x80 or more where conversion stopped is reported as broken UTF-8, with its
    // decimal value; any other character is named as one the code page lacks.
    if (character.size() == 1 && static_cast<unsigned char>(character[0]) >= 0x80)
        return "is not UTF-8 text (a byte of " + std::to_string(static_cast<unsigned char>(character[0])) +
               " at position " + std::to_string(badAt) + ")";
    return "\"" + character + "\" (" + CodePage::characterName(text, badAt) + ") cannot be written in code page " +
           std::to_string(codePage.number()) + ", the installer's texts";
}

// Reads the keys of one table, remembering which were read, so that finish() can name the
// first key nobody asked for. Texts come out in the source's code page; paths of the build
// machine and names of values stay as written.
class Table {
public:
    // The Table keeps references to table and source, so both must outlive it and every Table made
    // from it by sub or tables; path is the dotted name used in messages, empty at the top level.
    Table(const TomlValue& table, const TextSource& source, std::string path)
        : table_(table), source_(&source), path_(std::move(path)) {}

    [[noreturn]] void fail(const std::string& key, const std::string& problem) const
    {
        // Blames the key's own line when the key is present, else the table's line, together with
        // the key's full dotted name.
        const TomlValue* node = table_.find(key);
        throw ProjectError(source_->file, node ? node->line() : table_.line(), name(key), problem);
    }
    [[noreturn]] void failTable(const std::string& problem) const
    {
        throw ProjectError(source_->file, table_.line(), path_, problem);
    }
    // Example: path "files[2]" and key "source" give "files[2].source".
    std::string name(const std::string& key) const { return path_.empty() ? key : path_ + "." + key; }
    const std::string& file() const { return source_->file; }
    const CodePage& codePage() const { return *source_->codePage; }

    // text in the source's code page; a character it cannot hold is an error at key, on the
    // line of node that holds it.
    std::string converted(const std::string& key, const TomlValue& node, const std::string& text) const
    {
        std::string out;
        size_t badAt = 0;
        // On failure, badAt is the byte offset in text that characterAt and lineOfCharacter use to
        // point at the character.
        if (!codePage().fromUtf8(text, out, badAt))
            throw ProjectError(source_->file, source_->lineOfCharacter(node, CodePage::characterAt(text, badAt)),
                               name(key), conversionProblem(text, badAt, codePage()));
        return out;
    }
    int line() const { return table_.line(); }
    // The line of key, or of the table when it has no such key.
    int keyLine(const std::string& key) const
    {
        const TomlValue* n = table_.find(key);
        return n ? n->line() : line();
    }

    // has() does not mark the key as read, so a key that is only tested with has() and never read
    // through node() or a typed reader still fails finish().
    bool has(const std::string& key) const { return table_.find(key) != nullptr; }

    const TomlValue* node(const std::string& key)
    {
        // Marks key as read even when it is absent, which changes nothing, since finish() only
        // walks the keys the table holds.
        used_.insert(key);
        return table_.find(key);
    }

    // text (from outside the file, such as a file name) in the code page; a character it
    // cannot hold is an error at key.
    std::string convertedFor(const std::string& key, const std::string& text) const
    {
        // Blames the key's line when the key is present, else the table's line, as for a file name
        // taken from the disk.
        const TomlValue* n = table_.find(key);
        return converted(key, n ? *n : table_, text);
    }
    // A text for the installer, in the code page (fallback is so already).
    std::string text(const std::string& key, const std::string& fallback = "")
    {
        const TomlValue* n = node(key);
        // Goes through path(), so a value that is not text, or that holds a zero byte, is refused
        // before conversion.
        return n ? converted(key, *n, path(key)) : fallback;
    }
    // A text as written: a path of the build machine, a pattern, the name of a value.
    std::string path(const std::string& key, const std::string& fallback = "")
    {
        const TomlValue* n = node(key);
        if (!n)
            return fallback;
        if (!n->isText())
            fail(key, "must be a text (in double quotes)");
        const std::string& s = n->text;
        if (s.find('\0') != std::string::npos)
            fail(key, "holds a zero byte");
        return s;
    }
    bool flag(const std::string& key, bool fallback)
    {
        const TomlValue* n = node(key);
        if (!n)
            return fallback;
        if (!n->isBoolean())
            fail(key, "must be true or false");
        return n->boolean;
    }
    int64_t integer(const std::string& key, int64_t fallback, int64_t low, int64_t high)
    {
        const TomlValue* n = node(key);
        if (!n)
            return fallback;
        if (!n->isInteger())
            fail(key, "must be a whole number");
        const int64_t v = n->integer;
        // Both low and high are allowed values.
        if (v < low || v > high)
            fail(key, "must be " + std::to_string(low) + " to " + std::to_string(high) + ", not " + std::to_string(v));
        return v;
    }
    // Texts as written (paths, patterns, names of values): one, or a list.
    std::vector<std::string> pathList(const std::string& key)
    {
        std::vector<std::string> out;
        const TomlValue* n = node(key);
        if (!n)
            return out;
        // A single text becomes a one-entry list through path(), which also refuses a zero byte.
        if (n->isText())
            return {path(key)};
        if (!n->isArray())
            fail(key, "must be a text or a list of texts");
        for (const TomlValue& e : n->items()) {
            if (!e.isText())
                throw ProjectError(source_->file, e.line(), name(key), "every entry must be a text");
            out.push_back(e.text);
        }
        return out;
    }
    // A sub-table (absent: an empty one).
    Table sub(const std::string& key)
    {
        const TomlValue* n = node(key);
        if (!n)
            return Table(empty(), *source_, name(key));
        if (!n->isTable())
            fail(key, "must be a table");
        return Table(*n, *source_, name(key));
    }
    // An array of tables ([[key]]); a single inline table counts as one.
    std::vector<Table> tables(const std::string& key)
    {
        std::vector<Table> out;
        const TomlValue* n = node(key);
        if (!n)
            return out;
        // An inline table is named without an index, such as "files", while array entries are
        // named "files[0]", "files[1]" and so on, in source order.
        if (n->isTable())
            return {Table(*n, *source_, name(key))};
        if (!n->isArray())
            fail(key, "must be a list of tables ([[" + name(key) + "]])");
        size_t i = 0;
        for (const TomlValue& e : n->items()) {
            if (!e.isTable())
                throw ProjectError(source_->file, e.line(), name(key), "every entry must be a table");
            out.emplace_back(e, *source_, name(key) + "[" + std::to_string(i++) + "]");
        }
        return out;
    }
    const TomlValue& raw() const { return table_; }
    void markAllUsed()
    {
        // For tables whose keys the caller checks itself, such as the message tables.
        for (const TomlValue& v : table_.items())
            used_.insert(v.key());
    }

    // Throws for the first key that was never read.
    void finish() const
    {
        // Keys are walked in the order items() gives them, and only the first unread key is
        // reported, at the line of that key.
        for (const TomlValue& v : table_.items())
            if (!used_.count(v.key()))
                throw ProjectError(source_->file, v.keyLine(), name(v.key()), "unknown key");
    }

private:
    static const TomlValue& empty()
    {
        // Shared by every absent sub-table; it is const and is only ever read.
        static const TomlValue t(TomlValue::Kind::kTable, TomlValue::Origin::kImplicit, 0, 0);   // no line
        return t;
    }

    const TomlValue& table_;
    const TextSource* source_;
    std::string path_;
    std::set<std::string> used_;
};

TomlValue parseToml(const std::string& text, const std::string& name)
{
    TomlValue root;
    TomlReader::Error error;
    // The reader's line is used with no key, since a syntax fault belongs to no key.
    if (!TomlReader::read(text, root, error))
        throw ProjectError(name, error.line, "", error.problem);
    return root;
}

std::string readWholeFile(const fs::path& path, bool& ok)
{
    std::error_code ec;
    // ok is false for a folder and for a path that cannot be opened; the error code is ignored, so
    // a path whose kind cannot be told is simply tried as a file.
    if (fs::is_directory(path, ec)) {   // opens, but reads nothing
        ok = false;
        return "";
    }
    std::ifstream in(path, std::ios::binary);
    ok = static_cast<bool>(in);
    if (!ok)
        return "";
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// ---------------------------------------------------------------- value kinds by name

template <typename T>
struct Named {
    const char* name;
    T value;
};

// Reads a key whose value is one of a set of names. An absent key is marked as read and gives
// fallback; a present one must be a text equal, letter case included, to one of the table's names.
// The known names are joined during the scan, so the message lists all of them: shortcuts_for =
// "everyone" gives '"everyone" is not one of current_user, all_users'.
template <typename T, size_t N>
T byName(Table& t, const std::string& key, const Named<T> (&table)[N], T fallback)
{
    if (!t.has(key)) {
        t.node(key);
        return fallback;
    }
    std::string v = t.path(key);
    std::string known;
    for (const Named<T>& n : table) {
        if (v == n.name)
            return n.value;
        known += (known.empty() ? "" : ", ") + std::string(n.name);
    }
    t.fail(key, "\"" + v + "\" is not one of " + known);
}

const Named<uint32_t> kKinds[] = {
    {"install", kKindInstallDir},          {"shared", kKindSharedDir},
    {"font", kKindFont},                   {"startup", kKindInstallDirStartup},
    {"system", kKindSystemDir},            {"com_server", kKindSystemComServer},
    {"type_library", kKindSystemTypeLibrary},
};
// The existence value of "never" below, compared in readFileOptions after it is shifted out of the
// file flags.
constexpr uint32_t kExistingNever = 1;
const Named<uint32_t> kExistence[] = {
    {"always", 0}, {"never", kExistingNever}, {"if_present", 2}, {"if_absent", 3},
};
const Named<uint32_t> kAttributes[] = {
    {"read_only", 0x1}, {"hidden", 0x2}, {"system", 0x4}, {"archive", 0x20}, {"temporary", 0x100}, {"offline", 0x1000},
};
const Named<int8_t> kDeleteConditions[] = {
    {"always", 0},     {"same_date", 1},     {"older", 2},      {"newer", 3},
    {"size_equal", 4}, {"size_at_least", 5}, {"size_at_most", 6},
};
const Named<uint8_t> kValueTypes[] = {{"string", 1}, {"expand", 2}, {"number", 4}};
const Named<CompressionLevel> kCompressionLevels[] = {{"best", CompressionLevel::kBest}, {"fast", CompressionLevel::kFast}};
const Named<uint8_t> kShortcutModes[] = {{"current_user", 0}, {"all_users", 1}};
const Named<uint32_t> kSystems[] = {
    {"other", kExcludeOtherSystem}, {"win32s", kExcludeWin32s},     {"windows_95", kExcludeWindows95},
    {"windows_98", kExcludeWindows98}, {"windows_me", kExcludeWindowsMe}, {"nt3", kExcludeNt3},
    {"nt4", kExcludeNt4},           {"windows_2000", kExcludeWindows2000}, {"windows_xp", kExcludeWindowsXp},
    {"server_2003", kExcludeServer2003},
};

template <typename T, size_t N>
T maskByNames(Table& t, const std::string& key, const Named<T> (&table)[N])
{
    T mask = 0;
    for (const std::string& v : t.pathList(key)) {
        bool found = false;
        for (const Named<T>& n : table)
            if (v == n.name) {
                mask |= n.value;
                found = true;
            }
        if (!found) {
            std::string known;
            for (const Named<T>& n : table)
                known += (known.empty() ? "" : ", ") + std::string(n.name);
            t.fail(key, "\"" + v + "\" is not one of " + known);
        }
    }
    return mask;
}

// "#RRGGBB" or a number 0x00BBGGRR.
uint32_t colour(Table& t, const std::string& key, uint32_t fallback)
{
    const TomlValue* n = t.node(key);
    if (!n)
        return fallback;
    // A number is taken as already in 0x00BBGGRR order and is only range-checked.
    if (n->isInteger())
        return static_cast<uint32_t>(t.integer(key, 0, 0, 0xFFFFFF));
    std::string v = t.path(key);
    if (v.size() != 7 || v[0] != '#' || v.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
        t.fail(key, "must be a colour \"#RRGGBB\"");
    uint32_t rgb = static_cast<uint32_t>(std::stoul(v.substr(1), nullptr, 16));
    // Example: "#336699" parses to 0x336699 and comes out as 0x996633.
    return (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16;   // red in the low byte
}

// "YYYY-MM-DD HH:MM:SS" (or a TOML date-time / date).
ArchiveTime timeValue(Table& t, const std::string& key)
{
    ArchiveTime at;
    const TomlValue* n = t.node(key);
    // An absent key gives a default ArchiveTime; a date without a time keeps the default hour,
    // minute and second, and a time without a date is refused.
    if (!n)
        return at;
    if (!n->isDateTime() || !n->dateTime.hasDate)
        t.fail(key, "must be a date and time such as 2026-12-10T09:30:00");
    const TomlValue::DateTime& v = n->dateTime;
    if (v.second == 60)
        t.fail(key, "a file's time has no leap second (its seconds are 00 to 59)");
    at.year = v.year;
    at.month = v.month;
    at.day = v.day;
    if (v.hasTime) {
        at.hour = v.hour;
        at.minute = v.minute;
        at.second = v.second;
    }
    return at;
}

// ---------------------------------------------------------------- project parts

struct Loader {
    std::string file;
    fs::path dir;
    Project& project;
    const ProjectProgress& progress;
    // Collects the place of every file accepted so far, so that checkDestination can find two
    // files that go to one place.
    FileDestinations destinations = {};

    // The path the project names (UTF-8 text) on this system.
    fs::path resolve(const std::string& p) const
    {
        const fs::path path = fs::u8path(p);
        // A relative path is taken from dir, not from the current folder of the process.
        return path.is_absolute() ? path : dir / path;
    }

    std::vector<uint8_t> readFile(Table& t, const std::string& key, const std::string& p)
    {
        bool ok = false;
        std::string s = readWholeFile(resolve(p), ok);
        if (!ok || fs::is_directory(resolve(p)))
            t.fail(key, "cannot read file \"" + p + "\": " + readFailureReason(resolve(p)));
        return std::vector<uint8_t>(s.begin(), s.end());
    }
    // A UTF-8 text file (a leading byte-order mark is dropped) in the code page of t.
    std::string readText(Table& t, const std::string& key, const std::string& p)
    {
        std::vector<uint8_t> b = readFile(t, key, p);
        std::string s(b.begin(), b.end());
        if (s.find('\0') != std::string::npos)
            t.fail(key, "file \"" + p + "\" holds a zero byte: not a text");
        if (s.compare(0, 3, "\xEF\xBB\xBF") == 0)
            s.erase(0, 3);
        std::string out;
        size_t badAt = 0;
        if (!t.codePage().fromUtf8(s, out, badAt))
            t.fail(key, "\"" + p + "\" line " + std::to_string(1 + std::count(s.begin(), s.begin() + badAt, '\n')) +
                            ": " + conversionProblem(s, badAt, t.codePage()));
        return out;
    }
};

void readProduct(Loader& L, Table t)
{
    ProductSpec& s = L.project.spec;
    s.productName = t.text("name");
    if (s.productName.find_first_not_of(" \t\r\n") == std::string::npos)
        t.has("name") ? t.fail("name", "the product name must not be empty") : t.failTable("product.name is missing");
    s.displayVersion = t.text("version");
    s.publisher = t.text("publisher");
    s.defaultDirectory = t.text("default_directory");
    s.sharedPath = t.text("shared_directory");
    s.productStartMenu = t.text("start_menu_folder");
    s.desktopFolder = t.text("desktop_folder");
    s.productRegistry = t.text("registry_key");
    s.shortcutMode = byName(t, "shortcuts_for", kShortcutModes, uint8_t{0});
    s.excludedSystems = maskByNames(t, "excluded_systems", kSystems);
    s.stepDelay = static_cast<uint16_t>(t.integer("step_delay", 0, 0, kMaxStepDelay));
    // Naming a master product also turns on kFlagMasterUpdate.
    if (t.has("master_product")) {
        s.masterKeyName = t.text("master_product");
        s.setFlag(kFlagMasterUpdate);
    }
    UninstallDetails& d = L.project.details;
    d.displayIcon = t.text("display_icon");
    d.aboutUrl = t.text("about_url");
    d.helpUrl = t.text("help_url");
    d.contact = t.text("contact");
    d.comments = t.text("comments");
    // Both no_modify and no_repair default to true when absent.
    d.noModify = t.flag("no_modify", true);
    d.noRepair = t.flag("no_repair", true);
    t.finish();
}

// The list of installed programs' details, once the files are known.
void addDetails(Loader& L, Table& top)
{
    Project& p = L.project;
    // Runs only after readFiles, because the display icon is checked against the files the
    // installer holds; the product sub-table is taken from top again only to blame display_icon at
    // its line.
    const std::string problem = displayIconProblem(p.details.displayIcon, p.files);
    if (!problem.empty()) {
        Table product = top.sub("product");
        product.fail("display_icon", problem);
    }
    addUninstallDetails(p.spec, p.details, p.files);
}

void readFlags(Loader& L, Table t)
{
    // Only flags named in the table are set, so a flag with no key keeps its default, such as the
    // compressed-data flag that parseProject sets first. The inner loop finds each uninstaller
    // shortcut flag's key name to blame.
    for (const ProductFlagName& f : kProductFlagNames)
        if (t.has(f.name))
            L.project.spec.setFlag(f.bit, t.flag(f.name, false));
    // The uninstaller's shortcuts point at the uninstaller, which comes with uninstall support.
    for (int bit : {kFlagUninstallerStartMenu, kFlagUninstallerDesktop, kFlagUninstallerInDirectory})
        for (const ProductFlagName& f : kProductFlagNames)
            if (f.bit == bit && L.project.spec.hasFlag(bit) && !L.project.spec.hasFlag(kFlagUninstallSupport))
                t.fail(f.name, "the uninstaller's shortcuts need uninstall_support = true (the uninstaller comes with it)");
    t.finish();
}

void readAppearance(Loader& L, Table t)
{
    ProductSpec& s = L.project.spec;
    s.titleColor = colour(t, "title_color", 0xFFFFFF);
    s.titleShadow = static_cast<uint8_t>(t.integer("title_shadow", 2, 0, 255));
    s.topColor = colour(t, "top_color", 0x800000);      // dark blue
    s.bottomColor = colour(t, "bottom_color", 0x000000);
    if (t.has("background_bitmap"))
        s.backgroundBitmap = L.readFile(t, "background_bitmap", t.path("background_bitmap"));
    s.bitmapSize = static_cast<uint32_t>(t.integer("bitmap_share", 0, 0, kMaxBitmapSize));
    t.finish();
}

void readTexts(Loader& L, Table t)
{
    ProductSpec& s = L.project.spec;
    // Every listed file is read and converted before the counts are checked, so a faulty file is
    // reported even when the list is too long.
    for (const std::string& p : t.pathList("licence"))
        s.licenceTexts.push_back(L.readText(t, "licence", p));
    for (const std::string& p : t.pathList("readme"))
        s.readmeTexts.push_back(L.readText(t, "readme", p));
    if (s.licenceTexts.size() > kMaxLicenceTexts)
        t.fail("licence", "at most " + std::to_string(kMaxLicenceTexts) + " licence texts");
    if (s.readmeTexts.size() > kMaxReadmeTexts)
        t.fail("readme", "at most " + std::to_string(kMaxReadmeTexts) + " read-me texts");
    t.finish();
}

void readBatch(Loader& L, Table t)
{
    ProductSpec& s = L.project.spec;
    s.batchText1 = t.text("before_files");
    s.batchText2 = t.text("after_actions");
    s.batchText3 = t.text("at_end");
    s.uninstallBatch1 = t.text("uninstall_first");
    s.uninstallBatch2 = t.text("uninstall_second");
    t.finish();
}

void readUninstall(Loader& L, Table t)
{
    ProductSpec& s = L.project.spec;
    s.uninstallSubdir = t.text("subdirectory", "Uninstall");
    s.uninstallerFileName = t.text("program_name", "Uninstall.exe");
    s.uninstallKeyName = t.text("key_name");
    // Copies the ArchiveTime fields one by one into the spec's own time type; an absent key gives
    // the ArchiveTime defaults.
    s.uninstallerTime = [&] {
        ArchiveTime a = timeValue(t, "program_time");
        return ProductSpec::Time{a.year, a.month, a.day, a.hour, a.minute, a.second};
    }();
    // Each [[uninstall.value]] table needs a non-empty name, and its type defaults to string (1).
    for (Table v : t.tables("value")) {
        ProductSpec::UninstallValue u;
        u.name = v.text("name");
        if (u.name.empty())
            v.has("name") ? v.fail("name", "must not be empty") : v.failTable("name is missing");
        u.type = byName(v, "type", kValueTypes, uint8_t{1});
        u.value = v.text("value");
        v.finish();
        s.uninstallValues.push_back(u);
    }
    Table patch = t.sub("patch");
    if (!patch.raw().empty()) {
        // offset is read before its presence is checked: when it is absent, integer returns the
        // fallback 0 without the range check, and the has() test below reports it missing. The
        // uninstall support check comes after the file is read and relies on readFlags having run
        // first.
        s.patchOffset = static_cast<uint32_t>(patch.integer("offset", 0, 1, 0x7FFFFFFF));
        if (!patch.has("offset"))
            patch.failTable("offset is missing");
        if (!patch.has("file"))
            patch.failTable("file is missing");
        s.patchBytes = L.readFile(patch, "file", patch.path("file"));
        patch.finish();
        if (!s.hasFlag(kFlagUninstallSupport))
            patch.failTable("an uninstaller patch needs flags.uninstall_support = true");
    }
    t.finish();
}

void readArchive(Loader& L, Table t)
{
    ProductSpec& s = L.project.spec;
    if (t.has("compress"))
        s.setFlag(kFlagCompressedData, t.flag("compress", true));
    L.project.compression = byName(t, "compression", kCompressionLevels, CompressionLevel::kBest);
    // 0 turns volumes off and 1 to 4 are refused, so a volume holds more than 4 bytes; the upper
    // bound is 2^31 bytes.
    L.project.volumeSize = static_cast<uint64_t>(t.integer("volume_size", 0, 0, int64_t(1) << 31));
    if (L.project.volumeSize != 0 && L.project.volumeSize <= 4)
        t.fail("volume_size", "a volume must be larger than 4 bytes (0: no volumes)");
    s.volumeBaseName = t.text("volume_name", "DATA");
    // The volume files are named on the build machine and found by that name on the target:
    // a name of ASCII letters alone is the same on both.
    if (std::any_of(s.volumeBaseName.begin(), s.volumeBaseName.end(), [](char c) { return c & 0x80; }))
        t.fail("volume_name", "must be ASCII text (the volume files are named after it)");
    if (s.volumeBaseName.find_first_not_of(" \t\r\n") == std::string::npos)
        t.fail("volume_name", "must not be empty");
    // Defaults to kFirstVolumeNumber; any 32-bit value is allowed.
    s.firstVolumeNumber = static_cast<uint32_t>(t.integer("first_volume_number", kFirstVolumeNumber, 0, 0xFFFFFFFFll));
    t.finish();
}

// A date the engine cannot read makes it stop with a corrupt-installer message, and a size
// that is no number would compare as 0: both are refused here.
void checkDeletionValue(Table& t, const ProductSpec::Deletion& d)
{
    // For the date conditions (1 to 3), the value is tested by the engine's own
    // testDeletionCondition with a zero date and size; a non-zero result means the value cannot be
    // read, and the message depends on whether value was written.
    if (d.condition >= 1 && d.condition <= 3) {
        FileDeletion probe;
        probe.condition = d.condition;
        probe.value = d.value.c_str();
        bool matches = false;
        if (testDeletionCondition(probe, DateTime(), 0, matches) != 0)
            t.has("value") ? t.fail("value", "\"" + d.value + "\" is not a date such as 2020-01-31 or 2020-01-31 14:30")
                           : t.failTable("value is missing (the date of the condition)");
    } else if (d.condition >= 4 && d.condition <= 6) {
        // For the size conditions (4 to 6), the value must be one or more decimal digits;
        // condition 0 needs no value.
        if (d.value.empty() || d.value.find_first_not_of("0123456789") != std::string::npos)
            t.has("value") ? t.fail("value", "\"" + d.value + "\" is not a byte count (decimal digits)")
                           : t.failTable("value is missing (the byte count of the condition)");
    }
}

void readDeletions(Loader& L, std::vector<Table> list)
{
    // Each [[delete]] entry needs a path other than kDeletionEndName, and at_restart sets flag
    // 0x2.
    for (Table& t : list) {
        ProductSpec::Deletion d;
        d.path = t.text("path");
        if (d.path.empty())
            t.has("path") ? t.fail("path", "must not be empty") : t.failTable("path is missing");
        if (d.path == kDeletionEndName)
            t.fail("path", "this name ends the deletion table and cannot be used");
        d.condition = byName(t, "condition", kDeleteConditions, int8_t{0});
        d.value = t.text("value");
        checkDeletionValue(t, d);
        d.flags = t.flag("at_restart", false) ? 0x2u : 0u;
        t.finish();
        L.project.spec.deletions.push_back(d);
    }
}

void readAssociations(Loader& L, std::vector<Table> list)
{
    // Each [[association]] needs an extension. verb defaults to "open", default_verb is on unless
    // set to false and then sets flag 1, and description is taken as written, without conversion.
    for (Table& t : list) {
        ProductSpec::Association a;
        a.extension = t.text("extension");
        if (a.extension.empty())
            t.has("extension") ? t.fail("extension", "must not be empty") : t.failTable("extension is missing");
        a.fileType = t.text("file_type");
        a.description = t.path("description");
        a.verb = t.text("verb", "open");
        a.verbText = t.text("verb_text");
        a.command = t.text("command");
        a.language = t.text("language");
        a.icon = t.text("icon");
        a.flags = t.flag("default_verb", true) ? 1u : 0u;
        t.finish();
        L.project.spec.associations.push_back(a);
    }
}

// ---------------------------------------------------------------- files

constexpr size_t kMaxPatternLength = 1024;

std::string toBackslashes(std::string s)
{
    std::replace(s.begin(), s.end(), '/', '\\');
    return s;
}

// text holds the version for system kinds, the font title for fonts, or the shortcut title when a
// shortcut table is present; attributes default to kKeepAttributes, and timeMode is "source",
// "none" or empty.
struct FileOptions {
    uint32_t kind = kKindInstallDir;
    uint32_t flags = 0;
    uint32_t attributes = kKeepAttributes;
    std::string text;
    std::string icon, arguments;
    std::string destination;
    std::string timeMode;
    ArchiveTime time;
};

// The file's modification time in whole seconds (UTC), taken from the system as it is: a
// conversion through the two clocks' current times would lose a second now and then.
ArchiveTime sourceTime(const fs::path& p)
{
    std::tm tm{};
    if (!modificationTimeUtc(p, tm))
        throw std::runtime_error("cannot read the time of \"" + shownPath(p) + "\"");
    // std::tm counts years from 1900 and months from 0, hence the +1900 and +1.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

FileOptions readFileOptions(Table& t)
{
    FileOptions o;
    o.kind = byName(t, "kind", kKinds, uint32_t{kKindInstallDir});
    // The existence choice is stored as a small number shifted into the file flags.
    o.flags |= byName(t, "existing", kExistence, uint32_t{0}) << kFileExistenceShift;
    if (t.flag("leave_at_uninstall", false))
        o.flags |= kFileLeaveAtUninstall;
    if (t.flag("in_uninstall_directory", false))
        o.flags |= kFileInUninstallDir;
    if (t.has("attributes"))
        o.attributes = maskByNames(t, "attributes", kAttributes);
    else
        t.node("attributes");
    const bool system = o.kind == kKindSystemDir || o.kind == kKindSystemComServer || o.kind == kKindSystemTypeLibrary;
    if (t.has("version") && !system)
        t.fail("version", "only system files (kind system, com_server, type_library) carry a version");
    if (t.has("font_title") && o.kind != kKindFont)
        t.fail("font_title", "only fonts (kind = \"font\") carry a font title");
    o.text = system ? t.text("version") : o.kind == kKindFont ? t.text("font_title") : "";
    o.destination = t.text("destination");
    if (o.kind == kKindFont) {
        // The title names the font's value in the system's fonts key.
        if (o.text.find_first_not_of(" \t\r\n") == std::string::npos)
            t.has("font_title") ? t.fail("font_title", "must not be empty")
                                : t.failTable("font_title is missing (the font's name as the system lists it)");
        // The system finds a font by its file name in the Fonts folder.
        if (o.destination.find_first_of("\\/") != std::string::npos)
            t.fail("destination", "a font goes into the Fonts folder: its destination can only rename it");
    }
    // A text time names a mode: "source" takes each file's own time in storedFile, and "none"
    // keeps the default time; any other value must be a TOML date-time.
    if (t.has("time") && t.node("time")->isText()) {
        o.timeMode = t.path("time");
        if (o.timeMode != "source" && o.timeMode != "none")
            t.fail("time", "must be \"source\", \"none\" or a date and time");
    } else {
        o.time = timeValue(t, "time");
    }
    Table sc = t.sub("shortcut");
    if (!sc.raw().empty()) {
        if (o.kind != kKindInstallDir && o.kind != kKindInstallDirStartup)
            sc.failTable("only files of kind install or startup get shortcuts");
        // The title replaces o.text, which is empty for these kinds; start_menu defaults to true,
        // and startup moves the file to the startup kind.
        o.text = sc.text("title");
        if (sc.flag("desktop", false))
            o.flags |= kFileDesktopShortcut;
        if (sc.flag("start_menu", true))
            o.flags |= kFileStartMenuShortcut;
        if (sc.flag("startup", false))
            o.kind = kKindInstallDirStartup;
        o.icon = sc.text("icon");
        o.arguments = sc.text("arguments");
        sc.finish();
    }
    // A file that is never written gets no shortcut.
    const bool shortcut = o.kind == kKindInstallDirStartup || (o.flags & (kFileDesktopShortcut | kFileStartMenuShortcut));
    if (shortcut && (o.flags & kFileExistenceMask) >> kFileExistenceShift == kExistingNever)
        t.fail("existing", "a file with existing = \"never\" is never installed, so its shortcut would never be made");
    return o;
}

StoredFile storedFile(Loader& L, Table& t, const fs::path& path, const std::string& name, const FileOptions& o,
                      const std::string& destination)
{
    StoredFile f;
    f.name = name;
    f.kind = o.kind;
    f.flags = o.flags;
    f.attributes = o.attributes;
    // The bytes are read when the data block is written, straight into it.
    std::error_code ec;
    // The file is only sized and test-opened here; its size is kept in sourceSize and capped at
    // kMaxStoredFileSize. The progress callback, when set, gets each file's path and size.
    const uintmax_t size = fs::file_size(path, ec);
    if (ec || !std::ifstream(path, std::ios::binary))
        t.fail("source", "cannot read file \"" + shownPath(path) + "\": " + readFailureReason(path));
    if (size > static_cast<uintmax_t>(kMaxStoredFileSize))
        t.fail("source", "file \"" + shownPath(path) + "\" is larger than 1 GiB");
    f.source = path.u8string();
    f.sourceSize = size;
    f.time = o.timeMode == "source" ? sourceTime(path) : o.time;
    f.text = o.text;
    f.shortcutIcon = o.icon;
    f.shortcutArguments = o.arguments;
    f.destination = destination;
    if (L.progress)
        L.progress(path.string(), f.sourceSize);
    return f;
}

// Refuses a file that Windows cannot place as the project says, or that goes where an earlier
// file of the project goes. key is the key the fault is blamed on. The checks read the name and
// destination in UTF-8 again, as the messages show them.
void checkDestination(Loader& L, Table& t, const StoredFile& stored, const std::string& key)
{
    StoredFile f;
    // The checks run on a copy whose name and destination are turned back into UTF-8.
    // FileDestinations::add returns the line of an earlier file at the same place, or 0 for a new
    // place.
    f.name = t.codePage().toUtf8(stored.name);
    f.destination = t.codePage().toUtf8(stored.destination);
    f.kind = stored.kind;
    f.flags = stored.flags;
    const std::string problem = FileDestinations::problem(f);
    if (!problem.empty())
        t.fail(key, problem);
    if (const int earlier = L.destinations.add(f, t.keyLine(key)))
        t.fail(key, "two files go to " + FileDestinations::place(f) + " (the other from line " +
                        std::to_string(earlier) + "); Windows does not tell names apart by letter case");
}

// The destination of a file found at rel (its folder part, '/'-separated) below a folder
// source whose destination is base: the folder, backslash-ended, or empty for the kind's
// directory.
std::string folderDestination(const std::string& base, const std::string& relDir)
{
    // Example: base "app/bin" and relDir "x/y" give "app\bin\x\y\", and both empty give "".
    std::string d = toBackslashes(base);
    if (!d.empty() && d.back() != '\\')
        d += '\\';
    if (!relDir.empty())
        d += toBackslashes(relDir) + "\\";
    return d;
}

void readFiles(Loader& L, std::vector<Table> list)
{
    for (Table& t : list) {
        // Every [[files]] entry needs a source, whether it names a file or a folder.
        if (!t.has("source"))
            t.failTable("source is missing");
        std::string source = t.path("source");
        FileOptions o = readFileOptions(t);
        // Without uninstall support the installer has no shared folder: the file would land in
        // whatever folder the installer was started from.
        if (o.kind == kKindSharedDir && !L.project.spec.hasFlag(kFlagUninstallSupport))
            t.fail("kind", "shared files need flags.uninstall_support = true (the shared folder comes with it)");
        fs::path root = L.resolve(source);
        std::error_code ec;
        if (!fs::exists(root, ec))
            t.fail("source", "\"" + source + "\" does not exist");
        const bool folder = fs::is_directory(root, ec);
        // Every source, file or folder, is recorded with its key line and dotted key name before
        // its files are read.
        L.project.sources.push_back({root, folder, t.keyLine("source"), t.name("source")});
        if (!folder) {
            if (t.has("include") || t.has("exclude"))
                t.fail(t.has("include") ? "include" : "exclude", "patterns need a folder as source");
            // A single file keeps its own name unless name gives another; a name taken from the
            // disk is converted, with faults blamed on source.
            std::string name = t.has("name") ? t.text("name") : t.convertedFor("source", root.filename().u8string());
            if (name.empty())
                t.fail("name", "must not be empty");
            L.project.files.push_back(storedFile(L, t, root, name, o, toBackslashes(o.destination)));
            // The fault is blamed on the most specific key present: destination, then name, then
            // source.
            checkDestination(L, t, L.project.files.back(),
                             t.has("destination") ? "destination" : t.has("name") ? "name" : "source");
            t.finish();
            continue;
        }
        if (t.has("name"))
            t.fail("name", "a folder source keeps its files' names");
        std::vector<std::string> include = t.pathList("include");
        std::vector<std::string> exclude = t.pathList("exclude");
        // Matching goes as deep as a pattern has stars.
        for (const char* key : {"include", "exclude"})
            for (const std::string& pattern : key[0] == 'i' ? include : exclude)
                if (pattern.size() > kMaxPatternLength)
                    t.fail(key, "a pattern is at most " + std::to_string(kMaxPatternLength) + " characters long");
        // With no include pattern, every file below the folder is taken.
        if (include.empty())
            include = {"**"};
        std::vector<std::string> found;
        // Iteration stops at the first listing error in ec, which is reported after the loop; only
        // regular files are matched, by their path relative to root with '/' separators.
        for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            // An entry whose kind cannot be told (no permission, a link that loops) is named,
            // not skipped: a file of the product is never left out silently.
            std::error_code kindEc;
            const bool regular = it->is_regular_file(kindEc);
            if (kindEc)
                t.fail("source", "cannot read \"" + it->path().u8string() + "\": " + kindEc.message());
            if (!regular)
                continue;
            std::string rel = fs::relative(it->path(), root).generic_u8string();
            auto matches = [&](const std::vector<std::string>& pats) {
                return std::any_of(pats.begin(), pats.end(), [&](const std::string& p) { return globMatch(p, rel); });
            };
            if (matches(include) && !matches(exclude))
                found.push_back(rel);
        }
        if (ec)
            t.fail("source", "cannot list folder \"" + source + "\": " + ec.message());
        if (found.empty())
            t.fail("source", "no file in \"" + source + "\" matches the patterns");
        // A desktop or start-menu shortcut is allowed only when the patterns give one file.
        if (found.size() > 1 && (o.flags & (kFileDesktopShortcut | kFileStartMenuShortcut)))
            t.fail("shortcut", "a shortcut needs a single file; the source gives " + std::to_string(found.size()));
        std::sort(found.begin(), found.end());   // the same order on every machine
        for (const std::string& rel : found) {
            size_t slash = rel.rfind('/');
            // The folder part and the file name are converted separately; the folder part becomes
            // the destination below the source's destination.
            std::string dirPart = t.convertedFor("source", slash == std::string::npos ? "" : rel.substr(0, slash));
            std::string name = t.convertedFor("source", slash == std::string::npos ? rel : rel.substr(slash + 1));
            L.project.files.push_back(
                storedFile(L, t, root / fs::u8path(rel), name, o, folderDestination(o.destination, dirPart)));
            checkDestination(L, t, L.project.files.back(), t.has("destination") ? "destination" : "source");
        }
        t.finish();
    }
}

// ---------------------------------------------------------------- signing

void readSign(Loader& L, Table t)
{
    // An absent or empty [sign] table leaves signing unset.
    if (t.raw().empty()) {
        t.finish();
        return;
    }
    SigningSettings s;
    s.origin = L.file + ":" + std::to_string(t.line()) + ": sign";
    auto path = [&](const std::string& key) {
        const std::string p = t.path(key);
        if (t.has(key) && p.empty())
            t.fail(key, "must not be empty");
        // Paths are resolved against the project's folder and normalised; a key given as an empty
        // text is refused, while an absent key gives an empty path.
        return p.empty() ? p : shownPath(L.resolve(p).lexically_normal());
    };
    s.pkcs12 = path("pkcs12");
    s.certificate = path("certificate");
    s.key = path("key");
    // Exactly one form is allowed: a PKCS#12 file, or a certificate together with a key.
    if (!s.pkcs12.empty() && (!s.certificate.empty() || !s.key.empty()))
        t.fail("pkcs12", "give either a PKCS#12 file or a certificate and a key, not both");
    if (s.pkcs12.empty() && (s.certificate.empty() || s.key.empty()))
        t.failTable("needs pkcs12 (a PKCS#12 file), or certificate and key");
    if (t.has("password"))
        t.fail("password", "a password is never kept in the project file: set password_env to the environment "
                           "variable that holds it (default QUIV_SIGN_PASSWORD)");
    // Without password_env, the default of SigningSettings stays; the name must not be empty and
    // must hold no '=' and no space.
    s.passwordVariable = t.path("password_env", s.passwordVariable);
    if (s.passwordVariable.empty() || s.passwordVariable.find_first_of("= ") != std::string::npos)
        t.fail("password_env", "must name an environment variable");
    s.timestampUrl = t.path("timestamp_url");
    s.description = t.path("description");
    s.url = t.path("url");
    L.project.signByDefault = t.flag("enabled", true);
    t.finish();
    // signing is set only after every check has passed.
    L.project.signing = s;
}

// ---------------------------------------------------------------- messages

std::map<int, std::string> readMessageTable(Table t)
{
    std::map<int, std::string> out;
    t.markAllUsed();
    for (const TomlValue& v : t.raw().items()) {
        const std::string& key = v.key();
        // Keys are decimal numbers of at most five digits, which keeps stoi within int, and a
        // number at or above kMessageNumberCount is refused; each text is converted and then
        // checked by messageFormatProblem against its number.
        if (key.empty() || key.find_first_not_of("0123456789") != std::string::npos || key.size() > 5)
            t.fail(key, "message keys are message numbers (0 to " + std::to_string(kMessageNumberCount - 1) + ")");
        int number = std::stoi(key);
        if (number >= kMessageNumberCount)
            t.fail(key, "the installer uses messages 0 to " + std::to_string(kMessageNumberCount - 1));
        if (!v.isText())
            t.fail(key, "must be a text");
        std::string text = t.converted(key, v, v.text);
        std::string problem = messageFormatProblem(number, text);
        if (!problem.empty())
            t.fail(key, problem);
        out[number] = text;
    }
    return out;
}

// The code page that the file's code_page key names (fallback without one).
std::unique_ptr<CodePage> codePageOf(Table& t, int fallback)
{
    // The number must be 0 to 65535, and a number that CodePage refuses with std::invalid_argument
    // is reported on the code_page key.
    const int number = static_cast<int>(t.integer("code_page", fallback, 0, 65535));
    try {
        return std::make_unique<CodePage>(number);
    } catch (const std::invalid_argument& e) {
        t.fail("code_page", e.what());
    }
}

// A language file; its texts go into its own code_page, else the project's.
LanguageTexts readLanguageFile(Loader& L, Table& owner, const std::string& p)
{
    bool ok = false;
    fs::path path = L.resolve(p);
    std::string text = readWholeFile(path, ok);
    // A language file that cannot be read is blamed on the project's languages key; faults inside
    // it name the language file, and its code page defaults to the project's.
    if (!ok)
        owner.fail("languages", "cannot read language file \"" + p + "\": " + readFailureReason(path));
    std::string name = shownPath(path);
    const TomlValue doc = parseToml(text, name);
    TextSource source(name, text);
    Table t(doc, source, "");
    const std::unique_ptr<CodePage> codePage = codePageOf(t, owner.codePage().number());
    // The code page lives only in this function, so every text is converted before the function
    // returns.
    source.codePage = codePage.get();
    LanguageTexts lang;
    lang.source = name;
    lang.name = t.text("name");
    if (lang.name.empty())
        t.has("name") ? t.fail("name", "must not be empty") : t.failTable("name is missing (the language's name)");
    lang.texts = readMessageTable(t.sub("messages"));
    t.finish();
    return lang;
}

void checkSettings(const Loader& L, const Table& top)
{
    std::vector<std::string> problems = settingsProblems(L.project.spec);
    // Only the first problem is reported, at the top table's line.
    if (!problems.empty())
        throw ProjectError(L.file, top.line(), "", problems.front());
}

} // namespace

namespace {

// globMatch on positions: whether the pattern from p0 on matches the path from s0 on. Each
// answer is kept, so that a pattern of many stars takes polynomial time, not exponential; the
// recursion goes as deep as the pattern has stars.
class GlobMatcher {
public:
    // known_ holds one entry for each pair of pattern position and path position, ends included:
    // pattern "a*" and path "ab" give 3 × 3 = 9 entries.
    GlobMatcher(const std::string& pattern, const std::string& path)
        : pattern_(pattern), path_(path), known_((pattern.size() + 1) * (path.size() + 1), kUnknown)
    {
    }

    bool match(size_t p0, size_t s0)
    {
        // Each pair is computed once, and later calls return the stored answer.
        int8_t& known = known_[p0 * (path_.size() + 1) + s0];
        if (known == kUnknown)
            known = matchOnce(p0, s0) ? kYes : kNo;
        return known == kYes;
    }

private:
    static constexpr int8_t kUnknown = 0, kYes = 1, kNo = 2;

    bool matchOnce(size_t p0, size_t s0)
    {
        const std::string& pattern = pattern_;
        const std::string& path = path_;
        if (pattern.compare(p0, 3, "**/") == 0) {
            for (size_t from = s0;;) {
                if (match(p0 + 3, from))
                    return true;
                const size_t slash = path.find('/', from);
                if (slash == std::string::npos)
                    return false;
                from = slash + 1;
            }
        }
        // A trailing "**" matches any rest, the empty one included.
        if (pattern.compare(p0, std::string::npos, "**") == 0)
            return true;
        size_t p = p0, s = s0;
        while (p < pattern.size()) {
            const char c = pattern[p];
            if (c == '*' && p + 1 < pattern.size() && pattern[p + 1] == '*') {
                // "**/" and a trailing "**" go on at a folder's start (the cases above); any other
                // "**" is any run of characters, '/' included. Either way the rest is shorter.
                const bool folders = p + 2 == pattern.size() || pattern[p + 2] == '/';
                // A folder "**" is retried at the same pattern position from each folder start,
                // which lands in the cases above; "a**b" is not a folder "**" and matches both
                // "axb" and "ax/yb".
                const size_t rest = folders ? p : p + 2;
                for (size_t from = s; from <= path.size(); ++from)
                    if ((!folders || from == s || path[from - 1] == '/') && match(rest, from))
                        return true;
                return false;
            }
            if (c == '*') {
                // A single '*' stays within one folder name: it tries each end position up to and
                // including the next '/', then gives up, so "*.txt" matches "b.txt" but not
                // "a/b.txt".
                for (size_t from = s; from <= path.size(); ++from) {
                    if (match(p + 1, from))
                        return true;
                    if (from < path.size() && path[from] == '/')
                        return false;
                }
                return false;
            }
            // '?' takes any one character except '/'; any other character must match exactly,
            // letter case included.
            if (s >= path.size() || (c == '?' ? path[s] == '/' : c != path[s]))
                return false;
            ++p;
            ++s;
        }
        // Once the pattern is used up, the match holds only if the path is used up too.
        return s == path.size();
    }

    // These refer to the caller's strings, so a matcher must not outlive them, as in globMatch.
    const std::string& pattern_;
    const std::string& path_;
    std::vector<int8_t> known_;   // per (pattern position, path position)
};

} // namespace

bool globMatch(const std::string& pattern, const std::string& path)
{
    return GlobMatcher(pattern, path).match(0, 0);
}

Project parseProject(const std::string& text, const std::string& name, const std::string& dir,
                     const ProjectProgress& progress)
{
    // Defaults are set before reading: compressed data is on, and the uninstall folder and program
    // names get the same values as the fallbacks in readUninstall.
    Project project;
    project.file = name;
    project.spec.setFlag(kFlagCompressedData);
    project.spec.uninstallSubdir = "Uninstall";
    project.spec.uninstallerFileName = "Uninstall.exe";
    const TomlValue doc = parseToml(text, name);
    TextSource source(name, text);
    Table top(doc, source, "");
    // The code page is read before any text, since every converted text needs source.codePage; it
    // stays alive until parseProject returns.
    const std::unique_ptr<CodePage> codePage = codePageOf(top, CodePage::kDefault);
    source.codePage = codePage.get();
    // An empty dir means relative paths resolve from the current folder.
    Loader L{name, fs::path(dir.empty() ? "." : dir), project, progress};

    if (!top.has("product"))
        top.failTable("a [product] table with the product's name is needed");
    readProduct(L, top.sub("product"));
    readFlags(L, top.sub("flags"));   // before [archive] and [uninstall], which refine them
    readAppearance(L, top.sub("appearance"));
    readTexts(L, top.sub("texts"));
    readBatch(L, top.sub("batch"));
    readUninstall(L, top.sub("uninstall"));
    readArchive(L, top.sub("archive"));
    readDeletions(L, top.tables("delete"));
    readAssociations(L, top.tables("association"));
    readFiles(L, top.tables("files"));
    addDetails(L, top);
    readSign(L, top.sub("sign"));
    {
        Table build = top.sub("build");
        project.output = build.path("output");
        // execution_level defaults to admin, and executionLevelByName decides which other names
        // are accepted.
        const std::string level = build.path("execution_level", "admin");
        if (!executionLevelByName(level, project.executionLevel))
            build.fail("execution_level", "\"" + level + "\" is not one of admin, highest, user");
        build.finish();
    }

    std::map<int, std::string> english = readMessageTable(top.sub("messages"));
    std::vector<LanguageTexts> added;
    for (const std::string& p : top.pathList("languages"))
        added.push_back(readLanguageFile(L, top, p));
    try {
        // The project's [messages] table and each language file are combined by
        // buildLanguageTable, whose std::invalid_argument becomes a fault on the languages key at
        // the top table's line.
        project.spec.languages = buildLanguageTable(english, added, project.warnings);
    } catch (const std::invalid_argument& e) {
        throw ProjectError(name, top.line(), "languages", e.what());
    }
    // top.finish() runs only after every section has been read through top, so any other top-level
    // key is reported as unknown.
    top.finish();
    checkSettings(L, top);
    return project;
}

Project loadProject(const std::string& path, const ProjectProgress& progress)
{
    bool ok = false;
    std::string text = readWholeFile(path, ok);
    std::error_code ec;
    // The folder test comes after the read, so a folder gets its own message; any other failed
    // read is told apart by whether the path exists.
    if (fs::is_directory(path, ec))
        throw ProjectError(shownPath(path), 0, "", "is a folder, not a project file");
    if (!ok)
        throw ProjectError(shownPath(path), 0, "",
                           fs::exists(path, ec) ? "the project file cannot be read (no permission)"
                                                : "the project file does not exist");
    // Relative paths in the project resolve against the project file's folder.
    return parseProject(text, shownPath(path), fs::path(path).parent_path().string(), progress);
}
