#pragma once

#include "lib/core/WriteAheadLog.h"
#include "lib/tiles/TileLayout.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace mosak {
struct Workspace;
class TileSource;
} // namespace mosak

namespace mosak::cli {

// Pixels of decoded cells firstCell to firstCell + cells - 1, each cell
// BitmapWidth x BitmapHeight entries in row-major order.
using ChunkVisitor = std::function<void(int64_t firstCell, int cells, const uint8_t* pixels)>;

// Decodes count cells of the workspace's mode from offset onwards of the
// source, as many per ReadTiles call as PixelBuffer holds, handing each chunk
// to the visitor. Past the end of the source a chunk decodes as its own
// ReadTiles call does.
void DecodeInChunks(Workspace& ws, const TileSource& source, int32_t offset, int64_t count,
    const ChunkVisitor& visit);

using TilePixels = std::array<uint8_t, 64>;

// The file bytes that count tiles of the workspace's mode from offset on
// cover, [First, End). A PC Engine sprite cell's bytes spread over its whole
// sprite, past the cell's 32-byte step.
ByteRange TileRunBytes(const Workspace& ws, int32_t offset, int64_t count);

// The writes WriteTiles makes, in order, for the journal of the step.
std::vector<PlannedWrite> TileWritesOf(
    const Workspace& ws, int32_t offset, const std::vector<TilePixels>& tiles);

// Writes tile k at offset + k * BytesPerTile of the source through editor
// slot 0 and stops at the first write that fails. Gives the number of tiles
// written.
size_t WriteTiles(
    Workspace& ws, TileSource& source, int32_t offset, const std::vector<TilePixels>& tiles);

} // namespace mosak::cli
