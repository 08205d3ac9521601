/*
 * Turns 64 row-major pixels into the file bytes of one cell. EncodeCell picks the planar or the
 * chunky encoder by the layout's packing; either one fills a TileImage, indexed from the cell's
 * lowest byte, and marks each byte it sets. The marked bytes are then listed with their file
 * offsets, so unmarked bytes between them never reach the caller.
 */
#include "lib/tiles/TileEncoder.h"

#include <algorithm>
#include <cassert>

namespace mosak {
namespace {

// At depth 2 a value of 6 becomes 2 with LowBits, 3 with Saturate and 1 with NonZero.
int Reduce(const TileLayout& layout, int value)
{
    const int max = (1 << layout.Depth) - 1;
    switch (layout.Reduce) {
    case Reduction::LowBits:
        return value & max;
    case Reduction::Saturate:
        return std::min(value, max);
    case Reduction::NonZero:
        return value != 0 ? 1 : 0;
    }
    return value & max;
}

// The tile's bytes by offset from the cell's base, with the ones it owns marked.
struct TileImage {
    std::array<uint8_t, 128> Bytes {};
    std::array<bool, 128> Owned {};
};

void EncodePlanar(const CellFormat& format, const std::array<uint8_t, 64>& pixels, TileImage& image)
{
    const TileLayout& layout = *format.Layout;
    for (int p = 0; p < layout.PlaneCount; ++p) {
        const PlaneLayout& plane = layout.Planes[static_cast<size_t>(p)];
        for (int r = 0; r < 8; ++r) {
            int byte = 0;
            for (int c = 0; c < 8; ++c) {
                const int value = Reduce(layout, pixels[static_cast<size_t>(8 * r + c)]);
                byte |= ((value >> plane.Shift) & 1) << (7 - c);
            }
            // Taking RelFirst off puts the lowest plane byte at index 0, whatever the planes'
            // bases are.
            const auto at = static_cast<size_t>(plane.Base + plane.RowStride * r - format.RelFirst);
            image.Bytes[at] = static_cast<uint8_t>(byte);
            image.Owned[at] = true;
        }
    }
}

void EncodeChunky(const CellFormat& format, const std::array<uint8_t, 64>& pixels, TileImage& image)
{
    const TileLayout& layout = *format.Layout;
    const int mask = (1 << format.Depth) - 1;
    for (int r = 0; r < 8; ++r) {
        for (int x = 0; x < 8; ++x) {
            const PixelPlace place = ChunkyPixelPlace(format, x);
            const auto at = static_cast<size_t>(r * format.RowBytes + place.Byte);
            const int value = Reduce(layout, pixels[static_cast<size_t>(8 * r + x)]) & mask;
            // Pixels sharing a byte are ORed together: at 4 bits, most significant first, values
            // 10 and 3 give 0xA3.
            image.Bytes[at] = static_cast<uint8_t>(image.Bytes[at] | (value << place.Shift));
            image.Owned[at] = true;
        }
    }
}

} // namespace

EncodedTile EncodeCell(
    const CellFormat& format, const std::array<uint8_t, 64>& pixels, int64_t cellAddress)
{
    EncodedTile tile;
    // The empty tile has Count 0, so WriteTile's loop writes nothing and still reports success.
    if (format.Layout->VariableGeometry)
        return tile;
    assert(format.RelEnd - format.RelFirst <= 128);
    TileImage image;
    if (format.Layout->Kind == Packing::Planar)
        EncodePlanar(format, pixels, image);
    else
        EncodeChunky(format, pixels, image);
    // Includes the quadrant offset: a sprite cell at address 32 has its base at 0.
    const int64_t first = CellBase(format, cellAddress) + format.RelFirst;
    // Walking upwards keeps the offsets ascending, which WriteTile needs to join neighbouring
    // bytes into one run.
    for (int i = 0; i < format.RelEnd - format.RelFirst; ++i) {
        if (!image.Owned[static_cast<size_t>(i)])
            continue;
        assert(tile.Count < 64);
        tile.Bytes[static_cast<size_t>(tile.Count)] = image.Bytes[static_cast<size_t>(i)];
        tile.Offsets[static_cast<size_t>(tile.Count)] = first + i;
        ++tile.Count;
    }
    return tile;
}

} // namespace mosak
