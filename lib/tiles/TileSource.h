#pragma once

#include "lib/core/RomWrite.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace mosak {

struct Workspace;

// The bytes that tiles are read from and written to: the browser, the
// editor's copies and writes, the tile tool, the tile search and the command
// line all reach tiles through one of these and never learn what lies behind
// it. Offsets are those of the source's own bytes.
class TileSource {
public:
    virtual ~TileSource() = default;

    // Reads up to n bytes at offset with one read of the whole span: the count
    // read (short where the source ends), -1 on error. Bytes of the buffer
    // that were not read keep their values.
    virtual int32_t ReadAt(int64_t offset, uint8_t* buffer, int32_t n) const = 0;

    // The length in bytes; -1 when it cannot be told.
    virtual int64_t Length() const = 0;

    // Writes the bytes at offset. What reaches the open file goes through
    // WriteRomBytes, and its record is the result: nothing when the write
    // failed or was short.
    virtual std::optional<RomWrite> Write(int64_t offset, std::span<const uint8_t> bytes) = 0;

    // What titles call the source.
    virtual std::string Name() const = 0;
};

// The source the workspace shows and edits; today always its open file. The
// one place that decides which source that is. Writes through the source of
// a workspace that may change carry its WriteFault.
std::unique_ptr<TileSource> WorkspaceSource(const Workspace& ws);
std::unique_ptr<TileSource> WorkspaceSource(Workspace& ws);

} // namespace mosak
