// Editor drawing: a full redraw and one painted pixel at the smallest common
// and the largest zoom, on a drawing area that holds the whole canvas. The
// general surface operations (stretch copy per slot, line per grid line) run
// beside the editor's own drawing as the baseline.

#include "lib/core/Workspace.h"
#include "lib/editor/EditorDrawing.h"
#include "lib/editor/EditorInteraction.h"
#include "lib/editor/EditorSlots.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace mosak {
namespace {

// A workspace whose 256 slots are all bound and hold different pixels, and a
// canvas sized as fbnFit leaves the drawing area: the canvas and the bars.
struct Scene {
    explicit Scene(int zoom)
    {
        InitDefaults(*Ws);
        for (int slot = 0; slot < kSlotCount; ++slot) {
            EditorSlot& target = Ws->EditorSlots[slot];
            target.Address = slot * 64;
            for (int i = 0; i < 64; ++i)
                target.Pixels[i] = static_cast<uint8_t>(slot + i);
            RenderSlot(*Ws, slot);
        }
        Ws->MainEdZoom = static_cast<int16_t>(zoom);
        Ws->EditorTool = 1;
        const int side = CanvasSide(*Ws) + kFitButtonSide;
        Canvas.Window.Resize(side, side);
        RedrawEditor(*Ws, Canvas, Options);
    }
    std::unique_ptr<Workspace> Ws = std::make_unique<Workspace>();
    EditorCanvas Canvas;
    EditorOptions Options;
};

// The redraw with the general operations only.
void RedrawWithSurfaceOperations(const Workspace& ws, EditorCanvas& canvas)
{
    Surface& window = canvas.Window;
    const int side = SlotSide(ws);
    const int canvasSide = CanvasSide(ws);
    window.FillRect(canvasSide, 0, window.Width(), window.Height(), kEditorBackground);
    window.FillRect(0, canvasSide, window.Width(), window.Height(), kEditorBackground);
    for (int slot = 0; slot < kSlotCount; ++slot)
        window.StretchCopy(side * (slot % 16), side * (slot / 16), side, side,
            ws.EditorSlots[slot].SlotSurface, 0, 0, 8, 8);
    window.LineColor = ws.GridColor;
    for (int i = 0; i <= 16; ++i) {
        window.MoveTo(i * side, 0);
        window.LineTo(i * side, canvasSide);
    }
    for (int i = 0; i <= 16; ++i) {
        window.MoveTo(0, i * side);
        window.LineTo(canvasSide, i * side);
    }
    window.LineColor = ws.SelectionColor;
    window.Rectangle(0, 0, side + 1, side + 1);
}

void BM_RedrawEditor(benchmark::State& state)
{
    Scene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        RedrawEditor(*scene.Ws, scene.Canvas, scene.Options);
        benchmark::DoNotOptimize(scene.Canvas.Window.Bits());
    }
}
BENCHMARK(BM_RedrawEditor)->Arg(3)->Arg(30)->Unit(benchmark::kMillisecond);

void BM_RedrawEditorWithSurfaceOperations(benchmark::State& state)
{
    Scene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        RedrawWithSurfaceOperations(*scene.Ws, scene.Canvas);
        benchmark::DoNotOptimize(scene.Canvas.Window.Bits());
    }
}
BENCHMARK(BM_RedrawEditorWithSurfaceOperations)->Arg(3)->Arg(30)->Unit(benchmark::kMillisecond);

// One pixel painted by a mouse press in the middle of the canvas: the status
// texts, RenderSlot, DrawSlot of the slot and its one partner (itself), and
// the grid and selection over the whole canvas.
void BM_PaintPixel(benchmark::State& state)
{
    Scene scene(static_cast<int>(state.range(0)));
    const int middle = CanvasSide(*scene.Ws) / 2 + 1;
    int color = 0;
    for (auto _ : state) {
        scene.Ws->CurrentColor = static_cast<uint8_t>(++color);
        const EditorMouseResult result
            = EditorMouse(*scene.Ws, scene.Canvas, scene.Options, middle, middle, kLeftButton);
        benchmark::DoNotOptimize(result.ColorText.data());
    }
}
BENCHMARK(BM_PaintPixel)->Arg(3)->Arg(30)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace mosak

BENCHMARK_MAIN();
