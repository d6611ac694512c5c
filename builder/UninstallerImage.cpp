/*
 * Makes the uninstaller the engine would produce from an installer image. It finds the archive
 * section by name and keeps the bytes ahead of that section's data, passing through
 * withoutSignatureFields when programEnd falls short of the file's size. It then appends the bytes
 * between the section's end and the program's end. Finally it rewrites the PE header counts and
 * the section table so that the section is gone, and lays the optional patch over the result.
 */
#include "builder/UninstallerImage.h"

#include "archive/format/ArchiveFormat.h"
#include "builder/PeHeaders.h"

#include <algorithm>
#include <stdexcept>

std::vector<uint8_t> predictUninstallerImage(const std::vector<uint8_t>& installer, uint32_t patchOffset,
                                             const std::vector<uint8_t>& patch)
{
    PeHeaders h = readPeHeaders(installer);
    auto found = std::find_if(h.sections.begin(), h.sections.end(),
                              [](const PeSectionEntry& s) { return s.name == kArchiveSectionName; });
    if (found == h.sections.end())
        throw std::runtime_error("the installer has no archive section");
    const PeSectionEntry archive = *found;
    // The section's slot in the table, from which the following entries are moved down.
    const int index = static_cast<int>(found - h.sections.begin());
    // The sum is taken in 64 bits, so an offset plus size near 4 GiB cannot wrap around and slip
    // past the test.
    if (uint64_t(archive.rawOffset) + archive.rawSize > installer.size())
        throw std::runtime_error("the archive section's data passes the end of the installer");

    const size_t end = programEnd(h, archive, installer.size());
    std::vector<uint8_t> image = end == installer.size()
                                     ? std::vector<uint8_t>(installer.begin(), installer.begin() + archive.rawOffset)
                                     : withoutSignatureFields(installer, h, archive.rawOffset);
    image.insert(image.end(), installer.begin() + archive.rawOffset + archive.rawSize,
                 installer.begin() + static_cast<long>(end));

    peStoreU16(image, h.peOffset + kPeSectionCountField, static_cast<uint16_t>(h.sectionCount - 1));
    peStoreU32(image, h.peOffset + kPeInitializedDataField, h.sizeOfInitializedData - archive.rawSize);
    peStoreU32(image, h.peOffset + kPeImageSizeField, h.sizeOfImage - archive.rawSize);
    // Each entry behind the removed one is copied one slot down, overwriting the previous slot;
    // entries ahead of the removed one stay where they are.
    for (int i = index + 1; i < h.sectionCount; ++i) {
        uint32_t from = h.entryOffset(i), to = h.entryOffset(i - 1);
        std::copy(image.begin() + from, image.begin() + from + kSectionEntrySize, image.begin() + to);
        // Only data that lay behind the archive moved; an entry without data (offset 0) or
        // with data ahead of the archive keeps its offset.
        uint32_t rawOffset = peLoadU32(image, to + kSectionRawOffsetField);
        if (rawOffset >= archive.rawOffset + archive.rawSize)
            peStoreU32(image, to + kSectionRawOffsetField, rawOffset - archive.rawSize);
    }
    // After the moves, the last slot still holds a copy of the last entry, so it is zeroed.
    uint32_t last = h.entryOffset(h.sectionCount - 1);
    std::fill(image.begin() + last, image.begin() + last + kSectionEntrySize, 0);

    // A patchOffset of 0 means no patch. A patch that would run past the image's end is skipped
    // whole, not cut short.
    if (patchOffset > 0 && uint64_t(patchOffset) + patch.size() <= image.size())
        std::copy(patch.begin(), patch.end(), image.begin() + patchOffset);
    return image;
}
