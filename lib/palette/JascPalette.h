#pragma once

#include "lib/core/Bytes.h"
#include "lib/core/ReadResult.h"
#include "lib/palette/ColorSetRecord.h"

namespace mosak {

// The JASC palette text of Paint Shop Pro and many tile tools (".pal"):
// "JASC-PAL", the version "0100", the number of colours, then one line
// "red green blue" per colour, lines ended by CR LF.

// The refusals: no "JASC-PAL" first line, no number of colours, and a
// colour line that is not three numbers of 0..255 (lineNumber counts from 1).
UserMessage JascHeaderMessage();
UserMessage JascCountMessage();
UserMessage JascColorLineMessage(size_t lineNumber);

// The first 256 colours of the file; entries past the announced number, or
// past the end of a file that ends early, are black. Values after the third
// on a line (an alpha some programs add) are not looked at.
ReadResult<SetColors> ReadJascPalette(ByteView bytes);

// The file for one set, all 256 colours.
Bytes JascPaletteBytes(const SetColors& colors);

} // namespace mosak
