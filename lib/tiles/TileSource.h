#pragma once

#include "lib/core/RomWrite.h"
#include "lib/core/UserMessage.h"
#include "lib/core/WriteAheadLog.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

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
    // failed or was short. A write held (Hold) until the commit gives the
    // record of the change to the source's own bytes.
    virtual std::optional<RomWrite> Write(int64_t offset, std::span<const uint8_t> bytes) = 0;

    // What titles call the source.
    virtual std::string Name() const = 0;

    // A step that writes many tiles holds the source's writes, writes its
    // tiles, then commits once: a source whose bytes reach the file as a whole
    // (a compressed stream) then writes the file once, not once a tile. The
    // file itself writes each at once. Writes made without Hold reach the
    // file at once in every source.
    virtual void Hold() { }
    // Ends the hold. Nothing when every write held reached the file (or there
    // was nothing to write); otherwise none of them did, and the message says
    // why, for the user.
    virtual std::optional<UserMessage> Commit() { return std::nullopt; }

    // The writes to the open file that these writes of the source make, for a
    // step that journals its writes before the first: the same writes for
    // the file itself; none for a source written back as a whole, whose one
    // write is journaled when it is made.
    virtual std::vector<PlannedWrite> FileWrites(std::vector<PlannedWrite> writes) const
    {
        return writes;
    }

    // Whether a write past the end makes the source longer (a file grows, a
    // compressed stream keeps its size).
    virtual bool Grows() const { return true; }
};

// The source the workspace shows and edits: the compressed stream chosen
// (CompressedAt) while one is, else its open file. The one place that
// decides which source that is. Writes through the source of
// a workspace that may change carry its WriteFault.
std::unique_ptr<TileSource> WorkspaceSource(const Workspace& ws);
std::unique_ptr<TileSource> WorkspaceSource(Workspace& ws);

// The length of the workspace's source, which bounds every address the
// windows take (the address box, the scroll bar, the tile tool): RomSize, or
// the decompressed size of the stream shown.
int32_t ShownLength(const Workspace& ws);

} // namespace mosak
