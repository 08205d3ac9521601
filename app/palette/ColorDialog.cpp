/*
 * Edits one colour with three bars and writes it to its target when the preview is clicked.
 * ColorDialogLogic holds the colour and its target; the widgets only feed it and show what it
 * returns. SetColor loads the logic and then the bars, a moved bar goes through BarChanged back
 * into the logic, and both end in ShowColor. Confirm hands the colour over and hides the window,
 * while the cancel button just hides it.
 */
#include "app/palette/ColorDialog.h"

#include "app/core/Controls.h"
#include "app/core/FlatButton.h"
#include "app/core/Theme.h"
#include "app/palette/ColorSet.h"
#include "app/palette/PaletteControl.h"
#include "app/shell/Shell.h"
#include "lib/core/Workspace.h"

#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>

namespace mosak {
namespace {

constexpr QSize kClientSize(152, 152);

using K = ControlKind;

// The three bars with their values under them, 8-bit above 5-bit, beside
// the preview that confirms.
const ControlRow kControls[] = {
    { "vsbColor0", K::VScrollBar, { 12, 8, 17, 100 }, "", "", 0, 255, 0 },
    { "vsbColor1", K::VScrollBar, { 40, 8, 17, 100 }, "", "", 0, 255, 0 },
    { "vsbColor2", K::VScrollBar, { 68, 8, 17, 100 }, "", "", 0, 255, 0 },
    { .Name = "lblColorValue0",
        .Kind = K::Label,
        .Place = { 6, 112, 29, 16 },
        .Caption = "0",
        .Tip = "This is the current 'Red' value",
        .Align = Qt::AlignCenter },
    { .Name = "lblColorValue1",
        .Kind = K::Label,
        .Place = { 34, 112, 29, 16 },
        .Caption = "0",
        .Tip = "This is the current 'Green' value",
        .Align = Qt::AlignCenter },
    { .Name = "lblColorValue2",
        .Kind = K::Label,
        .Place = { 62, 112, 29, 16 },
        .Caption = "0",
        .Tip = "This is the current 'Blue' value",
        .Align = Qt::AlignCenter },
    { .Name = "lblColorValue3",
        .Kind = K::Label,
        .Place = { 6, 130, 29, 16 },
        .Caption = "0",
        .Tip = "This is the current 'Red' 5 bit value",
        .Align = Qt::AlignCenter },
    { .Name = "lblColorValue4",
        .Kind = K::Label,
        .Place = { 34, 130, 29, 16 },
        .Caption = "0",
        .Tip = "This is the current 'Green' 5 bit value",
        .Align = Qt::AlignCenter },
    { .Name = "lblColorValue5",
        .Kind = K::Label,
        .Place = { 62, 130, 29, 16 },
        .Caption = "0",
        .Tip = "This is the current 'Blue' 5 bit value",
        .Align = Qt::AlignCenter },
    { .Name = "lblColorPreview",
        .Kind = K::Swatch,
        .Place = { 96, 8, 48, 100 },
        .Caption = "OK",
        .Tip = "Confirm new color",
        .Align = Qt::AlignCenter },
    { "fbnCancel", K::FlatButton, { 104, 114, 32, 32 }, "", "Close Color Tool" },
};

QColor ToQColor(Color color)
{
    return QColor(RedOf(color), GreenOf(color), BlueOf(color));
}

} // namespace

ColorDialog::ColorDialog(Shell& shell, QWidget* parent)
    : QWidget(parent, kToolWindowFlags | Qt::WindowCloseButtonHint)
    , m_shell(shell)
{
    setObjectName("ColorDialog");
    setWindowTitle("Color");
    setFixedSize(kClientSize);
    BuildControls();
    // Fills the labels and the preview from the logic's initial state, before any colour has been
    // loaded.
    ShowColor();
}

void ColorDialog::BuildControls()
{
    const Controls controls(this, kControls);
    // The number at the end of each control's name is its index here and in the logic, so the
    // names in kControls and these loops have to agree.
    for (int bar = 0; bar < 3; ++bar) {
        auto* scroll = controls.Get<QScrollBar>(QString("vsbColor%1").arg(bar).toStdString());
        scroll->setPageStep(16);
        // Change and Scroll run the same update: the value follows the thumb
        // while it is dragged.
        scroll->setTracking(true);
        // bar is captured by value, as the loop variable is gone by the time a bar moves.
        connect(scroll, &QScrollBar::valueChanged, this,
            [this, bar](int value) { BarChanged(bar, value); });
        m_vsbColor[bar] = scroll;
    }
    for (int label = 0; label < 6; ++label)
        m_lblColorValue[label]
            = controls.Get<QLabel>(QString("lblColorValue%1").arg(label).toStdString());
    m_lblColorPreview = controls.Get<QLabel>("lblColorPreview");
    // The confirmation stands in bold on the colour it confirms.
    QFont bold = m_lblColorPreview->font();
    bold.setBold(true);
    m_lblColorPreview->setFont(bold);
    // A QLabel has no clicked signal, so eventFilter watches its mouse events instead.
    m_lblColorPreview->installEventFilter(this);
    connect(controls.Get<FlatButton>("fbnCancel"), &QToolButton::clicked, this, [this] { hide(); });
}

void ColorDialog::EditPaletteEntry(int index)
{
    // The palette is indexed from 0 to 255; any other index leaves the dialog as it is, neither
    // loaded nor shown.
    if (index < 0 || index > 255)
        return;
    SetColor(-1, static_cast<int16_t>(index), m_shell.Ws.Palette[index]);
    ShowDialog();
}

void ColorDialog::SetColor(int16_t targetSet, int16_t index, Color color)
{
    m_logic.SetColor(targetSet, index, color);
    for (int bar = 0; bar < 3; ++bar) {
        // Without the blocker, setValue would send each bar's value back through BarChanged into
        // the logic while the other bars still stand at the old colour. The display is updated
        // once, after all three are set.
        const QSignalBlocker blocker(m_vsbColor[bar]);
        m_vsbColor[bar]->setValue(m_logic.Bar(bar));
    }
    ShowColor();
}

void ColorDialog::ShowDialog()
{
    show();
    raise();
    activateWindow();
}

void ColorDialog::BarChanged(int bar, int value)
{
    m_logic.SetBar(bar, value);
    ShowColor();
}

void ColorDialog::ShowColor()
{
    // Labels 0 to 2 are the 8-bit red, green and blue values, 3 to 5 the 5-bit ones; ValueText is
    // asked with the same numbers.
    for (int label = 0; label < 6; ++label)
        m_lblColorValue[label]->setText(QString::fromStdString(m_logic.ValueText(label)));
    QPalette colors = m_lblColorPreview->palette();
    colors.setColor(QPalette::Window, ToQColor(m_logic.PreviewColor()));
    colors.setColor(QPalette::WindowText, ToQColor(m_logic.PreviewTextColor()));
    m_lblColorPreview->setPalette(colors);
}

void ColorDialog::Confirm()
{
    const ChangeScope change(m_shell, "colour change");
    // The colour sets are passed along only if the shell has a colour set window; without one the
    // logic confirms with the workspace alone.
    const ColorConfirmation confirmed = m_shell.ColorSet
        ? m_logic.Confirm(m_shell.Ws, m_shell.ColorSet->Sets())
        : m_logic.Confirm(m_shell.Ws);
    ApplyRedraws(m_shell, confirmed.Redraw);
    hide();
}

// Confirms on release, not on press, and only if the left button is let go over the preview, so
// dragging off it before releasing changes nothing. The preview is 48 wide, so x = 47 still counts
// and 48 does not. Every release on it is consumed, whether it confirms or not; other events go on
// to QWidget.
bool ColorDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_lblColorPreview && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton
            && m_lblColorPreview->rect().contains(mouse->position().toPoint()))
            Confirm();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace mosak
