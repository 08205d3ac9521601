#include "app/core/Theme.h"

#include "tests/support/app/AppFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>

namespace mosak {
namespace {

// The colours the user sees: purple behind the windows and in the boxes,
// orange strips, yellow text.
constexpr QColor kSeenPurple(128, 0, 128);
constexpr QColor kSeenOrange(255, 128, 0);
constexpr QColor kSeenYellow(255, 255, 0);

class ThemeTest : public testing::AppFixture {
protected:
    QImage Shown(QWidget* widget) { return widget->grab().toImage(); }
};

TEST_F(ThemeTest, ToolbarAndStatusLineAreOrangeStripsOnPurple)
{
    Start();
    QWidget* toolbar = Find<QWidget>("picToolbar");
    // Right of the last button.
    EXPECT_EQ(Shown(toolbar).pixelColor(toolbar->width() - 4, 27), kSeenOrange);
    QMdiArea* area = Form->Area();
    const QImage background = Shown(area->viewport());
    EXPECT_EQ(background.pixelColor(background.width() - 4, background.height() - 4), kSeenPurple);

    QWidget* strip = Find<QWidget>("picInfo");
    QLabel* info = Status("lblInfo");
    const QImage line = Shown(strip);
    // The labels stand a pixel below the strip's top, each in a yellow box.
    EXPECT_EQ(line.pixelColor(info->x() + 5, 0), kSeenOrange);
    EXPECT_EQ(line.pixelColor(info->x() + 5, info->y()), kSeenYellow);
    EXPECT_EQ(line.pixelColor(info->x() + info->width() - 4, info->y() + 4), kSeenOrange);
    EXPECT_EQ(info->palette().color(QPalette::WindowText), kSeenYellow);
}

TEST_F(ThemeTest, BrowserControlBoxesAreYellowOnPurple)
{
    Start();
    QWidget* panel = Find<QWidget>("BrowserControl");
    auto* address = panel->findChild<QLineEdit*>("txtAddress");
    ASSERT_NE(address, nullptr);
    const QImage box = Shown(address);
    EXPECT_EQ(box.pixelColor(box.width() - 6, box.height() / 2), kSeenPurple);
    EXPECT_EQ(address->palette().color(QPalette::Text), kSeenYellow);
    for (const char* name : { "cboMode", "cboBitmapMode" }) {
        auto* list = panel->findChild<QComboBox*>(name);
        ASSERT_NE(list, nullptr) << name;
        EXPECT_EQ(list->palette().color(QPalette::Button), kSeenPurple) << name;
        EXPECT_EQ(list->palette().color(QPalette::ButtonText), kSeenYellow) << name;
    }
}

TEST_F(ThemeTest, ToolWindowsShareTheirBackground)
{
    Start();
    const QImage tile = ToolBackground().toImage();
    QWidget* options = Find<QWidget>("Options");
    options->show();
    const QImage shown = Shown(options);
    // An empty corner of the window shows the tile as it repeats.
    const QPoint corner(options->width() - 3, options->height() - 3);
    EXPECT_EQ(shown.pixelColor(corner), tile.pixelColor(corner.x() % 8, corner.y() % 8));
    EXPECT_NE(tile.pixelColor(0, 0), tile.pixelColor(0, 7));
}

} // namespace
} // namespace mosak
