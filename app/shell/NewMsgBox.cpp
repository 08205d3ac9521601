#include "app/shell/NewMsgBox.h"

#include "app/core/Controls.h"
#include "app/core/Theme.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QToolButton>
#include <QWindow>

#include <algorithm>

namespace mosak {
namespace {

constexpr QSize kMarkSize(32, 32);
// The icon drawing functions use fixed coordinates within this 48 x 48 square, so a change of size
// means new coordinates there.
constexpr QSize kIconSize(48, 48);

// A new QPixmap holds undefined pixels until it is filled, so the fill has to come before any
// painting.
QPixmap Transparent(QSize size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// A rounded speech bubble with a tail at its lower left, for the info and
// question icons.
void DrawBubble(QPainter& p, const QString& letter)
{
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(3, 3, 42, 32), 14, 14);
    QPainterPath tail;
    tail.moveTo(12, 30);
    tail.lineTo(8, 45);
    tail.lineTo(24, 33);
    tail.closeSubpath();
    p.setPen(QPen(kNavy, 2));
    p.setBrush(Qt::white);
    // The tail starts at y 30 and y 33, inside a bubble that reaches down to 35, so the union has
    // a single outline with no line between the two.
    p.drawPath(bubble.united(tail));
    QFont font = ToolFont(9);
    // Replaces the point size given to ToolFont: in pixels the letter keeps its proportion to the
    // bubble at any screen resolution.
    font.setPixelSize(26);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(0, 64, 192));
    p.drawText(QRectF(3, 3, 42, 32), Qt::AlignCenter, letter);
}

void DrawExclamation(QPainter& p)
{
    QPolygonF triangle;
    triangle << QPointF(24, 3) << QPointF(45, 44) << QPointF(3, 44);
    p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(kWarningYellow);
    p.drawPolygon(triangle);
    // Without the outline pen the shapes keep their exact sizes: the bar ends at y 32 and the dot
    // covers 34.5 to 40.5, which leaves a gap between them.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRoundedRect(QRectF(21.5, 15, 5, 17), 2, 2);
    p.drawEllipse(QPointF(24, 37.5), 3, 3);
}

void DrawCritical(QPainter& p)
{
    p.setPen(QPen(QColor(128, 0, 0), 2));
    p.setBrush(QColor(224, 0, 0));
    p.drawEllipse(QRectF(3, 3, 42, 42));
    p.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap));
    // Both strokes run from 16 to 32, so they cross at 24, the centre of the disc.
    p.drawLine(QPointF(16, 16), QPointF(32, 32));
    p.drawLine(QPointF(32, 16), QPointF(16, 32));
}

// The icon covers 8 to 56 across, which leaves a gap of 8 pixels before the prompt.
constexpr int kPromptLeft = 64;
constexpr int kPromptTop = 8;

// The top of button row index (0 to 2), and of the mark beside it.
constexpr int RowTop(int index)
{
    // Gives 8, 48 and 88. A mark is 32 high, so 8 pixels stay free between one mark and the next.
    return 8 + 40 * index;
}

// These names must match the rows of kControls, where the constructor looks them up, and equal
// positions in both arrays belong to the same button.
const char* const kButtonNames[] = { "fbnButton1", "fbnButton2", "fbnButton3" };
const char* const kMarkNames[] = { "imgC1", "imgC2", "imgC3" };

using K = ControlKind;
constexpr MessageBoxGeometry kDesigned;
constexpr QRect ButtonPlace(int index)
{
    return { kDesigned.ButtonLeft, RowTop(index), kButtonFaceSize.width(),
        kButtonFaceSize.height() };
}
constexpr QRect MarkPlace(int index)
{
    return { kDesigned.MarkLeft, RowTop(index), kMarkSize.width(), kMarkSize.height() };
}

// The designed box; FitToPrompt moves the buttons and marks and sizes the prompt.
const ControlRow kControls[] = {
    { "imgMsgBox", K::Image, { QPoint(8, 8), kIconSize } },
    // The prompt uses the whole height below its top, and the box grows to
    // show all of it (FitToPrompt): at the designed 65 pixels the save question
    // lost its last line ("Do you want to save?") in fonts wider than Tahoma,
    // and the user answered a question that was not on the screen.
    { "lblMsg", K::Text,
        { kPromptLeft, kPromptTop, kDesigned.PromptWidth, kDesigned.PromptHeight } },
    { "fbnButton1", K::FaceButton, ButtonPlace(0) },
    { "imgC1", K::Image, MarkPlace(0) },
    { "fbnButton2", K::FaceButton, ButtonPlace(1) },
    { "imgC2", K::Image, MarkPlace(1) },
    { "fbnButton3", K::FaceButton, ButtonPlace(2) },
    { "imgC3", K::Image, MarkPlace(2) },
};

} // namespace

NewMsgBox::NewMsgBox(QWidget* owner)
    : QDialog(owner,
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
            | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName("NewMsgBox");
    setFixedSize(kDesigned.Width, kDesigned.Height);
    // The window takes no turn of the focus: Tab goes round the buttons. Keys
    // reach it from the buttons, or at once when none of them has the focus.
    setFocusPolicy(Qt::NoFocus);
    UseToolBackground(this);
    setFont(ToolFont(8.25));

    const Controls controls(this, kControls);
    m_icon = controls.Get<QLabel>("imgMsgBox");
    m_prompt = controls.Get<QLabel>("lblMsg");
    m_prompt->setFont(ToolFont(9.75));
    QPalette promptPalette = m_prompt->palette();
    promptPalette.setColor(QPalette::WindowText, kNavy);
    m_prompt->setPalette(promptPalette);
    for (int i = 0; i < 3; ++i) {
        m_buttons[i] = controls.Get<QToolButton>(kButtonNames[i]);
        // Tab goes from button to button; Space and Enter press the one that
        // has the focus, which the focus frame shows.
        m_buttons[i]->setFocusPolicy(Qt::StrongFocus);
        m_buttons[i]->installEventFilter(this);
        connect(m_buttons[i], &QToolButton::clicked, this, [this, i] { Press(i); });
        m_marks[i] = controls.Get<QLabel>(kMarkNames[i]);
    }
}

// Blocks in an event loop of its own until done() is called; exec() returns the code given to
// done().
int NewMsgBox::ShowMessage(const std::string& prompt, int flags, const std::string& title)
{
    Prepare(prompt, flags, title);
    return exec();
}

void NewMsgBox::OpenMessage(const std::string& prompt, int flags, const std::string& title)
{
    Prepare(prompt, flags, title);
    // exec() makes a dialog modal by itself, but show() does not. Qt applies a change of modality
    // only to a hidden window, so it is set before show().
    setWindowModality(Qt::ApplicationModal);
    show();
}

void NewMsgBox::Prepare(const std::string& prompt, int flags, const std::string& title)
{
    m_plan = PlanMessageBox(prompt, flags, title);
    // Until this box is answered, Answer() would otherwise still report the answer to the message
    // before it.
    setResult(kAnswerClosed);
    setWindowTitle(QString::fromStdString(m_plan.WindowTitle));
    m_icon->setPixmap(IconPicture(m_plan.Icon));
    m_prompt->setText(QString::fromStdString(m_plan.Prompt));
    for (int i = 0; i < 3; ++i) {
        const MessageButton& button = m_plan.Buttons[i];
        m_buttons[i]->setIcon(ButtonFace(ButtonRoleText(button.Role)));
        m_buttons[i]->setVisible(button.Shown);
        m_marks[i]->setPixmap(MarkPicture(button.Mark));
        // The mark is a separate label beside the button and does not vanish with it, so it has to
        // be hidden along with an unused button.
        m_marks[i]->setVisible(button.Shown && button.Mark != ButtonMark::None);
    }
    // Comes after the prompt text is set, which it measures, and before centring, which needs the
    // final size.
    FitToPrompt();
    CentreOverOwner();
}

void NewMsgBox::FitToPrompt()
{
    const QString text = m_prompt->text();
    const QFontMetrics metrics(m_prompt->font());
    // Measured as the label draws plain text, so what fits here fits there.
    const auto extentAt = [&text, &metrics](int width) {
        // The height is left open so that the wrapped text reports what it needs. Wrapping breaks
        // only between words, so one long word can make the reported width larger than the width
        // asked for; hence both are returned.
        const QRect room(0, 0, width, QWIDGETSIZE_MAX);
        const QSize need
            = metrics.boundingRect(room, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text)
                  .size();
        return TextExtent { need.width(), need.height() };
    };
    const QSize room = RoomOnScreen();
    const MessageBoxGeometry box = FitMessageBox(extentAt, room.width(), room.height());
    setFixedSize(box.Width, box.Height);
    m_prompt->setGeometry(kPromptLeft, kPromptTop, box.PromptWidth, box.PromptHeight);
    // Only the left edges follow the box; the rows keep their heights. Hidden buttons and marks
    // are moved as well, which does no harm.
    for (int i = 0; i < 3; ++i) {
        m_buttons[i]->move(box.ButtonLeft, RowTop(i));
        m_marks[i]->move(box.MarkLeft, RowTop(i));
    }
}

// The owner's screen comes first because the box will be centred there, while a box not yet shown
// may still be assigned to another screen. The result can be null when there is no screen, and
// both callers check for that.
QScreen* NewMsgBox::ShowingScreen() const
{
    if (parentWidget() && parentWidget()->window()->screen())
        return parentWidget()->window()->screen();
    return screen() ? screen() : QGuiApplication::primaryScreen();
}

QSize NewMsgBox::RoomOnScreen() const
{
    const QScreen* display = ShowingScreen();
    if (!display)
        return { QWIDGETSIZE_MAX, QWIDGETSIZE_MAX };
    const QMargins frame = ExpectedFrame();
    const QSize area = display->availableGeometry().size();
    // The size of a window is set without its frame, so the frame is taken off first: an available
    // height of 1040 with margins of 30 above and 8 below leaves 1002.
    return { area.width() - frame.left() - frame.right(),
        area.height() - frame.top() - frame.bottom() };
}

void NewMsgBox::Press(int index)
{
    // A negative index, for a box without such a button, does nothing, and neither does a button
    // the plan does not show.
    if (index >= 0 && m_plan.Buttons[index].Shown)
        done(AnswerCode(m_plan.Buttons[index].Role));
}

// QDialog calls this when the window's close button is used. Escape does not come this way, since
// keyPressEvent handles it first.
void NewMsgBox::reject()
{
    done(kAnswerClosed);
}

int NewMsgBox::FocusedButton() const
{
    for (int i = 0; i < 3; ++i) {
        if (m_plan.Buttons[i].Shown && focusWidget() == m_buttons[i])
            return i;
    }
    return -1;
}

bool NewMsgBox::eventFilter(QObject* watched, QEvent* event)
{
    // The focus frame follows the focus.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        update();
    return QDialog::eventFilter(watched, event);
}

QRect NewMsgBox::FocusFrame(int index) const
{
    return m_buttons[index]->geometry().adjusted(
        -kFocusFrameGap, -kFocusFrameGap, kFocusFrameGap, kFocusFrameGap);
}

void NewMsgBox::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    const int focused = FocusedButton();
    if (focused < 0)
        return;
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kNavy);
    // A frame kFocusFrameWidth wide, inside FocusFrame's outline.
    const QRect outer = FocusFrame(focused);
    const QRect inner
        = outer.adjusted(kFocusFrameWidth, kFocusFrameWidth, -kFocusFrameWidth, -kFocusFrameWidth);
    painter.drawRect(outer.x(), outer.y(), outer.width(), kFocusFrameWidth);
    painter.drawRect(outer.x(), inner.bottom() + 1, outer.width(), kFocusFrameWidth);
    painter.drawRect(outer.x(), inner.y(), kFocusFrameWidth, inner.height());
    painter.drawRect(inner.right() + 1, inner.y(), kFocusFrameWidth, inner.height());
}

void NewMsgBox::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    // The button with the focus, at first the default button.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Press(FocusedButton() >= 0 ? FocusedButton() : m_plan.DefaultButton());
        break;
    // Without a cancel button Escape does nothing: it must not close the box.
    case Qt::Key_Escape:
        Press(m_plan.CancelButton());
        break;
    default:
        QDialog::keyPressEvent(event);
        return;
    }
    event->accept();
}

QMargins NewMsgBox::ExpectedFrame() const
{
    if (!m_frame.isNull())
        return m_frame;
    // Until the box has been shown, its owner's frame is the best guess.
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    // Without an owner window the margins are zero; NoteFrame corrects the layout once the real
    // frame is known.
    return owner && owner->windowHandle() ? owner->windowHandle()->frameMargins() : QMargins();
}

void NewMsgBox::NoteFrame()
{
    // The window manager frames a window only once it is shown, and a hidden
    // window reports no frame at all: the last one seen is kept.
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    // An unchanged frame ends the work here, so a box the user drags elsewhere is not pulled back
    // to the centre.
    if (frame.isNull() || frame == m_frame)
        return;
    // Must be stored before centring: the move there can call moveEvent and so this method again,
    // which then finds the frame unchanged and stops.
    m_frame = frame;
    FitToPrompt();
    CentreOverOwner();
}

void NewMsgBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The default button has the focus, so its frame shows which button
    // Enter presses; a box without one leaves the focus to the window.
    const int first = m_plan.DefaultButton();
    if (first >= 0)
        m_buttons[first]->setFocus(Qt::ActiveWindowFocusReason);
    else if (QWidget* focused = focusWidget())
        focused->clearFocus();
    NoteFrame();
}

void NewMsgBox::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    // The frame may become known only after the show event, so a move checks for it again.
    NoteFrame();
}

void NewMsgBox::CentreOverOwner()
{
    const QScreen* display = ShowingScreen();
    const QRect screenArea = display ? display->availableGeometry() : QRect();
    const QRect area = parentWidget() ? parentWidget()->window()->frameGeometry() : screenArea;
    // With neither an owner nor a screen there is nothing to centre on, and the box stays where it
    // is.
    if (!area.isValid())
        return;
    QRect frame = frameGeometry();
    frame.moveCenter(area.center());
    // An owner partly off the screen must not take the box with it: the user
    // has to see the question and reach its buttons.
    if (screenArea.isValid()) {
        // Right and bottom come before left and top, so a box too large for the screen keeps its
        // upper left corner visible. On a screen ending at x 1919, a frame 400 wide that centring
        // put at 1701 to 2100 moves to 1520 to 1919.
        frame.moveRight(std::min(frame.right(), screenArea.right()));
        frame.moveBottom(std::min(frame.bottom(), screenArea.bottom()));
        frame.moveLeft(std::max(frame.left(), screenArea.left()));
        frame.moveTop(std::max(frame.top(), screenArea.top()));
    }
    // For a window, move() places the corner of the frame and not of the client area, which
    // matches the rectangle worked out here.
    move(frame.topLeft());
}

// For any mark other than Yes and No the picture stays fully transparent.
QPixmap NewMsgBox::MarkPicture(ButtonMark mark)
{
    QPixmap picture = Transparent(kMarkSize);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    if (mark == ButtonMark::Yes) {
        p.setPen(QPen(QColor(0, 160, 0), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({ QPointF(6, 17), QPointF(13, 25), QPointF(26, 7) }));
    } else if (mark == ButtonMark::No) {
        p.setPen(QPen(kCrossRed, 5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8, 8), QPointF(24, 24));
        p.drawLine(QPointF(24, 8), QPointF(8, 24));
    }
    return picture;
}

QPixmap NewMsgBox::IconPicture(MessageIcon icon)
{
    if (icon == MessageIcon::None)
        return Transparent(QSize(4, 4));
    QPixmap picture = Transparent(kIconSize);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    switch (icon) {
    case MessageIcon::Information:
        DrawBubble(p, "i");
        break;
    case MessageIcon::Question:
        DrawBubble(p, "?");
        break;
    case MessageIcon::Exclamation:
        DrawExclamation(p);
        break;
    case MessageIcon::Critical:
        DrawCritical(p);
        break;
    // Not reached, because None has already returned before the switch.
    case MessageIcon::None:
        break;
    }
    return picture;
}

} // namespace mosak
