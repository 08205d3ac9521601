// One wheel step of the real program's Browser window, from the wheel event to
// the painted window: the same main window, child windows and controls the
// program shows, in its own layout, on the offscreen platform, on a 64 MiB
// file. The main window is grown to show the whole Browser window, or for the
// largest view also sized as a full HD screen. Beside it, in the same run, a
// plain widget of the drawing area's size repainting (the least any window
// that size costs) and the library's own scroll step (decode, paint, zoom,
// grid) on the same view. A step counts only when the drawing area was
// painted during it. At the end a table gives each view's step against both.

#include "app/browser/Browser.h"
#include "app/browser/BrowserControl.h"
#include "app/core/SurfaceView.h"
#include "app/shell/MainForm.h"
#include "lib/browser/BrowserScroll.h"
#include "lib/browser/BrowserView.h"
#include "lib/core/Workspace.h"
#include "lib/shell/Prompter.h"
#include "lib/tiles/ModeTable.h"

#include "bench/MedianReporter.h"
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace mosak {
namespace {

constexpr int32_t kFileSize = 64 * 1024 * 1024;

// A 64 MiB file of pseudo-random bytes in a private folder, removed at exit.
class BenchRom {
public:
    BenchRom()
    {
        std::vector<uint32_t> words(kFileSize / 4);
        uint32_t state = 2463534242u;
        for (uint32_t& word : words) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            word = state;
        }
        std::ofstream(Path(), std::ios::binary)
            .write(reinterpret_cast<const char*>(words.data()), kFileSize);
    }
    std::string Path() const { return (m_dir.path() + "/rom.bin").toStdString(); }

private:
    QTemporaryDir m_dir;
};

BenchRom& Rom()
{
    static BenchRom rom;
    return rom;
}

// Opening a file by its path asks nothing; any question means the set-up went
// wrong, and is answered as cancelled.
class SilentPrompter : public Prompter {
public:
    int ShowMessage(const std::string&, int, const std::string&) override
    {
        ++Questions;
        return kAnswerCancel;
    }
    FileDialogResult OpenFileDialog(const FileDialogRequest&) override
    {
        ++Questions;
        return {};
    }
    FileDialogResult SaveFileDialog(const FileDialogRequest&) override
    {
        ++Questions;
        return {};
    }
    std::optional<Color> ChooseColor(Color) override
    {
        ++Questions;
        return std::nullopt;
    }
    bool OpenDocument(const std::string&) override
    {
        ++Questions;
        return false;
    }

    int Questions = 0;
};

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget)
        : QObject(widget)
    {
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++Paints;
        return false;
    }
    int Paints = 0;
};

struct View {
    const char* Name;
    uint8_t Mode;
    int Rows;
    int Lines;
    int Zoom;
    // The main window's size; 0 x 0 grows it to show the whole Browser window.
    int WindowWidth = 0;
    int WindowHeight = 0;
};

constexpr View kStartUpView = { "start-up", kModeSnes4bpp, 8, 16, 3 };
constexpr View kLargestView = { "32x32 zoom 13", kModeGba8bpp, 32, 32, 13 };
// The largest view in a main window as large as a full HD screen: the part of
// the drawing area outside it is never painted.
constexpr View kLargestOnScreen
    = { "32x32 zoom 13 in 1920x1080", kModeGba8bpp, 32, 32, 13, 1920, 1080 };

constexpr View kViews[] = { kStartUpView, kLargestView, kLargestOnScreen };

bool ShowsWholeBrowser(const View& view)
{
    return view.WindowWidth == 0;
}

// The library does the same work whatever part of the window shows: a view
// in a smaller main window is compared with the library's time for the same
// cells and zoom.
const View& LibraryView(const View& view)
{
    for (const View& whole : kViews)
        if (ShowsWholeBrowser(whole) && whole.Mode == view.Mode && whole.Rows == view.Rows
            && whole.Lines == view.Lines && whole.Zoom == view.Zoom)
            return whole;
    return view;
}

// The program as it runs: started, the file opened by its path, the view set
// through the control panel as a user sets it, and the main window of the
// view's size.
class Program {
public:
    explicit Program(const View& view)
        : m_form(m_ws, m_ask)
    {
        m_form.StartUp();
        m_form.show();
        m_form.OpenPath(Rom().Path());
        BrowserControl& control = *m_form.Context().BrowserControl;
        control.SelectModeAt(ModeListPosition(view.Mode));
        // The converter has bars of the same names.
        control.findChild<QScrollBar*>("hsbRows")->setValue(view.Rows);
        control.findChild<QScrollBar*>("hsbLines")->setValue(view.Lines);
        while (m_ws.MainZoom < view.Zoom)
            control.ZoomIn();
        while (m_ws.MainZoom > view.Zoom)
            control.ZoomOut();
        if (ShowsWholeBrowser(view)) {
            QMdiSubWindow* frame = m_form.BrowserWindow();
            const QSize room(frame->geometry().right() + 64, frame->geometry().bottom() + 64);
            const QSize needed = m_form.size() + room - m_form.Area()->viewport()->size();
            m_form.resize(m_form.size().expandedTo(needed));
        } else {
            m_form.resize(view.WindowWidth, view.WindowHeight);
        }
        QApplication::processEvents();
    }

    // Why the set-up does not show the view asked for, or nothing when it does.
    std::string Problem(const View& view)
    {
        if (!m_ws.RomOpen || m_ask.Questions != 0)
            return "the file did not open without questions";
        if (m_ws.ModeIndex != view.Mode || m_ws.MainRows != view.Rows
            || m_ws.MainLines != view.Lines || m_ws.MainZoom != view.Zoom)
            return "the control panel did not set the view: mode " + std::to_string(m_ws.ModeIndex)
                + " rows " + std::to_string(m_ws.MainRows) + " lines "
                + std::to_string(m_ws.MainLines) + " zoom " + std::to_string(m_ws.MainZoom);
        const SurfaceView* area = Browser().DrawingArea();
        if (ShowsWholeBrowser(view) && area->visibleRegion().boundingRect() != area->rect())
            return "the drawing area is not wholly on show";
        if (area->visibleRegion().isEmpty())
            return "the drawing area is not on show";
        return {};
    }

    mosak::Browser& Browser() { return *m_form.Context().Browser; }
    Workspace& Ws() { return m_ws; }

private:
    Workspace m_ws;
    SilentPrompter m_ask;
    MainForm m_form;
};

// Scroll positions back and forth between the top and some way down, one
// notch at a time, so that every step reads bytes it did not read just before.
class Notches {
public:
    explicit Notches(int maximum)
        : m_maximum(std::min(maximum, 4000))
    {
    }
    // The wheel's angle for the next notch: negative scrolls down.
    int Next(int value)
    {
        if (value >= m_maximum)
            m_down = false;
        else if (value <= 0)
            m_down = true;
        return m_down ? -120 : 120;
    }

private:
    int m_maximum;
    bool m_down = true;
};

void WheelStep(benchmark::State& state, const View& view)
{
    Program program(view);
    if (const std::string problem = program.Problem(view); !problem.empty()) {
        state.SkipWithError(problem.c_str());
        return;
    }
    // Wheel events sent by the program do not travel up from the drawing area
    // as the platform's do: they go to the Browser window, whose handler turns them.
    QWidget* window = &program.Browser();
    QWidget* area = program.Browser().DrawingArea();
    QScrollBar* bar = program.Browser().AddressBar();
    const PaintCounter counter(area);
    Notches notches(bar->maximum());
    const QPointF inside(5, 5);
    const QPointF global = window->mapToGlobal(inside);
    for (auto _ : state) {
        const int before = counter.Paints;
        const int value = bar->value();
        QWheelEvent wheel(inside, global, QPoint(), QPoint(0, notches.Next(value)), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(window, &wheel);
        QApplication::processEvents();
        if (counter.Paints == before || bar->value() == value) {
            state.SkipWithError("a wheel step did not scroll and paint the drawing area");
            break;
        }
    }
}

// A plain top-level widget of the drawing area's size, the least any window
// of that size costs to repaint, told to repaint.
void MinimalRepaint(benchmark::State& state, const View& view)
{
    QSize size;
    {
        Program program(view);
        if (const std::string problem = program.Problem(view); !problem.empty()) {
            state.SkipWithError(problem.c_str());
            return;
        }
        size = program.Browser().DrawingArea()->size();
    }
    QWidget widget;
    widget.setFixedSize(size);
    const PaintCounter counter(&widget);
    widget.show();
    QApplication::processEvents();
    if (widget.visibleRegion().boundingRect() != widget.rect()) {
        state.SkipWithError("the minimal widget is not wholly on show");
        return;
    }
    for (auto _ : state) {
        const int before = counter.Paints;
        widget.update();
        QApplication::processEvents();
        if (counter.Paints == before) {
            state.SkipWithError("the minimal widget was not painted");
            break;
        }
    }
}

// The library's share of a step: what the window's scroll handler asks of
// lib/, into a surface of the drawing area's size.
void LibraryStep(benchmark::State& state, const View& view)
{
    Program program(view);
    if (const std::string problem = program.Problem(view); !problem.empty()) {
        state.SkipWithError(problem.c_str());
        return;
    }
    const Surface& shown = program.Browser().WindowSurface();
    Surface window(shown.Width(), shown.Height());
    Workspace& ws = program.Ws();
    Notches notches(program.Browser().AddressBar()->maximum());
    int value = 0;
    for (auto _ : state) {
        value -= notches.Next(value) / 120;
        const ScrollOutcome outcome = ScrollBrowser(ws, window, value);
        benchmark::DoNotOptimize(outcome.SelectedAddressText.data());
        benchmark::ClobberMemory();
    }
}

// Console output as usual, then each view's step against the minimal widget
// and against the library.
class RatioReporter : public MedianReporter {
public:
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-28s %10s %11s %10s %11s %10s\n", "view", "step us", "minimal us",
            "x minimal", "library us", "x library");
        for (const View& view : kViews) {
            const double step = Time("WheelStep", view);
            const double library = Time("LibraryScrollStep", LibraryView(view));
            std::printf("%-28s %10.1f", view.Name, step);
            if (ShowsWholeBrowser(view)) {
                const double minimal = Time("MinimalWidgetRepaint", view);
                std::printf(" %11.1f %9.2fx", minimal, step / minimal);
            } else {
                std::printf(" %11s %10s", "-", "-");
            }
            std::printf(" %11.1f %9.2fx\n", library, step / library);
        }
    }

private:
    double Time(const std::string& benchmark, const View& view)
    {
        const auto found = m_microseconds.find(benchmark + "/" + view.Name + "/real_time");
        return found == m_microseconds.end() ? 0.0 : found->second;
    }
};

} // namespace
} // namespace mosak

int main(int argc, char** argv)
{
    using namespace mosak;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program's settings and its single-instance lock stay in private folders.
    QTemporaryDir runtimeDir;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        QFile::setPermissions(runtimeDir.path(),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit());
    }
    QTemporaryDir configDir;
    qputenv("MOSAK_CONFIG_DIR", configDir.path().toLocal8Bit());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Rom();
    for (const View& view : kViews) {
        const std::string name = view.Name;
        benchmark::RegisterBenchmark(("WheelStep/" + name).c_str(),
            [view](benchmark::State& state) { WheelStep(state, view); })
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
        if (!ShowsWholeBrowser(view))
            continue;
        benchmark::RegisterBenchmark(("MinimalWidgetRepaint/" + name).c_str(),
            [view](benchmark::State& state) { MinimalRepaint(state, view); })
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("LibraryScrollStep/" + name).c_str(),
            [view](benchmark::State& state) { LibraryStep(state, view); })
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
