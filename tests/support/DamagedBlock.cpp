/*
 * Builds a compressed block token by token: a head with the magic and the input's true length,
 * then the builder's tokens, except that the first token starting at or after damageAt becomes a
 * 4-byte copy reaching back further than the output's start.
 */
#include "tests/support/DamagedBlock.h"

#include "archive/format/ArchiveFormat.h"
#include "builder/BitWriter.h"
#include "builder/BlockWriter.h"
#include "builder/Compressor.h"

std::vector<uint8_t> compressedWithDamage(const std::string& bytes, size_t damageAt)
{
    const uint8_t* data = reinterpret_cast<const uint8_t*>(bytes.data());
    std::vector<uint8_t> head(kBlockHeadSize);
    storeU32(head.data(), kBlockMagic);
    storeU32(head.data() + kBlockOutputLengthOffset, static_cast<uint32_t>(bytes.size()));
    BitWriter bits(head);
    uint32_t produced = 0;
    bool damaged = false;
    for (CompressedToken t : Compressor().parse(data, bytes.size())) {
        if (!damaged && produced >= damageAt) {
            // The distance is produced + 5: at produced 10 it is 15, five bytes before the
            // output's start.
            t = CompressedToken::copy(4, produced + 5);
            damaged = true;
        }
        writeToken(bits, data + produced, t);
        produced += t.length;
    }
    return bits.take();
}
