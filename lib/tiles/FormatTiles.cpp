#include "lib/tiles/FormatTiles.h"

#include "lib/core/Workspace.h"
#include "lib/tiles/TileSource.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <memory>

namespace mosak {
namespace {

// The bytes cells 0 to cells - 1 of a call at address have their bits in.
// Cells show the subcells of one format cell in turn and then move on to the
// next cell, so the extremes lie among the first and the last cells of a
// turn.
ByteRange FormatCallSpan(const TileFormat& format, int64_t address, int cells)
{
    ByteRange span { std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min() };
    const int edge = std::min(cells, format.SubcellCount());
    for (int i = 0; i < edge; ++i) {
        for (const int cell : { i, cells - 1 - i }) {
            const ByteRange range = format.CellSpan(address + int64_t { cell } * format.CellStep());
            span.First = std::min(span.First, range.First);
            span.End = std::max(span.End, range.End);
        }
    }
    return span;
}

// The bytes of range that the source holds: Bytes[i] is the byte at First + i.
struct HeldBytes {
    int64_t First = 0;
    Bytes Data;
};

HeldBytes ReadHeld(const TileSource& source, ByteRange range)
{
    HeldBytes held;
    held.First = std::max<int64_t>(range.First, 0);
    int64_t end = range.End;
    if (const int64_t length = source.Length(); length >= 0)
        end = std::min(end, length);
    if (end <= held.First)
        return held;
    held.Data.resize(static_cast<size_t>(end - held.First));
    const int32_t got
        = source.ReadAt(held.First, held.Data.data(), static_cast<int32_t>(end - held.First));
    held.Data.resize(static_cast<size_t>(std::max(got, 0)));
    return held;
}

// The bytes of range, those the source does not hold (before its start,
// past its end) as 0: a tile written there starts from nothing.
Bytes ReadRange(const TileSource& source, ByteRange range)
{
    Bytes bytes(static_cast<size_t>(std::max<int64_t>(range.End - range.First, 0)));
    const HeldBytes held = ReadHeld(source, range);
    std::copy(held.Data.begin(), held.Data.end(), bytes.begin() + (held.First - range.First));
    return bytes;
}

} // namespace

bool TileFormatFitsModeRecord(const TileFormat& format)
{
    return format.CellStep() >= 1 && format.CellStep() <= std::numeric_limits<int16_t>::max();
}

bool FormatCellsAreTiles(const TileFormat& format)
{
    return format.CellWidth() == 8 && format.CellHeight() == 8;
}

ModeSelection SelectTileFormat(Workspace& ws, const TileFormat& format)
{
    assert(TileFormatFitsModeRecord(format));
    ws.ActiveFormat = std::make_shared<const TileFormat>(format);
    ws.ActiveFormatMode = { format.Name(), static_cast<int16_t>(format.CellStep()),
        static_cast<uint8_t>(format.BitsPerPixel()) };
    ws.ShiftAmount = 0;
    ws.BitmapWidth = static_cast<int16_t>(format.CellWidth());
    ws.BitmapHeight = static_cast<int16_t>(format.CellHeight());
    ModeSelection result;
    result.Limits = { kBrowserSurfaceSide / ws.BitmapWidth, kBrowserSurfaceSide / ws.BitmapHeight };
    // The browser must never be larger than its surface at any redraw.
    ws.MainRows = static_cast<int16_t>(std::min<int>(ws.MainRows, result.Limits.RowsMax));
    ws.MainLines = static_cast<int16_t>(std::min<int>(ws.MainLines, result.Limits.LinesMax));
    result.PalShiftCaption = ShiftCountCaption(ws.CurrentMode().BitsPerPixel);
    result.ShiftMax = ws.CurrentMode().BytesPerTile;
    ws.BrowserFac = static_cast<int32_t>(ws.CurrentMode().BytesPerTile) * ws.MainRows;
    return result;
}

void DecodeFormatCells(const TileFormat& format, const TileSource& source, int64_t address,
    int count, uint8_t* pixels, bool* complete)
{
    if (count <= 0)
        return;
    const HeldBytes held = ReadHeld(source, FormatCallSpan(format, address, count));
    format.DecodeCells(held.Data, held.First, address, count, pixels, complete);
}

void ReadFormatTiles(Workspace& ws, const TileFormat& format, const TileSource& source,
    int32_t address, int16_t count)
{
    if (count <= 0 || format.CellPixels() <= 0)
        return;
    const int cells = std::min<int>(count, kPixelBufferSize / format.CellPixels());
    DecodeFormatCells(
        format, source, address, cells, ws.PixelBuffer.data(), ws.CellComplete.data());
}

EncodedTile EncodeFormatTile(const TileFormat& format, const TileSource& source,
    const std::array<uint8_t, 64>& pixels, int64_t address, std::span<const PlannedWrite> earlier)
{
    EncodedTile tile;
    if (!FormatCellsAreTiles(format))
        return tile;
    const ByteRange span = format.CellSpan(address);
    Bytes old = ReadRange(source, span);
    for (const PlannedWrite& write : earlier) {
        for (size_t i = 0; i < write.New.size(); ++i) {
            const int64_t at = write.Offset + static_cast<int64_t>(i);
            if (at >= span.First && at < span.End)
                old[static_cast<size_t>(at - span.First)] = write.New[i];
        }
    }
    for (const PlannedWrite& run : format.CellWrites(address, pixels.data(), old, span.First)) {
        for (size_t i = 0; i < run.New.size(); ++i) {
            assert(tile.Count < kMaxEncodedTileBytes);
            tile.Bytes[static_cast<size_t>(tile.Count)] = run.New[i];
            tile.Offsets[static_cast<size_t>(tile.Count)] = run.Offset + static_cast<int64_t>(i);
            ++tile.Count;
        }
    }
    return tile;
}

} // namespace mosak
