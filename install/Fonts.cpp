#include "install/Fonts.h"

#include "platform/RegistryKey.h"

const char* fontsKeyPath()
{
    // The high bit of the version is clear on the NT family.
    return (GetVersion() & 0x80000000u) == 0 ? kNtFontsKeyPath : kFontsKeyPath;
}

bool RegisterFont(HKEY root, const char* keyPath, const String& title, const String& fileName)
{
    // An empty title would name the key's default value.
    RegistryKey key;
    const bool entered = !title.IsEmpty() && key.open(root, keyPath) != RegistryKey::openFailed &&
                         key.setString(title.CStr(), fileName);
    key.closeAll();
    return AddFontResourceA(fileName.CStr()) > 0 && entered;
}
