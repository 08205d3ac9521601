#include "cli/Commands.h"

#include "cli/PaletteFiles.h"
#include "cli/SafeFiles.h"
#include "cli/SheetImage.h"
#include "cli/TileSheet.h"
#include "cli/TileTransfer.h"
#include "lib/core/Workspace.h"

#include <memory>
#include <string>

namespace mosak::cli {
namespace {

void PrintCells(std::ostream& out, int cells, int cellPixels, const uint8_t* pixels)
{
    std::string line;
    for (int n = 0; n < cells; ++n) {
        line.clear();
        for (int i = 0; i < cellPixels; ++i) {
            if (i > 0)
                line += ' ';
            line += std::to_string(pixels[n * cellPixels + i]);
        }
        out << line << '\n';
    }
}

int DecodeToImage(Workspace& ws, int16_t handle, const CliOptions& options, std::ostream& err)
{
    const SheetLayout layout
        = LayoutSheet(*options.Count, options.Columns, ws.BitmapWidth, ws.BitmapHeight);
    if (const auto refusal = SheetSizeRefusal(layout)) {
        err << "mosak-cli: " << *refusal << '\n';
        return kExitFailure;
    }
    QImage sheet = MakeSheetImage(layout, ws.Palette);
    if (sheet.isNull()) {
        err << "mosak-cli: not enough memory for the image\n";
        return kExitFailure;
    }
    StoreTileCount(sheet, *options.Count);
    DecodeInChunks(ws, handle, options.Offset, *options.Count,
        [&](int64_t first, int cells, const uint8_t* pixels) {
            PaintCells(sheet, layout, first, cells, pixels);
        });
    if (const auto failure = WritePngFile(options.OutPath, sheet)) {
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
    if (!options.Text)
        return DecodeToImage(*ws, rom.Handle(), options, err);
    // Standard output is checked once everything is printed (RunCli).
    const int cellPixels = ws->BitmapWidth * ws->BitmapHeight;
    DecodeInChunks(*ws, rom.Handle(), options.Offset, *options.Count,
        [&](int64_t, int cells, const uint8_t* pixels) {
            PrintCells(out, cells, cellPixels, pixels);
        });
    return kExitOk;
}

} // namespace mosak::cli
