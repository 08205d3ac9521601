#pragma once

// The descriptor row of every mode, indexed by mode. Planes are
// {Base, RowStride, Shift, Group}.

#include "lib/tiles/ModeRecord.h"
#include "lib/tiles/TileLayout.h"

#include <array>
#include <initializer_list>

namespace mosak {
// Builders of the rows below.
namespace layouts {

constexpr TileLayout Planar(
    uint8_t depth, Reduction reduce, std::initializer_list<PlaneLayout> planes)
{
    TileLayout layout;
    layout.Kind = Packing::Planar;
    layout.Depth = depth;
    layout.Reduce = reduce;
    for (const PlaneLayout& plane : planes)
        layout.Planes[layout.PlaneCount++] = plane;
    return layout;
}

constexpr TileLayout Chunky(
    uint8_t depth, Reduction reduce, bool lsbFirst, bool pixelsFromLastByte = false)
{
    TileLayout layout;
    layout.Kind = Packing::Chunky;
    layout.Depth = depth;
    layout.Reduce = reduce;
    layout.LsbFirst = lsbFirst;
    layout.PixelsFromLastByte = pixelsFromLastByte;
    return layout;
}

constexpr TileLayout Sprite()
{
    TileLayout layout = Planar(4, Reduction::LowBits,
        { { 0, 2, 0, 0 }, { 32, 2, 1, 0 }, { 64, 2, 2, 0 }, { 96, 2, 3, 0 } });
    layout.SpriteQuadrants = true;
    return layout;
}

constexpr TileLayout Bitmap()
{
    TileLayout layout = Chunky(1, Reduction::LowBits, true);
    layout.VariableGeometry = true;
    return layout;
}

} // namespace layouts

inline constexpr std::array<TileLayout, kModeCount> kModeLayouts = {
    // Gameboy: the two planes of a row interleaved.
    layouts::Planar(2, Reduction::LowBits, { { 0, 2, 0, 0 }, { 1, 2, 1, 0 } }),
    // Nes: all eight plane-0 bytes, then all eight plane-1 bytes.
    layouts::Planar(2, Reduction::LowBits, { { 0, 1, 0, 0 }, { 8, 1, 1, 0 } }),
    // Neo Geo Pocket: little-endian 16-bit rows, leftmost pixel in the top bits.
    layouts::Chunky(2, Reduction::Saturate, false, true),
    // Snes 4bpp: planes 0/1 interleaved, then planes 2/3 interleaved.
    layouts::Planar(4, Reduction::LowBits,
        { { 0, 2, 0, 0 }, { 1, 2, 1, 0 }, { 16, 2, 2, 1 }, { 17, 2, 3, 1 } }),
    // 1 bit per pixel.
    layouts::Planar(1, Reduction::NonZero, { { 0, 1, 0, 0 } }),
    // Virtual Boy: leftmost pixel in the bottom bits.
    layouts::Chunky(2, Reduction::Saturate, true),
    // Mega Drive: leftmost pixel in the high nibble.
    layouts::Chunky(4, Reduction::Saturate, false),
    // Game Gear, Master System, WonderSwan Color: four planes interleaved per row.
    layouts::Planar(
        4, Reduction::Saturate, { { 0, 4, 0, 0 }, { 1, 4, 1, 0 }, { 2, 4, 2, 0 }, { 3, 4, 3, 0 } }),
    // Snes 3bpp: planes 0/1 interleaved, then plane 2 alone.
    layouts::Planar(3, Reduction::Saturate, { { 0, 2, 0, 0 }, { 1, 2, 1, 0 }, { 16, 1, 2, 1 } }),
    // GBA 4bpp: leftmost pixel in the low nibble.
    layouts::Chunky(4, Reduction::Saturate, true),
    // GBA 8bpp: one byte per pixel.
    layouts::Chunky(8, Reduction::LowBits, false),
    // Snes 8bpp: four blocks of two interleaved planes.
    layouts::Planar(8, Reduction::LowBits,
        { { 0, 2, 0, 0 }, { 1, 2, 1, 0 }, { 16, 2, 2, 1 }, { 17, 2, 3, 1 }, { 32, 2, 4, 2 },
            { 33, 2, 5, 2 }, { 48, 2, 6, 3 }, { 49, 2, 7, 3 } }),
    layouts::Bitmap(),
    // PC Engine 8x8 char: the Snes 4bpp positions, the first byte of a pair weighing twice
    // the second.
    layouts::Planar(4, Reduction::LowBits,
        { { 0, 2, 1, 0 }, { 1, 2, 0, 0 }, { 16, 2, 3, 1 }, { 17, 2, 2, 1 } }),
    layouts::Sprite(),
};

} // namespace mosak
