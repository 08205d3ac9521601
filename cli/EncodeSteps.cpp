/*
 * Carries an encode from an opened ROM to a closed one. A caller opens the target, asks whether
 * its run of tiles may go in, and then hands its writes to WriteInOneStep, with the same
 * FileHandle and source passed along throughout. The checks give a reason as text and print
 * nothing, so the caller chooses the wording around it; the writing step prints its own failures
 * and gives an exit code.
 */
#include "cli/EncodeSteps.h"

#include "cli/CliOptions.h"
#include "cli/Commands.h"
#include "cli/CompressedTiles.h"
#include "cli/SafeFiles.h"
#include "cli/TileSheet.h"
#include "lib/core/Workspace.h"
#include "lib/tiles/TileSource.h"

#include <ostream>

namespace mosak::cli {

std::optional<std::string> OpenEncodeTarget(const CliOptions& options, const Workspace& ws,
    FileHandle& rom, std::unique_ptr<TileSource>& source)
{
    if (ws.ModeIndex == kModeBitmap)
        return std::string("tiles are not written in Bitmap Mode");
    if (auto refusal = OpenRegularFile(options.RomPath, FileUse::ReadWrite, rom))
        return refusal;
    return OpenTileSource(options, rom, source);
}

std::optional<std::string> EncodeRunRefusal(
    const CliOptions& options, const FileHandle& rom, const TileSource& source, int64_t end)
{
    const int64_t size = source.Length();
    if (size < 0)
        return "could not tell the length of " + options.RomPath;
    if (auto refusal = StreamRunRefusal(options, end, size))
        return refusal;
    if (auto refusal = TileRunRefusal(end, size, options.Extend))
        return refusal;
    return InterruptedRefusal(rom.Handle());
}

std::string TileWriteFailureText(size_t written, size_t tiles, int64_t offset)
{
    return "writing tile " + std::to_string(written) + " at offset " + std::to_string(offset)
        + " failed; " + std::to_string(written) + " of " + std::to_string(tiles)
        + " tiles were written before it";
}

int WriteInOneStep(const std::string& romPath, FileHandle& rom, std::unique_ptr<TileSource>& source,
    const std::vector<PlannedWrite>& fileWrites, const StepWrites& write, std::ostream& err)
{
    std::optional<std::string> failure;
    {
        // The log works on the ROM's handle, so this block ends it before the handle is closed
        // below.
        WriteAheadLog log(rom.Handle());
        if (!log.Plan(fileWrites)) {
            err << "mosak-cli: the change to " << romPath
                << " could not be journaled: " << log.Problem() << " Nothing was written\n";
            return kExitFailure;
        }
        failure = write(*source);
    }
    // Source and ROM are let go even when a write failed, and the failed write is then the one
    // reason given, whatever closing did.
    source.reset();
    const bool closed = rom.Close();
    if (failure) {
        err << "mosak-cli: " << *failure << '\n';
        return kExitFailure;
    }
    if (!closed) {
        err << "mosak-cli: closing " << romPath
            << " failed: the tiles may not have reached the disk\n";
        return kExitFailure;
    }
    return kExitOk;
}

} // namespace mosak::cli
