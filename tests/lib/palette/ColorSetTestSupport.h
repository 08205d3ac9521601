#pragma once

// Small fixtures for the colour-set and palette-file tests.

#include "lib/core/Bytes.h"
#include "lib/palette/ColorSetRecord.h"

#include <string>
#include <string_view>

namespace mosak::testing {

inline Bytes BytesOf(std::string_view text)
{
    return { text.begin(), text.end() };
}

inline std::string TextOf(const Bytes& bytes)
{
    return { bytes.begin(), bytes.end() };
}

// 256 colours that differ from entry to entry and from seed to seed.
inline SetColors NumberedColors(int seed)
{
    SetColors colors {};
    for (int i = 0; i < 256; ++i)
        colors[i] = MakeColor(i, (seed * 37 + i) & 0xFF, (255 - i + seed) & 0xFF);
    return colors;
}

inline ColorSetRecord NumberedSet(int seed)
{
    return { NumberedColors(seed), "Set " + std::to_string(seed) };
}

// The colour lines of the own format for a set of one colour at entry 0 and
// black elsewhere.
inline std::string BlackLinesAfterFirst(int count = 255)
{
    std::string lines;
    for (int i = 0; i < count; ++i)
        lines += "0 0 0\r\n";
    return lines;
}

} // namespace mosak::testing
