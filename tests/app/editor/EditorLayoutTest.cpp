/*
 * Checks where the editor's windows stand on a default start, and that a saved layout, zoom and
 * toggles survive a restart. A restart builds a new form over a fresh workspace, so what comes
 * back has passed through the stored program settings. Positions and sizes are stored in twips and
 * compared in pixels.
 */
#include "tests/app/editor/EditorWindowFixture.h"

#include "app/palette/ColorDialog.h"
#include "app/shell/MainForm.h"
#include "lib/shell/ProgramSettings.h"

#include <QAction>
#include <QMdiSubWindow>

namespace mosak {
namespace {

using testing::EditorWindowFixture;

class EditorLayoutTest : public EditorWindowFixture {
protected:
    void Restart()
    {
        // The old form is destroyed before the workspace is replaced. Where no form has been
        // started yet, the reset does nothing.
        Form.reset();
        Ws = std::make_unique<Workspace>();
        Start();
    }
};

TEST_F(EditorLayoutTest, DefaultLayoutPlacesTheEditorWindows)
{
    Start();
    EXPECT_EQ(ReadProgramSetting("ShowEditor"), "Yes");
    EXPECT_EQ(ReadProgramSetting("ShowTileTool"), "Yes");
    EXPECT_EQ(ReadProgramSetting("EditorGrid"), "Yes");
    EXPECT_EQ(ReadProgramSetting("ShowNonCopied"), "Yes");
    // This is no whole number of pixels: 3,995 / 15 is 266.33, and the window below is 266 wide.
    EXPECT_EQ(ReadProgramSettingInt("EditorWidth"), 3995);
    EXPECT_EQ(ReadProgramSettingInt("MainEdZoom"), 3);
    // 15 twips a pixel: 5,955 is 397, 3,640 is 243 and 30 is 2.
    EXPECT_EQ(Form->EditorWindow()->pos(), QPoint(397, 2));
    EXPECT_EQ(Form->EditorWindow()->size(), QSize(266, 239));
    EXPECT_EQ(Form->EditorControlWindow()->pos(), QPoint(397, 243));
    EXPECT_EQ(Form->PaletteControlWindow()->pos(), QPoint(534, 243));
    EXPECT_EQ(Form->TileControlWindow()->pos(), QPoint(665, 2));
    for (QMdiSubWindow* window : { Form->EditorWindow(), Form->EditorControlWindow(),
             Form->PaletteControlWindow(), Form->TileControlWindow() })
        EXPECT_TRUE(window->isVisible()) << window->objectName().toStdString();
    EXPECT_TRUE(Find<QAction>("mnuNonCopied")->isChecked());
}

TEST_F(EditorLayoutTest, SavedLayoutComesBackAfterRestart)
{
    Start();
    Form->EditorWindow()->move(30, 40);
    Form->EditorWindow()->resize(300, 280);
    Form->EditorControlWindow()->move(12, 300);
    Form->TileControlWindow()->move(500, 10);
    Form->Context().ColorDialog->move(100, 120);
    // Despite its name this button raises the zoom: two clicks take it from 3 to the 5 seen after
    // the restart.
    ClickPanel("fbnEditZoomOut");
    ClickPanel("fbnEditZoomOut");
    ClickPanel("fbnEditorGrid");
    ClickPanel("fbnNonCopied");
    QTest::mouseClick(Form->TileToggle(), Qt::LeftButton);
    ASSERT_FALSE(Form->TileControlWindow()->isVisible());
    Form->SaveLayout();
    EXPECT_EQ(ReadProgramSetting("EditorGrid"), "No");
    EXPECT_EQ(ReadProgramSetting("ShowNonCopied"), "No");
    EXPECT_EQ(ReadProgramSetting("ShowTileTool"), "No");
    // Pixels times 15: 30 gives 450, 280 gives 4,200 and 120 gives 1,800.
    EXPECT_EQ(ReadProgramSettingInt("EditorLeft"), 450);
    EXPECT_EQ(ReadProgramSettingInt("EditorHeight"), 4200);
    EXPECT_EQ(ReadProgramSettingInt("ColorDialogTop"), 1800);

    Restart();
    EXPECT_EQ(Ws->MainEdZoom, 5);
    EXPECT_EQ(Form->EditorWindow()->pos(), QPoint(30, 40));
    EXPECT_EQ(Form->EditorWindow()->size(), QSize(300, 280));
    EXPECT_EQ(Form->EditorControlWindow()->pos(), QPoint(12, 300));
    // The tile tool was hidden when saved, yet its position is stored and restored as well.
    EXPECT_EQ(Form->TileControlWindow()->pos(), QPoint(500, 10));
    EXPECT_EQ(Form->Context().ColorDialog->pos(), QPoint(100, 120));
    EXPECT_FALSE(Form->TileToggle()->isChecked());
    EXPECT_FALSE(Form->TileControlWindow()->isVisible());
    EXPECT_FALSE(PanelButton("fbnEditorGrid")->isChecked());
    // The stored "No" comes back as a pressed button and an unticked menu item.
    EXPECT_TRUE(PanelButton("fbnNonCopied")->isChecked());
    EXPECT_FALSE(Find<QAction>("mnuNonCopied")->isChecked());
    // The canvas shows the restored zoom and toggles at once: no grid line
    // where slot 2 begins at zoom 5, non-copied slots in the empty colour.
    EXPECT_EQ(Canvas().GetPixel(80, 60), Ws->EmptyColor);
    // At zoom 5 a slot is 40 pixels wide, so (60, 60) is the middle of slot 17, away from its
    // edges.
    EXPECT_EQ(Canvas().GetPixel(60, 60), Ws->EmptyColor);
}

TEST_F(EditorLayoutTest, StoredEditorZoomIsKeptWithinTheZoomCommandsReach)
{
    for (const auto& [stored, zoom] :
        { std::pair { 0, 2 }, std::pair { -4, 2 }, std::pair { 99, 30 } }) {
        WriteProgramSetting("ShowBrowser", "Yes");
        WriteProgramSettingInt("MainEdZoom", stored);
        // The value is written before the previous form is torn down, so teardown must not store
        // its own zoom: the last round would then read 2 instead of 99 and miss the upper limit.
        Restart();
        EXPECT_EQ(Ws->MainEdZoom, zoom) << stored;
    }
}

} // namespace
} // namespace mosak
