#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace mosak {

// One way of turning file bytes into pixels.
struct ModeRecord {
    std::string Name;
    int16_t BytesPerTile = 0; // file bytes of one browser cell, the step between tile addresses
    uint8_t BitsPerPixel = 0;
};

constexpr int kModeCount = 15;
using ModeTableArray = std::array<ModeRecord, kModeCount>;

// Mode indices, as the mode table numbers them.
enum ModeIndexValue : uint8_t {
    kModeGameboy = 0,
    kModeNes = 1,
    kModeNeoGeoPocket = 2,
    kModeSnes4bpp = 3,
    kMode1bpp = 4,
    kModeVirtualBoy = 5,
    kModeMegaDrive = 6,
    kModeGgMsWsc = 7,
    kModeSnes3bpp = 8,
    kModeGba4bpp = 9,
    kModeGba8bpp = 10,
    kModeSnes8bpp = 11,
    kModeBitmap = 12,
    kModePceChar = 13,
    kModePceSprite = 14,
};

} // namespace mosak
