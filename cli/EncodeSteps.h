#pragma once

#include "lib/core/WriteAheadLog.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mosak {
struct Workspace;
class TileSource;
} // namespace mosak

namespace mosak::cli {

struct CliOptions;
class FileHandle;

// What encode does to the ROM, the same whatever the tiles are cut from or
// where they go.

// Opens the ROM to be written and the source the tiles go into
// (OpenTileSource); the reason, for standard error, when nothing may be
// written. The ROM is opened once, before the image is read: the file its
// checks pass is the file that is written.
std::optional<std::string> OpenEncodeTarget(const CliOptions& options, const Workspace& ws,
    FileHandle& rom, std::unique_ptr<TileSource>& source);

// Why tiles that need the source to be end bytes long may not be written into
// it, for standard error; no value when they may.
std::optional<std::string> EncodeRunRefusal(
    const CliOptions& options, const FileHandle& rom, const TileSource& source, int64_t end);

// Tile number written of tiles, stored at offset, failed: for standard error.
std::string TileWriteFailureText(size_t written, size_t tiles, int64_t offset);

// The writes a step makes through the source; the reason, for standard
// error, when one failed or was refused.
using StepWrites = std::function<std::optional<std::string>(TileSource& source)>;

// Writes to the ROM as one step: fileWrites are journaled before write runs,
// so that an encode killed halfway is put back or finished at the window's
// next start; then the source is let go and the ROM closed. kExitOk when
// everything was written and the ROM closed; otherwise kExitFailure, with the
// reason on err.
int WriteInOneStep(const std::string& romPath, FileHandle& rom, std::unique_ptr<TileSource>& source,
    const std::vector<PlannedWrite>& fileWrites, const StepWrites& write, std::ostream& err);

} // namespace mosak::cli
