#pragma once

#include "lib/tiles/TileLayout.h"

#include <array>
#include <cstdint>

namespace mosak {

// Where the exact decoder gets its bytes: one byte at a time, into one
// position of the working buffer. A byte that cannot be read (past the end of
// the file, or before its start) leaves the position as it was.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual void Fetch(int64_t offset, uint8_t& position) = 0;
};

// Four positions, all 0 when a call begins. Byte j of a row group goes to
// position j; a row group is what one pixel row takes from one group of planes
// (planar) or up to four consecutive bytes of a row (chunky).
using WorkingBuffer = std::array<uint8_t, 4>;

// Decodes one cell byte by byte in the documented reading order, each group of
// pixels from the working buffer right after its row group was fetched. What
// the buffer holds afterwards carries over into the next cell.
void DecodeCellExactly(const CellFormat& format, int64_t cellAddress, WorkingBuffer& buffer,
    ByteSource& source, uint8_t* out);

// Fetches a cell's bytes into the buffer in the same order, without decoding
// them: the buffer afterwards holds what decoding the cell would leave in it.
void FetchCellExactly(
    const CellFormat& format, int64_t cellAddress, WorkingBuffer& buffer, ByteSource& source);

} // namespace mosak
