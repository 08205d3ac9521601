/*
 * Runs the main window and checks its status bar, menus, help and about commands, and the windows
 * inside it. Start() has to come before a test uses Form or Find, and settings meant to affect
 * start-up have to be written before Start(). Tests act through clicks and menu actions, then read
 * the result from the widgets, from the documents recorded in Ask or from the workspace.
 */
#include "app/core/FlatButton.h"
#include "app/shell/AboutWindow.h"
#include "tests/support/app/AppFixture.h"

#include "lib/shell/ProgramSettings.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenuBar>

namespace mosak {
namespace {

class ShellWindowsTest : public testing::AppFixture { };

// The first three labels take 6/10, 2/10 and 1/10 of the width, with a gap of 15 twips, one pixel,
// after each. At 12,000 twips lblAddress starts at 7,200 + 15 = 7,215, pixel 481, and lblPosition
// at 7,215 + 2,400 + 15 = 9,630, pixel 642.
TEST_F(ShellWindowsTest, StatusLabelsShareTheWidthAsSixTwoOneAndTheRest)
{
    Start();
    Form->resize(800, 500); // 12,000 twips at 15 twips per pixel
    // Handles events still pending from the resize before the label positions are read.
    QApplication::processEvents();
    EXPECT_EQ(Status("lblInfo")->geometry().left(), 0);
    EXPECT_EQ(Status("lblInfo")->width(), 480); // 7,200 twips
    EXPECT_EQ(Status("lblAddress")->x(), 481); // 7,215
    EXPECT_EQ(Status("lblAddress")->width(), 160); // 2,400
    EXPECT_EQ(Status("lblPosition")->x(), 642); // 9,630
    EXPECT_EQ(Status("lblPosition")->width(), 80); // 1,200
    EXPECT_EQ(Status("lblColor")->x(), 723); // 10,845
    EXPECT_EQ(Status("lblColor")->width(), 80); // the rest: 1,200
    // Masked so that a vertical alignment flag does not matter.
    EXPECT_EQ(Status("lblPosition")->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
}

TEST_F(ShellWindowsTest, BothHelpCommandsOpenTheUserGuide)
{
    Start();
    QTest::mouseClick(Find<FlatButton>("fbnHelp"), Qt::LeftButton);
    Find<QAction>("mnuHelpFile")->trigger();
    // One entry per command, the button and the menu item; a command that did nothing would leave
    // the count short.
    ASSERT_EQ(Ask.Documents.size(), 2u);
    for (const std::string& document : Ask.Documents) {
        EXPECT_TRUE(QString::fromStdString(document).endsWith("user-guide.html")) << document;
        // The name alone is not enough: the guide must be on disk where the command points.
        EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(document))) << document;
    }
}

TEST_F(ShellWindowsTest, AboutShowsVersionAndHidesOnClick)
{
    Start();
    QTest::mouseClick(Find<FlatButton>("fbnAbout"), Qt::LeftButton);
    AboutWindow* about = Find<AboutWindow>("About");
    ASSERT_TRUE(about->isVisible());
    // The window is centred over the main window.
    EXPECT_LE(
        (about->frameGeometry().center() - Form->frameGeometry().center()).manhattanLength(), 2);
    // The click goes to the about window itself. It is hidden, not destroyed, so the pointer can
    // still be asked afterwards.
    QTest::mouseClick(about, Qt::LeftButton);
    EXPECT_FALSE(about->isVisible());
}

TEST_F(ShellWindowsTest, MenusHoldTheirItemsInOrder)
{
    Start();
    QStringList browserItems;
    // A separator is written as "-", so that its place in the menu is compared along with the
    // items.
    for (QAction* action : Form->BrowserMenu()->actions())
        browserItems << (action->isSeparator() ? QString("-") : action->text());
    EXPECT_EQ(browserItems,
        (QStringList { "Open file", "Close file", "Recent files", "-", "Zoom in", "Zoom out",
            "Grid on/off", "Tile format…", "-", "Find compressed data", "-", "Exit" }));
}

TEST_F(ShellWindowsTest, ToolWindowsHaveFixedSizesAndNoControlBox)
{
    Start();
    for (QMdiSubWindow* window : { Form->BrowserControlWindow(), Form->EditorControlWindow(),
             Form->PaletteControlWindow(), Form->TileControlWindow() }) {
        SCOPED_TRACE(window->objectName().toStdString());
        // Equal minimum and maximum sizes are what keep the user from resizing the window.
        EXPECT_EQ(window->minimumSize(), window->maximumSize());
        EXPECT_EQ(window->size(), window->minimumSize());
        // A subwindow without a system menu has no control box to open.
        EXPECT_EQ(window->systemMenu(), nullptr);
    }
    // The editor is sizable, but has no control box either.
    EXPECT_EQ(Form->EditorWindow()->systemMenu(), nullptr);
    EXPECT_NE(Form->EditorWindow()->minimumSize(), Form->EditorWindow()->maximumSize());
}

TEST_F(ShellWindowsTest, GridMenuShowsTheGroupAndSwitchesTheGrid)
{
    // Both settings start opposite to the expected outcome, so the single trigger has to change
    // both: the hidden group is shown and the grid goes from on to off.
    WriteProgramSetting("ShowBrowser", "No");
    WriteProgramSetting("Grid", "Yes");
    Start();
    ASSERT_FALSE(Find<FlatButton>("fbnBrowser")->isChecked());
    ASSERT_TRUE(Find<FlatButton>("fbnGrid")->isChecked());
    Find<QAction>("mnuGrid")->trigger();
    EXPECT_TRUE(Find<FlatButton>("fbnBrowser")->isChecked());
    EXPECT_TRUE(Form->BrowserControlWindow()->isVisible());
    EXPECT_FALSE(Find<FlatButton>("fbnGrid")->isChecked());
    // The workspace must agree with the button, not just the button change its look.
    EXPECT_FALSE(Ws->GridOn);
}

} // namespace
} // namespace mosak
