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
#include "lib/core/WriteAheadLog.h"

#include <memory>
#include <optional>
#include <span>
#include <string>

namespace mosak::cli {
namespace {

// The writes of the image's tiles, or the reason there are none. The image
// is read a band of tiles at a time, and only as far as the tiles written.
std::optional<std::string> ReadTilesOfImage(
    const CliOptions& options, const Workspace& ws, TileRuns& runs)
{
    PngRowReader image;
    if (auto refusal = image.Open(options.InPath))
        return refusal;
    if (auto refusal = EncodeImageRefusal(image.Width(), image.Height()))
        return refusal;
    const SheetLayout sheet = SheetOfImage(image.Width(), image.Height());
    const int64_t available = sheet.Columns * sheet.Rows;
    const std::optional<std::string> stored = image.Text(kTileCountKey);
    const int64_t count = options.Count.value_or(
        DefaultEncodeCount(available, stored ? TileCountOfText(*stored) : std::nullopt));
    if (count > available)
        return "the image holds " + std::to_string(available) + " tiles, not "
            + std::to_string(count);
    const CutOutcome cut
        = CutTiles(image, ws.Palette, count, [&](int64_t, std::span<const TilePixels> tiles) {
              for (const TilePixels& tile : tiles)
                  runs.Add(tile);
          });
    if (cut.Foreign)
        return ForeignPixelText(*cut.Foreign);
    if (cut.Problem)
        return "could not read " + options.InPath + ": " + *cut.Problem;
    return std::nullopt;
}

// Opens the ROM and reads the tiles; the reason when nothing may be written.
// The ROM is opened once, before the image is read: the file its checks pass is
// the file that is written.
std::optional<std::string> PrepareEncode(const CliOptions& options, const Workspace& ws,
    FileHandle& rom, std::unique_ptr<TileSource>& source, TileRuns& runs)
{
    if (ws.ModeIndex == kModeBitmap)
        return std::string("tiles are not written in Bitmap Mode");
    if (auto refusal = OpenRegularFile(options.RomPath, FileUse::ReadWrite, rom))
        return refusal;
    if (auto refusal = OpenTileSource(options, rom, source))
        return refusal;
    if (auto refusal = ReadTilesOfImage(options, ws, runs))
        return refusal;
    const int64_t size = source->Length();
    if (size < 0)
        return "could not tell the length of " + options.RomPath;
    const ByteRange bytes = TileRunBytes(ws, options.Offset, runs.Tiles());
    if (auto refusal = StreamRunRefusal(options, bytes.End, size))
        return refusal;
    if (auto refusal = TileRunRefusal(bytes.End, size, options.Extend))
        return refusal;
    return InterruptedRefusal(rom.Handle());
}

} // namespace

int RunEncode(const CliOptions& options, std::ostream& out, std::ostream& err)
{
    if (options.Layout)
        return RunLaidOutEncode(options, out, err);
    const auto ws = std::make_unique<Workspace>();
    InitDefaults(*ws);
    SelectCliMode(*ws, options.ModeIndex, options.Bitmap);
    if (!ColorSheetFrom(options.Palette, *ws, err))
        return kExitFailure;
    FileHandle rom;
    std::unique_ptr<TileSource> source;
    TileRuns runs(*ws, options.Offset);
    if (auto refusal = PrepareEncode(options, *ws, rom, source, runs)) {
        err << "mosak-cli: " << *refusal << ": nothing was written\n";
        return kExitFailure;
    }
    const int bytesPerTile = ws->CurrentMode().BytesPerTile;
    const auto tiles = static_cast<size_t>(runs.Tiles());
    TilesWritten written;
    {
        // All tiles are journaled before the first is written: an encode
        // killed halfway is put back or finished at the window's next start.
        WriteAheadLog log(rom.Handle());
        if (!log.Plan(source->FileWrites(runs.Writes()))) {
            err << "mosak-cli: the change to " << options.RomPath
                << " could not be journaled: " << log.Problem() << " Nothing was written\n";
            return kExitFailure;
        }
        written = WriteRunsOnce(*source, runs);
    }
    source.reset();
    const bool closed = rom.Close();
    if (written.Refusal) {
        err << "mosak-cli: " << written.Refusal->Prompt << '\n';
        return kExitFailure;
    }
    if (written.Count < tiles) {
        err << "mosak-cli: writing tile " << written.Count << " at offset "
            << options.Offset + static_cast<int64_t>(written.Count) * bytesPerTile << " failed; "
            << written.Count << " of " << tiles << " tiles were written before it\n";
        return kExitFailure;
    }
    if (!closed) {
        err << "mosak-cli: closing " << options.RomPath
            << " failed: the tiles may not have reached the disk\n";
        return kExitFailure;
    }
    out << "wrote " << tiles << " tiles (" << tiles * bytesPerTile << " bytes) at offset "
        << options.Offset << '\n';
    return kExitOk;
}

} // namespace mosak::cli
