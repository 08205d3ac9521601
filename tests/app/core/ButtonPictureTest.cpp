#include "app/core/FlatButton.h"

#include "app/core/Theme.h"
#include "tests/support/app/AppFixture.h"

#include <QApplication>
#include <QStringList>
#include <gtest/gtest.h>

namespace mosak {
namespace {

QImage Picture(const char* name, int side)
{
    return ButtonPicture(name, QSize(side, side)).pixmap(QSize(side, side)).toImage();
}

TEST(ButtonPicture, NamesMatchWholeNotByTheirParts)
{
    // "fbnOpenFileAgain" holds "fbnOpenFile" but has no picture of its own: it
    // shows its first letter, as any button without a picture does.
    EXPECT_EQ(Picture("fbnOpenFileAgain", 30), Picture("fbnO", 30));
    EXPECT_NE(Picture("fbnOpenFileAgain", 30), Picture("fbnOpenFile", 30));
    EXPECT_NE(Picture("fbnSaveTile", 30), Picture("fbnS", 30));
}

TEST(ButtonPicture, ButtonsForTheSameCommandShowTheSamePicture)
{
    const std::pair<const char*, const char*> same[] = {
        // The editor's zoom buttons are named the other way round.
        { "fbnEditZoomOut", "fbnBrowserZoomIn" },
        { "fbnEditZoomIn", "fbnBrowserZoomOut" },
        { "fbnEditorGrid", "fbnGrid" },
        { "fbnSaveEdit", "fbnSaveTile" },
        { "fbnReload", "fbnReloadTile" },
        { "fbnOpenRecent", "fbnOpenFile" },
        { "fbnFindTile", "fbnSearch" },
    };
    for (const auto& [name, other] : same)
        EXPECT_EQ(Picture(name, 30), Picture(other, 30)) << name;
    EXPECT_NE(Picture("fbnEditZoomOut", 30), Picture("fbnEditZoomIn", 30));
}

TEST(ButtonPicture, OptionsPicturesKeepTheSizeTheyWereDrawnAt)
{
    QWidget parent;
    const std::tuple<const char*, int, int> buttons[] = {
        { "fbnSaveNow", 34, 28 },
        { "fbnClearRecent", 34, 28 },
        { "fbnBenchmark", 22, 18 },
        { "fbnSaveWarning", 22, 18 },
        // Other pictures follow the button.
        { "fbnSaveTile", 34, 30 },
    };
    for (const auto& [name, side, picture] : buttons) {
        FlatButton button(name, "", &parent);
        button.Place(0, 0, side, side);
        EXPECT_EQ(button.iconSize(), QSize(picture, picture)) << name;
    }
    // Drawn on their own squares: the cross over the list, the warning triangle.
    EXPECT_EQ(Picture("fbnClearRecent", 28).pixelColor(20, 20), kCrossRed);
    EXPECT_EQ(Picture("fbnSaveWarning", 18).pixelColor(6, 14), kWarningYellow);
}

// Whether a corner quarter of the picture holds some of the arrow's red.
bool RedInQuarter(const QImage& image, bool left, bool top)
{
    const int half = image.width() / 2;
    for (int y = top ? 0 : half; y < (top ? half : image.height()); ++y)
        for (int x = left ? 0 : half; x < (left ? half : image.width()); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() > 200 && c.red() > 150 && c.green() < 60 && c.blue() < 60)
                return true;
        }
    return false;
}

// The image import and export show a picture with an arrow into its lower
// left corner and out of its upper right one, not the open button's folder.
TEST(ButtonPicture, ImageImportAndExportShowAPictureWithAnArrowInAndOut)
{
    const QImage in = Picture("fbnBmpImport", 32);
    const QImage out = Picture("fbnBmpExport", 32);
    EXPECT_NE(in, Picture("fbnOpenFile", 32));
    EXPECT_NE(out, Picture("fbnGoToAddress", 32));
    EXPECT_NE(in, out);
    EXPECT_TRUE(RedInQuarter(in, true, false));
    EXPECT_FALSE(RedInQuarter(in, false, true));
    EXPECT_TRUE(RedInQuarter(out, false, true));
    EXPECT_FALSE(RedInQuarter(out, true, false));
}

class WindowButtonsTest : public testing::AppFixture { };

// Every flat button the windows make has a picture of its own; the options
// button's picture is its letter.
TEST_F(WindowButtonsTest, EveryButtonShowsAPictureOfItsOwn)
{
    Start();
    QStringList pictured;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        for (FlatButton* button : window->findChildren<FlatButton*>()) {
            if (button->icon().isNull() || button->objectName() == "fbnOptions")
                continue;
            const QSize size = button->iconSize();
            const QString letter = "fbn" + button->objectName().mid(3, 1);
            EXPECT_NE(button->icon().pixmap(size).toImage(),
                ButtonPicture(letter, size).pixmap(size).toImage())
                << button->objectName().toStdString();
            pictured << button->objectName();
        }
    }
    // One of each window's.
    for (const char* name : { "fbnBrowser", "fbnGoToAddress", "fbnFit", "fbnNonCopied", "fbnRotate",
             "fbnPalShiftLeft", "fbnCancel", "fbnSaveNow", "fbnSaveWarning", "fbnSaveFavorite",
             "fbnDoChecksum", "fbnPalSearch", "fbnSearch" })
        EXPECT_TRUE(pictured.contains(name)) << name;
}

} // namespace
} // namespace mosak
