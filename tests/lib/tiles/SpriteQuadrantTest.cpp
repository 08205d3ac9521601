/*
 * Checks how 16 x 16 sprites are split into four 8 x 8 cells on reading and writing. Random
 * sprites are encoded by a separate encoder, read back through both readers and compared quarter
 * by quarter. The write test stores one quarter in a file of filler bytes, checks that the bytes
 * outside that quarter keep their value, and reads the quarter back.
 */
#include "lib/tiles/TileCodec.h"

#include "tests/lib/tiles/TileFixture.h"

#include <array>
#include <random>
#include <set>

namespace mosak {
namespace {

using testing::Bytes;
using Sprite = std::array<std::array<uint8_t, 16>, 16>; // [row][column], 4-bit pixels

// The hardware layout written out independently of the codec: plane p, row y
// is a little-endian word at 32p + 2y whose most significant bit is column 0.
Bytes SpriteBytes(const Sprite& sprite)
{
    Bytes bytes(128, 0);
    for (int p = 0; p < 4; ++p) {
        for (int y = 0; y < 16; ++y) {
            int word = 0;
            for (int x = 0; x < 16; ++x)
                word |= ((sprite[y][x] >> p) & 1) << (15 - x);
            // The low byte comes first and holds columns 8 to 15, so the left half sits in the
            // second byte. A pixel of 5 at row 2, column 3 sets bit 12 in planes 0 and 2, which is
            // 0x10 in bytes 5 and 69.
            bytes[static_cast<size_t>(32 * p + 2 * y)] = static_cast<uint8_t>(word & 0xFF);
            bytes[static_cast<size_t>(32 * p + 2 * y + 1)] = static_cast<uint8_t>(word >> 8);
        }
    }
    return bytes;
}

Sprite RandomSprite(std::mt19937& random)
{
    Sprite sprite {};
    for (auto& row : sprite)
        for (uint8_t& pixel : row)
            pixel = static_cast<uint8_t>(random() % 16);
    return sprite;
}

class SpriteQuadrantTest : public testing::TileFixture {
protected:
    void SetUp() override
    {
        TileFixture::SetUp();
        UseMode(kModePceSprite);
    }

    // Quadrant q: 0 top left, 1 top right, 2 bottom left, 3 bottom right.
    static void ExpectQuadrant(const uint8_t* cell, const Sprite& sprite, int quadrant)
    {
        // Quadrant 3 starts at sprite[8][8]: dividing by 2 picks the lower half and the remainder
        // picks the right half.
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c)
                ASSERT_EQ(cell[r * 8 + c], sprite[8 * (quadrant / 2) + r][8 * (quadrant % 2) + c])
                    << "quadrant " << quadrant << " row " << r << " column " << c;
    }
};

TEST_F(SpriteQuadrantTest, FourCellsShowTheFourQuarters)
{
    std::mt19937 random(16);
    const Sprite first = RandomSprite(random);
    const Sprite second = RandomSprite(random);
    Bytes file = SpriteBytes(first);
    const Bytes next = SpriteBytes(second);
    file.insert(file.end(), next.begin(), next.end());
    MakeFile("rom.bin", file);
    const int16_t handle = Open("rom.bin");

    // Both readers must give the same cells, so they share the expectations.
    for (const auto read : { ReadTiles, ReadTilesByteByByte }) {
        read(*Ws, handle, 0, 8);
        for (int cell = 0; cell < 8; ++cell)
            ExpectQuadrant(&Ws->PixelBuffer[64 * cell], cell < 4 ? first : second, cell % 4);
        // One cell on, the view starts with the top right quarter.
        read(*Ws, handle, 32, 4);
        // Cell i of this view is quarter (i + 1) % 4, so cell 3 already belongs to the second
        // sprite.
        ExpectQuadrant(&Ws->PixelBuffer[0], first, 1);
        ExpectQuadrant(&Ws->PixelBuffer[64 * 2], first, 3);
        ExpectQuadrant(&Ws->PixelBuffer[64 * 3], second, 0);
    }
}

TEST_F(SpriteQuadrantTest, WritingACellTouchesExactlyItsThirtyTwoBytes)
{
    std::mt19937 random(32);
    for (int quadrant = 0; quadrant < 4; ++quadrant) {
        SCOPED_TRACE("quadrant " + std::to_string(quadrant));
        // Room for three sprites, with the written one in the middle, so that a write spilling
        // over on either side is seen.
        const Bytes before(384, 0xEE);
        MakeFile("rom.bin", before);
        const int16_t handle = Open("rom.bin", AccessMode::ReadWrite);
        std::array<uint8_t, 64>& pixels = Ws->EditorSlots[0].Pixels;
        for (uint8_t& pixel : pixels)
            pixel = static_cast<uint8_t>(random() % 16);
        const int32_t sprite = 128;
        // The address counts in cells of 32 bytes, but the bytes written are spread over all four
        // planes of the sprite.
        ASSERT_TRUE(WriteTile(*Ws, handle, sprite + 32 * quadrant, 0));

        // Rows 8 * (q div 2) on of each plane; the left half is the word's second byte.
        std::set<int> owned;
        // Collects 4 * 8 = 32 separate offsets. For quadrant 3, plane 0 gives 128 + 16 = 144, then
        // 146 and so on to 158; quadrant 0 starts at 129.
        for (int p = 0; p < 4; ++p)
            for (int r = 0; r < 8; ++r)
                owned.insert(sprite + 32 * p + 2 * (8 * (quadrant / 2) + r) + 1 - quadrant % 2);
        const Bytes after = FileBytes("rom.bin");
        ASSERT_EQ(after.size(), before.size());
        for (int i = 0; i < static_cast<int>(after.size()); ++i) {
            // Owned bytes are left out because their values depend on the random pixels; the read
            // below covers them.
            if (!owned.count(i)) {
                ASSERT_EQ(after[static_cast<size_t>(i)], 0xEE) << "byte " << i;
            }
        }

        ReadTiles(*Ws, handle, sprite + 32 * quadrant, 1);
        EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), Ws->PixelBuffer.begin()));
    }
}

} // namespace
} // namespace mosak
