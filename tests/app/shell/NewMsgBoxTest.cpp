/*
 * Opens the message box with OpenMessage, which returns while the box is still up, then drives it
 * with keys, clicks or close() and reads the outcome from Answer(). Small helpers look up the
 * child widgets by object name and compare pictures pixel by pixel, so the tests judge what a user
 * would see. The size tests feed in long prompts, some gathered by running the program's own
 * asking code against a scripted prompter, and measure whether they fit. Placement tests open a
 * box twice, because the window frame is known only after the first showing. The last test uses
 * the blocking ShowMessage, so its input has to be queued on timers beforehand.
 */
#include "app/shell/NewMsgBox.h"

#include "app/core/Theme.h"
#include "lib/core/Backup.h"
#include "lib/core/RecentFiles.h"
#include "lib/core/RomFile.h"
#include "lib/core/Workspace.h"
#include "lib/editor/TileWrite.h"
#include "lib/shell/WriteGate.h"
#include "tests/support/ScriptedPrompter.h"

#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace mosak {
namespace {

// The number counts from 1. A name that matches no child gives null, which Shown accepts but a
// direct dereference does not.
QToolButton* Button(const NewMsgBox& box, int number)
{
    return box.findChild<QToolButton*>(QString("fbnButton%1").arg(number));
}

QLabel* Image(const NewMsgBox& box, const char* name)
{
    return box.findChild<QLabel*>(name);
}

// Visibility is asked relative to the box, so a child that was not hidden itself counts as shown
// even while the box is closed. A null child counts as not shown.
bool Shown(const NewMsgBox& box, QWidget* child)
{
    return child && child->isVisibleTo(&box);
}

// QPixmap has no comparison by content, so both sides are turned into images and compared by size
// and pixels.
bool SamePicture(const QPixmap& a, const QPixmap& b)
{
    return a.toImage() == b.toImage();
}

// The mark beside button number: None when hidden.
ButtonMark MarkBeside(const NewMsgBox& box, int number)
{
    // The temporary byte array lives until the end of this statement, so the pointer passed to
    // Image stays valid for the whole lookup.
    QLabel* mark = Image(box, QString("imgC%1").arg(number).toLatin1().constData());
    if (!Shown(box, mark))
        return ButtonMark::None;
    if (SamePicture(mark->pixmap(), NewMsgBox::MarkPicture(ButtonMark::Yes)))
        return ButtonMark::Yes;
    if (SamePicture(mark->pixmap(), NewMsgBox::MarkPicture(ButtonMark::No)))
        return ButtonMark::No;
    // A visible mark with neither known picture also ends here, so None covers both a hidden mark
    // and an unknown one.
    return ButtonMark::None;
}

bool FaceIs(const NewMsgBox& box, int number, ButtonRole role)
{
    QToolButton* button = Button(box, number);
    // The icon is rendered at 80 by 32, the full size of a button, so it can be compared with the
    // face drawn for the role.
    return Shown(box, button)
        && SamePicture(button->icon().pixmap(QSize(80, 32)), ButtonFace(ButtonRoleText(role)));
}

TEST(NewMsgBox, QuestionWithYesAndNo)
{
    NewMsgBox box;
    // The flags combine an icon with a set of buttons. The default button gets the Yes mark and
    // the one Escape presses gets the No mark.
    box.OpenMessage("Really?", kMbQuestion | kMbYesNo, "Please confirm");
    EXPECT_TRUE(SamePicture(
        Image(box, "imgMsgBox")->pixmap(), NewMsgBox::IconPicture(MessageIcon::Question)));
    EXPECT_TRUE(FaceIs(box, 1, ButtonRole::Yes));
    EXPECT_TRUE(FaceIs(box, 2, ButtonRole::No));
    EXPECT_FALSE(Shown(box, Button(box, 3)));
    EXPECT_EQ(MarkBeside(box, 1), ButtonMark::Yes);
    EXPECT_EQ(MarkBeside(box, 2), ButtonMark::No);
    EXPECT_EQ(MarkBeside(box, 3), ButtonMark::None);
    EXPECT_EQ(Image(box, "lblMsg")->text(), "Really?");
    EXPECT_EQ(box.windowTitle(), "Mosak 2002 - Please confirm");

    // The key goes to the box itself and not to a button, yet it still presses the default one.
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.Answer(), 6);

    box.OpenMessage("Really?", kMbQuestion | kMbYesNo, "");
    QTest::keyClick(&box, Qt::Key_Escape);
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.Answer(), 7);

    box.OpenMessage("Really?", kMbQuestion | kMbYesNo, "");
    box.close();
    EXPECT_FALSE(box.isVisible());
    // The previous round left 7, so reading 0 shows both that closing gives no button's code and
    // that an old answer does not survive a new OpenMessage.
    EXPECT_EQ(box.Answer(), 0);
}

TEST(NewMsgBox, SingleOkButtonTakesEnterButNotEscape)
{
    // The three icon flags carry no button set of their own, so they must give the same lone OK
    // button as kMbOk.
    for (int flags : { kMbOk, kMbStop, kMbExclamation, kMbInformation }) {
        NewMsgBox box;
        box.OpenMessage("Note", flags, "");
        EXPECT_TRUE(FaceIs(box, 1, ButtonRole::Ok)) << flags;
        EXPECT_FALSE(Shown(box, Button(box, 2))) << flags;
        EXPECT_FALSE(Shown(box, Button(box, 3))) << flags;
        for (int number = 1; number <= 3; ++number)
            EXPECT_EQ(MarkBeside(box, number), ButtonMark::None) << flags;

        // With no button to cancel with, Escape has nothing to press and the box must stay open.
        QTest::keyClick(&box, Qt::Key_Escape);
        EXPECT_TRUE(box.isVisible()) << flags;
        // Qt reports the keypad's Enter as a key different from Return, so it needs its own check.
        QTest::keyClick(&box, Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_FALSE(box.isVisible()) << flags;
        EXPECT_EQ(box.Answer(), 1) << flags;

        box.OpenMessage("Note", flags, "");
        box.close();
        EXPECT_EQ(box.Answer(), 0) << flags;
    }
}

// Whether the focus frame stands around button number (1 to 3) in the box's
// pixels: all four sides in the frame's colour.
bool FramedInPixels(const NewMsgBox& box, int number)
{
    // grab() is not const, hence the cast. It paints the box and its children into a pixmap, so
    // nothing that overlaps the window on the screen can disturb the result.
    const QImage pixels = const_cast<NewMsgBox&>(box).grab().toImage();
    // FocusFrame counts buttons from 0 while the tests count from 1: button 2 asks for frame 1.
    const QRect frame = box.FocusFrame(number - 1);
    // Half the line's width moves each sample from the outer edge into the middle of the line. A
    // width of 3, for example, would give an inset of 1.
    const int inset = NewMsgBox::kFocusFrameWidth / 2;
    // One point halfway along each side. QRect's bottom() and right() are the last row and column
    // inside the rectangle, so subtracting the inset mirrors adding it at the top and left.
    const QPoint sides[] = {
        { frame.center().x(), frame.top() + inset },
        { frame.center().x(), frame.bottom() - inset },
        { frame.left() + inset, frame.center().y() },
        { frame.right() - inset, frame.center().y() },
    };
    for (const QPoint& at : sides) {
        if (pixels.pixelColor(at) != kNavy)
            return false;
    }
    return true;
}

TEST(NewMsgBox, TabMovesTheFocusFromButtonToButtonAndEnterPressesTheFocusedOne)
{
    NewMsgBox box;
    box.OpenMessage("Really?", kMbQuestion | kMbYesNo, "");
    // The default button, Yes, has the focus, and its frame shows it.
    EXPECT_EQ(box.focusWidget(), Button(box, 1));
    EXPECT_TRUE(FramedInPixels(box, 1));
    EXPECT_FALSE(FramedInPixels(box, 2));

    // From here the keys go to the widget that has the focus, as they would from a keyboard, so
    // each step also depends on the focus having moved correctly before.
    QTest::keyClick(box.focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(box.focusWidget(), Button(box, 2));
    EXPECT_FALSE(FramedInPixels(box, 1));
    EXPECT_TRUE(FramedInPixels(box, 2));
    // The hidden third button takes no turn.
    QTest::keyClick(box.focusWidget(), Qt::Key_Tab);
    // Tab wraps from button 2 to button 1, and Backtab then wraps the other way from 1 to 2.
    EXPECT_EQ(box.focusWidget(), Button(box, 1));
    QTest::keyClick(box.focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(box.focusWidget(), Button(box, 2));
    QTest::keyClick(box.focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(box.isVisible());
    // Return pressed the focused No (7), although Yes is the default: the focus wins over the
    // default.
    EXPECT_EQ(box.Answer(), 7);

    // The box is made afresh: the focus is back on the default button, here
    // the second of three, and Space presses the focused button as well.
    box.OpenMessage("Save?", kMbYesNoCancel | kMbDefaultButton2, "");
    EXPECT_EQ(box.focusWidget(), Button(box, 2));
    EXPECT_TRUE(FramedInPixels(box, 2));
    EXPECT_FALSE(FramedInPixels(box, 1));
    EXPECT_FALSE(FramedInPixels(box, 3));
    QTest::keyClick(box.focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(box.focusWidget(), Button(box, 3));
    QTest::keyClick(box.focusWidget(), Qt::Key_Space);
    EXPECT_FALSE(box.isVisible());
    // Two is the code of Cancel, the third button, which Tab reached from the second.
    EXPECT_EQ(box.Answer(), 2);
}

TEST(NewMsgBox, DefaultOnSecondButtonMovesTheTick)
{
    NewMsgBox box;
    // With the second button as default, the tick leaves Yes for No, and Cancel keeps the cross.
    // Escape then answers 2 and Return 7.
    box.OpenMessage("Save?", kMbYesNoCancel | kMbDefaultButton2, "");
    EXPECT_EQ(MarkBeside(box, 1), ButtonMark::None);
    EXPECT_EQ(MarkBeside(box, 2), ButtonMark::Yes);
    EXPECT_EQ(MarkBeside(box, 3), ButtonMark::No);
    QTest::keyClick(&box, Qt::Key_Escape);
    EXPECT_EQ(box.Answer(), 2);
    box.OpenMessage("Save?", kMbYesNoCancel | kMbDefaultButton2, "");
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(box.Answer(), 7);

    // Yes, No with No as default has no cancel button left.
    box.OpenMessage("Save?", kMbYesNo | kMbDefaultButton2, "");
    EXPECT_EQ(MarkBeside(box, 2), ButtonMark::Yes);
    QTest::keyClick(&box, Qt::Key_Escape);
    // No is the default and carries the tick, so Escape finds no button and leaves the box open.
    // Return still answers 7.
    EXPECT_TRUE(box.isVisible());
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(box.Answer(), 7);
}

TEST(NewMsgBox, EachButtonAnswersItsCode)
{
    const std::pair<int, ButtonRole> buttons[]
        = { { 1, ButtonRole::Abort }, { 2, ButtonRole::Retry }, { 3, ButtonRole::Ignore } };
    // Each click ends its box, so every button gets a fresh one. The expected code comes from
    // AnswerCode, which ties the box to the shared table of roles.
    for (const auto& [number, role] : buttons) {
        NewMsgBox box;
        box.OpenMessage("Disk error", kMbAbortRetryIgnore, "");
        EXPECT_TRUE(FaceIs(box, number, role));
        QTest::mouseClick(Button(box, number), Qt::LeftButton);
        EXPECT_FALSE(box.isVisible());
        EXPECT_EQ(box.Answer(), AnswerCode(role));
    }
}

TEST(NewMsgBox, EveryCallStartsFromScratch)
{
    NewMsgBox box;
    // The first call uses all three buttons and a title, so anything the second call failed to
    // reset would still be there to see.
    box.OpenMessage("three", kMbYesNoCancel, "First");
    box.close();
    box.OpenMessage("one", kMbOk, "");
    EXPECT_TRUE(FaceIs(box, 1, ButtonRole::Ok));
    EXPECT_FALSE(Shown(box, Button(box, 2)));
    EXPECT_FALSE(Shown(box, Button(box, 3)));
    EXPECT_EQ(MarkBeside(box, 1), ButtonMark::None);
    EXPECT_EQ(MarkBeside(box, 3), ButtonMark::None);
    // An empty title leaves the program's name alone, without the dash that joins a given title to
    // it.
    EXPECT_EQ(box.windowTitle(), "Mosak 2002");
    EXPECT_EQ(Image(box, "imgMsgBox")->pixmap().size(), QSize(4, 4));
    box.close();
}

TEST(NewMsgBox, ShortPromptKeepsTheDesignedBox)
{
    NewMsgBox box;
    box.OpenMessage("Sure?", kMbYesNoCancel, "");
    // This is the smallest size the box takes; longer prompts may only enlarge it.
    EXPECT_EQ(box.size(), QSize(359, 129));
    EXPECT_EQ(Image(box, "lblMsg")->geometry(), QRect(64, 8, 177, 113));
    for (int number = 1; number <= 3; ++number) {
        // Rows are 40 pixels apart: button 3 sits at 8 + 40 * 2 = 88 and, being 32 high, ends
        // within the 129 pixels of the box.
        EXPECT_EQ(Button(box, number)->pos(), QPoint(272, 8 + 40 * (number - 1))) << number;
        const QByteArray mark = QString("imgC%1").arg(number).toLatin1();
        EXPECT_EQ(Image(box, mark.constData())->pos(), QPoint(240, 8 + 40 * (number - 1)));
    }
    box.close();
}

// The longest prompts the program shows, asked by the code that shows them.
std::vector<testing::AskedMessage> LongestPrompts(const QString& folder)
{
    testing::ScriptedPrompter ask;
    Workspace ws;
    ws.RomOpen = VbTrue;
    ws.RomFileName = (folder + "/game.gb").toStdString();
    // The answer is queued before the call that asks, because the prompt comes up inside it. Each
    // of these calls leaves one entry in Messages.
    ask.Answer(kAnswerNo);
    ConfirmWrite(ws, ask, true);
    ask.Answer(kAnswerNo);
    CloseRom(ws, ask);
    ask.Answer(kAnswerNo);
    ChooseRom(ws, ask, 0, RecentFiles {});
    ask.Answer(kAnswerOk);
    ReportWriteFailures(ask, 12);

    // The file has to exist before it can be made read-only, so it is created empty and closed
    // first. ConfirmWrite then meets a file it may not write and shows a different message,
    // answered with OK.
    QFile locked(folder + "/locked.gb");
    EXPECT_TRUE(locked.open(QIODevice::WriteOnly));
    locked.close();
    locked.setPermissions(QFileDevice::ReadOwner);
    ws.RomFileName = locked.fileName().toStdString();
    ask.Answer(kAnswerOk);
    ConfirmWrite(ws, ask, true);

    // A name longer than the prompt's column, in a deep folder.
    const std::string deep = "/home/someone/Console games/Translations in progress/Super "
                             "Famicom/Some rather long game title (Japan) "
                             "[T+Eng1.02_SomeTranslationGroup].smc";
    // These messages are built straight from the functions that word them, which avoids setting up
    // each failure for real.
    ask.Messages.push_back({ FileTooLargeMessage(deep), kMbExclamation, kCannotOpenTitle });
    ask.Messages.push_back({ NotAFileMessage(deep), kMbExclamation, kCannotOpenTitle });
    ask.Messages.push_back({ CannotOpenMessage(deep, true), kMbExclamation, kCannotOpenTitle });
    // The largest signed 32-bit value gives the question its longest number, ten digits.
    ask.Messages.push_back({ ExtendFileQuestion(2147483647), kExtendFileFlags, kExtendFileTitle });
    const UserMessage backup = BackupFailedMessage(deep,
        "No backup could be made in /home/someone/.local/state/mosak/backups: No space left on "
        "device.");
    ask.Messages.push_back({ backup.Prompt, backup.Flags, backup.Title });
    return ask.Messages;
}

// The prompt's text, laid out as the label lays it out, lies wholly inside the
// label, and the label inside the box and clear of the buttons.
void ExpectWholePromptShown(const NewMsgBox& box, const std::string& prompt, const char* font)
{
    const QLabel* label = Image(box, "lblMsg");
    const std::string what = std::string(font) + ": " + prompt;
    // The label holds the prompt as MessagePromptLines rewrites it, so the raw prompt would not
    // match, for instance where it has "\r\n".
    EXPECT_EQ(label->text().toStdString(), MessagePromptLines(prompt)) << what;
    const QRect room = label->contentsRect();
    // Measured with the label's own font, alignment and wrapping. A word too long to wrap makes
    // the result wider than the room, which the width check below catches.
    const QRect text = label->fontMetrics().boundingRect(
        room, int(label->alignment()) | Qt::TextWordWrap, label->text());
    EXPECT_LE(text.height(), room.height()) << what;
    EXPECT_LE(text.width(), room.width()) << what;
    EXPECT_TRUE(box.rect().contains(label->geometry())) << what;
    EXPECT_GE(box.width(), 359) << what;
    EXPECT_GE(box.height(), 129) << what;
    // Hidden buttons and marks are checked too, so the layout has to hold for all three rows
    // whatever the flags.
    for (int number = 1; number <= 3; ++number) {
        const QToolButton* button = Button(box, number);
        const QByteArray mark = QString("imgC%1").arg(number).toLatin1();
        EXPECT_TRUE(box.rect().contains(button->geometry())) << what << " " << number;
        EXPECT_TRUE(box.rect().contains(Image(box, mark.constData())->geometry()))
            << what << " " << number;
        EXPECT_FALSE(button->geometry().intersects(label->geometry())) << what << " " << number;
    }
}

TEST(NewMsgBox, TheProgramsLongestPromptsAreShownWhole)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::vector<testing::AskedMessage> prompts = LongestPrompts(folder.path());
    // Five messages come from calls into the program and five are added by hand. Stopping here on
    // a mismatch also keeps the index below in range.
    ASSERT_EQ(prompts.size(), 10u);
    EXPECT_TRUE(QString::fromStdString(prompts[0].Prompt).endsWith("Do you want to save?"));

    // The box's own font, and one wider than any the layout was made for, as
    // where neither Tahoma nor a narrow fallback is installed.
    QFont wide("DejaVu Sans");
    wide.setPointSizeF(12);
    // An empty optional leaves the label with the font the box gave it.
    for (const auto& [name, font] : { std::pair<const char*, std::optional<QFont>> { "own", {} },
             std::pair<const char*, std::optional<QFont>> { "wide", wide } }) {
        for (const testing::AskedMessage& asked : prompts) {
            NewMsgBox box;
            // The font is set before OpenMessage so that the box is laid out with it.
            if (font)
                Image(box, "lblMsg")->setFont(*font);
            box.OpenMessage(asked.Prompt, asked.Flags, asked.Title);
            ExpectWholePromptShown(box, asked.Prompt, name);
            box.close();
        }
    }
}

TEST(NewMsgBox, PromptsLargerThanTheScreenKeepTheBoxOnIt)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    std::string endless;
    for (int word = 0; word < 3000; ++word)
        endless += "word ";
    // Without a space there is nowhere to wrap between words, unlike the 15000 characters of short
    // words above.
    std::string unbroken(2000, 'w');
    for (const std::string& prompt : { endless, unbroken + "\r\n<b>not bold</b>" }) {
        NewMsgBox box;
        box.OpenMessage(prompt, kMbYesNoCancel, "");
        EXPECT_TRUE(screen.contains(box.frameGeometry())) << prompt.substr(0, 20);
        // The box grew as wide as the screen lets it, the buttons with its edge.
        EXPECT_GT(box.width(), 359);
        // The gap to the right edge stays as designed. A button at x 272 and 80 wide has right()
        // 351, since QRect counts the last column inside, and 359 - 351 leaves 8.
        EXPECT_EQ(box.width() - Button(box, 1)->geometry().right(), 359 - 351);
        // A label left to guess the format could take the tags for markup and hide them from the
        // reader.
        EXPECT_EQ(Image(box, "lblMsg")->textFormat(), Qt::PlainText);
        box.close();
        // Shown once, the frame is known and the box fits with it.
        box.OpenMessage(prompt, kMbYesNoCancel, "");
        EXPECT_TRUE(screen.contains(box.frameGeometry())) << prompt.substr(0, 20);
        box.close();
    }
    NewMsgBox box;
    box.OpenMessage(unbroken + "\r\n<b>not bold</b>", kMbInformation, "");
    // The line break arrives as "\r\n" and is shown as "\n", with the tags kept as typed.
    EXPECT_TRUE(Image(box, "lblMsg")->text().endsWith("\n<b>not bold</b>"));
    box.close();
}

TEST(NewMsgBox, OpensCentredOverItsOwner)
{
    QWidget owner;
    owner.setGeometry(200, 150, 800, 600);
    owner.show();
    // The box is declared after its owner and so is destroyed first. In the other order the owner
    // would try to delete a child that lives on the stack.
    NewMsgBox box(&owner);
    box.OpenMessage("x", kMbOk, "");
    // Frame sizes are known only once the window was shown: the first call may
    // be off by the frame's border.
    const QPoint offset = box.frameGeometry().center() - owner.frameGeometry().center();
    // manhattanLength adds the horizontal and vertical distances, so 4 is the limit for both
    // together.
    EXPECT_LE(offset.manhattanLength(), 4);
    box.close();
    box.OpenMessage("x", kMbOk, "");
    EXPECT_EQ(box.frameGeometry().center(), owner.frameGeometry().center());
    box.close();
}

TEST(NewMsgBox, StaysOnTheScreenWhenItsOwnerIsPartlyOff)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // One owner past each edge of the screen. The first, at x -700 and 800 wide, has its centre at
    // -300, so centring alone would put the box out of view.
    for (const QPoint at : { QPoint(-700, 100), QPoint(screen.right() - 100, 100),
             QPoint(100, -500), QPoint(100, screen.bottom() - 50) }) {
        QWidget owner;
        owner.setGeometry(QRect(at, QSize(800, 600)));
        owner.show();
        NewMsgBox box(&owner);
        box.OpenMessage("x", kMbOk, "");
        box.close();
        // Opened a second time so that the position is worked out with the frame's real size.
        box.OpenMessage("x", kMbOk, "");
        EXPECT_TRUE(screen.contains(box.frameGeometry())) << at.x() << "," << at.y();
        box.close();
    }
}

TEST(NewMsgBox, ButtonShowsItsWholeFace)
{
    NewMsgBox box;
    box.OpenMessage("x", kMbStop, "");
    // Grabbing the button instead of reading its icon proves that no margin or border cuts the
    // face. Both far corners must show the outer line.
    const QImage shown = Button(box, 1)->grab().toImage();
    ASSERT_EQ(shown.size(), QSize(80, 32));
    EXPECT_EQ(shown.pixelColor(0, 0), QColor(0, 0, 128)); // navy outer line
    EXPECT_EQ(shown.pixelColor(2, 16), QColor(255, 128, 0)); // orange frame
    EXPECT_EQ(shown.pixelColor(79, 31), QColor(0, 0, 128));
    const QImage icon = Image(box, "imgMsgBox")->grab().toImage();
    EXPECT_EQ(icon.pixelColor(10, 24), QColor(224, 0, 0)); // the red disc
    box.close();
}

TEST(NewMsgBox, BlockingCallReturnsTheAnswer)
{
    NewMsgBox box;
    // ShowMessage does not return until the box ends, so the key is queued first and arrives once
    // events are processed. Naming the box as context drops a timer still pending when the box is
    // destroyed.
    QTimer::singleShot(0, &box, [&box] { QTest::keyClick(&box, Qt::Key_Return); });
    // Should Enter not end the box, closing it ends the wait all the same.
    QTimer::singleShot(500, &box, [&box] { box.close(); });
    // If only the later close() ended the wait, the answer would not be kAnswerYes, so the test
    // fails instead of hanging.
    EXPECT_EQ(box.ShowMessage("Overwrite?", kMbQuestion | kMbYesNo, "File exists"), kAnswerYes);
}

} // namespace
} // namespace mosak
