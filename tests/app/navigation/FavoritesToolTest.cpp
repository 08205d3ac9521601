/*
 * Works the favorites window with simulated clicks and keystrokes and checks its list, the
 * browser's address, the dialogs raised and the bytes of a saved list. StartWithFavorites opens a
 * file before it presses the toolbar button, because the button only reports an error while no
 * file is open. Favorites are added through the browser's address box and the tool's name box, and
 * Lines reads the list back as text in display order. Dialog answers and file choices are queued
 * in Ask before the click that needs them.
 */
#include "app/navigation/FavoritesTool.h"
#include "app/browser/BrowserControl.h"
#include "app/core/FlatButton.h"
#include "lib/core/Workspace.h"
#include "lib/navigation/FavoritesCommands.h"
#include "tests/support/app/AppFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace mosak {
namespace {

using testing::AppFixture;
using TextLines = std::vector<std::string>;

class FavoritesToolTest : public AppFixture {
protected:
    // A 64 KiB file open and the favorites window shown by the toolbar button.
    void StartWithFavorites()
    {
        Start();
        // 65536 bytes leave room for the addresses the tests visit, up to 8192.
        Ask.ChooseFile(MakeRom("tiles.bin", 65536));
        Form->OpenRom(0);
        // A failed ASSERT returns from this helper only; the test that called it still runs on.
        ASSERT_TRUE(Ws->RomOpen);
        QTest::mouseClick(ToolbarButton("fbnFavorite"), Qt::LeftButton);
        ASSERT_TRUE(Tool()->isVisible());
    }

    FavoritesTool* Tool() { return Form->Context().FavoritesTool; }
    template <typename T> T* Control(const char* name)
    {
        // Looks up by object name and type together, so a control of another class under the same
        // name counts as not found. The check is an EXPECT because ASSERT cannot be used in a
        // function that returns a value.
        T* widget = Tool()->findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << "no " << name << " in the favorites window";
        return widget;
    }
    FlatButton* ToolbarButton(const char* name)
    {
        // The search starts at the toolbar because the browser panel has a button named
        // fbnFavorite as well.
        return Find<QWidget>("picToolbar")->findChild<FlatButton*>(name);
    }
    QLineEdit* BrowserAddressBox()
    {
        // Searched below the browser's controls, as txtAddress is also the name of a box in the
        // tile tool.
        return Form->Context().BrowserControl->findChild<QLineEdit*>("txtAddress");
    }
    QLineEdit* NameBox() { return Control<QLineEdit>("txtName"); }
    QListWidget* List() { return Control<QListWidget>("lstFavorites"); }

    void Click(const char* button)
    {
        QTest::mouseClick(Control<FlatButton>(button), Qt::LeftButton);
    }

    // Goes through key events rather than setText, so the box's own filtering of typed characters
    // takes part. With an empty text the box is just cleared.
    void Retype(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
    }

    // Types the browser's address and the name, then presses Add.
    void Add(const QString& address, const QString& name)
    {
        // Both boxes are overwritten, so no text stays behind from an earlier Add or from a
        // clicked row.
        Retype(BrowserAddressBox(), address);
        Retype(NameBox(), name);
        Click("fbnAddFavorite");
    }

    std::vector<std::string> Lines()
    {
        std::vector<std::string> lines;
        for (int i = 0; i < List()->count(); ++i)
            lines.push_back(List()->item(i)->text().toStdString());
        return lines;
    }

    // visualItemRect gives viewport coordinates, which is why the clicks below are sent to the
    // viewport and not to the list itself. The row must exist, since item() returns null past the
    // end.
    QPoint RowCentre(int row) { return List()->visualItemRect(List()->item(row)).center(); }
    void ClickRow(int row)
    {
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, RowCentre(row));
    }
    void DoubleClickRow(int row)
    {
        QTest::mouseDClick(List()->viewport(), Qt::LeftButton, {}, RowCentre(row));
    }
};

TEST_F(FavoritesToolTest, ControlsCarryTheirNamesTipsAndCaptions)
{
    Start();
    EXPECT_FALSE(Tool()->isVisible());
    EXPECT_EQ(Tool()->windowTitle().toStdString(), "Favorites");
    EXPECT_TRUE(Tool()->isWindow());
    // Equal minimum and maximum sizes leave the user nothing to resize.
    EXPECT_EQ(Tool()->minimumSize(), Tool()->maximumSize()) << "the border is fixed";
    const struct {
        const char* Name;
        const char* Tip;
    } controls[] = {
        { "fbnGotoFavorite", "Go to Favorite" },
        { "fbnAddFavorite", "Add current address as a Favorite" },
        { "fbnDelFavorite", "remove Favorite" },
        { "fbnNewList", "clear Favorites list" },
        { "fbnLoadFavorite", "load Favorites file" },
        { "fbnSaveFavorite", "save Favorites file" },
        { "fbnClose", "Close Favorites Tool" },
        { "fbnOrder", "toggle sorting" },
        { "lblOrder", "toggle sorting" },
        { "txtName", "Name of the selected Favorite, double-click to rename it" },
        { "lstFavorites", "double-click a favorite to go to it" },
    };
    for (const auto& c : controls) {
        // Asking for a plain QWidget lets one loop cover buttons, labels, the name box and the
        // list.
        QWidget* control = Control<QWidget>(c.Name);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->toolTip().toStdString(), c.Tip) << c.Name;
        // Nothing sticks out of the window.
        EXPECT_TRUE(Tool()->rect().contains(control->geometry())) << c.Name;
    }
    EXPECT_EQ(Control<QLabel>("lblOrder")->text().toStdString(), "sort Favorites by address");
    EXPECT_TRUE(Control<FlatButton>("fbnOrder")->isCheckable());
    // Sorting by address is on from the start; the tests that compare Lines right after Add depend
    // on it.
    EXPECT_TRUE(Control<FlatButton>("fbnOrder")->isChecked());
    EXPECT_FALSE(Control<FlatButton>("fbnAddFavorite")->isCheckable());
}

TEST_F(FavoritesToolTest, BothFavoritesButtonsNeedAnOpenFile)
{
    Start();
    FlatButton* toolbar = ToolbarButton("fbnFavorite");
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(toolbar->geometry(), QRect(216, 8, 36, 36));
    EXPECT_EQ(toolbar->toolTip().toStdString(), "Show Favorites");
    FlatButton* panel = Form->Context().BrowserControl->findChild<FlatButton*>("fbnFavorite");
    ASSERT_NE(panel, nullptr);
    // Each refused click raises one message, so one answer is queued per button.
    for (FlatButton* button : { toolbar, panel }) {
        Ask.Answer(kAnswerOk);
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_FALSE(Ask.Messages.empty());
        EXPECT_EQ(Ask.Messages.back().Prompt, "This tool is not available when no file is opened.");
        EXPECT_EQ(Ask.Messages.back().Flags, kMbInformation);
        EXPECT_FALSE(Tool()->isVisible());
    }

    Ask.ChooseFile(MakeRom("tiles.bin", 4096));
    Form->OpenRom(0);
    for (FlatButton* button : { toolbar, panel }) {
        // Hidden again before each click, so that the second button cannot pass on the window the
        // first one opened.
        Tool()->hide();
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(Tool()->isVisible());
    }
    // Still the two refusals from the first loop: opening the file and showing the tool added no
    // message.
    EXPECT_EQ(Ask.Messages.size(), 2u);
    Click("fbnClose");
    EXPECT_FALSE(Tool()->isVisible());
}

TEST_F(FavoritesToolTest, AddTakesTheBrowserAddressAndTheNameAndShowsTheSortedList)
{
    StartWithFavorites();
    Add("4096", "Intro");
    EXPECT_EQ(Lines(), (TextLines { "4096 (Intro)" }));
    // An empty name box gives the placeholder; halves round to even.
    Add("1000.5", "");
    EXPECT_EQ(Lines(), (TextLines { "1000 (No description)", "4096 (Intro)" }));
    // Adding leaves no row highlighted, so a test has to click a row before it can remove one.
    EXPECT_EQ(List()->currentRow(), -1);

    Click("fbnOrder");
    EXPECT_FALSE(Control<FlatButton>("fbnOrder")->isChecked());
    // The toggle changes the row text as well as the order: the name now leads, and Intro sorts
    // before No description although its address is higher.
    EXPECT_EQ(Lines(), (TextLines { "Intro (4096)", "No description (1000)" }));
    // The label flips the toggle with the order.
    QTest::mouseClick(Control<QLabel>("lblOrder"), Qt::LeftButton);
    EXPECT_TRUE(Control<FlatButton>("fbnOrder")->isChecked());
    EXPECT_EQ(Lines(), (TextLines { "1000 (No description)", "4096 (Intro)" }));
    EXPECT_EQ(Tool()->State().FavoriteCount, 2);
}

TEST_F(FavoritesToolTest, GoingToAFavoriteMovesTheBrowserThere)
{
    StartWithFavorites();
    Add("8192", "Font");
    Add("512", "Title");
    // Rows follow the address, not the order of adding: Title at 512 is row 0 and Font at 8192 is
    // row 1.
    ClickRow(1);
    EXPECT_EQ(NameBox()->text().toStdString(), "Font");
    EXPECT_EQ(List()->currentRow(), 1);
    // Moves the browser's address away from the target, so that arriving at 8192 can only come
    // from the double-click.
    Retype(BrowserAddressBox(), "0");
    // The main window is made active first; otherwise the later check that the tool is active
    // would hold without any change of focus.
    Form->activateWindow();
    QApplication::processEvents();
    ASSERT_FALSE(Tool()->isActiveWindow());
    DoubleClickRow(1);
    EXPECT_EQ(Ws->BrowserAddress, 8192);
    EXPECT_EQ(BrowserAddressBox()->text().toStdString(), "8192");
    // Window activation arrives as an event, so the queue has to run before the check.
    QApplication::processEvents();
    EXPECT_TRUE(Tool()->isActiveWindow()) << "the window takes the focus back";

    // The button goes to the favorite clicked last.
    ClickRow(0);
    EXPECT_EQ(NameBox()->text().toStdString(), "Title");
    Click("fbnGotoFavorite");
    EXPECT_EQ(Ws->BrowserAddress, 512);
    EXPECT_EQ(BrowserAddressBox()->text().toStdString(), "512");
}

TEST_F(FavoritesToolTest, RenameRemoveAndClearChangeTheList)
{
    StartWithFavorites();
    // The names are out of alphabetical order, so a list sorted by name would not match the lines
    // expected below.
    Add("100", "b");
    Add("200", "a");
    Add("300", "c");
    ClickRow(1);
    // A typed semicolon never reaches the name box.
    Retype(NameBox(), "Boss;Room");
    EXPECT_EQ(NameBox()->text().toStdString(), "BossRoom");
    // Typing alone changes only the box; the double-click gives the new name to the favorite
    // selected at row 1, which keeps its address 200.
    QTest::mouseDClick(NameBox(), Qt::LeftButton);
    EXPECT_EQ(Lines(), (TextLines { "100 (b)", "200 (BossRoom)", "300 (c)" }));

    // Nothing highlighted after the refresh: Remove does nothing.
    Click("fbnDelFavorite");
    EXPECT_EQ(Lines().size(), 3u);
    // The refresh after the rename dropped the highlight, so the row has to be clicked before
    // Remove acts on it.
    ClickRow(0);
    Click("fbnDelFavorite");
    EXPECT_EQ(Lines(), (TextLines { "200 (BossRoom)", "300 (c)" }));

    Click("fbnNewList");
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(Tool()->State().FavoriteCount, 0);
    EXPECT_TRUE(Ask.Messages.empty()) << "clearing asks nothing";
}

TEST_F(FavoritesToolTest, SavedListLoadsAgain)
{
    StartWithFavorites();
    Add("4096", "Intro");
    Add("1234", "Boss");
    // The file is created beforehand, so that saving to it raises the overwrite question.
    const std::string path = MakeFile("saved.favorites", {});
    Ask.ChooseFile(path);
    Ask.Answer(kAnswerYes);
    Click("fbnSaveFavorite");
    ASSERT_EQ(Ask.Messages.size(), 1u);
    EXPECT_EQ(Ask.Messages[0].Prompt, "Overwrite existing file?");
    EXPECT_EQ(Ask.Messages[0].Title, "File exists");
    EXPECT_EQ(Ask.Messages[0].Flags, kMbQuestion | kMbYesNo);
    // The first dialog opened the ROM.
    ASSERT_EQ(Ask.FileRequests.size(), 2u);
    EXPECT_EQ(Ask.FileRequests[1].Filter, kSaveFavoritesFilter);
    // The expected bytes use CRLF line ends and give the number of entries ahead of them. The
    // entries come sorted by address, so 1234 precedes 4096 although it was added second. A
    // semicolon parts address from name, the character that the name box drops when typed.
    const std::string text = "Mosak 2002 favorites file\r\n\r\n"
                             "2 favorites   <- update this number if you change the file "
                             "manually!\r\n\r\n"
                             "1234; Boss\r\n4096; Intro\r\n";
    EXPECT_EQ(ReadFile(path), std::vector<uint8_t>(text.begin(), text.end()));

    // Emptied first, so that the lines found after loading can only have come from the file.
    Click("fbnNewList");
    Ask.ChooseFile(path);
    Click("fbnLoadFavorite");
    ASSERT_EQ(Ask.FileRequests.size(), 3u);
    EXPECT_EQ(Ask.FileRequests[2].Filter, kLoadFavoritesFilter);
    EXPECT_EQ(Lines(), (TextLines { "1234 (Boss)", "4096 (Intro)" }));

    // A cancelled dialog keeps the list.
    Ask.CancelFile();
    Click("fbnLoadFavorite");
    EXPECT_EQ(Lines().size(), 2u);
}

} // namespace
} // namespace mosak
