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

struct EditorSlot {
    Surface SlotSurface { 8, 8 }; // the slot's pixels through Palette, 8 x 8
    int32_t Address = SlotNonCopied;
    std::array<uint8_t, 64> Pixels {}; // row-major: pixel (x, y) is entry y * 8 + x
};

} // namespace mosak
