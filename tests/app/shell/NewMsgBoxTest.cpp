#include "app/shell/NewMsgBox.h"

#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <gtest/gtest.h>

namespace mosak {
namespace {

QToolButton* Button(const NewMsgBox& box, int number)
{
    return box.findChild<QToolButton*>(QString("fbnButton%1").arg(number));
}

QLabel* Image(const NewMsgBox& box, const char* name)
{
    return box.findChild<QLabel*>(name);
}

bool Shown(const NewMsgBox& box, QWidget* child)
{
    return child && child->isVisibleTo(&box);
}

bool SamePicture(const QPixmap& a, const QPixmap& b)
{
    return a.toImage() == b.toImage();
}

// The mark beside button number: None when hidden.
ButtonMark MarkBeside(const NewMsgBox& box, int number)
{
    QLabel* mark = Image(box, QString("imgC%1").arg(number).toLatin1().constData());
    if (!Shown(box, mark))
        return ButtonMark::None;
    if (SamePicture(mark->pixmap(), NewMsgBox::MarkPicture(ButtonMark::Yes)))
        return ButtonMark::Yes;
    if (SamePicture(mark->pixmap(), NewMsgBox::MarkPicture(ButtonMark::No)))
        return ButtonMark::No;
    return ButtonMark::None;
}

bool FaceIs(const NewMsgBox& box, int number, ButtonRole role)
{
    QToolButton* button = Button(box, number);
    return Shown(box, button)
        && SamePicture(button->icon().pixmap(QSize(80, 32)), NewMsgBox::ButtonFace(role));
}

TEST(NewMsgBox, QuestionWithYesAndNo)
{
    NewMsgBox box;
    box.OpenMessage("Really?", 36, "Please confirm");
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

    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.Answer(), 6);

    box.OpenMessage("Really?", 36, "");
    QTest::keyClick(&box, Qt::Key_Escape);
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.Answer(), 7);

    box.OpenMessage("Really?", 36, "");
    box.close();
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.Answer(), 0);
}

TEST(NewMsgBox, SingleOkButtonTakesEnterButNotEscape)
{
    for (int flags : { 0, 16, 48, 64 }) {
        NewMsgBox box;
        box.OpenMessage("Note", flags, "");
        EXPECT_TRUE(FaceIs(box, 1, ButtonRole::Ok)) << flags;
        EXPECT_FALSE(Shown(box, Button(box, 2))) << flags;
        EXPECT_FALSE(Shown(box, Button(box, 3))) << flags;
        for (int number = 1; number <= 3; ++number)
            EXPECT_EQ(MarkBeside(box, number), ButtonMark::None) << flags;

        QTest::keyClick(&box, Qt::Key_Escape);
        EXPECT_TRUE(box.isVisible()) << flags;
        QTest::keyClick(&box, Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_FALSE(box.isVisible()) << flags;
        EXPECT_EQ(box.Answer(), 1) << flags;

        box.OpenMessage("Note", flags, "");
        box.close();
        EXPECT_EQ(box.Answer(), 0) << flags;
    }
}

TEST(NewMsgBox, DefaultOnSecondButtonMovesTheTick)
{
    NewMsgBox box;
    box.OpenMessage("Save?", 3 + 256, "");
    EXPECT_EQ(MarkBeside(box, 1), ButtonMark::None);
    EXPECT_EQ(MarkBeside(box, 2), ButtonMark::Yes);
    EXPECT_EQ(MarkBeside(box, 3), ButtonMark::No);
    QTest::keyClick(&box, Qt::Key_Escape);
    EXPECT_EQ(box.Answer(), 2);
    box.OpenMessage("Save?", 3 + 256, "");
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(box.Answer(), 7);

    // Yes, No with No as default has no cancel button left.
    box.OpenMessage("Save?", 4 + 256, "");
    EXPECT_EQ(MarkBeside(box, 2), ButtonMark::Yes);
    QTest::keyClick(&box, Qt::Key_Escape);
    EXPECT_TRUE(box.isVisible());
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(box.Answer(), 7);
}

TEST(NewMsgBox, EachButtonAnswersItsCode)
{
    const std::pair<int, ButtonRole> buttons[]
        = { { 1, ButtonRole::Abort }, { 2, ButtonRole::Retry }, { 3, ButtonRole::Ignore } };
    for (const auto& [number, role] : buttons) {
        NewMsgBox box;
        box.OpenMessage("Disk error", 2, "");
        EXPECT_TRUE(FaceIs(box, number, role));
        QTest::mouseClick(Button(box, number), Qt::LeftButton);
        EXPECT_FALSE(box.isVisible());
        EXPECT_EQ(box.Answer(), AnswerCode(role));
    }
}

TEST(NewMsgBox, EveryCallStartsFromScratch)
{
    NewMsgBox box;
    box.OpenMessage("three", 3, "First");
    box.close();
    box.OpenMessage("one", 0, "");
    EXPECT_TRUE(FaceIs(box, 1, ButtonRole::Ok));
    EXPECT_FALSE(Shown(box, Button(box, 2)));
    EXPECT_FALSE(Shown(box, Button(box, 3)));
    EXPECT_EQ(MarkBeside(box, 1), ButtonMark::None);
    EXPECT_EQ(MarkBeside(box, 3), ButtonMark::None);
    EXPECT_EQ(box.windowTitle(), "Mosak 2002");
    EXPECT_EQ(Image(box, "imgMsgBox")->pixmap().size(), QSize(4, 4));
    box.close();
}

TEST(NewMsgBox, LongPromptsNeverGrowTheWindow)
{
    NewMsgBox box;
    std::string prompt(2000, 'w');
    prompt += "\r\n<b>not bold</b>";
    box.OpenMessage(prompt, 64, "");
    EXPECT_EQ(box.size(), QSize(359, 129));
    EXPECT_EQ(Image(box, "lblMsg")->geometry(), QRect(64, 8, 177, 113));
    EXPECT_TRUE(Image(box, "lblMsg")->text().endsWith("\n<b>not bold</b>"));
    EXPECT_EQ(Image(box, "lblMsg")->textFormat(), Qt::PlainText);
    box.close();
}

TEST(NewMsgBox, OpensCentredOverItsOwner)
{
    QWidget owner;
    owner.setGeometry(200, 150, 800, 600);
    owner.show();
    NewMsgBox box(&owner);
    box.OpenMessage("x", 0, "");
    // Frame sizes are known only once the window was shown: the first call may
    // be off by the frame's border.
    const QPoint offset = box.frameGeometry().center() - owner.frameGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 4);
    box.close();
    box.OpenMessage("x", 0, "");
    EXPECT_EQ(box.frameGeometry().center(), owner.frameGeometry().center());
    box.close();
}

TEST(NewMsgBox, ButtonShowsItsWholeFace)
{
    NewMsgBox box;
    box.OpenMessage("x", 16, "");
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
    QTimer::singleShot(0, &box, [&box] { QTest::keyClick(&box, Qt::Key_Return); });
    // Should Enter not end the box, closing it ends the wait all the same.
    QTimer::singleShot(500, &box, [&box] { box.close(); });
    EXPECT_EQ(box.ShowMessage("Overwrite?", 36, "File exists"), 6);
}

} // namespace
} // namespace mosak
