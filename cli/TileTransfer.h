#pragma once

#include "lib/core/WriteAheadLog.h"
#include "lib/tiles/TileLayout.h"

#include <array>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <vector>

namespace mosak {
struct Workspace;
class TileSource;
} // namespace mosak

namespace mosak::cli {

// Pixels of decoded cells firstCell to firstCell + cells - 1, each cell
// BitmapWidth x BitmapHeight entries in row-major order.
using ChunkVisitor = std::function<void(int64_t firstCell, int cells, const uint8_t* pixels)>;

// Decodes count cells of the workspace's mode from offset onwards of the
// source, as many per ReadTiles call as PixelBuffer holds, handing each chunk
// to the visitor. Past the end of the source a chunk decodes as its own
// ReadTiles call does.
void DecodeInChunks(Workspace& ws, const TileSource& source, int32_t offset, int64_t count,
    const ChunkVisitor& visit);

// The cells of the same run decoded by the same chunks as DecodeInChunks,
// for a reader that takes them one by one in ascending order (a sheet painted
// a row of cells at a time).
class RunCells {
public:
    RunCells(Workspace& ws, const TileSource& source, int32_t offset, int64_t count);

    // The pixels of cell k of the run, valid until the next call.
    const uint8_t* Cell(int64_t k);

private:
    Workspace& m_ws;
    const TileSource& m_source;
    int32_t m_offset;
    int64_t m_count;
    int64_t m_first = 0;
    int m_cells = 0;
};

// decode --text: a line for each of cells decoded cells of cellPixels
// entries, the entries in decimal apart by blanks.
void PrintCells(std::ostream& out, int cells, int cellPixels, const uint8_t* pixels);

using TilePixels = std::array<uint8_t, 64>;

// The file bytes that count tiles of the workspace's mode from offset on
// cover, [First, End). A PC Engine sprite cell's bytes spread over its whole
// sprite, past the cell's 32-byte step.
ByteRange TileRunBytes(const Workspace& ws, int32_t offset, int64_t count);

// The most bytes one write of a run of tiles carries: a run of tiles costs a
// few system calls per MiB rather than a few per tile, and the journal's
// records stay small enough to be read back one at a time.
constexpr size_t kMostRunWriteBytes = size_t { 1 } << 20;

// The writes of tiles encoded one after another, tile k at offset + k *
// BytesPerTile in the workspace's mode: where a tile's bytes continue the
// write before them they join it, up to kMostRunWriteBytes.
class TileRuns {
public:
    TileRuns(const Workspace& ws, int32_t offset);

    // The next tile.
    void Add(const TilePixels& tile);

    const std::vector<PlannedWrite>& Writes() const { return m_writes; }
    // The tile whose bytes the write numbered `write` begins with.
    int64_t FirstTileOf(size_t write) const { return m_firstTiles[write]; }
    int64_t Tiles() const { return m_tiles; }

private:
    const Workspace& m_ws;
    int32_t m_offset;
    int64_t m_step;
    int64_t m_tiles = 0;
    std::vector<PlannedWrite> m_writes;
    std::vector<int64_t> m_firstTiles;
};

// The writes WriteTiles makes, in order, for the journal of the step.
std::vector<PlannedWrite> TileWritesOf(
    const Workspace& ws, int32_t offset, const std::vector<TilePixels>& tiles);

// Makes the writes in order through the source, each one checked, and stops
// at the first that fails. Gives the number of writes made.
size_t WriteRuns(TileSource& source, const std::vector<PlannedWrite>& writes);

// The runs of the tiles from offset on (TileRuns), written with WriteRuns.
// Gives the number of tiles written before the write that failed, all of
// them when none did.
size_t WriteTiles(
    Workspace& ws, TileSource& source, int32_t offset, const std::vector<TilePixels>& tiles);

} // namespace mosak::cli
