/*
 * Keeps shared-file reference counts in a registry key. On reinstall the old installation's
 * entries are lowered first. The new list is then turned into its text, and that text's entries
 * are raised.
 */
#include "install/SharedCounts.h"

#include "install/portable/SharedFilesText.h"
#include "platform/RegistryKey.h"

namespace {

// Adds change (+1 or -1) to the count of every entry of text; a count that would fall below 1
// is deleted.
void adjustCounts(RegistryKey& key, String text, int change)
{
    SharedFileEntry entry;
    while (takeSharedFileEntry(text, entry)) {
        const char* name = entry.path.CStr();
        // A missing value reads as 0, so a first install stores 1. Lowering a count of 1 gives 0,
        // which deletes the value instead of storing it.
        const int count = key.getInt(name, 0) + change;
        if (count < 1)
            key.deleteValue(name);
        else
            key.setInt(name, count);
    }
}

} // namespace

String UpdateSharedCounts(HKEY root, const char* keyPath, const Vector<String>& sharedFiles, bool reinstall,
                          const String& oldText, InstallTexts& texts)
{
    RegistryKey key;
    if (key.open(root, keyPath) == RegistryKey::openFailed) {
        texts.errors.Append(kSharedCountsError);
        return oldText;
    }
    if (reinstall)
        adjustCounts(key, oldText, -1);
    String text;
    for (int i = 0; i < sharedFiles.Count(); ++i)
        appendSharedFileEntry(text, sharedFiles[i]);
    adjustCounts(key, text, +1);
    return text;
}
