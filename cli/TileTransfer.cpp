#include "cli/TileTransfer.h"

#include "cli/TileSheet.h"
#include "lib/core/Workspace.h"
#include "lib/tiles/TileCodec.h"
#include "lib/tiles/TileSource.h"

#include <algorithm>

namespace mosak::cli {

void DecodeInChunks(Workspace& ws, const TileSource& source, int32_t offset, int64_t count,
    const ChunkVisitor& visit)
{
    const int cellPixels = ws.BitmapWidth * ws.BitmapHeight;
    const int64_t step = ws.CurrentMode().BytesPerTile;
    const int chunk = TilesPerChunk(cellPixels);
    for (int64_t first = 0; first < count; first += chunk) {
        const int cells = static_cast<int>(std::min<int64_t>(chunk, count - first));
        const auto address = static_cast<int32_t>(offset + first * step);
        ReadTiles(ws, source, address, static_cast<int16_t>(cells));
        visit(first, cells, ws.PixelBuffer.data());
    }
}

ByteRange TileRunBytes(const Workspace& ws, int32_t offset, int64_t count)
{
    const CellFormat format = ResolveCellFormat(ws);
    // Cell ranges move on by a fixed step, sprite quadrants by a sprite every
    // four cells: the run's ends lie among its first and its last four cells.
    constexpr int kEdge = 4;
    if (count <= 2 * kEdge)
        return CallSpan(format, offset, static_cast<int>(count));
    const ByteRange head = CallSpan(format, offset, kEdge);
    const ByteRange tail = CallSpan(format, offset + (count - kEdge) * format.Step, kEdge);
    return { std::min(head.First, tail.First), std::max(head.End, tail.End) };
}

std::vector<PlannedWrite> TileWritesOf(
    const Workspace& ws, int32_t offset, const std::vector<TilePixels>& tiles)
{
    const int64_t step = ws.CurrentMode().BytesPerTile;
    std::vector<PlannedWrite> writes;
    for (size_t k = 0; k < tiles.size(); ++k)
        AddTileWrites(
            ws, tiles[k], static_cast<int32_t>(offset + static_cast<int64_t>(k) * step), writes);
    return writes;
}

size_t WriteTiles(
    Workspace& ws, TileSource& source, int32_t offset, const std::vector<TilePixels>& tiles)
{
    const int64_t step = ws.CurrentMode().BytesPerTile;
    for (size_t k = 0; k < tiles.size(); ++k) {
        ws.EditorSlots[0].Pixels = tiles[k];
        const auto address = static_cast<int32_t>(offset + static_cast<int64_t>(k) * step);
        if (!WriteTile(ws, source, address, 0))
            return k;
    }
    return tiles.size();
}

} // namespace mosak::cli
