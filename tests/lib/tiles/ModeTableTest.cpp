#include "lib/tiles/ModeTable.h"

#include "lib/core/Workspace.h"

#include <gtest/gtest.h>

#include <memory>

namespace mosak {
namespace {

struct SelectionCase {
    const char* Name;
    uint8_t Mode;
    int WidthBar;
    int HeightBar;
    int DepthPosition;
    int BytesPerTile;
    int BitsPerPixel;
    const char* Caption;
    int RowsMax;
    int LinesMax;
    int CellWidth;
    int CellHeight;
    int BitmapEntryBytes; // entry 12 afterwards
    int BitmapEntryBits;
};

TEST(ModeTable, SelectingAModeSetsTheDependentState)
{
    const SelectionCase cases[] = {
        { "Sega Mega Drive", kModeMegaDrive, 16, 16, 0, 32, 4, "16", 32, 32, 8, 8, 8, 1 },
        { "GBA 8bpp", kModeGba8bpp, 8, 8, 0, 64, 8, "16", 32, 32, 8, 8, 8, 1 },
        { "Snes 3bpp", kModeSnes3bpp, 8, 8, 0, 24, 3, "8", 32, 32, 8, 8, 8, 1 },
        { "1 bit per pixel", kMode1bpp, 8, 8, 0, 8, 1, "2", 32, 32, 8, 8, 8, 1 },
        { "Gameboy", kModeGameboy, 8, 8, 0, 16, 2, "4", 32, 32, 8, 8, 8, 1 },
        { "Bitmap 16 x 8 at 4 bpp", kModeBitmap, 16, 8, 2, 64, 4, "16", 16, 32, 16, 8, 64, 4 },
        // A row of 3 pixels at 1 bpp still takes a whole byte.
        { "Bitmap 3 x 5 at 1 bpp", kModeBitmap, 3, 5, 0, 5, 1, "2", 85, 51, 3, 5, 5, 1 },
        { "Bitmap 32 x 32 at 8 bpp", kModeBitmap, 32, 32, 3, 1024, 8, "16", 8, 8, 32, 32, 1024, 8 },
        { "Non-bitmap mode while the depth list shows 8 bpp", kModeNes, 16, 16, 3, 16, 2, "4", 32,
            32, 8, 8, 64, 8 },
    };
    for (const SelectionCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto ws = std::make_unique<Workspace>();
        BuildModeTable(*ws);
        ws->ShiftAmount = 5;
        ws->MainRows = 32;
        ws->MainLines = 32;
        const ModeSelection result
            = SelectMode(*ws, ModeListPosition(c.Mode), c.WidthBar, c.HeightBar, c.DepthPosition);
        EXPECT_EQ(ws->ModeIndex, c.Mode);
        EXPECT_EQ(ws->ShiftAmount, 0);
        EXPECT_EQ(ws->CurrentMode().BytesPerTile, c.BytesPerTile);
        EXPECT_EQ(ws->CurrentMode().BitsPerPixel, c.BitsPerPixel);
        EXPECT_EQ(result.ShiftMax, c.BytesPerTile);
        EXPECT_EQ(result.PalShiftCaption, c.Caption);
        EXPECT_EQ(result.Limits.RowsMax, c.RowsMax);
        EXPECT_EQ(result.Limits.LinesMax, c.LinesMax);
        EXPECT_EQ(ws->BitmapWidth, c.CellWidth);
        EXPECT_EQ(ws->BitmapHeight, c.CellHeight);
        EXPECT_EQ(ws->ModeTable[kModeBitmap].BytesPerTile, c.BitmapEntryBytes);
        EXPECT_EQ(ws->ModeTable[kModeBitmap].BitsPerPixel, c.BitmapEntryBits);
        EXPECT_LE(ws->MainRows * ws->BitmapWidth, 256);
        EXPECT_LE(ws->MainLines * ws->BitmapHeight, 256);
        EXPECT_EQ(ws->BrowserFac, c.BytesPerTile * ws->MainRows);
    }
}

TEST(ModeTable, ListOrderStartsWithSnes4bppAndEndsWithBitmapMode)
{
    auto ws = std::make_unique<Workspace>();
    BuildModeTable(*ws);
    EXPECT_EQ(ws->ModeTable[ModeListOrder[0]].Name, "Snes 4bpp");
    EXPECT_EQ(ws->ModeTable[ModeListOrder[14]].Name, "Bitmap Mode");
    for (int position = 0; position < kModeCount; ++position)
        EXPECT_EQ(ModeListPosition(ModeListOrder[static_cast<size_t>(position)]), position);
}

TEST(ModeTable, ShiftCountCaptionStopsAtSixteen)
{
    const std::pair<int, const char*> cases[]
        = { { 1, "2" }, { 2, "4" }, { 3, "8" }, { 4, "16" }, { 8, "16" } };
    for (const auto& [bits, caption] : cases)
        EXPECT_EQ(ShiftCountCaption(bits), caption) << bits;
}

} // namespace
} // namespace mosak
