/*
 * Follows the browser picture through its stages: colour indexes in PixelBuffer become palette
 * colours on BrowserSurface, that surface is enlarged by the zoom into a window, and the grid and
 * selection box are drawn over the result. The stages share one workspace and depend on order, so
 * the copy tests paint the surface before they copy it. RedrawBrowser runs the stages together
 * when a file is open. The last test checks the window and scroll bar sizes, which depend on the
 * same cell size, cell counts and zoom.
 */
#include "lib/browser/BrowserView.h"

#include "tests/lib/browser/BrowserTestSupport.h"

#include <gtest/gtest.h>

namespace mosak {
namespace {

using testing::NewWorkspace;
using testing::UseBitmapMode;
using testing::UseMode;

// Surfaces are filled with this first, so a pixel that still has it was not drawn on. It cannot
// come from the test palette, whose first two components add up to 255.
constexpr Color kMarker = MakeColor(1, 2, 3);

// A palette of 256 different colours, and a buffer whose entry i holds a
// value that differs between neighbouring cells and pixels.
void FillDistinct(Workspace& ws)
{
    // The first component is the index itself, so no two entries share a colour and a wrong index
    // shows up as a wrong pixel.
    for (int i = 0; i < 256; ++i)
        ws.Palette[i] = MakeColor(i, 255 - i, (i * 37) & 0xFF);
    // Neighbouring entries differ by 13. The i / 64 term separates whole cells: without it, cells
    // of 64 entries would repeat every fourth cell, because 4 * 64 * 13 is a multiple of 256.
    for (int i = 0; i < kPixelBufferSize; ++i)
        ws.PixelBuffer[i] = static_cast<uint8_t>((i * 13 + i / 64) & 0xFF);
}

void FillSurface(Surface& surface, Color color)
{
    surface.FillRect(0, 0, surface.Width(), surface.Height(), color);
}

// Cell n = row * MainRows + column takes W * H entries; its pixel (x, y) lands
// on surface point (column * W + x, row * H + y).
void ExpectCellsPainted(const Workspace& ws)
{
    const int w = ws.BitmapWidth;
    const int h = ws.BitmapHeight;
    // The index runs on through all the loops without a reset, so the loop order is the buffer
    // layout being checked: pixels of a row, rows of a cell, cells of a line, lines. A failed
    // assertion leaves this helper only, not the calling test.
    int i = 0;
    // MainLines counts the cells down and MainRows the cells across.
    for (int row = 0; row < ws.MainLines; ++row)
        for (int column = 0; column < ws.MainRows; ++column)
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x, ++i)
                    ASSERT_EQ(ws.BrowserSurface.GetPixel(column * w + x, row * h + y),
                        ws.Palette[ws.PixelBuffer[i]])
                        << "cell " << column << "," << row << " pixel " << x << "," << y;
}

TEST(BrowserPaint, EightByEightCellsInReadingOrder)
{
    auto ws = NewWorkspace();
    FillDistinct(*ws);
    PaintBrowserSurface(*ws);
    ExpectCellsPainted(*ws);
}

TEST(BrowserPaint, LargestViewFillsTheWholeSurface)
{
    auto ws = NewWorkspace();
    UseMode(*ws, kModeGba8bpp);
    // 32 x 32 cells of 64 pixels use 65,536 buffer entries and a surface area of 256 x 256.
    ws->MainRows = 32;
    ws->MainLines = 32;
    FillDistinct(*ws);
    PaintBrowserSurface(*ws);
    ExpectCellsPainted(*ws);
}

TEST(BrowserPaint, BitmapCellsOfSixteenByEight)
{
    auto ws = NewWorkspace();
    UseBitmapMode(*ws, 16, 8, 2);
    FillDistinct(*ws);
    // Only two indexes matter in this first pass, so one cell stands out against the others. A
    // cell takes 16 * 8 = 128 entries, which is why cell 1 starts at entry 128.
    ws->PixelBuffer.fill(0);
    std::fill_n(ws->PixelBuffer.begin() + 128, 128, 7); // cell 1: row 0, column 1
    ws->Palette[0] = kBlack;
    ws->Palette[7] = MakeColor(9, 99, 199);
    FillSurface(ws->BrowserSurface, kMarker);
    PaintBrowserSurface(*ws);
    // The scan covers three columns and two rows of cells, enough to catch a cell painted too
    // wide, too high or in the wrong place.
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 48; ++x) {
            const bool inCell = x >= 16 && x < 32 && y < 8;
            EXPECT_EQ(ws->BrowserSurface.GetPixel(x, y), inCell ? ws->Palette[7] : kBlack)
                << x << "," << y;
        }
    }
    // Only the 128 x 128 pixels of 8 x 16 cells are painted.
    EXPECT_EQ(ws->BrowserSurface.GetPixel(127, 127), kBlack);
    EXPECT_EQ(ws->BrowserSurface.GetPixel(128, 0), kMarker);
    EXPECT_EQ(ws->BrowserSurface.GetPixel(0, 128), kMarker);

    // A second pass with varied values checks the pixel order within the cells, which a cell of
    // one colour cannot show.
    FillDistinct(*ws);
    PaintBrowserSurface(*ws);
    ExpectCellsPainted(*ws);
}

// A browser size beyond the surface (a broken invariant) paints what fits and
// never reads past PixelBuffer.
TEST(BrowserPaint, OversizedBrowserStaysInBounds)
{
    auto ws = NewWorkspace();
    // 40 x 40 cells would need 320 x 320 pixels and 102,400 entries. Cells off the right edge are
    // not painted but still count in the buffer position, so row 25 starts at 25 * 40 * 64 and not
    // at 25 * 32 * 64.
    ws->MainRows = 40;
    ws->MainLines = 40;
    FillDistinct(*ws);
    PaintBrowserSurface(*ws);
    // Column 31 of row 0 is cell 31: its first pixel is entry 31 * 64.
    EXPECT_EQ(ws->BrowserSurface.GetPixel(248, 0), ws->Palette[ws->PixelBuffer[31 * 64]]);
    // Row 25 starts at cell 1,000, entry 64,000; row 26 would start past the buffer.
    EXPECT_EQ(ws->BrowserSurface.GetPixel(0, 200), ws->Palette[ws->PixelBuffer[64000]]);
}

TEST(BrowserCopy, ZoomedCopyMatchesTheStretchCopy)
{
    for (int zoom : { 2, 3, 13 }) {
        auto ws = NewWorkspace();
        ws->MainZoom = zoom;
        FillDistinct(*ws);
        PaintBrowserSurface(*ws);
        // The window is 20 pixels wider and 5 higher than the zoomed cells, which leaves a margin
        // that the copy must not touch.
        Surface window(zoom * 64 + 20, zoom * 128 + 5);
        Surface expected(window.Width(), window.Height());
        FillSurface(window, kMarker);
        FillSurface(expected, kMarker);
        // StretchCopy serves as the reference: the 64 x 128 pixels in use, enlarged by the zoom.
        // Comparing the complete windows afterwards covers the margin too.
        expected.StretchCopy(0, 0, zoom * 64, zoom * 128, ws->BrowserSurface, 0, 0, 64, 128);
        CopySurfaceToBrowser(*ws, window);
        ASSERT_TRUE(std::equal(
            window.Bits(), window.Bits() + window.Width() * window.Height(), expected.Bits()))
            << "zoom " << zoom;
        EXPECT_EQ(window.GetPixel(zoom * 64, 0), kMarker);
        EXPECT_EQ(window.GetPixel(0, zoom * 128), kMarker);
    }
}

TEST(BrowserCopy, WindowSmallerThanTheZoomedCellsIsClipped)
{
    auto ws = NewWorkspace();
    FillDistinct(*ws);
    PaintBrowserSurface(*ws);
    Surface window(100, 50);
    CopySurfaceToBrowser(*ws, window);
    // At zoom 3 the cells need 192 x 384 pixels, but the window ends at (99, 49). That pixel still
    // comes from 99 / 3 = 33 and 49 / 3 = 16, so clipping cuts the picture and does not shrink it.
    EXPECT_EQ(window.GetPixel(99, 49), ws->BrowserSurface.GetPixel(33, 16));
    EXPECT_EQ(window.GetPixel(0, 0), ws->BrowserSurface.GetPixel(0, 0));
}

class BrowserGrid : public ::testing::Test {
protected:
    // Start-up view: 8 x 16 cells of 8 x 8 at zoom 3, 192 x 384 window
    // pixels, in a window a little larger than that.
    void SetUp() override
    {
        ws = NewWorkspace();
        ws->GridColor = MakeColor(40, 50, 60);
        FillSurface(window, kMarker);
    }
    std::unique_ptr<Workspace> ws;
    Surface window { 209, 390 };
};

TEST_F(BrowserGrid, LinesAtTheLeftAndTopEdgeOfEveryCell)
{
    // The selection goes to the last cell because its white box would otherwise cover some of the
    // grid pixels read below.
    ws->BrowserSelection = { 7, 15 };
    DrawGridAndSelection(*ws, window);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(window.GetPixel(24 * i, 100), ws->GridColor) << i;
        // Vertical lines also run on below the cells, down to the last window row.
        EXPECT_EQ(window.GetPixel(24 * i, window.Height() - 1), ws->GridColor) << i;
        EXPECT_EQ(window.GetPixel(24 * i + 1, 100), kMarker) << i;
    }
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(window.GetPixel(100, 24 * i), ws->GridColor) << i;
        // Horizontal lines run on past the cells, across the whole window.
        EXPECT_EQ(window.GetPixel(window.Width() - 1, 24 * i), ws->GridColor) << i;
        EXPECT_EQ(window.GetPixel(100, 24 * i + 1), kMarker) << i;
    }
}

TEST_F(BrowserGrid, NoLineAfterTheLastColumnOrRow)
{
    // A box around the last cell would itself reach x 192 and y 384, so the selection is moved
    // away to leave only the grid to be seen there.
    ws->BrowserSelection = { 0, 0 };
    DrawGridAndSelection(*ws, window);
    EXPECT_EQ(window.GetPixel(192, 100), kMarker);
    EXPECT_EQ(window.GetPixel(100, 384), kMarker);
}

TEST_F(BrowserGrid, SelectionBoxCoversTheCellAndTheLinesRightAndBelow)
{
    ws->SelectionColor = MakeColor(255, 0, 0); // the editor's colour, not the browser's
    ws->BrowserSelection = { 2, 1 };
    DrawGridAndSelection(*ws, window);
    // Cell (2, 1) spans x 48..71, y 24..47; the box reaches x 72 and y 48.
    for (int t = 0; t <= 24; ++t) {
        EXPECT_EQ(window.GetPixel(48 + t, 24), kWhite) << t;
        EXPECT_EQ(window.GetPixel(48 + t, 48), kWhite) << t;
        EXPECT_EQ(window.GetPixel(48, 24 + t), kWhite) << t;
        EXPECT_EQ(window.GetPixel(72, 24 + t), kWhite) << t;
    }
    EXPECT_EQ(window.GetPixel(60, 36), kMarker); // the inside stays
    EXPECT_EQ(window.GetPixel(73, 36), kMarker);
    EXPECT_EQ(window.GetPixel(60, 49), kMarker);
    EXPECT_EQ(window.GetPixel(47, 36), kMarker);
}

TEST_F(BrowserGrid, GridOffStillDrawsTheBox)
{
    ws->GridOn = VbFalse;
    ws->BrowserSelection = { 1, 1 };
    DrawGridAndSelection(*ws, window);
    // With the grid on, x 0 and y 0 would hold lines; the marker shows that neither was drawn.
    EXPECT_EQ(window.GetPixel(0, 100), kMarker);
    EXPECT_EQ(window.GetPixel(100, 0), kMarker);
    EXPECT_EQ(window.GetPixel(24, 30), kWhite);
    EXPECT_EQ(window.GetPixel(48, 30), kWhite);
}

TEST_F(BrowserGrid, BitmapCellsAtZoomTwo)
{
    UseBitmapMode(*ws, 16, 8, 2);
    ws->MainZoom = 2;
    ws->BrowserSelection = { 1, 1 };
    DrawGridAndSelection(*ws, window);
    EXPECT_EQ(window.GetPixel(32, 100), ws->GridColor);
    EXPECT_EQ(window.GetPixel(31, 100), kMarker);
    EXPECT_EQ(window.GetPixel(100, 16), ws->GridColor);
    // x 64 is a grid line as well, since cells are 32 pixels wide here. White shows that the box
    // is drawn after the grid.
    EXPECT_EQ(window.GetPixel(64, 20), kWhite); // right edge of cell (1, 1): 2 * 2 * 16
    EXPECT_EQ(window.GetPixel(40, 32), kWhite); // bottom edge: 2 * 2 * 8
}

TEST(BrowserRedraw, HiddenWithoutAnOpenFile)
{
    auto ws = NewWorkspace();
    ws->BrowserAddress = 4096;
    Surface window(50, 50);
    FillSurface(window, kMarker);
    // Without a file the address text is still filled in, but the window keeps its pixels.
    const BrowserRedraw redraw = RedrawBrowser(*ws, window);
    EXPECT_FALSE(redraw.Visible);
    EXPECT_EQ(redraw.AddressText, "4096");
    EXPECT_EQ(window.GetPixel(10, 10), kMarker);
}

TEST(BrowserRedraw, PaintsCopiesAndNamesTheWindow)
{
    auto ws = NewWorkspace();
    UseMode(*ws, kModeGameboy);
    // The flag alone makes the window visible. The pixels come from the buffer filled below, and
    // the name is used for the title.
    ws->RomOpen = VbTrue;
    ws->RomFileName = "/roms/game.gb";
    ws->GridColor = kMarker;
    FillDistinct(*ws);
    Surface window(209, 384);
    const BrowserRedraw redraw = RedrawBrowser(*ws, window);
    EXPECT_TRUE(redraw.Visible);
    EXPECT_EQ(redraw.Title, "Browser - '/roms/game.gb' in Gameboy mode");
    // Window pixel (4, 4) is surface pixel (1, 1) at zoom 3, which is entry 1 * 8 + 1 = 9 of the
    // first cell.
    EXPECT_EQ(window.GetPixel(4, 4), ws->Palette[ws->PixelBuffer[9]]);
    // Column 2 is the first whose left line is clear of the box, because the box around cell (0,
    // 0) covers x 24.
    EXPECT_EQ(window.GetPixel(48, 4), ws->GridColor);
    EXPECT_EQ(window.GetPixel(24, 4), kWhite); // the box about cell (0, 0)
}

TEST(BrowserLayoutSize, OuterSizeInTwipsAndScrollBarAtTheRight)
{
    auto ws = NewWorkspace();
    // The two scales are twips per pixel. The extra 350 in the width is already in twips and is
    // not scaled, whereas the extra 26 in the height is in pixels and is: 15 * 410 = 6150. The
    // area width includes the 17 pixels of the scroll bar.
    const BrowserLayout layout = LayoutBrowser(*ws, 15, 15);
    EXPECT_EQ(layout.GridWidth, 192);
    EXPECT_EQ(layout.GridHeight, 384);
    EXPECT_EQ(layout.OuterWidthTwips, 15 * 192 + 350);
    EXPECT_EQ(layout.OuterHeightTwips, 15 * (384 + 26));
    EXPECT_EQ(layout.AreaWidth, 192 + 17);
    EXPECT_EQ(layout.AreaHeight, 384);

    ws->MainZoom = 13;
    ws->MainRows = 32;
    ws->MainLines = 32;
    // 32 cells * 8 pixels * zoom 13 = 3328. Different scales across and down would reveal the two
    // being swapped.
    const BrowserLayout largest = LayoutBrowser(*ws, 12, 10);
    EXPECT_EQ(largest.OuterWidthTwips, 12 * 3328 + 350);
    EXPECT_EQ(largest.OuterHeightTwips, 10 * (3328 + 26));

    // The bar sits flush with the right edge, 215 - 17 = 198, and takes the full height.
    const ScrollBarPlacement bar = PlaceScrollBar(215, 390);
    EXPECT_EQ(bar.Left, 198);
    EXPECT_EQ(bar.Top, 0);
    EXPECT_EQ(bar.Width, 17);
    EXPECT_EQ(bar.Height, 390);
}

} // namespace
} // namespace mosak
