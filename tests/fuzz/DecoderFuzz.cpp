// The block decoder, differentially: the fast decoder (decompressBlock, and FastTokenDecoder
// in steps as the engine's BlockDecoding drives it) against the bit-by-bit reference. Both
// accept the same blocks with the same bytes, stop at the same token, and leave the caller's
// pointer, length and buffer as they were when they fail.
#include "archive/format/ArchiveFormat.h"
#include "archive/format/BitReader.h"
#include "archive/format/Decompressor.h"
#include "archive/format/FastTokenDecoder.h"
#include "archive/format/TokenDecoder.h"
#include "core/OutOfMemory.h"
#include "core/String.h"
#include "tests/fuzz/FuzzCheck.h"

#include <cstring>
#include <vector>

namespace {

// A block announcing more is only decoded when its stream does not produce it (the decoder
// must then fail without allocating it; the fuzzer's and the replay's allocation limit of
// 256 MiB sees it otherwise). One that really produces more is skipped: decoding it six
// times over would only slow the fuzzer down.
constexpr int32_t kMostOutput = 2 << 20;

bool streamProduces(const std::vector<uint8_t>& block, int32_t outputLength)
{
    BitReader bits(block.data(), static_cast<int>(block.size()));
    bits.seekBit(int64_t(kBlockHeadSize) * 8);
    return TokenDecoder(bits, nullptr, outputLength).run();
}

struct Decoded {
    bool ok = false;
    std::vector<uint8_t> bytes;
};

Decoded pointerForm(bool (*decode)(uint8_t*&, int&), const std::vector<uint8_t>& block)
{
    std::vector<uint8_t> copy = block;
    uint8_t* data = copy.data();
    int length = static_cast<int>(copy.size());
    Decoded d;
    d.ok = decode(data, length);
    if (d.ok) {
        d.bytes.assign(data, data + length);
        releaseMemory(data);
    } else {
        FUZZ_CHECK(data == copy.data() && length == static_cast<int>(block.size()));
    }
    FUZZ_CHECK(copy == block);
    return d;
}

// Decoding in steps of step bytes: the answer and the bytes given as final.
Decoded inSteps(const std::vector<uint8_t>& block, int32_t outputLength, int64_t step)
{
    std::vector<uint8_t> output(static_cast<size_t>(outputLength));
    FastTokenDecoder decoder(block.data(), static_cast<int>(block.size()), output.data(), outputLength);
    Decoded d;
    for (;;) {
        const int64_t target = decoder.produced() + step;
        d.ok = decoder.runTo(target);
        if (!d.ok || decoder.produced() == outputLength)
            break;
        FUZZ_CHECK(decoder.produced() >= target);
    }
    d.bytes.assign(output.begin(), output.begin() + decoder.produced());
    return d;
}

// The reference token by token: on failure the bytes before the token that fails.
Decoded reference(const std::vector<uint8_t>& block, int32_t outputLength)
{
    std::vector<uint8_t> output(static_cast<size_t>(outputLength));
    BitReader bits(block.data(), static_cast<int>(block.size()));
    bits.seekBit(int64_t(kBlockHeadSize) * 8);
    TokenDecoder decoder(bits, output.data(), outputLength);
    Decoded d;
    d.ok = decoder.run();
    d.bytes.assign(output.begin(), output.begin() + decoder.produced());
    return d;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    // A copy of exactly the block's size, so that a read past it is seen.
    const std::vector<uint8_t> block(data, data + size);
    int32_t announced = 0;
    const bool head = readBlockHead(block.data(), static_cast<int>(block.size()), announced);
    const bool large = head && announced > kMostOutput;
    if (large && streamProduces(block, announced))
        return 0;

    const Decoded fast = pointerForm(decompressBlock, block);
    const Decoded exact = pointerForm(decompressBlockExact, block);
    FUZZ_CHECK(fast.ok == exact.ok);
    FUZZ_CHECK(fast.bytes == exact.bytes);
    FUZZ_CHECK(!fast.ok || head);

    String buffer(reinterpret_cast<const char*>(block.data()), static_cast<int>(block.size()));
    const bool inPlace = decompressBlock(buffer);
    FUZZ_CHECK(inPlace == exact.ok);
    if (inPlace)
        FUZZ_CHECK(buffer.Length() == announced &&
                   (exact.bytes.empty() || std::memcmp(buffer.Data(), exact.bytes.data(), exact.bytes.size()) == 0));
    else
        FUZZ_CHECK(buffer.Length() == static_cast<int>(block.size()) &&
                   (block.empty() || std::memcmp(buffer.Data(), block.data(), block.size()) == 0));

    if (!head || large)
        return 0;
    const Decoded stop = reference(block, announced);
    FUZZ_CHECK(stop.ok == exact.ok);
    // In the engine's steps and in small ones: the same answer, stopping where the reference does.
    // The small step comes from the block's last byte, at most 4096 steps in all.
    int64_t small = int64_t(1) + (size ? data[size - 1] : 0) * 37;
    if (small < announced / 4096)
        small = announced / 4096;
    for (const int64_t step : {int64_t(1) << 20, small}) {
        const Decoded stepwise = inSteps(block, announced, step);
        FUZZ_CHECK(stepwise.ok == stop.ok);
        FUZZ_CHECK(stepwise.bytes == stop.bytes);
    }
    return 0;
}
