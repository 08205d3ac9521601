/*
 * Opens a ROM in the editor window, double-clicks two browser cells and saves a picture of the
 * form as /tmp/shot.png.
 */
#include "tests/app/editor/EditorWindowFixture.h"
namespace mosak { namespace {
class ZzShot : public testing::EditorWindowFixture {};
TEST_F(ZzShot, S) {
    StartWithRom();
    QTest::mouseDClick(BrowserArea(), Qt::LeftButton, Qt::NoModifier, BrowserCell(1, 0));
    QTest::mouseDClick(BrowserArea(), Qt::LeftButton, Qt::NoModifier, BrowserCell(2, 3));
    QApplication::processEvents();
    Form->grab().save("/tmp/shot.png");
}
}}
