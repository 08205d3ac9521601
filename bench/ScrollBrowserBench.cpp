// One browser scroll step, from the scroll value to the finished window
// image, on a 64 MiB file: decode, paint through the palette, stretch copy,
// grid and selection. Beside it the stages alone, each next to the way the
// drawing primitives would do it one call per pixel or line.

#include "lib/browser/BrowserScroll.h"
#include "lib/browser/BrowserView.h"
#include "lib/core/FileAccess.h"
#include "lib/core/Workspace.h"
#include "lib/tiles/ModeTable.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace mosak {
namespace {

// 67,108,864 fits in an int32_t, so the same constant serves as the stream length and as RomSize.
constexpr int32_t kFileSize = 64 * 1024 * 1024;

// A 64 MiB file of pseudo-random bytes, made once and removed at exit.
class BenchRom {
public:
    // The stream is a temporary that closes at the end of its statement, so the whole file is
    // written before it is opened for reading.
    BenchRom()
    {
        m_path = std::filesystem::temp_directory_path()
            / ("mosak-scroll-bench-" + std::to_string(::getpid()) + ".bin");
        std::vector<uint32_t> words(kFileSize / 4);
        // The generator needs a nonzero start, since shifts and XORs of 0 give 0 for ever. The
        // fixed value produces the same file on every run.
        uint32_t state = 2463534242u;
        for (uint32_t& word : words) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            word = state;
        }
        std::ofstream(m_path, std::ios::binary)
            .write(reinterpret_cast<const char*>(words.data()), kFileSize);
        m_handle = OpenForAccess(m_path.string(), AccessMode::Read);
    }
    ~BenchRom()
    {
        CloseFile(m_handle);
        std::filesystem::remove(m_path);
    }
    // The handle stays owned by this object; workspaces that borrow it must not close it.
    int16_t Handle() const { return m_handle; }
    std::string Path() const { return m_path.string(); }

private:
    std::filesystem::path m_path;
    int16_t m_handle = -1;
};

// The file is generated on the first call, which comes from OpenView before any timed loop, and is
// then shared by all benchmarks until exit.
BenchRom& Rom()
{
    static BenchRom rom;
    return rom;
}

struct View {
    uint8_t Mode;
    int Rows;
    int Lines;
    int Zoom;
};

constexpr View kStartUpView = { kModeSnes4bpp, 8, 16, 3 };
// 32 cells of 8 pixels make a 256 by 256 surface; at zoom 13 that is 3328 pixels each way in the
// window.
constexpr View kLargestView = { kModeGba8bpp, 32, 32, 13 };

// Sets up a workspace as if the shared file had been opened in it. The mode, rows, lines and zoom
// are set before UpdateBrowserFac, so that it works from this view's values and not from the
// defaults.
std::unique_ptr<Workspace> OpenView(const View& view)
{
    auto ws = std::make_unique<Workspace>();
    InitDefaults(*ws);
    SelectMode(*ws, ModeListPosition(view.Mode), 8, 8, 0);
    ws->MainRows = static_cast<int16_t>(view.Rows);
    ws->MainLines = static_cast<int16_t>(view.Lines);
    ws->MainZoom = view.Zoom;
    UpdateBrowserFac(*ws);
    ws->RomHandle = Rom().Handle();
    ws->RomFileName = Rom().Path();
    ws->RomSize = kFileSize;
    ws->RomOpen = VbTrue;
    // The LineTo benchmark below draws its selection rectangle at the same 3 and 5, so the two
    // must change together.
    ws->BrowserSelection = { 3, 5 };
    // Red equals the index, so all 256 entries differ; entry 200 is (200, 55, 100).
    for (int i = 0; i < 256; ++i)
        ws->Palette[i] = MakeColor(i, 255 - i, i / 2);
    return ws;
}

// Takes the size from the workspace's layout, so the view must be set up before this is called.
Surface WindowFor(const Workspace& ws)
{
    const BrowserLayout layout = LayoutBrowser(ws, 15, 15);
    return Surface(layout.AreaWidth, layout.AreaHeight);
}

void RunScrollSteps(benchmark::State& state, const View& view)
{
    auto ws = OpenView(view);
    Surface window = WindowFor(*ws);
    // The range is worked out once, outside the timing, because the view and file size do not
    // change between steps.
    const int32_t maximum = UpdateScrollRange(*ws);
    // Adding 1 to the maximum in the modulus lets the last position be reached and avoids a
    // division by zero when the maximum is 0. With a maximum of 10000 the values run 7919, 5837,
    // 3755.
    int32_t value = 0;
    for (auto _ : state) {
        // Positions far apart, so that every step reads bytes not read just before.
        value = (value + 7919) % (maximum + 1);
        const ScrollOutcome outcome = ScrollBrowser(*ws, window, value);
        benchmark::DoNotOptimize(outcome.SelectedAddressText.data());
        benchmark::ClobberMemory();
    }
}

void BM_ScrollStartUpView(benchmark::State& state)
{
    RunScrollSteps(state, kStartUpView);
}
BENCHMARK(BM_ScrollStartUpView)->Unit(benchmark::kMicrosecond);

void BM_ScrollLargestView(benchmark::State& state)
{
    RunScrollSteps(state, kLargestView);
}
BENCHMARK(BM_ScrollLargestView)->Unit(benchmark::kMicrosecond);

void FillPixelBuffer(Workspace& ws)
{
    // Since 31 is odd, each run of 256 bytes holds every palette index once, and each run is
    // shifted by one from the last: byte 0 is 0, byte 256 is 1.
    for (int i = 0; i < kPixelBufferSize; ++i)
        ws.PixelBuffer[i] = static_cast<uint8_t>(i * 31 + i / 256);
}

// Times only the step from pixel indices to coloured surface; the buffer is filled beforehand and
// nothing is read from the file.
void BM_PaintSurface256(benchmark::State& state)
{
    auto ws = OpenView(kLargestView);
    FillPixelBuffer(*ws);
    for (auto _ : state) {
        PaintBrowserSurface(*ws);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 256 * 256);
}
BENCHMARK(BM_PaintSurface256)->Unit(benchmark::kMicrosecond);

// The same picture with one set-pixel call per pixel, in the documented nesting.
void BM_PaintSurface256_SetPixel(benchmark::State& state)
{
    auto ws = OpenView(kLargestView);
    FillPixelBuffer(*ws);
    for (auto _ : state) {
        // The buffer holds cell after cell, 64 bytes each, so one running index follows the four
        // loops. Index 64 lands on pixel (8, 0) and index 2048 on (0, 8); another loop order would
        // scramble the picture.
        int i = 0;
        for (int row = 0; row < 32; ++row)
            for (int column = 0; column < 32; ++column)
                for (int y = 0; y < 8; ++y)
                    for (int x = 0; x < 8; ++x)
                        ws->BrowserSurface.SetPixel(
                            column * 8 + x, row * 8 + y, ws->Palette[ws->PixelBuffer[i++]]);
        benchmark::ClobberMemory();
    }
    // The same item count as in the benchmark above, so the pixel rates compare directly.
    state.SetItemsProcessed(state.iterations() * 256 * 256);
}
BENCHMARK(BM_PaintSurface256_SetPixel)->Unit(benchmark::kMicrosecond);

void BM_StretchCopyZoom13(benchmark::State& state)
{
    auto ws = OpenView(kLargestView);
    Surface window = WindowFor(*ws);
    for (auto _ : state) {
        // Only the copy to the window is timed; the surface is not repainted between passes.
        CopySurfaceToBrowser(*ws, window);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_StretchCopyZoom13)->Unit(benchmark::kMicrosecond);

// The general stretch copy of the surface, one source lookup per target pixel.
void BM_StretchCopyZoom13_SurfaceStretchCopy(benchmark::State& state)
{
    auto ws = OpenView(kLargestView);
    Surface window = WindowFor(*ws);
    for (auto _ : state) {
        // Each source pixel becomes a 13 by 13 block, which makes 3328 by 3328, or about 11
        // million, target pixels per pass.
        window.StretchCopy(0, 0, 13 * 256, 13 * 256, ws->BrowserSurface, 0, 0, 256, 256);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_StretchCopyZoom13_SurfaceStretchCopy)->Unit(benchmark::kMicrosecond);

void BM_GridAndSelectionZoom13(benchmark::State& state)
{
    auto ws = OpenView(kLargestView);
    Surface window = WindowFor(*ws);
    for (auto _ : state) {
        // Draws over the same window each time without a fresh copy beneath, which keeps the cost
        // of the copy out of the figure.
        DrawGridAndSelection(*ws, window);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_GridAndSelectionZoom13)->Unit(benchmark::kMicrosecond);

// The grid drawn with move-to and line-to, as the drawing primitives offer it.
void BM_GridAndSelectionZoom13_LineTo(benchmark::State& state)
{
    auto ws = OpenView(kLargestView);
    Surface window = WindowFor(*ws);
    // One 8-pixel cell at zoom 13 is 104 window pixels wide.
    const int cell = 13 * 8;
    for (auto _ : state) {
        // Set anew in every pass, because the selection at the end leaves the line colour white.
        window.LineColor = ws->GridColor;
        // Each turn draws one vertical and one horizontal line, from 0 up to 3224 for the last
        // cell's left and top edges.
        for (int i = 0; i < 32; ++i) {
            window.MoveTo(cell * i, 0);
            window.LineTo(cell * i, window.Height());
            window.MoveTo(0, cell * i);
            window.LineTo(window.Width(), cell * i);
        }
        window.LineColor = kWhite;
        // The corners are (312, 520) and (417, 625); the added 1 puts the far corner just past the
        // next grid lines at 416 and 624.
        window.Rectangle(cell * 3, cell * 5, cell * 4 + 1, cell * 6 + 1);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_GridAndSelectionZoom13_LineTo)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace mosak

BENCHMARK_MAIN();
