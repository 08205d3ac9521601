/*
 * Decodes a run of tiles from a ROM, or from a compressed stream in it, to a PNG sheet or to
 * printed pixels. A format file hands the whole job over at once. Otherwise the mode is selected
 * first, because the address check needs its tile size, then palette, ROM and source are opened in
 * turn, and a layout, the image or the text output takes over.
 */
#include "cli/Commands.h"

#include "cli/CompressedTiles.h"
#include "cli/LaidOutSheet.h"
#include "cli/PaletteFiles.h"
#include "cli/SafeFiles.h"
#include "cli/SheetImage.h"
#include "cli/SheetPng.h"
#include "cli/TileSheet.h"
#include "cli/TileTransfer.h"
#include "lib/core/Workspace.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace mosak::cli {
namespace {

int DecodeToImage(
    Workspace& ws, const TileSource& source, const CliOptions& options, std::ostream& err)
{
    const SheetLayout layout
        = LayoutSheet(*options.Count, options.Columns, ws.BitmapWidth, ws.BitmapHeight);
    // Checked before the output is begun, so a sheet that is refused leaves no file behind.
    if (const auto refusal = SheetSizeRefusal(layout)) {
        err << "mosak-cli: " << *refusal << '\n';
        return kExitFailure;
    }
    // Each row of cells is painted as its cells are decoded, chunk after
    // chunk of the run.
    RunCells cells(ws, source, options.Offset, *options.Count);
    const auto failure = WriteSheetPng(
        options.OutPath, layout, ws.Palette, *options.Count, [&](int64_t row, uint8_t* band) {
            // Rows follow layout.Columns, and the last one may be short: 20 cells in 16 columns
            // give row 1 the cells 16 to 19, since the end is min(32, 20). PaintCell takes the
            // column within the row, so cell 18 is painted at column 2.
            const int64_t first = row * layout.Columns;
            const int64_t end = std::min(first + layout.Columns, *options.Count);
            for (int64_t cell = first; cell < end; ++cell)
                PaintCell(band, layout, cell - first, cells.Cell(cell));
        });
    if (failure) {
        err << "mosak-cli: " << *failure << '\n';
        return kExitFailure;
    }
    return kExitOk;
}

} // namespace

int RunDecode(const CliOptions& options, std::ostream& out, std::ostream& err)
{
    if (!options.FormatPath.empty())
        return RunDecodeWithFormat(options, out, err);
    const auto ws = std::make_unique<Workspace>();
    InitDefaults(*ws);
    SelectCliMode(*ws, options.ModeIndex, options.Bitmap);
    // Depends on the arguments and the mode alone, so it comes before any file is opened and
    // counts as a usage error.
    if (!TileAddressesFit(options.Offset, *options.Count, ws->CurrentMode().BytesPerTile)) {
        err << "mosak-cli: " << kPastLargestOffset << '\n';
        return kExitUsage;
    }
    if (!ColorSheetFrom(options.Palette, *ws, err))
        return kExitFailure;
    FileHandle rom;
    if (const auto refusal = OpenRegularFile(options.RomPath, FileUse::Read, rom)) {
        err << "mosak-cli: " << *refusal << '\n';
        return kExitFailure;
    }
    std::unique_ptr<TileSource> source;
    if (const auto refusal = OpenTileSource(options, rom, source)) {
        err << "mosak-cli: " << *refusal << '\n';
        return kExitFailure;
    }
    // Tested before Text, so a layout wins when both are set.
    if (options.Layout)
        return DecodeLaidOut(*ws, *source, options, err);
    if (!options.Text)
        return DecodeToImage(*ws, *source, options, err);
    // Standard output is checked once everything is printed (RunCli).
    const int cellPixels = ws->BitmapWidth * ws->BitmapHeight;
    // The callback prints each chunk as it arrives, so the text is never gathered whole. For cells
    // of 8 by 8, cellPixels is 64, the step from one cell to the next.
    DecodeInChunks(*ws, *source, options.Offset, *options.Count,
        [&](int64_t, int cells, const uint8_t* pixels) {
            PrintCells(out, cells, cellPixels, pixels);
        });
    return kExitOk;
}

} // namespace mosak::cli
