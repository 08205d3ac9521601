/*
 * Drives the Qt dialogs behind QtPrompter from inside their own modal loops and checks what the
 * prompter hands back. Each prompter call blocks until its dialog ends, so a WhenShown script is
 * built first; its timer then fires within the blocked call, reads the dialog's state into locals
 * and accepts or rejects it. The file tests share a temporary folder with three files and one
 * request, which single tests adjust. The filter text conversion is a plain function and is tested
 * without a window.
 */
#include "app/shell/QtPrompter.h"

#include "app/shell/NewMsgBox.h"

#include <QApplication>
#include <QColorDialog>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <gtest/gtest.h>

#include <functional>

namespace mosak {
namespace {

// Runs act on the first visible top-level window of type T once the modal
// loop that shows it is running. Whatever modal window is still open after a
// while is closed, so a failing test cannot hang; the timers die with the
// script, so they never reach into a later test.
template <typename T> class WhenShown {
public:
    explicit WhenShown(std::function<void(T*)> act)
    {
        // The timer cannot fire before an event loop runs, which here is the loop of the dialog
        // under test. The lambda keeps its own copy of act, because the constructor's parameter is
        // gone by then.
        QTimer::singleShot(0, &m_context, [act] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                // Qt can keep hidden top-level widgets of the same type, so the type alone does
                // not identify the dialog on show.
                if (auto* window = qobject_cast<T*>(widget); window && window->isVisible()) {
                    act(window);
                    return;
                }
            }
        });
        QTimer::singleShot(2000, &m_context, [] {
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
    }

private:
    QObject m_context;
};

TEST(QtPrompter, NameFiltersKeepDescriptionsAndListPatterns)
{
    // An empty filter gives an empty list, not a list with one blank entry.
    EXPECT_EQ(QtPrompter::NameFilters(""), QStringList());
    // A pattern already written in the description is kept as it is, so it appears twice.
    EXPECT_EQ(QtPrompter::NameFilters("Mosak 2002 Favorites file (*.favorites)|*.favorites"),
        QStringList { "Mosak 2002 Favorites file (*.favorites) (*.favorites)" });
    // Semicolons become spaces and the blank before *.sfc is dropped. The pattern *.* becomes *,
    // so that names without a dot match too.
    EXPECT_EQ(QtPrompter::NameFilters("Roms|*.gb;*.gbc; *.sfc|All files (*.*)|*.*"),
        (QStringList { "Roms (*.gb *.gbc *.sfc)", "All files (*.*) (*)" }));
    // A description with no pattern after it, such as Odd, gets the pattern *.
    EXPECT_EQ(QtPrompter::NameFilters("NESticle Savestates (*.st?)|*.st?|Odd|"),
        (QStringList { "NESticle Savestates (*.st?) (*.st?)", "Odd (*)" }));
}

class QtPrompterFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // README has no extension, so only the last filter of Request() can show it.
        for (const char* name : { "a.pal", "b.gif", "README" }) {
            QFile file(m_dir.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }
    FileDialogRequest Request() const
    {
        FileDialogRequest request;
        request.Title = "Load palette";
        request.Filter = "Riff palette (*.pal)|*.pal|Gif Image (*.gif)|*.gif|All (*.*)|*.*";
        // Filter numbers start at 1: 2 is the Gif entry, which Qt's own list holds at index 1.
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
    const WhenShown<QFileDialog> script([&](QFileDialog* dialog) {
        shownFilter = dialog->selectedNameFilter().toStdString();
        shownFolder = dialog->directory().absolutePath();
        shownTitle = dialog->windowTitle().toStdString();
        mode = dialog->fileMode();
        // Index 2 in Qt's list is the third filter, hence the FilterIndex of 3 expected below.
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
    const WhenShown<QFileDialog> script([](QFileDialog* dialog) { dialog->reject(); });
    const FileDialogResult result = prompter.SaveFileDialog(Request());
    EXPECT_EQ(result.Path, "");
}

TEST_F(QtPrompterFiles, SaveDialogLeavesTheOverwriteQuestionToTheCaller)
{
    QtPrompter prompter;
    FileDialogRequest request = Request();
    request.MustExist = false;
    // SetUp made a.pal, so accepting this name would bring up Qt's overwrite question if the
    // option were not set.
    request.FileName = "a.pal";
    request.FilterIndex = 1;
    // Starts as true so that the test fails if the script never runs.
    bool confirms = true;
    const WhenShown<QFileDialog> script([&](QFileDialog* dialog) {
        confirms = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
        static_cast<QDialog*>(dialog)->accept();
    });
    const FileDialogResult result = prompter.SaveFileDialog(request);
    EXPECT_FALSE(confirms);
    EXPECT_EQ(result.Path, m_dir.filePath("a.pal").toStdString());
    EXPECT_EQ(result.FilterIndex, 1);
}

TEST(QtPrompter, MessagesGoThroughTheProgramsBox)
{
    QtPrompter prompter;
    QString title;
    const WhenShown<NewMsgBox> script([&title](NewMsgBox* box) {
        title = box->windowTitle();
        QTest::keyClick(box, Qt::Key_Escape);
    });
    // Escape on this box must come back as the answer 7, and the box puts the program's name
    // before the title.
    EXPECT_EQ(prompter.ShowMessage("Really reset?", 36, "Please confirm"), 7);
    EXPECT_EQ(title, "Mosak 2002 - Please confirm");
}

TEST(QtPrompter, ColourChooserReportsTheColourOrNothing)
{
    QtPrompter prompter;
    QColor shown;
    {
        // The inner scope ends this script before the second dialog opens, so its closing timer
        // cannot hit that one.
        const WhenShown<QColorDialog> script([&shown](QColorDialog* dialog) {
            shown = dialog->currentColor();
            dialog->setCurrentColor(QColor(10, 20, 30));
            dialog->accept();
        });
        EXPECT_EQ(prompter.ChooseColor(MakeColour(255, 128, 0)), MakeColour(10, 20, 30));
    }
    EXPECT_EQ(shown, QColor(255, 128, 0));

    const WhenShown<QColorDialog> script([](QColorDialog* dialog) { dialog->reject(); });
    // A cancelled dialog gives no value at all, which keeps it apart from a user who chose black.
    EXPECT_EQ(prompter.ChooseColor(kBlack), std::nullopt);
}

} // namespace
} // namespace mosak
