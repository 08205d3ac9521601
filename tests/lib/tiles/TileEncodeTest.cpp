/*
 * Checks the bytes EncodeTile yields for known pixels and what WriteTile then puts into a real
 * file. EncodeTile returns bytes paired with file offsets, and EncodeAtZero lays them out flat so
 * that they can be compared as a whole. WriteTile takes its pixels from an entry of the
 * workspace's EditorSlots, so a test selects the mode and fills the slot before calling it. The
 * later tests cover short files, handles that cannot be written and slots that do not exist.
 */
#include "lib/tiles/TileCodec.h"

#include "tests/lib/tiles/TileFixture.h"

#include <array>
#include <map>
#include <random>

namespace mosak {
namespace {

using testing::Bytes;
using Pixels = std::array<uint8_t, 64>;

class TileEncodeTest : public testing::TileFixture {
protected:
    // The encoded tile laid into 128 zero bytes at the offsets it names.
    Bytes EncodeAtZero(const Pixels& pixels)
    {
        const EncodedTile tile = EncodeTile(*Ws, pixels, 0);
        Bytes image(128, 0);
        // at() throws for an offset outside the 128 bytes, negative ones included, so a stray
        // offset fails the test instead of corrupting memory.
        for (int i = 0; i < tile.Count; ++i)
            image.at(static_cast<size_t>(tile.Offsets[i])) = tile.Bytes[i];
        return image;
    }

    static Pixels RandomPixels(std::mt19937& random, int depth)
    {
        Pixels pixels {};
        for (uint8_t& pixel : pixels)
            pixel = static_cast<uint8_t>(random() % (1u << depth));
        return pixels;
    }
};

struct EncodeExample {
    const char* Name;
    uint8_t Mode;
    std::array<uint8_t, 8> FirstRow; // the other rows are 0
    std::map<int, uint8_t> Expected; // the other bytes are 0
};

TEST_F(TileEncodeTest, FirstRowEncodesAsDocumented)
{
    // Pixels too large for a mode are either masked or clamped, as the value 6 shows. Gameboy
    // keeps the low bits, so 6 = 110 becomes 2 and sets a bit in byte 1 alone; Neo Geo Pocket
    // clamps it to 3 and fills the top two bits of byte 1. That single pixel also proves that
    // column 0 lies in byte 1, which the symmetric row of the earlier entry cannot.
    const EncodeExample examples[] = {
        { "Gameboy", kModeGameboy, { 0, 2, 3, 3, 3, 3, 2, 0 }, { { 0, 0x3C }, { 1, 0x7E } } },
        { "Neo Geo Pocket", kModeNeoGeoPocket, { 0, 2, 3, 3, 3, 3, 2, 0 },
            { { 0, 0xF8 }, { 1, 0x2F } } },
        { "Virtual Boy", kModeVirtualBoy, { 0, 1, 2, 3, 3, 2, 1, 0 },
            { { 0, 0xE4 }, { 1, 0x1B } } },
        { "Nes planes", kModeNes, { 3, 1, 2, 0, 0, 0, 0, 0 }, { { 0, 0xC0 }, { 8, 0xA0 } } },
        { "Gameboy keeps the low two bits of 6", kModeGameboy, { 6 }, { { 1, 0x80 } } },
        { "Neo Geo Pocket saturates 6 at 3", kModeNeoGeoPocket, { 6 }, { { 1, 0xC0 } } },
        { "Nes keeps the low two bits of 7", kModeNes, { 7 }, { { 0, 0x80 }, { 8, 0x80 } } },
        { "Virtual Boy saturates 5 at 3", kModeVirtualBoy, { 5 }, { { 0, 0x03 } } },
        { "1 bpp sets a bit for 2", kMode1bpp, { 2, 0, 1 }, { { 0, 0xA0 } } },
        { "Mega Drive 20 and 1", kModeMegaDrive, { 20, 1 }, { { 0, 0xF1 } } },
        { "GBA 4bpp 20 and 1", kModeGba4bpp, { 20, 1 }, { { 0, 0x1F } } },
        { "Snes 4bpp keeps the low four bits of 0x13", kModeSnes4bpp, { 0x13 },
            { { 0, 0x80 }, { 1, 0x80 } } },
        { "Snes 3bpp saturates 9 at 7", kModeSnes3bpp, { 9 },
            { { 0, 0x80 }, { 1, 0x80 }, { 16, 0x80 } } },
        { "GG saturates 16 at 15", kModeGgMsWsc, { 16 },
            { { 0, 0x80 }, { 1, 0x80 }, { 2, 0x80 }, { 3, 0x80 } } },
        { "GBA 8bpp byte per pixel", kModeGba8bpp, { 0, 200, 255 }, { { 1, 200 }, { 2, 255 } } },
        { "Snes 8bpp weights 1 and 128", kModeSnes8bpp, { 0x81 }, { { 0, 0x80 }, { 49, 0x80 } } },
        { "PC Engine char bits 0 to 3", kModePceChar, { 1, 2, 4, 8 },
            { { 1, 0x80 }, { 0, 0x40 }, { 17, 0x20 }, { 16, 0x10 } } },
        { "PC Engine char keeps the low four bits of 0x1F", kModePceChar, { 0x1F },
            { { 0, 0x80 }, { 1, 0x80 }, { 16, 0x80 }, { 17, 0x80 } } },
        { "PC Engine sprite, top left quarter, left byte of each word", kModePceSprite, { 0x15 },
            { { 1, 0x80 }, { 65, 0x80 } } },
    };
    for (const EncodeExample& example : examples) {
        SCOPED_TRACE(example.Name);
        UseMode(example.Mode);
        Pixels pixels {};
        std::copy(example.FirstRow.begin(), example.FirstRow.end(), pixels.begin());
        Bytes expected(128, 0);
        for (const auto& [index, value] : example.Expected)
            expected[static_cast<size_t>(index)] = value;
        EXPECT_EQ(EncodeAtZero(pixels), expected);
        // Zero bytes count too: they have to be written to clear bits left by the tile that was
        // there before.
        EXPECT_EQ(EncodeTile(*Ws, pixels, 0).Count, BytesPerTile());
    }
}

TEST_F(TileEncodeTest, BitmapModeEncodesNothing)
{
    UseMode(kModeBitmap, 8, 8, 3);
    EXPECT_EQ(EncodeTile(*Ws, Pixels {}, 0).Count, 0);
}

// Every writable mode: write random tiles within the depth into a file, read
// them back with both decoders.
TEST_F(TileEncodeTest, WrittenTilesDecodeToThePixelsWritten)
{
    std::mt19937 random(64);
    for (uint8_t mode = 0; mode < kModeCount; ++mode) {
        if (mode == kModeBitmap)
            continue;
        UseMode(mode);
        SCOPED_TRACE(Ws->CurrentMode().Name);
        const int depth = Ws->CurrentMode().BitsPerPixel;
        MakeFile("rom.bin", Bytes(512, 0x5C));
        const int16_t handle = Open("rom.bin", AccessMode::ReadWrite);
        std::array<Pixels, 8> written;
        // Eight tiles go in before one is read back, so a write that spills into a neighbour shows
        // up. At 64 bytes per tile the last ends at 32 + 8 * 64 = 544, beyond the 512 bytes made,
        // so the file must also grow.
        for (int tile = 0; tile < 8; ++tile) {
            written[tile] = RandomPixels(random, depth);
            Ws->EditorSlots[tile].Pixels = written[tile];
            ASSERT_TRUE(WriteTile(*Ws, handle, 32 + tile * BytesPerTile(), tile));
        }
        for (const auto read : { ReadTiles, ReadTilesByteByByte }) {
            // Cleared for each decoder, or the second could pass on pixels left by the first.
            Ws->PixelBuffer.fill(0);
            read(*Ws, handle, 32, 8);
            for (int tile = 0; tile < 8; ++tile)
                EXPECT_TRUE(std::equal(written[tile].begin(), written[tile].end(),
                    Ws->PixelBuffer.begin() + 64 * tile))
                    << "tile " << tile;
        }
    }
}

TEST_F(TileEncodeTest, WriteTouchesOnlyTheTilesBytes)
{
    std::mt19937 random(7);
    for (uint8_t mode = 0; mode < kModeCount; ++mode) {
        // Sprite tiles are left out because their bytes can lie before the address and far after
        // it, so the checks on the first and last offset would not hold.
        if (mode == kModeBitmap || mode == kModePceSprite)
            continue;
        UseMode(mode);
        SCOPED_TRACE(Ws->CurrentMode().Name);
        const Bytes before(200, 0xEE);
        MakeFile("rom.bin", before);
        const int16_t handle = Open("rom.bin", AccessMode::ReadWrite);
        // Eight-bit values exceed the depth of most modes. That does no harm here, since the
        // expected bytes come from EncodeTile itself and the test is about where they land.
        Ws->EditorSlots[9].Pixels = RandomPixels(random, 8);
        const int32_t address = 37;
        ASSERT_TRUE(WriteTile(*Ws, handle, address, 9));

        const EncodedTile tile = EncodeTile(*Ws, Ws->EditorSlots[9].Pixels, address);
        Bytes expected = before;
        for (int i = 0; i < tile.Count; ++i)
            expected[static_cast<size_t>(tile.Offsets[i])] = tile.Bytes[i];
        EXPECT_EQ(FileBytes("rom.bin"), expected);
        EXPECT_EQ(tile.Offsets[0], address);
        EXPECT_EQ(tile.Offsets[tile.Count - 1], address + BytesPerTile() - 1);
    }
}

TEST_F(TileEncodeTest, WritePastTheEndExtendsTheFile)
{
    UseMode(kModeGameboy);
    MakeFile("rom.bin", Bytes(10, 1));
    const int16_t handle = Open("rom.bin", AccessMode::ReadWrite);
    Ws->EditorSlots[0].Pixels.fill(3);
    ASSERT_TRUE(WriteTile(*Ws, handle, 20, 0));
    // The gap from byte 10 to 19 is filled with zeros, and the 16 tile bytes up to 35 are 0xFF
    // because pixel value 3 sets both planes.
    Bytes expected(10, 1);
    expected.resize(20, 0);
    expected.resize(36, 0xFF);
    EXPECT_EQ(FileBytes("rom.bin"), expected);
}

TEST_F(TileEncodeTest, FailedWriteIsReportedAndChangesNothing)
{
    UseMode(kModeSnes4bpp);
    const Bytes before(64, 0x11);
    MakeFile("rom.bin", before);
    const int16_t readOnly = Open("rom.bin", AccessMode::Read);
    Ws->EditorSlots[0].Pixels.fill(5);
    EXPECT_FALSE(WriteTile(*Ws, readOnly, 0, 0));
    EXPECT_FALSE(WriteTile(*Ws, -1, 0, 0));
    EXPECT_EQ(FileBytes("rom.bin"), before);
}

TEST_F(TileEncodeTest, MissingSlotWritesNothing)
{
    UseMode(kModeGameboy);
    const Bytes before(64, 0x11);
    MakeFile("rom.bin", before);
    const int16_t handle = Open("rom.bin", AccessMode::ReadWrite);
    // Valid slots run from 0 to kSlotCount - 1; the numbers just outside both ends are tried.
    EXPECT_FALSE(WriteTile(*Ws, handle, 0, kSlotCount));
    EXPECT_FALSE(WriteTile(*Ws, handle, 0, -1));
    EXPECT_EQ(FileBytes("rom.bin"), before);
}

// An encoded tile of zero bytes leaves nothing to write, and that counts as success, unlike a
// missing slot or a bad handle.
TEST_F(TileEncodeTest, BitmapModeWritesNothingAndSucceeds)
{
    UseMode(kModeBitmap, 8, 8, 3);
    const Bytes before(128, 0x22);
    MakeFile("rom.bin", before);
    const int16_t handle = Open("rom.bin", AccessMode::ReadWrite);
    Ws->EditorSlots[3].Pixels.fill(9);
    EXPECT_TRUE(WriteTile(*Ws, handle, 0, 3));
    EXPECT_EQ(FileBytes("rom.bin"), before);
}

} // namespace
} // namespace mosak
