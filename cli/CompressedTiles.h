#pragma once

#include "cli/TileTransfer.h"
#include "lib/core/UserMessage.h"
#include "lib/tiles/TileSource.h"

#include <memory>
#include <optional>
#include <string>

namespace mosak::cli {

struct CliOptions;
class FileHandle;

// The bytes decode and encode work on: the ROM's own, or with --compressed
// the decompressed bytes of the stream at that offset of it, which --offset
// then counts in. The reason, for standard error, when there is no stream to
// read there.
std::optional<std::string> OpenTileSource(
    const CliOptions& options, const FileHandle& rom, std::unique_ptr<TileSource>& source);

// With --compressed, tiles that would reach past the end of the decompressed
// bytes (size of them), which never grow, --extend or not.
std::optional<std::string> StreamRunRefusal(const CliOptions& options, int64_t end, int64_t size);

// The runs of tiles written into the source as one step: held, written run
// after run, then committed once, so that a compressed stream is compressed and
// written back once. When the commit refuses (the stream no longer fits its
// place), nothing reached the file and the refusal says why.
struct TilesWritten {
    size_t Count = 0;
    std::optional<UserMessage> Refusal;
};
TilesWritten WriteRunsOnce(TileSource& source, const TileRuns& runs);

} // namespace mosak::cli
