#pragma once
// Deleting the product's own registry key at uninstallation.

#include "core/String.h"

// Deletes "Software\" + path (a key path such as Vendor\Product) with everything below it in
// HKEY_CURRENT_USER (currentUser) or HKEY_LOCAL_MACHINE, then each key above it up to, not
// including, Software, as long as each is left without subkeys and values (at most 20 keys
// in all). Stops at the first key that is not deleted. Failures are silent.
void deleteProductKey(const String& path, bool currentUser);
