#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace mosak {

// The decoder stores eight pixels of a row as one 64-bit word, pixel 0 in the
// byte at the lowest address.
static_assert(std::endian::native == std::endian::little);

using UnpackTable = std::array<uint64_t, 256>;

// One file byte holding 8 / bits pixels of bits each -> those pixels, pixel i
// in byte i of the result, the remaining bytes 0. MSB-first puts pixel 0 in the
// top bits of the file byte, LSB-first in the bottom bits.
constexpr UnpackTable MakeUnpackTable(int bits, bool lsbFirst)
{
    UnpackTable table {};
    const int perByte = 8 / bits;
    const int mask = (1 << bits) - 1;
    for (int value = 0; value < 256; ++value) {
        uint64_t pixels = 0;
        for (int i = 0; i < perByte; ++i) {
            const int shift = lsbFirst ? i * bits : 8 - bits - i * bits;
            pixels |= static_cast<uint64_t>((value >> shift) & mask) << (8 * i);
        }
        table[static_cast<size_t>(value)] = pixels;
    }
    return table;
}

// A plane byte -> its eight pixel bits, column 0 from the most significant bit.
inline constexpr UnpackTable kPlaneBits = MakeUnpackTable(1, false);

inline constexpr UnpackTable kTwoBitMsbFirst = MakeUnpackTable(2, false);
inline constexpr UnpackTable kTwoBitLsbFirst = MakeUnpackTable(2, true);
inline constexpr UnpackTable kFourBitMsbFirst = MakeUnpackTable(4, false);
inline constexpr UnpackTable kFourBitLsbFirst = MakeUnpackTable(4, true);
inline constexpr UnpackTable kEightBit = MakeUnpackTable(8, false);

constexpr const UnpackTable& UnpackTableFor(int bits, bool lsbFirst)
{
    switch (bits) {
    case 1:
        return kPlaneBits;
    case 2:
        return lsbFirst ? kTwoBitLsbFirst : kTwoBitMsbFirst;
    case 4:
        return lsbFirst ? kFourBitLsbFirst : kFourBitMsbFirst;
    default:
        return kEightBit;
    }
}

} // namespace mosak
