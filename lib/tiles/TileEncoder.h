#pragma once

#include "lib/tiles/TileCodec.h"
#include "lib/tiles/TileLayout.h"

#include <array>
#include <cstdint>

namespace mosak {

// The exact inverse of the decoding for pixel values within the depth; values
// beyond it reduced as the layout says. Nothing for a layout that is not
// written (Bitmap Mode).
EncodedTile EncodeCell(
    const CellFormat& format, const std::array<uint8_t, 64>& pixels, int64_t cellAddress);

} // namespace mosak
