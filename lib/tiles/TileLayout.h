#pragma once

#include <array>
#include <bit>
#include <cassert>
#include <cstdint>

namespace mosak {

struct Workspace;

// How a mode lays its pixels out in file bytes. One row per mode; the decoder,
// the exact past-the-end decoder and the encoder all work from these rows.
enum class Packing : uint8_t {
    Planar, // each pixel takes one bit from every plane byte of its row
    Chunky, // each byte holds 8 / depth whole pixels
};

// What the encoder does with a pixel value beyond the mode's depth.
enum class Reduction : uint8_t {
    LowBits, // keep the low depth bits
    Saturate, // clamp at 2^depth - 1
    NonZero, // any non-zero value becomes 1
};

// Plane byte of row r at Base + RowStride * r of the tile; the plane's weight
// is 1 << Shift. Planes of one Group are read together row by row, groups one
// after another (all rows of group 0, then all rows of group 1, ...).
struct PlaneLayout {
    int8_t Base = 0;
    int8_t RowStride = 0;
    uint8_t Shift = 0;
    uint8_t Group = 0;
};

struct TileLayout {
    Packing Kind = Packing::Planar;
    uint8_t Depth = 0; // bits per pixel (Bitmap Mode: taken from the workspace)
    Reduction Reduce = Reduction::LowBits;
    // Planar: the planes in reading order within their groups, groups ascending.
    uint8_t PlaneCount = 0;
    std::array<PlaneLayout, 8> Planes {};
    // Chunky: rows are contiguous; pixel 0 of a byte in its low bits when
    // LsbFirst (Bitmap Mode: at 2 bpp and more); the last byte of a row carries
    // its first pixels when PixelsFromLastByte.
    bool LsbFirst = false;
    bool PixelsFromLastByte = false;
    // A cell is one quarter of a 16 x 16 sprite (see QuadrantOffset).
    bool SpriteQuadrants = false;
    // Bitmap Mode: size and depth come from the workspace; never written.
    bool VariableGeometry = false;
};

// Everything one call needs about the cells of the current mode.
struct CellFormat {
    uint8_t Mode = 0;
    const TileLayout* Layout = nullptr;
    int Width = 8;
    int Height = 8;
    int Depth = 0;
    int RowBytes = 0; // chunky: bytes of one pixel row
    bool LsbFirst = false; // chunky: pixel 0 of a byte in its low bits
    int CellPixels = 64; // PixelBuffer entries per cell
    int32_t Step = 0; // bytes between consecutive cell addresses
    // Bytes of a cell relative to its address (before any quadrant offset):
    // from RelFirst up to, not including, RelEnd.
    int RelFirst = 0;
    int RelEnd = 0;
    int GroupCount = 1; // planar: plane groups
};

CellFormat ResolveCellFormat(const Workspace& ws);

// File offsets of the bytes a cell covers: [First, End).
struct ByteRange {
    int64_t First = 0;
    int64_t End = 0;
};

// PC Engine sprite patterns are 16 x 16 pixels in 128 bytes: four plane blocks
// of 32 bytes (weights 1, 2, 4, 8), each 16 rows of one 16-bit little-endian
// word whose most significant bit is the leftmost pixel. The cell at address a
// shows quadrant q = (a div 32) mod 4 (top left, top right, bottom left,
// bottom right) of the sprite that starts at a - 32q. Its plane bytes lie at
// a + QuadrantOffset(a) + 32p + 2r.
constexpr int QuadrantOffset(int64_t cellAddress)
{
    // Arithmetic shift: a negative address still counts from the sprite below it.
    const int quadrant = static_cast<int>((cellAddress >> 5) & 3);
    const int column = quadrant & 1;
    const int row = quadrant >> 1;
    // The left half of a row is the word's second byte; the bottom half starts 8 rows
    // (16 bytes) on.
    return -32 * quadrant + 16 * row + (1 - column);
}

// Offset of plane p's row-0 byte from a cell's address, quadrant included.
inline int64_t CellBase(const CellFormat& format, int64_t cellAddress)
{
    return format.Layout->SpriteQuadrants ? cellAddress + QuadrantOffset(cellAddress) : cellAddress;
}

inline int64_t CellAddress(const CellFormat& format, int64_t address, int cell)
{
    return address + static_cast<int64_t>(cell) * format.Step;
}

inline ByteRange CellBytes(const CellFormat& format, int64_t cellAddress)
{
    const int64_t base = CellBase(format, cellAddress);
    return { base + format.RelFirst, base + format.RelEnd };
}

// Pixel x of a chunky row: the row byte that holds it and its shift there.
struct PixelPlace {
    int Byte = 0;
    int Shift = 0;
};

inline PixelPlace ChunkyPixelPlace(const CellFormat& format, int x)
{
    // Chunky depths are powers of two, and so are the pixels per byte: the
    // exact decoder asks for every pixel of its cells, so shifts rather than
    // divisions.
    assert(std::has_single_bit(static_cast<unsigned>(format.Depth)) && format.Depth <= 8);
    const int perByteShift = 3 - std::countr_zero(static_cast<unsigned>(format.Depth));
    const int byteInOrder = x >> perByteShift;
    const int slot = x & ((1 << perByteShift) - 1);
    return { format.Layout->PixelsFromLastByte ? format.RowBytes - 1 - byteInOrder : byteInOrder,
        format.LsbFirst ? slot * format.Depth : 8 - format.Depth - slot * format.Depth };
}

// Cells of count that fit PixelBuffer; a count of 0 or less gives 0.
int CellsToDecode(const CellFormat& format, int count);

// The bytes cells 0 to cells - 1 of a call at address cover, as one span.
ByteRange CallSpan(const CellFormat& format, int64_t address, int cells);

} // namespace mosak
