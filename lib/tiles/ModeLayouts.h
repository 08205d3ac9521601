#pragma once

// The row of every mode, indexed by mode. Planes are {Base, RowStride, Shift,
// Group}.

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

// One row per mode, by mode index: everything that differs between the modes.
// The mode table, the mode list, the extension guess, the command line's
// names and the codecs all read these rows.
struct ModeRow {
    const char* Name;
    int16_t BytesPerTile; // Bitmap Mode: recomputed from its geometry
    uint8_t BitsPerPixel;
    const char* Alias; // the command line's short name
    uint8_t ListPosition; // place in the mode list
    // File extensions (exact case) that select the mode when a file opens.
    std::array<const char*, 4> Extensions;
    TileLayout Layout;
};

inline constexpr std::array<ModeRow, kModeCount> kModeRows = { {
    // Gameboy: the two planes of a row interleaved.
    { "Gameboy", 16, 2, "gb", 4, { "gb", "gbc" },
        layouts::Planar(2, Reduction::LowBits, { { 0, 2, 0, 0 }, { 1, 2, 1, 0 } }) },
    // Nes: all eight plane-0 bytes, then all eight plane-1 bytes.
    { "Nes", 16, 2, "nes", 3, { "nes", "fds" },
        layouts::Planar(2, Reduction::LowBits, { { 0, 1, 0, 0 }, { 8, 1, 1, 0 } }) },
    // Neo Geo Pocket: little-endian 16-bit rows, leftmost pixel in the top bits.
    { "Neo Geo Pocket", 16, 2, "ngp", 12, { "ngp", "npc" },
        layouts::Chunky(2, Reduction::Saturate, false, true) },
    // Snes 4bpp: planes 0/1 interleaved, then planes 2/3 interleaved.
    { "Snes 4bpp", 32, 4, "snes4", 0, {},
        layouts::Planar(4, Reduction::LowBits,
            { { 0, 2, 0, 0 }, { 1, 2, 1, 0 }, { 16, 2, 2, 1 }, { 17, 2, 3, 1 } }) },
    { "1 bit per pixel", 8, 1, "1bpp", 13, {},
        layouts::Planar(1, Reduction::NonZero, { { 0, 1, 0, 0 } }) },
    // Virtual Boy: leftmost pixel in the bottom bits.
    { "Virtual Boy", 16, 2, "vb", 7, { "vb" }, layouts::Chunky(2, Reduction::Saturate, true) },
    // Mega Drive: leftmost pixel in the high nibble.
    { "Sega Mega Drive", 32, 4, "md", 8, { "bin" },
        layouts::Chunky(4, Reduction::Saturate, false) },
    // Game Gear, Master System, WonderSwan Color: four planes interleaved per row.
    { "GG, MS, WSC", 32, 4, "sms", 11, { "gg", "sms", "ws", "wsc" },
        layouts::Planar(4, Reduction::Saturate,
            { { 0, 4, 0, 0 }, { 1, 4, 1, 0 }, { 2, 4, 2, 0 }, { 3, 4, 3, 0 } }) },
    // Snes 3bpp: planes 0/1 interleaved, then plane 2 alone.
    { "Snes 3bpp", 24, 3, "snes3", 2, {},
        layouts::Planar(
            3, Reduction::Saturate, { { 0, 2, 0, 0 }, { 1, 2, 1, 0 }, { 16, 1, 2, 1 } }) },
    // GBA 4bpp: leftmost pixel in the low nibble.
    { "GBA 4bpp", 32, 4, "gba4", 5, { "gba", "agb" },
        layouts::Chunky(4, Reduction::Saturate, true) },
    // GBA 8bpp: one byte per pixel.
    { "GBA 8bpp", 64, 8, "gba8", 6, {}, layouts::Chunky(8, Reduction::LowBits, false) },
    // Snes 8bpp: four blocks of two interleaved planes.
    { "Snes 8bpp", 64, 8, "snes8", 1, {},
        layouts::Planar(8, Reduction::LowBits,
            { { 0, 2, 0, 0 }, { 1, 2, 1, 0 }, { 16, 2, 2, 1 }, { 17, 2, 3, 1 }, { 32, 2, 4, 2 },
                { 33, 2, 5, 2 }, { 48, 2, 6, 3 }, { 49, 2, 7, 3 } }) },
    { "Bitmap Mode", 8, 1, "bitmap", 14, {}, layouts::Bitmap() },
    // PC Engine 8x8 char: the Snes 4bpp positions, the first byte of a pair
    // weighing twice the second.
    { "PC Engine 8x8 char", 32, 4, "pce", 9, { "pce" },
        layouts::Planar(4, Reduction::LowBits,
            { { 0, 2, 1, 0 }, { 1, 2, 0, 0 }, { 16, 2, 3, 1 }, { 17, 2, 2, 1 } }) },
    { "PC Engine 16x16 sprite", 32, 4, "pce-sprite", 10, {}, layouts::Sprite() },
} };

// The codecs' view of the rows.
inline constexpr std::array<TileLayout, kModeCount> kModeLayouts = [] {
    std::array<TileLayout, kModeCount> layouts {};
    for (size_t mode = 0; mode < kModeCount; ++mode)
        layouts[mode] = kModeRows[mode].Layout;
    return layouts;
}();

} // namespace mosak
