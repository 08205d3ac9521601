/*
 * Joins the tile canvas to the mouse, the keyboard and the scroll bars. Free functions do the
 * drawing on m_canvas, and Refresh has the view show the result. A mouse press opens a named
 * change through BeginStroke, the moves draw inside it, and the release or the editor menu closes
 * it through EndStroke. Key presses are caught by an event filter on m_area, turned into commands
 * by HandleEditorKey and passed on to the panels, the browser or the clipboard. The same filter
 * sees m_area resized and then renews the surface and the layout of the bars.
 */
#include "app/editor/Editor.h"
#include "app/editor/EditorClipboard.h"

#include "app/core/FlatButton.h"
#include "app/core/KeyCodes.h"
#include "app/core/SurfaceView.h"
#include "app/core/Twips.h"
#include "app/editor/EditorControl.h"
#include "app/editor/TileControl.h"
#include "app/shell/Shell.h"
#include "lib/browser/BrowserInteraction.h"
#include "lib/browser/BrowserScroll.h"
#include "lib/core/Workspace.h"
#include "lib/editor/EditorSlots.h"
#include "lib/palette/PalettePanel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <optional>
#include <utility>

namespace mosak {
namespace {

// The smallest outer width and height the window takes, in twips.
constexpr int kMinimumTwips = 2000;

// A middle button held belongs to no tool, but it is a button: it keeps a
// drag from ending at that report.
int HeldButtons(Qt::MouseButtons buttons)
{
    // Left and right held together give both bits; 0 means no button, which MouseReport takes as
    // hovering.
    int held = 0;
    if (buttons & Qt::LeftButton)
        held |= kLeftButton;
    if (buttons & Qt::RightButton)
        held |= kRightButton;
    if (buttons & Qt::MiddleButton)
        held |= kMiddleButton;
    return held;
}

QPoint PointOf(const QMouseEvent* event)
{
    return event->position().toPoint();
}

} // namespace

Editor::Editor(Shell& shell, QWidget* parent)
    : QMdiSubWindow(parent, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_shell(shell)
{
    setObjectName("Editor");
    setWindowTitle("Editor");
    // Closing then only hides the window, and pointers to it stay valid.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setSystemMenu(nullptr); // no control box
    // At 96 dpi this is 2000 / 15 = 133.3, rounded to 133 pixels.
    setMinimumSize(TwipsToPixelsX(kMinimumTwips, this), TwipsToPixelsY(kMinimumTwips, this));
    BuildControls();
}

void Editor::BuildControls()
{
    m_area = new QWidget(this);
    m_area->setObjectName("EditorArea");
    // The canvas keeps the keyboard: keys reach the window, not its controls.
    m_area->setFocusPolicy(Qt::StrongFocus);
    m_view = new SurfaceView(m_canvas.Window, m_area);
    m_view->setObjectName("picEditor");
    m_view->OnMouseDown = [this](QMouseEvent* e) {
        const QPoint point = PointOf(e);
        // The change opens first, so that what the press does to the tiles belongs to it.
        BeginStroke(point);
        EditorMousePressed(m_shell.Ws, m_canvas, point.x(), point.y(), HeldButtons(e->buttons()));
        MouseReport(e);
    };
    m_view->OnMouseMove = [this](QMouseEvent* e) {
        const QPoint point = PointOf(e);
        EditorMouseMoved(m_canvas, point.x(), point.y(), HeldButtons(e->buttons()),
            QApplication::startDragDistance());
        MouseReport(e);
    };
    // A quick second press paints or picks as the first did.
    m_view->OnDoubleClick = [this](QMouseEvent* e) {
        // Qt sends a double click in place of the second press, so the stroke has to open here as
        // well.
        BeginStroke(PointOf(e));
        MouseReport(e);
    };
    m_view->OnMouseUp = [this](QMouseEvent* e) { MouseUp(e); };

    m_hsbEdit = new QScrollBar(Qt::Horizontal, m_area);
    m_hsbEdit->setObjectName("hsbEdit");
    m_vsbEdit = new QScrollBar(Qt::Vertical, m_area);
    m_vsbEdit->setObjectName("vsbEdit");
    for (QScrollBar* bar : { m_hsbEdit, m_vsbEdit }) {
        // The bars cannot move until FormatEditScr gives them a maximum.
        bar->setRange(0, 0);
        bar->setPageStep(1); // steps of one pixel, small and large
        bar->setFocusPolicy(Qt::NoFocus);
    }
    // The bar's value is the scroll offset of the canvas, so each move needs the whole picture
    // drawn again.
    connect(m_hsbEdit, &QScrollBar::valueChanged, this, [this](int value) {
        m_canvas.ScrollX = value;
        RedrawEditor();
    });
    connect(m_vsbEdit, &QScrollBar::valueChanged, this, [this](int value) {
        m_canvas.ScrollY = value;
        RedrawEditor();
    });

    m_fbnFit = new FlatButton("fbnFit", "Resize the editor to fit all 16x16 tiles", m_area);
    m_fbnFit->Place(0, 0, kFitButtonSide, kFitButtonSide);
    m_fbnFit->setFocusPolicy(Qt::NoFocus);
    connect(m_fbnFit, &QToolButton::clicked, this, [this] { Fit(); });

    setWidget(m_area);
    // Installed when the view, the bars and the fit button exist, because AreaResized uses them
    // all.
    m_area->installEventFilter(this);
}

EditorOptions Editor::CurrentOptions() const
{
    // Without an editor panel in the shell the default options apply, so the canvas can be drawn
    // before there is one.
    const EditorControl* panel = m_shell.EditorControl;
    if (!panel)
        return {};
    return { panel->GridOn(), panel->NonCopiedOn() };
}

void Editor::RedrawEditor()
{
    // The qualifier is needed: inside the class the plain name finds the member, which takes no
    // arguments.
    mosak::RedrawEditor(m_shell.Ws, m_canvas, CurrentOptions());
    Refresh();
}

void Editor::RepaintAfterPaletteChange()
{
    mosak::RepaintAfterPaletteChange(m_shell.Ws, m_canvas, CurrentOptions());
    Refresh();
}

void Editor::ClearEditor()
{
    mosak::ClearEditor(m_shell.Ws, m_canvas, CurrentOptions());
    Refresh();
}

void Editor::Refresh()
{
    // Only asks for a repaint; Qt joins several requests into one paint event.
    m_view->update();
}

void Editor::FormatEditScr()
{
    const int thickness = kFitButtonSide;
    const EditorScrollLayout layout = mosak::FormatEditScr(m_shell.Ws, m_canvas, thickness);
    m_fbnFit->move(layout.FitLeft, layout.FitTop);
    // Back at the top left; a bar that moved redraws the canvas as it does
    // when the user moves it.
    m_hsbEdit->setValue(0);
    m_vsbEdit->setValue(0);
    m_hsbEdit->setGeometry(0, layout.HsbTop, layout.HsbWidth, thickness);
    m_hsbEdit->setEnabled(layout.HsbEnabled);
    // Without a maximum in the layout the bar keeps the one it had.
    if (layout.HsbMax)
        m_hsbEdit->setMaximum(*layout.HsbMax);
    m_vsbEdit->setGeometry(layout.VsbLeft, 0, thickness, layout.VsbHeight);
    m_vsbEdit->setEnabled(layout.VsbEnabled);
    if (layout.VsbMax)
        m_vsbEdit->setMaximum(*layout.VsbMax);
    // The bars and the button share m_area with the canvas and must lie above it; the button is
    // raised last and ends on top.
    m_hsbEdit->raise();
    m_vsbEdit->raise();
    m_fbnFit->raise();
}

void Editor::Fit()
{
    const WindowSize size = FitWindowSize(m_shell.Ws);
    resize(size.Width, size.Height);
    // When the window already has this size no resize event comes, and this call alone puts the
    // bars back to the top left.
    FormatEditScr();
}

// The order matters: resizing leaves the surface black, so the canvas must be drawn again before
// the bars are laid out over it.
void Editor::AreaResized()
{
    m_view->ResizeSurface(m_area->width(), m_area->height());
    RedrawEditor();
    FormatEditScr();
}

void Editor::GiveFocus()
{
    if (QMdiArea* area = mdiArea())
        area->setActiveSubWindow(this);
    // The focus goes to m_area because the event filter takes key presses from there.
    m_area->setFocus();
}

void Editor::MouseReport(QMouseEvent* event)
{
    const int held = HeldButtons(event->buttons());
    // Only a button draws; plain hovering just reports.
    const bool mayDraw = held != 0;
    const QPoint point = PointOf(event);
    const EditorMouseResult result
        = EditorMouse(m_shell.Ws, m_canvas, CurrentOptions(), point.x(), point.y(), held);
    // Off the canvas the status line keeps its last colour and position.
    if (result.OnCanvas) {
        m_shell.MainForm->SetColorText(QString::fromStdString(result.ColorText));
        m_shell.MainForm->SetPositionText(QString::fromStdString(result.PositionText));
    }
    Redraws redraws = result.Redraw;
    if (result.LoadTileSlot)
        m_shell.TileControl->LoadTile(*result.LoadTileSlot);
    else
        redraws |= kSlotsRebound; // a painted non-copied slot loses its address
    ApplyRedraws(m_shell, redraws);
    if (mayDraw)
        Refresh();
    if (result.ShowEditorMenu) {
        // The menu takes the release.
        EndStroke();
        ShowEditorMenu(event->globalPosition().toPoint());
    }
}

// Opens the change that everything up to the release belongs to, named after what a press at this
// point would do.
void Editor::BeginStroke(QPoint point)
{
    // A release lost to another window must not keep the last change open.
    EndStroke();
    BeginChange(m_shell, EditorChangeName(m_shell.Ws, m_canvas, point.x(), point.y()));
    m_strokeOpen = true;
}

void Editor::EndStroke()
{
    // The flag is cleared as it is read, so a second call does nothing. This lets the release
    // follow a stroke that the menu has already ended.
    if (std::exchange(m_strokeOpen, false))
        EndChange(m_shell);
}

void Editor::MouseUp(QMouseEvent* event)
{
    const QPoint point = PointOf(event);
    // A drag of one slot onto another exchanges them here, inside the change
    // its press began ("exchange of slot N").
    const bool offer = EditorMouseUp(m_shell.Ws, m_canvas, CurrentOptions(), point.x(), point.y());
    ApplyRedraws(m_shell, kSlotsRebound); // after a slot exchange
    Refresh();
    // A hidden browser gets no drop.
    if (offer && m_shell.MainForm->BrowserWindow()->isVisible())
        OfferToBrowser(point);
    // Comes last, so that a slot exchange and a drop on the browser both fall inside the change.
    EndStroke();
}

// The release point reaches the browser through the screen, so the drop lands
// on the cell under the pointer whatever the frames around both windows.
void Editor::OfferToBrowser(QPoint point)
{
    Browser& browser = *m_shell.Browser;
    // The point may lie outside the canvas, as the view keeps the mouse while a button is held.
    // With the view at (500, 300) on the screen, a release at (20, 10) is (520, 310) there, and
    // (420, 110) in a browser area placed at (100, 200).
    const QPoint at = browser.DrawingArea()->mapFromGlobal(m_view->mapToGlobal(point));
    browser.DragToBrowser(at.x(), at.y());
}

void Editor::DragToEditor(int x, int y)
{
    Workspace& ws = m_shell.Ws;
    // Looked up ahead of the load because the name of the change needs the slot; a point on no
    // slot is named with 0.
    const std::optional<CanvasPoint> target = CanvasToSlot(ws, m_canvas, x, y);
    const ChangeScope change(
        m_shell, SlotChangeName(SlotChangeKind::Load, target ? target->Slot : 0));
    mosak::DragToEditor(ws, m_shell.Ask, m_canvas, CurrentOptions(), x, y, SelectedTileAddress(ws));
    Refresh();
    ApplyRedraws(m_shell, kSlotsRebound);
}

void Editor::ShowEditorMenu(QPoint globalPoint)
{
    QMenu* menu = m_shell.MainForm->EditorMenu();
    // The menu belongs to the main form and is used again, so a lasting connection would add one
    // more call at each opening. A signal is needed because popup returns while the menu is still
    // open.
    connect(
        menu, &QMenu::aboutToHide, this, [this] { m_shell.MainForm->SyncWindowToggles(); },
        Qt::SingleShotConnection);
    menu->popup(globalPoint);
}

void Editor::HandleKey(int keyCode, int modifiers)
{
    Workspace& ws = m_shell.Ws;
    // One key can yield a Ctrl action, a plain action and a finish. They run in this order, and
    // the tile panel loads the slot that the finish returns.
    const EditorKeyCommand command = HandleEditorKey(ws, keyCode, modifiers);
    RunCtrlKeyAction(command.CtrlAction);
    RunKeyAction(command.Action);
    if (!command.Finish)
        return;
    m_shell.TileControl->LoadTile(FinishEditorKeyReturnSlot(ws, m_canvas, CurrentOptions()));
    Refresh();
}

void Editor::RunKeyAction(EditorKeyAction action)
{
    // Both panels are dereferenced before the action is looked at, so they must exist at any key
    // press, even one that leads to None.
    TileControl& tile = *m_shell.TileControl;
    EditorControl& panel = *m_shell.EditorControl;
    switch (action) {
    case EditorKeyAction::FocusEditorControl:
        panel.setFocus();
        break;
    case EditorKeyAction::CopyToAddress:
        tile.CopyToAddress();
        break;
    case EditorKeyAction::CopySelTile:
        tile.CopySelTile();
        break;
    case EditorKeyAction::DeleteTile:
        tile.DeleteSprite();
        break;
    case EditorKeyAction::ReloadTile:
        tile.ReloadTile();
        break;
    case EditorKeyAction::SaveTile:
        tile.SaveTile();
        break;
    case EditorKeyAction::Rotate:
        tile.Rotate();
        break;
    case EditorKeyAction::FlipY:
        tile.FlipY();
        break;
    case EditorKeyAction::FlipX:
        tile.FlipX();
        break;
    case EditorKeyAction::ZoomIn:
        panel.EditZoomOut();
        break;
    case EditorKeyAction::ZoomOut:
        panel.EditZoomIn();
        break;
    case EditorKeyAction::None:
        break;
    }
}

void Editor::RunCtrlKeyAction(EditorCtrlKeyAction action)
{
    switch (action) {
    case EditorCtrlKeyAction::FocusBrowser:
        if (m_shell.MainForm->BrowserWindow()->isVisible()) {
            // The browser's window is activated before the browser takes the focus. The editor
            // must sit in an MDI area here, unlike in GiveFocus, which checks for one.
            mdiArea()->setActiveSubWindow(m_shell.MainForm->BrowserWindow());
            m_shell.Browser->setFocus();
        }
        break;
    case EditorCtrlKeyAction::ToggleGrid:
        m_shell.EditorControl->FlipGrid();
        break;
    case EditorCtrlKeyAction::ToggleNonCopied:
        m_shell.EditorControl->FlipNonCopied();
        break;
    case EditorCtrlKeyAction::Copy:
        CopyToClipboard(m_shell);
        break;
    case EditorCtrlKeyAction::Paste:
        PasteFromClipboard(m_shell);
        break;
    case EditorCtrlKeyAction::None:
        break;
    }
}

bool Editor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_area) {
        if (event->type() == QEvent::Resize) {
            AreaResized();
        } else if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            HandleKey(ClassicKeyCode(*key), ClassicModifiers(*key));
            // Every key press ends here, even one whose code is 0, so neither m_area nor the
            // subwindow acts on it. A resize goes on to the base class.
            return true;
        }
    }
    return QMdiSubWindow::eventFilter(watched, event);
}

} // namespace mosak
