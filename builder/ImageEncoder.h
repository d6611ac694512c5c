#pragma once
// ImageEncoder: the compressed stream of a packed engine image (archive/format/PackedImage.h).

#include <cstdint>
#include <vector>

// The stream of the pieces, one after the other: PackedImageDecoder, given the stream, decodes
// piece i from its i-th call with the piece's size. No match reaches out of its piece.
std::vector<uint8_t> packImageBytes(const std::vector<std::vector<uint8_t>>& pieces);
