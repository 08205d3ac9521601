#include "lib/tiles/MemoryDecoder.h"

#include "lib/tiles/PixelTables.h"

#include <algorithm>
#include <cstring>

namespace mosak {
namespace {

// Plane bits of different weights never share a bit, so OR adds them, and no
// sum passes 255, so the eight pixels of a row never carry into each other.
// The plane parameters are copied into locals: stores into the pixel buffer
// may alias anything reached through a pointer, so the layout's own fields
// would be reloaded after every row.
template <int Planes>
void DecodePlanarCells(const CellFormat& format, const uint8_t* span, int64_t spanFirst,
                       int64_t address, int firstCell, int endCell, uint8_t* pixels)
{
    int offset[Planes];
    int stride[Planes];
    int shift[Planes];
    for (int p = 0; p < Planes; ++p) {
        const PlaneSpec& plane = format.Layout->Planes[static_cast<size_t>(p)];
        offset[p] = plane.Base;
        stride[p] = plane.RowStride;
        shift[p] = plane.Shift;
    }
    const bool quadrants = format.Layout->SpriteQuadrants;
    const int64_t step = format.Step;
    for (int cell = firstCell; cell < endCell; ++cell) {
        const int64_t at = address + cell * step;
        const uint8_t* tile = span + ((quadrants ? at + QuadrantOffset(at) : at) - spanFirst);
        uint8_t* out = pixels + cell * 64;
        for (int r = 0; r < 8; ++r) {
            uint64_t row = 0;
            for (int p = 0; p < Planes; ++p)
                row |= kPlaneBits[tile[offset[p] + stride[p] * r]] << shift[p];
            std::memcpy(out + 8 * r, &row, 8);
        }
    }
}

// Eight pixels from the bytes that hold them (Depth bytes for a whole eight),
// in pixel order.
template <int Depth>
uint64_t UnpackEight(const uint8_t* bytes, int count, const UnpackTable& table)
{
    uint64_t pixels = 0;
    for (int i = 0; i < count; ++i)
        pixels |= table[bytes[i]] << (64 / Depth * i);
    return pixels;
}

// Rows of eight pixels: every fixed chunky mode, and bitmaps eight pixels wide.
template <int Depth, bool Reversed>
void DecodeChunkyEightWide(const CellFormat& format, const uint8_t* span, int64_t spanFirst,
                           int64_t address, int firstCell, int endCell, uint8_t* pixels)
{
    const UnpackTable& table = UnpackTableFor(Depth, format.LsbFirst);
    const int height = format.Height;
    const int64_t step = format.Step;
    for (int cell = firstCell; cell < endCell; ++cell) {
        const uint8_t* row = span + (address + cell * step - spanFirst);
        uint8_t* out = pixels + static_cast<int64_t>(cell) * 8 * height;
        for (int r = 0; r < height; ++r, row += Depth, out += 8) {
            if constexpr (Depth == 8) {
                std::memcpy(out, row, 8);
            } else {
                uint8_t ordered[Depth];
                for (int j = 0; j < Depth; ++j)
                    ordered[j] = row[Reversed ? Depth - 1 - j : j];
                const uint64_t eight = UnpackEight<Depth>(ordered, Depth, table);
                std::memcpy(out, &eight, 8);
            }
        }
    }
}

template <int Depth>
void DecodeChunkyRow(const CellFormat& format, const UnpackTable& table, const uint8_t* row,
                     uint8_t* out)
{
    if constexpr (Depth == 8) {
        std::memcpy(out, row, static_cast<size_t>(format.Width));
    } else {
        for (int x = 0, j = 0; x < format.Width; x += 8, j += Depth) {
            const uint64_t eight =
                UnpackEight<Depth>(row + j, std::min(Depth, format.RowBytes - j), table);
            std::memcpy(out + x, &eight, static_cast<size_t>(std::min(8, format.Width - x)));
        }
    }
}

// Bitmap rows of any width, each starting on a byte boundary.
template <int Depth>
void DecodeChunkyAnyWidth(const CellFormat& format, const uint8_t* span, int64_t spanFirst,
                          int64_t address, int firstCell, int endCell, uint8_t* pixels)
{
    const UnpackTable& table = UnpackTableFor(Depth, format.LsbFirst);
    for (int cell = firstCell; cell < endCell; ++cell) {
        const uint8_t* row = span + (CellAddress(format, address, cell) - spanFirst);
        uint8_t* out = pixels + static_cast<int64_t>(cell) * format.CellPixels;
        for (int r = 0; r < format.Height; ++r, row += format.RowBytes, out += format.Width)
            DecodeChunkyRow<Depth>(format, table, row, out);
    }
}

using CellsDecoder = void (*)(const CellFormat&, const uint8_t*, int64_t, int64_t, int, int,
                              uint8_t*);

template <int Depth>
CellsDecoder ChunkyDecoder(const CellFormat& format)
{
    if (format.Width != 8)
        return DecodeChunkyAnyWidth<Depth>;
    return format.Layout->PixelsFromLastByte ? DecodeChunkyEightWide<Depth, true>
                                             : DecodeChunkyEightWide<Depth, false>;
}

// One routine per family, instantiated per plane count or depth so that the
// inner loops unroll.
CellsDecoder DecoderFor(const CellFormat& format)
{
    if (format.Layout->Kind == Packing::Planar) {
        static constexpr CellsDecoder kByPlaneCount[9] = {
            nullptr,
            DecodePlanarCells<1>,
            DecodePlanarCells<2>,
            DecodePlanarCells<3>,
            DecodePlanarCells<4>,
            DecodePlanarCells<5>,
            DecodePlanarCells<6>,
            DecodePlanarCells<7>,
            DecodePlanarCells<8>,
        };
        return kByPlaneCount[format.Layout->PlaneCount];
    }
    switch (format.Depth) {
    case 1:
        return ChunkyDecoder<1>(format);
    case 2:
        return ChunkyDecoder<2>(format);
    case 4:
        return ChunkyDecoder<4>(format);
    default:
        return ChunkyDecoder<8>(format);
    }
}

} // namespace

void DecodeCellsFromMemory(const CellFormat& format, const uint8_t* span, int64_t spanFirst,
                           int64_t address, int firstCell, int endCell, uint8_t* pixels)
{
    DecoderFor(format)(format, span, spanFirst, address, firstCell, endCell, pixels);
}

} // namespace mosak
