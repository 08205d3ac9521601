/*
 * Checks the editor's picture pixel by pixel: the 16 by 16 slots, the grid, the selection box and
 * the grey around the canvas, at several zooms and scroll offsets. Expected colours come from
 * three sources: a formula for the start-up picture, the pixels of one numbered slot, and a slower
 * redraw made of general surface operations. The layers are painted in a fixed order, grey, slots,
 * grid and box, and much of what is tested is which of them wins where they share a pixel. Slots
 * filled by hand must be rendered before the editor is drawn.
 */
#include "lib/editor/EditorDrawing.h"

#include "tests/lib/editor/EditorFixture.h"

namespace mosak {
namespace {

using testing::ExpectPixels;

// Positions follow from the slot's side of 8 * zoom pixels; at the zoom of 3 used unless a test
// sets another, slot 17 covers columns and rows 24 to 47.
class EditorDrawingTest : public testing::EditorFixture {
protected:
    // Slot 17 (column 1, row 1) bound, every pixel a different entry.
    void BindNumberedSlot17()
    {
        m_ws.EditorSlots[17].Address = 0;
        // Entries 100 to 163 leave out entry 0, which is the usual colour of non-copied squares.
        for (int i = 0; i < 64; ++i)
            m_ws.EditorSlots[17].Pixels[i] = static_cast<uint8_t>(100 + i);
        // The editor is drawn from the slot's own small image, so pixels set directly stay
        // invisible until that image is rendered.
        RenderSlot(m_ws, 17);
    }
    Color Slot17Pixel(int x, int y) const
    {
        // Takes a position within the tile, 0 to 7 each way and row by row, not a position on the
        // canvas.
        return m_ws.Palette[m_ws.EditorSlots[17].Pixels[y * 8 + x]];
    }
};

// The start-up picture: 256 non-copied squares, the grid on top and the
// selection box around slot 0, grey right of and below the canvas. The
// squares of the last column and row reach one pixel past the canvas.
Color StartUpPixel(const Workspace& ws, int x, int y, Color square)
{
    // The tests below run from the topmost layer down, so the first match is the colour that was
    // painted last. The formula holds for an unscrolled canvas with slot 0 selected and the grid
    // on.
    const int side = 8 * ws.MainEdZoom;
    const int canvas = 16 * side;
    const bool onBox = (x == 0 || x == side) && y <= side;
    const bool onBoxRow = (y == 0 || y == side) && x <= side;
    if (onBox || onBoxRow)
        return ws.SelectionColor;
    // A line leaves out its end pixel. At zoom 3 the pixel (384, 10) is on the grid, but the
    // corner (384, 384) is on neither the last column line nor the last row line and shows the
    // square below.
    if ((x % side == 0 && x <= canvas && y < canvas)
        || (y % side == 0 && y <= canvas && x < canvas))
        return ws.GridColor;
    if (x <= canvas && y <= canvas)
        return square;
    return testing::kCanvasGrey;
}

class EditorStartUpPicture : public testing::EditorFixture,
                             public ::testing::WithParamInterface<int> { };

TEST_P(EditorStartUpPicture, ShowsSquaresGridAndSelection)
{
    m_ws.MainEdZoom = static_cast<int16_t>(GetParam());
    RedrawEditor(m_ws, m_canvas, m_options);
    // The redraw leaves its choice of colour in the canvas, where later calls of DrawSlot pick it
    // up.
    EXPECT_EQ(m_canvas.NonCopiedDrawColor, m_ws.Palette[0]);
    ExpectPixels(
        m_canvas.Window, [&](int x, int y) { return StartUpPixel(m_ws, x, y, m_ws.Palette[0]); });
}

TEST_P(EditorStartUpPicture, ShowsNonCopiedSlotsInEmptyColorWhenAsked)
{
    m_ws.MainEdZoom = static_cast<int16_t>(GetParam());
    m_options.ShowNonCopied = true;
    RedrawEditor(m_ws, m_canvas, m_options);
    ExpectPixels(
        m_canvas.Window, [&](int x, int y) { return StartUpPixel(m_ws, x, y, m_ws.EmptyColor); });
}

// Canvas sides of 256, 384 and 640 pixels; each zoom runs both tests above.
INSTANTIATE_TEST_SUITE_P(Zooms, EditorStartUpPicture, ::testing::Values(2, 3, 5));

TEST_F(EditorDrawingTest, ABoundSlotIsItsTileZoomedWithoutGrid)
{
    BindNumberedSlot17();
    m_options.GridOn = false;
    // Moves the box to columns and rows 240 to 264, since the box around slot 0 would touch the
    // corner pixel (24, 24) of slot 17.
    m_ws.EditorSelection = { 10, 10 };
    RedrawEditor(m_ws, m_canvas, m_options);
    for (int y = 24; y < 48; ++y)
        for (int x = 24; x < 48; ++x)
            ASSERT_EQ(m_canvas.Window.GetPixel(x, y), Slot17Pixel((x - 24) / 3, (y - 24) / 3))
                << "pixel (" << x << ", " << y << ")";
    // Column 48 is the first of slot 18 and column 23 the last of slot 16 that slot 17 does not
    // cover; both slots are non-copied.
    EXPECT_EQ(m_canvas.Window.GetPixel(48, 30), m_ws.Palette[0]);
    EXPECT_EQ(m_canvas.Window.GetPixel(23, 30), m_ws.Palette[0]);
}

TEST_F(EditorDrawingTest, GridLinesCrossABoundSlotAndTheBoxSitsOnThem)
{
    BindNumberedSlot17();
    m_ws.EditorSelection = { 1, 1 };
    RedrawEditor(m_ws, m_canvas, m_options);
    // The end is included: the box's far edges lie at 48, on the grid lines that begin the next
    // column and row.
    for (int i = 24; i <= 48; ++i) {
        EXPECT_EQ(m_canvas.Window.GetPixel(24, i), m_ws.SelectionColor) << i;
        EXPECT_EQ(m_canvas.Window.GetPixel(48, i), m_ws.SelectionColor) << i;
        EXPECT_EQ(m_canvas.Window.GetPixel(i, 24), m_ws.SelectionColor) << i;
        EXPECT_EQ(m_canvas.Window.GetPixel(i, 48), m_ws.SelectionColor) << i;
    }
    // The box hides the outermost row and column of the zoomed tile, so its first pixel is looked
    // for at 25 and not at 24.
    EXPECT_EQ(m_canvas.Window.GetPixel(25, 25), Slot17Pixel(0, 0));
    EXPECT_EQ(m_canvas.Window.GetPixel(47, 47), Slot17Pixel(7, 7));
    EXPECT_EQ(m_canvas.Window.GetPixel(72, 30), m_ws.GridColor);
    EXPECT_EQ(m_canvas.Window.GetPixel(30, 72), m_ws.GridColor);
}

TEST_F(EditorDrawingTest, ScrollOffsetsMoveSlotsGridAndBoxButNotTheGreyBoxes)
{
    BindNumberedSlot17();
    m_canvas.ScrollX = 10;
    m_canvas.ScrollY = 5;
    m_ws.EditorSelection = { 2, 0 };
    RedrawEditor(m_ws, m_canvas, m_options);
    const Surface& window = m_canvas.Window;
    // One pixel inside the slot's scrolled corner (14, 19), where the grid lines run.
    EXPECT_EQ(window.GetPixel(24 - 10 + 1, 24 - 5 + 1), Slot17Pixel(0, 0));
    EXPECT_EQ(window.GetPixel(47 - 10, 47 - 5), Slot17Pixel(7, 7));
    EXPECT_EQ(window.GetPixel(24 - 10, 30), m_ws.GridColor);
    EXPECT_EQ(window.GetPixel(30, 24 - 5), m_ws.GridColor);
    // The box around slot 2: columns 38 and 62, rows -5 (outside) and 19.
    for (int y = 0; y <= 19; ++y) {
        EXPECT_EQ(window.GetPixel(38, y), m_ws.SelectionColor) << y;
        EXPECT_EQ(window.GetPixel(62, y), m_ws.SelectionColor) << y;
    }
    EXPECT_EQ(window.GetPixel(50, 19), m_ws.SelectionColor);
    // The top edge at row -5 is cut off, not moved to row 0.
    EXPECT_EQ(window.GetPixel(50, 0), m_ws.Palette[0]);
    // The scrolled canvas ends at column 374 and row 379, but the grey still begins at 384 in both
    // directions.
    EXPECT_EQ(window.GetPixel(385, 100), testing::kCanvasGrey);
    EXPECT_EQ(window.GetPixel(100, 385), testing::kCanvasGrey);
}

TEST_F(EditorDrawingTest, GridLinesEndWithTheScrolledCanvas)
{
    m_canvas.ScrollX = 50;
    m_canvas.ScrollY = 100;
    // Keeps the box at columns 190 to 214 and rows 140 to 164, away from the pixels looked at
    // below.
    m_ws.EditorSelection = { 10, 10 };
    RedrawEditor(m_ws, m_canvas, m_options);
    // Vertical lines run from row 0 to 384 - 100, the end excluded; the
    // last horizontal line lies on that end row. Between the scrolled canvas
    // and the grey boxes nothing is drawn.
    const Color unpainted = kBlack;
    // Column 22 is the line at 3 * 24 - 50. Its last pixel is row 283; row 284 belongs to the last
    // horizontal line.
    EXPECT_EQ(m_canvas.Window.GetPixel(22, 283), m_ws.GridColor);
    EXPECT_EQ(m_canvas.Window.GetPixel(23, 284), m_ws.GridColor);
    EXPECT_EQ(m_canvas.Window.GetPixel(22, 285), unpainted);
    // Horizontal ones from column 0 to 384 - 50.
    EXPECT_EQ(m_canvas.Window.GetPixel(333, 44), m_ws.GridColor);
    // Column 334 is the last vertical line, 384 - 50, which passes here between the horizontal
    // lines.
    EXPECT_EQ(m_canvas.Window.GetPixel(334, 45), m_ws.GridColor);
    EXPECT_EQ(m_canvas.Window.GetPixel(335, 44), unpainted);
}

TEST_F(EditorDrawingTest, AtZoom30ASlotIs240PixelsAndTheCanvas3840)
{
    m_ws.MainEdZoom = 30;
    EXPECT_EQ(SlotSide(m_ws), 240);
    EXPECT_EQ(CanvasSide(m_ws), 3840);
    BindNumberedSlot17();
    // Slot 17 covers 240 to 479 at this zoom and the box reaches 480, so the window must be larger
    // than that.
    m_canvas.Window.Resize(500, 500);
    m_ws.EditorSelection = { 1, 1 };
    m_options.GridOn = false;
    RedrawEditor(m_ws, m_canvas, m_options);
    // The box is drawn even with the grid switched off.
    EXPECT_EQ(m_canvas.Window.GetPixel(240, 240), m_ws.SelectionColor);
    EXPECT_EQ(m_canvas.Window.GetPixel(241, 241), Slot17Pixel(0, 0));
    EXPECT_EQ(m_canvas.Window.GetPixel(269, 269), Slot17Pixel(0, 0));
    // A tile pixel is 30 wide, so the second one starts at 240 + 30.
    EXPECT_EQ(m_canvas.Window.GetPixel(270, 269), Slot17Pixel(1, 0));
    EXPECT_EQ(m_canvas.Window.GetPixel(479, 479), Slot17Pixel(7, 7));
    EXPECT_EQ(m_canvas.Window.GetPixel(480, 300), m_ws.SelectionColor);
}

TEST_F(EditorDrawingTest, DrawSlotPutsASlotsImageAtAnotherPlace)
{
    BindNumberedSlot17();
    RedrawEditor(m_ws, m_canvas, m_options);
    // The last two numbers are the target column and row: the image lands at columns 72 to 95 and
    // rows 0 to 23.
    DrawSlot(m_ws, m_canvas, 17, 3, 0);
    EXPECT_EQ(m_canvas.Window.GetPixel(72, 0), Slot17Pixel(0, 0));
    EXPECT_EQ(m_canvas.Window.GetPixel(95, 23), Slot17Pixel(7, 7));
    // The grid is not drawn again by DrawSlot.
    EXPECT_EQ(m_canvas.Window.GetPixel(80, 0), Slot17Pixel(2, 0));
}

TEST_F(EditorDrawingTest, ANonCopiedSquareCoversTheGridPositionsAroundIt)
{
    RedrawEditor(m_ws, m_canvas, m_options);
    // A colour found nowhere else in the picture, set after the redraw because the redraw chooses
    // its own.
    m_canvas.NonCopiedDrawColor = MakeColor(9, 9, 9);
    DrawSlot(m_ws, m_canvas, 40, 5, 5);
    // The square is 25 pixels wide, 120 to 144, one more than the slot's side, and so also hides
    // the grid lines on its far edges.
    for (int i = 120; i <= 144; ++i) {
        EXPECT_EQ(m_canvas.Window.GetPixel(i, 120), MakeColor(9, 9, 9)) << i;
        EXPECT_EQ(m_canvas.Window.GetPixel(144, i), MakeColor(9, 9, 9)) << i;
    }
    EXPECT_EQ(m_canvas.Window.GetPixel(145, 130), m_ws.Palette[0]);
    // Just beyond the square the same two lines are still there.
    EXPECT_EQ(m_canvas.Window.GetPixel(150, 144), m_ws.GridColor);
    EXPECT_EQ(m_canvas.Window.GetPixel(144, 150), m_ws.GridColor);
}

// The editor's picture built from the surface's general operations alone:
// stretch copies, lines and the outline rectangle.
void ReferenceRedraw(const Workspace& ws, EditorCanvas& canvas, const EditorOptions& options)
{
    Surface& window = canvas.Window;
    const int z = ws.MainEdZoom;
    const int side = 8 * z;
    const int hs = canvas.ScrollX;
    const int vs = canvas.ScrollY;
    const Color nonCopied = options.ShowNonCopied ? ws.EmptyColor : ws.Palette[0];
    // The grey comes first because the last column and row of squares reach one pixel into it.
    window.FillRect(128 * z, 0, window.Width(), window.Height(), testing::kCanvasGrey);
    window.FillRect(0, 128 * z, window.Width(), window.Height(), testing::kCanvasGrey);
    for (int slot = 0; slot < kSlotCount; ++slot) {
        // Slots run row by row: slot 17 has column 1 and row 1. A scroll offset shifts it left or
        // up, possibly outside the window, and the surface has to cut it off.
        const int left = side * (slot % 16) - hs;
        const int top = side * (slot / 16) - vs;
        if (ws.EditorSlots[slot].Address == SlotNonCopied)
            window.FillRect(left, top, left + side + 1, top + side + 1, nonCopied);
        else
            window.StretchCopy(left, top, side, side, ws.EditorSlots[slot].SlotSurface, 0, 0, 8, 8);
    }
    window.LineColor = ws.GridColor;
    if (options.GridOn) {
        // Sixteen slots need 17 lines, the last one lying on the end of the canvas.
        for (int i = 0; i <= 16; ++i) {
            window.MoveTo(i * side - hs, 0);
            // The end becomes negative when the scroll offset exceeds the canvas: 256 - 300 = -44
            // at zoom 2.
            window.LineTo(i * side - hs, 128 * z - vs);
        }
        for (int i = 0; i <= 16; ++i) {
            window.MoveTo(0, i * side - vs);
            window.LineTo(128 * z - hs, i * side - vs);
        }
    }
    const int sx = ws.EditorSelection.Column * side - hs;
    const int sy = ws.EditorSelection.Row * side - vs;
    window.LineColor = ws.SelectionColor;
    // The right and bottom bounds are exclusive, so the added 1 puts the far edges exactly on sx +
    // side and sy + side.
    window.Rectangle(sx, sy, sx + side + 1, sy + side + 1);
}

struct RedrawCase {
    int Zoom;
    int ScrollX;
    int ScrollY;
    int Width;
    int Height;
};

class EditorRedrawEquivalence : public testing::EditorFixture,
                                public ::testing::WithParamInterface<RedrawCase> { };

TEST_P(EditorRedrawEquivalence, MatchesTheGeneralSurfaceOperations)
{
    const RedrawCase& c = GetParam();
    m_ws.MainEdZoom = static_cast<int16_t>(c.Zoom);
    // Every third slot is filled, unbound if its number is odd and bound if it is even; the others
    // stay non-copied, so all three kinds are drawn side by side.
    for (int slot = 0; slot < kSlotCount; slot += 3) {
        m_ws.EditorSlots[slot].Address = slot % 2 ? SlotUnbound : slot * 64;
        for (int i = 0; i < 64; ++i)
            m_ws.EditorSlots[slot].Pixels[i] = static_cast<uint8_t>(slot * 5 + i);
        RenderSlot(m_ws, slot);
    }
    m_ws.EditorSelection = { 7, 9 };
    // Neither black nor white: unpainted pixels and the box must not pass for it.
    m_ws.GridColor = MakeColor(30, 60, 90);
    for (const bool grid : { true, false }) {
        m_options.GridOn = grid;
        EditorCanvas reference;
        reference.Window.Resize(c.Width, c.Height);
        reference.ScrollX = c.ScrollX;
        reference.ScrollY = c.ScrollY;
        // Both canvases start with the same size, offsets and pixels, so places that neither
        // redraw paints compare equal.
        m_canvas = reference;
        ReferenceRedraw(m_ws, reference, m_options);
        RedrawEditor(m_ws, m_canvas, m_options);
        testing::ExpectPixels(
            m_canvas.Window, [&](int x, int y) { return reference.Window.GetPixel(x, y); });
    }
}

// The cases go from an unscrolled canvas to one of 3840 pixels scrolled to 3830 and 3839, where 10
// columns and 1 row of it are left in view.
INSTANTIATE_TEST_SUITE_P(ZoomsAndScrolls, EditorRedrawEquivalence,
    ::testing::Values(RedrawCase { 2, 0, 0, 300, 280 }, RedrawCase { 3, 13, 5, 401, 401 },
        RedrawCase { 7, 101, 37, 250, 333 }, RedrawCase { 30, 1000, 2900, 700, 500 },
        RedrawCase { 30, 3830, 3839, 200, 150 },
        // Scrolled past the canvas end: lines of
        // negative length.
        RedrawCase { 2, 0, 300, 120, 100 }, RedrawCase { 2, 290, 0, 120, 100 }));

TEST_F(EditorDrawingTest, ClearEditorEmptiesAndRedraws)
{
    BindNumberedSlot17();
    ClearEditor(m_ws, m_canvas, m_options);
    // The slot must be emptied as well as painted over, or the next redraw would bring its tile
    // back.
    EXPECT_EQ(m_ws.EditorSlots[17].Address, SlotNonCopied);
    ExpectPixels(
        m_canvas.Window, [&](int x, int y) { return StartUpPixel(m_ws, x, y, m_ws.Palette[0]); });
}

} // namespace
} // namespace mosak
