/*
 * Checks QtPrompter against real Qt dialogs, after a first test of its filter text conversion
 * alone. A dialog call returns only once its dialog has closed, so a WhenShown script is set up
 * before the call, and its lambda reads the dialog, acts as the user and closes it. What the
 * lambda captured is compared after the call has returned. A lambda that left its dialog open
 * would leave the call waiting.
 */
#include "app/shell/QtPrompter.h"

#include "app/shell/NewMsgBox.h"
#include "tests/support/app/WhenShown.h"

#include <QApplication>
#include <QColorDialog>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <gtest/gtest.h>

#include <functional>

namespace mosak {
namespace {

TEST(QtPrompter, NameFiltersKeepDescriptionsAndListPatterns)
{
    EXPECT_EQ(QtPrompter::NameFilters(""), QStringList());
    // The description already ends in "(*.favorites)" and keeps it; the pattern list is appended
    // as a second pair of brackets.
    EXPECT_EQ(QtPrompter::NameFilters("Mosak 2002 Favorites file (*.favorites)|*.favorites"),
        QStringList { "Mosak 2002 Favorites file (*.favorites) (*.favorites)" });
    // "*.*" turns into "*", because to Qt's wildcards "*.*" asks for a dot in the name and would
    // leave out a file such as README.
    EXPECT_EQ(QtPrompter::NameFilters("Roms|*.gb;*.gbc; *.sfc|All files (*.*)|*.*"),
        (QStringList { "Roms (*.gb *.gbc *.sfc)", "All files (*.*) (*)" }));
    // "Odd|" has a description but an empty pattern, which becomes "*".
    EXPECT_EQ(QtPrompter::NameFilters("NESticle Savestates (*.st?)|*.st?|Odd|"),
        (QStringList { "NESticle Savestates (*.st?) (*.st?)", "Odd (*)" }));
}

// Gives a test its own temporary folder with one file per filter of Request(); README has no
// extension, so only the last filter can show it.
class QtPrompterFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        for (const char* name : { "a.pal", "b.gif", "README" }) {
            QFile file(m_dir.filePath(name));
            // Opening for writing is enough to create the empty file; QFile closes it at the end
            // of the pass.
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }
    FileDialogRequest Request() const
    {
        FileDialogRequest request;
        request.Title = "Load palette";
        request.Filter = "Riff palette (*.pal)|*.pal|Gif Image (*.gif)|*.gif|All (*.*)|*.*";
        // Filter numbers count from one, so 2 is the Gif filter, as the open test confirms.
        request.FilterIndex = 2;
        request.InitialDir = m_dir.path().toStdString();
        request.MustExist = true;
        return request;
    }
    QTemporaryDir m_dir;
};

TEST_F(QtPrompterFiles, OpenDialogStartsAsAskedAndReportsTheChoice)
{
    QtPrompter prompter;
    std::string shownFilter;
    QString shownFolder;
    std::string shownTitle;
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    const testing::WhenShown<QFileDialog> script([&](QFileDialog* dialog) {
        shownFilter = dialog->selectedNameFilter().toStdString();
        shownFolder = dialog->directory().absolutePath();
        shownTitle = dialog->windowTitle().toStdString();
        mode = dialog->fileMode();
        // Qt's list counts from zero: at(2) is the third filter, "All (*.*)", which must come back
        // as FilterIndex 3. README is picked under it because the other two filters would not list
        // it.
        dialog->selectNameFilter(dialog->nameFilters().at(2));
        dialog->selectFile(m_dir.filePath("README"));
        static_cast<QDialog*>(dialog)->accept(); // QFileDialog hides it
    });
    const FileDialogResult result = prompter.OpenFileDialog(Request());
    // Only the description shows.
    EXPECT_EQ(shownFilter, "Gif Image (*.gif)");
    EXPECT_EQ(shownFolder, QDir(m_dir.path()).absolutePath());
    EXPECT_EQ(shownTitle, "Load palette");
    EXPECT_EQ(mode, QFileDialog::ExistingFile);
    EXPECT_EQ(result.Path, m_dir.filePath("README").toStdString());
    EXPECT_EQ(result.FilterIndex, 3);
}

TEST_F(QtPrompterFiles, CancelledDialogGivesNoPath)
{
    QtPrompter prompter;
    const testing::WhenShown<QFileDialog> script([](QFileDialog* dialog) { dialog->reject(); });
    const FileDialogResult result = prompter.SaveFileDialog(Request());
    // An empty path is how a caller learns that nothing was chosen.
    EXPECT_EQ(result.Path, "");
}

TEST_F(QtPrompterFiles, SaveDialogAsksBeforeReplacingUnlessTheCallerDoes)
{
    QtPrompter prompter;
    FileDialogRequest request = Request();
    request.MustExist = false;
    request.FileName = "a.pal";
    request.FilterIndex = 1;
    for (const bool callerAsks : { false, true }) {
        request.CallerAsksToReplace = callerAsks;
        bool confirms = !callerAsks;
        const testing::WhenShown<QFileDialog> script([&](QFileDialog* dialog) {
            // Qt asks before overwriting unless this option is set, so the option has to be
            // present exactly when the caller does the asking itself, or the user would be asked
            // twice.
            confirms = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
            dialog->reject();
        });
        prompter.SaveFileDialog(request);
        EXPECT_EQ(confirms, !callerAsks);
    }
}

// An extension is added only if the typed name has none and the filter has one to give: "fresh"
// under filter 2 becomes fresh.gif, while "fresh.txt" under filter 1 stays as typed.
TEST_F(QtPrompterFiles, SaveDialogGivesANameWithoutExtensionTheChosenFilters)
{
    QtPrompter prompter;
    FileDialogRequest request = Request();
    request.MustExist = false;
    struct Case {
        int Filter;
        const char* Typed;
        const char* Saved;
    };
    const Case cases[] = {
        { 2, "fresh", "fresh.gif" },
        { 1, "fresh.txt", "fresh.txt" },
        // "All (*.*)" adds nothing.
        { 3, "fresh", "fresh" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        request.FilterIndex = c.Filter;
        // Stays empty as long as no question appears. None of the saved names exists in the
        // folder, so the No handed to TypeAndAccept should go unused.
        QString asked;
        const testing::WhenShown<QFileDialog> script([&](QFileDialog* dialog) {
            testing::TypeAndAccept(dialog, c.Typed, QMessageBox::No, asked);
        });
        const FileDialogResult result = prompter.SaveFileDialog(request);
        EXPECT_EQ(result.Path, m_dir.filePath(c.Saved).toStdString());
        EXPECT_EQ(asked, "");
    }
}

TEST_F(QtPrompterFiles, SaveDialogAsksBeforeReplacingTheFileItNames)
{
    QtPrompter prompter;
    FileDialogRequest request = Request();
    request.MustExist = false;
    // The first filter is "*.pal", which turns the typed "a" into the existing a.pal. The check
    // for an existing file therefore has to use the completed name, not the typed one.
    request.FilterIndex = 1;
    // "a" names a.pal, which exists: No keeps the dialog open, and leaving
    // it chooses nothing.
    QString asked;
    bool stillOpen = false;
    {
        const testing::WhenShown<QFileDialog> script([&](QFileDialog* dialog) {
            testing::TypeAndAccept(dialog, "a", QMessageBox::No, asked);
            // Read before the reject below, which would hide the dialog in either case.
            stillOpen = dialog->isVisible();
            dialog->reject();
        });
        EXPECT_EQ(prompter.SaveFileDialog(request).Path, "");
    }
    EXPECT_TRUE(asked.contains("a.pal")) << asked.toStdString();
    EXPECT_TRUE(stillOpen);

    // Drops the text of the first question, so that the check at the end can only be met by a
    // second one.
    asked.clear();
    const testing::WhenShown<QFileDialog> script(
        [&](QFileDialog* dialog) { testing::TypeAndAccept(dialog, "a", QMessageBox::Yes, asked); });
    EXPECT_EQ(prompter.SaveFileDialog(request).Path, m_dir.filePath("a.pal").toStdString());
    EXPECT_TRUE(asked.contains("a.pal")) << asked.toStdString();
}

TEST(QtPrompter, MessagesGoThroughTheProgramsBox)
{
    QtPrompter prompter;
    QString title;
    const testing::WhenShown<NewMsgBox> script([&title](NewMsgBox* box) {
        title = box->windowTitle();
        // Escape on a box with Yes and No counts as No, the answer expected below.
        QTest::keyClick(box, Qt::Key_Escape);
    });
    EXPECT_EQ(
        prompter.ShowMessage("Really reset?", kMbQuestion | kMbYesNo, "Please confirm"), kAnswerNo);
    // The caller's title is put behind the program's name and a dash.
    EXPECT_EQ(title, "Mosak 2002 - Please confirm");
}

// Shows window and makes it the active window.
void Activate(QWidget* window)
{
    window->show();
    window->activateWindow();
    // The window system reports the activation later.
    QTRY_COMPARE(QApplication::activeWindow(), window);
}

TEST(QtPrompter, DialogsBelongToTheWindowTheyWereAskedFrom)
{
    QWidget main;
    main.setObjectName("main");
    // The Qt::Dialog flag makes this a window of its own although it has a parent. That parent is
    // what ties it to the main window; stranger has none.
    QWidget tool(&main, Qt::Dialog);
    tool.setObjectName("tool");
    QWidget stranger;
    QtPrompter prompter(&main);
    Activate(&main);
    // Activated last, so tool is the active window when the three dialogs are asked for, although
    // the prompter was built with main.
    Activate(&tool);

    QString messageOwner;
    QString fileOwner;
    QString colorOwner;
    {
        const testing::WhenShown<NewMsgBox> script([&](NewMsgBox* box) {
            // The owner is noted by name while the box is showing, since its parent can change
            // from one message to the next.
            messageOwner = box->parentWidget()->objectName();
            box->reject();
        });
        prompter.ShowMessage("Question?", kMbQuestion | kMbYesNo, "");
    }
    {
        const testing::WhenShown<QFileDialog> script([&](QFileDialog* dialog) {
            fileOwner = dialog->parentWidget()->objectName();
            dialog->reject();
        });
        prompter.SaveFileDialog({});
    }
    {
        const testing::WhenShown<QColorDialog> script([&](QColorDialog* dialog) {
            colorOwner = dialog->parentWidget()->objectName();
            dialog->reject();
        });
        prompter.ChooseColor(kBlack);
    }
    EXPECT_EQ(messageOwner, "tool");
    EXPECT_EQ(fileOwner, "tool");
    EXPECT_EQ(colorOwner, "tool");

    // The kept box moves to the main window when asked from there; a window
    // that is not the main window's leaves the dialogs to the main window.
    for (QWidget* active : { static_cast<QWidget*>(&main), &stranger }) {
        // With main active the box must leave tool, its owner so far. With stranger active, a
        // window outside main's family, the owner must still be main.
        Activate(active);
        // Without this, "main" from the first pass would satisfy the second even if its script
        // never ran.
        messageOwner.clear();
        const testing::WhenShown<NewMsgBox> script([&](NewMsgBox* box) {
            messageOwner = box->parentWidget()->objectName();
            box->reject();
        });
        prompter.ShowMessage("Question?", kMbQuestion | kMbYesNo, "");
        EXPECT_EQ(messageOwner, "main");
    }
}

TEST(QtPrompter, ColorChooserReportsTheColorOrNothing)
{
    QtPrompter prompter;
    QColor shown;
    {
        const testing::WhenShown<QColorDialog> script([&shown](QColorDialog* dialog) {
            // Taken before the colour is changed, to show that the dialog opened with the caller's
            // colour and its channels in the right order.
            shown = dialog->currentColor();
            dialog->setCurrentColor(QColor(10, 20, 30));
            dialog->accept();
        });
        EXPECT_EQ(prompter.ChooseColor(MakeColor(255, 128, 0)), MakeColor(10, 20, 30));
    }
    EXPECT_EQ(shown, QColor(255, 128, 0));

    const testing::WhenShown<QColorDialog> script([](QColorDialog* dialog) { dialog->reject(); });
    // Cancelling gives no value instead of handing back the starting colour, so a caller can tell
    // it from choosing black.
    EXPECT_EQ(prompter.ChooseColor(kBlack), std::nullopt);
}

} // namespace
} // namespace mosak
