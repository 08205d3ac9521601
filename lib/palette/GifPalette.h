#pragma once

#include "lib/core/Bytes.h"
#include "lib/core/Color.h"
#include "lib/core/ReadResult.h"
#include "lib/palette/PaletteImport.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace mosak {

// Entry k is 2^k as a signed 32-bit number: entry 31 is -2,147,483,648, the
// value with only bit 31 set.
constexpr std::array<int32_t, 32> PowersOfTwo()
{
    std::array<int32_t, 32> powers {};
    for (size_t k = 0; k < 31; ++k)
        powers[k] = int32_t { 1 } << k;
    powers[31] = INT32_MIN;
    return powers;
}

// value shifted right by n bits with zeros coming in from the left: n below
// 1 gives value, n above 31 gives 0.
int32_t ShiftRight(int32_t value, int n);

// The colour table a GIF file holds: GifLastIndex + 1 entries.
struct GifPalette {
    uint16_t GifLastIndex = 0;
    std::vector<Color> GifColorTable;
};

// Refusals are titled "Gif Read Error" with the exclamation icon.
constexpr const char* kGifReadErrorTitle = "Gif Read Error";

// The global colour table of a GIF file, or, when it has none, the local
// colour table of its first image. A table cut short by the end of the file
// keeps its announced size; the missing entries are black.
ReadResult<GifPalette> ReadGifPalette(ByteView bytes);

// Load dialog entry "Gif Image (*.gif)". A full list is only refreshed. A
// refused file leaves its message and no refresh; a read one becomes a set
// named after the file (without its folder), entries past the table black.
PaletteImport ImportGif(const std::string& path, int setCount);

} // namespace mosak
