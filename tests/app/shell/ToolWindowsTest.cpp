/*
 * Checks which window owns which: the tool windows belong to the main window, the MDI children
 * stay inside it, and dialogs belong to the tool window they were asked from. The ownership tests
 * use Start(), while those that need real dialogs use StartWithRealDialogs(), which hands the form
 * a QtPrompter. These then activate a tool window, set up a WhenShown script and click a button;
 * the click returns once the script has closed the dialog.
 */
#include "app/core/FlatButton.h"
#include "app/shell/NewMsgBox.h"
#include "app/shell/QtPrompter.h"
#include "tests/support/app/AppFixture.h"
#include "tests/support/app/WhenShown.h"

#include <QFile>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWindow>

namespace mosak {
namespace {

// The free-standing tool windows, which float beside the main window.
const char* const kToolWindows[]
    = { "ColorSet", "Pattern", "FavoritesTool", "FileInfo", "Options", "FindTile", "ColorDialog" };

class ToolWindowsTest : public testing::AppFixture {
protected:
    // The main window with the application's own dialogs and message box.
    void StartWithRealDialogs()
    {
        Form = std::make_unique<MainForm>(*Ws, Dialogs);
        // The form needs the prompter when it is built and the prompter needs the form as owner,
        // so the owner can only be set afterwards, but before StartUp and any dialog.
        Dialogs.SetOwner(Form.get());
        Form->StartUp();
        Form->show();
        QApplication::processEvents();
    }

    void ShowActive(QWidget* window)
    {
        window->show();
        window->activateWindow();
        // Activation arrives through the event loop. A click made before it would find another
        // window active, and the dialog would get the wrong owner.
        QTRY_COMPARE(QApplication::activeWindow(), window);
    }

    QtPrompter Dialogs;
};

TEST_F(ToolWindowsTest, ToolWindowsBelongToTheMainWindow)
{
    Start();
    for (const char* name : kToolWindows) {
        SCOPED_TRACE(name);
        QWidget* window = Find<QWidget>(name);
        ASSERT_NE(window, nullptr);
        // A window of its own, the main window's dialog window: the window
        // manager keeps it above the main window, whatever is clicked or
        // closed, and gives it the focus back after a dialog of its own.
        EXPECT_TRUE(window->isWindow());
        EXPECT_EQ(window->parentWidget(), Form.get());
        EXPECT_EQ(window->windowType(), Qt::Dialog);
        // The native window behind windowHandle() is there only once the widget has been created
        // on screen, so it is shown before the handle is read.
        window->show();
        QApplication::processEvents();
        ASSERT_NE(window->windowHandle(), nullptr);
        // The Qt parent checked above is not what the window manager sees; it goes by the
        // transient parent of the native window.
        EXPECT_EQ(window->windowHandle()->transientParent(), Form->windowHandle());
        window->hide();
    }
}

TEST_F(ToolWindowsTest, TheWindowsInsideTheMainWindowStayInsideIt)
{
    Start();
    auto* area = Find<QMdiArea>("mdiArea");
    const QList<QMdiSubWindow*> children = area->subWindowList();
    // With an empty list the loop below would pass without checking anything.
    ASSERT_GE(children.size(), 7);
    for (QMdiSubWindow* child : children) {
        SCOPED_TRACE(child->objectName().toStdString());
        // isWindow() is true for a top-level window only, so false means the child is embedded in
        // the area.
        EXPECT_FALSE(child->isWindow());
        EXPECT_EQ(child->mdiArea(), area);
    }
}

TEST_F(ToolWindowsTest, DialogsAndMessagesOfAToolWindowBelongToIt)
{
    StartWithRealDialogs();
    auto* pattern = Find<QWidget>("Pattern");
    ShowActive(pattern);
    QWidget* dialogOwner = nullptr;
    {
        const testing::WhenShown<QFileDialog> script([&](QFileDialog* dialog) {
            // Only the pointer is kept; the owner outlives the dialog and is compared after the
            // click returns.
            dialogOwner = dialog->parentWidget();
            dialog->reject();
        });
        QTest::mouseClick(pattern->findChild<FlatButton*>("fbnSave"), Qt::LeftButton);
    }
    EXPECT_EQ(dialogOwner, pattern);

    auto* options = Find<QWidget>("Options");
    ShowActive(options);
    QWidget* messageOwner = nullptr;
    {
        const testing::WhenShown<NewMsgBox> script([&](NewMsgBox* box) {
            messageOwner = box->parentWidget();
            QTest::keyClick(box, Qt::Key_Escape); // No
        });
        QTest::mouseClick(options->findChild<FlatButton*>("fbnDefaultSettings"), Qt::LeftButton);
    }
    EXPECT_EQ(messageOwner, options);
}

TEST_F(ToolWindowsTest, SavingOverAFileAsksFirstAndNoLeavesItAsItWas)
{
    StartWithRealDialogs();
    // Four known bytes, so that even a save that emptied or rewrote the file would show at the
    // end.
    const std::string kept = MakeFile("sets.palette", { 'k', 'e', 'e', 'p' });
    const QString folder = QFileInfo(QString::fromStdString(kept)).absolutePath();
    auto* sets = Find<QWidget>("ColorSet");
    ShowActive(sets);
    QString asked;
    bool stillOpen = false;
    {
        // "sets" is saved as sets.palette under the first filter.
        const testing::WhenShown<QFileDialog> script([&](QFileDialog* dialog) {
            // The typed name is relative, so the dialog must stand in the folder of the kept file
            // for "sets" to meet it.
            dialog->setDirectory(folder);
            testing::TypeAndAccept(dialog, "sets", QMessageBox::No, asked);
            // No must lead back to the dialog so another name can be typed. It is read before the
            // reject, which closes the dialog and lets the click return.
            stillOpen = dialog->isVisible();
            dialog->reject();
        });
        QTest::mouseClick(sets->findChild<FlatButton*>("fbnColorSetSave"), Qt::LeftButton);
    }
    EXPECT_TRUE(asked.contains("sets.palette")) << asked.toStdString();
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(ReadFile(kept), (std::vector<uint8_t> { 'k', 'e', 'e', 'p' }));
}

} // namespace
} // namespace mosak
