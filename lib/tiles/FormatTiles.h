#pragma once

#include "lib/core/WriteAheadLog.h"
#include "lib/tiles/ModeTable.h"
#include "lib/tiles/TileCodec.h"
#include "lib/tiles/TileFormat.h"

#include <array>
#include <cstdint>
#include <span>

namespace mosak {

struct Workspace;
class TileSource;

// A tile format of the user's own chosen in the Modes list in place of a
// built-in mode: the browser's cells become the format's browser cells (their
// size in BitmapWidth and BitmapHeight), the shift goes back to 0, and the
// bytes per tile, the depth and the name come from the format (CurrentMode).
// The caller sets its controls from the result and refreshes the views, as
// after SelectMode, which goes back to a built-in mode.
ModeSelection SelectTileFormat(Workspace& ws, const TileFormat& format);

// Whether a format's bytes per tile fit the mode record's 16 bits: a format
// that does not is never made current.
bool TileFormatFitsModeRecord(const TileFormat& format);

// Whether the format's browser cells are the editor's 8 x 8 tiles. Only such
// cells are copied into the editor's slots as tiles and written back; cells
// of another size are shown, as Bitmap Mode's are, and never written.
bool FormatCellsAreTiles(const TileFormat& format);

// count browser cells from address of the source, with one read of their
// whole span: cell n into pixels + n * CellPixels(), and into complete[n]
// whether the source held all of its bytes (the missing bits read as 0).
void DecodeFormatCells(const TileFormat& format, const TileSource& source, int64_t address,
    int count, uint8_t* pixels, bool* complete);

// ReadTiles with a format: count browser cells from address of the source
// into PixelBuffer (CellPixels entries each), with one read of the whole
// span; cells that would pass PixelBuffer are not decoded. CellComplete says
// for each cell whether the file held all of its bytes: the others (past the
// end of the file) decode their missing bits as 0 and are shown in the
// non-copied colour.
void ReadFormatTiles(Workspace& ws, const TileFormat& format, const TileSource& source,
    int32_t address, int16_t count);

// The bytes that writing pixels into the browser cell at address changes, as
// the source holds them with the cell's bits put in (read, modify, write):
// gaps and the bits of other cells keep their values, so a byte shared with
// another cell is written back with that cell's bits as they were. Bytes the
// writes in earlier will have changed are taken as those writes leave them,
// so that a save that plans all its tiles before the first write keeps each
// one. Nothing when the format's cells are not tiles.
EncodedTile EncodeFormatTile(const TileFormat& format, const TileSource& source,
    const std::array<uint8_t, 64>& pixels, int64_t address,
    std::span<const PlannedWrite> earlier = {});

} // namespace mosak
