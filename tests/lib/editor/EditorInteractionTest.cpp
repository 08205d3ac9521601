/*
 * Drives the tile editor's mouse, keyboard, scrolling and drag-and-drop functions directly and
 * checks what they leave behind in the workspace, the canvas window and the ROM file. The
 * functions share the fixture's workspace and canvas, so one call's effect, such as a selection or
 * a started drag, is the next call's input. A drag therefore needs its calls in order: press, move
 * with the button held, release. Most positions rest on zoom 3, where 16 by 16 slots of 8 by 8
 * pixels cover 384 by 384 window pixels. The window is 401 wide and high, so a point such as 390
 * lies inside the window but beside the canvas.
 */
#include "lib/editor/EditorInteraction.h"

#include "lib/core/KeyCodes.h"

#include "tests/lib/editor/EditorFixture.h"

#include <vector>

namespace mosak {
namespace {

// Adds the mouse helpers to the fixture. Press sends one report to EditorMouse alone; Down,
// HeldMove and Up also go through the calls that track a drag, so a test of dragging needs those
// three rather than Press.
class EditorInteractionTest : public testing::EditorFixture {
protected:
    // The window point of pixel (px, py) of slot (column, row) at zoom 3.
    static int At(int slotCell, int pixel) { return 24 * slotCell + 3 * pixel + 1; }

    // In window pixels. A move to the same place in the next slot covers 24 and counts as a drag,
    // while slipping two pixels across a slot border does not.
    static constexpr int kDragDistance = 10;

    // Passing 0 for buttons reports a move with no button held, which is how the tests hover.
    EditorMouseResult Press(int x, int y, int buttons = kLeftButton)
    {
        // The result carries the status texts, the redraw requests and the slot for the tile tool;
        // changes to slots, selection and window are read from m_ws and m_canvas.
        return EditorMouse(m_ws, m_canvas, m_options, x, y, buttons);
    }

    // A left press, a move with it held and the release, as the window
    // reports them.
    void Down(int x, int y)
    {
        // The press is recorded before EditorMouse handles the same point, so both start from the
        // same position.
        EditorMousePressed(m_ws, m_canvas, x, y, kLeftButton);
        Press(x, y);
    }
    void HeldMove(int x, int y)
    {
        // The distance check sees the move first, then EditorMouse handles the point as a move
        // with the left button down.
        EditorMouseMoved(m_canvas, x, y, kLeftButton, kDragDistance);
        Press(x, y);
    }
    // True means the slot was dragged out of the editor and should be offered to the browser; a
    // release inside the window gives false, even when it exchanges two slots.
    bool Up(int x, int y) { return EditorMouseUp(m_ws, m_canvas, m_options, x, y); }
};

// One window point with the slot and pixel expected under it. Slot counts along the rows, 16 to a
// row, so the test derives column and row from it.
struct CanvasCase {
    int ScrollX;
    int X;
    int Y;
    int Slot;
    int PixelX;
    int PixelY;
};

class CanvasToSlotCases : public testing::EditorFixture,
                          public ::testing::WithParamInterface<CanvasCase> { };

TEST_P(CanvasToSlotCases, MapsWindowPointsToSlotAndPixel)
{
    const CanvasCase& c = GetParam();
    m_canvas.ScrollX = c.ScrollX;
    // For the point (40, 10) the column is 40 / 24 = 1 with 16 left over, and 16 / 3 gives pixel
    // 5; 10 / 3 gives pixel row 3, so Pixel is 5 + 8 * 3 = 29.
    const std::optional<CanvasPoint> point = CanvasToSlot(m_ws, m_canvas, c.X, c.Y);
    ASSERT_TRUE(point);
    EXPECT_EQ(point->Slot, c.Slot);
    EXPECT_EQ(point->Column, c.Slot % 16);
    EXPECT_EQ(point->Row, c.Slot / 16);
    EXPECT_EQ(point->PixelX, c.PixelX);
    EXPECT_EQ(point->PixelY, c.PixelY);
    EXPECT_EQ(point->Pixel, c.PixelX + 8 * c.PixelY);
}

// With ScrollX 30, window x 0 is canvas x 30: column 1 with 6 left over, so pixel 2. Window x 380
// becomes 410, past the last canvas column 383, and is held at column 15, pixel 7.
INSTANTIATE_TEST_SUITE_P(Zoom3, CanvasToSlotCases,
    ::testing::Values(CanvasCase { 0, 40, 10, 1, 5, 3 }, CanvasCase { 0, 0, 0, 0, 0, 0 },
        CanvasCase { 0, 383, 383, 255, 7, 7 }, CanvasCase { 0, 23, 24, 16, 7, 0 },
        // Scrolled: the canvas point is the offset plus the window point.
        CanvasCase { 30, 0, 0, 1, 2, 0 },
        // Past the canvas end when scrolled: limited to the last column and pixel.
        CanvasCase { 30, 380, 0, 15, 7, 0 }));

// Two limits apply: the canvas, whose first refused coordinate is 16 * 24 = 384, and the window
// area.
TEST_F(EditorInteractionTest, RefusesPointsOffTheCanvasOrOutsideTheArea)
{
    EXPECT_FALSE(CanvasToSlot(m_ws, m_canvas, -1, 0));
    EXPECT_FALSE(CanvasToSlot(m_ws, m_canvas, 0, -1));
    EXPECT_FALSE(CanvasToSlot(m_ws, m_canvas, 384, 0));
    EXPECT_FALSE(CanvasToSlot(m_ws, m_canvas, 0, 384));
    // With a window smaller than the canvas the window sets the limit. Its edge is inclusive: 100
    // is accepted for a width of 100 and 101 is refused.
    m_canvas.Window.Resize(100, 100);
    EXPECT_TRUE(CanvasToSlot(m_ws, m_canvas, 100, 100));
    EXPECT_FALSE(CanvasToSlot(m_ws, m_canvas, 101, 10));
}

TEST_F(EditorInteractionTest, StatusLineGivesColorAndOneBasedPosition)
{
    BindSlot(1, 0, 0);
    // The point (40, 10) used below falls on this pixel, column 5 and row 3, which the status line
    // shows counted from one as 6 and 4.
    m_ws.EditorSlots[1].Pixels[5 + 8 * 3] = 77;
    const EditorMouseResult result = Press(40, 10, 0);
    EXPECT_TRUE(result.OnCanvas);
    EXPECT_EQ(result.ColorText, "Color 77");
    EXPECT_EQ(result.PositionText, "X: 6   Y: 4");
}

TEST_F(EditorInteractionTest, ARefusedPointEndsADragAndReportsNothing)
{
    // Set by hand in place of a press, so that the test shows the refused point alone clearing it.
    m_canvas.Dragging = true;
    const EditorMouseResult result = Press(-5, 10, 0);
    EXPECT_FALSE(m_canvas.Dragging);
    EXPECT_FALSE(result.OnCanvas);
    EXPECT_EQ(result.ColorText, "");
}

// Slots bound to the same address are views of one tile, so a stroke in one must reach the others.
// Slot 41 has another address and slot 42 has none, and both must stay as they were.
TEST_F(EditorInteractionTest, PaintingGivesSlotsOfTheSameAddressTheWholeTile)
{
    m_ws.EditorTool = kPaintTool;
    m_ws.CurrentColor = 200;
    BindSlot(3, 128, 1);
    BindSlot(40, 128, 2); // a partner whose other pixels differ
    BindSlot(41, 192, 1);
    BindSlot(42, SlotUnbound, 1);
    // Draws the slots before the stroke, so the window first shows slot 40 filled with color 2 and
    // the checks below can see that its whole picture was replaced.
    RedrawEditor(m_ws, m_canvas, m_options);
    Press(At(3, 2), At(0, 4));
    const int m = 2 + 8 * 4;
    EXPECT_EQ(m_ws.EditorSlots[3].Pixels[m], 200);
    // The partner's other pixels differed: it takes all 64, so that what it
    // shows and what saving writes are the painted tile.
    EXPECT_EQ(m_ws.EditorSlots[40].Pixels, m_ws.EditorSlots[3].Pixels);
    EXPECT_EQ(m_ws.EditorSlots[41].Pixels[m], 1);
    EXPECT_EQ(m_ws.EditorSlots[42].Pixels[m], 1);
    // The partner takes the painted slot's image: surface and picture.
    EXPECT_EQ(m_ws.EditorSlots[40].SlotSurface.GetPixel(0, 0), m_ws.Palette[1]);
    EXPECT_EQ(m_canvas.Window.GetPixel(At(8, 2), At(2, 4)), m_ws.Palette[200]);
    // A pixel the stroke did not touch: slot 40 showed color 2 here and now shows color 1, taken
    // from slot 3.
    EXPECT_EQ(m_canvas.Window.GetPixel(At(8, 0), At(2, 0)), m_ws.Palette[1]);
    EXPECT_EQ(m_canvas.Window.GetPixel(At(3, 2), At(0, 4)), m_ws.Palette[200]);
}

// SlotUnbound is a marker and not a ROM address. Two slots that both carry it hold unrelated
// tiles, so comparing addresses alone would wrongly spread the stroke from slot 5 to slot 6.
TEST_F(EditorInteractionTest, UnboundSlotsHaveNoPartners)
{
    m_ws.EditorTool = kPaintTool;
    m_ws.CurrentColor = 9;
    BindSlot(5, SlotUnbound, 1);
    BindSlot(6, SlotUnbound, 1);
    Press(At(5, 0), At(0, 0));
    EXPECT_EQ(m_ws.EditorSlots[5].Pixels[0], 9);
    EXPECT_EQ(m_ws.EditorSlots[6].Pixels[0], 1);
}

// After ClearAllSlots a slot is non-copied. The first stroke turns it into a tile of its own
// without a ROM address, with zero in each pixel except the painted one, index 1 + 8 * 6 = 49.
TEST_F(EditorInteractionTest, PaintingANonCopiedSlotMakesItUnbound)
{
    m_ws.EditorTool = kPaintTool;
    m_ws.CurrentColor = 12;
    Press(At(7, 1), At(0, 6));
    const EditorSlot& slot = m_ws.EditorSlots[7];
    EXPECT_EQ(slot.Address, SlotUnbound);
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(slot.Pixels[i], i == 1 + 8 * 6 ? 12 : 0) << "pixel " << i;
    EXPECT_EQ(m_canvas.Window.GetPixel(At(7, 1), At(0, 6)), m_ws.Palette[12]);
}

// With ShowNonCopied on, painting changes neither a non-copied slot nor a bound one, though the
// status text is still given.
TEST_F(EditorInteractionTest, ThePaintToolRestsWhileNonCopiedSlotsAreShown)
{
    m_ws.EditorTool = kPaintTool;
    m_ws.CurrentColor = 12;
    m_options.ShowNonCopied = true;
    BindSlot(2, 0, 3);
    RedrawEditor(m_ws, m_canvas, m_options);
    // A copy of the window, taken after the redraw and before the presses, so the comparison at
    // the end covers all 401 by 401 pixels.
    const Surface before = m_canvas.Window;
    const EditorMouseResult result = Press(At(7, 1), At(0, 1));
    Press(At(2, 1), At(0, 1));
    EXPECT_EQ(result.ColorText, "Color 0");
    EXPECT_EQ(m_ws.EditorSlots[7].Address, SlotNonCopied);
    EXPECT_EQ(m_ws.EditorSlots[2].Pixels[9], 3);
    EXPECT_TRUE(std::equal(before.Bits(), before.Bits() + 401 * 401, m_canvas.Window.Bits()));
}

// The fill reaches the partner at the same address, slot 200, which keeps that address; the
// non-copied slot 11 becomes unbound, as it does when painted.
TEST_F(EditorInteractionTest, FillingSetsTheWholeSlotAndItsPartners)
{
    m_ws.EditorTool = kFillTool;
    m_ws.CurrentColor = 33;
    m_options.ShowNonCopied = true; // the fill tool works either way
    BindSlot(10, 640, 1);
    BindSlot(200, 640, 2);
    Press(At(10, 3), At(0, 3));
    Press(At(11, 3), At(0, 3));
    for (int slot : { 10, 200, 11 }) {
        for (int i = 0; i < 64; ++i)
            ASSERT_EQ(m_ws.EditorSlots[slot].Pixels[i], 33) << "slot " << slot << " pixel " << i;
    }
    EXPECT_EQ(m_ws.EditorSlots[11].Address, SlotUnbound);
    EXPECT_EQ(m_ws.EditorSlots[200].Address, 640);
    EXPECT_EQ(m_ws.EditorSlots[200].SlotSurface.GetPixel(7, 7), m_ws.Palette[33]);
}

// What the right button does depends on the tool. With the fill tool it takes the color under the
// pointer and leaves the slot's pixels alone; with the select tool it asks for the menu and
// requests no redraw.
TEST_F(EditorInteractionTest, TheRightButtonPicksTheColorOrAsksForTheMenu)
{
    BindSlot(4, 0, 0);
    m_ws.EditorSlots[4].Pixels[3] = 150;
    m_ws.EditorTool = kFillTool;
    EditorMouseResult result = Press(At(4, 3), At(0, 0), kRightButton);
    EXPECT_EQ(m_ws.CurrentColor, 150);
    EXPECT_EQ(result.Redraw, Redraws::PalettePanel);
    EXPECT_EQ(m_ws.EditorSlots[4].Pixels[0], 0);

    m_ws.EditorTool = kSelectTool;
    result = Press(At(4, 3), At(0, 0), kRightButton);
    EXPECT_TRUE(result.ShowEditorMenu);
    EXPECT_TRUE(result.Redraw.None());
}

TEST_F(EditorInteractionTest, TheLeftButtonTakesPrecedenceOverTheRight)
{
    m_ws.EditorTool = kPaintTool;
    m_ws.CurrentColor = 5;
    const EditorMouseResult result = Press(At(0, 0), At(0, 0), kLeftButton | kRightButton);
    EXPECT_EQ(m_ws.EditorSlots[0].Pixels[0], 5);
    // Had the right button been handled as well, it would have picked a color and asked for the
    // palette panel to be redrawn.
    EXPECT_TRUE(result.Redraw.None());
}

// LoadTileSlot has three states: a slot number to load, -1 when the selected slot holds no tile,
// and empty when the selection was not changed by this report.
TEST_F(EditorInteractionTest, SelectingASlotStartsADragAndHandsItToTheTileTool)
{
    BindSlot(3, 320, 1);
    const EditorMouseResult first = Press(At(3, 0), At(0, 0));
    EXPECT_TRUE(m_canvas.Dragging);
    EXPECT_EQ(m_ws.EditorSelection, (CellPosition { 3, 0 }));
    EXPECT_EQ(first.LoadTileSlot, std::optional<int16_t>(3));
    // While the drag lasts, a held move over slot 5 must not select it, or the slot being dragged
    // would be lost.
    const EditorMouseResult held = Press(At(5, 0), At(0, 0));
    EXPECT_EQ(m_ws.EditorSelection, (CellPosition { 3, 0 }));
    EXPECT_FALSE(held.LoadTileSlot);
    m_canvas.Dragging = false;
    EXPECT_EQ(Press(At(6, 0), At(0, 0)).LoadTileSlot, std::optional<int16_t>(-1));
}

// The exchange swaps address, pixels, surface and window picture together. Slot 20 is column 4,
// row 1, so the pointer goes from (73, 1) to (97, 25), well beyond the drag distance.
TEST_F(EditorInteractionTest, ASlotDraggedOntoAnotherExchangesWithItAtTheRelease)
{
    BindSlot(3, 320, 1);
    BindSlot(20, 960, 2);
    RedrawEditor(m_ws, m_canvas, m_options);
    Down(At(3, 0), At(0, 0));
    HeldMove(At(4, 0), At(1, 0)); // dragging over slot 20, button still down
    // Nothing moves while the button is held; the exchange waits for the release.
    EXPECT_EQ(m_ws.EditorSlots[3].Address, 320);
    EXPECT_FALSE(Up(At(4, 0), At(1, 0)));
    EXPECT_FALSE(m_canvas.Dragging);
    EXPECT_EQ(m_ws.EditorSlots[3].Address, 960);
    EXPECT_EQ(m_ws.EditorSlots[3].Pixels[0], 2);
    EXPECT_EQ(m_ws.EditorSlots[20].Address, 320);
    EXPECT_EQ(m_ws.EditorSlots[20].Pixels[0], 1);
    // The selection stays on the cell where the drag began, which now holds the other tile.
    EXPECT_EQ(m_ws.EditorSelection, (CellPosition { 3, 0 }));
    EXPECT_EQ(m_ws.EditorSlots[3].SlotSurface.GetPixel(0, 0), m_ws.Palette[2]);
    EXPECT_EQ(m_canvas.Window.GetPixel(At(3, 1), At(0, 1)), m_ws.Palette[2]);
    EXPECT_EQ(m_canvas.Window.GetPixel(At(4, 1), At(1, 1)), m_ws.Palette[1]);
    // The drag is over: passing over another slot afterwards changes nothing.
    Press(At(5, 0), At(0, 0), 0);
    EXPECT_EQ(m_ws.EditorSlots[3].Address, 960);
    EXPECT_EQ(m_ws.EditorSlots[21].Address, SlotNonCopied);
}

// What the user does with the mouse, as the window reports it.
enum class Gesture {
    Down, // left press
    HeldMove, // move with the left button held
    Up, // release
    Hover, // move without a button
    PaintTool, // the paint tool chosen between two reports
    SelectTool,
};

// X and Y are window points; the two tool steps ignore them.
struct GestureStep {
    Gesture Kind;
    int X;
    int Y;
};

// Name becomes the last part of the test's name, so it must be unique within the list and made of
// letters and digits, as GoogleTest requires.
struct NoExchangeCase {
    const char* Name;
    std::vector<GestureStep> Steps;
};

// Derives from EditorInteractionTest rather than from the fixture, to have Down, HeldMove and Up
// at hand.
class NoExchangeCases : public EditorInteractionTest,
                        public ::testing::WithParamInterface<NoExchangeCase> { };

// Slot 3 is the pressed slot, slot 20 the one the pointer reaches; every
// sequence ends with the pointer passing over slot 20 without a button.
TEST_P(NoExchangeCases, LeaveBothSlotsInPlace)
{
    BindSlot(3, 320, 1);
    BindSlot(20, 960, 2);
    for (const GestureStep& step : GetParam().Steps) {
        switch (step.Kind) {
        case Gesture::Down:
            Down(step.X, step.Y);
            break;
        case Gesture::HeldMove:
            HeldMove(step.X, step.Y);
            break;
        case Gesture::Up:
            Up(step.X, step.Y);
            break;
        case Gesture::Hover:
            Press(step.X, step.Y, 0);
            break;
        case Gesture::PaintTool:
            m_ws.EditorTool = kPaintTool;
            break;
        case Gesture::SelectTool:
            m_ws.EditorTool = kSelectTool;
            break;
        }
    }
    // The closing hover over slot 20 would complete an exchange if any drag state had outlived the
    // sequence.
    Press(At(4, 0), At(1, 0), 0);
    EXPECT_EQ(m_ws.EditorSlots[3].Address, 320);
    EXPECT_EQ(m_ws.EditorSlots[3].Pixels[0], 1);
    EXPECT_EQ(m_ws.EditorSlots[20].Address, 960);
    EXPECT_EQ(m_ws.EditorSlots[20].Pixels[0], 2);
}

// The last pixel of slot 3 and the first of slot 4 are two window pixels
// apart, closer than the drag distance.
constexpr int kSlot3LastX = 24 * 3 + 23;
// The two points are x 95 and x 97: different slots, but a move of 2 against the drag distance of
// 10.
constexpr int kSlot4FirstX = 24 * 4 + 1;

// The point (73, 1) is in slot 3 and (97, 25) in slot 20. The x of 390 is past the canvas but
// inside the window, so such a move ends the drag, and coming back over slot 20 with the button
// still down does not resume it.
INSTANTIATE_TEST_SUITE_P(Gestures, NoExchangeCases,
    ::testing::Values(
        NoExchangeCase { "ClickThenPassOver",
            { { Gesture::Down, 73, 1 }, { Gesture::Up, 73, 1 }, { Gesture::Hover, 97, 25 } } },
        NoExchangeCase { "ClickThenLeaveTheEditorAndComeBack",
            { { Gesture::Down, 73, 1 }, { Gesture::Up, 73, 1 }, { Gesture::Hover, -5, 10 },
                { Gesture::Hover, 97, 25 } } },
        NoExchangeCase { "ClickThenChangeTool",
            { { Gesture::Down, 73, 1 }, { Gesture::Up, 73, 1 }, { Gesture::PaintTool, 0, 0 },
                { Gesture::SelectTool, 0, 0 }, { Gesture::Hover, 97, 25 } } },
        NoExchangeCase { "MoveShorterThanTheDragDistance",
            { { Gesture::Down, kSlot3LastX, 1 }, { Gesture::HeldMove, kSlot4FirstX, 1 },
                { Gesture::Up, kSlot4FirstX, 1 } } },
        NoExchangeCase { "PulledOffTheCanvasOnTheWay",
            { { Gesture::Down, 73, 1 }, { Gesture::HeldMove, 390, 10 },
                { Gesture::HeldMove, 97, 25 }, { Gesture::Up, 97, 25 } } },
        NoExchangeCase { "ReleasedBesideTheCanvas",
            { { Gesture::Down, 73, 1 }, { Gesture::HeldMove, 390, 10 },
                { Gesture::Up, 390, 10 } } }),
    [](const ::testing::TestParamInfo<NoExchangeCase>& info) { return info.param.Name; });

TEST_F(EditorInteractionTest, OnlyASlotDraggedOutWithTheSelectToolIsOfferedToTheBrowser)
{
    // A release outside without a press on a slot, or without a move beyond
    // the drag distance, writes nothing.
    EXPECT_FALSE(EditorMouseUp(m_ws, m_canvas, m_options, 402, 10));
    EditorMousePressed(m_ws, m_canvas, 10, 10, kLeftButton);
    // Five across and four down stay under 10 whether added up or measured straight, so the
    // release outside offers nothing.
    EditorMouseMoved(m_canvas, 15, 14, kLeftButton, kDragDistance);
    EXPECT_FALSE(EditorMouseUp(m_ws, m_canvas, m_options, 402, 10));

    EditorMousePressed(m_ws, m_canvas, 10, 10, kLeftButton);
    EditorMouseMoved(m_canvas, 15, 15, kLeftButton, kDragDistance);
    // The window's edge is inclusive, so 401 still counts as inside and 402, used in the other
    // releases, is the first x outside.
    EXPECT_FALSE(EditorMouseUp(m_ws, m_canvas, m_options, 401, 401)); // inside: no offer

    EditorMousePressed(m_ws, m_canvas, 10, 10, kLeftButton);
    EditorMouseMoved(m_canvas, 300, 10, kLeftButton, kDragDistance);
    // Whitens the window, so that the color found at (10, 10) after the release can come only from
    // a redraw.
    m_canvas.Window.FillRect(0, 0, 401, 401, kWhite);
    EXPECT_TRUE(EditorMouseUp(m_ws, m_canvas, m_options, 402, 10));
    EXPECT_EQ(m_canvas.Window.GetPixel(10, 10), m_ws.Palette[0]); // redrawn
    // The drag ended with that release.
    EXPECT_FALSE(EditorMouseUp(m_ws, m_canvas, m_options, 402, 10));

    // A press beside the canvas, a right press or another tool starts none.
    EditorMousePressed(m_ws, m_canvas, 450, 10, kLeftButton);
    // The press at x 450 was already outside the window, so a long move and a release outside
    // still offer nothing.
    EditorMouseMoved(m_canvas, 600, 10, kLeftButton, kDragDistance);
    EXPECT_FALSE(EditorMouseUp(m_ws, m_canvas, m_options, 602, 10));
    EditorMousePressed(m_ws, m_canvas, 10, 10, kRightButton);
    EditorMouseMoved(m_canvas, 300, 10, kRightButton, kDragDistance);
    EXPECT_FALSE(EditorMouseUp(m_ws, m_canvas, m_options, 402, 10));
    m_ws.EditorTool = kPaintTool;
    EditorMousePressed(m_ws, m_canvas, 10, 10, kLeftButton);
    EditorMouseMoved(m_canvas, 300, 10, kLeftButton, kDragDistance);
    EXPECT_FALSE(EditorMouseUp(m_ws, m_canvas, m_options, -1, 10));
}

// Before and After are selections as column and row, each from 0 to 15.
struct KeyCase {
    int Code;
    EditorKeyAction Action;
    CellPosition Before;
    CellPosition After;
};

class EditorKeys : public testing::EditorFixture, public ::testing::WithParamInterface<KeyCase> { };

// The codes fall into two groups: those that move the selection are carried out by EditorKey
// itself and return None, while the others leave the selection alone and return an action for the
// caller to run.
TEST_P(EditorKeys, RunOrHandBackTheirCommand)
{
    const KeyCase& key = GetParam();
    m_ws.EditorSelection = key.Before;
    EXPECT_EQ(EditorKey(m_ws, key.Code), key.Action);
    EXPECT_EQ(m_ws.EditorSelection, key.After);
}

// Moves stop at the edge instead of wrapping: 98 takes row 4 to 5 but leaves 15 at 15, and 100
// leaves column 0 at 0. Code 103 goes to the first slot from anywhere. The last two codes have no
// command and change nothing.
INSTANTIATE_TEST_SUITE_P(Codes, EditorKeys,
    ::testing::Values(KeyCase { 32, EditorKeyAction::FocusEditorControl, { 4, 4 }, { 4, 4 } },
        KeyCase { 65, EditorKeyAction::CopyToAddress, { 4, 4 }, { 4, 4 } },
        KeyCase { 67, EditorKeyAction::CopySelTile, { 4, 4 }, { 4, 4 } },
        KeyCase { 68, EditorKeyAction::DeleteTile, { 4, 4 }, { 4, 4 } },
        KeyCase { 82, EditorKeyAction::ReloadTile, { 4, 4 }, { 4, 4 } },
        KeyCase { 83, EditorKeyAction::SaveTile, { 4, 4 }, { 4, 4 } },
        KeyCase { 98, EditorKeyAction::None, { 4, 4 }, { 4, 5 } },
        KeyCase { 98, EditorKeyAction::None, { 4, 15 }, { 4, 15 } },
        KeyCase { 100, EditorKeyAction::None, { 4, 4 }, { 3, 4 } },
        KeyCase { 100, EditorKeyAction::None, { 0, 4 }, { 0, 4 } },
        KeyCase { 102, EditorKeyAction::None, { 4, 4 }, { 5, 4 } },
        KeyCase { 102, EditorKeyAction::None, { 15, 4 }, { 15, 4 } },
        KeyCase { 103, EditorKeyAction::None, { 9, 7 }, { 0, 0 } },
        KeyCase { 104, EditorKeyAction::None, { 4, 4 }, { 4, 3 } },
        KeyCase { 104, EditorKeyAction::None, { 4, 0 }, { 4, 0 } },
        KeyCase { 105, EditorKeyAction::Rotate, { 4, 4 }, { 4, 4 } },
        KeyCase { 106, EditorKeyAction::FlipY, { 4, 4 }, { 4, 4 } },
        KeyCase { 107, EditorKeyAction::ZoomIn, { 4, 4 }, { 4, 4 } },
        KeyCase { 109, EditorKeyAction::ZoomOut, { 4, 4 }, { 4, 4 } },
        KeyCase { 111, EditorKeyAction::FlipX, { 4, 4 }, { 4, 4 } },
        KeyCase { 13, EditorKeyAction::None, { 4, 4 }, { 4, 4 } },
        KeyCase { 97, EditorKeyAction::None, { 4, 4 }, { 4, 4 } }));

// The return value is the slot for the tile tool to load: column 1, row 1 gives 1 + 16 * 1 = 17,
// while the non-copied slot at column 2 gives -1.
TEST_F(EditorInteractionTest, EveryKeyEndsWithTheBoxAndTheTileToolReloaded)
{
    BindSlot(17, 64, 1);
    RedrawEditor(m_ws, m_canvas, m_options);
    m_ws.EditorSelection = { 1, 1 };
    EXPECT_EQ(FinishEditorKeyReturnSlot(m_ws, m_canvas, m_options), 17);
    // The point (24, 30) is on the left edge of slot 17, where the new selection box runs.
    EXPECT_EQ(m_canvas.Window.GetPixel(24, 30), m_ws.SelectionColor);
    // The old box at slot 0 is covered by the grid lines drawn over it.
    EXPECT_EQ(m_canvas.Window.GetPixel(0, 10), m_ws.GridColor);
    m_ws.EditorSelection = { 2, 1 };
    EXPECT_EQ(FinishEditorKeyReturnSlot(m_ws, m_canvas, m_options), -1);
}

// Ctrl has its own table: 83 saves the tile when pressed alone but does nothing here.
TEST(EditorCtrlKeys, MapTheirCodes)
{
    EXPECT_EQ(EditorCtrlKey(66), EditorCtrlKeyAction::FocusBrowser);
    EXPECT_EQ(EditorCtrlKey(71), EditorCtrlKeyAction::ToggleGrid);
    EXPECT_EQ(EditorCtrlKey(78), EditorCtrlKeyAction::ToggleNonCopied);
    EXPECT_EQ(EditorCtrlKey(67), EditorCtrlKeyAction::Copy);
    EXPECT_EQ(EditorCtrlKey(86), EditorCtrlKeyAction::Paste);
    EXPECT_EQ(EditorCtrlKey(83), EditorCtrlKeyAction::None);
}

// Each call also puts the scroll position back to 0, so an offset from an earlier layout cannot
// outlast a change of size.
TEST_F(EditorInteractionTest, FormatEditScrEnablesScrollingOnlyWhenTheCanvasDoesNotFit)
{
    m_canvas.ScrollX = 12;
    m_canvas.ScrollY = 7;
    EditorScrollLayout layout = FormatEditScr(m_ws, m_canvas, 17);
    EXPECT_EQ(m_canvas.ScrollX, 0);
    EXPECT_EQ(m_canvas.ScrollY, 0);
    EXPECT_FALSE(layout.HsbEnabled);
    EXPECT_FALSE(layout.VsbEnabled);
    // The maximum is an empty optional while the bar is disabled, which is different from a
    // maximum of 0.
    EXPECT_FALSE(layout.HsbMax);
    EXPECT_EQ(layout.FitLeft, 384);
    EXPECT_EQ(layout.FitTop, 384);

    m_canvas.Window.Resize(300, 200);
    layout = FormatEditScr(m_ws, m_canvas, 16);
    EXPECT_TRUE(layout.HsbEnabled);
    EXPECT_TRUE(layout.VsbEnabled);
    // With a bar of 16, a width of 300 leaves 284, of which 283 count as visible, so the bar runs
    // to 384 - 283 = 101. The height works the same way: 200 - 16 - 1 = 183 and a maximum of 201.
    EXPECT_EQ(layout.HsbMax, std::optional<int>(384 - 283));
    EXPECT_EQ(layout.VsbMax, std::optional<int>(384 - 183));
    EXPECT_EQ(layout.HsbTop, 184);
    EXPECT_EQ(layout.HsbWidth, 284);
    EXPECT_EQ(layout.VsbLeft, 284);
    EXPECT_EQ(layout.VsbHeight, 184);
    EXPECT_EQ(layout.FitLeft, 283);
    EXPECT_EQ(layout.FitTop, 183);
}

// The canvas takes 384 each way at zoom 3, which leaves 25 for the rest of the width and 45 for
// the rest of the height.
TEST_F(EditorInteractionTest, FitSizeHoldsTheCanvasWithBarsAndFrame)
{
    EXPECT_EQ(FitWindowSize(m_ws).Width, 409);
    EXPECT_EQ(FitWindowSize(m_ws).Height, 429);
}

// The drop point chooses the slot, not the selection, which stays at (5, 5). The point (40, 30) is
// column 1, row 1, so slot 17, whose unbound tile is replaced.
TEST_F(EditorInteractionTest, ABrowserTileDroppedOnTheCanvasLandsInTheSlotUnderIt)
{
    OpenNewRom(4096);
    m_ws.EditorSelection = { 5, 5 };
    BindSlot(17, SlotUnbound, 9);
    EXPECT_TRUE(DragToEditor(m_ws, m_prompter, m_canvas, m_options, 40, 30, 256));
    EXPECT_EQ(m_ws.EditorSlots[17].Address, 256);
    // At one byte per pixel, pixel 1 of the tile at 256 is ROM byte 257, which is (257 * 7 + 4) &
    // 0xFF = 11.
    EXPECT_EQ(m_ws.EditorSlots[17].Pixels[1], testing::RomByte(257));
    EXPECT_EQ(m_ws.EditorSelection, (CellPosition { 5, 5 }));
    EXPECT_EQ(m_canvas.Window.GetPixel(At(1, 1), At(1, 0)), m_ws.Palette[testing::RomByte(257)]);

    // Scrolled by one slot, the same window point is canvas x 64, which is column 2 and so slot
    // 18.
    m_canvas.ScrollX = 24;
    EXPECT_TRUE(DragToEditor(m_ws, m_prompter, m_canvas, m_options, 40, 30, 320));
    EXPECT_EQ(m_ws.EditorSlots[18].Address, 320);
}

// The first point is beside the canvas but inside the window, the second below the window; neither
// may bind a slot to the address.
TEST_F(EditorInteractionTest, ADropBesideTheCanvasLoadsNothing)
{
    OpenNewRom(4096);
    EXPECT_FALSE(DragToEditor(m_ws, m_prompter, m_canvas, m_options, 390, 10, 256));
    EXPECT_FALSE(DragToEditor(m_ws, m_prompter, m_canvas, m_options, 10, 402, 256));
    EXPECT_FALSE(AddressInEditor(m_ws, 256));
}

// Slot 100 already holds the tile at 256. The drop shows one message, returns false and must not
// clear slot 0 on the way, since its pixels would be lost.
TEST_F(EditorInteractionTest, ADroppedTileAlreadyInTheEditorLeavesTheTargetAsItWas)
{
    OpenNewRom(4096);
    BindSlot(100, 256, 1);
    BindSlot(0, 512, 4); // unsaved pixels of another tile
    m_prompter.Answer(kAnswerOk);
    EXPECT_FALSE(DragToEditor(m_ws, m_prompter, m_canvas, m_options, 5, 5, 256));
    EXPECT_EQ(m_ws.EditorSlots[0].Address, 512);
    EXPECT_EQ(m_ws.EditorSlots[0].Pixels[0], 4);
    EXPECT_EQ(m_prompter.Messages.size(), 1u);
}

TEST_F(EditorInteractionTest, CopyingATileAlreadyInTheEditorKeepsTheTargetSlot)
{
    OpenNewRom(4096);
    BindSlot(100, 0, 1); // the browser's selected tile, at address 0
    BindSlot(0, 512, 4);
    m_ws.EditorSelection = { 0, 0 };
    m_prompter.Answer(kAnswerOk);
    EXPECT_FALSE(CopyToEditor(m_ws, m_prompter));
    EXPECT_EQ(m_ws.EditorSlots[0].Address, 512);
    EXPECT_EQ(m_ws.EditorSlots[0].Pixels[0], 4);
    EXPECT_EQ(m_ws.EditorSelection.Column, 1); // the selection moves on all the same
    EXPECT_EQ(m_prompter.Messages.size(), 1u);
}

// Lays out a browser of 8 cells across and 16 down at zoom 3, 24 window pixels to a cell. MainRows
// is the count across and MainLines the count down.
class DragToBrowserTest : public testing::EditorFixture {
protected:
    void SetUp() override
    {
        // Must come first: it resets the workspace and clears the slots, which would undo the
        // values set below.
        EditorFixture::SetUp();
        m_ws.MainZoom = 3;
        m_ws.MainRows = 8;
        m_ws.MainLines = 16;
        m_ws.EditorSelection = { 2, 0 };
        for (int i = 0; i < 64; ++i)
            m_ws.EditorSlots[2].Pixels[i] = static_cast<uint8_t>(255 - i);
        // Without an address of its own, the slot can reach the ROM only at the place given by the
        // drop point.
        m_ws.EditorSlots[2].Address = SlotUnbound;
    }
    std::string SlotBytes() const
    {
        // Matches the bytes in the file because the fixture's mode stores one byte per pixel.
        const auto& pixels = m_ws.EditorSlots[2].Pixels;
        return std::string(pixels.begin(), pixels.end());
    }
    // The browser area is 209 wide although its 8 cells cover only 192, which leaves a strip
    // inside the area but beside the grid.
    WriteOutcome Drop(int x, int y, bool saveWarningOn = false)
    {
        return DragToBrowser(m_ws, m_prompter, saveWarningOn, x, y, 209, 384);
    }
};

TEST_F(DragToBrowserTest, WritesTheSelectedSlotOverTheCellUnderThePoint)
{
    const std::string path = MakeRom(8192);
    OpenRom(path);
    m_ws.BrowserAddress = 1024;
    // Column 2, row 1: cell 10.
    EXPECT_EQ(Drop(50, 30), WriteOutcome::Written);
    const std::string bytes = FileBytes(path);
    // Row 1 * 8 + column 2 = cell 10, and 10 * 64 = 640 bytes past the browser's address. The
    // bytes just before and after these 64 must keep their ROM values.
    EXPECT_EQ(bytes.substr(1024 + 640, 64), SlotBytes());
    EXPECT_EQ(bytes[1024 + 639], static_cast<char>(testing::RomByte(1024 + 639)));
    EXPECT_EQ(bytes[1024 + 704], static_cast<char>(testing::RomByte(1024 + 704)));
}

TEST_F(DragToBrowserTest, PointsBesideTheGridWriteNothing)
{
    const std::string path = MakeRom(8192);
    OpenRom(path);
    EXPECT_EQ(Drop(-1, 30), WriteOutcome::NotWritten);
    EXPECT_EQ(Drop(210, 30), WriteOutcome::NotWritten);
    EXPECT_EQ(Drop(200, 30), WriteOutcome::NotWritten); // column 8 of 8
    // The second ROM is generated from the same formula, so equal contents mean that not one byte
    // was changed.
    EXPECT_EQ(FileBytes(path), FileBytes(MakeRom(8192, "same.bin")));
}

// Row 31 * 32 + column 31 = cell 1023, and 1023 * 64 = 65472, an offset too large for a signed
// 16-bit integer.
TEST_F(DragToBrowserTest, TheLastCellOfA32By32BrowserIs65472BytesOn)
{
    const std::string path = MakeRom(70000);
    OpenRom(path);
    m_ws.MainZoom = 2;
    m_ws.MainRows = 32;
    m_ws.MainLines = 32;
    EXPECT_EQ(DragToBrowser(m_ws, m_prompter, false, 31 * 16 + 1, 31 * 16 + 1, 512, 512),
        WriteOutcome::Written);
    EXPECT_EQ(FileBytes(path).substr(65472, 64), SlotBytes());
}

// With the save warning on, the user is asked first; the answer No gives NotWritten, the same
// outcome as a drop beside the grid.
TEST_F(DragToBrowserTest, ARefusedWriteChangesNothing)
{
    const std::string path = MakeRom(8192);
    OpenRom(path);
    m_prompter.Answer(kAnswerNo);
    EXPECT_EQ(Drop(50, 30, true), WriteOutcome::NotWritten);
    EXPECT_EQ(m_prompter.Messages.at(0).Title, "Save?");
    EXPECT_EQ(FileBytes(path), FileBytes(MakeRom(8192, "same.bin")));
}

TEST_F(DragToBrowserTest, AFailedWriteIsReportedAndNotDone)
{
    const std::string path = MakeRom(8192);
    // The handle is opened for reading only, so the write itself fails. The outcome is Failed
    // rather than NotWritten, and the user sees one message.
    OpenRom(path, AccessMode::Read);
    m_prompter.Answer(kAnswerOk);
    EXPECT_EQ(Drop(50, 30), WriteOutcome::Failed);
    ASSERT_EQ(m_prompter.Messages.size(), 1u);
    EXPECT_EQ(m_prompter.Messages[0].Title, "Could not write to file");
    EXPECT_EQ(m_prompter.Messages[0].Flags, kMbExclamation);
    EXPECT_EQ(FileBytes(path), FileBytes(MakeRom(8192, "same.bin")));
}

// Finish says whether the steps that follow a plain key, such as redrawing the selection box, are
// due.
struct ModifierCase {
    int Code;
    int Modifiers;
    EditorKeyAction Action;
    EditorCtrlKeyAction CtrlAction;
    bool Finish;
};

class EditorKeyModifiers : public testing::EditorFixture,
                           public ::testing::WithParamInterface<ModifierCase> { };

TEST_P(EditorKeyModifiers, PickTheCommandTable)
{
    const ModifierCase& c = GetParam();
    const EditorKeyCommand command = HandleEditorKey(m_ws, c.Code, c.Modifiers);
    EXPECT_EQ(command.Action, c.Action);
    EXPECT_EQ(command.CtrlAction, c.CtrlAction);
    EXPECT_EQ(command.Finish, c.Finish);
}

// A plain key sets Finish even when it has no command, as G shows. Ctrl alone selects the Ctrl
// table and clears Finish; Shift, Alt or Ctrl with Shift select neither table, so S with Shift
// does not save.
INSTANTIATE_TEST_SUITE_P(Keys, EditorKeyModifiers,
    ::testing::Values(
        ModifierCase { kKeyS, 0, EditorKeyAction::SaveTile, EditorCtrlKeyAction::None, true },
        ModifierCase { kKeyG, 0, EditorKeyAction::None, EditorCtrlKeyAction::None, true },
        ModifierCase {
            kKeyG, kCtrlMask, EditorKeyAction::None, EditorCtrlKeyAction::ToggleGrid, false },
        ModifierCase { kKeyS, kCtrlMask, EditorKeyAction::None, EditorCtrlKeyAction::None, false },
        ModifierCase { kKeyG, kCtrlMask | kShiftMask, EditorKeyAction::None,
            EditorCtrlKeyAction::None, false },
        ModifierCase { kKeyS, kShiftMask, EditorKeyAction::None, EditorCtrlKeyAction::None, false },
        ModifierCase { kKeyS, kAltMask, EditorKeyAction::None, EditorCtrlKeyAction::None, false }));

} // namespace
} // namespace mosak
