#include "lib/tiles/TileCodec.h"

#include "lib/core/FileAccess.h"
#include "lib/core/Workspace.h"
#include "lib/tiles/ExactDecoder.h"
#include "lib/tiles/FormatTiles.h"
#include "lib/tiles/MemoryDecoder.h"
#include "lib/tiles/OpenFileSource.h"
#include "lib/tiles/TileEncoder.h"
#include "lib/tiles/TileLayout.h"
#include "lib/tiles/TileSource.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace mosak {
namespace {

// The bytes one read of the span delivered: readable are offsets in [First, End).
class MemoryByteSource : public ByteSource {
public:
    MemoryByteSource(const uint8_t* bytes, ByteRange readable)
        : m_bytes(bytes)
        , m_readable(readable)
    {
    }
    void Fetch(int64_t offset, uint8_t& position) override
    {
        if (offset >= m_readable.First && offset < m_readable.End)
            position = m_bytes[offset - m_readable.First];
    }

private:
    const uint8_t* m_bytes;
    ByteRange m_readable;
};

// One 1-byte read per fetch. Where the reading order skips bytes (the two
// planes of an NES row, the quadrants of a sprite) the position moves
// relative to where it is. A read at the end of the file does not advance the
// position, yet the reading order counts that byte as consumed: stepping over
// it keeps the following relative moves on the bytes the layout names, rather
// than drifting back over bytes already decoded.
class FileByteSource : public ByteSource {
public:
    FileByteSource(int16_t handle, int64_t address)
        : m_handle(handle)
        , m_position(Seek(handle, address, SeekFromStart))
    {
    }
    void Fetch(int64_t offset, uint8_t& position) override
    {
        if (offset < 0)
            return;
        if (m_position != offset) {
            m_position = m_position < 0 ? Seek(m_handle, offset, SeekFromStart)
                                        : Seek(m_handle, offset - m_position, SeekFromCurrent);
            if (m_position < 0)
                return;
        }
        m_position += std::max(ReadBytes(m_handle, &position, 1), 0);
    }

private:
    int16_t m_handle;
    int64_t m_position;
};

// Cells 0 .. n - 1 whose bytes all lie in the readable range.
int LeadingReadableCells(
    const CellFormat& format, int64_t address, int cells, ByteRange span, ByteRange readable)
{
    if (readable.First <= span.First && span.End <= readable.End)
        return cells;
    int n = 0;
    while (n < cells) {
        const ByteRange range = CellBytes(format, CellAddress(format, address, n));
        if (range.First < readable.First || range.End > readable.End)
            break;
        ++n;
    }
    return n;
}

void DecodeExactly(const CellFormat& format, int64_t address, int firstCell, int endCell,
    ByteSource& source, uint8_t* pixels)
{
    WorkingBuffer buffer {};
    for (int cell = firstCell; cell < endCell; ++cell)
        DecodeCellExactly(format, CellAddress(format, address, cell), buffer, source,
            pixels + static_cast<int64_t>(cell) * format.CellPixels);
}

// Fills copies - 1 more cells after the one at first with its pixels, each
// copy doubling what is already there.
void RepeatCell(uint8_t* first, int cellPixels, int copies)
{
    const int64_t total = int64_t { cellPixels } * copies;
    for (int64_t filled = cellPixels; filled < total;) {
        const int64_t length = std::min(filled, total - filled);
        std::memcpy(first + filled, first, static_cast<size_t>(length));
        filled += length;
    }
}

// Byte by byte from the bytes read, for the cells from firstCell on, from the
// buffer as the cells before them left it. A cell none of whose bytes can be
// read leaves the buffer as it found it, so its pixels depend on the buffer
// alone: the cells after it that read nothing either (all of them, once the
// file has ended) repeat its pixels.
void DecodeRaggedEnd(const CellFormat& format, int64_t address, int firstCell, int endCell,
    MemoryByteSource& source, ByteRange readable, WorkingBuffer& buffer, uint8_t* pixels)
{
    const auto readsNothing = [&](int cell) {
        const ByteRange bytes = CellBytes(format, CellAddress(format, address, cell));
        return bytes.End <= readable.First || bytes.First >= readable.End;
    };
    for (int cell = firstCell; cell < endCell;) {
        uint8_t* out = pixels + static_cast<int64_t>(cell) * format.CellPixels;
        const bool repeats = readsNothing(cell);
        DecodeCellExactly(format, CellAddress(format, address, cell), buffer, source, out);
        int end = cell + 1;
        if (repeats) {
            while (end < endCell && readsNothing(end))
                ++end;
            RepeatCell(out, format.CellPixels, end - cell);
        }
        cell = end;
    }
}

} // namespace

void ReadTiles(Workspace& ws, const TileSource& source, int32_t address, int16_t count)
{
    if (ws.ActiveFormat) {
        ReadFormatTiles(ws, *ws.ActiveFormat, source, address, count);
        return;
    }
    const CellFormat format = ResolveCellFormat(ws);
    const int cells = CellsToDecode(format, count);
    if (cells == 0)
        return;
    const ByteRange span = CallSpan(format, address, cells);
    const int64_t first = std::max<int64_t>(span.First, 0);
    const auto wanted = static_cast<int32_t>(std::max<int64_t>(span.End - first, 0));
    const auto bytes = std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(wanted));
    const int32_t got = std::max(source.ReadAt(first, bytes.get(), wanted), 0);
    const ByteRange readable { first, first + got };

    uint8_t* pixels = ws.PixelBuffer.data();
    const int fast = LeadingReadableCells(format, address, cells, span, readable);
    if (fast == cells) {
        DecodeCellsFromMemory(format, bytes.get(), first, address, 0, cells, pixels);
        return;
    }
    // The readable cells are decoded from memory. The last of them reads
    // every buffer position the mode uses, all from the file: fetching its
    // bytes again leaves the buffer as byte-by-byte reading would have.
    DecodeCellsFromMemory(format, bytes.get(), first, address, 0, fast, pixels);
    MemoryByteSource memory(bytes.get(), readable);
    WorkingBuffer buffer {};
    if (fast > 0)
        FetchCellExactly(format, CellAddress(format, address, fast - 1), buffer, memory);
    DecodeRaggedEnd(format, address, fast, cells, memory, readable, buffer, pixels);
}

void ReadTiles(Workspace& ws, int16_t handle, int32_t address, int16_t count)
{
    ReadTiles(ws, OpenFileSource(handle), address, count);
}

void ReadTilesByteByByte(Workspace& ws, int16_t handle, int32_t address, int16_t count)
{
    if (ws.ActiveFormat) {
        ReadFormatTiles(ws, *ws.ActiveFormat, OpenFileSource(handle), address, count);
        return;
    }
    const CellFormat format = ResolveCellFormat(ws);
    const int cells = CellsToDecode(format, count);
    if (cells == 0)
        return;
    FileByteSource source(handle, address);
    DecodeExactly(format, address, 0, cells, source, ws.PixelBuffer.data());
}

bool TilesAreWritten(const Workspace& ws)
{
    return ws.ActiveFormat ? FormatCellsAreTiles(*ws.ActiveFormat) : ws.ModeIndex != kModeBitmap;
}

EncodedTile EncodeTile(const Workspace& ws, const std::array<uint8_t, 64>& pixels, int32_t address)
{
    if (ws.ActiveFormat)
        return EncodeFormatTile(*ws.ActiveFormat, *WorkspaceSource(ws), pixels, address);
    return EncodeCell(ResolveCellFormat(ws), pixels, address);
}

namespace {

// One write per contiguous run of the tile's bytes.
void AddRuns(const EncodedTile& tile, std::vector<PlannedWrite>& writes)
{
    int start = 0;
    while (start < tile.Count) {
        int end = start + 1;
        while (end < tile.Count && tile.Offsets[end] == tile.Offsets[end - 1] + 1)
            ++end;
        writes.push_back(
            { tile.Offsets[start], Bytes(tile.Bytes.begin() + start, tile.Bytes.begin() + end) });
        start = end;
    }
}

// The bits of a format of the user's own go into the bytes source holds, as
// the writes already planned leave them.
void AddWrites(const Workspace& ws, const TileSource& source, const std::array<uint8_t, 64>& pixels,
    int32_t address, std::vector<PlannedWrite>& writes)
{
    if (ws.ActiveFormat)
        AddRuns(EncodeFormatTile(*ws.ActiveFormat, source, pixels, address, writes), writes);
    else
        AddRuns(EncodeCell(ResolveCellFormat(ws), pixels, address), writes);
}

} // namespace

void AddTileWrites(const Workspace& ws, const std::array<uint8_t, 64>& pixels, int32_t address,
    std::vector<PlannedWrite>& writes)
{
    if (ws.ActiveFormat)
        AddWrites(ws, *WorkspaceSource(ws), pixels, address, writes);
    else
        AddRuns(EncodeCell(ResolveCellFormat(ws), pixels, address), writes);
}

bool WriteTile(Workspace& ws, TileSource& source, int32_t address, int slot)
{
    if (slot < 0 || slot >= kSlotCount)
        return false;
    std::vector<PlannedWrite> runs;
    AddWrites(ws, source, ws.EditorSlots[static_cast<size_t>(slot)].Pixels, address, runs);
    for (const PlannedWrite& run : runs)
        if (!source.Write(run.Offset, run.New))
            return false;
    return true;
}

bool WriteTile(Workspace& ws, int16_t handle, int32_t address, int slot)
{
    OpenFileSource file(handle);
    file.SetWriteFault(&ws.WriteFault);
    return WriteTile(ws, file, address, slot);
}

} // namespace mosak
