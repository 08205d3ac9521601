#pragma once

#include "lib/core/Bytes.h"
#include "lib/core/ReadResult.h"
#include "lib/palette/ColorSetRecord.h"

#include <string>

namespace mosak {

// The GIMP palette text (".gpl"): "GIMP Palette", optional "Name:" and
// "Columns:" lines, comment lines beginning with "#", then one line per
// colour: red, green and blue, and optionally the colour's name.

// The refusals: no "GIMP Palette" first line, and a line that is neither a
// comment, a "Name:"/"Columns:" line, empty, nor a colour (lineNumber counts
// from 1).
UserMessage GimpHeaderMessage();
UserMessage GimpColorLineMessage(size_t lineNumber);

// The first 256 colours of the file, the rest black; lines after the 256th
// colour are not looked at.
ReadResult<SetColors> ReadGimpPalette(ByteView bytes);

// The file for one set, all 256 colours, 16 to a row, named after the set.
// GIMP reads its palettes' texts as UTF-8, the way the program holds names;
// a line break in the name is written as "?".
Bytes GimpPaletteBytes(const SetColors& colors, const std::string& name);

} // namespace mosak
