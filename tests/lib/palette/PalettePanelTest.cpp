/*
 * Checks the palette panel, from drawing and picking to the rotation of entries and the repaint
 * after a change. PaletteView in the workspace is the number of squares per side, so it decides
 * both what RedrawPalettePanel draws and which entry a mouse position means. A left click stores
 * the pick in CurrentColor and redraws, while a right click hands the entry back to the caller.
 * Changing palette entries does not recolor what is already drawn; RepaintAfterPaletteChange does
 * that for the slots and the editor window.
 */
#include "lib/palette/PalettePanel.h"

#include "lib/browser/Surface.h"
#include "lib/core/Workspace.h"
#include "lib/editor/EditorDrawing.h"
#include "lib/editor/EditorSlots.h"
#include "lib/palette/Palette.h"

#include <gtest/gtest.h>

#include <memory>

namespace mosak {
namespace {

class PalettePanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitDefaults(m_ws);
        ClearAllSlots(m_ws);
    }
    // Entry i of a palette whose every colour tells its index.
    static Color Numbered(int i) { return MakeColor(i, 255 - i, 7); }
    // With distinct colors in all entries, a pixel or a moved entry can be traced back to its
    // index.
    void NumberPalette()
    {
        for (int i = 0; i < 256; ++i)
            m_ws.Palette[i] = Numbered(i);
    }

    // Must stay above m_ws, which is bound to the object owned here while the members are
    // initialized in order.
    std::unique_ptr<Workspace> m_owner = std::make_unique<Workspace>();
    Workspace& m_ws = *m_owner;
    // picColor's inner area at 15 twips per pixel.
    Surface m_panel { 95, 95 };
};

TEST_F(PalettePanelTest, DrawsTheFirstViewSquaredEntriesAsSquares)
{
    NumberPalette();
    for (int view : { 2, 4, 16 }) {
        m_ws.PaletteView = static_cast<uint8_t>(view);
        m_ws.CurrentColor = 9;
        // The returned color is that of the current entry, even when it is not on show: a view of
        // 2 draws entries 0 to 3 only, and 9 is still returned.
        EXPECT_EQ(RedrawPalettePanel(m_ws, m_panel), Numbered(9));
        // Squares are 48, 24 or 6 pixels wide. The panel has 95 pixels, so the last square of each
        // row and column is one pixel short.
        const int cell = 96 / view;
        // The entry is row * view + column. In a view of 4, pixel (30, 50) lies in column 1 and
        // row 2, which is entry 9.
        for (int y = 0; y < 95; ++y)
            for (int x = 0; x < 95; ++x)
                ASSERT_EQ(m_panel.GetPixel(x, y), Numbered((y / cell) * view + x / cell))
                    << "view " << view << " pixel (" << x << ", " << y << ")";
    }
}

TEST_F(PalettePanelTest, SquaresOfALargerPanelEndOnePixelPastTheGrid)
{
    Surface panel(120, 120);
    panel.FillRect(0, 0, 120, 120, kWhite);
    NumberPalette();
    m_ws.PaletteView = 2;
    RedrawPalettePanel(m_ws, panel);
    // The squares keep their 48 pixels on a larger panel; the last one covers pixel 96 as well,
    // and from 97 on the white fill is left alone.
    EXPECT_EQ(panel.GetPixel(96, 96), Numbered(3));
    EXPECT_EQ(panel.GetPixel(97, 50), kWhite);
    EXPECT_EQ(panel.GetPixel(50, 97), kWhite);
}

struct PickCase {
    int View;
    int X;
    int Y;
    int Entry;
};

class PalettePicking : public PalettePanelTest, public ::testing::WithParamInterface<PickCase> { };

TEST_P(PalettePicking, TakesTheEntryUnderTheClampedPoint)
{
    const PickCase& c = GetParam();
    m_ws.PaletteView = static_cast<uint8_t>(c.View);
    EXPECT_EQ(PaletteIndexAt(m_ws, m_panel, c.X, c.Y), c.Entry);
    // A left click returns no value and reports its pick through CurrentColor.
    EXPECT_FALSE(PalettePanelMouseDown(m_ws, m_panel, c.X, c.Y, kLeftButton));
    EXPECT_EQ(m_ws.CurrentColor, c.Entry);
    EXPECT_EQ(PalettePanelMouseDown(m_ws, m_panel, c.X, c.Y, kRightButton),
        std::optional<uint8_t>(c.Entry));
    EXPECT_EQ(PaletteHoverText(m_ws, m_panel, c.X, c.Y), "Color " + std::to_string(c.Entry));
}

// For example, in a view of 16 a square is about 6 pixels wide, so (6, 12) lies in column 1 and
// row 2: 2 * 16 + 1 = 33. In a view of 4, x = 200 is held to column 3, and y = 500 to row 3, which
// starts at entry 12.
INSTANTIATE_TEST_SUITE_P(Views, PalettePicking,
    ::testing::Values(PickCase { 2, 80, 80, 3 }, PickCase { 2, 10, 60, 2 },
        PickCase { 4, 30, 5, 1 }, PickCase { 4, 94, 94, 15 }, PickCase { 16, 94, 94, 255 },
        PickCase { 16, 6, 12, 33 },
        // Left of and above the grid: column and row 0.
        PickCase { 16, -4, -9, 0 },
        // On the right and bottom edge: the last ones.
        PickCase { 4, 200, 0, 3 }, PickCase { 4, 0, 500, 12 }));

TEST_F(PalettePanelTest, ALargerPanelNeverPicksPastTheLastSquare)
{
    Surface panel(190, 190);
    m_ws.PaletteView = 4;
    EXPECT_EQ(PaletteIndexAt(m_ws, panel, 150, 150), 15);
    // Entry 10 follows from the panel's own width: a quarter of 190 is 47.5 pixels, so 100 lies in
    // column 2 and row 2, and 2 * 4 + 2 = 10.
    EXPECT_EQ(PaletteHoverText(m_ws, panel, 100, 100), "Color 10");
    EXPECT_EQ(PaletteHoverText(m_ws, panel, 189, 189), "Color 15");
}

TEST_F(PalettePanelTest, OtherButtonsPickNothing)
{
    m_ws.CurrentColor = 4;
    // In the start-up view of 4 the point (50, 50) lies on entry 10, so a pick by this button
    // would change CurrentColor.
    EXPECT_FALSE(PalettePanelMouseDown(m_ws, m_panel, 50, 50, 4));
    EXPECT_EQ(m_ws.CurrentColor, 4);
}

TEST_F(PalettePanelTest, ALeftPickRedrawsThePanel)
{
    // The panel starts white, so entry 0's color at (1, 1) can only come from a redraw during the
    // click.
    m_panel.FillRect(0, 0, 95, 95, kWhite);
    PalettePanelMouseDown(m_ws, m_panel, 50, 50, kLeftButton);
    EXPECT_EQ(m_panel.GetPixel(1, 1), m_ws.Palette[0]);
}

TEST_F(PalettePanelTest, TheViewCyclesThrough16256And4Colors)
{
    EXPECT_EQ(m_ws.PaletteView, 4);
    SwitchPaletteView(m_ws);
    EXPECT_EQ(m_ws.PaletteView, 16);
    SwitchPaletteView(m_ws);
    EXPECT_EQ(m_ws.PaletteView, 2);
    SwitchPaletteView(m_ws);
    EXPECT_EQ(m_ws.PaletteView, 4);
    // A view outside the cycle returns to 4 instead of being stepped on.
    m_ws.PaletteView = 7;
    SwitchPaletteView(m_ws);
    EXPECT_EQ(m_ws.PaletteView, 4);
}

TEST(PaletteShiftAmount, StepsThroughPowersOfTwoAndBack)
{
    std::string caption = "1";
    const char* expected[] = { "2", "4", "8", "16", "1" };
    for (const char* next : expected) {
        // The caption is the only state: each result is fed back in, and 16 wraps round to 1.
        caption = NextShiftCaption(caption);
        EXPECT_EQ(caption, next);
    }
    EXPECT_EQ(ShiftAmountOf("16"), 16);
}

TEST_F(PalettePanelTest, RotationsMoveEntriesAndUndoEachOther)
{
    NumberPalette();
    RotatePaletteLeft(m_ws, 1);
    EXPECT_EQ(m_ws.Palette[0], Numbered(1));
    EXPECT_EQ(m_ws.Palette[255], Numbered(0));
    RotatePaletteRight(m_ws, 1);
    EXPECT_EQ(m_ws.Palette[0], Numbered(0));

    RotatePaletteLeft(m_ws, 16);
    // Entry j now holds what was 16 places further on, so entry 250 holds the former entry 10.
    for (int j = 0; j < 256; ++j)
        ASSERT_EQ(m_ws.Palette[j], Numbered((j + 16) % 256)) << j;
    RotatePaletteRight(m_ws, 16);
    for (int j = 0; j < 256; ++j)
        ASSERT_EQ(m_ws.Palette[j], Numbered(j)) << j;

    RotatePaletteRight(m_ws, 4);
    // Adding 256 keeps the left side of % from going negative, which in C++ would give a negative
    // index; entry 0 holds the former entry 252.
    for (int j = 0; j < 256; ++j)
        ASSERT_EQ(m_ws.Palette[j], Numbered((j - 4 + 256) % 256)) << j;
}

TEST_F(PalettePanelTest, RepaintRecolorsEverySlotAndTheEditor)
{
    EditorCanvas canvas;
    canvas.Window.Resize(401, 401);
    const EditorOptions options;
    m_ws.EditorSlots[1].Address = 0;
    m_ws.EditorSlots[1].Pixels.fill(5);
    // The slot is drawn with the old palette first, so the new colors below prove that the repaint
    // drew it again.
    RenderSlot(m_ws, 1);
    m_ws.Palette[5] = MakeColor(1, 2, 3);
    m_ws.Palette[0] = MakeColor(4, 5, 6);
    RepaintAfterPaletteChange(m_ws, canvas, options);
    EXPECT_EQ(m_ws.EditorSlots[1].SlotSurface.GetPixel(3, 3), MakeColor(1, 2, 3));
    // Slot 2 was only cleared, and it shows entry 0.
    EXPECT_EQ(m_ws.EditorSlots[2].SlotSurface.GetPixel(3, 3), MakeColor(4, 5, 6));
    EXPECT_EQ(canvas.Window.GetPixel(30, 10), MakeColor(1, 2, 3));
    EXPECT_EQ(canvas.Window.GetPixel(60, 10), MakeColor(4, 5, 6));
}

} // namespace
} // namespace mosak
