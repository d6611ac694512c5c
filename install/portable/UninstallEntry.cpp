/*
 * Builds the ordered list of values for the product's uninstall entry from one UninstallEntryFacts
 * record, each value carrying a name, an action and either a text or a number.
 * uninstallEntryValues appends them one by one through the add helpers, so the list order is the
 * writing order. The uninstall commands come from uninstallCommand, the version numbers from
 * addVersion, the background-window values from addAppearance and the product's extra values from
 * addRecords. Nothing is written here; a caller acts on each value's action.
 */
#include "install/portable/UninstallEntry.h"

#include "core/Variant.h"

namespace {

// The number a text starts with (sign and digits, as Variant reads texts); 0 without one.
uint32_t leadingNumber(const String& text)
{
    Variant value;
    value.SetText(text);
    return value.AsUInt32();
}

// The decimal digits of the 64-bit word, unsigned.
String decimal(uint64_t word)
{
    // The largest 64-bit word has 20 digits, so 24 bytes hold every value with its terminator; the
    // digits are filled from the end backwards.
    char digits[24];
    int at = sizeof digits;
    digits[--at] = '\0';
    // A do-while, so 0 still yields "0". For 1234 the loop stores 4, 3, 2, 1 leftwards and the
    // string starts at the last digit stored.
    do {
        digits[--at] = static_cast<char>('0' + word % 10);
        word /= 10;
    } while (word != 0);
    return String(digits + at);
}

void add(Vector<UninstallValue>& values, const char* name, UninstallValue::Action action, const String& text)
{
    // Append returns the new element, which is filled in place; a text value keeps number 0 and a
    // number value keeps an empty text.
    UninstallValue& value = values.Append(UninstallValue());
    value.name = name;
    value.action = action;
    value.text = text;
}

void addNumber(Vector<UninstallValue>& values, const char* name, UninstallValue::Action action, uint32_t number)
{
    UninstallValue& value = values.Append(UninstallValue());
    value.name = name;
    value.action = action;
    value.number = number;
}

void addVersion(Vector<UninstallValue>& values, const String& version)
{
    // Only the first dot counts. For "2.15.3", dot is 1, the major number is read from "2.15.3"
    // (2) and the minor number from "15.3" (15). Without a dot, both names are deleted rather than
    // written.
    const int dot = version.FindChar('.');
    if (dot < 0) {
        add(values, "VersionMajor", UninstallValue::kDelete, String());
        add(values, "VersionMinor", UninstallValue::kDelete, String());
        return;
    }
    String minor;
    version.Mid(minor, dot + 1, version.Length() - dot - 1);
    addNumber(values, "VersionMajor", UninstallValue::kNumber, leadingNumber(version));
    addNumber(values, "VersionMinor", UninstallValue::kNumber, leadingNumber(minor));
}

void addAppearance(Vector<UninstallValue>& values, const UninstallEntryFacts& facts)
{
    add(values, "DisplayTitle", UninstallValue::kText, facts.displayTitle);
    addNumber(values, "TitleColor", UninstallValue::kNumber, facts.titleColor);
    addNumber(values, "TopColor", UninstallValue::kNumber, facts.topColor);
    // With one colour there is no bottom colour, so its value is deleted instead of written.
    if (facts.monoColor)
        add(values, "BottomColor", UninstallValue::kDelete, String());
    else
        addNumber(values, "BottomColor", UninstallValue::kNumber, facts.bottomColor);
    addNumber(values, "MonoColor", UninstallValue::kNumber, facts.monoColor ? 1 : 0);
    addNumber(values, "TitleShadow", UninstallValue::kNumber, facts.titleShadow);
    addNumber(values, "BitmapSize", UninstallValue::kNumber, facts.bitmapSize);
}

void addRecords(Vector<UninstallValue>& values, const UninstallEntryFacts& facts)
{
    // Null records add nothing.
    if (!facts.records)
        return;
    for (const UninstallData& record : *facts.records) {
        String text(record.value);
        // The expansion works on a copy; the record's own text stays as it was.
        if (facts.expand)
            facts.expand(text);
        // Type 4 becomes a number read from the text's start. Type 2 becomes an expandable text,
        // and any other type a plain text; both are deleted when the text is empty.
        if (record.type == 4)
            addNumber(values, record.name.CStr(), UninstallValue::kNumber, leadingNumber(text));
        else
            add(values, record.name.CStr(), record.type == 2 ? UninstallValue::kExpandOrDrop : UninstallValue::kTextOrDrop,
                text);
    }
}

} // namespace

String uninstallCommand(const String& uninstallerPath, const String& keyName, bool quiet)
{
    // The path in quotes: unquoted, a path with blanks ("C:\Program Files\...") could start
    // another program ("C:\Program.exe").
    String command("\"");
    command.Append(uninstallerPath);
    command.Append(quiet ? "\" /a /u:\"" : "\" /u:\"");
    command.Append(keyName);
    command.Append("\"");
    return command;
}

Vector<UninstallValue> uninstallEntryValues(const UninstallEntryFacts& facts)
{
    Vector<UninstallValue> values;
    add(values, "UninstallString", UninstallValue::kText, uninstallCommand(facts.uninstallerPath, facts.keyName, false));
    add(values, "QuietUninstallString", UninstallValue::kText,
        uninstallCommand(facts.uninstallerPath, facts.keyName, true));
    add(values, "DisplayName", UninstallValue::kText, facts.productName);
    add(values, "InstallSource", UninstallValue::kText, facts.installerPath);
    add(values, "DisplayVersion", UninstallValue::kTextOrDrop, facts.displayVersion);
    add(values, "Publisher", UninstallValue::kTextOrDrop, facts.publisher);
    // The version values are taken from the same displayVersion text as DisplayVersion.
    addVersion(values, facts.displayVersion);
    add(values, "ProductRegistry", UninstallValue::kTextOrDrop, facts.productRegistry);
    add(values, "ProductStartMenu", UninstallValue::kTextOrDrop, facts.productStartMenu);
    add(values, "SharedPath", UninstallValue::kTextOrDrop, facts.sharedPath);
    add(values, "ProductFonts", UninstallValue::kTextOrDrop, facts.productFonts);
    // The flags take 64 bits and a number value holds only 32, so they go as decimal text.
    add(values, "ProductFlags", UninstallValue::kText, decimal(facts.productFlags));
    add(values, "UninstallBatch1", UninstallValue::kTextOrDrop, facts.uninstallBatch1);
    add(values, "UninstallBatch2", UninstallValue::kTextOrDrop, facts.uninstallBatch2);
    add(values, "SharedFiles", UninstallValue::kTextOrDrop, facts.sharedFiles);
    add(values, "UninstallSubdir", UninstallValue::kTextOrDrop, facts.uninstallSubdir);
    // kNumberOrDrop turns the 0 of per-user shortcuts into a deletion.
    addNumber(values, "ShortcutMode", UninstallValue::kNumberOrDrop, facts.allUsersShortcuts ? 1 : 0);
    addAppearance(values, facts);
    addRecords(values, facts);
    add(values, "InstallLocation", UninstallValue::kText, facts.installLocation);
    add(values, "InstallDate", UninstallValue::kText, facts.installDate);
    return values;
}
