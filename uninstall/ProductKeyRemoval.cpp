#include "uninstall/ProductKeyRemoval.h"

#include "platform/RegistryKey.h"

namespace {

constexpr int kMaxKeys = 20;

} // namespace

void deleteProductKey(const String& path, bool currentUser)
{
    String key(path);
    RegistryKey registry;
    for (int pass = 0; pass < kMaxKeys; ++pass) {
        // "Vendor\Product\" names the key Product, as it did when the key was created.
        key.RemoveLastIf('\\');
        const unsigned options = pass == 0 ? RegistryKey::noOptions : RegistryKey::onlyIfEmpty;
        if (registry.deleteSoftwareKeyPath(key.CStr(), currentUser, options) != RegistryKey::deleted)
            return;
        const int parent = key.FindCharReverse('\\');
        if (parent < 0)
            return;
        key.SetLength(parent);
    }
}
