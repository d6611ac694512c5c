#pragma once
// Compressed blocks that pass every check before decoding (head, checksum) and then fail to
// decode part of the way through, for the tests of what a run does before that is found.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The bytes compressed as the builder does, the token that starts at or after damageAt (when
// there is one) replaced by a copy from before the output's start.
std::vector<uint8_t> compressedWithDamage(const std::string& bytes, size_t damageAt);
