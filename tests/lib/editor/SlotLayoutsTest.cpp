/*
 * Checks the rules that decide which stored tile each slot of the 16-column editor shows.
 * LayoutSlotAddresses turns a rule, a start, a tile size in bytes and a depth into an address for
 * each slot; PlaceOfTile goes the other way, from a tile's number to its place; ParseLayoutRule
 * and LayoutRuleWord convert between rules and their short words. One table of cases feeds two
 * parameterized tests: one compares sampled slots with known tiles, the other looks through all
 * the slots for duplicates.
 */
#include "lib/editor/SlotLayouts.h"

#include "lib/editor/EditorSlot.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace mosak {
namespace {

// Not zero, so a layout that forgot to add the start would fail. Tile 2, for instance, must lie at
// 0x100 + 2 * 32 = 0x140.
constexpr int32_t kStart = 0x100;
constexpr int kStep = 32;

// A slot and the stored tile it must show; -1 for a slot left free.
struct SlotTile {
    int Slot;
    int Tile;
};

// The depth matters to the two-dimensional GBA layout, whose stored rows are 32 tiles wide at 4
// bits and 16 at 8. With 2 x 2 objects slot 16 shows tile 32 in the first case and tile 16 in the
// second.
struct LayoutCase {
    const char* Name;
    LayoutRule Rule;
    int BitsPerPixel;
    // A sample, not all the slots: corners, the edges of objects and the starts of new rows of
    // objects. With rows of four, slot 243 is column 3 of row 15 and shows tile 15 * 4 + 3 = 63.
    std::vector<SlotTile> Expected;
};

// Worked out on squared paper from each rule's description, slot = column +
// 16 x row.
const LayoutCase kCases[] = {
    { "RowsOfFour", { LayoutKind::Rows, 4 }, 4,
        { { 0, 0 }, { 3, 3 }, { 4, -1 }, { 15, -1 }, { 16, 4 }, { 19, 7 }, { 243, 63 },
            { 255, -1 } } },
    { "RowsOfSixteen", { LayoutKind::Rows, 16 }, 4,
        { { 0, 0 }, { 15, 15 }, { 16, 16 }, { 255, 255 } } },
    { "TallPairs", { LayoutKind::Pairs8x16 }, 2,
        { { 0, 0 }, { 16, 1 }, { 1, 2 }, { 17, 3 }, { 15, 30 }, { 31, 31 }, { 32, 32 }, { 48, 33 },
            { 33, 34 }, { 255, 255 }, { 254, 253 } } },
    { "SnesObjects", { LayoutKind::Snes16 }, 4,
        { { 0, 0 }, { 1, 1 }, { 16, 16 }, { 17, 17 }, { 2, 2 }, { 19, 19 }, { 32, 32 },
            { 255, 255 } } },
    { "GbaOneDimensionalTall", { LayoutKind::Gba1d, 16, 1, 4 }, 4,
        { { 0, 0 }, { 16, 1 }, { 32, 2 }, { 48, 3 }, { 1, 4 }, { 15, 60 }, { 64, 64 }, { 80, 65 },
            { 255, 255 } } },
    { "GbaOneDimensionalWide", { LayoutKind::Gba1d, 16, 4, 2 }, 4,
        { { 0, 0 }, { 3, 3 }, { 16, 4 }, { 19, 7 }, { 4, 8 }, { 20, 12 }, { 32, 32 },
            { 255, 255 } } },
    { "GbaTwoDimensionalFourBpp", { LayoutKind::Gba2d, 16, 2, 2 }, 4,
        { { 0, 0 }, { 1, 1 }, { 16, 32 }, { 17, 33 }, { 2, 2 }, { 18, 34 }, { 14, 14 }, { 31, 47 },
            { 32, 16 }, { 49, 49 }, { 64, 64 }, { 80, 96 }, { 96, 80 } } },
    { "GbaTwoDimensionalEightBpp", { LayoutKind::Gba2d, 16, 2, 2 }, 8,
        { { 0, 0 }, { 16, 16 }, { 17, 17 }, { 32, 32 }, { 49, 49 }, { 255, 255 } } },
    { "GbaTwoDimensionalBig", { LayoutKind::Gba2d, 16, 8, 8 }, 4,
        { { 0, 0 }, { 7, 7 }, { 16, 32 }, { 8, 8 }, { 112, 224 }, { 128, 16 }, { 136, 24 },
            { 255, 255 } } },
    { "MegaDriveByColumns", { LayoutKind::MegaDrive, 16, 2, 3 }, 4,
        { { 0, 0 }, { 16, 1 }, { 32, 2 }, { 1, 3 }, { 17, 4 }, { 33, 5 }, { 2, 6 }, { 48, 48 },
            { 240, 240 }, { 241, 243 }, { 14, 42 } } },
    { "ColumnsOfFive", { LayoutKind::Columns, 5 }, 4,
        { { 0, 0 }, { 16, 1 }, { 64, 4 }, { 1, 5 }, { 15, 75 }, { 79, 79 }, { 80, 80 },
            { 240, 240 }, { 241, 245 } } },
    { "ColumnsTallerThanTheCanvas", { LayoutKind::Columns, 20 }, 4,
        { { 0, 0 }, { 16, 1 }, { 240, 15 }, { 1, 20 }, { 255, 315 } } },
};

class SlotLayoutTable : public ::testing::TestWithParam<LayoutCase> { };

// Objects may be cut off by the bottom edge without shifting the numbers. Columns of 20 tiles show
// just 16 of them, so slot 1 still starts at tile 20 and slot 255 shows 15 * 20 + 15 = 315.
TEST_P(SlotLayoutTable, GivesTheHandComputedAddresses)
{
    const LayoutCase& c = GetParam();
    const auto addresses = LayoutSlotAddresses(c.Rule, kStart, kStep, c.BitsPerPixel);
    for (const SlotTile& expected : c.Expected) {
        const int32_t address = expected.Tile < 0 ? SlotNonCopied : kStart + expected.Tile * kStep;
        EXPECT_EQ(addresses[static_cast<size_t>(expected.Slot)], address)
            << "slot " << expected.Slot;
    }
}

// Covers the slots that the sampled table leaves out. Two slots on one tile would mean that some
// other tile was skipped or misplaced.
TEST_P(SlotLayoutTable, NeverBindsTwoSlotsToOneTile)
{
    const LayoutCase& c = GetParam();
    std::set<int32_t> seen;
    // Free slots all share SlotNonCopied, which is negative, so they are passed over and do not
    // count as duplicates.
    for (const int32_t address : LayoutSlotAddresses(c.Rule, kStart, kStep, c.BitsPerPixel))
        if (address >= 0) {
            EXPECT_TRUE(seen.insert(address).second) << address;
        }
}

// The case name becomes part of the test's name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Rules, SlotLayoutTable, ::testing::ValuesIn(kCases),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(SlotLayouts, TheGbaMatrixOfEightBppMatchesFourBppInBytes)
{
    // A 2-D row is 32 tiles of 32 bytes or 16 of 64: 1,024 bytes either way.
    const LayoutRule rule { LayoutKind::Gba2d, 16, 1, 2 };
    // Slot 16 is the lower tile of the first object, which is one tile wide and two high, and so
    // lies exactly one stored row after the start.
    EXPECT_EQ(LayoutSlotAddresses(rule, 0, 32, 4)[16], 1024);
    EXPECT_EQ(LayoutSlotAddresses(rule, 0, 64, 8)[16], 1024);
}

TEST(SlotLayouts, TilesPastTheLargestOffsetGetNoAddress)
{
    // Tile 0 ends at the largest 32-bit offset, 0x7FFFFFFF. Tile 1 would start at 0x80000000,
    // which does not fit in int32_t, so it and all later tiles must be left free instead of
    // wrapping to negative addresses.
    const auto addresses = LayoutSlotAddresses({ LayoutKind::Rows, 16 }, 0x7FFFFFE0, 32, 4);
    EXPECT_EQ(addresses[0], 0x7FFFFFE0);
    EXPECT_EQ(addresses[1], SlotNonCopied);
    EXPECT_EQ(addresses[255], SlotNonCopied);
}

TEST(SlotLayouts, TheSequenceGoesObjectByObjectAndColumnByColumnForTheMegaDrive)
{
    const LayoutRule md { LayoutKind::MegaDrive, 16, 2, 2 };
    // The numbers are tile, column, row and the top row of the tile's band of boxes. Tile 2 of a 2
    // x 2 sprite is at column 1, row 0, because the first column is filled before the second.
    const LayoutPlace expected[] = {
        { 0, 0, 0, 0 },
        { 1, 0, 1, 0 },
        { 2, 1, 0, 0 },
        { 3, 1, 1, 0 },
        { 4, 2, 0, 0 },
    };
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(PlaceOfTile(md, k, 4), expected[k]) << k;
    // The ninth sprite starts the second row of boxes.
    EXPECT_EQ(PlaceOfTile(md, 32, 4), (LayoutPlace { 32, 0, 2, 2 }));
    // A column-major band of 16 columns full goes on below.
    EXPECT_EQ(PlaceOfTile({ LayoutKind::Columns, 3 }, 49, 4), (LayoutPlace { 49, 0, 4, 3 }));
}

// An empty Rule marks a word that has to be refused.
struct WordCase {
    const char* Word;
    std::optional<LayoutRule> Rule;
};

// Pairs the accepted limits with their neighbours: rows from 1 to 16, columns from 1 to 4,096,
// Mega Drive sides up to 4. Words of fixed size refuse any number, and words that need one refuse
// to go without or with trailing characters.
TEST(SlotLayouts, CommandLineWordsAreRead)
{
    const WordCase cases[] = {
        { "rows:16", LayoutRule { LayoutKind::Rows, 16 } },
        { "rows:1", LayoutRule { LayoutKind::Rows, 1 } },
        { "pairs8x16", LayoutRule { LayoutKind::Pairs8x16, 16, 1, 2 } },
        { "snes16", LayoutRule { LayoutKind::Snes16, 16, 2, 2 } },
        { "gba1d:4x8", LayoutRule { LayoutKind::Gba1d, 16, 4, 8 } },
        { "gba2d:8x4", LayoutRule { LayoutKind::Gba2d, 16, 8, 4 } },
        { "md:3x4", LayoutRule { LayoutKind::MegaDrive, 16, 3, 4 } },
        { "columns:4096", LayoutRule { LayoutKind::Columns, 4096 } },
        { "rows:0", std::nullopt },
        { "rows:17", std::nullopt },
        { "rows", std::nullopt },
        { "rows:", std::nullopt },
        { "rows:4x", std::nullopt },
        { "pairs8x16:2", std::nullopt },
        { "snes16:2x2", std::nullopt },
        { "gba1d:3x3", std::nullopt },
        { "gba1d:8x1", std::nullopt },
        { "gba2d:4", std::nullopt },
        { "md:5x1", std::nullopt },
        { "md:0x2", std::nullopt },
        { "md:2x", std::nullopt },
        { "columns:0", std::nullopt },
        { "columns:4097", std::nullopt },
        { "diagonal", std::nullopt },
        { "", std::nullopt },
    };
    for (const WordCase& c : cases) {
        std::string error;
        const auto rule = ParseLayoutRule(c.Word, error);
        EXPECT_EQ(rule, c.Rule) << c.Word;
        // The error text is filled exactly when no rule comes back, so callers may test either
        // one.
        EXPECT_EQ(error.empty(), rule.has_value()) << c.Word << ": " << error;
        if (rule) {
            // Writing an accepted rule out must give the same word again, which keeps the two
            // directions in step.
            EXPECT_EQ(LayoutRuleWord(*rule), c.Word);
        }
    }
}

TEST(SlotLayouts, ARefusalNamesTheHardwareSizes)
{
    std::string error;
    ASSERT_FALSE(ParseLayoutRule("md:5x1", error));
    EXPECT_EQ(error, "bad layout md:5x1: Mega Drive sprites are 1 to 4 tiles wide and high");
    // The same string is passed in again: the new message must replace the old one, not be added
    // to it.
    ASSERT_FALSE(ParseLayoutRule("zigzag:2", error));
    EXPECT_EQ(error,
        "unknown layout zigzag:2 (rows:N, pairs8x16, snes16, gba1d:WxH, gba2d:WxH, md:WxH or "
        "columns:N)");
}

} // namespace
} // namespace mosak
