/*
 * Appends one section to a copy of a PE image, for the installer's archive. The constructor keeps
 * the image and reads its headers once, and each call copies that image, so one writer can make
 * several results. addSectionHead checks the free table slot and places the section after every
 * section's virtual end and after the end of the file. It writes the entry and three header
 * totals; addSection then appends the data and zero-pads it to the raw size.
 */
#include "builder/PeSectionWriter.h"

#include "archive/format/ArchiveFormat.h"

#include <algorithm>
#include <stdexcept>

namespace {

constexpr uint32_t kSectionCharacteristics = 0x40000040u;   // initialised data, readable

// Example: 0x5234 with alignment 0x1000 gives 0x6000, and an aligned value stays as it is;
// alignment must be non-zero.
uint64_t alignUp(uint64_t value, uint32_t alignment)
{
    return (value + alignment - 1) / alignment * alignment;
}

} // namespace

// image_ is declared before headers_, so readPeHeaders reads the moved-in copy, not the moved-from
// parameter.
PeSectionWriter::PeSectionWriter(std::vector<uint8_t> image)
    : image_(std::move(image)), headers_(readPeHeaders(image_))
{
}

std::vector<uint8_t> PeSectionWriter::addSection(const std::string& name, const std::vector<uint8_t>& data,
                                                 Placement* placement) const
{
    Placement where;
    std::vector<uint8_t> out = addSectionHead(name, data.size(), &where);
    out.insert(out.end(), data.begin(), data.end());
    // The data starts at rawOffset because the result of addSectionHead ends there; 10 bytes of
    // data with alignment 0x1000 gain 0xFF6 zero bytes.
    out.resize(size_t(where.rawOffset) + where.rawSize, 0);
    if (placement)
        *placement = where;
    return out;
}

std::vector<uint8_t> PeSectionWriter::addSectionHead(const std::string& name, size_t dataSize,
                                                     Placement* placement) const
{
    if (name.empty() || name.size() > static_cast<size_t>(kSectionNameSize))
        throw std::invalid_argument("section name must be 1 to 8 bytes: \"" + name + "\"");
    const PeHeaders& h = headers_;

    // The new entry must lie in the headers, ahead of every section's data, on zero bytes.
    uint32_t slot = h.entryOffset(h.sectionCount);
    uint64_t limit = h.sizeOfHeaders;
    for (const PeSectionEntry& s : h.sections)
        if (s.rawOffset != 0 && s.rawSize != 0)
            limit = std::min<uint64_t>(limit, s.rawOffset);
    // The zero test runs only when the entry fits below limit, and the sum is taken in 64 bits.
    bool room = slot + uint64_t(kSectionEntrySize) <= limit &&
                std::all_of(image_.begin() + slot, image_.begin() + slot + kSectionEntrySize,
                            [](uint8_t b) { return b == 0; });
    if (!room)
        throw std::runtime_error("the engine's headers have no room for one more section header (" +
                                 std::to_string(h.sectionCount) + " sections, headers end at " +
                                 std::to_string(limit) + ", the new entry would end at " +
                                 std::to_string(slot + kSectionEntrySize) +
                                 "); link the engine with larger headers");

    uint64_t imageEnd = h.sizeOfImage;
    for (const PeSectionEntry& s : h.sections)
        imageEnd = std::max<uint64_t>(imageEnd, uint64_t(s.virtualAddress) + std::max(s.virtualSize, s.rawSize));
    // Example: virtual end 0x5234, section alignment 0x1000, a 3000-byte file and file alignment
    // 0x200 give address 0x6000 and file offset 3072.
    uint64_t virtualAddress = alignUp(imageEnd, h.sectionAlignment);
    uint64_t rawOffset = alignUp(image_.size(), h.fileAlignment);
    // An empty payload still takes one section alignment unit, because of the max with 1.
    uint64_t rawSize = alignUp(std::max<size_t>(dataSize, 1), h.sectionAlignment);
    if (rawOffset + rawSize > 0xFFFFFFFFu || virtualAddress + rawSize > 0xFFFFFFFFu ||
        h.sizeOfInitializedData + rawSize > 0xFFFFFFFFu)
        throw std::runtime_error("the installer would pass 4 GiB");

    std::vector<uint8_t> out(image_);
    out.resize(rawOffset, 0);

    // Name bytes past the name stay zero from the check above; offset 8 is the virtual size, set
    // to the raw size, and offset 36 is the characteristics.
    std::copy(name.begin(), name.end(), out.begin() + slot);
    peStoreU32(out, slot + 8, static_cast<uint32_t>(rawSize));
    peStoreU32(out, slot + kSectionVirtualAddressField, static_cast<uint32_t>(virtualAddress));
    peStoreU32(out, slot + kSectionRawSizeField, static_cast<uint32_t>(rawSize));
    peStoreU32(out, slot + kSectionRawOffsetField, static_cast<uint32_t>(rawOffset));
    peStoreU32(out, slot + 36, kSectionCharacteristics);

    peStoreU16(out, h.peOffset + kPeSectionCountField, static_cast<uint16_t>(h.sectionCount + 1));
    peStoreU32(out, h.peOffset + kPeInitializedDataField, static_cast<uint32_t>(h.sizeOfInitializedData + rawSize));
    peStoreU32(out, h.peOffset + kPeImageSizeField, static_cast<uint32_t>(virtualAddress + rawSize));

    if (placement) {
        placement->index = h.sectionCount;
        placement->virtualAddress = static_cast<uint32_t>(virtualAddress);
        placement->rawOffset = static_cast<uint32_t>(rawOffset);
        placement->rawSize = static_cast<uint32_t>(rawSize);
    }
    return out;
}
