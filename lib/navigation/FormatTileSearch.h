#pragma once

#include "lib/core/Progress.h"
#include "lib/navigation/RomSearch.h"
#include "lib/tiles/TileFormat.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace mosak {

class TileSource;

// Every address of the source where a browser cell of the tile format holds
// the 64 pixels (with allVariants also their mirrored, flipped and
// mirrored-and-flipped forms, a form whose bits equal an earlier one's
// reported under the earlier): the covered bits must match, gaps may hold
// anything. Addresses need not be cell-aligned; a cell whose bytes pass the
// end of the source is not a place. Refused for a format whose browser cells
// are not 8 x 8 pixels. The search reports its progress after each block and
// stops when asked to.
ReadResult<TileSearch> FindTileWithFormat(const TileSource& source, const TileFormat& format,
    const std::array<uint8_t, 64>& pixels, bool allVariants = true,
    size_t blockSize = kSearchBlockSize, Progress& progress = Unwatched());

} // namespace mosak
