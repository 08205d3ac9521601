/*
 * Supplies the start-up palettes and converts colours to and from their stored numbers. The two
 * 15-bit formats pack three 5-bit fields and differ in which end holds red; the NES format stores
 * an index into a 64-colour table that the caller passes in. ColToRGB and RGBToCol are
 * counterparts and must agree on format numbers and field positions. Going from colour to stored
 * value loses precision, so a round trip can change a colour.
 */
#include "lib/palette/Palette.h"

#include "lib/core/Rounding.h"
#include "lib/core/Workspace.h"

#include <cstdlib>

namespace mosak {
namespace {

// Entries 0 to 15 of the start-up palette. The array's size also decides where the ramp in
// InitDefaultPalettes begins, and the ramp's formula fits a start at 16.
constexpr std::array<Color, 16> kFixedEntries = {
    MakeColor(255, 128, 0),
    MakeColor(192, 64, 0),
    MakeColor(128, 0, 0),
    MakeColor(96, 0, 0),
    MakeColor(255, 0, 0),
    MakeColor(208, 0, 0),
    MakeColor(160, 0, 0),
    MakeColor(112, 0, 0),
    MakeColor(0, 255, 0),
    MakeColor(0, 208, 0),
    MakeColor(0, 160, 0),
    MakeColor(0, 112, 0),
    MakeColor(0, 0, 255),
    MakeColor(0, 0, 208),
    MakeColor(0, 0, 160),
    MakeColor(0, 0, 112),
};

// The NES master palette: four brightness rows of 16 hues each.
constexpr std::array<Color, 64> kNesColors = {
    MakeColor(127, 127, 127),
    MakeColor(0, 0, 255),
    MakeColor(0, 0, 191),
    MakeColor(71, 43, 191),
    MakeColor(151, 0, 135),
    MakeColor(171, 0, 35),
    MakeColor(171, 19, 0),
    MakeColor(139, 23, 0),
    MakeColor(83, 48, 0),
    MakeColor(0, 120, 0),
    MakeColor(0, 107, 0),
    MakeColor(0, 91, 0),
    MakeColor(0, 67, 88),
    MakeColor(0, 0, 0),
    MakeColor(0, 0, 0),
    MakeColor(0, 0, 0),

    MakeColor(191, 191, 191),
    MakeColor(0, 120, 248),
    MakeColor(0, 88, 248),
    MakeColor(107, 71, 255),
    MakeColor(219, 0, 205),
    MakeColor(231, 0, 91),
    MakeColor(248, 56, 0),
    MakeColor(231, 95, 19),
    MakeColor(175, 127, 0),
    MakeColor(0, 184, 0),
    MakeColor(0, 171, 0),
    MakeColor(0, 171, 71),
    MakeColor(0, 139, 139),
    MakeColor(0, 0, 0),
    MakeColor(0, 0, 0),
    MakeColor(0, 0, 0),

    MakeColor(248, 248, 248),
    MakeColor(63, 191, 255),
    MakeColor(107, 136, 255),
    MakeColor(152, 120, 248),
    MakeColor(248, 120, 248),
    MakeColor(248, 88, 152),
    MakeColor(248, 120, 88),
    MakeColor(255, 163, 71),
    MakeColor(248, 184, 0),
    MakeColor(184, 248, 24),
    MakeColor(91, 219, 87),
    MakeColor(88, 248, 152),
    MakeColor(0, 235, 219),
    MakeColor(120, 120, 120),
    MakeColor(0, 0, 0),
    MakeColor(0, 0, 0),

    MakeColor(255, 255, 255),
    MakeColor(167, 231, 255),
    MakeColor(184, 184, 248),
    MakeColor(216, 184, 248),
    MakeColor(248, 184, 248),
    MakeColor(251, 167, 195),
    MakeColor(240, 208, 176),
    MakeColor(255, 227, 171),
    MakeColor(251, 219, 123),
    MakeColor(216, 248, 120),
    MakeColor(184, 248, 184),
    MakeColor(184, 248, 216),
    MakeColor(0, 255, 255),
    MakeColor(248, 216, 248),
    MakeColor(0, 0, 0),
    MakeColor(0, 0, 0),
};

// These numbers are positions in the PaletteFormats list, so a change of order there must be made
// here too.
constexpr uint8_t kFormatRgb15 = 0;
constexpr uint8_t kFormatBgr15 = 1;
constexpr uint8_t kFormatNes = 2;

// A 5-bit field becomes field * 8 and is not stretched to 255: 31 gives 248.
int FieldToComponent(int32_t value, int shift)
{
    // The mask drops everything outside the field, so bit 15 of a stored value has no influence on
    // the colour.
    return ((value >> shift) & 31) * 8;
}

int32_t ComponentToField(int component)
{
    // Division drops the low three bits: 255 gives 31, which FieldToComponent turns back into 248.
    // Multiples of 8 survive the round trip unchanged.
    return component / 8;
}

// Distance is the sum of the absolute differences in red, green and blue. With the start-up NES
// table, black gives 13, the first of its several black entries.
int32_t NearestNesColor(const std::array<Color, 64>& nesPalette, Color color)
{
    int32_t best = 0;
    int bestDistance = 0;
    for (int32_t k = 0; k < static_cast<int32_t>(nesPalette.size()); ++k) {
        const Color entry = nesPalette[static_cast<size_t>(k)];
        const int distance = std::abs(RedOf(color) - RedOf(entry))
            + std::abs(GreenOf(color) - GreenOf(entry)) + std::abs(BlueOf(color) - BlueOf(entry));
        // Strictly smaller only: among equal distances the lowest index stays.
        if (k == 0 || distance < bestDistance) {
            best = k;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace

// The list is built on the first call and kept, so the returned reference stays valid for later
// callers.
const std::array<PaletteFormat, 3>& PaletteFormats()
{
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
        // Red falls by one per entry, from 255 at entry 16 to 16 at entry 255, with green at three
        // quarters and blue at one quarter of it. Entry 255 is therefore (16, 12, 4).
        const int red = 271 - i;
        ws.Palette[static_cast<size_t>(i)]
            = MakeColor(red, RoundToInt32(red * 0.75), RoundToInt32(red * 0.25));
    }
    ws.NesPalette = kNesColors;
}

// The same number gives different colours by format: 31 is (0, 0, 248) in format 0 and (248, 0, 0)
// in format 1.
std::optional<Color> ColToRGB(
    const std::array<Color, 64>& nesPalette, int32_t value, uint8_t format)
{
    const int low = FieldToComponent(value, 0);
    const int middle = FieldToComponent(value, 5);
    const int high = FieldToComponent(value, 10);
    switch (format) {
    case kFormatRgb15:
        return MakeColor(high, middle, low);
    case kFormatBgr15:
        return MakeColor(low, middle, high);
    // The mask also keeps the index within the 64 entries, whatever value is passed.
    case kFormatNes:
        // Only the low six bits of a stored NES value count.
        return nesPalette[static_cast<size_t>(value & 63)];
    default:
        return std::nullopt;
    }
}

// For (255, 128, 0) the fields are 31, 16 and 0: format 0 gives 31 * 1024 + 16 * 32 = 32256,
// format 1 gives 16 * 32 + 31 = 543.
std::optional<int32_t> RGBToCol(
    const std::array<Color, 64>& nesPalette, Color color, uint8_t format)
{
    const int32_t red = ComponentToField(RedOf(color));
    const int32_t green = ComponentToField(GreenOf(color));
    const int32_t blue = ComponentToField(BlueOf(color));
    switch (format) {
    case kFormatRgb15:
        // Factors 1024 and 32 place the fields at bits 10 and 5, where ColToRGB looks for them. A
        // field is at most 31, so neighbours do not overlap and the largest result is 32767.
        return red * 1024 + green * 32 + blue;
    case kFormatBgr15:
        return blue * 1024 + green * 32 + red;
    // The search compares the full components, not the 5-bit fields computed above.
    case kFormatNes:
        return NearestNesColor(nesPalette, color);
    default:
        return std::nullopt;
    }
}

} // namespace mosak
