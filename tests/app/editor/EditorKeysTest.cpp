/*
 * Sends key presses to the editor's widget, and a few to the browser, then checks what they did to
 * the selection, zoom, toggles, keyboard focus and the file on disk. Tests fill slots straight
 * from the file instead of by mouse, and hand a slot to the tile tool before using the tool's
 * letters. A key that writes asks first, so its answer is set before the key is sent. Results are
 * read from the workspace, the canvas, the tool's address box and the file itself.
 */
#include "tests/app/editor/EditorWindowFixture.h"

#include "app/browser/BrowserControl.h"
#include "app/editor/TileControl.h"
#include "app/shell/MainForm.h"
#include "lib/editor/EditorSlots.h"

#include <QAction>
#include <QLineEdit>
#include <QMdiSubWindow>

namespace mosak {
namespace {

using testing::EditorWindowFixture;

class EditorKeysTest : public EditorWindowFixture {
protected:
    // The event goes to the editor's widget by name, whatever holds the focus, so a letter sent
    // after typing in the address box is not typed into the box.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(EditorWindow()->widget(), key, modifiers);
    }
    void Keypad(Qt::Key key) { Key(key, Qt::KeypadModifier); }

    // Binds a slot to the tile at address, as the browser's copy does.
    void Bind(int slot, int32_t address)
    {
        // A failed assertion here leaves only this helper: the redraw is skipped, the test is
        // marked failed, but its remaining lines still run.
        ASSERT_TRUE(LoadSlotFromFile(*Ws, Ask, address, slot));
        EditorWindow()->RedrawEditor();
    }

    std::string ToolAddress()
    {
        return In<QLineEdit>("TileControl", "txtAddress")->text().toStdString();
    }
    QWidget* FocusedWindow() { return Form->focusWidget(); }
};

TEST_F(EditorKeysTest, KeypadMovesTheSelectionWithinTheSlotsAndHandsItToTheTileTool)
{
    struct Case {
        CellPosition From;
        Qt::Key Key;
        CellPosition To;
    };
    // The right, left, down and up keys each get a free step and a step against the edge, where
    // the selection must stay. Key 7 jumps to the first slot, not one step diagonally. It has to
    // come last, because the checks after the loop start from (0, 0).
    const Case cases[] = {
        { { 0, 0 }, Qt::Key_6, { 1, 0 } },
        { { 15, 0 }, Qt::Key_6, { 15, 0 } },
        { { 3, 2 }, Qt::Key_4, { 2, 2 } },
        { { 0, 5 }, Qt::Key_4, { 0, 5 } },
        { { 3, 2 }, Qt::Key_2, { 3, 3 } },
        { { 3, 15 }, Qt::Key_2, { 3, 15 } },
        { { 3, 2 }, Qt::Key_8, { 3, 1 } },
        { { 3, 0 }, Qt::Key_8, { 3, 0 } },
        { { 9, 9 }, Qt::Key_7, { 0, 0 } },
    };
    StartWithRom();
    // Slot 1 is the only one bound, so the address box reads 1000 when the selection reaches it
    // and n/a when it goes back to slot 0.
    Bind(1, 1000);
    for (const Case& c : cases) {
        Ws->EditorSelection = c.From;
        Keypad(c.Key);
        EXPECT_EQ(Ws->EditorSelection, c.To) << c.From.Column << "," << c.From.Row;
    }
    // Modifiers other than Ctrl alone make no selection key.
    Key(Qt::Key_6, Qt::KeypadModifier | Qt::ShiftModifier);
    EXPECT_EQ(Ws->EditorSelection, (CellPosition { 0, 0 }));
    Keypad(Qt::Key_6);
    EXPECT_EQ(ToolAddress(), "1000");
    // The box is drawn at the new place; a key that moves nothing still draws it.
    EXPECT_EQ(Canvas().GetPixel(1 * 24, 5), Ws->SelectionColor);
    Keypad(Qt::Key_4);
    EXPECT_EQ(ToolAddress(), "n/a");
    Keypad(Qt::Key_4);
    EXPECT_EQ(Ws->EditorSelection, (CellPosition { 0, 0 }));
    EXPECT_EQ(Canvas().GetPixel(0, 5), Ws->SelectionColor);
}

TEST_F(EditorKeysTest, KeypadPlusAndMinusZoomWithinTheLimits)
{
    // Zoom starts at 3: one step up gives 4, two down give 2, and a third down stays at the lower
    // limit.
    StartWithRom();
    Keypad(Qt::Key_Plus);
    EXPECT_EQ(Ws->MainEdZoom, 4);
    Keypad(Qt::Key_Minus);
    Keypad(Qt::Key_Minus);
    EXPECT_EQ(Ws->MainEdZoom, 2);
    Keypad(Qt::Key_Minus);
    EXPECT_EQ(Ws->MainEdZoom, 2);
    Ws->MainEdZoom = 30;
    Keypad(Qt::Key_Plus);
    EXPECT_EQ(Ws->MainEdZoom, 30);
    // The same keys off the keypad do nothing.
    Ws->MainEdZoom = 3;
    Key(Qt::Key_Plus);
    EXPECT_EQ(Ws->MainEdZoom, 3);
}

TEST_F(EditorKeysTest, CtrlGAndCtrlNTurnTheTogglesOverAndRedraw)
{
    StartWithRom();
    FlatButton* grid = PanelButton("fbnEditorGrid");
    FlatButton* nonCopied = PanelButton("fbnNonCopied");
    QAction* item = Find<QAction>("mnuNonCopied");
    ASSERT_TRUE(grid->isChecked());
    ASSERT_TRUE(item->isChecked());
    // A grid line between slots 0 and 1 of the empty canvas.
    EXPECT_EQ(Canvas().GetPixel(24, 30), Ws->GridColor);
    Key(Qt::Key_G, Qt::ControlModifier);
    EXPECT_FALSE(grid->isChecked());
    // Row 30 lies in the second row of slots at 24 pixels a slot, below the selected slot 0, so
    // the selection box does not decide this colour.
    EXPECT_EQ(Canvas().GetPixel(24, 30), Ws->Palette[0]);

    // Button and menu item show opposite states of one setting: with the button down and the item
    // unticked, slots without a tile take the empty colour. Point (30, 30) is inside slot 17, six
    // pixels from its left and top edges.
    Key(Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(nonCopied->isChecked());
    EXPECT_FALSE(item->isChecked());
    EXPECT_EQ(Canvas().GetPixel(30, 30), Ws->EmptyColor);
    Key(Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(item->isChecked());
    EXPECT_EQ(Canvas().GetPixel(30, 30), Ws->Palette[0]);
}

TEST_F(EditorKeysTest, SpaceAndCtrlBHandTheKeyboardOn)
{
    StartWithRom();
    EditorWindow()->GiveFocus();
    Key(Qt::Key_Space);
    EXPECT_EQ(FocusedWindow(), Panel());
    EditorWindow()->GiveFocus();
    Key(Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(FocusedWindow(), Form->Context().Browser);
}

TEST_F(EditorKeysTest, LettersAndKeypadRunTheTileToolsCommands)
{
    StartWithRom();
    Bind(0, 160);
    // Slot 1 is a bystander: it must still hold the tile at 16 after slot 0 is cleared.
    Bind(1, 16);
    const auto tile = Decoded(160);
    TileControl* tool = Form->Context().TileControl;
    tool->LoadTile(0);

    Keypad(Qt::Key_Slash); // flip across
    for (int pixel = 0; pixel < 64; ++pixel)
        ASSERT_EQ(Ws->EditorSlots[0].Pixels[pixel], tile[(pixel / 8) * 8 + 7 - pixel % 8]);
    // A second flip undoes the first, so the next command is again compared with the untouched
    // tile.
    Keypad(Qt::Key_Slash);
    Keypad(Qt::Key_Asterisk); // flip upside down
    for (int pixel = 0; pixel < 64; ++pixel)
        ASSERT_EQ(Ws->EditorSlots[0].Pixels[pixel], tile[(7 - pixel / 8) * 8 + pixel % 8]);
    Keypad(Qt::Key_Asterisk);
    Keypad(Qt::Key_9); // a quarter turn anticlockwise: new (x, y) is old (7 - y, x)
    for (int pixel = 0; pixel < 64; ++pixel)
        ASSERT_EQ(Ws->EditorSlots[0].Pixels[pixel], tile[(pixel % 8) * 8 + 7 - pixel / 8]);
    // New (0, 0) comes from old (7, 0), which is index 7; the canvas must show it too, not just
    // the slot.
    EXPECT_EQ(CanvasPixel(0, 0, 0, 0), Ws->Palette[tile[7]]);

    Key(Qt::Key_R); // reload from 160
    EXPECT_EQ(Ws->EditorSlots[0].Pixels, tile);

    // S writes the slot back to its address; the painted pixel shows in the file.
    Ws->EditorSlots[0].Pixels[0] = static_cast<uint8_t>(tile[0] ^ 1);
    Ask.Answer(kAnswerYes);
    Key(Qt::Key_S);
    std::vector<uint8_t> expected = Original;
    // Flipping bit 0 of the first pixel's colour changes the low plane only. That plane's row 0 is
    // the byte at 160, and the leftmost pixel is its top bit, 0x80.
    expected[160] ^= 0x80;
    EXPECT_EQ(ReadFile(Rom), expected);

    Key(Qt::Key_D); // clear
    EXPECT_EQ(Ws->EditorSlots[0].Address, SlotNonCopied);
    EXPECT_EQ(ToolAddress(), "n/a");
    EXPECT_EQ(Ws->EditorSlots[1].Address, 16);
}

TEST_F(EditorKeysTest, CAndACopyTheSlotOverTheBrowserSelectionOrTheTypedAddress)
{
    StartWithRom();
    Bind(0, 160);
    Form->Context().TileControl->LoadTile(0);
    QTest::mouseClick(BrowserArea(), Qt::LeftButton, Qt::NoModifier, BrowserCell(1, 0));
    Ask.Answer(kAnswerYes);
    Key(Qt::Key_C);
    std::vector<uint8_t> expected = Original;
    // Browser cell (1, 0) is the tile at 16, so bytes 16 to 31 take the slot's tile.
    std::copy_n(Original.begin() + 160, 16, expected.begin() + 16);
    EXPECT_EQ(ReadFile(Rom), expected);

    QLineEdit* box = In<QLineEdit>("TileControl", "txtAddress");
    box->selectAll();
    QTest::keyClicks(box, "320");
    ASSERT_EQ(box->text().toStdString(), "320");
    Ask.Answer(kAnswerYes);
    Key(Qt::Key_A);
    // The expected bytes keep the earlier change at 16, so this also shows that the second write
    // left the first in place.
    std::copy_n(Original.begin() + 160, 16, expected.begin() + 320);
    EXPECT_EQ(ReadFile(Rom), expected);
    EXPECT_EQ(Ws->EditorSlots[0].Address, 160);
}

TEST_F(EditorKeysTest, BrowserEnterCopiesAndCtrlEGivesTheEditorTheKeyboard)
{
    StartWithRom();
    Browser* browser = Form->Context().Browser;
    QTest::mouseClick(BrowserArea(), Qt::LeftButton, Qt::NoModifier, BrowserCell(2, 3));
    QTest::keyClick(browser, Qt::Key_Return);
    // Cell (2, 3) is tile 8 * 3 + 2 = 26, at byte 416. The copy also moves the editor selection
    // one slot on.
    EXPECT_EQ(Ws->EditorSlots[0].Address, (8 * 3 + 2) * 16);
    EXPECT_EQ(Ws->EditorSelection, (CellPosition { 1, 0 }));
    EXPECT_EQ(CanvasPixel(0, 0, 1, 1), Ws->Palette[Decoded((8 * 3 + 2) * 16)[9]]);

    browser->setFocus();
    QTest::keyClick(browser, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(FocusedWindow(), EditorWindow()->widget());

    // With the editor hidden the keyboard stays with the browser.
    Form->SetGroupToggles(true, false, true);
    // The first Ctrl+E took the focus away, so the browser must get it back before the refusal can
    // be seen.
    browser->setFocus();
    QTest::keyClick(browser, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(FocusedWindow(), browser);
}

} // namespace
} // namespace mosak
