#include "tests/app/editor/EditorWindowFixture.h"

namespace mosak {
namespace {

using testing::EditorWindowFixture;

class EditorRoadTest : public EditorWindowFixture { };

// Open, copy a tile by double-click, paint one pixel, save all: the file
// differs from before in exactly the bytes of that pixel, and the browser
// shows it.
TEST_F(EditorRoadTest, PaintedPixelReachesTheFileAndTheBrowser)
{
    StartWithRom();
    // Cell (1, 0) is the tile at 16; the editor selection is slot 0.
    QTest::mouseDClick(BrowserArea(), Qt::LeftButton, Qt::NoModifier, BrowserCell(1, 0));
    ASSERT_EQ(Ws->EditorSlots[0].Address, 16);
    EXPECT_EQ(Ws->EditorSlots[0].Pixels, Decoded(16));
    EXPECT_EQ(Ws->EditorSelection, (CellPosition { 1, 0 }));
    EXPECT_EQ(CanvasPixel(0, 0, 2, 1), Ws->Palette[Decoded(16)[8 + 2]]);

    // Colour 3 from the palette panel, then the paint tool on pixel (2, 1).
    QTest::mouseClick(In<SurfaceView>("PaletteControl", "picColor"), Qt::LeftButton, Qt::NoModifier,
        QPoint(3 * 24 + 4, 4));
    ASSERT_EQ(Ws->CurrentColor, 3);
    ClickPanel("fbnPaint");
    QTest::mouseClick(EditorArea(), Qt::LeftButton, Qt::NoModifier, EditorPixel(0, 0, 2, 1));
    EXPECT_EQ(StatusText("lblPosition"), "X: 3   Y: 2");
    EXPECT_EQ(CanvasPixel(0, 0, 2, 1), Ws->Palette[3]);

    Ask.Answer(kAnswerYes); // the save warning
    ClickPanel("fbnSaveEdit");
    EXPECT_EQ(Ask.Messages.back().Title, "Save?");
    EXPECT_EQ(StatusText("lblInfo"), "Saved 1 tiles to file");

    // Row 1 of the tile is bytes 18 (low plane) and 19 (high plane); pixel 2
    // is bit 5. The generated file holds 0x7E and 0x85 there: colour 1, which
    // colour 3 turns into one more bit in the high plane.
    ASSERT_EQ(Original[18], 0x7E);
    ASSERT_EQ(Original[19], 0x85);
    std::vector<uint8_t> expected = Original;
    expected[19] |= 0x20;
    EXPECT_EQ(ReadFile(Rom), expected);
    EXPECT_EQ(BrowserPixel(1, 0, 2, 1), Ws->Palette[3]);
    EXPECT_EQ(BrowserPixel(1, 0, 3, 1), Ws->Palette[Decoded(16)[8 + 3]]);
}

TEST_F(EditorRoadTest, RepeatedCopiesFillAnEditorRowAndStopAtItsEnd)
{
    StartWithRom();
    Ws->EditorSelection = { 13, 3 };
    for (int column = 0; column < 3; ++column)
        QTest::mouseDClick(BrowserArea(), Qt::LeftButton, Qt::NoModifier, BrowserCell(column, 2));
    // Slots 61 to 63 take the three tiles; the selection stops in the last
    // column, so the next copy replaces slot 63's tile.
    EXPECT_EQ(Ws->EditorSlots[61].Address, 16 * 16);
    EXPECT_EQ(Ws->EditorSlots[62].Address, 17 * 16);
    EXPECT_EQ(Ws->EditorSlots[63].Address, 18 * 16);
    EXPECT_EQ(Ws->EditorSelection, (CellPosition { 15, 3 }));
    QTest::mouseDClick(BrowserArea(), Qt::LeftButton, Qt::NoModifier, BrowserCell(3, 2));
    EXPECT_EQ(Ws->EditorSlots[63].Address, 19 * 16);
    EXPECT_EQ(Ws->EditorSelection, (CellPosition { 15, 3 }));
}

TEST_F(EditorRoadTest, CopyingATileAlreadyInTheEditorLeavesTheSlotEmpty)
{
    StartWithRom();
    QTest::mouseDClick(BrowserArea(), Qt::LeftButton, Qt::NoModifier, BrowserCell(4, 0));
    Ask.Answer(kAnswerOk);
    QTest::mouseDClick(BrowserArea(), Qt::LeftButton, Qt::NoModifier, BrowserCell(4, 0));
    ASSERT_EQ(Ask.Messages.size(), 1u);
    EXPECT_EQ(
        Ask.Messages[0].Prompt, "There is already a tile with the same address in the editor.");
    EXPECT_EQ(Ws->EditorSlots[0].Address, 64);
    EXPECT_EQ(Ws->EditorSlots[1].Address, SlotNonCopied);
}

} // namespace
} // namespace mosak
