#include "cli/Commands.h"

#include "cli/PaletteFiles.h"
#include "cli/SafeFiles.h"
#include "cli/SheetImage.h"
#include "cli/TileSheet.h"
#include "cli/TileTransfer.h"
#include "lib/core/Workspace.h"
#include "lib/core/WriteAheadLog.h"

#include <memory>
#include <optional>
#include <string>

namespace mosak::cli {
namespace {

// The tiles to write, or the reason there are none.
std::optional<std::string> ReadTilesOfImage(const CliOptions& options,
    const std::array<Color, 256>& palette, std::vector<TilePixels>& tiles)
{
    QImage image;
    if (auto refusal = ReadPngFile(options.InPath, image))
        return refusal;
    if (auto refusal = EncodeImageRefusal(image.width(), image.height()))
        return refusal;
    const SheetLayout sheet = SheetOfImage(image.width(), image.height());
    const int64_t available = sheet.Columns * sheet.Rows;
    const int64_t count
        = options.Count.value_or(DefaultEncodeCount(available, StoredTileCount(image)));
    if (count > available)
        return "the image holds " + std::to_string(available) + " tiles, not "
            + std::to_string(count);
    CutTilesResult cut = CutTiles(image, palette, count);
    if (cut.Foreign)
        return ForeignPixelText(*cut.Foreign);
    tiles = std::move(cut.Tiles);
    return std::nullopt;
}

// Opens the ROM and reads the tiles; the reason when nothing may be written.
// The ROM is opened once, before the image is read: the file its checks pass is
// the file that is written.
std::optional<std::string> PrepareEncode(
    const CliOptions& options, const Workspace& ws, FileHandle& rom, std::vector<TilePixels>& tiles)
{
    if (ws.ModeIndex == kModeBitmap)
        return std::string("tiles are not written in Bitmap Mode");
    if (auto refusal = OpenRegularFile(options.RomPath, FileUse::ReadWrite, rom))
        return refusal;
    if (auto refusal = ReadTilesOfImage(options, ws.Palette, tiles))
        return refusal;
    const int64_t size = rom.Size();
    if (size < 0)
        return "could not tell the length of " + options.RomPath;
    const ByteRange bytes = TileRunBytes(ws, options.Offset, static_cast<int64_t>(tiles.size()));
    if (auto refusal = TileRunRefusal(bytes.End, size, options.Extend))
        return refusal;
    return InterruptedRefusal(rom.Handle());
}

} // namespace

int RunEncode(const CliOptions& options, std::ostream& out, std::ostream& err)
{
    if (!options.FormatPath.empty())
        return RunEncodeWithFormat(options, out, err);
    const auto ws = std::make_unique<Workspace>();
    InitDefaults(*ws);
    SelectCliMode(*ws, options.ModeIndex, options.Bitmap);
    if (!ColorSheetFrom(options.Palette, *ws, err))
        return kExitFailure;
    FileHandle rom;
    std::vector<TilePixels> tiles;
    if (auto refusal = PrepareEncode(options, *ws, rom, tiles)) {
        err << "mosak-cli: " << *refusal << ": nothing was written\n";
        return kExitFailure;
    }
    const int bytesPerTile = ws->CurrentMode().BytesPerTile;
    size_t written = 0;
    {
        // All tiles are journaled before the first is written: an encode
        // killed halfway is put back or finished at the window's next start.
        WriteAheadLog log(rom.Handle());
        if (!log.Plan(TileWritesOf(*ws, options.Offset, tiles))) {
            err << "mosak-cli: the change to " << options.RomPath
                << " could not be journaled: " << log.Problem() << " Nothing was written\n";
            return kExitFailure;
        }
        written = WriteTiles(*ws, rom.Handle(), options.Offset, tiles);
    }
    const bool closed = rom.Close();
    if (written < tiles.size()) {
        err << "mosak-cli: writing tile " << written << " at offset "
            << options.Offset + static_cast<int64_t>(written) * bytesPerTile << " failed; "
            << written << " of " << tiles.size() << " tiles were written before it\n";
        return kExitFailure;
    }
    if (!closed) {
        err << "mosak-cli: closing " << options.RomPath
            << " failed: the tiles may not have reached the disk\n";
        return kExitFailure;
    }
    out << "wrote " << tiles.size() << " tiles (" << tiles.size() * bytesPerTile
        << " bytes) at offset " << options.Offset << '\n';
    return kExitOk;
}

} // namespace mosak::cli
