#include "app/shell/LayoutKeeper.h"

#include "app/browser/Browser.h"
#include "app/browser/BrowserControl.h"
#include "app/core/FlatButton.h"
#include "app/core/Twips.h"
#include "app/palette/ColorDialog.h"
#include "app/shell/MainForm.h"
#include "app/shell/Options.h"
#include "lib/browser/BrowserControlLogic.h"
#include "lib/core/Rounding.h"
#include "lib/core/Workspace.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>

namespace mosak {

TwipPoint WindowPositionTwips(const QWidget* window)
{
    const QPoint at = window->isWindow() ? window->frameGeometry().topLeft() : window->pos();
    return { RoundToInt32(at.x() * TwipsPerPixelX(window)),
        RoundToInt32(at.y() * TwipsPerPixelY(window)) };
}

void MoveWindowTwips(QWidget* window, int left, int top)
{
    window->move(TwipsToPixelsX(left, window), TwipsToPixelsY(top, window));
}

TwipSize WindowSizeTwips(const QWidget* window)
{
    if (!window)
        return {};
    const QRect frame = window->frameGeometry();
    return { frame.width() * TwipsPerPixelX(window), frame.height() * TwipsPerPixelY(window) };
}

int16_t ZoomWithin(int value, int low, int high)
{
    return static_cast<int16_t>(std::clamp(value, low, high));
}

LayoutScreen CurrentScreen(Shell& shell)
{
    LayoutScreen screen;
    const QScreen* display
        = shell.Main->screen() ? shell.Main->screen() : QGuiApplication::primaryScreen();
    const int height = display ? display->geometry().height() : 768;
    screen.ScreenHeight = height * TwipsPerPixelY(shell.Main);
    screen.Options = WindowSizeTwips(shell.OptionsWindow);
    screen.ColorDialog = WindowSizeTwips(shell.ColourDialog);
    return screen;
}

LayoutValues CurrentLayout(Shell& shell)
{
    MainForm& main = *shell.Main;
    const Workspace& ws = shell.Ws;
    LayoutValues values;
    values.ShowBrowser = main.BrowserToggle()->isChecked();
    values.Grid = shell.Control->GridToggle()->isChecked();
    values.SaveWarning = shell.OptionsWindow->SaveWarning();
    values.Benchmark = shell.OptionsWindow->Benchmark();
    const TwipPoint mainAt = WindowPositionTwips(&main);
    const TwipSize mainSize = WindowSizeTwips(&main);
    values.MainFormLeft = mainAt.Left;
    values.MainFormTop = mainAt.Top;
    values.MainFormWidth = RoundToInt32(mainSize.Width);
    values.MainFormHeight = RoundToInt32(mainSize.Height);
    const TwipPoint control = WindowPositionTwips(main.BrowserControlWindow());
    values.BrowserControlLeft = control.Left;
    values.BrowserControlTop = control.Top;
    const TwipPoint browser = WindowPositionTwips(main.BrowserWindow());
    values.BrowserLeft = browser.Left;
    values.BrowserTop = browser.Top;
    values.MainRows = ws.MainRows;
    values.MainLines = ws.MainLines;
    values.MainZoom = ws.MainZoom;
    values.MainEdZoom = ws.MainEdZoom;
    const TwipPoint options = WindowPositionTwips(shell.OptionsWindow);
    values.OptionsLeft = options.Left;
    values.OptionsTop = options.Top;
    main.AddEditorLayout(values);
    return values;
}

void ApplyLayout(Shell& shell, const LayoutValues& values)
{
    MainForm& main = *shell.Main;
    Workspace& ws = shell.Ws;
    main.SetGroupToggles(false, false, false);

    const int frameWidth = main.frameGeometry().width() - main.width();
    const int frameHeight = main.frameGeometry().height() - main.height();
    main.resize(std::max(1, TwipsToPixelsX(values.MainFormWidth, &main) - frameWidth),
        std::max(1, TwipsToPixelsY(values.MainFormHeight, &main) - frameHeight));
    MoveWindowTwips(&main, values.MainFormLeft, values.MainFormTop);
    MoveWindowTwips(
        main.BrowserControlWindow(), values.BrowserControlLeft, values.BrowserControlTop);
    MoveWindowTwips(main.BrowserWindow(), values.BrowserLeft, values.BrowserTop);
    // The size bars bring rows and lines within their ranges (SyncSizeBars).
    ws.MainRows = static_cast<int16_t>(values.MainRows);
    ws.MainLines = static_cast<int16_t>(values.MainLines);
    ws.MainZoom = ZoomWithin(values.MainZoom, kMinBrowserZoom, kMaxBrowserZoom);
    main.ApplyEditorLayout(values);
    MoveWindowTwips(shell.OptionsWindow, values.OptionsLeft, values.OptionsTop);
    shell.Control->SyncSizeBars();

    main.SetGroupToggles(values.ShowBrowser, values.ShowEditor, values.ShowTileTool);
    if (values.ShowBrowser) {
        shell.BrowserView->LayoutBrowser();
        shell.BrowserView->ReloadBrowser();
    }
    shell.Control->SetGridToggle(values.Grid);
    main.ApplyEditorToggles(values);
    shell.OptionsWindow->SetSaveWarning(values.SaveWarning);
    shell.OptionsWindow->SetBenchmark(values.Benchmark);
}

void SaveWindowLayout(Shell& shell)
{
    StoreLayout(CurrentLayout(shell));
}

void LoadWindowLayout(Shell& shell)
{
    ApplyLayout(shell, LoadLayout(CurrentScreen(shell)).Values);
}

void ResetWindowLayout(Shell& shell)
{
    ApplyLayout(shell, ResetLayout(CurrentScreen(shell)).Values);
}

void ConnectOptions(Shell& shell, Options& options)
{
    MainForm* main = shell.Main;
    QObject::connect(&options, &Options::SaveLayoutRequested, main, [main] { main->SaveLayout(); });
    QObject::connect(&options, &Options::LoadLayoutRequested, main, [main] { main->LoadLayout(); });
    QObject::connect(
        &options, &Options::ResetLayoutRequested, main, [main] { main->ResetLayout(); });
    QObject::connect(
        &options, &Options::FillRecentMenuRequested, main, [main] { main->FillRecentMenu(); });
    Workspace& ws = shell.Ws;
    QObject::connect(&options, &Options::ColoursApplied, main,
        [&ws](Colour grid, Colour selection, Colour empty) {
            ws.GridColor = grid;
            ws.SelectionColor = selection;
            ws.EmptyColor = empty;
        });
}

} // namespace mosak
