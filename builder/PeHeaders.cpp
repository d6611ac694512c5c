/*
 * Reads and checks the headers of a PE image held in a byte vector, and gives bounds-checked
 * little-endian loads and stores into it. readPeHeaders checks the DOS header, PE signature,
 * optional header magic and alignments, then reads the security directory entry and the section
 * table. withoutSignatureFields and programEnd work from the PeHeaders it returns.
 */
#include "builder/PeHeaders.h"

#include "archive/format/ArchiveFormat.h"
#include "archive/portable/ArchiveSection.h"

#include <stdexcept>

namespace {

constexpr uint16_t kPe32Magic = 0x10B;
constexpr int kSectionAlignmentField = 56;     // optional header + 32
constexpr int kFileAlignmentField = 60;        // optional header + 36
constexpr int kSizeOfHeadersField = 84;        // optional header + 60
constexpr int kMinOptionalSize = 64;           // up to and including SizeOfHeaders

void need(const std::vector<uint8_t>& image, size_t offset, size_t count)
{
    // The first test keeps size - offset from wrapping below zero. For example, with size 10,
    // offset 8 and count 4, only 2 bytes remain, so it throws.
    if (offset > image.size() || image.size() - offset < count)
        throw std::out_of_range("PE image: read past the end at offset " + std::to_string(offset));
}

[[noreturn]] void refuse(const std::string& why)
{
    throw std::runtime_error("not a usable PE executable: " + why);
}

} // namespace

uint16_t peLoadU16(const std::vector<uint8_t>& image, size_t offset)
{
    need(image, offset, 2);
    // Little-endian: the first byte is the low one. Both bytes are promoted to int before the
    // shift.
    return static_cast<uint16_t>(image[offset] | image[offset + 1] << 8);
}

uint32_t peLoadU32(const std::vector<uint8_t>& image, size_t offset)
{
    need(image, offset, 4);
    return loadU32(image.data() + offset);
}

void peStoreU16(std::vector<uint8_t>& image, size_t offset, uint16_t value)
{
    need(image, offset, 2);
    image[offset] = static_cast<uint8_t>(value);
    image[offset + 1] = static_cast<uint8_t>(value >> 8);
}

void peStoreU32(std::vector<uint8_t>& image, size_t offset, uint32_t value)
{
    need(image, offset, 4);
    storeU32(image.data() + offset, value);
}

PeHeaders readPeHeaders(const std::vector<uint8_t>& image)
{
    if (image.size() < 64 || image[0] != 'M' || image[1] != 'Z')
        refuse("no DOS header");
    PeHeaders h;
    h.peOffset = peLoadU32(image, kDosPeOffsetField);
    // Requires the 24 bytes before the optional header plus the 64 optional-header bytes read
    // below to lie inside the file. The subtraction form cannot overflow.
    if (h.peOffset > image.size() || image.size() - h.peOffset < 24 + kMinOptionalSize)
        refuse("the PE header lies beyond the file");
    if (peLoadU32(image, h.peOffset) != 0x00004550u)
        refuse("no PE signature");
    h.sectionCount = peLoadU16(image, h.peOffset + kPeSectionCountField);
    h.optionalSize = peLoadU16(image, h.peOffset + kPeOptionalSizeField);
    if (h.optionalSize < kMinOptionalSize)
        refuse("optional header too small");
    uint16_t magic = peLoadU16(image, h.peOffset + kPeOptionalMagicField);
    if (magic != kPe32Magic && magic != kPe32PlusMagic)
        refuse("unknown optional header magic");
    h.pe32Plus = magic == kPe32PlusMagic;
    h.sizeOfInitializedData = peLoadU32(image, h.peOffset + kPeInitializedDataField);
    h.sectionAlignment = peLoadU32(image, h.peOffset + kSectionAlignmentField);
    h.fileAlignment = peLoadU32(image, h.peOffset + kFileAlignmentField);
    h.sizeOfImage = peLoadU32(image, h.peOffset + kPeImageSizeField);
    h.sizeOfHeaders = peLoadU32(image, h.peOffset + kSizeOfHeadersField);
    // v & (v - 1) clears the lowest set bit, so only a single set bit leaves 0: 0x200 & 0x1FF ==
    // 0, while 0x300 & 0x2FF == 0x200. Zero is refused explicitly.
    auto powerOfTwo = [](uint32_t v) { return v != 0 && (v & (v - 1)) == 0; };
    if (!powerOfTwo(h.fileAlignment) || !powerOfTwo(h.sectionAlignment) || h.sectionAlignment < h.fileAlignment)
        refuse("bad file or section alignment");
    h.tableOffset = h.peOffset + kPeSectionTableBase + h.optionalSize;
    // Bounds the section table by sizeOfHeaders, which itself must lie within the image. The name
    // loop below indexes image without need, so it relies on this check.
    if (h.sizeOfHeaders > image.size() || h.entryOffset(h.sectionCount) > h.sizeOfHeaders)
        refuse("the section table does not fit in the headers");
    const uint32_t security =
        h.peOffset + kPeSecurityEntryField + (h.pe32Plus ? kPe32PlusDirectoryShift : 0);
    // The entry is read only when it ends before the section table, that is, inside the optional
    // header's declared size. Otherwise securityEntry and the certificate fields are left as
    // PeHeaders sets them.
    if (security + kSecurityEntrySize <= h.tableOffset) {
        h.securityEntry = security;
        h.certificateOffset = peLoadU32(image, security);
        h.certificateSize = peLoadU32(image, security + 4);
    }
    for (int i = 0; i < h.sectionCount; ++i) {
        uint32_t at = h.entryOffset(i);
        PeSectionEntry e;
        // A name ends at its first zero byte, or after kSectionNameSize bytes when it has none.
        for (int k = 0; k < kSectionNameSize && image[at + k] != 0; ++k)
            e.name.push_back(static_cast<char>(image[at + k]));
        e.virtualSize = peLoadU32(image, at + 8);
        e.virtualAddress = peLoadU32(image, at + kSectionVirtualAddressField);
        e.rawSize = peLoadU32(image, at + kSectionRawSizeField);
        e.rawOffset = peLoadU32(image, at + kSectionRawOffsetField);
        e.characteristics = peLoadU32(image, at + 36);
        h.sections.push_back(e);
    }
    return h;
}

std::vector<uint8_t> withoutSignatureFields(const std::vector<uint8_t>& image, const PeHeaders& headers, size_t end)
{
    // Copies only the first end bytes, so end must not exceed image.size().
    std::vector<uint8_t> copy(image.begin(), image.begin() + static_cast<long>(end));
    // Each field is zeroed only when it lies entirely inside the copy. A shorter end leaves the
    // copy as read.
    if (headers.peOffset + kPeChecksumField + 4u <= end)
        peStoreU32(copy, headers.peOffset + kPeChecksumField, 0);
    if (headers.securityEntry != 0 && headers.securityEntry + kSecurityEntrySize <= end) {
        peStoreU32(copy, headers.securityEntry, 0);
        peStoreU32(copy, headers.securityEntry + 4, 0);
    }
    return copy;
}

size_t programEnd(const PeHeaders& headers, const PeSectionEntry& archive, size_t fileSize)
{
    // Sizes beyond 32 bits are returned unchanged, because ArchiveSection::programEnd takes a
    // uint32_t.
    if (fileSize > 0xFFFFFFFFu)
        return fileSize;
    ArchiveSection s;
    s.rawOffset = archive.rawOffset;
    s.rawSize = archive.rawSize;
    s.certificateOffset = headers.certificateOffset;
    s.certificateSize = headers.certificateSize;
    return s.programEnd(static_cast<uint32_t>(fileSize));
}
