#include "uninstall/AssociationRestore.h"

#include "archive/portable/SettingsReader.h"
#include "install/portable/BackupValueName.h"
#include "platform/RegistryKey.h"

namespace {

// Puts the backup value of the current key back as its default value and deletes it; true
// when there was one (a blank backup counts as none).
bool restoreBackup(RegistryKey& key, const String& backupName)
{
    const String backup = key.getString(backupName.CStr(), String());
    if (isBlankText(backup))
        return false;
    key.setString("", backup);
    key.deleteValue(backupName.CStr());
    return true;
}

// Below the file type's "shell" (the current key): the verb goes unless its command got its
// old value back.
void restoreVerb(RegistryKey& key, const String& verb, const String& backupName)
{
    if (key.openSubkey(verb.CStr()) == RegistryKey::openFailed)
        return;
    bool deleteVerb = true;
    if (key.openSubkey("command", RegistryKey::openOnly) != RegistryKey::openFailed) {
        deleteVerb = !restoreBackup(key, backupName);
        key.close();
    }
    key.close();
    if (deleteVerb)
        key.deleteSubkey(verb.CStr());
}

void restoreAssociation(const RecordedAssociation& association, const String& backupName, HKEY root)
{
    RegistryKey key;
    bool extensionRestored = false;
    if (key.open(root, association.extension.CStr(), RegistryKey::openOnly) != RegistryKey::openFailed) {
        extensionRestored = restoreBackup(key, backupName);
        key.close();
    }
    if (key.open(root, association.fileType.CStr(), RegistryKey::openOnly) == RegistryKey::openFailed)
        return;
    restoreBackup(key, backupName);
    // Like the verb, the icon key goes unless its value was restored: the installation made it
    // (or set it to the value it had), and a key left behind would keep a file type made from
    // nothing, and its extension, registered with an icon of the removed product.
    if (key.openSubkey("DefaultIcon", RegistryKey::openOnly) != RegistryKey::openFailed) {
        const bool iconRestored = restoreBackup(key, backupName);
        key.close();
        if (!iconRestored)
            key.deleteSubkey("DefaultIcon");
    }
    if (key.openSubkey("shell", RegistryKey::openOnly) != RegistryKey::openFailed) {
        restoreBackup(key, backupName);
        restoreVerb(key, association.verb, backupName);
        const bool shellEmpty = !key.hasSubkeys();
        key.close();
        if (shellEmpty)
            key.deleteSubkey("shell");
    }
    const bool typeEmpty = !key.hasSubkeys();
    key.close();
    if (!typeEmpty)
        return;
    key.deleteKeyPath(root, association.fileType.CStr());
    if (!extensionRestored)
        key.deleteKeyPath(root, association.extension.CStr());
}

} // namespace

void restoreAssociations(const Vector<RecordedAssociation>& associations, const String& productName, HKEY root)
{
    const String backupName = backupValueName(productName);
    for (const RecordedAssociation& association : associations)
        restoreAssociation(association, backupName, root);
}
