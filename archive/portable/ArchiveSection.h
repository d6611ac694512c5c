#pragma once
// ArchiveSection: where the program's own file keeps its archive section, found by walking
// its PE headers.

#include "archive/portable/PositionedReader.h"

#include <cstdint>

struct ArchiveSection {
    uint32_t peOffset = 0;         // the PE header's file offset (16 bits at 0x3C)
    int sectionCount = 0;          // the PE header's section count
    uint32_t tableOffset = 0;      // file offset of the section table
    int index = 0;                 // the archive's entry in the table
    uint32_t virtualAddress = 0;   // entry offset 12
    uint32_t virtualSize = 0;      // entry offset 8
    uint32_t rawSize = 0;          // entry offset 16
    uint32_t rawOffset = 0;        // entry offset 20
    uint32_t securityEntry = 0;    // file offset of the security directory; 0: the optional
                                   // header has none
    uint32_t certificateOffset = 0; // what the security directory names: the certificate
    uint32_t certificateSize = 0;   // table of a signature (0, 0 when unsigned)

    // The bytes of the section that the loader maps: its virtual size, or its raw size when
    // the virtual size is 0.
    uint32_t mappedSize() const { return virtualSize ? virtualSize : rawSize; }

    // Where the program's own bytes end in a file of fileSize bytes: at its signature's
    // certificate table when the security directory names one that lies behind the archive
    // section's data and within the file (signing appends it there); else at fileSize. A
    // signed installer's multi-volume data and its uninstaller image stop there.
    uint32_t programEnd(uint32_t fileSize) const;
};

// findArchiveSection's result when the headers are sound but no entry is named ".quiv".
constexpr int kNoArchiveSection = -1;

// Walks the PE headers through file: the u16 PE-header offset at 0x3C (a failed read or a
// value outside 64..4096: kCorruptPeOffset), the u16 section count at +6 (failed read or
// outside 4..99: kCorruptSectionCount), the u16 optional header size at +20, then the 40-byte
// table entries from +24 + that size, until one whose 8 name bytes are exactly ".quiv" (case
// matters; an entry that cannot be read ends the search). For that entry a raw-data offset of
// 0 gives kCorruptRawOffsetZero. The security directory is read too (the optional header's
// magic tells where it lies; one that cannot be read counts as absent). Returns 0 with
// section filled, kNoArchiveSection, or the corrupt code; section is changed only on success.
int findArchiveSection(PositionedReader& file, ArchiveSection& section);
