/*
 * Reads the program file's PE headers at fixed offsets to find the archive's section entry, and
 * with it the security directory that a signature fills in. findArchiveSection first checks the PE
 * offset and the section count, then scans the section table. readSecurityEntry runs only once the
 * entry is found. programEnd later uses the certificate fields it stored to tell where a signed
 * file's own bytes end.
 */
#include "archive/portable/ArchiveSection.h"

#include "archive/format/ArchiveFormat.h"

#include <cstring>

namespace {

bool readU16(PositionedReader& file, uint32_t offset, uint32_t& value)
{
    uint8_t b[2];
    if (!file.readAt(offset, b, 2))
        return false;
    value = b[0] | static_cast<uint32_t>(b[1]) << 8;
    return true;
}

// The security directory of the optional header, when it has one and it can be read.
void readSecurityEntry(PositionedReader& file, uint32_t optionalSize, ArchiveSection& section)
{
    uint32_t magic = 0;
    // If the magic cannot be read, the section keeps no security entry and counts as unsigned.
    if (!readU16(file, section.peOffset + kPeOptionalMagicField, magic))
        return;
    const uint32_t entry =
        section.peOffset + kPeSecurityEntryField + (magic == kPe32PlusMagic ? kPe32PlusDirectoryShift : 0);
    uint8_t b[kSecurityEntrySize];
    // The entry must end inside the optional header as its size field gives it, so a shorter
    // optional header has no security directory.
    if (entry + kSecurityEntrySize > section.peOffset + kPeSectionTableBase + optionalSize ||
        !file.readAt(entry, b, kSecurityEntrySize))
        return;
    section.securityEntry = entry;
    section.certificateOffset = loadU32(b);
    section.certificateSize = loadU32(b + 4);
}

} // namespace

uint32_t ArchiveSection::programEnd(uint32_t fileSize) const
{
    // The certificate counts only when it starts at or past the section's raw end and lies wholly
    // in the file. Each check subtracts instead of adding, so no u32 sum wraps. E.g. raw
    // 0x400+0x1000 with a certificate at 0x1400 of 0x200 in 0x1600 bytes gives 0x1400.
    const bool signedBehind = certificateSize != 0 && certificateOffset >= rawOffset &&
                              certificateOffset - rawOffset >= rawSize && certificateOffset <= fileSize &&
                              certificateSize <= fileSize - certificateOffset;
    return signedBehind ? certificateOffset : fileSize;
}

int findArchiveSection(PositionedReader& file, ArchiveSection& section)
{
    uint32_t peOffset = 0;
    if (!readU16(file, kDosPeOffsetField, peOffset) || peOffset < kMinPeOffset || peOffset > kMaxPeOffset)
        return kCorruptPeOffset;
    uint32_t count = 0;
    if (!readU16(file, peOffset + kPeSectionCountField, count) || count < kMinSectionCount ||
        count > kMaxSectionCount)
        return kCorruptSectionCount;
    uint32_t optionalSize = 0;
    if (!readU16(file, peOffset + kPeOptionalSizeField, optionalSize))
        return kNoArchiveSection;   // no table to search

    const uint32_t table = peOffset + kPeSectionTableBase + optionalSize;
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t entry[kSectionEntrySize];
        if (!file.readAt(table + i * kSectionEntrySize, entry, kSectionEntrySize))
            return kNoArchiveSection;
        char name[kSectionNameSize + 1];
        std::memcpy(name, entry, kSectionNameSize);
        name[kSectionNameSize] = 0;
        // name holds the 8 name bytes plus a zero, so strcmp stops even when all 8 bytes are used.
        if (std::strcmp(name, kArchiveSectionName) != 0)
            continue;
        ArchiveSection found;
        found.peOffset = peOffset;
        found.sectionCount = static_cast<int>(count);
        found.tableOffset = table;
        found.index = static_cast<int>(i);
        found.virtualSize = loadU32(entry + 8);
        found.virtualAddress = loadU32(entry + kSectionVirtualAddressField);
        found.rawSize = loadU32(entry + kSectionRawSizeField);
        found.rawOffset = loadU32(entry + kSectionRawOffsetField);
        // This is refused before section is assigned, so the caller's section stays unchanged on
        // this failure as on every other.
        if (found.rawOffset == 0)
            return kCorruptRawOffsetZero;
        readSecurityEntry(file, optionalSize, found);
        section = found;
        return 0;
    }
    return kNoArchiveSection;
}
