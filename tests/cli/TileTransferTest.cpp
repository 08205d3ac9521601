/*
 * Moves tiles in bulk between a workspace and a real file, and compares each bulk routine with the
 * same work done one tile at a time. Chunked decoding is held against single reads, written files
 * against the bytes and offsets the encoder gives for each tile, and the computed byte range of a
 * run against the lowest and highest of those offsets. The mode must be selected in the workspace
 * before tiles are moved, because tile size and stride come from there. Where a test writes, the
 * handle is closed before the file is read back.
 */
#include "cli/TileTransfer.h"
#include "cli/CliModes.h"
#include "lib/core/FileAccess.h"
#include "lib/core/Workspace.h"
#include "lib/tiles/ModeTable.h"
#include "lib/tiles/OpenFileSource.h"
#include "lib/tiles/TileCodec.h"
#include "tests/cli/CliTestSupport.h"

#include <memory>

namespace mosak::cli {
namespace {

using namespace mosak::cli::testing;

class CliTileTransfer : public TempFolder {
protected:
    // The base version has to be called because this one replaces it. gtest builds a new fixture
    // for each test, so a mode selected in one test does not reach the next.
    void SetUp() override
    {
        TempFolder::SetUp();
        InitDefaults(*m_ws);
    }
    std::unique_ptr<Workspace> m_ws = std::make_unique<Workspace>();
};

TEST_F(CliTileTransfer, ChunksTogetherEqualOneTileAtATime)
{
    const fs::path rom = Path("rom.bin");
    // 80,000 bytes cover the longest run below: 1,024 tiles of 64 bytes from address 3 end at
    // 65,539.
    WriteFile(rom, RandomBytes(80000, 7));
    const int16_t handle = OpenForAccess(rom.string(), AccessMode::Read);
    ASSERT_GE(handle, 0);
    const struct {
        uint8_t Mode;
        BitmapGeometry Bitmap;
        int64_t Count;
    } cases[] = {
        { kModeGameboy, {}, 2500 }, // three chunks of up to 1,024 tiles
        { kModeGba8bpp, {}, 1024 }, // exactly one full chunk
        { kModeBitmap, { 32, 32, 2 }, 70 }, // 64 cells of 1,024 pixels per chunk
    };
    for (const auto& c : cases) {
        SelectCliMode(*m_ws, c.Mode, c.Bitmap);
        // Cell size and stride are read after the mode is selected, since both depend on it.
        const int cellPixels = m_ws->BitmapWidth * m_ws->BitmapHeight;
        const int bytesPerTile = m_ws->CurrentMode().BytesPerTile;
        std::vector<uint8_t> chunked;
        int64_t expectedFirst = 0;
        // The start address 3 is not a multiple of any tile size used here, so a decoder that
        // rounded addresses down would be noticed.
        DecodeInChunks(*m_ws, OpenFileSource(handle), 3, c.Count,
            [&](int64_t first, int cells, const uint8_t* p) {
                EXPECT_EQ(first, expectedFirst);
                // No chunk may hold more than 65,536 pixels. Bitmap cells of 1,024 pixels reach
                // this with 64 cells, so 70 cells arrive as 64 and 6.
                EXPECT_LE(cells * cellPixels, 65536);
                expectedFirst += cells;
                // The pixels are copied out because the single reads further down fill PixelBuffer
                // again.
                chunked.insert(chunked.end(), p, p + cells * cellPixels);
            });
        // These two checks must stop the test when they fail, as the comparison below computes
        // iterators from c.Count.
        ASSERT_EQ(expectedFirst, c.Count);
        ASSERT_EQ(chunked.size(), static_cast<size_t>(c.Count * cellPixels));
        for (int64_t k = 0; k < c.Count; ++k) {
            ReadTiles(*m_ws, handle, static_cast<int32_t>(3 + k * bytesPerTile), 1);
            ASSERT_TRUE(std::equal(chunked.begin() + k * cellPixels,
                chunked.begin() + (k + 1) * cellPixels, m_ws->PixelBuffer.begin()))
                << "mode " << int { c.Mode } << " tile " << k;
        }
    }
    CloseFile(handle);
}

// Pixel values stay within 0 to 3, which two-bit modes can store without loss. The factor 7 shifts
// the pattern from tile to tile, so swapped neighbours show: pixel 0 is 0 in tile 0 and 3 in tile
// 1.
std::vector<TilePixels> SomeTiles(size_t count)
{
    std::vector<TilePixels> tiles(count);
    for (size_t k = 0; k < count; ++k)
        for (size_t i = 0; i < 64; ++i)
            tiles[k][i] = static_cast<uint8_t>((k * 7 + i * 3) % 4);
    return tiles;
}

TEST_F(CliTileTransfer, WritesTileAfterTileAtTheModeStride)
{
    const fs::path rom = Path("rom.bin");
    const Bytes original = RandomBytes(200, 8);
    WriteFile(rom, original);
    SelectCliMode(*m_ws, kModeNes, {});
    const auto tiles = SomeTiles(3);
    const int16_t handle = OpenForAccess(rom.string(), AccessMode::ReadWrite);
    ASSERT_GE(handle, 0);
    OpenFileSource file(handle);
    // The tiles go to addresses 5, 21 and 37, and the result is the number of tiles written.
    EXPECT_EQ(WriteTiles(*m_ws, file, 5, tiles), 3u);
    CloseFile(handle);
    // Starting from the original bytes means the comparison also catches a write outside the run,
    // which covers bytes 5 to 52 of 200.
    Bytes expected = original;
    for (size_t k = 0; k < tiles.size(); ++k) {
        // The encoder's offsets are addresses in the file, not positions within the tile, so they
        // index the expected bytes directly.
        const EncodedTile encoded = EncodeTile(*m_ws, tiles[k], static_cast<int32_t>(5 + 16 * k));
        ASSERT_EQ(encoded.Count, 16);
        for (int i = 0; i < encoded.Count; ++i)
            expected[static_cast<size_t>(encoded.Offsets[i])] = encoded.Bytes[i];
    }
    EXPECT_EQ(FirstDifference(ReadFile(rom), expected), "");
}

TEST_F(CliTileTransfer, RunBytesAreTheBytesTheEncoderWrites)
{
    for (uint8_t mode = 0; mode < kModeCount; ++mode) {
        // A bitmap cell can have another size than the 64 pixels of TilePixels.
        if (mode == kModeBitmap)
            continue;
        SelectCliMode(*m_ws, mode, {});
        const int step = m_ws->CurrentMode().BytesPerTile;
        for (const int32_t offset : { 0, 5, 32, 64, 96, 200 }) {
            for (const int64_t count : { 1, 2, 3, 4, 5, 9, 13 }) {
                int64_t first = INT64_MAX;
                int64_t end = 0;
                // All tiles of the run are looked at, so the test does not assume that the last
                // tile holds the highest byte.
                for (int64_t k = 0; k < count; ++k) {
                    const EncodedTile tile
                        = EncodeTile(*m_ws, TilePixels {}, static_cast<int32_t>(offset + k * step));
                    // Within one tile the first offset is taken as the lowest and the last as the
                    // highest. The end is one past that highest byte.
                    first = std::min(first, tile.Offsets[0]);
                    end = std::max(end, tile.Offsets[tile.Count - 1] + 1);
                }
                const ByteRange bytes = TileRunBytes(*m_ws, offset, count);
                EXPECT_EQ(bytes.First, first)
                    << m_ws->CurrentMode().Name << " " << offset << " x " << count;
                EXPECT_EQ(bytes.End, end)
                    << m_ws->CurrentMode().Name << " " << offset << " x " << count;
            }
        }
    }
}

TEST_F(CliTileTransfer, AFailedWriteStopsAndIsCounted)
{
    const fs::path rom = Path("rom.bin");
    const Bytes original = RandomBytes(100, 9);
    WriteFile(rom, original);
    SelectCliMode(*m_ws, kModeGameboy, {});
    // The file is opened for reading only, so the very first write fails. WriteTiles then reports
    // 0 of 4 tiles, and the file must be unchanged.
    const int16_t handle = OpenForAccess(rom.string(), AccessMode::Read);
    ASSERT_GE(handle, 0);
    OpenFileSource file(handle);
    EXPECT_EQ(WriteTiles(*m_ws, file, 0, SomeTiles(4)), 0u);
    CloseFile(handle);
    EXPECT_EQ(FirstDifference(ReadFile(rom), original), "");
}

} // namespace
} // namespace mosak::cli
