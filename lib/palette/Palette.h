#pragma once

#include "lib/core/Color.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace mosak {

struct Workspace;

struct PaletteFormat {
    std::string Name;
    uint8_t BytesPerColor = 0;
};

// The three stored colour formats; the position is the format number.
const std::array<PaletteFormat, 3>& PaletteFormats();

// Start-up contents of Palette and NesPalette.
void InitDefaultPalettes(Workspace& ws);

// Stored value -> colour; no value for a format other than 0, 1 and 2.
std::optional<Color> ColToRGB(
    const std::array<Color, 64>& nesPalette, int32_t value, uint8_t format);

// Colour -> stored value; no value for a format other than 0, 1 and 2.
std::optional<int32_t> RGBToCol(
    const std::array<Color, 64>& nesPalette, Color color, uint8_t format);

} // namespace mosak
