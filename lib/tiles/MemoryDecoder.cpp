#include "lib/tiles/MemoryDecoder.h"

#include "lib/tiles/ModeLayouts.h"
#include "lib/tiles/PixelTables.h"

#include <algorithm>
#include <cstring>
#include <utility>

// The routines below are generic over the descriptor rows: each fixed mode's
// instance takes its plane offsets, weights and bit order from its row as
// compile-time constants, so every pixel row compiles to a few loads and ORs.

namespace mosak {
namespace {

using CellsDecoder
    = void (*)(const CellFormat&, const uint8_t*, int64_t, int64_t, int, int, uint8_t*);

inline void StoreEight(uint8_t* out, uint64_t pixels)
{
    std::memcpy(out, &pixels, 8);
}

constexpr int PlaneByte(const PlaneLayout& plane, int row)
{
    return plane.Base + plane.RowStride * row;
}

template <uint8_t Mode, size_t Plane, int Row>
inline constexpr int kPlaneByte = PlaneByte(kModeLayouts[Mode].Planes[Plane], Row);

template <uint8_t Mode, size_t Plane>
inline constexpr int kPlaneShift = kModeLayouts[Mode].Planes[Plane].Shift;

// Plane bits of different weights never share a bit, so OR adds them, and no
// sum passes 255, so the eight pixels of a row never carry into each other.
template <uint8_t Mode, int Row, size_t... Plane>
inline uint64_t PlanarRow(const uint8_t* tile, std::index_sequence<Plane...>)
{
    return ((kPlaneBits[tile[kPlaneByte<Mode, Plane, Row>]] << kPlaneShift<Mode, Plane>) | ...);
}

template <uint8_t Mode, size_t... Row>
inline void PlanarTile(const uint8_t* tile, uint8_t* out, std::index_sequence<Row...>)
{
    constexpr auto planes = std::make_index_sequence<kModeLayouts[Mode].PlaneCount>();
    (StoreEight(out + 8 * Row, PlanarRow<Mode, static_cast<int>(Row)>(tile, planes)), ...);
}

template <uint8_t Mode>
void DecodePlanarCells(const CellFormat& format, const uint8_t* span, int64_t spanFirst,
    int64_t address, int firstCell, int endCell, uint8_t* pixels)
{
    const int64_t step = format.Step;
    for (int cell = firstCell; cell < endCell; ++cell) {
        int64_t at = address + cell * step;
        if constexpr (kModeLayouts[Mode].SpriteQuadrants)
            at += QuadrantOffset(at);
        PlanarTile<Mode>(
            span + (at - spanFirst), pixels + cell * 64, std::make_index_sequence<8>());
    }
}

// Eight pixels of a chunky row from the Depth bytes that hold them.
template <int Depth, bool Reversed, bool LsbFirst, size_t... Byte>
inline uint64_t ChunkyEight(const uint8_t* row, std::index_sequence<Byte...>)
{
    constexpr const UnpackTable& table = UnpackTableFor(Depth, LsbFirst);
    return ((table[row[Reversed ? Depth - 1 - Byte : Byte]] << (64 / Depth * Byte)) | ...);
}

// Rows of eight pixels: every fixed chunky mode, and bitmaps eight pixels wide.
template <int Depth, bool Reversed, bool LsbFirst>
void DecodeChunkyEightWide(const CellFormat& format, const uint8_t* span, int64_t spanFirst,
    int64_t address, int firstCell, int endCell, uint8_t* pixels)
{
    const int height = format.Height;
    const int64_t step = format.Step;
    for (int cell = firstCell; cell < endCell; ++cell) {
        const uint8_t* row = span + (address + cell * step - spanFirst);
        uint8_t* out = pixels + static_cast<int64_t>(cell) * 8 * height;
        for (int r = 0; r < height; ++r, row += Depth, out += 8) {
            if constexpr (Depth == 8)
                std::memcpy(out, row, 8);
            else
                StoreEight(out,
                    ChunkyEight<Depth, Reversed, LsbFirst>(row, std::make_index_sequence<Depth>()));
        }
    }
}

// Bitmap rows of any width, each starting on a byte boundary; the last group
// of eight may be cut short.
template <int Depth, bool LsbFirst>
void DecodeChunkyRow(const CellFormat& format, const uint8_t* row, uint8_t* out)
{
    if constexpr (Depth == 8) {
        std::memcpy(out, row, static_cast<size_t>(format.Width));
    } else {
        constexpr const UnpackTable& table = UnpackTableFor(Depth, LsbFirst);
        for (int x = 0, j = 0; x < format.Width; x += 8, j += Depth) {
            const int bytes = std::min(Depth, format.RowBytes - j);
            uint64_t eight = 0;
            for (int i = 0; i < bytes; ++i)
                eight |= table[row[j + i]] << (64 / Depth * i);
            std::memcpy(out + x, &eight, static_cast<size_t>(std::min(8, format.Width - x)));
        }
    }
}

template <int Depth, bool LsbFirst>
void DecodeChunkyAnyWidth(const CellFormat& format, const uint8_t* span, int64_t spanFirst,
    int64_t address, int firstCell, int endCell, uint8_t* pixels)
{
    for (int cell = firstCell; cell < endCell; ++cell) {
        const uint8_t* row = span + (CellAddress(format, address, cell) - spanFirst);
        uint8_t* out = pixels + static_cast<int64_t>(cell) * format.CellPixels;
        for (int r = 0; r < format.Height; ++r, row += format.RowBytes, out += format.Width)
            DecodeChunkyRow<Depth, LsbFirst>(format, row, out);
    }
}

// Bitmap Mode: depth and width known only at run time; 1 bpp reads its leftmost
// pixel from the top bit, the deeper ones from the bottom bits.
template <int Depth> CellsDecoder BitmapDecoder(const CellFormat& format)
{
    constexpr bool lsbFirst = Depth > 1;
    if (format.Width == 8)
        return DecodeChunkyEightWide<Depth, false, lsbFirst>;
    return DecodeChunkyAnyWidth<Depth, lsbFirst>;
}

CellsDecoder BitmapDecoderFor(const CellFormat& format)
{
    switch (format.Depth) {
    case 1:
        return BitmapDecoder<1>(format);
    case 2:
        return BitmapDecoder<2>(format);
    case 4:
        return BitmapDecoder<4>(format);
    default:
        return BitmapDecoder<8>(format);
    }
}

template <uint8_t Mode> constexpr CellsDecoder DecoderOfMode()
{
    constexpr const TileLayout& layout = kModeLayouts[Mode];
    if constexpr (layout.VariableGeometry)
        return nullptr;
    else if constexpr (layout.Kind == Packing::Planar)
        return DecodePlanarCells<Mode>;
    else
        return DecodeChunkyEightWide<layout.Depth, layout.PixelsFromLastByte, layout.LsbFirst>;
}

template <size_t... Mode>
constexpr std::array<CellsDecoder, kModeCount> MakeDecoders(std::index_sequence<Mode...>)
{
    return { DecoderOfMode<static_cast<uint8_t>(Mode)>()... };
}

constexpr std::array<CellsDecoder, kModeCount> kDecoders
    = MakeDecoders(std::make_index_sequence<kModeCount>());

} // namespace

void DecodeCellsFromMemory(const CellFormat& format, const uint8_t* span, int64_t spanFirst,
    int64_t address, int firstCell, int endCell, uint8_t* pixels)
{
    const CellsDecoder decode
        = format.Layout->VariableGeometry ? BitmapDecoderFor(format) : kDecoders[format.Mode];
    decode(format, span, spanFirst, address, firstCell, endCell, pixels);
}

} // namespace mosak
