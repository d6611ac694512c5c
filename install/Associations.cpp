#include "install/Associations.h"

#include "install/PathVariables.h"
#include "install/ShellFunctions.h"
#include "platform/RegistryKey.h"

namespace {

constexpr long kAssociationsChanged = 0x08000000; // SHCNE_ASSOCCHANGED
constexpr uint32_t kDefaultVerbFlag = 0x1;

bool isBlank(const String& text)
{
    return text.FindNotOf(" \r\n\t") < 0;
}

// Sets the current key's default value to value; a replaced text that is not blank and differs
// (case ignored) is kept in the value backupName first. True when value was written.
bool replaceWithBackup(RegistryKey& key, const String& value, const String& backupName)
{
    const String old = key.getString(nullptr, String());
    if (!isBlank(old) && old.Compare(value.CStr(), false) != 0)
        key.setString(backupName.CStr(), old);
    return key.setString(nullptr, value);
}

bool opened(int result)
{
    return result != RegistryKey::openFailed;
}

// The type key's values, its icon, verb and command; true when the command was written.
bool registerType(const FileAssociation& record, const String& fileType, const String& backupName)
{
    RegistryKey key;
    if (!opened(key.open(HKEY_CLASSES_ROOT, fileType.CStr())))
        return false;
    if (!record.fileType.IsEmpty() && !isBlank(record.description))
        replaceWithBackup(key, record.description, backupName);
    if (!isBlank(record.icon) && opened(key.openSubkey("DefaultIcon"))) {
        String icon(record.icon);
        Expand(icon);
        replaceWithBackup(key, icon, backupName);
        key.close();
    }
    if (!opened(key.openSubkey("shell")))
        return false;
    if (record.flags & kDefaultVerbFlag)
        replaceWithBackup(key, record.verb, backupName);
    if (!opened(key.openSubkey(record.verb.CStr())))
        return false;
    key.setString(nullptr, record.verbText);
    if (!opened(key.openSubkey("command")))
        return false;
    String command(record.command);
    Expand(command);
    return replaceWithBackup(key, command, backupName);
}

// The file type the record associates: its own, written into the extension key, or the one
// the extension key names. Empty when the record has none and the extension names none.
String extensionType(const FileAssociation& record, const String& extension, const String& backupName)
{
    RegistryKey key;
    if (record.fileType.IsEmpty()) {
        // Without a type of its own, an extension without one gives nothing to extend (an empty
        // type would be the root of the classes).
        if (!opened(key.open(HKEY_CLASSES_ROOT, extension.CStr(), RegistryKey::openOnly)))
            return String();
        return key.getString(nullptr, String());
    }
    if (opened(key.open(HKEY_CLASSES_ROOT, extension.CStr())))
        replaceWithBackup(key, record.fileType, backupName);
    return record.fileType;
}

} // namespace

void RegisterAssociations(const Array<FileAssociation>& records, const String& language, const String& backupName,
                          InstallTexts& texts)
{
    bool anyMade = false;
    for (const FileAssociation& record : records) {
        if (record.extension.IsEmpty() || (!record.language.IsEmpty() && record.language.NotEquals(language)))
            continue;
        String extension(record.extension);
        extension.PrependCharOnce('.');
        const String fileType = extensionType(record, extension, backupName);
        if (fileType.IsEmpty())
            continue;
        const bool made = registerType(record, fileType, backupName);
        texts.associations.AppendFormat("%s~!~%s~!~%s\r\n", extension.CStr(), fileType.CStr(), record.verb.CStr());
        if (!made)
            texts.errors.AppendFormat("Failed to associate file type:  \"%s\".\r\n\r\n", extension.CStr());
        anyMade = anyMade || made;
    }
    if (anyMade)
        shellChangeNotify(kAssociationsChanged, 0, nullptr, nullptr);
}
