/*
 * Drives the main form the way a user does, through toggles, menu items and file dialogs, and
 * checks what that does to the workspace, the windows and the status line. Dialogs are scripted:
 * the answer or file is queued in Ask before the call that brings the dialog up. Commands are
 * checked on both sides, in the workspace and in the controls, since the two have to stay in step.
 * Drawn output is compared with palette colours and, for an opened file, with a second decoding
 * done in the test.
 */
#include "app/browser/Browser.h"
#include "app/core/FlatButton.h"
#include "app/core/SurfaceView.h"
#include "app/editor/Editor.h"
#include "app/editor/EditorControl.h"
#include "app/editor/TileControl.h"
#include "lib/browser/BrowserView.h"
#include "lib/core/FileAccess.h"
#include "lib/editor/EditorSlots.h"
#include "lib/tiles/TileCodec.h"
#include "tests/support/app/AppFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>

namespace mosak {
namespace {

using testing::AppFixture;

class MainFormTest : public AppFixture {
protected:
    // A started program with rom open and the tile tool on slot 2, which
    // holds the tile at 64.
    void StartWithToolTile(const std::string& rom)
    {
        Start();
        Ask.ChooseFile(rom);
        Form->OpenRom(0);
        // The slot must be filled before the tile tool takes its tile from it. A failed ASSERT
        // leaves only this helper, and the calling test runs on.
        ASSERT_TRUE(LoadSlotFromFile(*Ws, Ask, 64, 2));
        Form->Context().TileControl->LoadTile(2);
    }

    // The menu's items as captions, "-" for a separator, and object names.
    static QStringList Captions(const QMenu* menu)
    {
        QStringList items;
        for (const QAction* action : menu->actions())
            items << (action->isSeparator() ? QString("-") : action->text());
        return items;
    }
    // Separators are left out here but kept in Captions, so the two lists differ in length: the
    // Editor menu has 20 captions, 4 of them separators, and 16 names.
    static QStringList Names(const QMenu* menu)
    {
        QStringList names;
        for (const QAction* action : menu->actions())
            if (!action->isSeparator())
                names << action->objectName();
        return names;
    }

    // The windows of the groups: browser control, editor, editor control,
    // palette panel, tile tool.
    std::vector<bool> Shown()
    {
        // isVisible() is also false while a parent is hidden, so the result means something only
        // once the form has been started. The expected lists depend on this order.
        return { Form->BrowserControlWindow()->isVisible(), Form->EditorWindow()->isVisible(),
            Form->EditorControlWindow()->isVisible(), Form->PaletteControlWindow()->isVisible(),
            Form->TileControlWindow()->isVisible() };
    }
};

TEST_F(MainFormTest, FirstStartShowsGreetingAndDefaultMode)
{
    Start();
    EXPECT_EQ(Form->windowTitle().toStdString(), "Mosak 2002 0.64");
    EXPECT_EQ(
        Status("lblInfo")->text().toStdString(), "Mosak 2002 0.64 - May the Mosak be with you!");
    EXPECT_EQ(Status("lblAddress")->text().toStdString(), "Konnichi wa!");
    EXPECT_EQ(Find<QComboBox>("cboMode")->currentText().toStdString(), "Snes 4bpp");
    EXPECT_EQ(Ws->ModeIndex, kModeSnes4bpp);
    EXPECT_FALSE(Ws->RomOpen);
    EXPECT_EQ(Ws->MainRows, 8);
    EXPECT_EQ(Ws->MainLines, 16);
    EXPECT_EQ(Ws->MainZoom, 3);
    // With an empty store the defaults are written and every group is shown,
    // but the browser itself only once a file is open.
    EXPECT_TRUE(Find<FlatButton>("fbnBrowser")->isChecked());
    EXPECT_TRUE(Form->BrowserControlWindow()->isVisible());
    EXPECT_FALSE(Form->BrowserWindow()->isVisible());
    EXPECT_TRUE(Find<FlatButton>("fbnGrid")->isChecked());
    EXPECT_TRUE(Find<FlatButton>("fbnEditor")->isChecked());
    EXPECT_TRUE(Find<FlatButton>("fbnTile")->isChecked());
    EXPECT_EQ(Shown(), (std::vector<bool> { true, true, true, true, true }));
    EXPECT_TRUE(Find<FlatButton>("fbnEditorGrid")->isChecked());
    // The button's mark is the reverse of the menu item's: an unchecked button goes with a checked
    // item, and triggering the item changes both.
    EXPECT_FALSE(Find<FlatButton>("fbnNonCopied")->isChecked());
    EXPECT_TRUE(Find<QAction>("mnuNonCopied")->isChecked());
    EXPECT_TRUE(Find<QAction>("mnuSelectMode")->isChecked());
    EXPECT_EQ(Ws->MainEdZoom, 3);
}

TEST_F(MainFormTest, ToolbarTogglesStandAtTheirPlaces)
{
    struct Case {
        const char* Name;
        int X;
        const char* Tip;
    };
    const Case cases[] = {
        { "fbnBrowser", 8, "Show/Hide the Browser and its controls" },
        { "fbnEditor", 48, "Show/Hide the Editor and its controls" },
        { "fbnTile", 88, "Show/Hide the Tile Tool" },
    };
    Start();
    for (const Case& c : cases) {
        FlatButton* toggle = Find<FlatButton>(c.Name);
        // Stops the test before a missing button is used below.
        ASSERT_NE(toggle, nullptr);
        // The buttons are 36 pixels wide and start 40 apart, which leaves a gap of 4: the first
        // covers x 8 to 43 and the next begins at 48.
        EXPECT_EQ(toggle->geometry(), QRect(c.X, 8, 36, 36)) << c.Name;
        EXPECT_EQ(toggle->toolTip().toStdString(), c.Tip);
        EXPECT_TRUE(toggle->isCheckable());
    }
}

TEST_F(MainFormTest, EditorAndTileMenusStandBetweenBrowserAndHelp)
{
    Start();
    QStringList menus;
    for (const QAction* action : Form->menuBar()->actions())
        menus << action->text();
    EXPECT_EQ(menus, (QStringList { "Browser", "Edit", "Editor", "Tile", "Help" }));
    EXPECT_EQ(Form->EditorMenu()->objectName(), "mnuEditor");
    // Captions and object names are checked separately. The captions are what the user reads and
    // fix where the separators stand; the names are what Find looks the items up by in other
    // tests.
    EXPECT_EQ(Captions(Form->EditorMenu()),
        (QStringList { "Undo", "Redo", "-", "Select Mode", "Paint Mode", "Fill Mode", "-",
            "Save all", "Reload all", "Clear all", "-", "Zoom in", "Zoom out", "Resize",
            "Grid on/off", "Non-copied tiles", "-", "Find tile in ROM", "Load a map",
            "Write map entries" }));
    EXPECT_EQ(Names(Form->EditorMenu()),
        (QStringList { "mnuUndo", "mnuRedo", "mnuSelectMode", "mnuPaintMode", "mnuFillMode",
            "mnuSaveAll", "mnuReloadAll", "mnuClearAll", "mnuEditorZoomIn", "mnuEditorZoomOut",
            "mnuResize", "mnuEditorGrid", "mnuNonCopied", "mnuFindTile", "mnuLoadMap",
            "mnuWriteMapEntries" }));
    EXPECT_EQ(Captions(Form->TileMenu()),
        (QStringList { "Save tile", "Save tile to selection", "Save tile to address", "-",
            "Reload tile", "Clear tiles", "-", "Mirror tile", "Flip tile", "Rotate tile" }));
    EXPECT_EQ(Names(Form->TileMenu()),
        (QStringList { "mnuTileSave", "mnuTileSaveSelected", "mnuTileSaveAddress", "mnuTileReload",
            "mnuTileClear", "mnuTileMirror", "mnuTileFlip", "mnuTileRotate" }));
}

TEST_F(MainFormTest, TogglesDecideWhichGroupsAreShown)
{
    struct Case {
        bool Browser, Editor, Tile;
        std::vector<bool> Shown; // control, editor, editor control, palette, tile tool
    };
    // The palette belongs to both the browser and the editor group and shows while either is on.
    // With the browser alone, its control and the palette are shown.
    const Case cases[] = {
        { true, true, true, { true, true, true, true, true } },
        { false, true, false, { false, true, true, true, false } },
        { true, false, false, { true, false, false, true, false } },
        { false, false, true, { false, false, false, false, true } },
        { false, false, false, { false, false, false, false, false } },
    };
    Start();
    // All cases run on the same form, so each also checks the change from the row before it.
    for (const Case& c : cases) {
        Form->SetGroupToggles(c.Browser, c.Editor, c.Tile);
        EXPECT_EQ(Shown(), c.Shown) << c.Browser << c.Editor << c.Tile;
    }
}

TEST_F(MainFormTest, PaletteGoesOnlyWhenBothOfItsGroupsGo)
{
    Start();
    // Both groups are on after a first start, so each click here hides one.
    QTest::mouseClick(Find<FlatButton>("fbnBrowser"), Qt::LeftButton);
    EXPECT_FALSE(Form->BrowserControlWindow()->isVisible());
    EXPECT_TRUE(Form->PaletteControlWindow()->isVisible());
    QTest::mouseClick(Find<FlatButton>("fbnEditor"), Qt::LeftButton);
    EXPECT_FALSE(Form->EditorWindow()->isVisible());
    EXPECT_FALSE(Form->PaletteControlWindow()->isVisible());
    // One of the two groups is enough to bring the palette back.
    QTest::mouseClick(Find<FlatButton>("fbnEditor"), Qt::LeftButton);
    EXPECT_TRUE(Form->PaletteControlWindow()->isVisible());
}

TEST_F(MainFormTest, TileMenuShowsTheHiddenToolAndRunsTheCommand)
{
    const std::string rom = MakeRom("a.gb", 4096);
    StartWithToolTile(rom);
    // The tool is shown after the start, so this click hides it; the check after it makes sure
    // that the menu command really begins with a hidden window.
    QTest::mouseClick(Find<FlatButton>("fbnTile"), Qt::LeftButton);
    ASSERT_FALSE(Form->TileControlWindow()->isVisible());
    Find<QAction>("mnuTileClear")->trigger();
    EXPECT_TRUE(Find<FlatButton>("fbnTile")->isChecked());
    EXPECT_TRUE(Form->TileControlWindow()->isVisible());
    // Clearing marks the slot as non-copied, which is a different state from the SlotUnbound that
    // opening a file leaves.
    EXPECT_EQ(Ws->EditorSlots[2].Address, SlotNonCopied);
}

TEST_F(MainFormTest, EditorMenuShowsTheHiddenGroupAndRunsTheCommand)
{
    Start();
    // Only the editor group has to be hidden, so the browser stays on. The same call comes before
    // each command below, because the command before it has shown the group again.
    Form->SetGroupToggles(true, false, false);
    Find<QAction>("mnuEditorGrid")->trigger();
    EXPECT_TRUE(Find<FlatButton>("fbnEditor")->isChecked());
    EXPECT_TRUE(Form->EditorWindow()->isVisible());
    // The grid is on after a first start, so running the command once turns it off.
    EXPECT_FALSE(Find<FlatButton>("fbnEditorGrid")->isChecked());
    // The toggle and the drawn canvas agree: no grid line where slot 1 begins.
    const Surface& canvas = Form->Context().Editor->Canvas().Window;
    // At editor zoom 3 a tile is 8 * 3 = 24 pixels wide, so x 24 is the first pixel column of the
    // second tile, where a grid line would be drawn. With the grid off, palette entry 0 shows
    // there.
    EXPECT_EQ(canvas.GetPixel(24, 40), Ws->Palette[0]);

    Form->SetGroupToggles(true, false, false);
    Find<QAction>("mnuNonCopied")->trigger();
    EXPECT_TRUE(Form->EditorWindow()->isVisible());
    EXPECT_TRUE(Find<FlatButton>("fbnNonCopied")->isChecked());
    EXPECT_FALSE(Find<QAction>("mnuNonCopied")->isChecked());
    // x 30 lies inside the tile that covers 24 to 47, away from its edge, so the grid has no part
    // in this colour.
    EXPECT_EQ(canvas.GetPixel(30, 40), Ws->EmptyColor);

    Form->SetGroupToggles(true, false, false);
    Find<QAction>("mnuEditorZoomIn")->trigger();
    EXPECT_TRUE(Form->EditorWindow()->isVisible());
    EXPECT_EQ(Ws->MainEdZoom, 4);
}

TEST_F(MainFormTest, ModeItemsSetTheToolTheButtonsAndTheirCheckMarks)
{
    Start();
    // Both arrays are indexed by the tool number in the workspace: 0 selects, 1 paints, 2 fills.
    const char* const items[] = { "mnuSelectMode", "mnuPaintMode", "mnuFillMode" };
    const char* const buttons[] = { "fbnSelect", "fbnPaint", "fbnFill" };
    // Select is the mode after a start, so it comes last, when there is another mode to leave.
    // Paint comes twice because choosing the current mode again must keep its check mark, where a
    // plain checkable item would lose it.
    for (int tool : { 2, 1, 1, 0 }) {
        Form->SetGroupToggles(true, false, true);
        Find<QAction>(items[tool])->trigger();
        EXPECT_TRUE(Form->EditorWindow()->isVisible());
        EXPECT_EQ(Ws->EditorTool, tool);
        // Exactly one item and one button may be marked after each choice.
        for (int other = 0; other < 3; ++other) {
            EXPECT_EQ(Find<QAction>(items[other])->isChecked(), other == tool) << items[other];
            EXPECT_EQ(Find<FlatButton>(buttons[other])->isChecked(), other == tool);
        }
    }
}

TEST_F(MainFormTest, OpeningAFileMakesTheTileToolForgetItsTile)
{
    const std::string rom = MakeRom("a.gb", 4096);
    StartWithToolTile(rom);
    // Makes sure that the tool holds a tile, as the idle check at the end would otherwise prove
    // nothing.
    ASSERT_FALSE(Form->Context().TileControl->Tool().Idle());
    Ask.Answer(kAnswerYes); // close the open file
    // The same file is chosen again: opening alone clears the tool and the slot, even when the
    // name does not change.
    Ask.ChooseFile(rom);
    Form->OpenRom(0);
    EXPECT_TRUE(Form->Context().TileControl->Tool().Idle());
    EXPECT_EQ(Ws->EditorSlots[2].Address, SlotUnbound);
}

TEST_F(MainFormTest, OpeningFromDialogShowsDecodedTilesInBrowser)
{
    const std::string rom = MakeRom("game.gb", 4096);
    Start();
    Ask.ChooseFile(rom);
    Form->OpenRom(0);
    ASSERT_TRUE(Ws->RomOpen);
    EXPECT_EQ(Ws->ModeIndex, kModeGameboy); // from the extension
    EXPECT_EQ(Status("lblInfo")->text().toStdString(), "Opened " + rom + " (4096 bytes)");
    EXPECT_TRUE(Form->BrowserWindow()->isVisible());
    EXPECT_EQ(Form->BrowserWindow()->windowTitle().toStdString(),
        "Browser - '" + rom + "' in Gameboy mode");

    // Decode the same tiles independently and compare with the window's pixels:
    // zoom 3, cell (column 1, row 2), pixel (x 4, y 5) sits inside the grid.
    Workspace reference;
    // The defaults supply the palette that the colours are looked up in. The mode is set after
    // them and before reading, because it decides how the bytes are decoded.
    InitDefaults(reference);
    reference.ModeIndex = kModeGameboy;
    const int16_t handle = OpenForAccess(rom, AccessMode::Read);
    // 128 tiles from the start of the file fill the browser at its default size of 8 columns and
    // 16 lines.
    ReadTiles(reference, handle, 0, 128);
    CloseFile(handle);
    const Surface& window = Form->Context().Browser->WindowSurface();
    // Cells are numbered line by line with 8 to a line, so column 1 of row 2 is cell 17.
    const int cell = 2 * 8 + 1;
    // The buffer holds one palette index per pixel, 64 to a cell: 17 * 64 + 5 * 8 + 4 = 1132.
    const Color expected = reference.Palette[reference.PixelBuffer[cell * 64 + 5 * 8 + 4]];
    // Each tile pixel is drawn as a block of 3 x 3. Adding 1 picks the middle of the block, here x
    // 37 and y 64, so that no grid line is hit.
    EXPECT_EQ(window.GetPixel((1 * 8 + 4) * 3 + 1, (2 * 8 + 5) * 3 + 1), expected);
    // The grid line at the left edge of column 1.
    EXPECT_EQ(window.GetPixel(8 * 3, (2 * 8 + 5) * 3 + 1), kBlack);

    // And what the widget paints is the surface.
    const QImage shown = Find<SurfaceView>("picBrowser")->grab().toImage();
    const QRgb pixel = shown.pixel((1 * 8 + 4) * 3 + 1, (2 * 8 + 5) * 3 + 1);
    // The QRgb value is taken apart and rebuilt with MakeColor, so that both sides are in the form
    // that the surface uses.
    EXPECT_EQ(MakeColor(qRed(pixel), qGreen(pixel), qBlue(pixel)), expected);
}

TEST_F(MainFormTest, CancelledDialogOpensNothing)
{
    Start();
    // The cancelled choice is queued like a file, before the call that asks for it.
    Ask.CancelFile();
    Form->OpenRom(0);
    EXPECT_FALSE(Ws->RomOpen);
    EXPECT_FALSE(Form->BrowserWindow()->isVisible());
}

TEST_F(MainFormTest, RecentListSurvivesRestartAndReopens)
{
    const std::string first = MakeRom("a.nes", 2048);
    const std::string second = MakeRom("b.bin", 2048);
    Start();
    Ask.ChooseFile(first);
    Form->OpenRom(0);
    Ask.Answer(kAnswerYes); // close the open file
    Ask.ChooseFile(second);
    Form->OpenRom(0);
    EXPECT_EQ(Ws->RomFileName, second);
    Form.reset();

    // The new workspace knows nothing of the files opened before, so the menu below has to come
    // from the store.
    Ws = std::make_unique<Workspace>();
    Start();
    QMenu* recent = Form->RecentMenu();
    ASSERT_GE(recent->actions().size(), 2);
    // The file opened last stands first.
    EXPECT_EQ(recent->actions()[0]->text().toStdString(), second);
    EXPECT_EQ(recent->actions()[1]->text().toStdString(), first);
    EXPECT_FALSE(recent->actions()[2]->isEnabled());
    // No answer is queued here: after the restart no file is open, so there is nothing to ask
    // about closing.
    recent->actions()[1]->trigger();
    EXPECT_EQ(Ws->RomFileName, first);
    EXPECT_EQ(Ws->ModeIndex, kModeNes);
}

TEST_F(MainFormTest, AnsweringNoKeepsOpenFile)
{
    const std::string rom = MakeRom("a.gb", 2048);
    Start();
    Ask.ChooseFile(rom);
    Form->OpenRom(0);
    // Only an answer is queued and no second file, because No has to end the opening before a file
    // is picked.
    Ask.Answer(kAnswerNo);
    Form->OpenRom(0);
    EXPECT_TRUE(Ws->RomOpen);
    EXPECT_EQ(Ws->RomFileName, rom);
    // The first opening asked nothing, as no file was open then, so the single message comes from
    // the second.
    ASSERT_EQ(Ask.Messages.size(), 1u);
    EXPECT_EQ(Ask.Messages[0].Title, "Close file?");
    EXPECT_EQ(Ask.Messages[0].Flags, kMbQuestion | kMbYesNo);
}

TEST_F(MainFormTest, CloseHidesBrowserAndReportsIt)
{
    const std::string rom = MakeRom("a.gb", 2048);
    Start();
    Ask.ChooseFile(rom);
    Form->OpenRom(0);
    // CloseRom asks before it closes, so the answer must be waiting when it is called.
    Ask.Answer(kAnswerYes);
    Form->CloseRom();
    EXPECT_FALSE(Ws->RomOpen);
    EXPECT_FALSE(Form->BrowserWindow()->isVisible());
    EXPECT_EQ(Status("lblInfo")->text().toStdString(), "Closed file " + rom);
    EXPECT_EQ(Ask.Messages.back().Prompt, "Are you sure you want to close the opened file?");
}

TEST_F(MainFormTest, ToolsNeedingAFileSayTheyAreNotAvailable)
{
    Start();
    // The notice is a message box as well and takes its answer from the queue.
    Ask.Answer(kAnswerOk);
    QTest::mouseClick(Find<FlatButton>("fbnFavorite"), Qt::LeftButton);
    // Stops here unless there was exactly one message, since the checks below read the first
    // entry.
    ASSERT_EQ(Ask.Messages.size(), 1u);
    EXPECT_EQ(Ask.Messages[0].Prompt, "This tool is not available when no file is opened.");
    EXPECT_EQ(Ask.Messages[0].Title, "Tool not available");
    EXPECT_EQ(Ask.Messages[0].Flags, kMbInformation);
}

} // namespace
} // namespace mosak
