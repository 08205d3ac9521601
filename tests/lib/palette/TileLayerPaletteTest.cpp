/*
 * Checks the conversion between palette files of 48 bytes, three per entry, and the 256-colour
 * sets the program works with. Reading scales each byte up to a component, and writing divides it
 * down again. The round trip is therefore lossy, and the last test pins both directions on the
 * same colours.
 */
#include "lib/palette/TileLayerPalette.h"

#include "tests/lib/palette/ColorSetTestSupport.h"

#include <gtest/gtest.h>

namespace mosak {
namespace {

SetColors Read(const Bytes& bytes)
{
    const auto read = ReadTileLayerPalette(bytes);
    EXPECT_TRUE(read.Ok());
    return read.Value();
}

TEST(TileLayerPalette, ComponentsAreTheValueTimes4Point1CutOr255From63On)
{
    struct Case {
        uint8_t value;
        int component;
    };
    // 4.1 has no exact binary form and is stored slightly too small, so 30 * 4.1 lands just below
    // 123 and is cut to 122; 50 likewise gives 204, not 205.
    for (const Case& c : { Case { 0, 0 }, Case { 1, 4 }, Case { 10, 41 }, Case { 20, 82 },
             Case { 30, 122 }, Case { 50, 204 }, Case { 62, 254 }, Case { 63, 255 },
             Case { 64, 255 }, Case { 255, 255 } })
        EXPECT_EQ(TileLayerComponent(c.value), c.component) << int { c.value };
}

TEST(TileLayerPalette, ReadsSixteenEntriesAndLeavesTheRestBlack)
{
    Bytes file(48, 0);
    file[0] = 20;
    file[1] = 50;
    file[45] = 63;
    file.push_back(63); // past the 16 entries: not looked at
    const SetColors colors = Read(file);
    EXPECT_EQ(colors[0], MakeColor(82, 204, 0));
    EXPECT_EQ(colors[15], MakeColor(255, 0, 0));
    for (int k = 16; k < 256; ++k)
        ASSERT_EQ(colors[k], kBlack) << k;
}

TEST(TileLayerPalette, BytesAFileLacksReadAsZero)
{
    EXPECT_EQ(Read({}), SetColors {});
    // The fourth byte is the red of entry 1, whose green and blue are missing.
    const SetColors colors = Read({ 10, 10, 10, 10 });
    EXPECT_EQ(colors[0], MakeColor(41, 41, 41));
    EXPECT_EQ(colors[1], MakeColor(41, 0, 0));
    EXPECT_EQ(colors[2], kBlack);
}

TEST(TileLayerPalette, WritesTheFirstSixteenEntriesAsComponentsDiv4)
{
    SetColors colors {};
    colors[0] = MakeColor(255, 255, 255);
    colors[1] = MakeColor(128, 64, 4);
    colors[15] = MakeColor(3, 7, 11);
    colors[16] = MakeColor(255, 0, 0); // not written
    const Bytes file = TileLayerPaletteBytes(colors);
    ASSERT_EQ(file.size(), 48u);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 6), (Bytes { 63, 63, 63, 32, 16, 1 }));
    EXPECT_EQ(Bytes(file.end() - 3, file.end()), (Bytes { 0, 1, 2 }));

    // 128 is written as 32 and comes back as 32 * 4.1 = 131.2, cut to 131.
    const SetColors back = Read(file);
    EXPECT_EQ(back[0], MakeColor(255, 255, 255));
    EXPECT_EQ(back[1], MakeColor(131, 65, 4));
    EXPECT_EQ(back[16], kBlack);
}

} // namespace
} // namespace mosak
