/*
 * Draws a tile map from a ROM as a PNG sheet: the map's entries are read into cells first, and the
 * picture is then painted one row of cells at a time while the PNG is being written. Each cell
 * names a tile address; the tile is decoded at its first use, kept for later cells, then flipped
 * and moved to its palette row before it is painted. A failure ends the command with kExitFailure.
 */
#include "cli/Commands.h"

#include "cli/CommandWorkspace.h"
#include "cli/PaletteFiles.h"
#include "cli/SafeFiles.h"
#include "cli/SheetImage.h"
#include "cli/TileSheet.h"
#include "lib/core/Workspace.h"
#include "lib/editor/MapEntries.h"
#include "lib/tiles/OpenFileSource.h"
#include "lib/tiles/TileCodec.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <unordered_map>

namespace mosak::cli {
namespace {

// The tile's pixels in the mode; a tile before the file's start or past the
// largest offset is blank.
std::array<uint8_t, 64> TileAt(Workspace& ws, const TileSource& rom, int64_t address)
{
    std::array<uint8_t, 64> pixels {};
    if (address < 0 || address > std::numeric_limits<int32_t>::max())
        return pixels;
    // ReadTiles leaves its pixels in the workspace's buffer, which the next tile's read uses
    // again, so they are copied out. The range test above has to come first because the address is
    // narrowed to 32 bits here.
    ReadTiles(ws, rom, static_cast<int32_t>(address), 1);
    std::copy_n(ws.PixelBuffer.begin(), 64, pixels.begin());
    return pixels;
}

} // namespace

int RunMap(const CliOptions& options, std::ostream&, std::ostream& err)
{
    const std::unique_ptr<Workspace> ws = ModeWorkspace(options, err);
    if (!ws)
        return kExitFailure;
    TileMap tileMap = options.Map;
    tileMap.BytesPerTile = ws->CurrentMode().BytesPerTile;
    const SheetLayout layout { tileMap.Width, tileMap.Height, 8, 8 };
    if (const auto refusal = SheetSizeRefusal(layout)) {
        err << "mosak-cli: " << *refusal << '\n';
        return kExitFailure;
    }
    FileHandle file;
    if (const auto refusal = OpenRegularFile(options.RomPath, FileUse::Read, file)) {
        err << "mosak-cli: " << *refusal << '\n';
        return kExitFailure;
    }
    const OpenFileSource rom(file.Handle());
    const int rowSize = PaletteRowSize(ws->CurrentMode().BitsPerPixel);
    const std::vector<MapCell> cells = ReadMap(tileMap, rom);
    // Maps use their tiles again and again: each is decoded once.
    std::unordered_map<int64_t, std::array<uint8_t, 64>> decoded;
    const auto tileAt = [&](int64_t address) -> const std::array<uint8_t, 64>& {
        auto tile = decoded.find(address);
        if (tile == decoded.end())
            tile = decoded.emplace(address, TileAt(*ws, rom, address)).first;
        return tile->second;
    };
    const auto failure = WriteSheetPng(options.OutPath, layout, ws->Palette,
        static_cast<int64_t>(cells.size()), [&](int64_t row, uint8_t* band) {
            for (int64_t column = 0; column < layout.Columns; ++column) {
                // Cells are numbered along the rows: with 32 columns, row 2, column 5 is cell 69.
                // Past the last cell the band keeps the index 0 that WriteSheetPng filled it with.
                const size_t n = static_cast<size_t>(row * layout.Columns + column);
                if (n >= cells.size())
                    break;
                const MapEntry& entry = cells[n].Entry;
                const auto shown = ShownPixels(tileAt(cells[n].TileAddress), entry.FlipX,
                    entry.FlipY, entry.PaletteRow, rowSize);
                PaintCell(band, layout, column, shown.data());
            }
        });
    if (failure) {
        err << "mosak-cli: " << *failure << '\n';
        return kExitFailure;
    }
    return kExitOk;
}

} // namespace mosak::cli
