#pragma once

#include <cstdint>

namespace mosak {

// A 24-bit RGB value packed as red + 256 * green + 65536 * blue, the way every
// stored palette, colour set and setting of the program holds colours.
using Color = int32_t;

constexpr Color MakeColor(int red, int green, int blue)
{
    return red + 256 * green + 65536 * blue;
}
constexpr int RedOf(Color c)
{
    return c & 0xFF;
}
constexpr int GreenOf(Color c)
{
    return (c >> 8) & 0xFF;
}
constexpr int BlueOf(Color c)
{
    return (c >> 16) & 0xFF;
}

constexpr Color kBlack = 0;
constexpr Color kWhite = MakeColor(255, 255, 255);

} // namespace mosak
