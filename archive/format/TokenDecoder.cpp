/*
 * Decodes tokens one at a time through the BitReader, each chosen by its prefix: 0 is a literal
 * run, 10 a copy, 11 a byte run. Every count passes number and fits before any output is touched.
 * With a null output, a token skips or only counts its bytes instead of writing them.
 */
#include "archive/format/TokenDecoder.h"

#include "archive/format/ArchiveFormat.h"
#include "archive/format/BitReader.h"

#include <cstring>

bool TokenDecoder::run()
{
    while (produced_ < outputLength_) {
        if (!token())
            return false;
    }
    // This is false only when the decoder was built with produced already past outputLength, since
    // no token can pass it.
    return produced_ == outputLength_;
}

bool TokenDecoder::token()
{
    if (bits_.readBit() == 0)
        return literalRun();
    if (bits_.readBit() == 0)
        return copy();
    return byteRun();
}

bool TokenDecoder::number(int base, int step, int bias, int64_t& result)
{
    int32_t value;
    if (!bits_.readNumber(base, step, value))
        return false;
    result = int64_t(value) + bias;
    // Zero and negative counts fail here, so each accepted token moves produced_ forward.
    return result > 0;
}

bool TokenDecoder::literalRun()
{
    int64_t count;
    if (!number(kLiteralCountBase, kLiteralCountStep, kLiteralCountBias, count) || !fits(count))
        return false;
    if (!output_) {
        if (!bits_.bitsLeft(count * 8))
            return false;
        bits_.seekBit(bits_.position() + count * 8);
    } else if (!bits_.readBits(output_ + produced_, count * 8)) {
        return false;
    }
    produced_ += count;
    return true;
}

bool TokenDecoder::copy()
{
    int64_t length, distance;
    if (!number(kCopyLengthBase, kCopyLengthStep, kCopyLengthBias, length) ||
        !number(kCopyDistanceBase, kCopyDistanceStep, kCopyDistanceBias, distance))
        return false;
    const int64_t start = produced_ - distance;
    // start + length > produced_ refuses a copy whose source runs into its own bytes, which is why
    // memcpy can be used. E.g. produced 10, distance 4, length 5 reaches byte 11 and fails.
    if (start < 0 || start + length > produced_ || !fits(length))
        return false;
    if (output_)
        memcpy(output_ + produced_, output_ + start, size_t(length));
    produced_ += length;
    return true;
}

bool TokenDecoder::byteRun()
{
    uint8_t value = 0;
    int64_t count;
    if (!bits_.readBits(&value, 8) ||
        !number(kRunCountBase, kRunCountStep, kRunCountBias, count) || !fits(count))
        return false;
    if (output_)
        memset(output_ + produced_, value, size_t(count));
    produced_ += count;
    return true;
}
