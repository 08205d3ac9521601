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

// The sheet, a row of cells at a time: each row is painted while its cells
// are decoded and written out once the last of them is in.
bool WriteSheet(Workspace& ws, const TileSource& source, const CliOptions& options,
    const SheetLayout& layout, const ByteSink& sink)
{
    PngRowWriter png(sink, static_cast<int>(layout.Width()), static_cast<int>(layout.Height()),
        ws.Palette, kTileCountKey, std::to_string(*options.Count));
    std::vector<uint8_t> band(static_cast<size_t>(layout.Width() * layout.CellHeight));
    int64_t bandRow = 0;
    bool written = true;
    const auto writeBand = [&] {
        written = written && png.WriteRows(band.data(), layout.CellHeight);
        std::fill(band.begin(), band.end(), uint8_t { 0 });
        ++bandRow;
    };
    const int cellPixels = layout.CellWidth * layout.CellHeight;
    DecodeInChunks(ws, source, options.Offset, *options.Count,
        [&](int64_t first, int cells, const uint8_t* pixels) {
            for (int n = 0; n < cells && written; ++n) {
                const int64_t cell = first + n;
                while (cell / layout.Columns > bandRow)
                    writeBand();
                PaintCell(band.data(), layout, cell % layout.Columns,
                    pixels + static_cast<size_t>(n) * cellPixels);
            }
        });
    while (written && bandRow < layout.Rows)
        writeBand();
    return written && png.Finish();
}

int DecodeToImage(
    Workspace& ws, const TileSource& source, const CliOptions& options, std::ostream& err)
{
    const SheetLayout layout
        = LayoutSheet(*options.Count, options.Columns, ws.BitmapWidth, ws.BitmapHeight);
    if (const auto refusal = SheetSizeRefusal(layout)) {
        err << "mosak-cli: " << *refusal << '\n';
        return kExitFailure;
    }
    // A PNG that could not be made is told apart from a file that could not
    // be written.
    bool unmade = false;
    const auto failure = WriteOutputFileFrom(options.OutPath, [&](const ByteSink& sink) {
        bool sinkFailed = false;
        const ByteSink watched = [&](ByteView piece) {
            sinkFailed = !sink(piece);
            return !sinkFailed;
        };
        unmade = !WriteSheet(ws, source, options, layout, watched) && !sinkFailed;
        return !unmade && !sinkFailed;
    });
    if (failure) {
        err << "mosak-cli: "
            << (unmade ? "could not write " + options.OutPath
                           + ": the image could not be made into a PNG"
                       : *failure)
            << '\n';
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
    if (!TileAddressesFit(options.Offset, *options.Count, ws->CurrentMode().BytesPerTile)) {
        err << "mosak-cli: the tiles would reach past the largest file offset, 2 GiB\n";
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
    if (options.Layout)
        return DecodeLaidOut(*ws, *source, options, err);
    if (!options.Text)
        return DecodeToImage(*ws, *source, options, err);
    // Standard output is checked once everything is printed (RunCli).
    const int cellPixels = ws->BitmapWidth * ws->BitmapHeight;
    DecodeInChunks(*ws, *source, options.Offset, *options.Count,
        [&](int64_t, int cells, const uint8_t* pixels) {
            PrintCells(out, cells, cellPixels, pixels);
        });
    return kExitOk;
}

} // namespace mosak::cli
