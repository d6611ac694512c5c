// The entry point of qsx.exe (-e, see cmake/windows.cmake). The engine as shipped is packed
// (builder/EnginePacker.h): its code and data are in the section ".qpack", and the loader
// maps their sections empty. This code, in a section of its own that stays as linked, unpacks
// them in place, gives each section its protection, and goes on to the process entry. An
// image that was not packed goes on at once.
//
// Nothing here may reach the packed sections before they are unpacked: no C run-time call, no
// constant text, no global object. The only calls out are to the system (the module handle,
// VirtualProtect), through the import table (a section of its own, filled by the loader). The
// decoder's state is in .bss, which the loader maps zeroed and unpacking does not touch.
#include "platform/Win32.h"

#include <new>

#include "archive/format/PackedImage.h"

extern "C" void qsxProcessEntry();

namespace {

QUIV_PACKED_IMAGE_CODE uint32_t u32(const uint8_t* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Eight bytes of a section name, as one number, for comparing without a string call.
QUIV_PACKED_IMAGE_CODE uint64_t nameNumber(const uint8_t* name)
{
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | name[i];
    return v;
}

// The decoder is large (its probabilities): kept out of the stack, in the zeroed data (named,
// or the compiler would give it a section of initialised data).
__attribute__((section(".bss"))) alignas(PackedImageDecoder) uint8_t decoderSpace[sizeof(PackedImageDecoder)];

QUIV_PACKED_IMAGE_CODE void unpackImage()
{
    // The image's own base (not the linker's __ImageBase: the 64-bit compiler reaches such a
    // symbol through a pointer it keeps in .rdata, which is not there yet).
    uint8_t* const base = reinterpret_cast<uint8_t*>(GetModuleHandleA(nullptr));
    const IMAGE_NT_HEADERS* nt =
        reinterpret_cast<const IMAGE_NT_HEADERS*>(base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(nt);
    // ".qpack" and its zero padding, as nameNumber reads it.
    const uint64_t wanted = 0x6B636170712EULL;
    const uint8_t* packed = nullptr;
    for (int i = 0; i < nt->FileHeader.NumberOfSections; ++i, ++section) {
        if (nameNumber(section->Name) == wanted)
            packed = base + section->VirtualAddress;
    }
    if (!packed || u32(packed) != kPackedMagic)
        return;
    const uint32_t count = u32(packed + 4);
    const uint8_t* entry = packed + 8;
    const uint8_t* stream = entry + 12 * count;
    PackedImageDecoder* decoder = new (decoderSpace) PackedImageDecoder(stream + 4, u32(stream));
    for (uint32_t i = 0; i < count; ++i, entry += 12) {
        uint8_t* const at = base + u32(entry);
        const uint32_t bytes = u32(entry + 4);
        // A damaged image cannot run: it ends here, as the loader ends one it cannot map.
        if (!decoder->decode(at, bytes))
            __builtin_trap();
        DWORD old;
        VirtualProtect(at, bytes, u32(entry + 8), &old);
    }
    FlushInstructionCache(GetCurrentProcess(), nullptr, 0);
}

} // namespace

extern "C" QUIV_PACKED_IMAGE_CODE __attribute__((used)) void qsxUnpackEntry()
{
    unpackImage();
    qsxProcessEntry();
}
