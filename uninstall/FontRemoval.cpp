#include "uninstall/FontRemoval.h"

#include "app/ErrorBox.h"
#include "app/InstallerState.h"
#include "app/MessageText.h"
#include "archive/format/SettingsLayout.h"
#include "archive/portable/Language.h"
#include "install/FileOperations.h"
#include "platform/RegistryKey.h"
#include "platform/portable/PathText.h"

namespace {

enum : int { kMsgRemoveFont = 56, kMsgFontCaption = 57 };

// The next quoted token of text after its white space, taken off text; false when text does
// not go on with one, or it is empty.
bool takeToken(String& text, String& token)
{
    text.TrimLeft();
    token = text.ExtractQuoted('"', 0);
    return !token.IsEmpty();
}

// Whether the user keeps the font (asked only when the product asks for it).
bool userKeeps(const String& title)
{
    const InstallerState& state = installerState();
    return !state.automaticMode && state.productFlag(kFlagAskFontRemoval) &&
           MessageBoxA(ownerWindow(), formatMessage(kMsgRemoveFont, "s", title.CStr()).CStr(),
                       message(kMsgFontCaption).CStr(), MB_YESNO | MB_ICONQUESTION) != IDYES;
}

} // namespace

bool removeFonts(String& fontsText, HKEY root, const char* keyPath, const String& fontDir)
{
    bool removed = false;
    String title, fileName;
    while (takeToken(fontsText, title) && takeToken(fontsText, fileName)) {
        if (userKeeps(title))
            continue;
        RegistryKey fonts;
        if (fonts.open(root, keyPath) != RegistryKey::openFailed)
            fonts.deleteValue(title.CStr());
        RemoveFontResourceA(fileName.CStr());
        DeleteFile(joinPath(fontDir, fileName), 0);
        removed = true;
    }
    return removed;
}
