/*
 * Checks the start-up palette, the NES palette and the conversions between colors and stored
 * values. ColToRGB and RGBToCol take a format: 0 is 15-bit with red in the high bits, 1 is 15-bit
 * with blue there, 2 is an index into the 64 NES colors, and anything else gives no value. The
 * 15-bit formats lose the low three bits of each component, so only a stored value survives a
 * round trip unchanged, not every color. The NES way back is a search for the nearest entry.
 */
#include "lib/palette/Palette.h"

#include "lib/core/Workspace.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <random>

namespace mosak {
namespace {

// Plain components in red, green, blue order let the tables below be written as nested braces;
// ToColor packs them for the comparison.
struct Rgb {
    int Red, Green, Blue;
};

Color ToColor(const Rgb& rgb)
{
    return MakeColor(rgb.Red, rgb.Green, rgb.Blue);
}

class PaletteTest : public ::testing::Test {
protected:
    // Fills the palettes and nothing else, which is all these tests read from the workspace.
    void SetUp() override { InitDefaultPalettes(*m_ws); }
    const std::array<Color, 64>& Nes() const { return m_ws->NesPalette; }
    // The workspace holds the 64 KiB pixel buffer: too big for the stack.
    std::unique_ptr<Workspace> m_ws = std::make_unique<Workspace>();
};

TEST_F(PaletteTest, StartUpPaletteFixedEntries)
{
    const Rgb fixed[16] = { { 255, 128, 0 }, { 192, 64, 0 }, { 128, 0, 0 }, { 96, 0, 0 },
        { 255, 0, 0 }, { 208, 0, 0 }, { 160, 0, 0 }, { 112, 0, 0 }, { 0, 255, 0 }, { 0, 208, 0 },
        { 0, 160, 0 }, { 0, 112, 0 }, { 0, 0, 255 }, { 0, 0, 208 }, { 0, 0, 160 }, { 0, 0, 112 } };
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m_ws->Palette[i], ToColor(fixed[i])) << "entry " << i;
}

TEST_F(PaletteTest, StartUpPaletteRampExamples)
{
    // Entry 17 shows both directions of a half: red 254 gives green 190.5, which goes down to 190,
    // and blue 63.5, which goes up to 64. Entry 18 has no halves: 189.75 becomes 190 and 63.25
    // becomes 63.
    const struct {
        int Index;
        Rgb Expected;
    } cases[] = {
        { 16, { 255, 191, 64 } },
        { 17, { 254, 190, 64 } },
        { 18, { 253, 190, 63 } },
        { 128, { 143, 107, 36 } },
        { 255, { 16, 12, 4 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(m_ws->Palette[c.Index], ToColor(c.Expected)) << "entry " << c.Index;
}

// Green is red * 3/4 and blue red * 1/4, each the nearest integer, halves to
// the even neighbour.
TEST_F(PaletteTest, StartUpRampRoundsHalvesToEven)
{
    for (int i = 16; i < 256; ++i) {
        const Color c = m_ws->Palette[i];
        const int red = RedOf(c);
        EXPECT_EQ(red, 271 - i);
        // Working in quarters avoids fractions. The nearest integer is at most half away, which is
        // 2 quarters: for entry 17, 4 * 190 - 3 * 254 = -2.
        const int greenError = 4 * GreenOf(c) - 3 * red; // in quarters
        const int blueError = 4 * BlueOf(c) - red;
        EXPECT_LE(std::abs(greenError), 2) << "entry " << i;
        EXPECT_LE(std::abs(blueError), 2) << "entry " << i;
        // An error of exactly 2 is a half, where both neighbors are equally near; only then must
        // the result be even.
        if (std::abs(greenError) == 2) {
            EXPECT_EQ(GreenOf(c) % 2, 0) << "entry " << i;
        }
        if (std::abs(blueError) == 2) {
            EXPECT_EQ(BlueOf(c) % 2, 0) << "entry " << i;
        }
    }
}

TEST_F(PaletteTest, NesPaletteEntriesAcrossRowsAndColumns)
{
    // The index is row * 16 + column, so 1, 17 and 33 are the same column in three rows. Black
    // occurs several times, here at 13, 46 and 63, which matters to the search by color.
    const struct {
        int Index;
        Rgb Expected;
    } cases[] = {
        { 0, { 127, 127, 127 } },
        { 1, { 0, 0, 255 } },
        { 4, { 151, 0, 135 } },
        { 12, { 0, 67, 88 } },
        { 13, { 0, 0, 0 } },
        { 16, { 191, 191, 191 } },
        { 17, { 0, 120, 248 } },
        { 27, { 0, 171, 71 } },
        { 32, { 248, 248, 248 } },
        { 33, { 63, 191, 255 } },
        { 45, { 120, 120, 120 } },
        { 46, { 0, 0, 0 } },
        { 48, { 255, 255, 255 } },
        { 54, { 240, 208, 176 } },
        { 61, { 248, 216, 248 } },
        { 63, { 0, 0, 0 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Nes()[c.Index], ToColor(c.Expected)) << "entry " << c.Index;
}

TEST_F(PaletteTest, ColToRgbExamples)
{
    // 0x1234 splits into the five-bit fields 4, 17 and 20, and each times 8 gives 32, 136 and 160;
    // format 1 swaps the outer two. Full fields give 248, not 255. Bit 15 and higher bits are
    // dropped: 32768 is black, and 0x10000 | 31 equals 31.
    const struct {
        int32_t Value;
        uint8_t Format;
        Rgb Expected;
    } cases[] = {
        { 32767, 0, { 248, 248, 248 } },
        { 32767, 1, { 248, 248, 248 } },
        { 31, 0, { 0, 0, 248 } },
        { 31, 1, { 248, 0, 0 } },
        { 31744, 0, { 248, 0, 0 } },
        { 31744, 1, { 0, 0, 248 } },
        { 32768, 0, { 0, 0, 0 } },
        { 32768, 1, { 0, 0, 0 } },
        { 0x3E0, 0, { 0, 248, 0 } },
        { 0x1234, 0, { 32, 136, 160 } },
        { 0x1234, 1, { 160, 136, 32 } },
        { 0x10000 | 31, 0, { 0, 0, 248 } },
    };
    for (const auto& c : cases) {
        const auto color = ColToRGB(Nes(), c.Value, c.Format);
        ASSERT_TRUE(color.has_value()) << c.Value;
        EXPECT_EQ(*color, ToColor(c.Expected)) << c.Value << " format " << int { c.Format };
    }
}

TEST_F(PaletteTest, ColToRgbNesUsesTheLowSixBits)
{
    // 77 is 64 + 13, so entry 13 is taken.
    EXPECT_EQ(ColToRGB(Nes(), 77, 2), Nes()[13]);
    EXPECT_EQ(ColToRGB(Nes(), 77, 2), kBlack);
    for (int32_t value = 0; value < 256; ++value)
        EXPECT_EQ(ColToRGB(Nes(), value, 2), Nes()[value % 64]) << value;
}

TEST_F(PaletteTest, RgbToColExamples)
{
    // Components are cut, not rounded: 7 becomes 0, while 8, 16 and 24 become 1, 2 and 3, in
    // format 0 giving 1 * 1024 + 2 * 32 + 3 = 0x443. In format 2 black gives 13, the first of the
    // black entries.
    const struct {
        Rgb Color;
        uint8_t Format;
        int32_t Expected;
    } cases[] = {
        { { 255, 0, 0 }, 0, 31744 },
        { { 255, 0, 0 }, 1, 31 },
        { { 7, 7, 7 }, 0, 0 },
        { { 7, 7, 7 }, 1, 0 },
        { { 255, 255, 255 }, 0, 32767 },
        { { 8, 16, 24 }, 0, 0x443 },
        { { 8, 16, 24 }, 1, 0x0C41 },
        { { 0, 0, 0 }, 2, 13 },
        { { 255, 255, 255 }, 2, 48 },
        { { 0, 0, 255 }, 2, 1 },
        { { 128, 128, 128 }, 2, 0 },
        { { 250, 217, 246 }, 2, 61 },
    };
    for (const auto& c : cases) {
        const auto value = RGBToCol(Nes(), ToColor(c.Color), c.Format);
        // Stops the test before an empty result is dereferenced.
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(*value, c.Expected) << c.Color.Red << ", " << c.Color.Green << ", "
                                      << c.Color.Blue << " format " << int { c.Format };
    }
}

TEST(PaletteNearestNes, EqualDistancesKeepTheLowestIndex)
{
    std::array<Color, 64> nes {};
    // White is far from the color looked for, so only the four entries set below can win.
    nes.fill(kWhite);
    nes[40] = MakeColor(100, 0, 0); // distance 10 from the colour below
    nes[9] = MakeColor(90, 10, 0); // distance 10
    nes[50] = MakeColor(100, 10, 0); // distance 10
    nes[60] = MakeColor(95, 3, 0); // distance 2: the only strictly nearer one
    const Color color = MakeColor(95, 5, 0);
    EXPECT_EQ(RGBToCol(nes, color, 2), 60);
    // With entry 60 out of the way, 9, 40 and 50 are equally near, and the lowest index wins
    // although entry 40 was set first.
    nes[60] = kWhite;
    EXPECT_EQ(RGBToCol(nes, color, 2), 9);
}

TEST_F(PaletteTest, EveryNesColorFindsItselfOrAnEarlierTwin)
{
    for (int k = 0; k < 64; ++k) {
        const auto index = RGBToCol(Nes(), Nes()[k], 2);
        ASSERT_TRUE(index.has_value());
        // Repeated colors are found at their first index, so the result may be lower than k but
        // never higher.
        EXPECT_LE(*index, k);
        EXPECT_EQ(Nes()[*index], Nes()[k]) << "entry " << k;
    }
}

TEST_F(PaletteTest, FifteenBitRoundTripClearsTheLowThreeBits)
{
    // The fixed seed gives the same sequence on each run, so a failure can be repeated.
    std::mt19937 random(2002);
    std::uniform_int_distribution<int> component(0, 255);
    for (int n = 0; n < 20000; ++n) {
        const Color color = MakeColor(component(random), component(random), component(random));
        // The mask clears the low three bits of all three bytes alike, so it does not matter which
        // byte is red; 255 becomes 248.
        const Color truncated = color & 0xF8F8F8;
        for (uint8_t format : { uint8_t { 0 }, uint8_t { 1 } }) {
            const auto value = RGBToCol(Nes(), color, format);
            ASSERT_TRUE(value.has_value());
            EXPECT_GE(*value, 0);
            EXPECT_LT(*value, 32768);
            EXPECT_EQ(ColToRGB(Nes(), *value, format), truncated);
        }
    }
}

TEST_F(PaletteTest, EveryFifteenBitValueSurvivesTheWayBack)
{
    for (int32_t value = 0; value < 32768; ++value) {
        for (uint8_t format : { uint8_t { 0 }, uint8_t { 1 } }) {
            const auto color = ColToRGB(Nes(), value, format);
            ASSERT_TRUE(color.has_value());
            EXPECT_EQ(ColToRGB(Nes(), value | 0x8000, format), color);
            // Values below 32768 come back exactly, because the three bits cut off are zero in any
            // color made from a five-bit field.
            ASSERT_EQ(RGBToCol(Nes(), *color, format), value) << "format " << int { format };
        }
    }
}

TEST_F(PaletteTest, OtherFormatsGiveNoValue)
{
    // 0, 1 and 2 are the formats that exist. The result is empty rather than black, so a caller
    // can tell the two apart.
    for (int format : { 3, 4, 7, 128, 255 }) {
        EXPECT_FALSE(ColToRGB(Nes(), 31, static_cast<uint8_t>(format)).has_value()) << format;
        EXPECT_FALSE(RGBToCol(Nes(), kWhite, static_cast<uint8_t>(format)).has_value()) << format;
    }
}

} // namespace
} // namespace mosak
