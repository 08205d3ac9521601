#pragma once

#include "lib/core/Bytes.h"
#include "lib/core/ReadResult.h"
#include "lib/palette/ColorSetRecord.h"

#include <span>
#include <string_view>
#include <vector>

namespace mosak {

// The colour-set list's own file (".palette"): lines of Windows-1252 text
// ended by CR LF. The header line, the number of sets and an empty line; then
// per set its name, 256 lines "red green blue" in decimal and an empty line.
inline constexpr std::string_view kColorSetTextHeader = "Mosak 2002 palette file";

// The refusal of a file whose first line is not the header, letter case
// included.
UserMessage NotAColorSetTextMessage();

// The sets of the file, at most maxSets of them (the room left in the list).
// The count line is a whole number from 0 to 255; a line that is not (a
// damaged count) reads every complete set the file holds. Fewer sets than the
// count announces are read when the file ends before them, and a set cut
// short is dropped. A colour line is cut at single blanks; its first three fields are
// the components, a missing or empty field giving 0 and a number outside
// 0..255 taken as the nearer end.
ReadResult<std::vector<ColorSetRecord>> ReadColorSetText(ByteView bytes, int maxSets);

// The whole list in the format. A line break in a name, which the format
// cannot hold, is written as "?".
Bytes ColorSetTextBytes(std::span<const ColorSetRecord> sets);

} // namespace mosak
