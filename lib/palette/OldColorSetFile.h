#pragma once

#include "lib/core/Bytes.h"
#include "lib/core/ReadResult.h"
#include "lib/palette/ColorSetRecord.h"

#include <span>
#include <vector>

namespace mosak {

// The older binary colour-set file (".mop"): the letters "MOP", then the sets
// one after the other, each its Windows-1252 name, a zero byte, and 256 times
// red, green, blue. There is no count: the end of the file ends the list.

// The refusal of a file that does not begin with "MOP".
UserMessage NotAnOldColorSetFileMessage();

// The complete sets of the file, at most 255; a set cut short by the end of
// the file is dropped.
ReadResult<std::vector<ColorSetRecord>> ReadOldColorSetFile(ByteView bytes);

// The whole list in the format. A zero character in a name would end it
// early, so it is written as "?".
Bytes OldColorSetFileBytes(std::span<const ColorSetRecord> sets);

} // namespace mosak
