/*
 * Checks the keyboard shortcuts, menu items, window title and help command of the main window. Key
 * tests send keys to the browser or editor widget through Press, since the same key can mean
 * different things in each. Ask stands in for the user: answers and file choices are set before
 * the action that prompts for them, and the requests and messages it recorded are examined
 * afterwards. Results are read from Ws, from the widgets and from the status line.
 */
#include "app/browser/BrowserControl.h"
#include "app/editor/EditorControl.h"
#include "app/shell/HelpDocuments.h"
#include "lib/editor/EditorSlots.h"
#include "lib/shell/GuideMessages.h"
#include "tests/app/editor/EditorWindowFixture.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>

#include <map>

namespace mosak {
namespace {

using testing::EditorWindowFixture;

class DesktopKeysTest : public EditorWindowFixture {
protected:
    // The key as the user presses it in target, which has the focus.
    void Press(QWidget* target, QKeySequence keys)
    {
        // Which command a shortcut reaches depends on the active window and the focus widget, so
        // both are set before the key is sent. Otherwise Ctrl+G could reach the window used by the
        // previous press.
        target->activateWindow();
        target->setFocus();
        QTest::keySequence(target, keys);
        // Runs whatever the key left in the event queue, so callers can check the outcome straight
        // away.
        QApplication::processEvents();
    }

    QWidget* BrowserWidget() { return Form->Context().Browser; }
    QWidget* EditorWidget() { return EditorWindow()->widget(); }
};

TEST_F(DesktopKeysTest, MenusShowTheKeysOfTheirCommands)
{
    Start();
    const std::pair<const char*, const char*> keys[] = {
        { "mnuOpen", "Ctrl+O" },
        { "mnuClose", "Ctrl+W" },
        { "mnuZoomIn", "Num++" },
        { "mnuZoomOut", "Num+-" },
        { "mnuGrid", "Ctrl+G" },
        { "mnuExit", "Ctrl+Q" },
        { "mnuCopy", "Ctrl+C" },
        { "mnuPaste", "Ctrl+V" },
        { "mnuUndo", "Ctrl+Z" },
        { "mnuRedo", "Ctrl+Y" },
        { "mnuSaveAll", "Ctrl+S" },
        { "mnuEditorZoomIn", "Num++" },
        { "mnuEditorZoomOut", "Num+-" },
        { "mnuEditorGrid", "Ctrl+G" },
        { "mnuNonCopied", "Ctrl+N" },
        { "mnuTileSave", "S" },
        { "mnuTileSaveSelected", "C" },
        { "mnuTileSaveAddress", "A" },
        { "mnuTileReload", "R" },
        { "mnuTileClear", "D" },
        { "mnuTileMirror", "Num+*" },
        { "mnuTileFlip", "Num+/" },
        { "mnuTileRotate", "Num+9" },
        { "mnuHelpFile", "F1" },
    };
    // Keyed by object name, not by shortcut, because keys such as Ctrl+G and Num++ belong to two
    // items each.
    std::map<std::string, std::string> expected(std::begin(keys), std::end(keys));
    // Every item of every menu, submenus included: the listed ones show their
    // key, the others none.
    std::vector<QMenu*> menus;
    // Relies on each entry of the menu bar having a menu; the loop below dereferences whatever is
    // put on this list.
    for (QAction* action : Form->menuBar()->actions())
        menus.push_back(action->menu());
    size_t keyed = 0;
    while (!menus.empty()) {
        QMenu* menu = menus.back();
        menus.pop_back();
        for (QAction* action : menu->actions()) {
            // The item that opens a submenu is not skipped: it goes on to the lookup below and,
            // being unlisted, must show no key.
            if (action->menu())
                menus.push_back(action->menu());
            const auto key = expected.find(action->objectName().toStdString());
            if (key == expected.end()) {
                EXPECT_TRUE(action->shortcut().isEmpty()) << action->text().toStdString();
                continue;
            }
            EXPECT_EQ(action->shortcut().toString().toStdString(), key->second) << key->first;
            ++keyed;
        }
    }
    // Catches a listed item that was not found in the menus, which the loop alone would pass over
    // silently.
    EXPECT_EQ(keyed, expected.size());
}

TEST_F(DesktopKeysTest, ProgramKeysWorkFromTheEditorAndTheBrowser)
{
    StartWithRom();
    // Gives Ctrl+S one tile to save, hence the 1 in the status text below.
    ASSERT_TRUE(LoadSlotFromFile(*Ws, Ask, 32, 0));
    // Set before the key press, because the warning comes up while Press is still running.
    Ask.Answer(kAnswerYes); // the save warning
    Press(EditorWidget(), QKeySequence("Ctrl+S"));
    EXPECT_EQ(StatusText("lblInfo"), "Saved 1 tiles to file");

    Ask.OpensDocuments = true;
    Press(EditorWidget(), QKeySequence("F1"));
    ASSERT_EQ(Ask.Documents.size(), 1u);
    EXPECT_TRUE(QString::fromStdString(Ask.Documents[0]).endsWith("user-guide.html"));

    Ask.Answer(kAnswerYes); // close the file?
    Press(BrowserWidget(), QKeySequence("Ctrl+W"));
    EXPECT_FALSE(Ws->RomOpen);

    Ask.ChooseFile(Rom);
    // The file is closed by now, so no answer to a closing question is prepared here, only the
    // file choice.
    Press(EditorWidget(), QKeySequence("Ctrl+O"));
    EXPECT_TRUE(Ws->RomOpen);
    EXPECT_EQ(Ask.FileRequests.size(), 2u);
}

// Keys the windows had before keep their meaning in them: Ctrl+G is the
// browser's grid in the browser and the editor's in the editor, Ctrl+C closes
// the file in the browser.
TEST_F(DesktopKeysTest, WindowKeysKeepTheirMeaningInTheirWindow)
{
    StartWithRom();
    FlatButton* browserGrid = In<FlatButton>("BrowserControl", "fbnGrid");
    // The starting states are read, not assumed, so the test checks that a press toggles one grid
    // and leaves the other alone.
    const bool browserGridOn = browserGrid->isChecked();
    const bool editorGridOn = Panel()->GridOn();
    Press(EditorWidget(), QKeySequence("Ctrl+G"));
    EXPECT_EQ(Panel()->GridOn(), !editorGridOn);
    EXPECT_EQ(browserGrid->isChecked(), browserGridOn);
    Press(BrowserWidget(), QKeySequence("Ctrl+G"));
    EXPECT_EQ(browserGrid->isChecked(), !browserGridOn);
    // Still the state from the first press: Ctrl+G in the browser must not toggle the editor's
    // grid back.
    EXPECT_EQ(Panel()->GridOn(), !editorGridOn);

    // Ctrl+C is also the key shown for mnuCopy, but in the browser it closes the file, and that
    // needs a yes.
    Ask.Answer(kAnswerYes);
    Press(BrowserWidget(), QKeySequence("Ctrl+C"));
    EXPECT_FALSE(Ws->RomOpen);
}

TEST_F(DesktopKeysTest, ReturnInTheAddressBoxGoesToTheAddress)
{
    // The file has to be large enough to contain address 4096.
    StartWithRom(65536);
    QLineEdit* box = In<QLineEdit>("BrowserControl", "txtAddress");
    box->setFocus();
    // With the old text selected, the typed digits replace it instead of being added to it.
    box->selectAll();
    QTest::keyClicks(box, "4096");
    QTest::keyClick(box, Qt::Key_Return);
    // The box is read as decimal; taken as hexadecimal, 4096 would give 16534.
    EXPECT_EQ(Ws->BrowserAddress, 4096);
    EXPECT_EQ(box->text(), "4096");
}

TEST_F(DesktopKeysTest, ModeItemsFollowTheToolChosenOnTheControlPanel)
{
    StartWithRom();
    const char* const items[] = { "mnuSelectMode", "mnuPaintMode", "mnuFillMode" };
    const char* const buttons[] = { "fbnSelect", "fbnPaint", "fbnFill" };
    // Each number is both an index into the two arrays and the expected EditorTool. Ending on 2
    // leaves Fill chosen, so the switch to Paint below is a real change.
    for (int tool : { 1, 2, 0, 2 }) {
        ClickPanel(buttons[tool]);
        EXPECT_EQ(Ws->EditorTool, tool);
        // Checks all three items, so the item of the previous tool must have lost its mark.
        for (int other = 0; other < 3; ++other)
            EXPECT_EQ(Find<QAction>(items[other])->isChecked(), other == tool) << items[other];
    }
    // The other direction: choosing the mode in the menu must move the buttons on the panel.
    Find<QAction>("mnuPaintMode")->trigger();
    EXPECT_TRUE(PanelButton("fbnPaint")->isChecked());
    EXPECT_FALSE(PanelButton("fbnFill")->isChecked());
}

TEST_F(DesktopKeysTest, TitleNamesTheOpenFile)
{
    Start();
    const QString program = "Mosak 2002 0.64";
    EXPECT_EQ(Form->windowTitle(), program);
    const std::string rom = MakeRom("game.gb", 2048);
    Ask.ChooseFile(rom);
    Form->OpenRom(0);
    EXPECT_EQ(Form->windowTitle(), QString("game.gb \u2013 ") + program);

    // Opening another: the old one closes on the way; a cancelled choice then
    // leaves no file open and the title says so.
    Ask.Answer(kAnswerYes);
    // Used after the yes above: the old file closes first, then the choice of a new one is
    // cancelled.
    Ask.CancelFile();
    Form->OpenRom(0);
    ASSERT_FALSE(Ws->RomOpen);
    EXPECT_EQ(Form->windowTitle(), program);

    // Opens the file again so that CloseRom has one to close, the second way back to the bare
    // title.
    Ask.ChooseFile(rom);
    Form->OpenRom(0);
    Ask.Answer(kAnswerYes);
    Form->CloseRom();
    EXPECT_EQ(Form->windowTitle(), program);
}

TEST_F(DesktopKeysTest, HelpSaysWhereTheGuideIsWhenNothingOpensIt)
{
    Start();
    // Makes opening the guide fail; the attempt is still recorded in Documents, so both lists hold
    // one entry.
    Ask.OpensDocuments = false;
    Ask.Answer(kAnswerOk);
    Find<QAction>("mnuHelpFile")->trigger();
    ASSERT_EQ(Ask.Documents.size(), 1u);
    ASSERT_EQ(Ask.Messages.size(), 1u);
    const UserMessage expected = GuideNotOpenedMessage(UserGuidePath().toStdString());
    EXPECT_EQ(Ask.Messages[0].Prompt, expected.Prompt);
    EXPECT_EQ(Ask.Messages[0].Flags, kMbInformation);
    EXPECT_EQ(Ask.Messages[0].Title, "Help");
    // The message has to end with the guide's path, so that the user can find the file by hand.
    EXPECT_TRUE(QString::fromStdString(expected.Prompt).endsWith("user-guide.html"));
}

} // namespace
} // namespace mosak
