/*
 * These tests open the colour dialog by right-clicking a square of the palette grid, move its bars
 * and then leave by the preview, which confirms, or by the cancel button. The bars and the preview
 * work on a copy of the entry, so the workspace palette must stay as it was until the preview is
 * clicked. After a confirmed change the grid and the browser are checked against the palette as
 * well.
 */
#include "app/core/FlatButton.h"
#include "tests/app/palette/PaletteWindowFixture.h"

#include <QScrollBar>

namespace mosak {
namespace {

using testing::PaletteWindowFixture;

class ColorDialogTest : public PaletteWindowFixture {
protected:
    ColorDialog* Dialog() { return Form->Context().ColorDialog; }
    QScrollBar* Bar(int k)
    {
        // The temporary byte array lives until the end of the full expression, so the pointer into
        // it stays valid during the call.
        return In<QScrollBar>("ColorDialog", QString("vsbColor%1").arg(k).toLatin1().constData());
    }
    QString Value(int k)
    {
        // Labels 0 to 2 show the components as they are, and 3 to 5 show the same ones divided by
        // 8.
        return In<QLabel>("ColorDialog", QString("lblColorValue%1").arg(k).toLatin1().constData())
            ->text();
    }
    QLabel* Preview() { return In<QLabel>("ColorDialog", "lblColorPreview"); }

    // Right button on the square of an entry in the 16-colour view.
    void EditEntry(int entry)
    {
        QTest::mouseClick(Grid(), Qt::RightButton, Qt::NoModifier, SquareCentre(entry));
    }
};

TEST_F(ColorDialogTest, RightClickLoadsTheEntryIntoTheBars)
{
    StartWithRom();
    // The entry is set before the click, since the dialog takes its values when it opens.
    Ws->Palette[7] = MakeColor(200, 100, 37);
    const uint8_t current = Ws->CurrentColor;
    EditEntry(7);
    ASSERT_TRUE(Dialog()->isVisible());
    EXPECT_TRUE(Dialog()->isWindow());
    EXPECT_EQ(Dialog()->windowTitle().toStdString(), "Color");
    // A right click edits an entry without making it the current drawing colour.
    EXPECT_EQ(Ws->CurrentColor, current);
    EXPECT_EQ(Bar(0)->value(), 200);
    EXPECT_EQ(Bar(1)->value(), 100);
    EXPECT_EQ(Bar(2)->value(), 37);
    // The division drops the remainder: 200 / 8 = 25, 100 / 8 = 12 and 37 / 8 = 4.
    const char* values[] = { "200", "100", "37", "25", "12", "4" };
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(Value(k).toStdString(), values[k]) << "lblColorValue" << k;
    EXPECT_EQ(FillOf(Preview()), MakeColor(200, 100, 37));
    const QColor text = Preview()->palette().color(QPalette::WindowText);
    // Red and green are inverted, 255 - 200 = 55 and 255 - 100 = 155, while blue is 0 and not 255
    // - 37 = 218.
    EXPECT_EQ(MakeColor(text.red(), text.green(), text.blue()), MakeColor(55, 155, 0));

    // Opened again while shown, it takes the new entry.
    EditEntry(2);
    EXPECT_EQ(Bar(0)->value(), 128);
    EXPECT_EQ(Value(0).toStdString(), "128");
    EXPECT_EQ(Value(3).toStdString(), "16");
}

TEST_F(ColorDialogTest, MovingABarAndConfirmingRecolorsEverything)
{
    StartWithRom();
    // Game Boy tiles use entries 0 to 3; entry 1 is on screen.
    EditEntry(1);
    Bar(1)->triggerAction(QAbstractSlider::SliderPageStepAdd);
    // The new value is read back from the bar, so the test does not depend on the size of a page
    // step. It only has to exceed the starting 64.
    const int green = Bar(1)->value();
    ASSERT_GT(green, 64);
    EXPECT_EQ(Value(1).toStdString(), std::to_string(green));
    EXPECT_EQ(Value(4).toStdString(), std::to_string(green / 8));
    const Color chosen = MakeColor(192, green, 0);
    EXPECT_EQ(FillOf(Preview()), chosen);
    EXPECT_EQ(Ws->Palette[1], MakeColor(192, 64, 0)); // nothing changes before OK

    QTest::mouseClick(Preview(), Qt::LeftButton);
    EXPECT_FALSE(Dialog()->isVisible());
    EXPECT_EQ(Ws->Palette[1], chosen);
    ExpectGridShowsPalette();
    ExpectBrowserFollowsPalette();
    EXPECT_EQ(Form->Context().PaletteControl->Grid()->DrawingSurface().GetPixel(30, 10), chosen);
}

TEST_F(ColorDialogTest, CancelLeavesThePaletteAsItWas)
{
    StartWithRom();
    // This is a copy and not a reference, so it keeps the old colours whatever the dialog does.
    const auto before = Ws->Palette;
    EditEntry(5);
    Bar(0)->setValue(3);
    EXPECT_EQ(Value(0).toStdString(), "3");
    // 3 / 8 rounds down to 0.
    EXPECT_EQ(Value(3).toStdString(), "0");
    QTest::mouseClick(In<FlatButton>("ColorDialog", "fbnCancel"), Qt::LeftButton);
    EXPECT_FALSE(Dialog()->isVisible());
    EXPECT_EQ(Ws->Palette, before);
    ExpectBrowserFollowsPalette();
}

} // namespace
} // namespace mosak
