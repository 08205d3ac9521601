/*
 * Encodes the tiles of an input file and writes them into a ROM or a compressed stream in it. A
 * format file or a layout hands the job to its own command. Otherwise the target is opened, all
 * tiles are gathered in runs and their end is checked, and only then does WriteInOneStep start the
 * writing, so a refusal during preparation leaves the ROM unchanged.
 */
#include "cli/Commands.h"

#include "cli/CommandWorkspace.h"
#include "cli/CompressedTiles.h"
#include "cli/EncodeSteps.h"
#include "cli/LaidOutSheet.h"
#include "cli/PaletteFiles.h"
#include "cli/SafeFiles.h"
#include "cli/SheetImage.h"
#include "cli/SheetPng.h"
#include "cli/TileSheet.h"
#include "cli/TileTransfer.h"
#include "lib/core/Workspace.h"

#include <memory>
#include <optional>
#include <span>
#include <string>

namespace mosak::cli {
namespace {

// Opens the ROM and reads the tiles; the reason when nothing may be written.
std::optional<std::string> PrepareEncode(const CliOptions& options, const Workspace& ws,
    FileHandle& rom, std::unique_ptr<TileSource>& source, TileRuns& runs)
{
    if (auto refusal = OpenEncodeTarget(options, ws, rom, source))
        return refusal;
    if (auto refusal = ReadEncodeTiles(options.InPath, options.Count, ws.Palette,
            [&](int64_t, std::span<const TilePixels> tiles) {
                for (const TilePixels& tile : tiles)
                    runs.Add(tile);
            }))
        return refusal;
    // Has to come last: where the run ends is known only once every tile has been read and
    // counted.
    return EncodeRunRefusal(
        options, rom, *source, TileRunBytes(ws, options.Offset, runs.Tiles()).End);
}

} // namespace

int RunEncode(const CliOptions& options, std::ostream& out, std::ostream& err)
{
    if (!options.FormatPath.empty())
        return RunEncodeWithFormat(options, out, err);
    if (options.Layout)
        return RunLaidOutEncode(options, out, err);
    const std::unique_ptr<Workspace> ws = ModeWorkspace(options, err);
    if (!ws)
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
    // WriteInOneStep takes source by reference and passes the callback the source to write to, so
    // the callback must use into and not source.
    const int status = WriteInOneStep(
        options.RomPath, rom, source, source->FileWrites(runs.Writes()),
        [&](TileSource& into) -> std::optional<std::string> {
            const TilesWritten written = WriteRunsOnce(into, runs);
            // Looked at before the count, because a refused commit also sets Count to 0 and would
            // otherwise be reported as a write that failed at the first tile.
            if (written.Refusal)
                return written.Refusal->Prompt;
            // The failure is placed at the first tile not written: with 3 tiles of 32 bytes done
            // from offset 256, that is 256 + 96 = 352.
            if (written.Count < tiles)
                return TileWriteFailureText(written.Count, tiles,
                    options.Offset + static_cast<int64_t>(written.Count) * bytesPerTile);
            return std::nullopt;
        },
        err);
    if (status != kExitOk)
        return status;
    out << "wrote " << tiles << " tiles (" << tiles * bytesPerTile << " bytes) at offset "
        << options.Offset << '\n';
    return kExitOk;
}

} // namespace mosak::cli
