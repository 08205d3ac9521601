/*
 * Runs two tile decoders, ReadTiles and ReadTilesByteByByte, over small files made on the spot and
 * checks their pixels. A test picks a mode with UseMode, then DecodeBoth writes the file and
 * DecodeFileBoth decodes it twice through the workspace's PixelBuffer, failing if the results
 * differ. The mode must be chosen first, because both decoders take it from that shared workspace.
 * Most tests compare hand-worked pixels; the last two use random bytes and compare the decoders
 * with each other alone. The fill value 0xA7 marks pixels that were not written.
 */
#include "lib/tiles/TileCodec.h"

#include "tests/lib/tiles/TileFixture.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <random>

namespace mosak {
namespace {

using testing::DecodeSetup;
using testing::EveryModeAnd;

using testing::Bytes;
using Row = std::array<int, 8>;

class TileDecodeTest : public testing::TileFixture {
protected:
    // Decodes with both paths from a file holding bytes; checks they agree on
    // the whole PixelBuffer and returns it.
    std::array<uint8_t, kPixelBufferSize> DecodeBoth(
        const Bytes& bytes, int32_t address, int16_t count)
    {
        MakeFile("rom.bin", bytes);
        return DecodeFileBoth(address, count);
    }

    // Needs rom.bin to exist already, so a caller can change its length between calls without
    // writing it anew. The array returned is the fast decoder's result.
    std::array<uint8_t, kPixelBufferSize> DecodeFileBoth(int32_t address, int16_t count)
    {
        // Opens the file directly, because the fixture's Open would also list the handle for
        // TearDown to close again. It is closed below since the truncation test comes through here
        // hundreds of times.
        const int16_t handle = OpenForAccess(PathOf("rom.bin"), AccessMode::Read);
        EXPECT_GE(handle, 0);
        // The fill shows which pixels a decoder leaves alone. It is repeated before the second
        // read, or pixels missed by the byte-by-byte reader would still hold the fast reader's
        // values and compare equal.
        Ws->PixelBuffer.fill(0xA7);
        ReadTiles(*Ws, handle, address, count);
        const auto fast = Ws->PixelBuffer;
        Ws->PixelBuffer.fill(0xA7);
        ReadTilesByteByByte(*Ws, handle, address, count);
        CloseFile(handle);
        EXPECT_TRUE(fast == Ws->PixelBuffer) << "fast path and byte-by-byte reading differ";
        return fast;
    }

    // Counts 64 pixels per tile and 8 per row, so it suits 8x8 cells but not Bitmap Mode cells of
    // other shapes. Tile 1, row 7 starts at 1 * 64 + 7 * 8 = 120.
    static Row RowOf(const std::array<uint8_t, kPixelBufferSize>& pixels, int tile, int r)
    {
        Row row {};
        for (int c = 0; c < 8; ++c)
            row[static_cast<size_t>(c)] = pixels[static_cast<size_t>(tile * 64 + r * 8 + c)];
        return row;
    }
};

struct RowExample {
    const char* Name;
    uint8_t Mode;
    std::map<int, uint8_t> TileBytes; // the others are 0
    Row Expected;
};

TEST_F(TileDecodeTest, FirstRowDecodesAsDocumented)
{
    // The keys are byte offsets from the start of the tile. For Gameboy, 0x3C = 00111100 supplies
    // bit 0 and 0x7E = 01111110 supplies bit 1, so column 1 is 0 + 2 = 2 and column 2 is 1 + 2 =
    // 3. PceChar swaps the bytes of a pair: bytes 0, 1, 16 and 17 weigh 2, 1, 8 and 4, so column
    // 3, set in bytes 0, 16 and 17, is 2 + 8 + 4 = 14.
    const RowExample examples[] = {
        { "Gameboy", kModeGameboy, { { 0, 0x3C }, { 1, 0x7E } }, { 0, 2, 3, 3, 3, 3, 2, 0 } },
        { "Nes", kModeNes, { { 0, 0x3C }, { 8, 0x7E } }, { 0, 2, 3, 3, 3, 3, 2, 0 } },
        { "NeoGeoPocket", kModeNeoGeoPocket, { { 0, 0x1B }, { 1, 0xE4 } },
            { 3, 2, 1, 0, 0, 1, 2, 3 } },
        { "VirtualBoy", kModeVirtualBoy, { { 0, 0xE4 }, { 1, 0x1B } }, { 0, 1, 2, 3, 3, 2, 1, 0 } },
        { "MegaDrive", kModeMegaDrive, { { 0, 0x12 }, { 1, 0x34 }, { 2, 0x56 }, { 3, 0x78 } },
            { 1, 2, 3, 4, 5, 6, 7, 8 } },
        { "Gba4bpp", kModeGba4bpp, { { 0, 0x12 }, { 1, 0x34 }, { 2, 0x56 }, { 3, 0x78 } },
            { 2, 1, 4, 3, 6, 5, 8, 7 } },
        { "GgMsWsc", kModeGgMsWsc, { { 0, 0xFF }, { 1, 0x0F }, { 2, 0x33 }, { 3, 0x55 } },
            { 1, 9, 5, 13, 3, 11, 7, 15 } },
        { "Snes4bpp", kModeSnes4bpp, { { 0, 0xFF }, { 1, 0x0F }, { 16, 0x33 }, { 17, 0x55 } },
            { 1, 9, 5, 13, 3, 11, 7, 15 } },
        { "PceChar", kModePceChar, { { 0, 0xFF }, { 1, 0x0F }, { 16, 0x33 }, { 17, 0x55 } },
            { 2, 6, 10, 14, 3, 7, 11, 15 } },
        { "Snes3bpp", kModeSnes3bpp, { { 0, 0xFF }, { 1, 0x0F }, { 16, 0x33 } },
            { 1, 1, 5, 5, 3, 3, 7, 7 } },
        { "OneBit", kMode1bpp, { { 0, 0xA5 } }, { 1, 0, 1, 0, 0, 1, 0, 1 } },
        { "Gba8bpp", kModeGba8bpp,
            { { 0, 0x00 }, { 1, 0x01 }, { 2, 0x7F }, { 3, 0x80 }, { 4, 0xFF }, { 5, 0x10 },
                { 6, 0x20 }, { 7, 0x30 } },
            { 0, 1, 127, 128, 255, 16, 32, 48 } },
        // Planes 4 and 7 on top of the Snes 4bpp example: 16 for column 0, 128 for column 7.
        { "Snes8bpp", kModeSnes8bpp,
            { { 0, 0xFF }, { 1, 0x0F }, { 16, 0x33 }, { 17, 0x55 }, { 32, 0x80 }, { 49, 0x01 } },
            { 17, 9, 5, 13, 3, 11, 7, 143 } },
    };
    for (const RowExample& example : examples) {
        SCOPED_TRACE(example.Name);
        UseMode(example.Mode);
        Bytes tile(64, 0);
        for (const auto& [index, value] : example.TileBytes)
            tile[static_cast<size_t>(index)] = value;
        EXPECT_EQ(RowOf(DecodeBoth(tile, 0, 1), 0, 0), example.Expected);
    }
}

// The file holds eight tiles of 32 bytes, so the count and not the end of the data stops decoding.
// All four planes set give 1 + 2 + 4 + 8 = 15.
TEST_F(TileDecodeTest, CountOneLeavesTheRestOfPixelBufferUntouched)
{
    UseMode(kModeSnes4bpp);
    const auto pixels = DecodeBoth(Bytes(256, 0xFF), 0, 1);
    EXPECT_TRUE(
        std::all_of(pixels.begin(), pixels.begin() + 64, [](uint8_t p) { return p == 15; }));
    EXPECT_TRUE(
        std::all_of(pixels.begin() + 64, pixels.end(), [](uint8_t p) { return p == 0xA7; }));
}

TEST_F(TileDecodeTest, CountOfZeroOrLessDecodesNothing)
{
    UseMode(kModeGameboy);
    for (const int16_t count : { 0, -1 }) {
        const auto pixels = DecodeBoth(Bytes(64, 0xFF), 0, count);
        EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](uint8_t p) { return p == 0xA7; }));
    }
}

TEST_F(TileDecodeTest, NesSecondTileUsesTheNextSixteenBytes)
{
    UseMode(kModeNes);
    Bytes bytes(64, 0);
    bytes[5 + 16] = 0x80; // plane 0, row 0 of the second tile at address 5
    bytes[5 + 16 + 15] = 0x01; // plane 1, row 7
    // Tile 1 starts at 5 + 16 = 21, which puts its last plane 1 byte at 36. A bit in plane 0 alone
    // gives 1 and in plane 1 alone gives 2, so swapped planes would show.
    const auto pixels = DecodeBoth(bytes, 5, 2);
    EXPECT_EQ(RowOf(pixels, 1, 0), (Row { 1, 0, 0, 0, 0, 0, 0, 0 }));
    EXPECT_EQ(RowOf(pixels, 1, 7), (Row { 0, 0, 0, 0, 0, 0, 0, 2 }));
    EXPECT_EQ(RowOf(pixels, 0, 0), (Row {}));
}

TEST_F(TileDecodeTest, UnalignedAddressDecodesTheStreamFromThere)
{
    UseMode(kModeGameboy);
    Bytes bytes(64, 0);
    bytes[3] = 0x3C;
    bytes[4] = 0x7E;
    EXPECT_EQ(RowOf(DecodeBoth(bytes, 3, 1), 0, 0), (Row { 0, 2, 3, 3, 3, 3, 2, 0 }));
}

// A Gameboy row takes two bytes and the file holds just one row, so the rows after it reuse that
// pair. The larger count asks for 1024 * 64 = 65536 pixels.
TEST_F(TileDecodeTest, GameboyRowsPastTheEndRepeatTheLastRowRead)
{
    UseMode(kModeGameboy);
    for (const int16_t count : { 3, 1024 }) {
        const auto pixels = DecodeBoth({ 0x3C, 0x7E }, 0, count);
        for (int row = 0; row < 8 * count; ++row)
            ASSERT_EQ(RowOf(pixels, row / 8, row % 8), (Row { 0, 2, 3, 3, 3, 3, 2, 0 }))
                << "count " << count << ", row " << row;
    }
}

TEST_F(TileDecodeTest, NothingReadDecodesZero)
{
    UseMode(kModeSnes4bpp);
    const auto pixels = DecodeBoth({ 1, 2, 3 }, 100, 2);
    EXPECT_TRUE(
        std::all_of(pixels.begin(), pixels.begin() + 128, [](uint8_t p) { return p == 0; }));
}

// Which buffer position each byte uses shows only once the file has ended.
TEST_F(TileDecodeTest, PastTheEndEachPositionKeepsItsLastByte)
{
    // Nes, file ending inside plane 1: the plane-0 bytes still there are
    // decoded; plane 1 keeps its last byte, T[11].
    UseMode(kModeNes);
    // Eight bytes of plane 0 are followed by rows 0 to 3 of plane 1. Row 2 still reads 0 there,
    // row 3 reads 0xFF, and rows 4 to 7 keep that 0xFF. In row 4 plane 0 is 0x08, so column 4 is 1
    // + 2 = 3 and the other columns are 2.
    const Bytes nes = { 0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01, 0, 0, 0, 0xFF };
    auto pixels = DecodeBoth(nes, 0, 1);
    EXPECT_EQ(RowOf(pixels, 0, 2), (Row { 0, 0, 1, 0, 0, 0, 0, 0 }));
    EXPECT_EQ(RowOf(pixels, 0, 3), (Row { 2, 2, 2, 3, 2, 2, 2, 2 }));
    EXPECT_EQ(RowOf(pixels, 0, 4), (Row { 2, 2, 2, 2, 3, 2, 2, 2 }));
    EXPECT_EQ(RowOf(pixels, 0, 5), (Row { 2, 2, 2, 2, 2, 3, 2, 2 }));
    EXPECT_EQ(RowOf(pixels, 0, 7), (Row { 2, 2, 2, 2, 2, 2, 2, 3 }));

    // Snes 4bpp ending after planes 0 and 1: planes 2 and 3 use the same two
    // positions, so they repeat the last plane 0/1 row (T[14] = 0xF0, T[15] = 0x0F).
    UseMode(kModeSnes4bpp);
    Bytes snes(16, 0);
    snes[14] = 0xF0;
    snes[15] = 0x0F;
    pixels = DecodeBoth(snes, 0, 1);
    // Planes 0 and 1 are zero in row 0, so the repeated pair alone gives 4 on the left and 8 on
    // the right. Row 7 has the pair in both places: 1 + 4 = 5 and 2 + 8 = 10.
    EXPECT_EQ(RowOf(pixels, 0, 0), (Row { 4, 4, 4, 4, 8, 8, 8, 8 }));
    EXPECT_EQ(RowOf(pixels, 0, 7), (Row { 5, 5, 5, 5, 10, 10, 10, 10 }));

    // GBA 8bpp rows take four positions per half row.
    UseMode(kModeGba8bpp);
    // The values 14 and 15 replace 10 and 11 in positions 0 and 1, while positions 2 and 3 keep 12
    // and 13. From then on the half row 14, 15, 12, 13 repeats.
    pixels = DecodeBoth({ 10, 11, 12, 13, 14, 15 }, 0, 1);
    EXPECT_EQ(RowOf(pixels, 0, 0), (Row { 10, 11, 12, 13, 14, 15, 12, 13 }));
    EXPECT_EQ(RowOf(pixels, 0, 1), (Row { 14, 15, 12, 13, 14, 15, 12, 13 }));
}

// The file has 2048 tiles, more than the 2000 requested, so missing data cannot explain the stop.
// Decoding ends after 65536 pixels, not 2000 * 64 = 128000.
TEST_F(TileDecodeTest, NeverWritesPastPixelBuffer)
{
    UseMode(kModeGameboy);
    const auto pixels = DecodeBoth(Bytes(2048 * 16, 0xFF), 0, 2000);
    EXPECT_EQ(pixels[65535], 3);
    EXPECT_EQ(pixels[65536], 0xA7);
}

struct BitmapExample {
    const char* Name;
    int Width;
    int Height;
    int DepthPosition;
    Bytes FileBytes;
    std::vector<int> Expected; // the first cells, row-major, back to back
};

TEST_F(TileDecodeTest, BitmapCellsAtEachDepth)
{
    // A row starts on a new byte, so the 3-wide row at 4 bpp takes 1 and 2 from 0x21, low half
    // first, then 3 from 0x03, whose upper half is skipped. One-bit pixels run from the highest
    // bit down instead: 0xA8 = 10101000 gives 1, 0, 1, 0, 1.
    const BitmapExample examples[] = {
        { "1 bpp, rows of one byte", 5, 2, 0, { 0xA8, 0x50 }, { 1, 0, 1, 0, 1, 0, 1, 0, 1, 0 } },
        { "1 bpp, rows wider than a byte", 10, 2, 0, { 0x80, 0x40, 0x01, 0xC0 },
            { 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1 } },
        { "2 bpp, lowest bits first", 5, 1, 1, { 0xE4, 0x03 }, { 0, 1, 2, 3, 3 } },
        { "4 bpp", 4, 2, 2, { 0x21, 0x43, 0x65, 0x87 }, { 1, 2, 3, 4, 5, 6, 7, 8 } },
        { "4 bpp, odd width starts each row on a byte", 3, 2, 2, { 0x21, 0x03, 0x54, 0x06 },
            { 1, 2, 3, 4, 5, 6 } },
        { "8 bpp, two cells", 2, 2, 3, { 1, 2, 3, 4, 5, 6, 7, 8 }, { 1, 2, 3, 4, 5, 6, 7, 8 } },
    };
    for (const BitmapExample& example : examples) {
        SCOPED_TRACE(example.Name);
        UseMode(kModeBitmap, example.Width, example.Height, example.DepthPosition);
        const int cellPixels = example.Width * example.Height;
        const auto count = static_cast<int16_t>(example.Expected.size() / cellPixels);
        const auto pixels = DecodeBoth(example.FileBytes, 0, count);
        const std::vector<int> got(pixels.begin(), pixels.begin() + example.Expected.size());
        EXPECT_EQ(got, example.Expected);
        EXPECT_EQ(pixels[example.Expected.size()], 0xA7);
    }
}

TEST_F(TileDecodeTest, BitmapEightBitCellsReadWidthTimesHeightBytes)
{
    Bytes bytes(2048);
    // i * 7 alone repeats after 256 bytes, which would make the second 16x16 cell equal to the
    // first. Adding i / 256 shifts each block, so reading the wrong block is noticed.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + i / 256);
    for (const auto& [width, height] : { std::pair { 16, 16 }, std::pair { 32, 16 } }) {
        UseMode(kModeBitmap, width, height, 3);
        ASSERT_EQ(BytesPerTile(), width * height);
        const auto pixels = DecodeBoth(bytes, 0, 2);
        EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + 2 * width * height, pixels.begin()));
    }
}

// Files of random bytes cut at every length around the tiles of a call, so
// that they end mid-tile and mid-row: the fast path equals byte-by-byte reading.
TEST_F(TileDecodeTest, FastPathEqualsByteByByteOnTruncatedFiles)
{
    const std::vector<DecodeSetup> setups = EveryModeAnd(
        { DecodeSetup { kModeBitmap, 8, 8, 0 }, DecodeSetup { kModeBitmap, 12, 3, 0 },
            DecodeSetup { kModeBitmap, 3, 5, 1 }, DecodeSetup { kModeBitmap, 16, 4, 1 },
            DecodeSetup { kModeBitmap, 5, 2, 2 }, DecodeSetup { kModeBitmap, 16, 3, 2 },
            DecodeSetup { kModeBitmap, 7, 3, 3 }, DecodeSetup { kModeBitmap, 32, 2, 3 } });

    std::mt19937 random(2002);
    for (const DecodeSetup& setup : setups) {
        UseMode(setup.Mode, setup.Width, setup.Height, setup.DepthPosition);
        const int bytesPerTile = BytesPerTile();
        SCOPED_TRACE(Ws->CurrentMode().Name + " " + std::to_string(setup.Width) + "x"
            + std::to_string(setup.Height) + " depth " + std::to_string(setup.DepthPosition));
        const int16_t count = 5;
        const auto address = static_cast<int32_t>(random() % 200);
        // Sprite cells reach up to 80 bytes before their address and 111 after.
        const int shortest = std::max(address - 81, 0);
        const int longest = address + count * bytesPerTile + 112;
        Bytes content(static_cast<size_t>(longest));
        for (uint8_t& byte : content)
            byte = static_cast<uint8_t>(random());
        MakeFile("rom.bin", content);
        // Lengths go down so that cutting the one file is enough; going up, resize_file would
        // append zeros instead of the random bytes.
        for (int length = longest; length >= shortest; --length) {
            SCOPED_TRACE(
                "address " + std::to_string(address) + ", file length " + std::to_string(length));
            std::filesystem::resize_file(PathOf("rom.bin"), static_cast<uintmax_t>(length));
            DecodeFileBoth(address, count);
            // The checks in DecodeFileBoth do not end the test themselves, so this stops at the
            // first difference instead of reporting it for hundreds of lengths.
            if (HasFailure())
                return;
        }
    }
}

// Views of many cells over files that end inside them: shorter than one
// tile, or ending mid-tile after a few whole ones, at an aligned and an odd
// address. Every cell past the end decodes from what the working buffer last
// held; the fast path equals byte-by-byte reading on all of them.
TEST_F(TileDecodeTest, ViewsPastTheEndOfSmallFilesEqualByteByByte)
{
    const std::vector<DecodeSetup> setups = EveryModeAnd(
        { DecodeSetup { kModeBitmap, 8, 8, 0 }, DecodeSetup { kModeBitmap, 12, 3, 0 },
            DecodeSetup { kModeBitmap, 16, 4, 1 }, DecodeSetup { kModeBitmap, 5, 2, 2 },
            DecodeSetup { kModeBitmap, 7, 3, 3 }, DecodeSetup { kModeBitmap, 32, 32, 3 } });

    std::mt19937 random(2002);
    for (const DecodeSetup& setup : setups) {
        UseMode(setup.Mode, setup.Width, setup.Height, setup.DepthPosition);
        const int bytesPerTile = BytesPerTile();
        SCOPED_TRACE(Ws->CurrentMode().Name + " " + std::to_string(setup.Width) + "x"
            + std::to_string(setup.Height) + " depth " + std::to_string(setup.DepthPosition));
        const auto count
            = static_cast<int16_t>(std::min(128, kPixelBufferSize / (setup.Width * setup.Height)));
        // For a tile of 16 bytes the lengths are 1, 15 and 3 * 16 + 8 = 56. Address 3 lies beyond
        // the end of the one-byte file, so nothing can be read there.
        for (const int length : { 1, bytesPerTile - 1, 3 * bytesPerTile + bytesPerTile / 2 }) {
            Bytes content(static_cast<size_t>(std::max(length, 1)));
            for (uint8_t& byte : content)
                byte = static_cast<uint8_t>(random());
            MakeFile("rom.bin", content);
            for (const int32_t address : { 0, 3 }) {
                SCOPED_TRACE("file length " + std::to_string(length) + ", address "
                    + std::to_string(address));
                DecodeFileBoth(address, count);
                if (HasFailure())
                    return;
            }
        }
    }
}

} // namespace
} // namespace mosak
