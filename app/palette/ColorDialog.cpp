#include "app/palette/ColorDialog.h"

#include "app/core/ApplyRedraws.h"

#include "app/core/FlatButton.h"
#include "app/palette/ColorSet.h"
#include "app/palette/PaletteControl.h"
#include "app/shell/ChangeMarks.h"
#include "lib/core/Workspace.h"

#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>

namespace mosak {
namespace {

constexpr QSize kClientSize(152, 152);
constexpr int kBarLefts[3] = { 12, 40, 68 };

const char* const kValueTips[6] = {
    "This is the current 'Red' value",
    "This is the current 'Green' value",
    "This is the current 'Blue' value",
    "This is the current 'Red' 5 bit value",
    "This is the current 'Green' 5 bit value",
    "This is the current 'Blue' 5 bit value",
};

QColor ToQColor(Colour colour)
{
    return QColor(RedOf(colour), GreenOf(colour), BlueOf(colour));
}

} // namespace

ColorDialog::ColorDialog(Shell& shell, QWidget* parent)
    : QWidget(parent,
        Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
            | Qt::MSWindowsFixedSizeDialogHint)
    , m_shell(shell)
{
    setObjectName("ColorDialog");
    setWindowTitle("Color");
    setFixedSize(kClientSize);
    BuildControls();
    ShowColour();
}

void ColorDialog::BuildControls()
{
    for (int bar = 0; bar < 3; ++bar) {
        auto* scroll = new QScrollBar(Qt::Vertical, this);
        scroll->setObjectName(QString("vsbColor%1").arg(bar));
        scroll->setRange(0, 255);
        scroll->setPageStep(16);
        scroll->setGeometry(kBarLefts[bar], 8, 17, 100);
        // Tracking on: the value follows the thumb while it is dragged, as
        // the bar's Scroll event does.
        scroll->setTracking(true);
        connect(scroll, &QScrollBar::valueChanged, this,
            [this, bar](int value) { BarChanged(bar, value); });
        m_vsbColor[bar] = scroll;
    }
    for (int label = 0; label < 6; ++label) {
        auto* value = new QLabel("0", this);
        value->setObjectName(QString("lblColorValue%1").arg(label));
        value->setToolTip(kValueTips[label]);
        value->setAlignment(Qt::AlignCenter);
        value->setGeometry(kBarLefts[label % 3] - 6, label < 3 ? 112 : 130, 29, 16);
        m_lblColorValue[label] = value;
    }
    m_lblColorPreview = new QLabel("OK", this);
    m_lblColorPreview->setObjectName("lblColorPreview");
    m_lblColorPreview->setToolTip("Confirm new color");
    m_lblColorPreview->setAlignment(Qt::AlignCenter);
    m_lblColorPreview->setFrameShape(QFrame::Box);
    m_lblColorPreview->setAutoFillBackground(true);
    m_lblColorPreview->setGeometry(96, 8, 48, 100);
    QFont bold = m_lblColorPreview->font();
    bold.setBold(true);
    m_lblColorPreview->setFont(bold);
    m_lblColorPreview->installEventFilter(this);

    auto* cancel = new FlatButton("fbnCancel", "Close Color Tool", this);
    cancel->Place(104, 114, 32, 32);
    connect(cancel, &QToolButton::clicked, this, [this] { hide(); });
}

void ColorDialog::EditPaletteEntry(int index)
{
    if (index < 0 || index > 255)
        return;
    SetColor(-1, static_cast<int16_t>(index), m_shell.Ws.Palette[index]);
    ShowDialog();
}

void ColorDialog::SetColor(int16_t targetSet, int16_t index, Colour colour)
{
    m_logic.SetColor(targetSet, index, colour);
    for (int bar = 0; bar < 3; ++bar) {
        const QSignalBlocker blocker(m_vsbColor[bar]);
        m_vsbColor[bar]->setValue(m_logic.Bar(bar));
    }
    ShowColour();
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
    ShowColour();
}

void ColorDialog::ShowColour()
{
    for (int label = 0; label < 6; ++label)
        m_lblColorValue[label]->setText(QString::fromStdString(m_logic.ValueText(label)));
    QPalette colours = m_lblColorPreview->palette();
    colours.setColor(QPalette::Window, ToQColor(m_logic.PreviewColour()));
    colours.setColor(QPalette::WindowText, ToQColor(m_logic.PreviewTextColour()));
    m_lblColorPreview->setPalette(colours);
}

void ColorDialog::Confirm()
{
    const ChangeScope change(m_shell, "colour change");
    const ColourConfirmation confirmed = m_logic.Confirm(m_shell.Ws);
    if (confirmed.TargetSet >= 0 && m_shell.ColourSets)
        m_shell.ColourSets->SetColor(confirmed.TargetSet, confirmed.TargetIndex, confirmed.Chosen);
    ApplyRedraws(m_shell, confirmed.Redraw);
    hide();
}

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
