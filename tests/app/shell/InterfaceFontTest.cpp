#include "app/core/Fonts.h"
#include "app/shell/NewMsgBox.h"
#include "tests/support/app/AppFixture.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QStandardPaths>

namespace mosak {
namespace {

class InterfaceFontTest : public testing::AppFixture { };

// The test program loads the font at start as the program does.
TEST_F(InterfaceFontTest, WindowsUseTheInstalledTahoma)
{
    if (QStandardPaths::locate(QStandardPaths::GenericDataLocation, "wine/fonts/tahoma.ttf")
            .isEmpty()
        && !QFontDatabase::hasFamily("Tahoma"))
        GTEST_SKIP() << "no Tahoma-compatible font installed (Debian's fonts-wine)";
    EXPECT_TRUE(LoadInterfaceFont());
    EXPECT_EQ(QFontInfo(QApplication::font()).family(), "Tahoma");
    EXPECT_DOUBLE_EQ(QApplication::font().pointSizeF(), 8.25);
    // Tahoma has no condensed face: none may be asked for, or the glyphs
    // would be squeezed.
    EXPECT_EQ(InterfaceFont(9).stretch(), QFont::AnyStretch);

    Start();
    for (const char* name : { "lblInfo", "lblAddress", "lblPosition", "lblColor" }) {
        const QFontInfo shown(Status(name)->font());
        EXPECT_EQ(shown.family(), "Tahoma") << name;
        EXPECT_DOUBLE_EQ(Status(name)->font().pointSizeF(), 8.25) << name;
    }
    NewMsgBox box;
    const QLabel* prompt = box.findChild<QLabel*>("lblMsg");
    EXPECT_EQ(QFontInfo(prompt->font()).family(), "Tahoma");
    EXPECT_DOUBLE_EQ(prompt->font().pointSizeF(), 9.75);
}

} // namespace
} // namespace mosak
