/*
 * Decodes and encodes sheets whose tiles are placed by a layout rule. LaidOutTiles turns the rule
 * into a list giving each tile's address, column and row, and both directions work from that list.
 * Decoding groups it by row to write the sheet a band at a time; encoding inverts it to pick the
 * tiles out of the image, then journals and writes them in sequence order. Decoding takes the
 * column count from the options, encoding from the image, and the places depend on that count.
 */
#include "cli/LaidOutSheet.h"

#include "cli/CommandWorkspace.h"
#include "cli/Commands.h"
#include "cli/CompressedTiles.h"
#include "cli/EncodeSteps.h"
#include "cli/PaletteFiles.h"
#include "cli/SafeFiles.h"
#include "cli/SheetImage.h"
#include "cli/SheetPng.h"
#include "cli/TileSheet.h"
#include "cli/TileTransfer.h"
#include "lib/core/Workspace.h"
#include "lib/tiles/OpenFileSource.h"
#include "lib/tiles/TileCodec.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <ostream>

namespace mosak::cli {
namespace {

// Addresses are cast to 32 bits further on, which AddressesFit has to allow first.
constexpr int64_t kLargestOffset = std::numeric_limits<int32_t>::max();

bool AddressesFit(const std::vector<LaidOutTile>& tiles)
{
    return std::all_of(tiles.begin(), tiles.end(),
        [](const LaidOutTile& tile) { return tile.Address <= kLargestOffset; });
}

int64_t SheetRows(const std::vector<LaidOutTile>& tiles)
{
    // Row counts from 0, so the height is the largest row plus 1, and 0 without tiles.
    int64_t rows = 0;
    for (const LaidOutTile& tile : tiles)
        rows = std::max(rows, tile.Row + 1);
    return rows;
}

// The layout's tiles of the image, with where each goes, or the reason there
// are none. The ROM is opened first: the file its checks pass is the file
// that is written.
std::optional<std::string> PrepareLaidOutEncode(const CliOptions& options, const Workspace& ws,
    FileHandle& rom, std::unique_ptr<TileSource>& source, std::vector<LaidOutTile>& places,
    std::vector<TilePixels>& tiles)
{
    if (auto refusal = OpenEncodeTarget(options, ws, rom, source))
        return refusal;
    PngRowReader image;
    SheetLayout sheet;
    if (auto refusal = OpenEncodeImage(options.InPath, image, sheet))
        return refusal;
    const int bpp = ws.CurrentMode().BitsPerPixel;
    // Counts what the rule can place inside the image, so that a larger count is refused before
    // tileAt could be indexed with a cell outside the sheet.
    const int64_t inside = LaidOutTilesInside(*options.Layout, sheet.Columns, sheet.Rows, bpp);
    const int64_t count = EncodeCountOf(image, options.Count, inside);
    if (count > inside)
        return "the image holds " + std::to_string(inside) + " tiles laid out as "
            + LayoutRuleWord(*options.Layout) + ", not " + std::to_string(count);
    places = LaidOutTiles(
        *options.Layout, options.Offset, count, ws.CurrentMode().BytesPerTile, bpp, sheet.Columns);
    if (!AddressesFit(places))
        return std::string(kPastLargestOffset);
    // The sequence's tile at each cell of the sheet, read band after band.
    std::vector<int64_t> tileAt(static_cast<size_t>(sheet.Columns * sheet.Rows), -1);
    // Inverts places: in a sheet of 16 columns, tile 2 at column 0 of row 1 sets tileAt[16] to 2.
    // Cells no tile is placed on keep -1.
    for (size_t k = 0; k < places.size(); ++k)
        tileAt[static_cast<size_t>(places[k].Row * sheet.Columns + places[k].Column)]
            = static_cast<int64_t>(k);
    // Sized before the cut, because the image's order may differ from the sequence's and the tiles
    // are then filled in out of turn.
    tiles.assign(places.size(), TilePixels {});
    const CutOutcome cut = CutTiles(image, ws.Palette, sheet.Columns * sheet.Rows,
        [&](int64_t first, std::span<const TilePixels> band) {
            for (size_t n = 0; n < band.size(); ++n) {
                // first counts cells of the sheet, so first + n finds the tile placed there; a
                // cell without one is cut but dropped.
                const int64_t k = tileAt[static_cast<size_t>(first) + n];
                if (k >= 0)
                    tiles[static_cast<size_t>(k)] = band[n];
            }
        });
    if (auto refusal = CutRefusal(cut, options.InPath))
        return refusal;
    int64_t end = 0;
    // The furthest end is sought over all tiles, as the last in sequence need not have the highest
    // address.
    for (const LaidOutTile& place : places)
        end = std::max(end, TileRunBytes(ws, static_cast<int32_t>(place.Address), 1).End);
    return EncodeRunRefusal(options, rom, *source, end);
}

} // namespace

std::vector<LaidOutTile> LaidOutTiles(const LayoutRule& rule, int64_t offset, int64_t count,
    int step, int bitsPerPixel, int64_t columns)
{
    std::vector<LaidOutTile> tiles;
    tiles.reserve(static_cast<size_t>(std::max<int64_t>(count, 0)));
    for (int64_t k = 0; k < count; ++k) {
        const LayoutPlace place = PlaceOfTile(rule, k, bitsPerPixel, static_cast<int>(columns));
        // place.Tile counts tiles from the offset: tile 3 at step 16 from offset 256 lies at 304.
        tiles.push_back({ offset + place.Tile * step, place.Column, place.Row });
    }
    return tiles;
}

int64_t LaidOutTilesInside(const LayoutRule& rule, int64_t columns, int64_t rows, int bitsPerPixel)
{
    // A box wider than the sheet cannot be placed at all.
    if (columns < LayoutBoxWidth(rule))
        return 0;
    // Counts the tiles before the first that falls outside. The loop has no bound of its own: it
    // relies on PlaceOfTile moving later tiles down the sheet until one passes its edge.
    for (int64_t k = 0;; ++k) {
        const LayoutPlace place = PlaceOfTile(rule, k, bitsPerPixel, static_cast<int>(columns));
        if (place.Column >= columns || place.Row >= rows)
            return k;
    }
}

int DecodeLaidOut(
    Workspace& ws, const TileSource& source, const CliOptions& options, std::ostream& err)
{
    // The last tile's box tells the sheet's height before a place is made.
    const int64_t columns = options.Columns;
    // Count must be at least 1 here. The top row of the last box plus 1 is a height the sheet has
    // at least, so a huge count is refused before the list is allocated; the exact height is
    // checked again below.
    const int64_t lastTop = PlaceOfTile(
        *options.Layout, *options.Count - 1, ws.CurrentMode().BitsPerPixel, options.Columns)
                                .BoxTop;
    if (const auto refusal
        = SheetSizeRefusal({ columns, lastTop + 1, ws.BitmapWidth, ws.BitmapHeight })) {
        err << "mosak-cli: " << *refusal << '\n';
        return kExitFailure;
    }
    const std::vector<LaidOutTile> tiles = LaidOutTiles(*options.Layout, options.Offset,
        *options.Count, ws.CurrentMode().BytesPerTile, ws.CurrentMode().BitsPerPixel, columns);
    if (!AddressesFit(tiles)) {
        err << "mosak-cli: " << kPastLargestOffset << '\n';
        return kExitUsage;
    }
    const SheetLayout layout = { columns, SheetRows(tiles), ws.BitmapWidth, ws.BitmapHeight };
    if (const auto refusal = SheetSizeRefusal(layout)) {
        err << "mosak-cli: " << *refusal << '\n';
        return kExitFailure;
    }
    // The sheet a band of cells at a time: the tiles of each row of cells,
    // wherever they come in the sequence, decoded into it and written out.
    std::vector<std::vector<size_t>> tilesOfRow(static_cast<size_t>(layout.Rows));
    for (size_t k = 0; k < tiles.size(); ++k)
        tilesOfRow[static_cast<size_t>(tiles[k].Row)].push_back(k);
    const auto failure = WriteSheetPng(
        options.OutPath, layout, ws.Palette, *options.Count, [&](int64_t row, uint8_t* band) {
            // Tiles of one row can lie at scattered addresses, so each is decoded alone, with a
            // count of 1.
            for (const size_t k : tilesOfRow[static_cast<size_t>(row)])
                DecodeInChunks(ws, source, static_cast<int32_t>(tiles[k].Address), 1,
                    [&](int64_t, int, const uint8_t* pixels) {
                        PaintCell(band, layout, tiles[k].Column, pixels);
                    });
        });
    if (failure) {
        err << "mosak-cli: " << *failure << '\n';
        return kExitFailure;
    }
    return kExitOk;
}

int RunLaidOutEncode(const CliOptions& options, std::ostream& out, std::ostream& err)
{
    const std::unique_ptr<Workspace> ws = ModeWorkspace(options, err);
    if (!ws)
        return kExitFailure;
    FileHandle rom;
    std::unique_ptr<TileSource> source;
    std::vector<LaidOutTile> places;
    std::vector<TilePixels> tiles;
    if (auto refusal = PrepareLaidOutEncode(options, *ws, rom, source, places, tiles)) {
        err << "mosak-cli: " << *refusal << ": nothing was written\n";
        return kExitFailure;
    }
    // Every tile journaled before the first is written, as encode does.
    std::vector<PlannedWrite> writes;
    // The casts hold because PrepareLaidOutEncode has refused addresses past 32 bits.
    for (size_t k = 0; k < tiles.size(); ++k)
        AddTileWrites(*ws, tiles[k], static_cast<int32_t>(places[k].Address), writes);
    // The journal is given what FileWrites makes of the tile writes, since a tile's address in the
    // source need not be its place in the file.
    const int status = WriteInOneStep(
        options.RomPath, rom, source, source->FileWrites(writes),
        [&](TileSource& into) -> std::optional<std::string> {
            // A compressed stream takes the tiles, then is written back once.
            into.Hold();
            size_t written = 0;
            for (; written < tiles.size(); ++written) {
                // WriteTile takes its pixels from the workspace's editor slot, so the tile is put
                // there first.
                ws->EditorSlots[0].Pixels = tiles[written];
                if (!WriteTile(*ws, into, static_cast<int32_t>(places[written].Address), 0))
                    break;
            }
            // Commit runs even after a tile failed, and its refusal is reported ahead of the
            // tile's.
            if (const std::optional<UserMessage> refusal = into.Commit())
                return refusal->Prompt;
            if (written < tiles.size())
                return TileWriteFailureText(written, tiles.size(), places[written].Address);
            return std::nullopt;
        },
        err);
    if (status != kExitOk)
        return status;
    out << "wrote " << tiles.size() << " tiles (" << tiles.size() * ws->CurrentMode().BytesPerTile
        << " bytes) laid out as " << LayoutRuleWord(*options.Layout) << " from offset "
        << options.Offset << '\n';
    return kExitOk;
}

} // namespace mosak::cli
