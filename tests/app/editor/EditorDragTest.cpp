#include "tests/app/editor/EditorWindowFixture.h"

#include "lib/browser/BrowserScroll.h"

#include <QScrollBar>

namespace mosak {
namespace {

using testing::EditorWindowFixture;

class EditorDragTest : public EditorWindowFixture {
protected:
    // Loads the tile of a browser cell into the editor's selected slot.
    void CopyCell(int column, int row)
    {
        QTest::mouseDClick(BrowserArea(), Qt::LeftButton, Qt::NoModifier, BrowserCell(column, row));
    }
};

TEST_F(EditorDragTest, BrowserTileDroppedOnEditorLandsInTheSlotUnderThePointer)
{
    StartWithRom();
    Ws->EditorSelection = { 4, 4 };
    Drag(BrowserArea(), BrowserCell(2, 1), EditorArea(), EditorPixel(5, 2));
    const int32_t address = (8 * 1 + 2) * 16;
    EXPECT_EQ(Ws->BrowserSelection, (CellPosition { 2, 1 }));
    EXPECT_EQ(Ws->EditorSlots[5 + 16 * 2].Address, address);
    EXPECT_EQ(Ws->EditorSlots[5 + 16 * 2].Pixels, Decoded(address));
    for (int pixel = 0; pixel < 64; ++pixel)
        ASSERT_EQ(CanvasPixel(5, 2, pixel % 8, pixel / 8), Ws->Palette[Decoded(address)[pixel]]);
    // Neither the editor selection nor the other slots move.
    EXPECT_EQ(Ws->EditorSelection, (CellPosition { 4, 4 }));
    EXPECT_EQ(Ws->EditorSlots[4 + 16 * 4].Address, SlotNonCopied);
}

TEST_F(EditorDragTest, DropFollowsTheScrolledCanvas)
{
    StartWithRom();
    QScrollBar* across = EditorWindow()->HorizontalBar();
    ASSERT_TRUE(across->isEnabled());
    across->setValue(30);
    // Window point (6, 6) is canvas point (36, 6): slot column 1 at zoom 3.
    Drag(BrowserArea(), BrowserCell(0, 1), EditorArea(), QPoint(6, 6));
    EXPECT_EQ(Ws->EditorSlots[1].Address, 8 * 16);
}

TEST_F(EditorDragTest, ReleaseInsideTheBrowserOnlySelects)
{
    StartWithRom();
    Drag(BrowserArea(), BrowserCell(3, 2), BrowserArea(), BrowserCell(5, 5));
    EXPECT_EQ(Ws->BrowserSelection, (CellPosition { 3, 2 }));
    for (const EditorSlot& slot : Ws->EditorSlots)
        ASSERT_EQ(slot.Address, SlotNonCopied);
}

TEST_F(EditorDragTest, EditorSlotDroppedOnBrowserIsWrittenIntoTheCellUnderThePointer)
{
    StartWithRom();
    CopyCell(2, 1); // slot 0 takes the tile at 160
    Ask.Answer(kAnswerYes);
    Drag(EditorArea(), EditorPixel(0, 0), BrowserArea(), BrowserCell(3, 0));
    EXPECT_EQ(Ask.Messages.back().Title, "Save?");

    // The tile at 48 now holds the bytes of the tile at 160, nothing else changed.
    std::vector<uint8_t> expected = Original;
    std::copy_n(Original.begin() + 160, 16, expected.begin() + 48);
    EXPECT_EQ(ReadFile(Rom), expected);
    // The browser was reloaded: cell (3, 0) shows the tile of cell (2, 1).
    for (int pixel = 0; pixel < 64; ++pixel)
        ASSERT_EQ(
            BrowserPixel(3, 0, pixel % 8, pixel / 8), BrowserPixel(2, 1, pixel % 8, pixel / 8));
    // The slot keeps its own address.
    EXPECT_EQ(Ws->EditorSlots[0].Address, 160);
}

TEST_F(EditorDragTest, AReleaseOverTheBrowserWithoutASlotDraggedWritesNothing)
{
    StartWithRom();
    CopyCell(2, 1); // slot 0 is selected and holds a tile
    QTest::mouseClick(In<FlatButton>("Editor", "fbnFit"), Qt::LeftButton);
    QApplication::processEvents();
    QWidget* area = EditorArea();
    const QPoint overBrowser = Map(BrowserArea(), BrowserCell(3, 0), area);
    // Pressed on the grey beside the canvas and carried over the browser.
    const QPoint beside(area->width() - 2, 5);
    ASSERT_GT(beside.x(), 128 * Ws->MainEdZoom);
    Mouse(area, QEvent::MouseButtonPress, beside, Qt::LeftButton, Qt::LeftButton);
    Mouse(area, QEvent::MouseMove, overBrowser, Qt::NoButton, Qt::LeftButton);
    Mouse(area, QEvent::MouseButtonRelease, overBrowser, Qt::LeftButton, Qt::NoButton);
    // Pressed on a slot and released at once, out there, without a move.
    Mouse(area, QEvent::MouseButtonPress, EditorPixel(0, 0), Qt::LeftButton, Qt::LeftButton);
    Mouse(area, QEvent::MouseButtonRelease, overBrowser, Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(Ask.Messages.empty());
    EXPECT_EQ(ReadFile(Rom), Original);
}

TEST_F(EditorDragTest, ATileDroppedPastTheEndOfTheFileExtendsItOnlyWhenTheUserAgrees)
{
    StartWithRom(40); // two and a half tiles: cells 2 onwards lie past the end
    CopyCell(0, 0);
    QScrollBar* bar = Form->Context().Browser->AddressBar();
    const int maximumBefore = bar->maximum();

    Ask.Answer(kAnswerYes); // save warning
    Ask.Answer(kAnswerNo); // extend?
    Drag(EditorArea(), EditorPixel(0, 0), BrowserArea(), BrowserCell(4, 0));
    ASSERT_EQ(Ask.Messages.size(), 2u);
    EXPECT_EQ(Ask.Messages[1].Prompt,
        "This tile lies past the end of the file. Extend the file to 80 bytes?");
    EXPECT_EQ(Ask.Messages[1].Flags, kMbQuestion | kMbYesNo);
    EXPECT_EQ(ReadFile(Rom), Original);
    EXPECT_EQ(Ws->RomSize, 40);

    Ask.Answer(kAnswerYes);
    Ask.Answer(kAnswerYes);
    Drag(EditorArea(), EditorPixel(0, 0), BrowserArea(), BrowserCell(4, 0));
    const std::vector<uint8_t> grown = ReadFile(Rom);
    ASSERT_EQ(grown.size(), 80u);
    EXPECT_EQ(Ws->RomSize, 80);
    EXPECT_TRUE(std::equal(Original.begin(), Original.end(), grown.begin()));
    EXPECT_TRUE(std::equal(grown.begin() + 64, grown.end(), Original.begin()));
    EXPECT_EQ(bar->maximum(), UpdateScrollRange(*Ws));
    EXPECT_GE(bar->maximum(), maximumBefore);
}

// Two cells a line, so that a file of n lines has n scroll positions, rounded
// half to even, and the scroll bar ends where the last line sits at the
// bottom. With the view shifted by a whole tile the bottom right cell lies
// just past the end; a drop there grows the file to 21.5 lines, which rounds
// up to 22: the bar reaches one position further. The drop's undo cuts the
// file back, and the bar with it.
TEST_F(EditorDragTest, TheScrollBarFollowsTheFileAsADropGrowsItAndItsUndoCutsItBack)
{
    const int wholeLines = 21;
    StartWithRom(32 * wholeLines + 4);
    CopyCell(0, 0);
    QWidget* control = Find<QWidget>("BrowserControl");
    control->findChild<QScrollBar*>("hsbRows")->setValue(2);
    control->findChild<QScrollBar*>("hsbDiv")->setValue(16);
    QApplication::processEvents();
    ASSERT_EQ(Ws->MainRows, 2);
    ASSERT_EQ(Ws->ShiftAmount, 16);
    const int lines = Ws->MainLines;
    ASSERT_GT(wholeLines, lines);
    QScrollBar* bar = Form->Context().Browser->AddressBar();
    ASSERT_EQ(bar->maximum(), wholeLines - lines);
    bar->setValue(bar->maximum());
    QApplication::processEvents();
    // The bottom right cell holds bytes 672 to 687, past the file's 676.
    ASSERT_EQ(Ws->BrowserAddress, 32 * (wholeLines - lines) + 16);

    Ask.Answer(kAnswerYes); // save warning
    Ask.Answer(kAnswerYes); // extend
    Drag(EditorArea(), EditorPixel(0, 0), BrowserArea(), BrowserCell(1, lines - 1));
    ASSERT_EQ(Ws->RomSize, 32 * wholeLines + 16);
    EXPECT_EQ(bar->maximum(), wholeLines + 1 - lines);

    Ask.Answer(kAnswerYes); // writing the old bytes back is a write too
    QWidget* browser = Form->Context().Browser;
    browser->activateWindow();
    browser->setFocus();
    QTest::keySequence(browser, QKeySequence(Qt::CTRL | Qt::Key_Z));
    QApplication::processEvents();
    ASSERT_EQ(ReadFile(Rom), Original);
    EXPECT_EQ(bar->maximum(), wholeLines - lines);
}

TEST_F(EditorDragTest, DropBesideTheBrowserGridWritesNothing)
{
    StartWithRom();
    CopyCell(2, 1);
    // The browser's scroll bar stands right of the cells, inside the drawing area.
    const QPoint beside(8 * 8 * Ws->MainZoom + 2, 10);
    ASSERT_LE(beside.x(), BrowserArea()->width());
    Drag(EditorArea(), EditorPixel(0, 0), BrowserArea(), beside);
    EXPECT_TRUE(Ask.Messages.empty());
    EXPECT_EQ(ReadFile(Rom), Original);
}

TEST_F(EditorDragTest, DraggingOneSlotOntoAnotherExchangesThem)
{
    StartWithRom();
    Ws->EditorSelection = { 3, 0 };
    CopyCell(1, 0); // slot 3: the tile at 16
    Ws->EditorSelection = { 4, 1 };
    CopyCell(2, 0); // slot 20: the tile at 32
    QWidget* area = EditorArea();
    Mouse(area, QEvent::MouseButtonPress, EditorPixel(3, 0), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(Ws->EditorSelection, (CellPosition { 3, 0 }));
    Mouse(area, QEvent::MouseMove, EditorPixel(4, 1), Qt::NoButton, Qt::LeftButton);
    // Nothing yet while the button is held: the release makes the exchange.
    EXPECT_EQ(Ws->EditorSlots[3].Address, 16);
    Mouse(area, QEvent::MouseButtonRelease, EditorPixel(4, 1), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(Ws->EditorSlots[3].Address, 32);
    EXPECT_EQ(Ws->EditorSlots[20].Address, 16);
    EXPECT_EQ(Ws->EditorSlots[3].Pixels, Decoded(32));
    EXPECT_EQ(CanvasPixel(3, 0, 5, 5), Ws->Palette[Decoded(32)[5 * 8 + 5]]);
    EXPECT_EQ(CanvasPixel(4, 1, 5, 5), Ws->Palette[Decoded(16)[5 * 8 + 5]]);
    EXPECT_EQ(Ws->EditorSelection, (CellPosition { 3, 0 }));
}

// A click selects; only a drag of the platform's drag distance or more
// exchanges. Slot 3 holds the tile at 16, slot 4 the tile at 32.
TEST_F(EditorDragTest, AClickOrAShortMoveExchangesNothing)
{
    StartWithRom();
    Ws->EditorSelection = { 3, 0 };
    CopyCell(1, 0);
    Ws->EditorSelection = { 4, 0 };
    CopyCell(2, 0);
    QWidget* area = EditorArea();
    const auto slotsInPlace
        = [this] { return Ws->EditorSlots[3].Address == 16 && Ws->EditorSlots[4].Address == 32; };

    // A click on slot 3, then the pointer passes over slot 4, also after a
    // change of tool.
    Mouse(area, QEvent::MouseButtonPress, EditorPixel(3, 0), Qt::LeftButton, Qt::LeftButton);
    Mouse(area, QEvent::MouseButtonRelease, EditorPixel(3, 0), Qt::LeftButton, Qt::NoButton);
    Mouse(area, QEvent::MouseMove, EditorPixel(4, 0), Qt::NoButton, Qt::NoButton);
    EXPECT_TRUE(slotsInPlace());
    Mouse(area, QEvent::MouseButtonPress, EditorPixel(3, 0), Qt::LeftButton, Qt::LeftButton);
    Mouse(area, QEvent::MouseButtonRelease, EditorPixel(3, 0), Qt::LeftButton, Qt::NoButton);
    ClickPanel("fbnPaint");
    ClickPanel("fbnSelect");
    Mouse(area, QEvent::MouseMove, EditorPixel(4, 0), Qt::NoButton, Qt::NoButton);
    EXPECT_TRUE(slotsInPlace());

    // From the last pixel of slot 3 to the first of slot 4: closer than the
    // drag distance.
    const QPoint from = EditorPixel(3, 0, 7, 3);
    const QPoint to = EditorPixel(4, 0, 0, 3);
    ASSERT_LT((to - from).manhattanLength(), QApplication::startDragDistance());
    Mouse(area, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    Mouse(area, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    Mouse(area, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    Mouse(area, QEvent::MouseMove, EditorPixel(4, 0), Qt::NoButton, Qt::NoButton);
    EXPECT_TRUE(slotsInPlace());
    EXPECT_EQ(CanvasPixel(3, 0, 5, 5), Ws->Palette[Decoded(16)[5 * 8 + 5]]);
}

TEST_F(EditorDragTest, SlotPulledOffTheCanvasIsNotExchanged)
{
    StartWithRom();
    Ws->EditorSelection = { 3, 0 };
    CopyCell(1, 0);
    QWidget* area = EditorArea();
    Mouse(area, QEvent::MouseButtonPress, EditorPixel(3, 0), Qt::LeftButton, Qt::LeftButton);
    Mouse(area, QEvent::MouseMove, QPoint(-5, 10), Qt::NoButton, Qt::LeftButton);
    Mouse(area, QEvent::MouseButtonRelease, EditorPixel(4, 1), Qt::LeftButton, Qt::NoButton);
    Mouse(area, QEvent::MouseMove, EditorPixel(4, 1), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(Ws->EditorSlots[3].Address, 16);
    EXPECT_EQ(Ws->EditorSlots[20].Address, SlotNonCopied);
}

} // namespace
} // namespace mosak
