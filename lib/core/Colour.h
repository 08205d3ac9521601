#pragma once

#include <cstdint>

namespace mosak {

// A 24-bit RGB value packed as red + 256 * green + 65536 * blue, the way every
// stored palette, colour set and setting of the program holds colours.
using Colour = int32_t;

constexpr Colour MakeColour(int red, int green, int blue)
{
    return red + 256 * green + 65536 * blue;
}
constexpr int RedOf(Colour c)
{
    return c & 0xFF;
}
constexpr int GreenOf(Colour c)
{
    return (c >> 8) & 0xFF;
}
constexpr int BlueOf(Colour c)
{
    return (c >> 16) & 0xFF;
}

constexpr Colour kBlack = 0;
constexpr Colour kWhite = MakeColour(255, 255, 255);

} // namespace mosak
