/*
 * Tests the search of an open ROM for a tile or a palette and what goes with it: the block reader,
 * the browser's jump to a found place, the list of finds and the progress reports. Most search
 * tests plant bytes in a vector, write it out with OpenRom and compare the offsets found with the
 * planted ones. The workspace carries the mode and the file handle between these steps, so UseMode
 * comes before Plant, and the vector must be complete before OpenRom. Small block sizes make runs
 * cross block ends, which must not change the result.
 */
#include "lib/navigation/RomSearch.h"

#include "lib/browser/BrowserScroll.h"
#include "lib/core/RecentFiles.h"
#include "lib/palette/Palette.h"
#include "lib/shell/Prompter.h"
#include "lib/tiles/ModeTable.h"
#include "lib/tiles/TileCodec.h"
#include "tests/lib/navigation/NavigationFixture.h"
#include "tests/support/ScriptedProgress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace mosak {
namespace {

using Bytes = std::vector<uint8_t>;
using Pixels = std::array<uint8_t, 64>;

// Random filling makes a chance match of a tile unlikely, and the fixed seed keeps the result the
// same on every run.
Bytes RandomBytes(size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    Bytes bytes(size);
    for (uint8_t& byte : bytes)
        byte = static_cast<uint8_t>(random());
    return bytes;
}

// A shape in the top left corner that no reflection maps onto itself, with
// pixel values as high as the depth allows, so that the four variants all
// differ in every mode.
Pixels Asymmetric(int depth)
{
    Pixels pixels {};
    // The highest value of the depth, 255 at most. At depth 1 top is 1 and i % 1 is 0, so all six
    // points are 1; at depth 2 top is 3 and they get 1, 2, 3, 1, 2, 3. The added 1 keeps a point
    // from taking the background value 0.
    const int top = (1 << std::min(depth, 8)) - 1;
    const int points[][2] = { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 0, 1 }, { 0, 2 }, { 5, 6 } };
    for (size_t i = 0; i < std::size(points); ++i)
        pixels[static_cast<size_t>(points[i][1] * 8 + points[i][0])]
            = static_cast<uint8_t>(1 + static_cast<int>(i) % top);
    return pixels;
}

TEST(RomSearch, VariantsMirrorLeftRightAndFlipTopBottom)
{
    Pixels pixels {};
    // One pixel is enough to tell the four variants apart: mirroring moves it to x 7 - 1 = 6,
    // flipping to y 7 - 0 = 7.
    pixels[0 * 8 + 1] = 9; // x 1, y 0
    const struct {
        TileVariant Variant;
        int X, Y;
    } cases[] = {
        { TileVariant::AsDrawn, 1, 0 },
        { TileVariant::Mirrored, 6, 0 },
        { TileVariant::Flipped, 1, 7 },
        { TileVariant::MirroredFlipped, 6, 7 },
    };
    for (const auto& c : cases) {
        Pixels expected {};
        expected[static_cast<size_t>(c.Y * 8 + c.X)] = 9;
        EXPECT_EQ(VariantPixels(pixels, c.Variant), expected) << static_cast<int>(c.Variant);
    }
}

class RomSearchFile : public testing::NavigationFixture {
protected:
    void SetUp() override { InitDefaults(*Ws); }

    void UseMode(uint8_t mode)
    {
        // SelectMode takes a position in the mode list, not the mode number. UpdateBrowserFac has
        // to follow, so that the browser's values fit the mode just chosen.
        SelectMode(*Ws, ModeListPosition(mode), 8, 8, 0);
        UpdateBrowserFac(*Ws);
    }

    // Writes the tile's bytes as the current mode encodes it at address.
    void Plant(Bytes& rom, const Pixels& pixels, int32_t address)
    {
        // Each byte has a file offset of its own, because the bytes of a cell need not lie in one
        // run. Only the vector changes, so a tile planted after OpenRom would not reach the file;
        // at() throws if a byte falls outside the vector.
        const EncodedTile tile = EncodeTile(*Ws, pixels, address);
        for (int i = 0; i < tile.Count; ++i)
            rom.at(static_cast<size_t>(tile.Offsets[static_cast<size_t>(i)]))
                = tile.Bytes[static_cast<size_t>(i)];
    }

    // Every address whose cell the browser decodes as one of the variants,
    // tried one by one: what the search must give.
    std::vector<TileFind> EveryCellShowing(const Pixels& pixels, int32_t lastAddress)
    {
        std::vector<TileFind> found;
        // lastAddress is tried too, so the caller must leave room for a whole cell behind it.
        for (int32_t address = 0; address <= lastAddress; ++address) {
            ReadTiles(*Ws, Ws->RomHandle, address, 1);
            const Pixels cell = [&] {
                Pixels decoded {};
                std::copy_n(Ws->PixelBuffer.begin(), 64, decoded.begin());
                return decoded;
            }();
            for (int v = 0; v < 4; ++v)
                if (cell == VariantPixels(pixels, static_cast<TileVariant>(v))) {
                    // The first variant that fits wins, so an address is listed once even when
                    // several variants look alike.
                    found.push_back({ address, static_cast<TileVariant>(v) });
                    break;
                }
        }
        return found;
    }
};

TEST_F(RomSearchFile, FindsEveryVariantWhereverTheBrowserShowsIt)
{
    const uint8_t modes[] = { kModeGameboy, kModeNes, kModeNeoGeoPocket, kModeSnes4bpp, kMode1bpp,
        kModeVirtualBoy, kModeMegaDrive, kModeSnes3bpp, kModeGba4bpp, kModeGba8bpp, kModeSnes8bpp,
        kModePceChar, kModePceSprite };
    // Not aligned to any tile size; far enough apart for the largest cell.
    const int32_t planted[] = { 1001, 2403, 3805, 5207 };
    for (const uint8_t mode : modes) {
        SCOPED_TRACE(static_cast<int>(mode));
        UseMode(mode);
        const Pixels pixels = Asymmetric(Ws->CurrentMode().BitsPerPixel);
        Bytes rom = RandomBytes(8192, mode);
        for (int v = 0; v < 4; ++v)
            Plant(rom, VariantPixels(pixels, static_cast<TileVariant>(v)), planted[v]);
        OpenRom("rom.bin", rom);

        const ReadResult<TileSearch> search = FindTileInRom(*Ws, pixels);
        ASSERT_TRUE(search.Ok());
        // 8192 - 128 leaves room for the largest cell here, the PC Engine sprite of 128 bytes, at
        // the last address tried.
        const std::vector<TileFind> expected = EveryCellShowing(pixels, 8192 - 128);
        // Checks the expected list itself: if a planted tile were missing from it, equality with
        // the search would prove little.
        for (int v = 0; v < 4; ++v)
            EXPECT_NE(std::find(expected.begin(), expected.end(),
                          TileFind { planted[v], static_cast<TileVariant>(v) }),
                expected.end());
        EXPECT_EQ(search->Found, expected);
        EXPECT_FALSE(search->Cut);

        const ReadResult<TileSearch> asDrawn = FindTileInRom(*Ws, pixels, false);
        ASSERT_TRUE(asDrawn.Ok());
        std::vector<TileFind> onlyAsDrawn;
        std::copy_if(expected.begin(), expected.end(), std::back_inserter(onlyAsDrawn),
            [](const TileFind& find) { return find.Variant == TileVariant::AsDrawn; });
        EXPECT_EQ(asDrawn->Found, onlyAsDrawn);
    }
}

TEST_F(RomSearchFile, ATileAcrossABlockBoundaryIsFoundOnce)
{
    UseMode(kModeSnes4bpp);
    const Pixels pixels = Asymmetric(4);
    Bytes rom = RandomBytes(4096, 5);
    // Across the first boundary at every block size below, and one ending
    // right at the end of the file.
    Plant(rom, pixels, 50);
    Plant(rom, VariantPixels(pixels, TileVariant::Flipped), 4096 - 32);
    OpenRom("rom.bin", rom);
    const std::vector<TileFind> expected
        = { { 50, TileVariant::AsDrawn }, { 4064, TileVariant::Flipped } };
    // 1, 7 and 31 are smaller than the tile of 32 bytes, 64 falls inside the one at 50 to 81, and
    // 1 << 20 takes the whole file at once. The list must be the same for all of them, with
    // neither tile lost or given twice.
    for (const size_t blockSize : { 1, 7, 31, 32, 33, 64, 1000, 4095, 4096, 1 << 20 }) {
        const ReadResult<TileSearch> search = FindTileInRom(*Ws, pixels, true, blockSize);
        ASSERT_TRUE(search.Ok());
        EXPECT_EQ(search->Found, expected) << blockSize;
    }
}

TEST_F(RomSearchFile, EqualVariantsAreReportedUnderTheFirst)
{
    UseMode(kModeGameboy);
    // Left-right symmetric: mirrored is as drawn, and mirrored-and-flipped is flipped.
    Pixels pixels {};
    // Row 0 has its pixels at x 0 and 7, row 1 at x 3 and 4, and 7 - x swaps each pair. Flipping
    // moves them to rows 7 and 6, so that variant does differ.
    pixels[0 * 8 + 0] = 1;
    pixels[0 * 8 + 7] = 1;
    pixels[1 * 8 + 3] = 2;
    pixels[1 * 8 + 4] = 2;
    Bytes rom = RandomBytes(2048, 9);
    Plant(rom, pixels, 100);
    Plant(rom, VariantPixels(pixels, TileVariant::Flipped), 700);
    OpenRom("rom.bin", rom);
    const ReadResult<TileSearch> search = FindTileInRom(*Ws, pixels);
    ASSERT_TRUE(search.Ok());
    const std::vector<TileFind> expected
        = { { 100, TileVariant::AsDrawn }, { 700, TileVariant::Flipped } };
    EXPECT_EQ(search->Found, expected);
}

TEST_F(RomSearchFile, AMatchEverywhereIsCutToTheLowestOffsets)
{
    UseMode(kMode1bpp); // 8 bytes a tile
    const Pixels blank {};
    // A file of n bytes has n - 7 places for a tile of 8 bytes. 1007 bytes give 1000 places, just
    // the limit, and nothing is cut; 1008 give one more, which sets Cut.
    const struct {
        size_t FileSize;
        size_t BlockSize;
        bool Cut;
    } cases[] = {
        { kFoundLimit + 7, kSearchBlockSize, false }, // exactly the limit of places
        { kFoundLimit + 8, kSearchBlockSize, true },
        { 100000, 64, true }, // stops after a few blocks, still the lowest
        { 100000, kSearchBlockSize, true },
    };
    for (const auto& c : cases) {
        OpenRom("zeros.bin", Bytes(c.FileSize, 0));
        const ReadResult<TileSearch> search = FindTileInRom(*Ws, blank, true, c.BlockSize);
        ASSERT_TRUE(search.Ok());
        ASSERT_EQ(search->Found.size(), kFoundLimit) << c.FileSize;
        // In a file of zeros each offset matches, so the lowest places are 0, 1, 2 and so on, each
        // listed once although a blank tile equals all its variants.
        for (size_t i = 0; i < kFoundLimit; ++i)
            ASSERT_EQ(search->Found[i], (TileFind { static_cast<int32_t>(i) })) << i;
        EXPECT_EQ(search->Cut, c.Cut) << c.FileSize << " " << c.BlockSize;
    }
}

TEST_F(RomSearchFile, PceSpriteCellsCutShortStillGiveTheLowestPlaces)
{
    // One base of sprite bytes can be the cell of several addresses, some
    // before it and some after: the cut must still keep the lowest ones.
    UseMode(kModePceSprite);
    OpenRom("zeros.bin", Bytes(20000, 0));
    // Block ends all about the thousandth place, where the places settled
    // and those still to come meet.
    std::vector<size_t> blockSizes = { 200, kSearchBlockSize };
    for (size_t size = 900; size <= 1100; ++size)
        blockSizes.push_back(size);
    for (const size_t blockSize : blockSizes) {
        const ReadResult<TileSearch> search = FindTileInRom(*Ws, Pixels {}, true, blockSize);
        ASSERT_TRUE(search.Ok());
        ASSERT_EQ(search->Found.size(), kFoundLimit);
        EXPECT_TRUE(search->Cut);
        // A place lost at a block end and replaced by a higher one would leave the size right, so
        // each offset is checked.
        for (size_t i = 0; i < kFoundLimit; ++i)
            ASSERT_EQ(search->Found[i].Offset, static_cast<int32_t>(i)) << blockSize;
    }
}

TEST_F(RomSearchFile, RefusedWithoutAFileAndInBitmapMode)
{
    UseMode(kModeGameboy);
    const ReadResult<TileSearch> closed = FindTileInRom(*Ws, Pixels {});
    ASSERT_FALSE(closed.Ok());
    EXPECT_EQ(closed.Refusal(),
        (UserMessage { kToolNotAvailableText, kToolNotAvailableFlags, kToolNotAvailableTitle }));

    OpenRom("rom.bin", Bytes(256, 0));
    // A file is open now, so only the mode stands in the way; the text differs from the first
    // refusal, the title does not.
    UseMode(kModeBitmap);
    const ReadResult<TileSearch> bitmap = FindTileInRom(*Ws, Pixels {});
    ASSERT_FALSE(bitmap.Ok());
    EXPECT_EQ(bitmap.Refusal(),
        (UserMessage { kTileSearchInBitmapMode, kMbInformation, kToolNotAvailableTitle }));
}

TEST_F(RomSearchFile, AFileShorterThanTheTileHoldsNone)
{
    UseMode(kModeGba8bpp);
    // One byte less than the 64 of an 8 x 8 tile at 8 bits a pixel. This gives an empty result,
    // not a refusal, though the zeros there would match as far as they go.
    OpenRom("rom.bin", Bytes(63, 0));
    const ReadResult<TileSearch> search = FindTileInRom(*Ws, Pixels {});
    ASSERT_TRUE(search.Ok());
    EXPECT_TRUE(search->Found.empty());
}

TEST_F(RomSearchFile, PalettesAreFoundInEachFormatWhateverBit15Holds)
{
    const std::vector<Color> colors = {
        MakeColor(255, 0, 0), // stored as its top five bits: 31
        MakeColor(0, 248, 0), MakeColor(0, 0, 248), MakeColor(8, 16, 24), kWhite, kBlack,
        MakeColor(128, 64, 32), MakeColor(7, 7, 7), // the same stored value as black
    };
    const struct {
        // Formats 0 and 1 store five bits a channel in a word, low byte first. The colour 8, 16,
        // 24 becomes 1, 2, 3: format 0 makes 1 * 1024 + 2 * 32 + 3 = 0x0443, stored as 43 04, and
        // format 1 makes 3 * 1024 + 2 * 32 + 1 = 0x0C41, stored as 41 0C. Format 2 stores one byte
        // a colour.
        uint8_t Format;
        Bytes Stored; // the colours as the file holds them
    } cases[] = {
        // 15 bpc RGB: red in bits 10-14; bit 15 set on some words.
        { 0,
            { 0x00, 0xFC, 0xE0, 0x03, 0x1F, 0x80, 0x43, 0x04, 0xFF, 0xFF, 0x00, 0x00, 0x04, 0x41,
                0x00, 0x80 } },
        // 15 bpc BGR (SNES): red in bits 0-4.
        { 1,
            { 0x1F, 0x80, 0xE0, 0x03, 0x00, 0x7C, 0x41, 0x0C, 0xFF, 0x7F, 0x00, 0x80, 0x10, 0x11,
                0x00, 0x00 } },
        // 6 bpc NES: the nearest master colours; black as another of its
        // entries, and with the two unused bits set.
        { 2, { 0x16, 0x19, 0x01, 0x1D, 0x30, 0x1F, 0xC7, 0x4E } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Format));
        Bytes rom = RandomBytes(5000, 3 + c.Format);
        std::copy(c.Stored.begin(), c.Stored.end(), rom.begin() + 777);
        // This copy ends on the last byte of the file: it starts at 5000 - 16 = 4984 for the
        // two-byte formats and at 4992 for format 2.
        std::copy(c.Stored.begin(), c.Stored.end(), rom.begin() + 4999 - c.Stored.size() + 1);
        OpenRom("rom.bin", rom);
        // 5 is shorter than the stored runs, and 790 falls inside a 16-byte run at 777 to 792. As
        // 777 is odd, words must be found at odd offsets too.
        for (const size_t blockSize : { size_t { 5 }, size_t { 790 }, kSearchBlockSize }) {
            const ReadResult<PaletteSearch> search
                = FindPaletteInRom(*Ws, colors, c.Format, blockSize);
            ASSERT_TRUE(search.Ok());
            const std::vector<int32_t> expected
                = { 777, static_cast<int32_t>(5000 - c.Stored.size()) };
            EXPECT_EQ(search->Found, expected) << blockSize;
            EXPECT_FALSE(search->Cut);
        }
    }
}

TEST_F(RomSearchFile, NesBlackIsAnyOfItsEntriesWhateverTheOtherColors)
{
    Bytes rom(4096, 0x55); // entry 21, a purple
    // Only the low six bits choose the entry: 0xFE is 254, and 254 - 192 = 62.
    const Bytes blacks = { 0x0D, 0x2F, 0xFE, 0x1E }; // 13, 47, 62 and 30, two of them with top bits
    std::copy(blacks.begin(), blacks.end(), rom.begin() + 100);
    const Bytes blackWhite = { 0x1D, 0x70 }; // 29 and 48
    std::copy(blackWhite.begin(), blackWhite.end(), rom.begin() + 2047);
    OpenRom("rom.bin", rom);
    // Finds may overlap: the four blacks at 100 to 103 give three places for a pair. The purple
    // byte before each planted run gives 99 and 2046 in the last case.
    const struct {
        std::vector<Color> Colors;
        std::vector<int32_t> Expected;
    } cases[] = {
        { { kBlack, kBlack, kBlack, kBlack }, { 100 } },
        { { kBlack, kBlack }, { 100, 101, 102 } },
        { { kBlack, kWhite }, { 2047 } },
        { { MakeColor(231, 0, 91), kBlack }, { 99, 2046 } },
    };
    for (const auto& c : cases) {
        for (const size_t blockSize : { size_t { 3 }, size_t { 64 }, kSearchBlockSize }) {
            const ReadResult<PaletteSearch> search = FindPaletteInRom(*Ws, c.Colors, 2, blockSize);
            ASSERT_TRUE(search.Ok());
            EXPECT_EQ(search->Found, c.Expected) << c.Colors.size() << " " << blockSize;
        }
    }
}

TEST_F(RomSearchFile, APaletteWithOneColorWrongIsNotFound)
{
    const std::vector<Color> colors = { kWhite, MakeColor(248, 0, 0), kBlack };
    // Two of the three colours are right in each case, so a search that stopped comparing early
    // would report 40. In the first, the second word is 0x001E, a red of 30 where 248 / 8 = 31 is
    // sought.
    const struct {
        uint8_t Format;
        Bytes Stored;
    } cases[] = {
        { 1, { 0xFF, 0x7F, 0x1E, 0x00, 0x00, 0x00 } }, // red one step darker
        { 0, { 0xFF, 0x7F, 0x1F, 0x00, 0x00, 0x00 } }, // red where blue belongs
        { 2, { 0x30, 0x16, 0x00 } }, // grey for black
    };
    for (const auto& c : cases) {
        Bytes rom(300, 0x55);
        std::copy(c.Stored.begin(), c.Stored.end(), rom.begin() + 40);
        OpenRom("rom.bin", rom);
        const ReadResult<PaletteSearch> search = FindPaletteInRom(*Ws, colors, c.Format);
        ASSERT_TRUE(search.Ok());
        EXPECT_TRUE(search->Found.empty()) << static_cast<int>(c.Format);
    }
}

TEST_F(RomSearchFile, APaletteSearchIsRefusedWithoutAFileOrWithOneColor)
{
    const std::vector<Color> two = { kWhite, kBlack };
    const ReadResult<PaletteSearch> closed = FindPaletteInRom(*Ws, two, 1);
    ASSERT_FALSE(closed.Ok());
    EXPECT_EQ(closed.Refusal().Prompt, kToolNotAvailableText);

    OpenRom("rom.bin", Bytes(64, 0));
    // The file is open now, so the refusal comes from the count of colours alone.
    const ReadResult<PaletteSearch> one = FindPaletteInRom(*Ws, std::span(two).first(1), 1);
    ASSERT_FALSE(one.Ok());
    EXPECT_EQ(one.Refusal(), (UserMessage { kPaletteTooShort, kMbExclamation, kFindPaletteTitle }));
}

TEST_F(RomSearchFile, BlocksOverlapSoThatEveryRunLiesInExactlyOne)
{
    const Bytes rom = RandomBytes(1000, 11);
    OpenRom("rom.bin", rom);
    const struct {
        size_t Overlap;
        size_t BlockSize;
    } cases[] = { { 0, 1 }, { 0, 1000 }, { 3, 1 }, { 7, 10 }, { 31, 64 }, { 63, 999 }, { 5, 1000 },
        { 999, 1 } };
    for (const auto& c : cases) {
        // A run is Overlap + 1 bytes long and is counted at its first byte.
        std::vector<int> holding(rom.size(), 0); // blocks that hold the run from each offset
        const bool read = ForEachBlock(Ws->RomHandle, static_cast<int64_t>(rom.size()), c.Overlap,
            c.BlockSize, [&](ByteView block, int64_t at) {
                EXPECT_TRUE(std::equal(block.begin(), block.end(), rom.begin() + at));
                EXPECT_LE(block.size(), c.Overlap + c.BlockSize);
                // Counts the starts whose whole run fits into the block. With overlap 7 and block
                // size 10, a full block of 17 bytes holds 10 runs of 8 bytes, and the next block
                // must go on with the eleventh.
                for (size_t i = 0; i + c.Overlap < block.size(); ++i)
                    ++holding[static_cast<size_t>(at) + i];
                return true;
            });
        EXPECT_TRUE(read);
        // A count of 0 would be a run that a search misses, a count of 2 one that it reports
        // twice.
        for (size_t start = 0; start + c.Overlap < rom.size(); ++start)
            ASSERT_EQ(holding[start], 1) << c.Overlap << " " << c.BlockSize << " at " << start;
    }
}

TEST_F(RomSearchFile, BlocksStopWhenAskedAndAtTheEndOfAShorterFile)
{
    OpenRom("rom.bin", RandomBytes(100, 1));
    int blocks = 0;
    // The third call returns false and ends the reading. The result is true all the same, so it
    // does not tell a stop from a full pass.
    EXPECT_TRUE(
        ForEachBlock(Ws->RomHandle, 100, 0, 10, [&](ByteView, int64_t) { return ++blocks < 3; }));
    EXPECT_EQ(blocks, 3);

    int64_t seen = 0;
    // The length given is 5000, but the file has 100 bytes. Reading ends at the real end without a
    // failure, and seen holds the end of the last block.
    EXPECT_TRUE(ForEachBlock(Ws->RomHandle, 5000, 4, 64, [&](ByteView block, int64_t at) {
        seen = at + static_cast<int64_t>(block.size());
        return true;
    }));
    EXPECT_EQ(seen, 100);
}

// Rows counts the cells side by side and Lines the lines of a page, as the sum at the end of the
// test shows. Expected gives shift, scroll value, address and selection, with the column before
// the row.
struct JumpCase {
    uint8_t Mode;
    int16_t Rows, Lines;
    int32_t RomSize;
    int32_t Offset;
    BrowserJump Expected;
};

TEST_F(RomSearchFile, AFoundPlaceIsShownInTheCellStartingThere)
{
    const JumpCase cases[] = {
        // One scroll position per line of 128 bytes: line 7, shift 8, cell 6.
        { kModeGameboy, 8, 16, 100000, 1000, { 8, 7, 904, { 6, 0 } } },
        // In the last partial line, past the last page the bar reaches.
        { kModeGameboy, 8, 16, 100000, 99990, { 6, 765, 99974, { 1, 0 } } },
        // 64 MiB: a position is 2,048 bytes, 8 lines of 256; the cell is on the page.
        { kModeSnes4bpp, 8, 16, 64 << 20, 40000001, { 1, 19531, 39999489, { 0, 2 } } },
        // 64 MiB of lines of 16 bytes: a position is 128 lines, more than a page.
        { kMode1bpp, 2, 6, 64 << 20, 40000001, { 1, 19531, 40000001, { 0, 0 } } },
        { kModeGba8bpp, 4, 8, 4096, 0, { 0, 0, 0, { 0, 0 } } },
    };
    for (const JumpCase& c : cases) {
        UseMode(c.Mode);
        Ws->MainRows = c.Rows;
        Ws->MainLines = c.Lines;
        // No file is opened; the jump needs only the size, which allows cases of 64 MiB.
        Ws->RomSize = c.RomSize;
        // UseMode ran this before the page size of the case was set, so it runs again before the
        // scroll range is taken.
        UpdateBrowserFac(*Ws);
        const int32_t maximum = UpdateScrollRange(*Ws);
        const BrowserJump jump = JumpToOffset(*Ws, c.Offset, maximum);
        EXPECT_EQ(jump.Shift, c.Expected.Shift) << c.Offset;
        EXPECT_EQ(jump.ScrollValue, c.Expected.ScrollValue) << c.Offset;
        EXPECT_EQ(jump.Address, c.Expected.Address) << c.Offset;
        EXPECT_EQ(jump.Selection, c.Expected.Selection) << c.Offset;
        // Whatever the steps, the selected cell starts at the offset.
        EXPECT_EQ(jump.Address
                + (jump.Selection.Row * c.Rows + jump.Selection.Column)
                    * Ws->CurrentMode().BytesPerTile,
            c.Offset);
    }
}

TEST_F(RomSearchFile, TheSelectedSlotIsSoughtUnlessItIsEmpty)
{
    UseMode(kModeGameboy);
    Bytes rom = RandomBytes(4096, 2);
    const Pixels pixels = Asymmetric(2);
    Plant(rom, VariantPixels(pixels, TileVariant::MirroredFlipped), 333);
    OpenRom("rom.gb", rom);
    // Column 3 of row 2, with 16 slots a row: 2 * 16 + 3 = 35.
    Ws->EditorSelection = { 3, 2 }; // slot 35
    const ReadResult<TileSearch> empty = FindSelectedTile(*Ws);
    ASSERT_FALSE(empty.Ok());
    EXPECT_EQ(empty.Refusal(), (UserMessage { kEmptySlotPrompt, kMbInformation, kFindTileTitle }));

    EditorSlot& slot = Ws->EditorSlots[35];
    slot.Pixels = pixels;
    slot.Address = SlotUnbound; // painted, of no address: still a tile to look for
    const ReadResult<TileSearch> search = FindSelectedTile(*Ws);
    ASSERT_TRUE(search.Ok());
    EXPECT_EQ(search->Found, (std::vector<TileFind> { { 333, TileVariant::MirroredFlipped } }));
}

TEST(RomSearch, TheFoundListShowsEachPlaceAndHowManyThereAre)
{
    TileSearch search;
    EXPECT_EQ(TileFoundList(search).Caption, "The tile is nowhere in the file.");
    search.Found = { { 1001, TileVariant::AsDrawn } };
    EXPECT_EQ(TileFoundList(search).Caption, "1 place found.");
    search.Found.push_back({ 70000, TileVariant::MirroredFlipped });
    const FoundList list = TileFoundList(search);
    EXPECT_EQ(list.Caption, "2 places found.");
    // The offset in eight hexadecimal digits, then in decimal: 1001 is 3E9h and 70000 is 11170h.
    EXPECT_EQ(list.Lines,
        (std::vector<std::string> {
            "000003E9h  1001  as drawn", "00011170h  70000  mirrored and flipped" }));
    // Cut alone changes the caption: the list still has two finds, and the text names the limit,
    // not their number.
    search.Cut = true;
    EXPECT_EQ(
        TileFoundList(search).Caption, "More than 1000 places found. The first 1000 are listed.");
}

TEST_F(RomSearchFile, ThePaletteSearchTakesTheCountAndFormatOfTheTransferGroup)
{
    std::array<Color, 256> colors {};
    colors[0] = kWhite;
    colors[1] = MakeColor(248, 0, 0);
    colors[2] = MakeColor(0, 0, 248);
    colors[3] = MakeColor(0, 248, 0);
    Bytes rom(2000, 0x55);
    // White and red in "15 bpc BGR (SNES)" at 10 and 1500; blue follows only at 1500.
    for (const size_t at : { 10, 1500 }) {
        const Bytes words = { 0xFF, 0x7F, 0x1F, 0x00 };
        std::copy(words.begin(), words.end(), rom.begin() + static_cast<long>(at));
    }
    // The word 0x7C00, blue, right behind the four bytes at 1500. Position 2 asks for four colours
    // and so needs green after it, which the file does not hold.
    rom[1504] = 0x00;
    rom[1505] = 0x7C;
    OpenRom("rom.bin", rom);
    PaletteTransferControls controls;
    controls.FormatPosition = 1;
    const struct {
        int CountPosition;
        std::vector<std::string> Entries;
        std::optional<std::string> Prompt;
    } cases[] = {
        { 1, { "10", "1500" }, std::nullopt }, // "2"
        { 2, {}, "The palette is nowhere in the file." }, // "4": the green is nowhere
        { 0, {}, kPaletteTooShort }, // "1"
    };
    for (const auto& c : cases) {
        controls.CountPosition = c.CountPosition;
        const PaletteFoundList list = SearchRomPalette(*Ws, controls, colors);
        // A refused search counts as not searched, one that found nothing as searched; both leave
        // a message and no entries.
        EXPECT_EQ(list.Searched, c.CountPosition != 0) << c.CountPosition;
        EXPECT_EQ(list.Entries, c.Entries) << c.CountPosition;
        ASSERT_EQ(list.Message.has_value(), c.Prompt.has_value()) << c.CountPosition;
        if (c.Prompt) {
            EXPECT_EQ(list.Message->Prompt, *c.Prompt);
        }
    }

    OpenRom("zeros.bin", Bytes(5000, 0));
    // Two blacks are four zero bytes, so 5000 zeros hold 4997 places and the list is cut.
    controls.CountPosition = 1;
    const PaletteFoundList cut = SearchRomPalette(*Ws, controls, std::array<Color, 256> {});
    EXPECT_EQ(cut.Entries.size(), kFoundLimit);
    EXPECT_EQ(cut.Entries.front(), "0");
    ASSERT_TRUE(cut.Message.has_value());
    EXPECT_EQ(cut.Message->Prompt,
        "More than 1000 places hold the palette. The list shows the first 1000.");
}

// Both searches report after each block how far they got in the file, and
// stop when told to, with nothing found and nothing to say.
TEST_F(RomSearchFile, SearchesReportTheirProgressAndStopWhenTold)
{
    UseMode(kModeGameboy);
    // 12,388 bytes are three blocks of 4096 and a rest of 100, so at least three reports are due,
    // and the tile at 9000 starts in the third block.
    Bytes rom = RandomBytes(3 * 4096 + 100, 5);
    const Pixels pixels = Asymmetric(2);
    Plant(rom, pixels, 9000);
    OpenRom("rom.gb", rom);
    const int64_t length = static_cast<int64_t>(rom.size());

    testing::ScriptedProgress watched;
    const ReadResult<TileSearch> whole = FindTileInRom(*Ws, pixels, true, 4096, watched);
    ASSERT_TRUE(whole.Ok());
    EXPECT_FALSE(whole->Cancelled);
    EXPECT_FALSE(whole->Found.empty());
    ASSERT_GE(watched.Reports.size(), 3u);
    EXPECT_EQ(watched.Reports.back(), std::make_pair(length, length));
    for (size_t i = 1; i < watched.Reports.size(); ++i)
        EXPECT_GT(watched.Reports[i].first, watched.Reports[i - 1].first);

    // Stopped after the first block: the place at 9000 lies beyond it.
    testing::ScriptedProgress stopping(0);
    const ReadResult<TileSearch> stopped = FindTileInRom(*Ws, pixels, true, 4096, stopping);
    ASSERT_TRUE(stopped.Ok());
    // A stopped search is Ok with Cancelled set, not a refusal, so a caller must look at Cancelled
    // before it takes an empty Found to mean that the tile is nowhere.
    EXPECT_TRUE(stopped->Cancelled);
    EXPECT_TRUE(stopped->Found.empty());
    EXPECT_EQ(stopping.Reports.size(), 1u);

    Ws->EditorSlots[0].Pixels = pixels;
    Ws->EditorSlots[0].Address = SlotUnbound;
    Ws->EditorSelection = { 0, 0 };
    testing::ScriptedProgress selected(0);
    EXPECT_TRUE(FindSelectedTile(*Ws, selected)->Cancelled);
    EXPECT_EQ(selected.Reports.size(), 1u);

    std::array<Color, 256> colors {};
    PaletteTransferControls controls;
    controls.CountPosition = 1;
    testing::ScriptedProgress palette(0);
    const PaletteFoundList list = SearchRomPalette(*Ws, controls, colors, palette);
    // Searched is false as after a refusal, but a refusal brings a message and a stop brings none.
    EXPECT_FALSE(list.Searched);
    EXPECT_TRUE(list.Entries.empty());
    EXPECT_FALSE(list.Message.has_value());
    EXPECT_EQ(palette.Reports.size(), 1u);
}

} // namespace
} // namespace mosak
