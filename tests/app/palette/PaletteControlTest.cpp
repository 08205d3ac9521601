/*
 * Drives the palette panel with synthetic mouse events and compares what it shows with the palette
 * in Ws. Each test first opens a file through the fixture, which leaves the 16-colour view up.
 * PaletteView holds the squares per side, so 4, 16 and 2 mean 16, 256 and 4 colours. Clicks change
 * the state in Ws; the checks then read the grid, the colour swatch, the status line and, after a
 * rotation, browser and editor pixels.
 */
#include "app/core/FlatButton.h"
#include "tests/app/palette/PaletteWindowFixture.h"

#include <QMouseEvent>

#include <array>

namespace mosak {
namespace {

using testing::PaletteWindowFixture;

class PaletteControlTest : public PaletteWindowFixture {
protected:
    // Clicks continue from whatever view is showing, in the cycle 4, 16, 2 and back to 4 squares
    // per side.
    void ClickSwitch(int times)
    {
        for (int i = 0; i < times; ++i)
            QTest::mouseClick(In<QLabel>("PaletteControl", "lblSwitch"), Qt::LeftButton);
    }

    FlatButton* Button(const char* name) { return In<FlatButton>("PaletteControl", name); }
};

TEST_F(PaletteControlTest, StartsInSixteenColorsWithTheModesShiftAmount)
{
    StartWithRom();
    EXPECT_EQ(Ws->PaletteView, 4);
    EXPECT_EQ(Form->Context().PaletteControl->windowTitle().toStdString(), "Color Palette");
    EXPECT_EQ(Grid()->toolTip().toStdString(),
        "Left: Choose color for Paint or Fill mode | Right: Edit color");
    // picColor is 1,485 twips square inside a sunken border.
    EXPECT_EQ(GridSurface().Width(), 95);
    // Squares are 96 / PaletteView pixels wide, 24 here, so on 95 pixels the last row and column
    // are one pixel short.
    EXPECT_EQ(GridSurface().Height(), 95);
    ExpectGridShowsPalette();
    EXPECT_EQ(FillOf(In<QWidget>("PaletteControl", "shpCol")), Ws->Palette[0]);
    // Opening a Game Boy file selected a 2-bit mode: four colours to shift.
    EXPECT_EQ(Button("fbnPalShiftNum")->text().toStdString(), "4");
}

TEST_F(PaletteControlTest, SwitchRunsThroughSixteenTwoHundredFiftySixAndFourColors)
{
    StartWithRom();
    // The third click is back at the start; the fourth leaves the 256-colour view that the pixel
    // check below needs.
    for (const int view : { 16, 2, 4, 16 }) {
        ClickSwitch(1);
        ASSERT_EQ(Ws->PaletteView, view);
        ExpectGridShowsPalette();
    }
    // What the widget paints is its surface: square 17 of the 256-colour view.
    const QImage shown = Grid()->grab().toImage();
    // With 6-pixel squares, (9, 9) is column 1, row 1: entry 1 * 16 + 1 = 17.
    const QRgb pixel = shown.pixel(6 + 3, 6 + 3);
    EXPECT_EQ(MakeColor(qRed(pixel), qGreen(pixel), qBlue(pixel)), Ws->Palette[17]);
}

TEST_F(PaletteControlTest, LeftClickPicksTheSquareAsCurrentColor)
{
    struct Case {
        int Switches; // lblSwitch clicks from the 16-colour view
        QPoint At;
        int Entry;
    };
    // The order matters, because each case starts in the view the one before left: 4, then 2, then
    // 16 squares per side for the rest. Entry is row * side + column: (30, 55) with 24-pixel
    // squares is column 1, row 2, so 2 * 4 + 1 = 9.
    const Case cases[] = {
        { 0, { 30, 55 }, 9 }, { 2, { 90, 90 }, 3 }, // 4 colours: the bottom-right square
        { 2, { 94, 94 }, 255 }, // 256 colours: the bottom-right square
        { 0, { 13, 6 }, 18 },
        { 0, { -3, 200 }, 240 }, // left of and below the grid: column 0, the last row
        { 0, { 1, 1 }, 0 }, // QTest takes (0, 0) for the centre
    };
    StartWithRom();
    for (const Case& c : cases) {
        ClickSwitch(c.Switches);
        QTest::mouseClick(Grid(), Qt::LeftButton, Qt::NoModifier, c.At);
        EXPECT_EQ(Ws->CurrentColor, c.Entry) << "view " << int(Ws->PaletteView);
        EXPECT_EQ(FillOf(In<QWidget>("PaletteControl", "shpCol")), Ws->Palette[c.Entry]);
    }
    // The tooltip gives editing to the right button, so no left click may open the dialog.
    EXPECT_FALSE(Form->Context().ColorDialog->isVisible());
}

TEST_F(PaletteControlTest, HoverShowsTheEntryOnTheStatusLine)
{
    StartWithRom();
    ClickSwitch(1); // 256 colours
    // With 6-pixel squares, (20, 13) is column 3, row 2: 2 * 16 + 3 = 35.
    const std::array<std::pair<QPoint, const char*>, 3> points
        = { { { { 7, 0 }, "Color 1" }, { { 94, 94 }, "Color 255" }, { { 20, 13 }, "Color 35" } } };
    for (const auto& [at, caption] : points) {
        QMouseEvent move(QEvent::MouseMove, at, Grid()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
            Qt::NoModifier);
        // sendEvent returns only after the widget has handled the move, so the label can be read
        // at once.
        QApplication::sendEvent(Grid(), &move);
        EXPECT_EQ(StatusColor()->text().toStdString(), caption);
    }
}

TEST_F(PaletteControlTest, ShiftAmountStepsByDoublingAndWrapsAfterSixteen)
{
    StartWithRom();
    // Opening the file set the amount to 4; starting from 1 lets the loop walk the whole cycle.
    Form->Context().PaletteControl->SetShiftCountCaption("1");
    FlatButton* number = Button("fbnPalShiftNum");
    for (const char* next : { "2", "4", "8", "16", "1" }) {
        QTest::mouseClick(number, Qt::LeftButton);
        EXPECT_EQ(number->text().toStdString(), next);
    }
}

TEST_F(PaletteControlTest, RotationRecolorsPanelBrowserAndEditor)
{
    struct Case {
        const char* Button;
        const char* Amount;
        int Step; // Palette[j] takes old Palette[(j + Step) mod 256]
    };
    const Case cases[] = {
        { "fbnPalShiftLeft", "1", 1 },
        { "fbnPalShiftRight", "4", -4 },
        { "fbnPalShiftLeft", "16", 16 },
    };
    StartWithRom();
    ExpectBrowserFollowsPalette();
    for (const Case& c : cases) {
        const auto before = Ws->Palette;
        Form->Context().PaletteControl->SetShiftCountCaption(c.Amount);
        QTest::mouseClick(Button(c.Button), Qt::LeftButton);
        // Adding 256 keeps the index from going negative: for Step -4, entry 0 takes old entry (0
        // - 4 + 256) % 256 = 252.
        for (int j = 0; j < 256; ++j)
            ASSERT_EQ(Ws->Palette[j], before[(j + c.Step + 256) % 256]) << c.Button << " " << j;
        ExpectGridShowsPalette();
        ExpectBrowserFollowsPalette();
        // The current colour is an index, so a rotation puts another colour under it and the
        // swatch has to follow.
        EXPECT_EQ(FillOf(In<QWidget>("PaletteControl", "shpCol")), Ws->Palette[Ws->CurrentColor]);
        // Every editor slot, empty ones included, is rendered again.
        EXPECT_EQ(Ws->EditorSlots[200].SlotSurface.GetPixel(4, 4), Ws->Palette[0]);
    }
}

} // namespace
} // namespace mosak
