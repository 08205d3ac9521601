/*
 * Checks the arithmetic behind the browser's controls directly on a workspace, with no widgets
 * involved. The functions store a value in its permitted range and return what a control has to
 * show, such as a label or a new scroll maximum. Most of it hangs on BrowserFac, the bytes in one
 * line of tiles: it follows the mode, the cell size and the width, and it turns scroll positions
 * into addresses. After a test sets the file size, the scroll range has to be updated before
 * positions and addresses are converted.
 */
#include "lib/browser/BrowserControlLogic.h"

#include "lib/browser/BrowserScroll.h"
#include "tests/lib/browser/BrowserTestSupport.h"

#include <gtest/gtest.h>

namespace mosak {
namespace {

using testing::NewWorkspace;
using testing::UseBitmapMode;
using testing::UseMode;

// The result says whether the zoom changed; at either end it is false and the value stays.
TEST(BrowserZoom, StaysBetweenTwoAndThirteen)
{
    auto ws = NewWorkspace();
    ws->MainZoom = 12;
    EXPECT_TRUE(ZoomIn(*ws));
    EXPECT_EQ(ws->MainZoom, 13);
    EXPECT_FALSE(ZoomIn(*ws));
    EXPECT_EQ(ws->MainZoom, 13);

    ws->MainZoom = 3;
    EXPECT_TRUE(ZoomOut(*ws));
    EXPECT_EQ(ws->MainZoom, 2);
    EXPECT_FALSE(ZoomOut(*ws));
    EXPECT_EQ(ws->MainZoom, 2);
}

// Zooming in does not pull 20 back to 13, and zooming out takes a single step to 19 instead of
// jumping into the range.
TEST(BrowserZoom, RestoredZoomAboveTheRangeCanOnlyGoDown)
{
    auto ws = NewWorkspace();
    ws->MainZoom = 20;
    EXPECT_FALSE(ZoomIn(*ws));
    EXPECT_EQ(ws->MainZoom, 20);
    EXPECT_TRUE(ZoomOut(*ws));
    EXPECT_EQ(ws->MainZoom, 19);
}

// "Gameboy", 8 columns (128-byte lines), 16 lines, a file of 100,000 bytes:
// 781 scroll positions of 128 bytes; the last page starts at 97,952.
class GoToAddress : public ::testing::Test {
protected:
    void SetUp() override
    {
        ws = NewWorkspace();
        UseMode(*ws, kModeGameboy);
        ws->RomSize = 100000;
        // The range is computed last because it depends on both the mode and the file size.
        scrollMax = UpdateScrollRange(*ws);
    }
    // The address the browser shows after the bar takes the value, clamped
    // to its range as a scroll bar does.
    int32_t Reached(const char* text) const
    {
        const int32_t value = std::clamp(GoToAddressScrollValue(*ws, text), 0, scrollMax);
        return ScrollAddress(*ws, value);
    }
    std::unique_ptr<Workspace> ws;
    // Reached clamps to this value, so a test that changes RomSize has to renew it before calling
    // Reached.
    int32_t scrollMax = 0;
};

TEST_F(GoToAddress, DecimalTextGoesToItsLineStart)
{
    EXPECT_EQ(GoToAddressScrollValue(*ws, "1000"), 7);
    EXPECT_EQ(Reached("1000"), 896);
    EXPECT_EQ(Reached("  1023.4"), 896);
    EXPECT_EQ(Reached("1023.5"), 1024); // halves to the even neighbour
    EXPECT_EQ(Reached("1000.5"), 896);
}

TEST_F(GoToAddress, HexadecimalText)
{
    EXPECT_EQ(Reached("&H400"), 1024);
    EXPECT_EQ(Reached("&h400"), 1024);
}

TEST_F(GoToAddress, TextWithoutANumberOrNegativeGoesToTheStart)
{
    // A negative number too large for any integer must also end at 0 and not wrap round to a high
    // address.
    for (const char* text : { "abc", "", "-50", "-99999999999999999999999" })
        EXPECT_EQ(GoToAddressScrollValue(*ws, text), 0) << text;
}

TEST_F(GoToAddress, BeyondTheEndShowsTheLastFullPage)
{
    // A page is 16 x 128 = 2,048 bytes. The highest start, 97,952, is not on a line boundary, so
    // the bar stops one line start lower, at 765 x 128 = 97,920.
    EXPECT_EQ(HighestStart(*ws), 100000 - 2048);
    for (const char* text : { "100000", "99999999", "99999999999999999999999" }) {
        const int32_t address = Reached(text);
        EXPECT_EQ(address % 128, 0) << text;
        EXPECT_LE(address, 100000 - 2048) << text;
        EXPECT_EQ(address, 97920) << text;
    }
}

TEST_F(GoToAddress, ShiftIsKept)
{
    SetShiftReturnLabel(*ws, 3);
    // The shift is added after the line is found: 896 + 3.
    EXPECT_EQ(Reached("1000"), 899);
}

TEST_F(GoToAddress, FileShorterThanAPageStaysAtTheStart)
{
    // 1,000 bytes are less than the 2,048 of one page, so there is nowhere to scroll to.
    ws->RomSize = 1000;
    scrollMax = UpdateScrollRange(*ws);
    EXPECT_EQ(GoToAddressScrollValue(*ws, "500"), 0);
}

TEST_F(GoToAddress, EmptyFileGivesZero)
{
    // With no bytes there are no lines, and the conversion must still give a usable position.
    ws->RomSize = 0;
    UpdateScrollRange(*ws);
    EXPECT_EQ(GoToAddressScrollValue(*ws, "500"), 0);
}

TEST(GoToAddressLargeFile, NearestCoarseStep)
{
    auto ws = NewWorkspace();
    // At 256 bytes a line this file has 262,144 lines, more than the bar has positions, so each
    // position stands for about eight lines. Rounding 511.98 down to 511 would land 2,048 bytes
    // before the address asked for.
    ws->RomSize = 64 * 1024 * 1024;
    UpdateScrollRange(*ws);
    // 4,096 lines / 8.000244 lines a position = 511.98 -> 512, 2,048 bytes each.
    const int32_t value = GoToAddressScrollValue(*ws, "&H100000");
    EXPECT_EQ(value, 512);
    EXPECT_EQ(ScrollAddress(*ws, value), 0x100000);
}

TEST(BrowserShift, WithinTheBytesOfOneTile)
{
    auto ws = NewWorkspace();
    // The maximum is the full 32 bytes of a tile, not 31. Larger values are lowered to it, and the
    // label returned shows what was kept, not what was asked for.
    EXPECT_EQ(ShiftMaximum(*ws), 32);
    EXPECT_EQ(SetShiftReturnLabel(*ws, 3), "3");
    EXPECT_EQ(ws->ShiftAmount, 3);
    ws->RomSize = 4096;
    UpdateScrollRange(*ws);
    EXPECT_EQ(ScrollAddress(*ws, 0), 3);
    EXPECT_EQ(SetShiftReturnLabel(*ws, 32), "32");
    EXPECT_EQ(SetShiftReturnLabel(*ws, 40), "32");
}

// Bitmap cells of 32 x 32 at 8 bpp are 1,024 bytes; the shift is 8 bits wide.
TEST(BrowserShift, EightBitsWideInLargeBitmapCells)
{
    auto ws = NewWorkspace();
    UseBitmapMode(*ws, 32, 32, 3);
    // The cell size would allow 1,024, but 255 is the largest value 8 bits can hold.
    EXPECT_EQ(ShiftMaximum(*ws), 255);
    EXPECT_EQ(SetShiftReturnLabel(*ws, 600), "255");
    EXPECT_EQ(ws->ShiftAmount, 255);
}

TEST(BrowserSize, WidthSetsTheLineSizeAndTheScrollRange)
{
    auto ws = NewWorkspace();
    UseMode(*ws, kModeGameboy);
    ws->RomSize = 100000;
    EXPECT_EQ(SetBrowserWidthReturnScrollMax(*ws, 16), 391 - 16); // 100,000 / 256 = 390.6 -> 391
    EXPECT_EQ(ws->MainRows, 16);
    // MainRows counts the tiles across one line, so 16 tiles of 16 bytes make a line of 256 bytes.
    // MainLines counts the lines down and only affects the scroll maximum.
    EXPECT_EQ(ws->BrowserFac, 256);
    EXPECT_EQ(SetBrowserHeightReturnScrollMax(*ws, 32), 391 - 32);
    EXPECT_EQ(ws->MainLines, 32);
    EXPECT_EQ(ws->BrowserFac, 256);
}

TEST(BitmapSettings, OtherModesOnlyChangeTheLabels)
{
    auto ws = NewWorkspace();
    UseMode(*ws, kModeGameboy);
    // A copy, not a reference, so that it keeps the state before the call.
    const ModeRecord before = ws->ModeTable[kModeBitmap];
    const BitmapSettingsChange change = ApplyBitmapSettings(*ws, 16, 4, 2);
    EXPECT_FALSE(change.Applied);
    EXPECT_EQ(ws->BitmapWidth, 8);
    EXPECT_EQ(ws->BitmapHeight, 8);
    EXPECT_EQ(ws->ModeTable[kModeBitmap].BytesPerTile, before.BytesPerTile);
    // The line size still comes from the current mode: 8 tiles of 16 bytes.
    EXPECT_EQ(ws->BrowserFac, 128);
}

TEST(BitmapSettings, SixteenByEightAtFourBitsPerPixel)
{
    auto ws = NewWorkspace();
    UseBitmapMode(*ws, 8, 8, 0);
    ws->RomSize = 1 << 20;
    // The third argument selects the depth, and 2 gives 4 bits a pixel: 16 x 8 x 4 / 8 = 64 bytes
    // a cell.
    const BitmapSettingsChange change = ApplyBitmapSettings(*ws, 16, 8, 2);
    EXPECT_TRUE(change.Applied);
    EXPECT_EQ(ws->BitmapWidth, 16);
    EXPECT_EQ(ws->BitmapHeight, 8);
    EXPECT_EQ(ws->CurrentMode().BytesPerTile, 64);
    EXPECT_EQ(ws->CurrentMode().BitsPerPixel, 4);
    // The maxima are how many cells fit a side of 256: 256 / 16 = 16 across and 256 / 8 = 32 down.
    EXPECT_EQ(change.Limits.RowsMax, 16);
    EXPECT_EQ(change.Limits.LinesMax, 32);
    EXPECT_EQ(change.Rows, 8);
    EXPECT_EQ(change.Lines, 16);
    EXPECT_EQ(change.ShiftMax, 64);
    EXPECT_EQ(ws->BrowserFac, 64 * 8);
    EXPECT_EQ(ws->ScrollSteps, (1 << 20) / 512);
    // The last position still shows a full page, so the 16 visible lines are taken off the 2,048.
    EXPECT_EQ(change.ScrollMax, 2048 - 16);
}

// Larger cells lower the size maxima: the browser shrinks so that it still
// fits the 256 x 256 surface, and the shift stays within the new cell.
TEST(BitmapSettings, LargerCellsBringTheBrowserWithinTheSurface)
{
    auto ws = NewWorkspace();
    UseBitmapMode(*ws, 8, 8, 3); // 64 bytes a cell
    // 32 cells of 8 pixels fill the surface in both directions, so any larger cell forces a
    // smaller browser.
    SetBrowserWidthReturnScrollMax(*ws, 32);
    SetBrowserHeightReturnScrollMax(*ws, 32);
    SetShiftReturnLabel(*ws, 60);
    BitmapSettingsChange change = ApplyBitmapSettings(*ws, 32, 16, 3);
    EXPECT_EQ(change.Rows, 8);
    EXPECT_EQ(change.Lines, 16);
    EXPECT_EQ(ws->MainRows * ws->BitmapWidth, 256);
    EXPECT_EQ(ws->MainLines * ws->BitmapHeight, 256);
    EXPECT_EQ(ws->ShiftAmount, 60);

    // Going back to small cells does not restore the old width: it stays at 8 cells, which gives
    // the line size of 64. The shift of 60 no longer fits an 8-byte cell and is lowered.
    change = ApplyBitmapSettings(*ws, 8, 8, 0); // 8 bytes a cell
    EXPECT_EQ(change.ShiftMax, 8);
    EXPECT_EQ(ws->ShiftAmount, 8);
    EXPECT_EQ(ws->BrowserFac, 8 * 8);
}

TEST(BitmapSettings, DepthChangeReformatsTheCell)
{
    auto ws = NewWorkspace();
    UseBitmapMode(*ws, 16, 16, 0);
    EXPECT_EQ(ws->CurrentMode().BytesPerTile, 32);
    ApplyBitmapSettings(*ws, 16, 16, 3);
    EXPECT_EQ(ws->CurrentMode().BytesPerTile, 256);
    EXPECT_EQ(ws->CurrentMode().BitsPerPixel, 8);
    // The same 16 x 16 cell grows from 32 to 256 bytes, and the line size must grow with it or
    // scroll positions would lead to wrong addresses.
    EXPECT_EQ(ws->BrowserFac, 256 * ws->MainRows);
}

// Rows and Lines are the size found in the workspace, KeptRows and KeptLines what must be left of
// it for the given mode and cell size.
struct SizeCase {
    uint8_t Mode;
    int16_t BitmapWidth;
    int16_t BitmapHeight;
    int16_t Rows;
    int16_t Lines;
    int16_t KeptRows;
    int16_t KeptLines;
};

class BrowserSizeRange : public ::testing::TestWithParam<SizeCase> { };

// What the size bars do to a size restored from a layout or left by a mode
// change: at least 2 x 6, and never more than the surface holds.
TEST_P(BrowserSizeRange, KeepsTheBrowserWithinItsBarsAndItsSurface)
{
    const SizeCase& c = GetParam();
    auto ws = std::make_unique<Workspace>();
    InitDefaults(*ws);
    // The fields are set directly, because the setters could already correct the values this test
    // needs to be out of range.
    ws->ModeIndex = c.Mode;
    ws->BitmapWidth = c.BitmapWidth;
    ws->BitmapHeight = c.BitmapHeight;
    ws->MainRows = c.Rows;
    ws->MainLines = c.Lines;
    KeepBrowserSizeInRange(*ws);
    EXPECT_EQ(ws->MainRows, c.KeptRows);
    EXPECT_EQ(ws->MainLines, c.KeptLines);
    EXPECT_LE(ws->MainRows * ws->BitmapWidth, kBrowserSurfaceSide);
    EXPECT_LE(ws->MainLines * ws->BitmapHeight, kBrowserSurfaceSide);
    // The line size has to match the width that was kept, not the one that came in.
    EXPECT_EQ(ws->BrowserFac, ws->CurrentMode().BytesPerTile * ws->MainRows);
}

// 40 x 99 drops to 256 / 8 = 32 both ways, and cells of 16 x 32 allow 16 across but only 8 down.
// In the last case the smallest browser, 2 x 6 cells of 32 pixels, takes 64 x 192 and so still
// fits.
INSTANTIATE_TEST_SUITE_P(BrowserControl, BrowserSizeRange,
    ::testing::Values(SizeCase { kModeSnes4bpp, 8, 8, 8, 16, 8, 16 },
        SizeCase { kModeSnes4bpp, 8, 8, 1, 1, 2, 6 },
        SizeCase { kModeSnes4bpp, 8, 8, 40, 99, 32, 32 },
        SizeCase { kModeBitmap, 16, 32, 32, 32, 16, 8 },
        SizeCase { kModeBitmap, 32, 32, 2, 6, 2, 6 }));

} // namespace
} // namespace mosak
