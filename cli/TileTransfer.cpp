/*
 * Moves runs of tiles between a TileSource and plain pixel arrays. Decoding goes through the
 * workspace's PixelBuffer a chunk at a time, pushed to a visitor or pulled cell by cell through
 * RunCells, so each chunk replaces the pixels of the one before. Encoding first gathers the tiles'
 * bytes into the joined writes of TileRuns, and only then does WriteRuns apply them in order. The
 * workspace's mode sets cell size and address step and must stay the same during a run.
 */
#include "cli/TileTransfer.h"

#include "cli/TileSheet.h"
#include "lib/core/Workspace.h"
#include "lib/tiles/TileCodec.h"
#include "lib/tiles/TileSource.h"

#include <algorithm>
#include <ostream>
#include <string>

namespace mosak::cli {

namespace {

int CellPixels(const Workspace& ws)
{
    return ws.BitmapWidth * ws.BitmapHeight;
}

// Decodes the chunk of count cells from offset that begins at cell first
// into PixelBuffer; gives the cells it holds.
int DecodeChunk(
    Workspace& ws, const TileSource& source, int32_t offset, int64_t count, int64_t first)
{
    // The last chunk takes what is left: if a chunk holds 1024 cells, a run of 2500 is cut into
    // 1024, 1024 and 452.
    const int cells
        = static_cast<int>(std::min<int64_t>(TilesPerChunk(CellPixels(ws)), count - first));
    // Summed in 64 bits and then narrowed, so the caller must see to it that the run's addresses
    // fit 32 bits.
    const auto address = static_cast<int32_t>(offset + first * ws.CurrentMode().BytesPerTile);
    ReadTiles(ws, source, address, static_cast<int16_t>(cells));
    return cells;
}

} // namespace

void DecodeInChunks(Workspace& ws, const TileSource& source, int32_t offset, int64_t count,
    const ChunkVisitor& visit)
{
    for (int64_t first = 0; first < count;) {
        const int cells = DecodeChunk(ws, source, offset, count, first);
        visit(first, cells, ws.PixelBuffer.data());
        first += cells;
    }
}

RunCells::RunCells(Workspace& ws, const TileSource& source, int32_t offset, int64_t count)
    : m_ws(ws)
    , m_source(source)
    , m_offset(offset)
    , m_count(count)
{
}

const uint8_t* RunCells::Cell(int64_t k)
{
    // Chunks start at multiples of the chunk size, which makes the ReadTiles calls match those of
    // DecodeInChunks: with 1024 cells a chunk, cell 1500 loads from 1024 and lies 476 cells in.
    // Another use of PixelBuffer between calls would change the pixels given.
    if (k < m_first || k >= m_first + m_cells) {
        m_first = k - k % TilesPerChunk(CellPixels(m_ws));
        m_cells = DecodeChunk(m_ws, m_source, m_offset, m_count, m_first);
    }
    return m_ws.PixelBuffer.data() + static_cast<size_t>(k - m_first) * CellPixels(m_ws);
}

void PrintCells(std::ostream& out, int cells, int cellPixels, const uint8_t* pixels)
{
    std::string line;
    for (int n = 0; n < cells; ++n) {
        line.clear();
        for (int i = 0; i < cellPixels; ++i) {
            if (i > 0)
                line += ' ';
            line += std::to_string(pixels[n * cellPixels + i]);
        }
        out << line << '\n';
    }
}

ByteRange TileRunBytes(const Workspace& ws, int32_t offset, int64_t count)
{
    const CellFormat format = ResolveCellFormat(ws);
    // Cell ranges move on by a fixed step, sprite quadrants by a sprite every
    // four cells: the run's ends lie among its first and its last four cells.
    constexpr int kEdge = 4;
    if (count <= 2 * kEdge)
        return CallSpan(format, offset, static_cast<int>(count));
    const ByteRange head = CallSpan(format, offset, kEdge);
    // For 100 cells with a step of 32, the tail begins 96 * 32 = 3072 bytes after offset.
    const ByteRange tail = CallSpan(format, offset + (count - kEdge) * format.Step, kEdge);
    return { std::min(head.First, tail.First), std::max(head.End, tail.End) };
}

TileRuns::TileRuns(const Workspace& ws, int32_t offset)
    : m_ws(ws)
    , m_offset(offset)
    , m_step(ws.CurrentMode().BytesPerTile)
{
}

void TileRuns::Add(const TilePixels& tile)
{
    const auto address = static_cast<int32_t>(m_offset + m_tiles * m_step);
    const EncodedTile encoded = EncodeTile(m_ws, tile, address);
    for (int start = 0; start < encoded.Count;) {
        int end = start + 1;
        // Cuts the tile where its file offsets stop being consecutive: 100, 101, 116, 117 gives
        // two pieces of two bytes.
        while (end < encoded.Count && encoded.Offsets[end] == encoded.Offsets[end - 1] + 1)
            ++end;
        const uint8_t* first = encoded.Bytes.data() + start;
        const uint8_t* last = encoded.Bytes.data() + end;
        PlannedWrite* previous = m_writes.empty() ? nullptr : &m_writes.back();
        // Only the latest write can grow, which keeps the writes in tile order: one at 0 with 32
        // bytes takes a piece at 32, unless that would pass the size limit.
        if (previous
            && previous->Offset + static_cast<int64_t>(previous->New.size())
                == encoded.Offsets[start]
            && previous->New.size() + static_cast<size_t>(end - start) <= kMostRunWriteBytes) {
            previous->New.insert(previous->New.end(), first, last);
        } else {
            m_writes.push_back({ encoded.Offsets[start], {} });
            // Room for the whole run at once: growing a run of 1 MiB step by
            // step would copy it over again and again.
            m_writes.back().New.reserve(end - start == m_step ? kMostRunWriteBytes : 0);
            m_writes.back().New.assign(first, last);
            m_firstTiles.push_back(m_tiles);
        }
        start = end;
    }
    ++m_tiles;
}

std::vector<PlannedWrite> TileWritesOf(
    const Workspace& ws, int32_t offset, const std::vector<TilePixels>& tiles)
{
    TileRuns runs(ws, offset);
    for (const TilePixels& tile : tiles)
        runs.Add(tile);
    return runs.Writes();
}

size_t WriteRuns(TileSource& source, const std::vector<PlannedWrite>& writes)
{
    // Writes made before a failure stay in the source, and the index of the failed one equals
    // their number.
    for (size_t k = 0; k < writes.size(); ++k)
        if (!source.Write(writes[k].Offset, writes[k].New))
            return k;
    return writes.size();
}

size_t WriteTiles(
    Workspace& ws, TileSource& source, int32_t offset, const std::vector<TilePixels>& tiles)
{
    TileRuns runs(ws, offset);
    for (const TilePixels& tile : tiles)
        runs.Add(tile);
    const size_t written = WriteRuns(source, runs.Writes());
    if (written == runs.Writes().size())
        return tiles.size();
    // The pieces of earlier tiles lie in earlier writes, so the tiles before this one are
    // complete. If writes begin with tiles 0 and 32768 and the second fails, 32768 tiles are done.
    return static_cast<size_t>(runs.FirstTileOf(written));
}

} // namespace mosak::cli
