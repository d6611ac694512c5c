// The Uninstall.DAT reader: anyone who can write the uninstaller's folder can change the file,
// so every text must be read within its bounds, and what comes out keeps the reader's promises:
// message numbers from 1 to 1000, no association with a blank field, no empty item.
#include "tests/fuzz/FuzzCheck.h"
#include "uninstall/portable/UninstallFileContents.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1024 * 1024)
        return 0;
    // As the uninstaller reads the file: all of its bytes, NULs included.
    String text;
    text.SetLength(static_cast<int>(size));
    if (size > 0)
        std::memcpy(text.Data(), data, size);
    const UninstallFileContents c = readUninstallFile(text);
    for (const UninstallMessage& m : c.messages)
        FUZZ_CHECK(m.number >= 1 && m.number <= 1000);
    FUZZ_CHECK(c.messages.Count() <= kUninstallMessagePasses);
    FUZZ_CHECK(c.associations.Count() <= kUninstallAssociationLines);
    for (const RecordedAssociation& a : c.associations)
        FUZZ_CHECK(!a.extension.IsEmpty() && !a.fileType.IsEmpty() && !a.verb.IsEmpty());
    for (const UninstallItem& item : c.items)
        FUZZ_CHECK(!item.path.IsEmpty());
    return 0;
}
