/*
 * Hides behind one TileSource whether tiles lie in the ROM itself or in a compressed stream in it,
 * and writes tile runs to either in the same way. Offsets and sizes then count in the bytes that
 * source presents.
 */
#include "cli/CompressedTiles.h"

#include "cli/CliOptions.h"
#include "cli/SafeFiles.h"
#include "lib/tiles/CompressedSource.h"
#include "lib/tiles/OpenFileSource.h"

namespace mosak::cli {

std::optional<std::string> OpenTileSource(
    const CliOptions& options, const FileHandle& rom, std::unique_ptr<TileSource>& source)
{
    auto file = std::make_unique<OpenFileSource>(rom.Handle(), options.RomPath);
    if (!options.Compressed) {
        source = std::move(file);
        return std::nullopt;
    }
    // A trial read whose data is dropped: it brings out the refusal now, while file is still owned
    // here and not yet moved into the CompressedSource.
    const ReadResult<Decompressed> stream = ReadStreamAt(*file, *options.Compressed);
    if (!stream)
        return stream.Refusal().Prompt;
    source = std::make_unique<CompressedSource>(std::move(file), *options.Compressed);
    return std::nullopt;
}

std::optional<std::string> StreamRunRefusal(const CliOptions& options, int64_t end, int64_t size)
{
    // Ending exactly at the size is allowed. With 4096 bytes and an end of 4128, the message
    // reports 32 bytes past the end.
    if (!options.Compressed || end <= size)
        return std::nullopt;
    return "the tiles would reach " + std::to_string(end - size)
        + " bytes past the end of the decompressed data (" + std::to_string(size)
        + " bytes long), which keeps its size";
}

TilesWritten WriteRunsOnce(TileSource& source, const TileRuns& runs)
{
    TilesWritten written;
    source.Hold();
    const size_t writes = WriteRuns(source, runs.Writes());
    // After a short write, writes is the index of the first run not written, so that run's first
    // tile number equals the tiles done before it.
    written.Count = writes == runs.Writes().size() ? static_cast<size_t>(runs.Tiles())
                                                   : static_cast<size_t>(runs.FirstTileOf(writes));
    // Commit follows a short write as well, to end the hold begun above.
    written.Refusal = source.Commit();
    if (written.Refusal)
        written.Count = 0;
    return written;
}

} // namespace mosak::cli
