#pragma once

#include "lib/shell/MessageBoxLogic.h"

#include <QDialog>
#include <QMargins>
#include <QPixmap>

#include <array>
#include <string>

class QLabel;
class QScreen;
class QToolButton;

namespace mosak {

// The program's own modal message window: an icon, the prompt and up to three
// picture buttons with their tick and cross marks, as PlanMessageBox decides
// them from the flags. Not resizable: the designed size, or larger when the
// prompt needs more room to be shown whole (FitMessageBox), never larger than
// the screen. Centred over its owner and kept on the screen. The buttons take
// the focus in turn with Tab, the default button first; a frame marks the one
// that has it, which Enter (and Space) presses. Escape presses the cancel
// button (only when the box has one), and the window's close button answers 0. The window is kept
// between calls and prepared from scratch on each.
//
// Children by object name: imgMsgBox (icon), lblMsg (prompt), fbnButton1..3,
// imgC1..3 (the marks beside the buttons).
class NewMsgBox : public QDialog {
    Q_OBJECT
public:
    explicit NewMsgBox(QWidget* owner = nullptr);

    // Shows the message modally and returns the answer: the pressed button's
    // code (1 OK ... 7 No), or 0 when the window was closed.
    int ShowMessage(const std::string& prompt, int flags, const std::string& title);

    // The same without blocking: the box is shown application-modal and
    // returns at once; finished(code) reports the answer, Answer() keeps it.
    void OpenMessage(const std::string& prompt, int flags, const std::string& title);
    int Answer() const { return result(); }

    const MessageBoxPlan& Plan() const { return m_plan; }

    // The stock pictures beside the button faces (ButtonFace): marks 32 x 32,
    // icons 48 x 48 (MessageIcon::None gives the 4 x 4 blank picture that
    // clears the icon).
    static QPixmap MarkPicture(ButtonMark mark);
    static QPixmap IconPicture(MessageIcon icon);

    void reject() override;

    // The outline of the focus frame around button index (0 to 2), which
    // marks the button Enter presses; the frame is kFocusFrameWidth pixels
    // wide inside it.
    QRect FocusFrame(int index) const;
    static constexpr int kFocusFrameGap = 4;
    static constexpr int kFocusFrameWidth = 2;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void Prepare(const std::string& prompt, int flags, const std::string& title);
    void Press(int index);
    // The shown button that has the focus; -1 when none has.
    int FocusedButton() const;
    void FitToPrompt();
    QScreen* ShowingScreen() const;
    // The largest client area a box can take on its screen.
    QSize RoomOnScreen() const;
    QMargins ExpectedFrame() const;
    void NoteFrame();
    void CentreOverOwner();

    MessageBoxPlan m_plan;
    QLabel* m_icon = nullptr;
    QLabel* m_prompt = nullptr;
    std::array<QToolButton*, 3> m_buttons {};
    std::array<QLabel*, 3> m_marks {};
    QMargins m_frame;
};

} // namespace mosak
