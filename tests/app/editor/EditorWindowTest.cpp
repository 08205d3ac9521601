/*
 * Drives the editor window through a started main window and checks what it shows: its start-up
 * canvas, its layout, its scrolling and how it answers the mouse. The tests change the window with
 * scroll values, resizes, menu actions or mouse events, then compare canvas pixels, status texts
 * and the shared workspace Ws with numbers worked out by hand. Those numbers rest on one geometry:
 * a slot is 24 pixels wide (8 tile pixels at zoom 3) and 16 slots make a canvas of 384 pixels.
 * Tests that read tile colours open a file first and load a slot from it.
 */
#include "tests/app/editor/EditorWindowFixture.h"

#include "app/core/Twips.h"
#include "app/shell/MainForm.h"
#include "lib/editor/EditorSlots.h"

#include <QAction>
#include <QMenu>
#include <QScrollBar>

namespace mosak {
namespace {

using testing::EditorWindowFixture;

class EditorWindowTest : public EditorWindowFixture {
protected:
    QScrollBar* Across() { return EditorWindow()->HorizontalBar(); }
    QScrollBar* Down() { return EditorWindow()->VerticalBar(); }
    QWidget* FitButton() { return In<QWidget>("Editor", "fbnFit"); }
    // The area inside the window frame. At the fitted size below, the window is 409 x 429 and this
    // is 401 x 401, so the frame takes 8 pixels across and 28 down.
    QSize Inner() { return EditorWindow()->widget()->size(); }
};

TEST_F(EditorWindowTest, ScrollBarsMoveOnePixelPerStep)
{
    Start();
    for (QScrollBar* bar : { Across(), Down() }) {
        EXPECT_EQ(bar->minimum(), 0);
        EXPECT_EQ(bar->singleStep(), 1);
        EXPECT_EQ(bar->pageStep(), 1);
    }
}

TEST_F(EditorWindowTest, StartsAsAnEmptyCanvasWithGridAndSelection)
{
    Start();
    EXPECT_EQ(EditorWindow()->windowTitle().toStdString(), "Editor");
    EXPECT_EQ(FitButton()->toolTip().toStdString(), "Resize the editor to fit all 16x16 tiles");
    // The default layout's size, in twips.
    EXPECT_EQ(EditorWindow()->size(), QSize(TwipsToPixelsX(3995), TwipsToPixelsY(3585)));
    const Surface& canvas = Canvas();
    // The sizes are asserted because the loops below take their bounds from the canvas and would
    // otherwise compare the wrong area.
    ASSERT_EQ(canvas.Width(), Inner().width());
    ASSERT_EQ(canvas.Height(), Inner().height());
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            // Later rules win: palette colour 0 is the background, grid lines lie on each multiple
            // of 24, and the selection covers the grid on the four edges of slot 0. Point (24, 10)
            // is thus selection colour, while (24, 30) is grid colour.
            Color expected = Ws->Palette[0];
            if (x % 24 == 0 || y % 24 == 0)
                expected = Ws->GridColor;
            if (((x == 0 || x == 24) && y <= 24) || ((y == 0 || y == 24) && x <= 24))
                expected = Ws->SelectionColor;
            // An assertion ends the test at the first wrong pixel instead of reporting one failure
            // for each.
            ASSERT_EQ(canvas.GetPixel(x, y), expected) << x << "," << y;
        }
    }
}

TEST_F(EditorWindowTest, LayoutLeavesRoomForTheFitButtonAndScrollsWhatDoesNotShow)
{
    Start();
    const QSize inner = Inner();
    EXPECT_EQ(FitButton()->geometry(), QRect(inner.width() - 17, inner.height() - 17, 17, 17));
    EXPECT_TRUE(Across()->isEnabled());
    EXPECT_TRUE(Down()->isEnabled());
    // The range is the part of the 384-pixel canvas that does not fit beside the 17-pixel strip.
    // An inner width of 217, for instance, would show 200 pixels and leave a maximum of 184.
    EXPECT_EQ(Across()->maximum(), 384 - (inner.width() - 17));
    EXPECT_EQ(Down()->maximum(), 384 - (inner.height() - 17));
    EXPECT_EQ(Across()->geometry(), QRect(0, inner.height() - 17, inner.width() - 17, 17));
    EXPECT_EQ(Down()->geometry(), QRect(inner.width() - 17, 0, 17, inner.height() - 17));

    // Resize fits the whole canvas: 409 x 429 pixels at zoom 3.
    Find<QAction>("mnuResize")->trigger();
    EXPECT_EQ(EditorWindow()->size(), QSize(409, 429));
    // With the strip added to the canvas nothing is left to scroll: 384 - (401 - 17) = 0, which is
    // why both bars are disabled.
    EXPECT_EQ(Inner(), QSize(384 + 17, 384 + 17));
    EXPECT_FALSE(Across()->isEnabled());
    EXPECT_FALSE(Down()->isEnabled());
    EXPECT_EQ(Canvas().Width(), 401);
    // Nothing is left beside the canvas but the grey strip.
    EXPECT_EQ(Canvas().GetPixel(390, 100), MakeColor(172, 172, 172));
}

TEST_F(EditorWindowTest, WindowKeepsTwoThousandTwipsEachWay)
{
    Start();
    // Both sides are below the minimum, so one call checks that width and height are each raised
    // to it.
    EditorWindow()->resize(50, 40);
    EXPECT_EQ(EditorWindow()->size(), QSize(TwipsToPixelsX(2000), TwipsToPixelsY(2000)));
    EXPECT_EQ(Canvas().Width(), Inner().width());
}

TEST_F(EditorWindowTest, ScrollBarsMoveTheCanvas)
{
    StartWithRom();
    ASSERT_TRUE(LoadSlotFromFile(*Ws, Ask, 48, 1));
    EditorWindow()->RedrawEditor();
    // Setting the values stands for scrolling by hand: 24 moves the view by one whole slot, 2 by
    // less than one zoomed pixel. The status line counts from 1, so pixel (4, 1) reads "X: 5   Y:
    // 2".
    Across()->setValue(24);
    Down()->setValue(2);
    // Window point (1 + 3 * 4, 1) is canvas point (37, 3): slot 1, pixel (4, 1).
    EXPECT_EQ(Canvas().GetPixel(13, 1), Ws->Palette[Decoded(48)[8 + 4]]);
    Mouse(EditorArea(), QEvent::MouseMove, QPoint(13, 1), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(StatusText("lblPosition"), "X: 5   Y: 2");
    EXPECT_EQ(StatusText("lblColor"), "Color " + std::to_string(Decoded(48)[8 + 4]));
}

TEST_F(EditorWindowTest, PressReportsPixelAndColorOfTheSlotUnderThePointer)
{
    StartWithRom();
    ASSERT_TRUE(LoadSlotFromFile(*Ws, Ask, 32, 1));
    // Point (40, 10) lies in the second slot: (40 - 24) / 3 = 5 and 10 / 3 = 3, both rounded down.
    // That is index 3 * 8 + 5 in the tile and "X: 6   Y: 4" in the status line.
    QTest::mouseClick(EditorArea(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 10));
    EXPECT_EQ(Ws->EditorSelection, (CellPosition { 1, 0 }));
    EXPECT_EQ(StatusText("lblPosition"), "X: 6   Y: 4");
    EXPECT_EQ(StatusText("lblColor"), "Color " + std::to_string(Decoded(32)[3 * 8 + 5]));
    // Off the drawing area the status line stays as it was.
    Mouse(EditorArea(), QEvent::MouseMove, QPoint(-3, 10), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(StatusText("lblPosition"), "X: 6   Y: 4");
}

TEST_F(EditorWindowTest, RightButtonPicksTheColorOrOpensTheEditorMenu)
{
    StartWithRom();
    ASSERT_TRUE(LoadSlotFromFile(*Ws, Ask, 32, 0));
    const uint8_t picked = Decoded(32)[2 * 8 + 2];
    // The active tool decides what the right button does: with paint it takes the colour under the
    // pointer and opens no menu, with select the same click opens the menu.
    ClickPanel("fbnPaint");
    QTest::mouseClick(EditorArea(), Qt::RightButton, Qt::NoModifier, EditorPixel(0, 0, 2, 2));
    EXPECT_EQ(Ws->CurrentColor, picked);
    EXPECT_FALSE(Form->EditorMenu()->isVisible());

    ClickPanel("fbnSelect");
    QTest::mouseClick(EditorArea(), Qt::RightButton, Qt::NoModifier, EditorPixel(0, 0, 2, 2));
    QMenu* menu = Form->EditorMenu();
    EXPECT_TRUE(menu->isVisible());
    // Closing the menu brings the windows in line with the toggles again.
    Form->EditorToggle()->setChecked(false);
    menu->hide();
    EXPECT_FALSE(EditorWindow()->isVisible());
}

} // namespace
} // namespace mosak
