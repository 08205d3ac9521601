/*
 * Checks how the main form's layout and options pass between the live windows and the program
 * settings store. A test starts the form, changes windows or writes settings, saves or loads, and
 * often rebuilds the form on a fresh workspace, so that what comes back has come from the store.
 * Positions and sizes are stored in twips and compared in pixels, at 15 twips to a pixel. Settings
 * written before Start show what loading makes of them; those written later need LoadLayout to
 * take effect.
 */
#include "app/core/FlatButton.h"
#include "app/shell/Options.h"
#include "lib/shell/ProgramSettings.h"
#include "tests/support/app/AppFixture.h"

#include <QLabel>
#include <QMdiSubWindow>
#include <QScrollBar>

namespace mosak {
namespace {

class LayoutPersistenceTest : public testing::AppFixture {
protected:
    // The old form is destroyed before its workspace is replaced, so that no form outlives the
    // workspace it was started on. The new workspace carries nothing over in memory.
    void Restart()
    {
        Form.reset();
        Ws = std::make_unique<Workspace>();
        Start();
    }
};

TEST_F(LayoutPersistenceTest, FirstStartStoresTheDefaults)
{
    // No setting is written before this, so the values read below are the ones that the start
    // itself stored.
    Start();
    EXPECT_EQ(ReadProgramSetting("ShowBrowser"), "Yes");
    EXPECT_EQ(ReadProgramSetting("SaveWarning"), "Yes");
    EXPECT_EQ(ReadProgramSetting("Benchmark"), "No");
    // 12,200 x 9,570 twips, or as much as the screen has room for.
    const QRect area = Form->screen()->availableGeometry();
    // 12200 twips are 813 pixels. On a free area 800 pixels wide the cap of 800 * 15 = 12000 twips
    // applies instead.
    EXPECT_EQ(ReadProgramSettingInt("MainFormWidth"), std::min(12200, area.width() * 15));
    EXPECT_EQ(ReadProgramSettingInt("MainFormHeight"), std::min(9570, area.height() * 15));
    // 2700 twips are 180 pixels, the x of the browser window checked below.
    EXPECT_EQ(ReadProgramSettingInt("BrowserLeft"), 2700);
    EXPECT_EQ(ReadProgramSettingInt("MainZoom"), 3);
    EXPECT_TRUE(Form->Context().Options->SaveWarning());
    EXPECT_FALSE(Form->Context().Options->Benchmark());
    EXPECT_EQ(Form->BrowserControlWindow()->pos(), QPoint(2, 2));
    EXPECT_EQ(Form->BrowserWindow()->pos(), QPoint(180, 2));
}

// The main window's outer rectangle as the store holds it, in pixels.
QRect StoredFrame()
{
    // Integer division drops the part of a pixel, so a stored width of 12200 gives 813.
    return { ReadProgramSettingInt("MainFormLeft") / 15, ReadProgramSettingInt("MainFormTop") / 15,
        ReadProgramSettingInt("MainFormWidth") / 15, ReadProgramSettingInt("MainFormHeight") / 15 };
}

TEST_F(LayoutPersistenceTest, FirstStartPutsTheWholeMainWindowOnTheScreen)
{
    Start();
    const QRect area = Form->screen()->availableGeometry();
    const QRect frame = Form->frameGeometry();
    EXPECT_TRUE(area.contains(frame))
        << frame.x() << "," << frame.y() << " " << frame.width() << " x " << frame.height();
    // By default the window stands in the lower left corner. QRect::bottom() is top + height - 1
    // for both rectangles, so equal values mean that both end on the same pixel row.
    EXPECT_EQ(frame.left(), area.left());
    EXPECT_EQ(frame.bottom(), area.bottom());
    EXPECT_EQ(frame, StoredFrame());
    // The frame is real: the inner size is smaller.
    EXPECT_LT(Form->height(), frame.height());
}

// If saving took the inner rectangle and loading set the outer one, or the other way round, the
// window would shift or change size by its frame on every trip. The second half makes the trip
// three times so that such a drift would add up.
TEST_F(LayoutPersistenceTest, SavingAndLoadingLeaveTheFrameWhereItWas)
{
    Start();
    const QRect first = Form->frameGeometry();
    Form->SaveLayout();
    Form->LoadLayout();
    QApplication::processEvents();
    EXPECT_EQ(Form->frameGeometry(), first);
    Restart();
    EXPECT_EQ(Form->frameGeometry(), first);

    Form->move(37, 41);
    Form->resize(640, 480);
    // Lets the move and the resize take effect before the frame is read.
    QApplication::processEvents();
    // move() places the outer corner but resize() sets the inner size, so the expected rectangle
    // is read back from the window and not built from 640 x 480.
    const QRect moved = Form->frameGeometry();
    for (int round = 0; round < 3; ++round) {
        Form->SaveLayout();
        EXPECT_EQ(StoredFrame(), moved) << round;
        Restart();
        EXPECT_EQ(Form->frameGeometry(), moved) << round;
        Form->LoadLayout();
        QApplication::processEvents();
        EXPECT_EQ(Form->frameGeometry(), moved) << round;
    }
}

// Every tool window stores where it is and comes back there.
TEST_F(LayoutPersistenceTest, SavingStoresWhereEveryToolWindowIs)
{
    Start();
    // Left and top differ for each window, so swapped axes would show. The options window at 90,
    // 120 must be stored as 1350, 1800.
    Form->Context().Options->move(90, 120);
    Find<QWidget>("ColorDialog")->move(150, 60);
    Find<QWidget>("FavoritesTool")->move(30, 45);
    Find<QWidget>("FileInfo")->move(210, 75);
    Find<QWidget>("Pattern")->move(120, 60);
    Find<QWidget>("ColorSet")->move(210, 45);
    Form->SaveLayout();
    EXPECT_EQ(ReadProgramSettingInt("OptionsLeft"), 90 * 15);
    EXPECT_EQ(ReadProgramSettingInt("OptionsTop"), 120 * 15);
    EXPECT_EQ(ReadProgramSettingInt("ColorDialogLeft"), 150 * 15);
    EXPECT_EQ(ReadProgramSettingInt("ColorDialogTop"), 60 * 15);
    EXPECT_EQ(ReadProgramSettingInt("FavoritesToolLeft"), 30 * 15);
    EXPECT_EQ(ReadProgramSettingInt("FavoritesToolTop"), 45 * 15);
    EXPECT_EQ(ReadProgramSettingInt("FileInfoLeft"), 210 * 15);
    EXPECT_EQ(ReadProgramSettingInt("FileInfoTop"), 75 * 15);
    EXPECT_EQ(ReadProgramSettingInt("PatternLeft"), 120 * 15);
    EXPECT_EQ(ReadProgramSettingInt("PatternTop"), 60 * 15);
    EXPECT_EQ(ReadProgramSettingInt("ColorSetLeft"), 210 * 15);
    EXPECT_EQ(ReadProgramSettingInt("ColorSetTop"), 45 * 15);

    // The tool windows are now new ones, so their places must come from the store.
    Restart();
    EXPECT_EQ(Form->Context().Options->pos(), QPoint(90, 120));
    EXPECT_EQ(Find<QWidget>("ColorDialog")->pos(), QPoint(150, 60));
    EXPECT_EQ(Find<QWidget>("FavoritesTool")->pos(), QPoint(30, 45));
    EXPECT_EQ(Find<QWidget>("FileInfo")->pos(), QPoint(210, 75));
    EXPECT_EQ(Find<QWidget>("Pattern")->pos(), QPoint(120, 60));
    EXPECT_EQ(Find<QWidget>("ColorSet")->pos(), QPoint(210, 45));
}

// A layout saved on a larger screen, or at another scale, holds places the
// screen does not have: each window comes back whole on the screen's free part.
TEST_F(LayoutPersistenceTest, StoredPlacesOffTheScreenAreBroughtOntoIt)
{
    Start();
    const QRect area = Form->screen()->availableGeometry();
    // What names the case in a failure; the four numbers are twips as stored. 30000 is 2000
    // pixels, and 9000 x 6000 is a window of 600 x 400.
    struct Case {
        const char* What;
        int Left, Top, Width, Height;
    };
    const Case cases[] = {
        // Only the title bar was on the screen.
        { "below the bottom", 0, (area.bottom() - 40) * 15, 12200, 8970 },
        { "far right and down", 30000, 30000, 9000, 6000 },
        { "far left and up", -30000, -30000, 9000, 6000 },
        { "larger than the screen", 300, 300, 32000, 32000 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        WriteProgramSettingInt("MainFormLeft", c.Left);
        WriteProgramSettingInt("MainFormTop", c.Top);
        WriteProgramSettingInt("MainFormWidth", c.Width);
        WriteProgramSettingInt("MainFormHeight", c.Height);
        for (const char* tool : { "ColorSet", "Pattern", "Options" }) {
            // The tools get the main window's place but no size.
            WriteProgramSettingInt(std::string(tool) + "Left", c.Left);
            WriteProgramSettingInt(std::string(tool) + "Top", c.Top);
        }
        // Loads into the running form, so each case also starts from wherever the case before left
        // the windows.
        Form->LoadLayout();
        QApplication::processEvents();
        const QRect frame = Form->frameGeometry();
        EXPECT_TRUE(area.contains(frame))
            << frame.x() << "," << frame.y() << " " << frame.width() << " x " << frame.height();
        for (const char* tool : { "ColorSet", "Pattern", "Options" }) {
            QWidget* window = Find<QWidget>(tool);
            // The tool is shown for the check, because a window has its real frame only once it is
            // on the screen. It is hidden again so that the next case loads with it closed.
            window->show();
            QApplication::processEvents();
            EXPECT_TRUE(area.contains(window->frameGeometry())) << tool;
            window->hide();
        }
    }
    // A place on the screen is kept as it was stored.
    Restart();
    // Multiples of 15 convert without loss, so the frame can be compared with exact pixels.
    WriteProgramSettingInt("MainFormLeft", 30 * 15);
    WriteProgramSettingInt("MainFormTop", 45 * 15);
    WriteProgramSettingInt("MainFormWidth", 500 * 15);
    WriteProgramSettingInt("MainFormHeight", 400 * 15);
    Form->LoadLayout();
    QApplication::processEvents();
    EXPECT_EQ(Form->frameGeometry(), QRect(30, 45, 500, 400));
}

TEST_F(LayoutPersistenceTest, SavedLayoutComesBackAfterRestart)
{
    Start();
    // The zoom is set straight in the workspace, while rows and grid go through their controls.
    // After the restart the workspace and the controls must agree.
    Ws->MainZoom = 5;
    Find<QWidget>("BrowserControl")->findChild<QScrollBar*>("hsbRows")->setValue(12);
    // The grid is on after a first start, so one click turns it off.
    Find<FlatButton>("fbnGrid")->click();
    Form->BrowserControlWindow()->move(40, 60);
    Form->SaveLayout();
    Restart();
    EXPECT_EQ(Ws->MainZoom, 5);
    EXPECT_EQ(Ws->MainRows, 12);
    EXPECT_EQ(Find<QWidget>("BrowserControl")->findChild<QScrollBar*>("hsbRows")->value(), 12);
    EXPECT_EQ(
        Find<QWidget>("BrowserControl")->findChild<QLabel*>("lblRows")->text().toStdString(), "12");
    EXPECT_FALSE(Find<FlatButton>("fbnGrid")->isChecked());
    EXPECT_FALSE(Ws->GridOn);
    EXPECT_EQ(Form->BrowserControlWindow()->pos(), QPoint(40, 60));
}

TEST_F(LayoutPersistenceTest, StoredValuesAreReadExactly)
{
    // The store is filled before Start, so these values take the place of the defaults that a
    // first start would write.
    WriteProgramSetting("ShowBrowser", "No");
    WriteProgramSetting("Grid", "No");
    WriteProgramSetting("Benchmark", "yes");
    WriteProgramSetting("SaveWarning", "Yes");
    WriteProgramSettingInt("MainRows", 10);
    WriteProgramSettingInt("MainLines", 20);
    WriteProgramSettingInt("MainZoom", 4);
    Start();
    EXPECT_FALSE(Find<FlatButton>("fbnBrowser")->isChecked());
    EXPECT_FALSE(Form->BrowserControlWindow()->isVisible());
    EXPECT_FALSE(Find<FlatButton>("fbnGrid")->isChecked());
    EXPECT_FALSE(Form->Context().Options->Benchmark()); // "yes" is not "Yes"
    EXPECT_EQ(Ws->MainRows, 10);
    EXPECT_EQ(Ws->MainLines, 20);
    EXPECT_EQ(Ws->MainZoom, 4);
}

TEST_F(LayoutPersistenceTest, StoredSizesThatBreakTheBrowserAreBroughtInRange)
{
    WriteProgramSetting("ShowBrowser", "Yes");
    // Values out of range go to a limit and not back to the defaults: 500 rows become 32, 0 lines
    // become 6 and zoom 0 becomes 2, while a first start has 8, 16 and 3.
    WriteProgramSettingInt("MainRows", 500);
    WriteProgramSettingInt("MainLines", 0);
    WriteProgramSettingInt("MainZoom", 0);
    Start();
    EXPECT_EQ(Ws->MainRows, 32);
    EXPECT_EQ(Ws->MainLines, 6);
    EXPECT_EQ(Ws->MainZoom, 2);
}

TEST_F(LayoutPersistenceTest, ResetAnsweredYesRestoresDefaults)
{
    Start();
    // A zoom other than the default is saved first, so that both the workspace and the store have
    // something to reset.
    Ws->MainZoom = 7;
    Form->SaveLayout();
    // The answer is queued before the click, because the question is asked while the click is
    // handled.
    Ask.Answer(kAnswerYes);
    QTest::mouseClick(Find<QWidget>("fbnDefaultSettings"), Qt::LeftButton);
    EXPECT_EQ(Ws->MainZoom, 3);
    EXPECT_EQ(ReadProgramSettingInt("MainZoom"), 3);
    EXPECT_EQ(Ask.Messages.back().Prompt, "Really reset the current layout to defaults?");
}

TEST_F(LayoutPersistenceTest, ClearRecentFilesEmptiesTheMenu)
{
    const std::string rom = MakeRom("a.gb", 1024);
    Start();
    Ask.ChooseFile(rom);
    Form->OpenRom(0);
    EXPECT_TRUE(Form->RecentMenu()->actions()[0]->isEnabled());
    Ask.Answer(kAnswerYes);
    QTest::mouseClick(Find<QWidget>("fbnClearRecent"), Qt::LeftButton);
    // A cleared entry stays in the menu, disabled and with a numbered caption. k counts from 0 and
    // the captions from 1, so they run from "Recent 1" to "Recent 9".
    for (int k = 0; k < 9; ++k) {
        EXPECT_FALSE(Form->RecentMenu()->actions()[k]->isEnabled());
        EXPECT_EQ(Form->RecentMenu()->actions()[k]->text(), QString("Recent %1").arg(k + 1));
    }
}

TEST_F(LayoutPersistenceTest, BlankRecentEntryCountsAsAPath)
{
    // Written before Start, as the menu takes its entries from the store when the form starts. An
    // entry that is present enables its item even when there is no name to show.
    WriteProgramSetting("LastOpen1", "");
    Start();
    EXPECT_TRUE(Form->RecentMenu()->actions()[0]->isEnabled());
    EXPECT_EQ(Form->RecentMenu()->actions()[0]->text(), " ");
}

} // namespace
} // namespace mosak
