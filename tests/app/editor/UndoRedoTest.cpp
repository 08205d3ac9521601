#include "app/palette/PaletteControl.h"
#include "app/shell/ChangeMarks.h"
#include "app/shell/MainMenus.h"
#include "app/shell/Shell.h"
#include "tests/app/editor/EditorWindowFixture.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>

#include <fstream>

namespace mosak {
namespace {

using testing::EditorWindowFixture;

class UndoRedoTest : public EditorWindowFixture {
protected:
    QAction* Item(const char* name) { return Form->EditorMenu()->findChild<QAction*>(name); }

    std::array<uint8_t, 64> SlotPixels(int slot) const { return Ws->EditorSlots[slot].Pixels; }

    // The keys go to whichever window has the focus; the browser's unless
    // another is named.
    void Keys(QKeySequence keys, QWidget* target = nullptr)
    {
        if (!target)
            target = Form->Context().Browser;
        target->activateWindow();
        target->setFocus();
        QTest::keySequence(target, keys);
        QApplication::processEvents();
    }
};

// Copy a tile, paint one pixel, save all; undo twice and both the file and
// the canvas are as they were; redo brings both back.
TEST_F(UndoRedoTest, PaintAndSaveAllAreUndoneAndRedone)
{
    StartWithRom();
    ASSERT_FALSE(Item("mnuUndo")->isEnabled());
    QTest::mouseDClick(BrowserArea(), Qt::LeftButton, Qt::NoModifier, BrowserCell(1, 0));
    const std::array<uint8_t, 64> loaded = SlotPixels(0);
    QTest::mouseClick(In<SurfaceView>("PaletteControl", "picColor"), Qt::LeftButton, Qt::NoModifier,
        QPoint(3 * 24 + 4, 4));
    ClickPanel("fbnPaint");
    QTest::mouseClick(EditorArea(), Qt::LeftButton, Qt::NoModifier, EditorPixel(0, 0, 2, 1));
    ASSERT_EQ(SlotPixels(0)[8 + 2], 3);
    const std::array<uint8_t, 64> painted = SlotPixels(0);
    Ask.Answer(kAnswerYes);
    ClickPanel("fbnSaveEdit");
    const std::vector<uint8_t> saved = ReadFile(Rom);
    ASSERT_NE(saved, Original);
    EXPECT_TRUE(Item("mnuUndo")->isEnabled());
    EXPECT_FALSE(Item("mnuRedo")->isEnabled());

    Ask.Answer(kAnswerYes); // writing the old bytes back is a write too
    Keys(QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(Ask.Messages.back().Title, "Save?");
    EXPECT_EQ(ReadFile(Rom), Original);
    EXPECT_EQ(SlotPixels(0), painted);
    EXPECT_EQ(StatusText("lblInfo"), "Undone: save all");
    // The browser shows the file as it is again.
    EXPECT_EQ(BrowserPixel(1, 0, 2, 1), Ws->Palette[Decoded(16)[8 + 2]]);

    Keys(QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(SlotPixels(0), loaded);
    EXPECT_EQ(CanvasPixel(0, 0, 2, 1), Ws->Palette[loaded[8 + 2]]);
    EXPECT_EQ(StatusText("lblInfo"), "Undone: paint in slot 0");
    EXPECT_EQ(ReadFile(Rom), Original);

    Keys(QKeySequence(Qt::CTRL | Qt::Key_Y));
    EXPECT_EQ(SlotPixels(0), painted);
    EXPECT_EQ(CanvasPixel(0, 0, 2, 1), Ws->Palette[3]);
    EXPECT_EQ(StatusText("lblInfo"), "Redone: paint in slot 0");
    Ask.Answer(kAnswerYes);
    Keys(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    EXPECT_EQ(ReadFile(Rom), saved);
    EXPECT_EQ(BrowserPixel(1, 0, 2, 1), Ws->Palette[3]);
    EXPECT_FALSE(Item("mnuRedo")->isEnabled());

    // Back to the start: the copy into the slot goes as well.
    for (int step = 0; step < 3; ++step) {
        if (step == 0)
            Ask.Answer(kAnswerYes);
        Item("mnuUndo")->trigger();
    }
    EXPECT_EQ(Ws->EditorSlots[0].Address, SlotNonCopied);
    EXPECT_EQ(StatusText("lblInfo"), "Undone: load into slot 0");
    EXPECT_FALSE(Item("mnuUndo")->isEnabled());
    EXPECT_EQ(ReadFile(Rom), Original);
}

// A paint stroke, press to release, is one step however many pixels it
// paints.
TEST_F(UndoRedoTest, AStrokeIsOneStep)
{
    StartWithRom();
    Ws->CurrentColor = 2;
    ClickPanel("fbnPaint");
    QWidget* area = EditorArea();
    Mouse(area, QEvent::MouseButtonPress, EditorPixel(2, 1, 0, 0), Qt::LeftButton, Qt::LeftButton);
    for (int x = 1; x < 8; ++x)
        Mouse(area, QEvent::MouseMove, EditorPixel(2, 1, x, 0), Qt::NoButton, Qt::LeftButton);
    Mouse(area, QEvent::MouseButtonRelease, EditorPixel(2, 1, 7, 0), Qt::LeftButton, Qt::NoButton);
    const int slot = 2 + 16;
    for (int x = 0; x < 8; ++x)
        ASSERT_EQ(SlotPixels(slot)[x], 2) << x;
    // The editor keeps its keys for itself, but not these.
    Keys(QKeySequence(Qt::CTRL | Qt::Key_Z), Find<QWidget>("EditorArea"));
    EXPECT_EQ(SlotPixels(slot), (std::array<uint8_t, 64> {}));
    EXPECT_EQ(StatusText("lblInfo"), "Undone: paint in slot 18");
    EXPECT_FALSE(Item("mnuUndo")->isEnabled());
}

// A drag of one slot onto another exchanges them at the release; a drag onto
// the browser writes the tile there. Each is one step.
TEST_F(UndoRedoTest, AnExchangeAndADropOnTheBrowserAreUndone)
{
    StartWithRom();
    Ws->EditorSelection = { 3, 0 };
    QTest::mouseDClick(BrowserArea(), Qt::LeftButton, Qt::NoModifier, BrowserCell(1, 0));
    Ws->EditorSelection = { 4, 1 };
    QTest::mouseDClick(BrowserArea(), Qt::LeftButton, Qt::NoModifier, BrowserCell(2, 0));
    QWidget* area = EditorArea();
    Mouse(area, QEvent::MouseButtonPress, EditorPixel(3, 0), Qt::LeftButton, Qt::LeftButton);
    Mouse(area, QEvent::MouseMove, EditorPixel(4, 1), Qt::NoButton, Qt::LeftButton);
    Mouse(area, QEvent::MouseButtonRelease, EditorPixel(4, 1), Qt::LeftButton, Qt::NoButton);
    Mouse(area, QEvent::MouseMove, EditorPixel(4, 1, 4, 4), Qt::NoButton, Qt::NoButton);
    ASSERT_EQ(Ws->EditorSlots[3].Address, 32);
    ASSERT_EQ(Ws->EditorSlots[20].Address, 16);

    Ask.Answer(kAnswerYes); // the save warning
    Drag(area, EditorPixel(3, 0), BrowserArea(), BrowserCell(5, 0));
    const std::vector<uint8_t> dropped = ReadFile(Rom);
    ASSERT_NE(dropped, Original);

    Ask.Answer(kAnswerYes);
    Item("mnuUndo")->trigger();
    EXPECT_EQ(StatusText("lblInfo"), "Undone: drop on the browser");
    EXPECT_EQ(ReadFile(Rom), Original);
    EXPECT_EQ(Ws->EditorSlots[3].Address, 32);
    Item("mnuUndo")->trigger();
    EXPECT_EQ(StatusText("lblInfo"), "Undone: exchange of slot 3");
    EXPECT_EQ(Ws->EditorSlots[3].Address, 16);
    EXPECT_EQ(Ws->EditorSlots[20].Address, 32);
    EXPECT_EQ(CanvasPixel(3, 0, 5, 5), Ws->Palette[Decoded(16)[5 * 8 + 5]]);
}

// Undo and redo give the slot its address back; the tile tool on that slot
// shows it again.
TEST_F(UndoRedoTest, TheTileToolFollowsItsSlotThroughUndoAndRedo)
{
    StartWithRom();
    Form->Context().TileControl->LoadTile(0);
    QLineEdit* address = In<QLineEdit>("TileControl", "txtAddress");
    for (const int column : { 1, 2 }) {
        Ws->EditorSelection = { 0, 0 };
        QTest::mouseDClick(BrowserArea(), Qt::LeftButton, Qt::NoModifier, BrowserCell(column, 0));
    }
    ASSERT_EQ(Ws->EditorSlots[0].Address, 32);
    ASSERT_EQ(address->text(), "32");

    Item("mnuUndo")->trigger();
    EXPECT_EQ(Ws->EditorSlots[0].Address, 16);
    EXPECT_EQ(address->text(), "16");
    Item("mnuRedo")->trigger();
    EXPECT_EQ(address->text(), "32");
}

TEST_F(UndoRedoTest, APaletteRotationIsUndone)
{
    StartWithRom();
    const std::array<Color, 256> before = Ws->Palette;
    QTest::mouseClick(In<FlatButton>("PaletteControl", "fbnPalShiftLeft"), Qt::LeftButton);
    ASSERT_NE(Ws->Palette, before);
    Item("mnuUndo")->trigger();
    EXPECT_EQ(Ws->Palette, before);
    EXPECT_EQ(StatusText("lblInfo"), "Undone: shift colours left");
}

// Closing the file forgets its writes: nothing is left to undo of a save.
TEST_F(UndoRedoTest, ClosingTheFileLeavesNoWriteToUndo)
{
    StartWithRom();
    Ws->EditorSlots[0].Address = 0;
    Ws->EditorSlots[0].Pixels.fill(1);
    Ask.Answer(kAnswerYes);
    ClickPanel("fbnSaveEdit");
    ASSERT_TRUE(Item("mnuUndo")->isEnabled());
    Ask.Answer(kAnswerYes); // close?
    Form->CloseRom();
    ASSERT_FALSE(Ws->RomOpen);
    EXPECT_FALSE(Item("mnuUndo")->isEnabled());
}

// A change still open when its file is closed ends there: its save is not
// taken back in the next file opened, though that one holds the same bytes.
TEST_F(UndoRedoTest, AChangeOpenWhenTheFileClosesEndsThere)
{
    StartWithRom();
    Shell& shell = Form->Context();
    BeginChange(shell, "long command");
    Ws->EditorSlots[0].Address = 0;
    Ws->EditorSlots[0].Pixels.fill(1);
    Ask.Answer(kAnswerYes);
    ClickPanel("fbnSaveEdit");
    const std::vector<uint8_t> saved = ReadFile(Rom);
    ASSERT_NE(saved, Original);
    Ask.Answer(kAnswerYes); // close?
    Form->CloseRom();
    const std::string next = MakeRom("next.gb", saved.size());
    std::ofstream(next, std::ios::binary)
        .write(reinterpret_cast<const char*>(saved.data()), static_cast<long>(saved.size()));
    Ask.ChooseFile(next);
    Form->OpenRom(0);
    ASSERT_TRUE(Ws->RomOpen);
    EndChange(shell);

    // What is left to undo is the canvas alone: no save warning, no write.
    for (int step = 0; step < 4 && Item("mnuUndo")->isEnabled(); ++step)
        Item("mnuUndo")->trigger();
    EXPECT_FALSE(Item("mnuUndo")->isEnabled());
    EXPECT_EQ(ReadFile(next), saved);
}

} // namespace
} // namespace mosak
