#pragma once

#include "lib/browser/Surface.h"

#include <array>
#include <cstdint>

namespace mosak {

// A slot's Address: 0 or more is the file offset the tile came from and goes
// back to; these two values mean it belongs to no offset.
constexpr int32_t SlotUnbound = -1; // holds pixels, but of no file address
constexpr int32_t SlotNonCopied = -2; // empty

constexpr int kSlotCount = 256;
constexpr int kSlotsPerRow = 16;

// How a slot shows its tile, as a tilemap entry may ask: bits of Flip.
constexpr uint8_t kFlipNone = 0;
constexpr uint8_t kFlipX = 1; // left and right exchanged
constexpr uint8_t kFlipY = 2; // top and bottom exchanged

struct EditorSlot {
    Surface SlotSurface { 8, 8 }; // the slot's pixels as shown, through Palette, 8 x 8
    int32_t Address = SlotNonCopied;
    // The tile's own pixels, never flipped: what is written back.
    std::array<uint8_t, 64> Pixels {}; // row-major: pixel (x, y) is entry y * 8 + x
    uint8_t Flip = kFlipNone; // the slot shows its tile flipped so
    uint8_t PaletteRow = 0; // ... and in this row of the palette (16 or 4 colours a row)
};

} // namespace mosak
