/*
 * Checks what selecting a mode leaves behind: the returned bar limits and captions, the workspace
 * fields, and the pixels that a following read decodes. The first test runs a table of cases, each
 * on a new workspace, and ends each by decoding a small file, so the stated tile size and depth
 * are also proved against the codec. The others check the order of the mode list in both
 * directions and the caption for the number of colours.
 */
#include "lib/tiles/ModeTable.h"

#include "lib/browser/BrowserInteraction.h"
#include "lib/core/Workspace.h"
#include "lib/tiles/TileCodec.h"
#include "tests/lib/tiles/TileFixture.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>

namespace mosak {
namespace {

using testing::Bytes;

// One selection and its expected results. RowsMax and LinesMax are 256 divided by the cell size,
// rounded down: 3 x 5 pixels give 85 and 51.
struct SelectionCase {
    const char* Name;
    uint8_t Mode;
    int WidthBar;
    int HeightBar;
    int DepthPosition;
    int BytesPerTile; // where the next tile starts, and the shift bar's maximum
    int LargestPixel; // what a tile of 0xFF bytes decodes to
    const char* DepthText; // the status line over the browser
    const char* Caption;
    int RowsMax;
    int LinesMax;
    int CellWidth;
    int CellHeight;
    int BitmapEntryBytes; // entry 12 afterwards
    int BitmapEntryBits;
};

class ModeTableTest : public testing::TileFixture {
protected:
    // Decodes two cells from a file of one tile of 0x00 bytes and one of 0xFF
    // bytes, each bytesPerTile long, and checks that the first cell is all 0
    // and the second all largest: a tile any shorter or longer mixes the two.
    void ExpectTileBoundaryAndDepth(int bytesPerTile, int largest)
    {
        Bytes bytes(static_cast<size_t>(bytesPerTile), 0x00);
        // Growing the vector keeps the zeros and fills only the added half: for 24 bytes per tile,
        // bytes 0 to 23 are 0x00 and 24 to 47 are 0xFF.
        bytes.resize(static_cast<size_t>(2 * bytesPerTile), 0xFF);
        MakeFile("rom.bin", bytes);
        const int16_t handle = Open("rom.bin");
        // The filler is neither 0 nor any expected largest pixel, so a pixel left unwritten fails
        // the checks below.
        Ws->PixelBuffer.fill(0xA7);
        ReadTiles(*Ws, handle, 0, 2);
        // The cell size comes from the selected mode, so a 3 x 5 cell has 15 pixels and the second
        // cell starts at pixel 15.
        const auto cellPixels = static_cast<ptrdiff_t>(Ws->BitmapWidth * Ws->BitmapHeight);
        const auto first = Ws->PixelBuffer.begin();
        EXPECT_TRUE(std::all_of(first, first + cellPixels, [](uint8_t p) { return p == 0; }))
            << "the first tile reaches into the second";
        EXPECT_TRUE(std::all_of(first + cellPixels, first + 2 * cellPixels,
            [largest](uint8_t p) { return p == largest; }))
            << "the second tile does not start " << bytesPerTile << " bytes on, or its pixels are "
            << int { first[cellPixels] };
    }
};

TEST_F(ModeTableTest, SelectingAModeSetsTheDependentState)
{
    // Modes of fixed geometry ignore the size bars but not the depth: Nes with 16, 16 and position
    // 3 keeps 8 x 8 cells, while the bitmap entry becomes 8 x 8 at 8 bits, 64 bytes.
    const SelectionCase cases[] = {
        { "Sega Mega Drive", kModeMegaDrive, 16, 16, 0, 32, 15, "4 bits per pixel", "16", 32, 32, 8,
            8, 8, 1 },
        { "GBA 8bpp", kModeGba8bpp, 8, 8, 0, 64, 255, "8 bits per pixel", "16", 32, 32, 8, 8, 8,
            1 },
        { "Snes 3bpp", kModeSnes3bpp, 8, 8, 0, 24, 7, "3 bits per pixel", "8", 32, 32, 8, 8, 8, 1 },
        { "1 bit per pixel", kMode1bpp, 8, 8, 0, 8, 1, "1 bit per pixel", "2", 32, 32, 8, 8, 8, 1 },
        { "Gameboy", kModeGameboy, 8, 8, 0, 16, 3, "2 bits per pixel", "4", 32, 32, 8, 8, 8, 1 },
        { "Bitmap 16 x 8 at 4 bpp", kModeBitmap, 16, 8, 2, 64, 15, "4 bits per pixel", "16", 16, 32,
            16, 8, 64, 4 },
        // A row of 3 pixels at 1 bpp still takes a whole byte.
        { "Bitmap 3 x 5 at 1 bpp", kModeBitmap, 3, 5, 0, 5, 1, "1 bit per pixel", "2", 85, 51, 3, 5,
            5, 1 },
        { "Bitmap 32 x 32 at 8 bpp", kModeBitmap, 32, 32, 3, 1024, 255, "8 bits per pixel", "16", 8,
            8, 32, 32, 1024, 8 },
        { "Non-bitmap mode while the depth list shows 8 bpp", kModeNes, 16, 16, 3, 16, 3,
            "2 bits per pixel", "4", 32, 32, 8, 8, 64, 8 },
    };
    for (const SelectionCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Replaces the workspace from SetUp so that no case inherits the bitmap entry or cell size
        // of the one before; the mode table must be built again before a mode is selected.
        Ws = std::make_unique<Workspace>();
        BuildModeTable(*Ws);
        // Starts away from 0 so that the check below proves the selection resets it.
        Ws->ShiftAmount = 5;
        // 32 cells of 8 pixels just fill 256, but 32 cells of 16 would need 512, so the wider
        // shapes pass only if the selection lowers these counts.
        Ws->MainRows = 32;
        Ws->MainLines = 32;
        const ModeSelection result
            = SelectMode(*Ws, ModeListPosition(c.Mode), c.WidthBar, c.HeightBar, c.DepthPosition);
        EXPECT_EQ(Ws->ModeIndex, c.Mode);
        EXPECT_EQ(Ws->ShiftAmount, 0);
        EXPECT_EQ(result.ShiftMax, c.BytesPerTile);
        EXPECT_EQ(result.PalShiftCaption, c.Caption);
        EXPECT_EQ(result.Limits.RowsMax, c.RowsMax);
        EXPECT_EQ(result.Limits.LinesMax, c.LinesMax);
        EXPECT_EQ(Ws->BitmapWidth, c.CellWidth);
        EXPECT_EQ(Ws->BitmapHeight, c.CellHeight);
        EXPECT_EQ(Ws->ModeTable[kModeBitmap].BytesPerTile, c.BitmapEntryBytes);
        EXPECT_EQ(Ws->ModeTable[kModeBitmap].BitsPerPixel, c.BitmapEntryBits);
        EXPECT_LE(Ws->MainRows * Ws->BitmapWidth, 256);
        EXPECT_LE(Ws->MainLines * Ws->BitmapHeight, 256);
        // Uses the count as the selection left it, not the 32 set above.
        EXPECT_EQ(Ws->BrowserFac, c.BytesPerTile * Ws->MainRows);
        EXPECT_EQ(PointerStatusAt(*Ws, 0, 0, 100, 100).ColorText, c.DepthText);
        ExpectTileBoundaryAndDepth(c.BytesPerTile, c.LargestPixel);
    }
}

// Picking an entry of the mode list selects the mode of the name it shows.
TEST_F(ModeTableTest, EachListEntrySelectsTheModeItNames)
{
    const char* const list[]
        = { "Snes 4bpp", "Snes 8bpp", "Snes 3bpp", "Nes", "Gameboy", "GBA 4bpp", "GBA 8bpp",
              "Virtual Boy", "Sega Mega Drive", "PC Engine 8x8 char", "PC Engine 16x16 sprite",
              "GG, MS, WSC", "Neo Geo Pocket", "1 bit per pixel", "Bitmap Mode" };
    // Stops here if the counts differ, since the loop would otherwise index past the end of the
    // list.
    ASSERT_EQ(std::size(list), size_t { kModeCount });
    for (int position = 0; position < kModeCount; ++position) {
        SelectMode(*Ws, position, 8, 8, 0);
        EXPECT_EQ(Ws->CurrentMode().Name, list[position]) << "entry " << position;
        // The reverse lookup must lead back to the same entry, because callers turn a mode into a
        // list position before selecting it.
        EXPECT_EQ(ModeListPosition(Ws->ModeIndex), position) << list[position];
    }
}

TEST(ModeTable, ShiftCountCaptionStopsAtSixteen)
{
    // The caption is two to the power of the depth, capped: 3 bits give 8, while 8 bits would give
    // 256 and show 16.
    const std::pair<int, const char*> cases[]
        = { { 1, "2" }, { 2, "4" }, { 3, "8" }, { 4, "16" }, { 8, "16" } };
    for (const auto& [bits, caption] : cases)
        EXPECT_EQ(ShiftCountCaption(bits), caption) << bits;
}

} // namespace
} // namespace mosak
