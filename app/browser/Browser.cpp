/*
 * Turns mouse, wheel, key and scroll bar events into library calls on the shared workspace, and
 * shows their results. The library functions draw into m_windowSurface, the surface that m_view
 * was built on. A new scroll bar value runs ScrollBrowser, whose outcome goes through ShowRedraw
 * to the address box, the tile format editor, the frame and the screen. A new selection takes the
 * shorter way through ShowSelection, which decodes nothing again. Layout has to come before
 * drawing, since it sets the size of the surface and the place of the scroll bar that bounds each
 * repaint.
 */
#include "app/browser/Browser.h"

#include "app/browser/AddressScrollBar.h"
#include "app/browser/BrowserControl.h"
#include "app/core/KeyCodes.h"
#include "app/core/SurfaceView.h"
#include "app/core/Twips.h"
#include "app/shell/Shell.h"
#include "lib/browser/BrowserInteraction.h"
#include "lib/browser/BrowserScroll.h"
#include "lib/browser/BrowserView.h"
#include "lib/core/Workspace.h"
#include "lib/editor/EditorInteraction.h"
#include "lib/editor/EditorSlots.h"

#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollBar>

namespace mosak {

// The surface starts at 1 by 1 and gets its real size from LayoutBrowser. The scroll bar is
// connected last, after its range is set, because ScrollBrowser needs the main form and the
// control panel, which may not exist yet.
Browser::Browser(Shell& shell, QWidget* parent)
    : QWidget(parent)
    , m_shell(shell)
    , m_windowSurface(1, 1)
{
    setObjectName("Browser");
    setFocusPolicy(Qt::StrongFocus);
    m_view = new SurfaceView(m_windowSurface, this);
    m_view->setObjectName("picBrowser");
    m_view->OnMouseDown = [this](QMouseEvent* e) { MouseDown(e); };
    m_view->OnMouseMove = [this](QMouseEvent* e) { MouseMove(e); };
    m_view->OnMouseUp = [this](QMouseEvent* e) { MouseUp(e); };
    m_view->OnDoubleClick = [this](QMouseEvent* e) { DoubleClick(e); };
    m_vsbAddress = new AddressScrollBar(this);
    m_vsbAddress->setObjectName("vsbAddress");
    m_vsbAddress->setPageStep(128);
    m_vsbAddress->setRange(0, 0);
    connect(m_vsbAddress, &QScrollBar::valueChanged, this, [this] { ScrollBrowser(); });
}

// Null as long as there is no main form. LayoutBrowser allows for that, while ShowRedraw needs a
// frame.
QMdiSubWindow* Browser::Frame() const
{
    return m_shell.MainForm ? m_shell.MainForm->BrowserWindow() : nullptr;
}

// The order counts: layout resizes the surface that the redraw then draws into.
void Browser::ReloadBrowser()
{
    DecodeBrowserCells(m_shell.Ws);
    LayoutBrowser();
    RedrawBrowser();
}

void Browser::ScrollBrowser()
{
    // The mosak:: prefix is needed here and in the methods below: without it the name would mean
    // the member function itself.
    const ScrollOutcome outcome
        = mosak::ScrollBrowser(m_shell.Ws, m_windowSurface, m_vsbAddress->value());
    ShowRedraw(outcome.Redraw);
    if (m_shell.MainForm->BenchmarkOn())
        m_shell.MainForm->SetInfo(QString::fromStdString(BenchmarkMessage(outcome.Seconds)));
    // ShowRedraw has just written the redraw's own address; this later text is the one that stays
    // in the box.
    m_shell.BrowserControl->ShowAddressText(outcome.SelectedAddressText);
}

void Browser::RedrawBrowser()
{
    ShowRedraw(mosak::RedrawBrowser(m_shell.Ws, m_windowSurface));
}

void Browser::ShowRedraw(const BrowserRedraw& redraw)
{
    m_shell.BrowserControl->ShowAddressText(redraw.AddressText);
    if (m_shell.TileFormatEditor)
        m_shell.TileFormatEditor->FollowBrowser();
    QMdiSubWindow* frame = Frame();
    // With nothing to show, the frame is hidden, and its title and picture are left as they were.
    if (!redraw.Visible) {
        frame->hide();
        return;
    }
    // A title bar takes "[*]" for its modified mark and "[*][*]" for the text
    // itself; the title holds a file name, which may contain it.
    frame->setWindowTitle(QString::fromStdString(redraw.Title).replace("[*]", "[*][*]"));
    frame->show();
    RepaintWindow();
}

void Browser::CopySurfaceToBrowser()
{
    mosak::CopySurfaceToBrowser(m_shell.Ws, m_windowSurface);
}

void Browser::DrawGridAndSelection()
{
    mosak::DrawGridAndSelection(m_shell.Ws, m_windowSurface);
    RepaintWindow();
}

void Browser::LayoutBrowser()
{
    const BrowserLayout layout = mosak::LayoutBrowser(
        m_shell.Ws, qRound(TwipsPerPixelX(this)), qRound(TwipsPerPixelY(this)));
    m_view->ResizeSurface(layout.AreaWidth, layout.AreaHeight);
    const ScrollBarPlacement bar = PlaceScrollBar(layout.AreaWidth, layout.AreaHeight);
    m_vsbAddress->setGeometry(bar.Left, bar.Top, bar.Width, bar.Height);
    // The bar lies over a strip of the view, so it must be on top of it to be seen.
    m_vsbAddress->raise();
    setFixedSize(layout.AreaWidth, layout.AreaHeight);
    if (QMdiSubWindow* frame = Frame()) {
        const QMargins margins = frame->contentsMargins();
        const QSize outer(layout.AreaWidth + margins.left() + margins.right(),
            layout.AreaHeight + margins.top() + margins.bottom());
        // The frame is the area plus its margins, so 256 pixels with margins of 4 on both sides
        // give 264. A small browser gets the frame's minimum size instead, taken for width and
        // height separately.
        frame->setFixedSize(outer.expandedTo(frame->minimumSizeHint()));
    }
    RepaintWindow();
}

// Lowering the maximum below the bar's value makes Qt pull the value down and send valueChanged,
// which scrolls the browser: at 500, a new maximum of 300 moves it to 300.
void Browser::UpdateScrollRange()
{
    const int32_t maximum = mosak::UpdateScrollRange(m_shell.Ws);
    m_vsbAddress->setMaximum(maximum);
}

void Browser::Activate()
{
    UpdateBrowserFac(m_shell.Ws);
}

void Browser::SelectCellAt(int x, int y)
{
    m_shell.BrowserControl->ShowAddressText(mosak::SelectCellReturnAddress(m_shell.Ws, x, y));
    ShowSelection();
}

// The copy comes first because the grid and selection box are drawn onto the same surface; the
// repaint follows from DrawGridAndSelection.
void Browser::ShowSelection()
{
    CopySurfaceToBrowser();
    DrawGridAndSelection();
}

// The strip under the scroll bar never shows: leaving it out keeps the bar
// from being repainted with every new picture.
void Browser::RepaintWindow()
{
    // Uses the bar's left edge, so LayoutBrowser places the bar before it calls this.
    m_view->update(0, 0, m_vsbAddress->x(), m_view->height());
}

void Browser::MouseDown(QMouseEvent* event)
{
    // The toggles are synced before the menu opens so that it shows the current state. Buttons
    // other than the right one select a cell.
    if (event->button() == Qt::RightButton) {
        m_shell.MainForm->SyncWindowToggles();
        m_shell.MainForm->BrowserMenu()->popup(event->globalPosition().toPoint());
        return;
    }
    const QPoint point = event->position().toPoint();
    SelectCellAt(point.x(), point.y());
}

// While a button is held, Qt keeps sending moves to this view even from outside it, so the point
// can be negative or past the edge; the view's size goes along with it.
void Browser::MouseMove(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    const PointerStatus status
        = PointerStatusAt(m_shell.Ws, point.x(), point.y(), m_view->width(), m_view->height());
    m_shell.MainForm->SetAddressText(QString::fromStdString(status.AddressText));
    m_shell.MainForm->SetPositionText(QString::fromStdString(status.PositionText));
    m_shell.MainForm->SetColorText(QString::fromStdString(status.ColorText));
}

// A drag that began on a cell and ends outside the drawing area drops the
// selected tile onto the editor. The point reaches the editor through the
// screen, so it lands on the slot under the pointer whatever the frames.
void Browser::MouseUp(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (!IsOutsideDrawingArea(point.x(), point.y(), m_view->width(), m_view->height()))
        return;
    Editor* editor = m_shell.Editor;
    if (!editor || !editor->isVisible())
        return;
    const QPoint at = editor->DrawingArea()->mapFromGlobal(m_view->mapToGlobal(point));
    editor->DragToEditor(at.x(), at.y());
}

// The second press of a double-click arrives as the double-click itself: it
// selects as a press does before the tile is copied.
void Browser::DoubleClick(QMouseEvent* event)
{
    MouseDown(event);
    if (event->button() == Qt::LeftButton)
        CopyToEditor();
}

void Browser::CopyToEditor()
{
    // The name is built before the copy, which moves the editor's selection on to the next column.
    // The scope lasts to the end of the method and so covers the redraws too.
    const ChangeScope change(
        m_shell, SlotChangeName(SlotChangeKind::Load, SelectedSlot(m_shell.Ws)));
    mosak::CopyToEditor(m_shell.Ws, m_shell.Ask);
    ApplyRedraws(m_shell, kAfterCopyToEditor);
}

void Browser::DragToBrowser(int x, int y)
{
    const ChangeScope change(m_shell, "drop on the browser");
    const WriteOutcome outcome = mosak::DragToBrowser(m_shell.Ws, m_shell.Ask,
        m_shell.MainForm->SaveWarningOn(), x, y, m_view->width(), m_view->height());
    // A write past the end of the file made it longer.
    ApplyRedraws(m_shell, RedrawsAfter(outcome));
}

// HandleBrowserKey works on the workspace and returns what is left for the widgets to do. For
// Select that is the address text and the selection box.
void Browser::HandleKey(int keyCode, int modifiers)
{
    switch (HandleBrowserKey(m_shell.Ws, keyCode, modifiers)) {
    case BrowserKeyCommand::Select:
        m_shell.BrowserControl->ShowAddressText(std::to_string(SelectedTileAddress(m_shell.Ws)));
        ShowSelection();
        break;
    case BrowserKeyCommand::FocusControlPanel:
        m_shell.BrowserControl->setFocus();
        break;
    case BrowserKeyCommand::ZoomIn:
        m_shell.BrowserControl->ZoomIn();
        break;
    case BrowserKeyCommand::ZoomOut:
        m_shell.BrowserControl->ZoomOut();
        break;
    case BrowserKeyCommand::OpenFile:
        m_shell.MainForm->OpenRom(0);
        break;
    case BrowserKeyCommand::CloseFile:
        m_shell.MainForm->CloseRom();
        break;
    case BrowserKeyCommand::ToggleGrid:
        m_shell.BrowserControl->FlipGrid();
        break;
    case BrowserKeyCommand::CopyToEditor:
        CopyToEditor();
        break;
    case BrowserKeyCommand::FocusEditor:
        if (m_shell.Editor->isVisible())
            m_shell.Editor->GiveFocus();
        break;
    case BrowserKeyCommand::None:
        break;
    }
}

// The base class is not called, so a key without a command also stops here and does not go on to
// the parent.
void Browser::keyPressEvent(QKeyEvent* event)
{
    HandleKey(ClassicKeyCode(*event), ClassicModifiers(*event));
}

void Browser::wheelEvent(QWheelEvent* event)
{
    // Qt reports 120 for one notch, positive when turned away from the user, hence the
    // subtraction: 240 takes the bar from 10 to 8. Less than a full notch gives 0. setValue keeps
    // the result within the range.
    const int notches = event->angleDelta().y() / 120;
    if (notches != 0)
        m_vsbAddress->setValue(m_vsbAddress->value() - notches);
    event->accept();
}

} // namespace mosak
