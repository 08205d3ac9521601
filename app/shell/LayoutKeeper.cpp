#include "app/shell/LayoutKeeper.h"

#include "app/browser/Browser.h"
#include "app/browser/BrowserControl.h"
#include "app/core/FlatButton.h"
#include "app/core/Twips.h"
#include "app/editor/EditorControl.h"
#include "app/shell/ApplyRedraws.h"
#include "app/shell/MainForm.h"
#include "app/shell/Options.h"
#include "lib/browser/BrowserControlLogic.h"
#include "lib/core/Rounding.h"
#include "lib/core/Workspace.h"
#include "lib/editor/EditorCommands.h"
#include "lib/shell/WindowFit.h"

#include <QApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace mosak {
namespace {

using L = LayoutValues;

// Where each window of the layout stands, and its size where that is stored.
// Windows are found by their names, so a window takes part in the layout as
// soon as it exists; until then the place the store holds for it is kept as
// it is. Child windows are the main window's MDI windows; the others stand on
// the screen by their frames.
struct WindowPlace {
    const char* Name;
    // Pointers to members let the same row serve for both reading and writing a layout.
    int L::*Left;
    int L::*Top;
    // Width and height go together: the code tests `Width` alone before it uses both.
    int L::*Width = nullptr;
    int L::*Height = nullptr;
    // The tool windows, which the default layout centres by their size.
    TwipSize LayoutScreen::*Size = nullptr;
};

// In the order the layout places the windows.
constexpr WindowPlace kWindows[] = {
    { "MainForm", &L::MainFormLeft, &L::MainFormTop, &L::MainFormWidth, &L::MainFormHeight },
    { "BrowserControlWindow", &L::BrowserControlLeft, &L::BrowserControlTop },
    { "BrowserWindow", &L::BrowserLeft, &L::BrowserTop },
    { "EditorControlWindow", &L::EditorControlLeft, &L::EditorControlTop },
    { "Editor", &L::EditorLeft, &L::EditorTop, &L::EditorWidth, &L::EditorHeight },
    { "PaletteControlWindow", &L::PaletteControlLeft, &L::PaletteControlTop },
    { "TileControlWindow", &L::TileControlLeft, &L::TileControlTop },
    { "FavoritesTool", &L::FavoritesToolLeft, &L::FavoritesToolTop, nullptr, nullptr,
        &LayoutScreen::FavoritesTool },
    { "ColorSet", &L::ColorSetLeft, &L::ColorSetTop, nullptr, nullptr, &LayoutScreen::ColorSet },
    { "Pattern", &L::PatternLeft, &L::PatternTop, nullptr, nullptr, &LayoutScreen::Pattern },
    { "Options", &L::OptionsLeft, &L::OptionsTop, nullptr, nullptr, &LayoutScreen::Options },
    { "FileInfo", &L::FileInfoLeft, &L::FileInfoTop, nullptr, nullptr, &LayoutScreen::FileInfo },
    { "ColorDialog", &L::ColorDialogLeft, &L::ColorDialogTop, nullptr, nullptr,
        &LayoutScreen::ColorDialog },
};

QWidget* FindWindow(Shell& shell, const char* name)
{
    if (shell.MainForm->objectName() == name)
        return shell.MainForm;
    for (QMdiSubWindow* child : shell.MainForm->Area()->subWindowList()) {
        if (child->objectName() == name)
            return child;
    }
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == name)
            return window;
    }
    return nullptr;
}

void NotePlace(const QWidget* window, const WindowPlace& place, LayoutValues& values)
{
    const TwipPoint at = WindowPositionTwips(window);
    values.*place.Left = at.Left;
    values.*place.Top = at.Top;
    if (!place.Width)
        return;
    const TwipSize size = WindowSizeTwips(window);
    values.*place.Width = RoundToInt32(size.Width);
    values.*place.Height = RoundToInt32(size.Height);
}

QMargins FrameMargins(const QWidget* window)
{
    // Before the native window exists there is nothing to ask, and the margins count as zero.
    return window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
}

// The frame a window will get: its own once the window manager has framed
// it, else the main window's, the best guess until then.
QMargins ExpectedFrame(const QWidget* window, const QWidget* main)
{
    const QMargins own = FrameMargins(window);
    return own.isNull() && main ? FrameMargins(main) : own;
}

// A stored place may lie outside the screen (a layout saved at another scale
// or on a larger screen): the whole window, frame included, is kept on the
// available part of the screen it would stand on, or of the main window's.
QRect KeepOnScreen(const QWidget* window, const QRect& frame)
{
    const QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (!screen)
        screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return frame;
    const QRect area = screen->availableGeometry();
    const PixelRect kept = KeepWithin({ frame.x(), frame.y(), frame.width(), frame.height() },
        { area.x(), area.y(), area.width(), area.height() });
    return { kept.Left, kept.Top, kept.Width, kept.Height };
}

void ApplyPlace(
    QWidget* window, const WindowPlace& place, const LayoutValues& values, const QWidget* main)
{
    const QPoint at(
        TwipsToPixelsX(values.*place.Left, window), TwipsToPixelsY(values.*place.Top, window));
    if (!place.Width) {
        if (!window->isWindow()) {
            window->move(at);
            return;
        }
        const QRect frame(at, window->size().grownBy(ExpectedFrame(window, main)));
        window->move(KeepOnScreen(window, frame).topLeft());
        return;
    }
    const QRect area(at,
        QSize(TwipsToPixelsX(values.*place.Width, window),
            TwipsToPixelsY(values.*place.Height, window)));
    if (window->isWindow()) {
        PlaceWindowFrame(window, KeepOnScreen(window, area));
        return;
    }
    window->move(area.topLeft());
    // Sizes below the window's minimum, zero or negative among them, give the minimum.
    window->resize(area.size());
}

// Long enough for any window manager to have framed a window it shows.
constexpr int kFrameWaitMs = 2000;

// The rectangle a window is still to be given once its frame is known; a child
// of the window, watching its events.
class PendingFrame : public QObject {
public:
    PendingFrame(QWidget* window, const QRect& frame)
        : QObject(window)
        , m_window(window)
        , m_frame(frame)
    {
        m_window->installEventFilter(this);
        // A window already on the screen may send no further Show event, so its wait starts here.
        if (m_window->isVisible())
            StopWaitingSoon();
    }

    void Apply()
    {
        // The resize and the move below send events that come back through `eventFilter`; the flag
        // keeps them from starting another round.
        if (m_applying)
            return;
        m_applying = true;
        const QMargins frame = FrameMargins(m_window);
        // `resize` takes the size without the frame. For a frame of 640 by 480 with margins of 4
        // left, right and below and 30 above, it gets 632 by 446. The lower limit of 1 keeps a
        // tiny rectangle from giving zero or less.
        m_window->resize(std::max(1, m_frame.width() - frame.left() - frame.right()),
            std::max(1, m_frame.height() - frame.top() - frame.bottom()));
        // For a top-level window `move` places the corner of the frame, so no margin is taken off
        // here.
        m_window->move(m_frame.topLeft());
        m_applying = false;
        // While the window is hidden or its margins are all zero, the object stays and tries again
        // at the next Show, Move or Resize.
        if (m_window->isVisible() && !frame.isNull())
            Finish();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window) {
            switch (event->type()) {
            case QEvent::Show:
                StopWaitingSoon();
                [[fallthrough]];
            case QEvent::Move:
            case QEvent::Resize:
                Apply();
                break;
            default:
                break;
            }
        }
        // The window still gets each event; this filter only watches.
        return false;
    }

private:
    // A window still without a frame a while after it is shown has none (no
    // window manager, or one that draws none): the wait ends, so that later
    // moves and resizes are the user's own.
    void StopWaitingSoon()
    {
        if (m_stopping)
            return;
        // One timer is enough, so showing the window again does not prolong the wait.
        m_stopping = true;
        // With `this` as its context the timer is dropped if the object is deleted first.
        QTimer::singleShot(kFrameWaitMs, this, [this] { Finish(); });
    }

    void Finish()
    {
        // Finish can be reached from within `eventFilter`, so the object must not be deleted on
        // the spot. Removing the filter first keeps later events away until the deletion takes
        // place.
        m_window->removeEventFilter(this);
        deleteLater();
    }

    QWidget* m_window;
    QRect m_frame;
    bool m_applying = false;
    bool m_stopping = false;
};

} // namespace

void PlaceWindowFrame(QWidget* window, const QRect& frame)
{
    // The list is copied because deleting a child changes the window's own list. An earlier
    // `PendingFrame` has to go, or it would keep pulling the window back to its old rectangle. For
    // other children the cast gives null, and deleting null does nothing.
    const QObjectList children = window->children();
    for (QObject* child : children)
        delete dynamic_cast<PendingFrame*>(child);
    (new PendingFrame(window, frame))->Apply();
}

TwipPoint WindowPositionTwips(const QWidget* window)
{
    // A top-level window is measured by its frame on the screen, a child by its place in its
    // parent. `move` uses the same corner in both cases, so a noted place can be given back
    // unchanged.
    const QPoint at = window->isWindow() ? window->frameGeometry().topLeft() : window->pos();
    return { RoundToInt32(at.x() * TwipsPerPixelX(window)),
        RoundToInt32(at.y() * TwipsPerPixelY(window)) };
}

TwipSize WindowSizeTwips(const QWidget* window)
{
    // `CurrentScreen` passes on what `FindWindow` returns, which is null for a window not created
    // yet.
    if (!window)
        return {};
    const QRect frame = window->frameGeometry();
    return { frame.width() * TwipsPerPixelX(window), frame.height() * TwipsPerPixelY(window) };
}

int16_t ZoomWithin(int value, int low, int high)
{
    // The limits come before the cast: 70000 put straight into 16 bits would turn into 4464.
    return static_cast<int16_t>(std::clamp(value, low, high));
}

LayoutScreen CurrentScreen(Shell& shell)
{
    LayoutScreen screen;
    const QScreen* display
        = shell.MainForm->screen() ? shell.MainForm->screen() : QGuiApplication::primaryScreen();
    const QRect area = display ? display->availableGeometry() : QRect(0, 0, 1024, 768);
    const double x = TwipsPerPixelX(shell.MainForm);
    const double y = TwipsPerPixelY(shell.MainForm);
    screen.WorkArea = { area.x() * x, area.y() * y, area.width() * x, area.height() * y };
    for (const WindowPlace& place : kWindows) {
        if (place.Size)
            screen.*place.Size = WindowSizeTwips(FindWindow(shell, place.Name));
    }
    return screen;
}

LayoutValues CurrentLayout(Shell& shell)
{
    MainForm& main = *shell.MainForm;
    const Workspace& ws = shell.Ws;
    LayoutValues values = LoadStoredLayout().Values;
    values.ShowBrowser = main.BrowserToggle()->isChecked();
    values.ShowEditor = main.EditorToggle()->isChecked();
    values.ShowTileTool = main.TileToggle()->isChecked();
    values.Grid = shell.BrowserControl->GridToggle()->isChecked();
    values.EditorGrid = shell.EditorControl->GridOn();
    values.ShowNonCopied = !shell.EditorControl->NonCopiedOn();
    values.SaveWarning = shell.Options->SaveWarning();
    values.Benchmark = shell.Options->Benchmark();
    for (const WindowPlace& place : kWindows) {
        if (const QWidget* window = FindWindow(shell, place.Name))
            NotePlace(window, place, values);
    }
    values.MainRows = ws.MainRows;
    values.MainLines = ws.MainLines;
    values.MainZoom = ws.MainZoom;
    values.MainEdZoom = ws.MainEdZoom;
    return values;
}

void ApplyLayout(Shell& shell, const LayoutValues& values)
{
    MainForm& main = *shell.MainForm;
    Workspace& ws = shell.Ws;
    main.SetGroupToggles(false, false, false);
    for (const WindowPlace& place : kWindows) {
        if (QWidget* window = FindWindow(shell, place.Name))
            ApplyPlace(window, place, values, shell.MainForm);
    }
    // The size bars bring rows and lines within their ranges (SyncSizeBars).
    ws.MainRows = static_cast<int16_t>(values.MainRows);
    ws.MainLines = static_cast<int16_t>(values.MainLines);
    ws.MainZoom = ZoomWithin(values.MainZoom, kMinBrowserZoom, kMaxBrowserZoom);
    ws.MainEdZoom = ZoomWithin(values.MainEdZoom, kEditorZoomMin, kEditorZoomMax);
    shell.BrowserControl->SyncSizeBars();

    main.SetGroupToggles(values.ShowBrowser, values.ShowEditor, values.ShowTileTool);
    if (values.ShowBrowser)
        shell.Browser->LayoutBrowser();
    ApplyRedraws(shell, BrowserRedrawsAfterLayout(values));
    shell.BrowserControl->SetGridToggle(values.Grid);
    main.ApplyEditorToggles(values);
    shell.Options->SetSaveWarning(values.SaveWarning);
    shell.Options->SetBenchmark(values.Benchmark);
}

void SaveWindowLayout(Shell& shell)
{
    StoreLayout(CurrentLayout(shell));
}

void LoadWindowLayout(Shell& shell)
{
    // The current screen is measured first, because the values are worked out for its work area
    // and the sizes of the tool windows.
    ApplyLayout(shell, LoadLayout(CurrentScreen(shell)).Values);
}

void ResetWindowLayout(Shell& shell)
{
    ApplyLayout(shell, ResetLayout(CurrentScreen(shell)).Values);
}

void ConnectOptions(Shell& shell, Options& options)
{
    MainForm* main = shell.MainForm;
    QObject::connect(&options, &Options::SaveLayoutRequested, main, [main] { main->SaveLayout(); });
    QObject::connect(&options, &Options::LoadLayoutRequested, main, [main] { main->LoadLayout(); });
    QObject::connect(
        &options, &Options::ResetLayoutRequested, main, [main] { main->ResetLayout(); });
    QObject::connect(
        &options, &Options::FillRecentMenuRequested, main, [main] { main->FillRecentMenu(); });
    Workspace& ws = shell.Ws;
    QObject::connect(
        &options, &Options::ColorsApplied, main, [&ws](Color grid, Color selection, Color empty) {
            ws.GridColor = grid;
            ws.SelectionColor = selection;
            ws.EmptyColor = empty;
        });
}

} // namespace mosak
