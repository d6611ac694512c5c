// The plain settings block as the engine reads it: the product flags, every field and table
// with its range checks, the language table, then each language's messages looked up with
// their placeholders. A corrupt-installer code is a designed answer, not a finding.
#include "archive/portable/Language.h"
#include "archive/portable/ProductSettings.h"
#include "archive/portable/SettingsReader.h"
#include "core/String.h"
#include "tests/fuzz/FuzzCheck.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    const std::vector<char> block(data, data + size);
    readProductFlags(block.data(), static_cast<int>(block.size()));

    SettingsReader reader;
    reader.windowsDir = "C:\\WINDOWS";
    reader.programFileSize = 1 << 20;
    String productName;
    ProductSettings settings;
    Language languages;
    if (reader.read(block.data(), static_cast<int>(block.size()), productName, settings, languages) != 0)
        return 0;
    FUZZ_CHECK(languages.index() >= 0);
    const String windowsDir("C:\\WINDOWS");
    languages.bindPlaceholders(&productName, &windowsDir);
    for (int language = 0; language < languages.languageCount() && language < 8; ++language) {
        languages.setIndex(language);
        for (int number = -1; number <= languages.messageCount() && number < 200; ++number)
            languages.message(number);
    }
    return 0;
}
