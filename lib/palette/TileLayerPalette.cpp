/*
 * Converts palette bytes to a colour set and back, in memory. Reading multiplies by 4.1 while
 * writing divides by 4, so the two are not exact inverses: 62 reads as 254 and is written as 63.
 */
#include "lib/palette/TileLayerPalette.h"

namespace mosak {

int TileLayerComponent(uint8_t value)
{
    // Computed in double as the format's own tools did; 50 * 4.1 falls just
    // below 205 and so gives 204.
    return value < 63 ? static_cast<int>(value * 4.1) : 255;
}

ReadResult<SetColors> ReadTileLayerPalette(ByteView bytes)
{
    const auto byteAt
        = [&](size_t offset) -> uint8_t { return offset < bytes.size() ? bytes[offset] : 0; };
    // Value-initialised, so the entries the loop does not reach stay 0.
    SetColors colors {};
    for (size_t k = 0; k < kTileLayerPaletteSize / 3; ++k) {
        colors[k] = MakeColor(TileLayerComponent(byteAt(3 * k)),
            TileLayerComponent(byteAt(3 * k + 1)), TileLayerComponent(byteAt(3 * k + 2)));
    }
    return colors;
}

Bytes TileLayerPaletteBytes(const SetColors& colors)
{
    Bytes out;
    out.reserve(kTileLayerPaletteSize);
    for (size_t k = 0; k < kTileLayerPaletteSize / 3; ++k) {
        // Integer division brings 0..255 back into 0..63: 255 / 4 gives 63.
        out.push_back(static_cast<uint8_t>(RedOf(colors[k]) / 4));
        out.push_back(static_cast<uint8_t>(GreenOf(colors[k]) / 4));
        out.push_back(static_cast<uint8_t>(BlueOf(colors[k]) / 4));
    }
    return out;
}

} // namespace mosak
