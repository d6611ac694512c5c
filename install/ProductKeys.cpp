/*
 * Creates the product's software key under both the machine and the user hive, and reports a
 * single error when either fails.
 */
#include "install/ProductKeys.h"

#include "platform/RegistryKey.h"

namespace {

bool createSoftwareKey(const String& path, bool currentUser)
{
    RegistryKey key;
    return key.openSoftwareKey(path.CStr(), currentUser) != RegistryKey::openFailed;
}

} // namespace

void CreateProductKeys(const String& productRegistry, InstallTexts& texts)
{
    if (productRegistry.IsEmpty())
        return;
    // The machine key is made first and kept in a variable, so the user key is still attempted
    // when the machine key fails.
    const bool machine = createSoftwareKey(productRegistry, false);
    if (!createSoftwareKey(productRegistry, true) || !machine)
        texts.errors.AppendFormat("Error creating registry keys:\r\n%s\r\n\r\n", productRegistry.CStr());
}
