#pragma once

#include "lib/core/Bytes.h"
#include "lib/core/ReadResult.h"
#include "lib/palette/ColorSetRecord.h"

#include <cstddef>

namespace mosak {

// The Tile Layer DOS palette: 16 entries of red, green and blue, each a 6-bit
// VGA value 0..63, and nothing else.
constexpr size_t kTileLayerPaletteSize = 48;

// A VGA value as an 8-bit component: v * 4.1 cut to an integer, so that 62
// still stays below 255, which only 63 and above reach.
int TileLayerComponent(uint8_t value);

// Entries 0..15 from the file, 16..255 black. No file is refused: its length
// is not examined, and bytes the file does not have read as 0.
ReadResult<SetColors> ReadTileLayerPalette(ByteView bytes);

// Entries 0..15, each component div 4.
Bytes TileLayerPaletteBytes(const SetColors& colors);

} // namespace mosak
