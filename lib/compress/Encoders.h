#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace mosak {

// The bodies of the streams Compress writes, after the 4-byte header, not
// padded. Each finds the shortest body its kind can hold for the data.

// LZ77 (lz11 false: copies of 3 to 18 bytes, never from the byte just
// written) and LZ 11h (lz11 true: copies of 3 to 0x10110 bytes from 1 to
// 4096 back).
void AppendLzBody(std::vector<uint8_t>& out, std::span<const uint8_t> data, bool lz11);
void AppendRleBody(std::vector<uint8_t>& out, std::span<const uint8_t> data);
// The tree, padded so that the bit stream starts on a 4-byte boundary, and
// the bit stream in whole 32-bit words.
void AppendHuffmanBody(std::vector<uint8_t>& out, std::span<const uint8_t> data, bool fourBit);

} // namespace mosak
