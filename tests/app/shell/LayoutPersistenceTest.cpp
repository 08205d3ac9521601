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
    void Restart()
    {
        Form.reset();
        Ws = std::make_unique<Workspace>();
        Start();
    }
};

TEST_F(LayoutPersistenceTest, FirstStartStoresTheDefaults)
{
    Start();
    EXPECT_EQ(ReadProgramSetting("ShowBrowser"), "Yes");
    EXPECT_EQ(ReadProgramSetting("SaveWarning"), "Yes");
    EXPECT_EQ(ReadProgramSetting("Benchmark"), "No");
    EXPECT_EQ(ReadProgramSettingInt("MainFormWidth"), 12200);
    EXPECT_EQ(ReadProgramSettingInt("MainFormHeight"), 8970);
    EXPECT_EQ(ReadProgramSettingInt("BrowserLeft"), 2700);
    EXPECT_EQ(ReadProgramSettingInt("MainZoom"), 3);
    EXPECT_TRUE(Form->Context().OptionsWindow->SaveWarning());
    EXPECT_FALSE(Form->Context().OptionsWindow->Benchmark());
    EXPECT_EQ(Form->BrowserControlWindow()->pos(), QPoint(2, 2));
    EXPECT_EQ(Form->BrowserWindow()->pos(), QPoint(180, 2));
}

TEST_F(LayoutPersistenceTest, SavedLayoutComesBackAfterRestart)
{
    Start();
    Ws->MainZoom = 5;
    Find<QScrollBar>("hsbRows")->setValue(12);
    Find<FlatButton>("fbnGrid")->click();
    Form->BrowserControlWindow()->move(40, 60);
    Form->SaveLayout();
    Restart();
    EXPECT_EQ(Ws->MainZoom, 5);
    EXPECT_EQ(Ws->MainRows, 12);
    EXPECT_EQ(Find<QScrollBar>("hsbRows")->value(), 12);
    EXPECT_EQ(Find<QLabel>("lblRows")->text().toStdString(), "12");
    EXPECT_FALSE(Find<FlatButton>("fbnGrid")->isChecked());
    EXPECT_FALSE(Ws->GridOn);
    EXPECT_EQ(Form->BrowserControlWindow()->pos(), QPoint(40, 60));
}

TEST_F(LayoutPersistenceTest, StoredValuesAreReadExactly)
{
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
    EXPECT_FALSE(Form->Context().OptionsWindow->Benchmark()); // "yes" is not "Yes"
    EXPECT_EQ(Ws->MainRows, 10);
    EXPECT_EQ(Ws->MainLines, 20);
    EXPECT_EQ(Ws->MainZoom, 4);
}

TEST_F(LayoutPersistenceTest, StoredSizesThatBreakTheBrowserAreBroughtInRange)
{
    WriteProgramSetting("ShowBrowser", "Yes");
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
    Ws->MainZoom = 7;
    Form->SaveLayout();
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
    for (int k = 0; k < 9; ++k) {
        EXPECT_FALSE(Form->RecentMenu()->actions()[k]->isEnabled());
        EXPECT_EQ(Form->RecentMenu()->actions()[k]->text(), QString("Recent %1").arg(k + 1));
    }
}

TEST_F(LayoutPersistenceTest, BlankRecentEntryCountsAsAPath)
{
    WriteProgramSetting("LastOpen1", "");
    Start();
    EXPECT_TRUE(Form->RecentMenu()->actions()[0]->isEnabled());
    EXPECT_EQ(Form->RecentMenu()->actions()[0]->text(), " ");
}

} // namespace
} // namespace mosak
