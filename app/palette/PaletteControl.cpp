/*
 * Shows the palette grid with the current colour and lets the user pick, edit and rotate colours.
 * The grid is rendered into m_panel, and m_picColor displays that surface; ShowPanel repaints it
 * without rendering it again. Mouse events in the grid go to library functions as pixel positions,
 * and the answers lead to the colour dialog or to the main window's colour text. Rotations change
 * the workspace inside a ChangeScope and hand the redraws they ask for to ApplyRedraws.
 */
#include "app/palette/PaletteControl.h"

#include "app/core/Controls.h"
#include "app/core/FlatButton.h"
#include "app/core/SurfaceView.h"
#include "app/core/Twips.h"
#include "app/palette/ColorDialog.h"
#include "app/shell/Shell.h"
#include "lib/core/Workspace.h"
#include "lib/palette/PalettePanel.h"

#include <QLabel>
#include <QMouseEvent>

namespace mosak {
namespace {

// picColor is 1,485 twips square with a sunken border of 2 pixels a side:
// 95 x 95 pixels inside at 15 twips per pixel, one short of the 96-pixel grid.
constexpr int kGridTwips = 1485;
constexpr int kBorder = 2;
constexpr int kLeft = 8;

using K = ControlKind;

// The middle button counts as 0 here, like any other that is neither left nor right.
int PanelButton(Qt::MouseButton button)
{
    if (button == Qt::LeftButton)
        return kLeftButton;
    if (button == Qt::RightButton)
        return kRightButton;
    return 0;
}

QPoint PointOf(const QMouseEvent* event)
{
    // toPoint rounds to the nearest pixel, so 10.6 becomes 11.
    return event->position().toPoint();
}

} // namespace

PaletteControl::PaletteControl(Shell& shell, QWidget* parent)
    : QWidget(parent)
    , m_shell(shell)
{
    setObjectName("PaletteControl");
    setWindowTitle("Color Palette");
    BuildControls();
}

void PaletteControl::BuildControls()
{
    // The grid's side follows the screen's twips, and what stands below it moves with it.
    const int outer = TwipsToPixelsX(kGridTwips, this);
    // At 15 twips per pixel outer is 1485 / 15 = 99, so the buttons start at 141 and the window
    // becomes 115 x 169. The three buttons together also span 99 pixels, from kLeft to kLeft + 69
    // + 30.
    const int buttonTop = 42 + outer;
    const ControlRow rows[] = {
        { "shpCol", K::Swatch, { kLeft, 4, outer, 10 } },
        { "picColorBorder", K::Sunken, { kLeft, 18, outer, outer } },
        { "lblSwitch", K::Label, { kLeft, 22 + outer, 0, 0 }, "256/16/4 colors",
            "Switch between 256, 16 and 4 colors display" },
        { "fbnPalShiftLeft", K::FlatButton, { kLeft, buttonTop, 30, 24 }, "",
            "Shift the selected number of colors to the left" },
        { "fbnPalShiftNum", K::TextButton, { kLeft + 34, buttonTop, 31, 24 }, "1",
            "Number of colors to shift" },
        { "fbnPalShiftRight", K::FlatButton, { kLeft + 69, buttonTop, 30, 24 }, "",
            "Shift the selected number of colors to the right" },
    };
    const Controls controls(this, rows);
    m_shpCol = controls.Get<QFrame>("shpCol");

    m_picColor = new SurfaceView(m_panel, controls.Get("picColorBorder"));
    m_picColor->setObjectName("picColor");
    m_picColor->setToolTip("Left: Choose color for Paint or Fill mode | Right: Edit color");
    m_picColor->move(kBorder, kBorder);
    m_picColor->ResizeSurface(outer - 2 * kBorder, outer - 2 * kBorder);
    m_picColor->OnMouseDown = [this](QMouseEvent* event) { GridMouseDown(event); };
    m_picColor->OnMouseMove = [this](QMouseEvent* event) { GridMouseMove(event); };

    m_lblSwitch = controls.Get<QLabel>("lblSwitch");
    m_lblSwitch->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so eventFilter makes one out of the mouse release.
    m_lblSwitch->installEventFilter(this);

    connect(controls.Get<FlatButton>("fbnPalShiftLeft"), &QToolButton::clicked, this,
        [this] { RotateLeft(); });
    m_fbnPalShiftNum = controls.Get<FlatButton>("fbnPalShiftNum");
    // The shift amount is kept nowhere but in this caption: a click replaces it with the next one,
    // and the rotations parse it again.
    connect(m_fbnPalShiftNum, &QToolButton::clicked, this, [this] {
        SetShiftCountCaption(
            QString::fromStdString(NextShiftCaption(m_fbnPalShiftNum->text().toStdString())));
    });
    connect(controls.Get<FlatButton>("fbnPalShiftRight"), &QToolButton::clicked, this,
        [this] { RotateRight(); });
    setFixedSize(2 * kLeft + outer, buttonTop + 28);
}

void PaletteControl::RedrawPalettePanel()
{
    // The namespace is needed, because the member of the same name hides the library function
    // here.
    mosak::RedrawPalettePanel(m_shell.Ws, m_panel);
    ShowPanel();
}

void PaletteControl::ShowPanel()
{
    const Color current = m_shell.Ws.Palette[m_shell.Ws.CurrentColor];
    QPalette colors = m_shpCol->palette();
    colors.setColor(QPalette::Window, QColor(RedOf(current), GreenOf(current), BlueOf(current)));
    m_shpCol->setPalette(colors);
    m_picColor->update();
}

void PaletteControl::SetShiftCountCaption(const QString& caption)
{
    m_fbnPalShiftNum->setText(caption);
}

void PaletteControl::GridMouseDown(QMouseEvent* event)
{
    const QPoint at = PointOf(event);
    const std::optional<uint8_t> edit
        = PalettePanelMouseDown(m_shell.Ws, m_panel, at.x(), at.y(), PanelButton(event->button()));
    // Has to follow the library call, since ShowPanel reads CurrentColor, which a left press may
    // have changed.
    if (event->button() == Qt::LeftButton)
        ShowPanel();
    if (edit)
        m_shell.ColorDialog->EditPaletteEntry(*edit);
}

void PaletteControl::GridMouseMove(QMouseEvent* event)
{
    const QPoint at = PointOf(event);
    m_shell.MainForm->SetColorText(
        QString::fromStdString(PaletteHoverText(m_shell.Ws, m_panel, at.x(), at.y())));
}

bool PaletteControl::eventFilter(QObject* watched, QEvent* event)
{
    // Works like a click: the left button must be released inside the label, so dragging off it
    // cancels. Releases that fail the test are consumed as well.
    if (watched == m_lblSwitch && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && m_lblSwitch->rect().contains(PointOf(mouse)))
            SwitchView();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void PaletteControl::SwitchView()
{
    SwitchPaletteView(m_shell.Ws);
    // SwitchPaletteView is not given the surface, so the grid has to be rendered anew; ShowPanel
    // alone would repaint the old view.
    RedrawPalettePanel();
}

void PaletteControl::RotateLeft()
{
    const ChangeScope change(m_shell, "shift colours left");
    // The rotation is an argument of the call, so the palette is already shifted when the redraws
    // start, and both are done before the scope closes the step.
    ApplyRedraws(m_shell,
        RotatePaletteLeft(m_shell.Ws, ShiftAmountOf(m_fbnPalShiftNum->text().toStdString())));
}

void PaletteControl::RotateRight()
{
    const ChangeScope change(m_shell, "shift colours right");
    ApplyRedraws(m_shell,
        RotatePaletteRight(m_shell.Ws, ShiftAmountOf(m_fbnPalShiftNum->text().toStdString())));
}

} // namespace mosak
