#include "lib/tiles/TileEncoder.h"

#include <algorithm>
#include <cassert>

namespace mosak {
namespace {

// What a pixel value becomes within the mode's depth. Held in plain values:
// the encoders store bytes, which could alias a layout read through a pointer
// at every pixel.
struct Reducer {
    Reduction Rule;
    int Max;
    explicit Reducer(const TileLayout& layout)
        : Rule(layout.Reduce)
        , Max((1 << layout.Depth) - 1)
    {
    }
    int operator()(int value) const
    {
        switch (Rule) {
        case Reduction::LowBits:
            return value & Max;
        case Reduction::Saturate:
            return std::min(value, Max);
        case Reduction::NonZero:
            return value != 0 ? 1 : 0;
        }
        return value & Max;
    }
};

// The tile's bytes by offset from the cell's base, with the ones it owns
// marked, bit i of Owned for byte i. Only owned bytes are ever read, so the
// bytes start unset: a tile is encoded for every tile a sheet holds.
struct TileImage {
    std::array<uint8_t, 128> Bytes;
    std::array<uint64_t, 2> Owned {};
    void Own(size_t at) { Owned[at >> 6] |= uint64_t { 1 } << (at & 63); }
    bool Owns(size_t at) const { return (Owned[at >> 6] >> (at & 63) & 1) != 0; }
};

// The eight bits at the bottom of the bytes of a row, pixel 0 in byte 0,
// gathered into one plane byte, pixel 0 in its top bit: the multiplication
// moves bit 0 of byte i to bit 63 - i, and no two partial products meet.
inline uint8_t GatherPlaneByte(uint64_t bottomBits)
{
    return static_cast<uint8_t>((bottomBits * 0x8040201008040201ull) >> 56);
}

void EncodePlanar(const CellFormat& format, const std::array<uint8_t, 64>& pixels, TileImage& image)
{
    const TileLayout& layout = *format.Layout;
    const Reducer reduce(layout);
    std::array<uint8_t, 64> reduced {};
    for (size_t i = 0; i < reduced.size(); ++i)
        reduced[i] = static_cast<uint8_t>(reduce(pixels[i]));
    const int planes = layout.PlaneCount;
    const std::array<PlaneLayout, 8> places = layout.Planes;
    const int relFirst = format.RelFirst;
    for (int r = 0; r < 8; ++r) {
        // Pixel c in byte c whatever the byte order; a single load where the
        // order is little-endian.
        uint64_t row = 0;
        for (int c = 0; c < 8; ++c)
            row |= uint64_t { reduced[static_cast<size_t>(8 * r + c)] } << (8 * c);
        for (int p = 0; p < planes; ++p) {
            const PlaneLayout plane = places[static_cast<size_t>(p)];
            const uint64_t bits = (row >> plane.Shift) & 0x0101010101010101ull;
            const auto at = static_cast<size_t>(plane.Base + plane.RowStride * r - relFirst);
            image.Bytes[at] = GatherPlaneByte(bits);
            image.Own(at);
        }
    }
}

void EncodeChunky(const CellFormat& format, const std::array<uint8_t, 64>& pixels, TileImage& image)
{
    const Reducer reduce(*format.Layout);
    const int mask = (1 << format.Depth) - 1;
    const int rowBytes = format.RowBytes;
    // The pixels of a byte are ORed into it.
    std::fill_n(image.Bytes.begin(), 8 * rowBytes, uint8_t { 0 });
    // Every row puts its pixels in the same places.
    std::array<PixelPlace, 8> places {};
    for (int x = 0; x < 8; ++x)
        places[static_cast<size_t>(x)] = ChunkyPixelPlace(format, x);
    for (int r = 0; r < 8; ++r) {
        for (int x = 0; x < 8; ++x) {
            const PixelPlace place = places[static_cast<size_t>(x)];
            const auto at = static_cast<size_t>(r * rowBytes + place.Byte);
            const int value = reduce(pixels[static_cast<size_t>(8 * r + x)]) & mask;
            image.Bytes[at] = static_cast<uint8_t>(image.Bytes[at] | (value << place.Shift));
            image.Own(at);
        }
    }
}

} // namespace

EncodedTile EncodeCell(
    const CellFormat& format, const std::array<uint8_t, 64>& pixels, int64_t cellAddress)
{
    EncodedTile tile;
    if (format.Layout->VariableGeometry)
        return tile;
    assert(format.RelEnd - format.RelFirst <= 128);
    TileImage image;
    if (format.Layout->Kind == Packing::Planar)
        EncodePlanar(format, pixels, image);
    else
        EncodeChunky(format, pixels, image);
    const int64_t first = CellBase(format, cellAddress) + format.RelFirst;
    const int span = format.RelEnd - format.RelFirst;
    // Most tiles own every byte of their span: copied at once.
    const bool whole = span <= 64
        && image.Owned[0] == (span == 64 ? ~uint64_t { 0 } : (uint64_t { 1 } << span) - 1);
    if (whole) {
        std::copy_n(image.Bytes.begin(), span, tile.Bytes.begin());
        for (int i = 0; i < span; ++i)
            tile.Offsets[static_cast<size_t>(i)] = first + i;
        tile.Count = span;
        return tile;
    }
    int count = 0;
    for (int i = 0; i < span; ++i) {
        if (!image.Owns(static_cast<size_t>(i)))
            continue;
        assert(count < 64);
        tile.Bytes[static_cast<size_t>(count)] = image.Bytes[static_cast<size_t>(i)];
        tile.Offsets[static_cast<size_t>(count)] = first + i;
        ++count;
    }
    tile.Count = count;
    return tile;
}

} // namespace mosak
