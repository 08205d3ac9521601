/*
 * Tests the tile search that follows a cell format written as text. Each test parses a definition,
 * writes a ROM of known bytes through the fixture and runs FindTileWithFormat on the open handle.
 * For two layouts that built-in modes also cover, the built-in search gives the expected result;
 * the other tests state the offsets or the refusal themselves.
 */
#include "lib/navigation/FormatTileSearch.h"

#include "lib/tiles/ModeTable.h"
#include "lib/tiles/OpenFileSource.h"
#include "lib/tiles/TileCodec.h"
#include "tests/lib/navigation/NavigationFixture.h"

#include <gtest/gtest.h>

#include <random>

namespace mosak {
namespace {

using Bytes = std::vector<uint8_t>;
using Pixels = std::array<uint8_t, 64>;

// The same seed gives the same bytes on every run, as the standard fixes the output of mt19937.
Bytes RandomBytes(size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    Bytes bytes(size);
    for (uint8_t& byte : bytes)
        byte = static_cast<uint8_t>(random());
    return bytes;
}

TileFormat Parsed(const char* text)
{
    const ReadResult<TileFormat> format = ParseTileFormat(text);
    // The prompt is read only when the check fails, and then shows why the definition was refused.
    EXPECT_TRUE(format) << format.Refusal().Prompt;
    return format.Value();
}

// No reflection maps it onto itself.
Pixels Asymmetric(int top)
{
    Pixels pixels {};
    pixels[0] = static_cast<uint8_t>(top);
    pixels[1] = 1;
    // A top of 1 stays within one bit a pixel; a top of 3 gives 3, 1, 2 and 1 at the four places.
    pixels[8] = static_cast<uint8_t>(top > 1 ? 2 : 1);
    pixels[6 * 8 + 5] = 1;
    return pixels;
}

class FormatTileSearch : public testing::NavigationFixture {
protected:
    void SetUp() override { InitDefaults(*Ws); }
};

TEST_F(FormatTileSearch, FindsWhatTheBuiltInSearchFindsForTheSameLayout)
{
    // Nes and the PC Engine sprite, whose cell addresses pick a quadrant.
    const struct {
        uint8_t Mode;
        const char* Definition;
    } cases[] = {
        { kModeNes, "name: Nes\ncell: 8 8\nbpp: 2\nbytes: 16\nplanes: 0 64\nx: 0+1*8\ny: 0+8*8\n" },
        { kModePceSprite,
            "name: Sprite\ncell: 16 16\nbpp: 4\nbytes: 128\nplanes: 0+256*4\n"
            "x: 8+1*8 0+1*8\ny: 0+16*16\nsubcells: 2 2 step 32\n" },
    };
    for (const auto& c : cases) {
        SelectMode(*Ws, ModeListPosition(c.Mode), 8, 8, 0);
        const TileFormat format = Parsed(c.Definition);
        Bytes rom = RandomBytes(3000, c.Mode);
        const Pixels pixels = Asymmetric(3);
        for (const int32_t address : { 0, 37, 1024 + 32, 2000 + 96 }) {
            // Address 37 gets the mirrored tile and the other three the tile as drawn, so the
            // reported variants are compared too.
            const Pixels shown = VariantPixels(
                pixels, address == 37 ? TileVariant::Mirrored : TileVariant::AsDrawn);
            const EncodedTile tile = EncodeTile(*Ws, shown, address);
            for (int i = 0; i < tile.Count; ++i)
                rom.at(static_cast<size_t>(tile.Offsets[i])) = tile.Bytes[i];
        }
        OpenRom("rom.bin", rom);
        const ReadResult<TileSearch> builtIn = FindTileInRom(*Ws, pixels, true, 700);
        const ReadResult<TileSearch> ours
            = FindTileWithFormat(OpenFileSource(Ws->RomHandle), format, pixels, true, 700);
        ASSERT_TRUE(builtIn);
        ASSERT_TRUE(ours) << ours.Refusal().Prompt;
        // Four tiles were planted; without this check two empty results would count as equal.
        EXPECT_GE(builtIn->Found.size(), 4u);
        EXPECT_EQ(ours->Found, builtIn->Found) << c.Definition;
    }
}

TEST_F(FormatTileSearch, GapsMayHoldAnything)
{
    // Mode 7: pixels in the odd bytes, the map in the even ones.
    const TileFormat format = Parsed("name: m7\ncell: 8 8\nbpp: 8\nbytes: 128\n"
                                     "planes: 15-1*8\nx: 0+16*8\ny: 0+128*8\n");
    Bytes rom = RandomBytes(600, 5);
    Pixels pixels {};
    // Runs from 1 to 190, so no two pixels are alike and a wrong order cannot match.
    for (size_t i = 0; i < 64; ++i)
        pixels[i] = static_cast<uint8_t>(i * 3 + 1);
    // Pixel i lies at 300 + 2 * i + 1, from 301 to 427. The even bytes stay random, yet the cell
    // must be found at 300.
    for (size_t i = 0; i < 64; ++i)
        rom[301 + 2 * i] = pixels[i];
    OpenRom("mode7.bin", rom);
    // Blocks of 64 bytes are shorter than the cell of 128.
    const ReadResult<TileSearch> found
        = FindTileWithFormat(OpenFileSource(Ws->RomHandle), format, pixels, false, 64);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Found, (std::vector<TileFind> { { 300, TileVariant::AsDrawn } }));
}

TEST_F(FormatTileSearch, AMatchEverywhereIsCutAndCellsOfOtherSizesAreRefused)
{
    const TileFormat format
        = Parsed("name: one\ncell: 8 8\nbpp: 1\nbytes: 8\nplanes: 0\nx: 0+1*8\ny: 0+8*8\n");
    OpenRom("zeros.bin", Bytes(5000, 0));
    // 5000 bytes hold 4993 places for a cell of 8 bytes, more than the limit, so the list ends at
    // offset 999.
    const ReadResult<TileSearch> found
        = FindTileWithFormat(OpenFileSource(Ws->RomHandle), format, Pixels {}, true, 256);
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->Cut);
    ASSERT_EQ(found->Found.size(), kFoundLimit);
    EXPECT_EQ(found->Found.back().Offset, static_cast<int32_t>(kFoundLimit - 1));
    // A valid format, as 16 * 12 / 8 is 24 bytes: the search refuses it, not the parser.
    const TileFormat font
        = Parsed("name: Font\ncell: 16 12\nbpp: 1\nbytes: 24\nplanes: 0\nx: 0+1*16\ny: 0+16*12\n");
    const ReadResult<TileSearch> refused
        = FindTileWithFormat(OpenFileSource(Ws->RomHandle), font, Pixels {});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.Refusal().Prompt,
        "The tile search needs cells of 8 x 8 pixels; the cells of Font are 16 x 12.");
}

} // namespace
} // namespace mosak
