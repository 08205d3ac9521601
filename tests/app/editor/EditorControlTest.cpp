#include "tests/app/editor/EditorWindowFixture.h"

#include "app/editor/TileControl.h"
#include "app/shell/MainForm.h"
#include "lib/editor/EditorSlots.h"

#include <QAction>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QScrollBar>

namespace mosak {
namespace {

using testing::EditorWindowFixture;

class EditorControlTest : public EditorWindowFixture {
protected:
    // Reads the tile at an address into a slot and then redraws, so that canvas and slot agree
    // before the test goes on.
    void Bind(int slot, int32_t address)
    {
        ASSERT_TRUE(LoadSlotFromFile(*Ws, Ask, address, slot));
        EditorWindow()->RedrawEditor();
    }

    // A pixel no drawing of the canvas would leave there.
    static constexpr Color kMarker = MakeColor(1, 2, 3);
    void Mark() { EditorWindow()->Canvas().Window.SetPixel(5, 5, kMarker); }
    bool Marked() { return Canvas().GetPixel(5, 5) == kMarker; }
};

TEST_F(EditorControlTest, ButtonsCarryTheirNamesTooltipsAndStartStates)
{
    // Toggle says whether the button stays down when pressed, and Down whether it starts that way.
    // The zoom tips are the reverse of the button names.
    struct Case {
        const char* Name;
        const char* Tip;
        bool Toggle;
        bool Down;
    };
    const Case cases[] = {
        { "fbnSelect", "Switch to 'Select' mode", true, true },
        { "fbnPaint", "Switch to 'Paint' mode", true, false },
        { "fbnFill", "Switch to 'Fill' mode", true, false },
        { "fbnSaveEdit", "Save all tiles to file", false, false },
        { "fbnReload", "Reload all tiles", false, false },
        { "fbnEditClear", "Clear all tiles", false, false },
        { "fbnEditZoomOut", "Zoom in", false, false },
        { "fbnEditZoomIn", "Zoom out", false, false },
        { "fbnEditorGrid", "Grid on/off", true, true },
        { "fbnNonCopied", "Show/hide noncopied tiles", true, false },
    };
    Start();
    EXPECT_EQ(Form->EditorControlWindow()->windowTitle().toStdString(), "Editor Control");
    for (const Case& c : cases) {
        FlatButton* button = PanelButton(c.Name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->toolTip().toStdString(), c.Tip) << c.Name;
        EXPECT_EQ(button->isCheckable(), c.Toggle) << c.Name;
        EXPECT_EQ(button->isChecked(), c.Down) << c.Name;
    }
    EXPECT_EQ(Ws->EditorTool, 0);
}

// The buttons choose the tool; the Editor menu's check marks follow
// (DesktopKeysTest checks them after every click).
TEST_F(EditorControlTest, ToolButtonsChooseTheToolAndTheMenusCheckMarks)
{
    Start();
    const char* const tools[] = { "fbnSelect", "fbnPaint", "fbnFill" };
    for (int tool : { 1, 2, 2, 0 }) {
        ClickPanel(tools[tool]);
        EXPECT_EQ(Ws->EditorTool, tool);
        for (int other = 0; other < 3; ++other)
            EXPECT_EQ(PanelButton(tools[other])->isChecked(), other == tool) << tools[other];
    }
    EXPECT_TRUE(Find<QAction>("mnuSelectMode")->isChecked());
    ClickPanel("fbnFill");
    EXPECT_FALSE(Find<QAction>("mnuSelectMode")->isChecked());
    EXPECT_TRUE(Find<QAction>("mnuFillMode")->isChecked());
}

TEST_F(EditorControlTest, SaveAllWritesTheBoundSlotsWithinTheFileAndCountsThem)
{
    StartWithRom(4096);
    Bind(0, 0);
    Bind(17, 512);
    Bind(2, 4096 - 16); // the file's last tile
    Ws->EditorSlots[0].Pixels[0] = 3;
    Ws->EditorSlots[17].Pixels[0] = 3;
    Ws->EditorSlots[2].Pixels[0] = static_cast<uint8_t>(Ws->EditorSlots[2].Pixels[0] ^ 3);
    const std::array<uint8_t, 64> lastTile = Ws->EditorSlots[2].Pixels;
    Ws->EditorSlots[3].Pixels.fill(3); // painted, but of no address
    Ws->EditorSlots[3].Address = SlotUnbound;

    Ask.Answer(kAnswerYes);
    ClickPanel("fbnSaveEdit");
    ASSERT_EQ(Ask.Messages.size(), 1u); // one question for the whole save
    EXPECT_EQ(StatusText("lblInfo"), "Saved 3 tiles to file");
    const std::vector<uint8_t> written = ReadFile(Rom);
    std::vector<uint8_t> expected = Original;
    expected[0] |= 0x80;
    expected[1] |= 0x80;
    expected[512] |= 0x80;
    expected[513] |= 0x80;
    ASSERT_EQ(written.size(), expected.size());
    EXPECT_TRUE(std::equal(written.begin(), written.end() - 16, expected.begin()));
    EXPECT_EQ(Decoded(4096 - 16), lastTile);

    // Reload all brings back what the file holds.
    Ws->EditorSlots[2].Pixels.fill(0);
    Ask.Answer(kAnswerYes);
    ClickPanel("fbnReload");
    EXPECT_EQ(Ask.Messages.back().Prompt, "Do you really want to reload all tiles?");
    EXPECT_EQ(Ws->EditorSlots[2].Pixels, lastTile);
    EXPECT_EQ(CanvasPixel(2, 0, 0, 0), Ws->Palette[lastTile[0]]);
    EXPECT_EQ(Ws->EditorSlots[3].Pixels[0], 3);
}

TEST_F(EditorControlTest, SaveAllWithoutAFileAsksNothingAndReportsNone)
{
    Start();
    ClickPanel("fbnSaveEdit");
    EXPECT_TRUE(Ask.Messages.empty());
    EXPECT_EQ(StatusText("lblInfo"), "Saved 0 tiles to file");
}

TEST_F(EditorControlTest, ReloadAndClearAnsweredNoChangeNothing)
{
    StartWithRom();
    Bind(4, 64);
    Form->Context().TileControl->LoadTile(4);
    Ws->EditorSlots[4].Pixels[0] = 3;
    Mark();
    Ask.Answer(kAnswerNo);
    ClickPanel("fbnReload");
    Ask.Answer(kAnswerNo);
    ClickPanel("fbnEditClear");
    EXPECT_EQ(Ask.Messages.back().Title, "Clear all tiles?");
    EXPECT_EQ(Ws->EditorSlots[4].Address, 64);
    EXPECT_EQ(Ws->EditorSlots[4].Pixels[0], 3);
    EXPECT_EQ(In<QLineEdit>("TileControl", "txtAddress")->text().toStdString(), "64");
    EXPECT_TRUE(Marked());

    Ask.Answer(kAnswerYes);
    ClickPanel("fbnEditClear");
    EXPECT_EQ(Ws->EditorSlots[4].Address, SlotNonCopied);
    EXPECT_EQ(In<QLineEdit>("TileControl", "txtAddress")->text().toStdString(), "n/a");
    EXPECT_EQ(CanvasPixel(4, 0, 0, 0), Ws->Palette[0]);
}

TEST_F(EditorControlTest, ZoomButtonsWorkTheOtherWayRoundFromTheirNames)
{
    Start();
    QScrollBar* across = EditorWindow()->HorizontalBar();
    // Scrolled away from zero so that the return to the left edge after zooming can be seen.
    across->setValue(10);
    ClickPanel("fbnEditZoomOut");
    EXPECT_EQ(Ws->MainEdZoom, 4);
    EXPECT_EQ(across->value(), 0);
    EXPECT_EQ(EditorWindow()->Canvas().ScrollX, 0);
    // The grid now runs every 32 pixels.
    EXPECT_EQ(Canvas().GetPixel(32, 40), Ws->GridColor);
    // From 4 down to 2 in two steps, and 2 is the lower limit.
    ClickPanel("fbnEditZoomIn");
    ClickPanel("fbnEditZoomIn");
    EXPECT_EQ(Ws->MainEdZoom, 2);

    // At the limits nothing changes and nothing is drawn.
    Mark();
    ClickPanel("fbnEditZoomIn");
    EXPECT_EQ(Ws->MainEdZoom, 2);
    // Set directly to reach the upper limit without many clicks. This draws nothing, so the marker
    // still counts afterwards.
    Ws->MainEdZoom = 30;
    ClickPanel("fbnEditZoomOut");
    EXPECT_EQ(Ws->MainEdZoom, 30);
    EXPECT_TRUE(Marked());
}

TEST_F(EditorControlTest, NonCopiedDisplayShowsEmptySlotsAndStopsThePaintTool)
{
    StartWithRom();
    QAction* item = Find<QAction>("mnuNonCopied");
    ClickPanel("fbnNonCopied");
    // The menu's check mark runs opposite to the button: off while the button is down, on again
    // once it is released.
    EXPECT_FALSE(item->isChecked());
    EXPECT_EQ(CanvasPixel(0, 0, 3, 3), Ws->EmptyColor);

    ClickPanel("fbnPaint");
    Ws->CurrentColor = 5;
    // The click is still tracked, as the position shows, but paints nothing. Pixel (2, 2) is
    // reported as 3 and 3 because the display counts from one.
    QTest::mouseClick(EditorArea(), Qt::LeftButton, Qt::NoModifier, EditorPixel(1, 0, 2, 2));
    EXPECT_EQ(Ws->EditorSlots[1].Address, SlotNonCopied);
    EXPECT_EQ(StatusText("lblPosition"), "X: 3   Y: 3");

    ClickPanel("fbnNonCopied");
    EXPECT_TRUE(item->isChecked());
    QTest::mouseClick(EditorArea(), Qt::LeftButton, Qt::NoModifier, EditorPixel(1, 0, 2, 2));
    // Painting an empty slot makes it unbound: it has pixels now but no address to be saved to.
    EXPECT_EQ(Ws->EditorSlots[1].Address, SlotUnbound);
    EXPECT_EQ(Ws->EditorSlots[1].Pixels[2 * 8 + 2], 5);
    EXPECT_EQ(CanvasPixel(1, 0, 2, 2), Ws->Palette[5]);
}

TEST_F(EditorControlTest, TogglesSetByCodeWaitForTheNextRedraw)
{
    Start();
    Panel()->SetGridToggle(false);
    // At zoom 3 a slot is 24 pixels wide, so x = 24 lies on a grid line while y = 30 lies between
    // two. The line stays visible until the redraw reads the toggle.
    EXPECT_EQ(Canvas().GetPixel(24, 30), Ws->GridColor);
    EditorWindow()->RedrawEditor();
    EXPECT_EQ(Canvas().GetPixel(24, 30), Ws->Palette[0]);
}

} // namespace
} // namespace mosak
