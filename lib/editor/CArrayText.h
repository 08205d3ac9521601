#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace mosak {

// C source text as the converters write it, one byte per character
// (Windows-1252), lines ending in carriage return and line feed.
//
// The arrays are unsigned short: every value is 16 bits, and they are copied
// as they stand into the 16-bit video and palette memory of the Game Boy
// Advance, where an int array would put a zero half-word after every value.

// "const unsigned short <name>[] = {"
void BeginCArray(std::string& out, std::string_view name);

// The values of one group (a tile, or the whole palette) as "0xABCD, ", a new
// line of two spaces before every perLine-th of them, counted from the
// group's start.
void AppendCValues(std::string& out, std::span<const uint16_t> values, int perLine);

// The closing line " };" and an empty line.
void EndCArray(std::string& out);

} // namespace mosak
