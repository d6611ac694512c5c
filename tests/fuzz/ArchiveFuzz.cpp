// The archive in an installer file, as the engine walks it (PE headers to the ".quiv" section,
// the header and stored sizes, the settings block unscrambled, decompressed and read, the
// uninstaller image with the settings' patch) and as the builder's reader (quiv list) does.
// A corrupt-installer code or the reader's error is a designed answer, not a finding.
#include "archive/format/ArchiveFormat.h"
#include "archive/format/BitReader.h"
#include "archive/format/Decompressor.h"
#include "archive/format/TokenDecoder.h"
#include "archive/portable/ArchiveCursor.h"
#include "archive/portable/ArchiveHeader.h"
#include "archive/portable/ArchiveSection.h"
#include "archive/portable/SettingsReader.h"
#include "archive/portable/UninstallerImage.h"
#include "builder/InstallerReader.h"
#include "archive/format/SettingsLayout.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/support/MemoryReader.h"

#include <exception>
#include <vector>

namespace {

// Inputs whose blocks really decode to more are skipped: their output is the fuzzer's memory
// (the fuzzer's and the replay's allocation limit of 256 MiB sees a reader that allocates an
// announcement the stream does not back).
constexpr int64_t kMostOutput = 16 << 20;

// Whether the settings block at the cursor, unscrambled, really decodes to more than that.
bool settingsTooLarge(const ArchiveCursor& cursor, const ArchiveHeader& header)
{
    if (cursor.remaining() < static_cast<uint32_t>(header.settingsSize))
        return false;
    std::vector<uint8_t> block(cursor.current(), cursor.current() + header.settingsSize);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<uint8_t>(block[i] ^ (header.settingsKey >> (8 * (i % 4))));
    int32_t length = 0;
    if (!readBlockHead(block.data(), static_cast<int>(block.size()), length) || length <= kMostOutput)
        return false;
    BitReader bits(block.data(), static_cast<int>(block.size()));
    bits.seekBit(int64_t(kBlockHeadSize) * 8);
    return TokenDecoder(bits, nullptr, length).run();
}

// The engine's walk; true when it got as far as the settings, with the stored sizes' total.
bool engineWalk(const std::vector<uint8_t>& file, int64_t& storedTotal)
{
    MemoryReader reader(file);
    ArchiveSection section;
    if (findArchiveSection(reader, section) != 0)
        return false;
    if (section.rawOffset >= file.size())
        return false;
    const uint32_t available = static_cast<uint32_t>(file.size() - section.rawOffset);
    ArchiveCursor cursor(file.data() + section.rawOffset,
                         section.mappedSize() < available ? section.mappedSize() : available);
    ArchiveHeader header;
    if (readArchiveHeader(cursor, header) != 0)
        return false;
    storedTotal = 0;
    for (int i = 0; i < header.storedSizes.Count(); ++i)
        storedTotal += header.storedSizes[i];
    if (settingsTooLarge(cursor, header))
        return false;
    String settingsBlock;
    if (openSettingsBlock(cursor, header.settingsSize, header.settingsKey, settingsBlock) != 0)
        return false;
    settingsChecksumMatches(settingsBlock, header.settingsKey);   // the engine stops here when not

    SettingsReader settingsReader;
    settingsReader.programFileSize = static_cast<int64_t>(file.size());
    String productName;
    ProductSettings settings;
    Language languages;
    if (settingsReader.read(settingsBlock.Data(), settingsBlock.Length(), productName, settings, languages) != 0)
        return true;

    UninstallerImageInput input;
    input.fileSize = static_cast<uint32_t>(file.size());
    input.section = section;
    input.checkStub = settings.hasFlag(kFlagCheckStub);
    input.stubChecksum = header.stubChecksum;
    input.patchOffset = settings.patchOffset;
    input.patch = &settings.patchBytes;
    String image;
    if (makeUninstallerImage(reader, input, image) == 0)
        FUZZ_CHECK(image.Length() > 0);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (4u << 20))
        return 0;
    const std::vector<uint8_t> file(data, data + size);
    int64_t storedTotal = 0;
    if (!engineWalk(file, storedTotal) || storedTotal > kMostOutput)
        return 0;
    try {
        readInstaller(file, [](const std::string&) { return std::optional<std::vector<uint8_t>>(); });
    } catch (const std::exception&) {
    }
    return 0;
}
