#include "builder/BlockPieces.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>

namespace {

const uint8_t* bytesOf(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

} // namespace

TEST(BlockPieces, JoinTheirLiteralRunsAcrossTheCutsInMemoryOrInTheFile)
{
    // One list, cut anywhere (through a literal run, around a copy, an empty piece, literals
    // alone): the pieces give the block of the list whose neighbouring literal runs are one,
    // whether they stay in memory, all go to the temporary file or some do.
    const std::string data = "ABCDEFGHABCDEFGHQRS";
    using T = CompressedToken;
    const std::vector<uint8_t> whole =
        writeBlock(bytesOf(data), data.size(), {T::literals(8), T::copy(8, 8), T::literals(3)});
    const std::vector<std::vector<std::vector<T>>> cuts = {
        {{T::literals(3)}, {T::literals(5), T::copy(8, 8)}, {T::literals(2)}, {T::literals(1)}},
        {{T::literals(8)}, {T::copy(8, 8)}, {T::literals(3)}},
        {{}, {T::literals(8), T::copy(8, 8), T::literals(3)}, {}},
        {{T::literals(1)}, {T::literals(1)}, {T::literals(6), T::copy(8, 8), T::literals(1)}, {T::literals(2)}},
    };
    for (size_t budget : {SIZE_MAX, size_t(0), size_t(4)}) {
        for (size_t c = 0; c < cuts.size(); ++c) {
            BlockPieces pieces(cuts[c].size(), budget);
            size_t pos = 0;
            for (size_t i = 0; i < cuts[c].size(); ++i) {
                BlockPiece piece = writeBlockPiece(bytesOf(data), data.size(), pos, cuts[c][i]);
                pos = piece.end;
                pieces.put(i, std::move(piece));
            }
            EXPECT_EQ(pieces.spilled() > 0, budget != SIZE_MAX) << "cut " << c;
            EXPECT_EQ(whole.size(), pieces.blockSize()) << "cut " << c;
            EXPECT_EQ(whole, pieces.join(data.size())) << "cut " << c << ", budget " << budget;
        }
    }
    // Pieces must cover the input in order.
    BlockPieces gap(2, SIZE_MAX);
    gap.put(0, writeBlockPiece(bytesOf(data), data.size(), 0, {T::literals(8)}));
    gap.put(1, writeBlockPiece(bytesOf(data), data.size(), 9, {T::literals(10)}));
    EXPECT_THROW(gap.join(data.size()), std::invalid_argument);
}
