/*
 * Converts colours between their 8-bit components and the three stored formats, and fills the
 * workspace with its start-up palettes. ColToRGB and RGBToCol are counterparts that choose by the
 * same format number, which is also the position in PaletteFormats. Neither direction is exact for
 * arbitrary colours: the 15-bit formats keep five bits per component, and the NES format keeps
 * just the index of a near entry in the palette passed in.
 */
#include "lib/palette/Palette.h"

#include "lib/core/Rounding.h"
#include "lib/core/Workspace.h"

#include <cstdlib>

namespace mosak {
namespace {

constexpr std::array<Colour, 16> kFixedEntries = {
    MakeColour(255, 128, 0),
    MakeColour(192, 64, 0),
    MakeColour(128, 0, 0),
    MakeColour(96, 0, 0),
    MakeColour(255, 0, 0),
    MakeColour(208, 0, 0),
    MakeColour(160, 0, 0),
    MakeColour(112, 0, 0),
    MakeColour(0, 255, 0),
    MakeColour(0, 208, 0),
    MakeColour(0, 160, 0),
    MakeColour(0, 112, 0),
    MakeColour(0, 0, 255),
    MakeColour(0, 0, 208),
    MakeColour(0, 0, 160),
    MakeColour(0, 0, 112),
};

// The NES master palette: four brightness rows of 16 hues each.
constexpr std::array<Colour, 64> kNesColours = {
    MakeColour(127, 127, 127),
    MakeColour(0, 0, 255),
    MakeColour(0, 0, 191),
    MakeColour(71, 43, 191),
    MakeColour(151, 0, 135),
    MakeColour(171, 0, 35),
    MakeColour(171, 19, 0),
    MakeColour(139, 23, 0),
    MakeColour(83, 48, 0),
    MakeColour(0, 120, 0),
    MakeColour(0, 107, 0),
    MakeColour(0, 91, 0),
    MakeColour(0, 67, 88),
    MakeColour(0, 0, 0),
    MakeColour(0, 0, 0),
    MakeColour(0, 0, 0),

    MakeColour(191, 191, 191),
    MakeColour(0, 120, 248),
    MakeColour(0, 88, 248),
    MakeColour(107, 71, 255),
    MakeColour(219, 0, 205),
    MakeColour(231, 0, 91),
    MakeColour(248, 56, 0),
    MakeColour(231, 95, 19),
    MakeColour(175, 127, 0),
    MakeColour(0, 184, 0),
    MakeColour(0, 171, 0),
    MakeColour(0, 171, 71),
    MakeColour(0, 139, 139),
    MakeColour(0, 0, 0),
    MakeColour(0, 0, 0),
    MakeColour(0, 0, 0),

    MakeColour(248, 248, 248),
    MakeColour(63, 191, 255),
    MakeColour(107, 136, 255),
    MakeColour(152, 120, 248),
    MakeColour(248, 120, 248),
    MakeColour(248, 88, 152),
    MakeColour(248, 120, 88),
    MakeColour(255, 163, 71),
    MakeColour(248, 184, 0),
    MakeColour(184, 248, 24),
    MakeColour(91, 219, 87),
    MakeColour(88, 248, 152),
    MakeColour(0, 235, 219),
    MakeColour(120, 120, 120),
    MakeColour(0, 0, 0),
    MakeColour(0, 0, 0),

    MakeColour(255, 255, 255),
    MakeColour(167, 231, 255),
    MakeColour(184, 184, 248),
    MakeColour(216, 184, 248),
    MakeColour(248, 184, 248),
    MakeColour(251, 167, 195),
    MakeColour(240, 208, 176),
    MakeColour(255, 227, 171),
    MakeColour(251, 219, 123),
    MakeColour(216, 248, 120),
    MakeColour(184, 248, 184),
    MakeColour(184, 248, 216),
    MakeColour(0, 255, 255),
    MakeColour(248, 216, 248),
    MakeColour(0, 0, 0),
    MakeColour(0, 0, 0),
};

// These numbers must match the order of the entries in PaletteFormats, because callers use a
// position in that list as the format.
constexpr uint8_t kFormatRgb15 = 0;
constexpr uint8_t kFormatBgr15 = 1;
constexpr uint8_t kFormatNes = 2;

// A 5-bit field becomes field * 8 and is not stretched to 255: 31 gives 248.
int FieldToComponent(int32_t value, int shift)
{
    // The mask comes after the shift, so the result stays within 0 to 248 and bit 15 of a stored
    // word has no influence on the colour.
    return ((value >> shift) & 31) * 8;
}

int32_t ComponentToField(int component)
{
    // The division drops the low three bits: 248 to 255 all become 31, and 0 to 7 become 0. A
    // component made by FieldToComponent is a multiple of 8 and comes back as the same field.
    return component / 8;
}

// Searches the whole table for the smallest sum of absolute component differences, which ranges
// from 0 to 765. With the default NES palette, black matches entries 13, 14 and 15 equally well,
// among others, and gives 13.
int32_t NearestNesColour(const std::array<Colour, 64>& nesPalette, Colour colour)
{
    int32_t best = 0;
    int bestDistance = 0;
    for (int32_t k = 0; k < static_cast<int32_t>(nesPalette.size()); ++k) {
        const Colour entry = nesPalette[static_cast<size_t>(k)];
        const int distance = std::abs(RedOf(colour) - RedOf(entry))
            + std::abs(GreenOf(colour) - GreenOf(entry)) + std::abs(BlueOf(colour) - BlueOf(entry));
        // Strictly smaller only: among equal distances the lowest index stays.
        if (k == 0 || distance < bestDistance) {
            best = k;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace

const std::array<PaletteFormat, 3>& PaletteFormats()
{
    // Built on the first call and kept afterwards, so callers may hold on to the returned
    // reference.
    static const std::array<PaletteFormat, 3> formats = { {
        { "15 bpc RGB", 2 },
        { "15 bpc BGR (SNES)", 2 },
        { "6 bpc NES", 1 },
    } };
    return formats;
}

void InitDefaultPalettes(Workspace& ws)
{
    for (size_t i = 0; i < kFixedEntries.size(); ++i)
        ws.Palette[i] = kFixedEntries[i];
    for (int i = static_cast<int>(kFixedEntries.size()); i < 256; ++i) {
        // The ramp runs from 255 at entry 16 down to 16 at entry 255, so it never reaches black.
        // Green is three quarters and blue one quarter of red: entry 255 becomes 16, 12, 4.
        const int red = 271 - i;
        ws.Palette[static_cast<size_t>(i)]
            = MakeColour(red, RoundToInt32(red * 0.75), RoundToInt32(red * 0.25));
    }
    ws.NesPalette = kNesColours;
}

std::optional<Colour> ColToRGB(
    const std::array<Colour, 64>& nesPalette, int32_t value, uint8_t format)
{
    // The fields are named by bit position because the format decides which is red. The value
    // 31744 has only the high field set, to 31, and gives red 248 in format 0 but blue 248 in
    // format 1.
    const int low = FieldToComponent(value, 0);
    const int middle = FieldToComponent(value, 5);
    const int high = FieldToComponent(value, 10);
    switch (format) {
    case kFormatRgb15:
        return MakeColour(high, middle, low);
    case kFormatBgr15:
        return MakeColour(low, middle, high);
    // The mask also keeps the index inside the 64-entry table: 64 reads entry 0 and 255 reads
    // entry 63.
    case kFormatNes:
        // Only the low six bits of a stored NES value count.
        return nesPalette[static_cast<size_t>(value & 63)];
    default:
        return std::nullopt;
    }
}

std::optional<int32_t> RGBToCol(
    const std::array<Colour, 64>& nesPalette, Colour colour, uint8_t format)
{
    // For the colour 255, 128, 0 the fields are 31, 16 and 0. Format 0 stores 31 * 1024 + 16 * 32
    // = 32256, format 1 stores 16 * 32 + 31 = 543. Bit 15 stays clear in both.
    const int32_t red = ComponentToField(RedOf(colour));
    const int32_t green = ComponentToField(GreenOf(colour));
    const int32_t blue = ComponentToField(BlueOf(colour));
    switch (format) {
    case kFormatRgb15:
        return red * 1024 + green * 32 + blue;
    case kFormatBgr15:
        return blue * 1024 + green * 32 + red;
    case kFormatNes:
        return NearestNesColour(nesPalette, colour);
    default:
        return std::nullopt;
    }
}

} // namespace mosak
