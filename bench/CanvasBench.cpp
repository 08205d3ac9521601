// The canvas as an image file and as C text: BMP export and import, PNG
// beside them, and the tile converter at its largest (256 tiles in
// 256-colour mode). Each runs in memory; the file write is measured apart,
// as it depends on the disk.

#include "lib/core/FileBytes.h"
#include "lib/core/Workspace.h"
#include "lib/editor/CConverter.h"
#include "lib/editor/CanvasBmp.h"
#include "lib/editor/CanvasImage.h"
#include "lib/editor/CanvasPng.h"
#include "lib/editor/EditorSlots.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace mosak {
namespace {

// Every slot holds different pixels, as after painting a whole sheet.
std::unique_ptr<Workspace> PaintedWorkspace()
{
    auto ws = std::make_unique<Workspace>();
    InitDefaults(*ws);
    for (int slot = 0; slot < kSlotCount; ++slot) {
        for (int i = 0; i < 64; ++i)
            ws->EditorSlots[slot].Pixels[i] = static_cast<uint8_t>(slot * 5 + i);
        RenderSlot(*ws, slot);
    }
    return ws;
}

void BM_BmpExport(benchmark::State& state)
{
    const auto ws = PaintedWorkspace();
    for (auto _ : state)
        benchmark::DoNotOptimize(BmpBytes(CanvasFromEditor(*ws)));
}
BENCHMARK(BM_BmpExport)->Unit(benchmark::kMicrosecond);

void BM_BmpImport(benchmark::State& state)
{
    const Bytes file = BmpBytes(CanvasFromEditor(*PaintedWorkspace()));
    auto ws = std::make_unique<Workspace>();
    InitDefaults(*ws);
    for (auto _ : state) {
        const auto image = ReadBmp(file);
        ApplyCanvasImage(*ws, image.Value());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BmpImport)->Unit(benchmark::kMicrosecond);

void BM_PngExport(benchmark::State& state)
{
    const auto ws = PaintedWorkspace();
    for (auto _ : state)
        benchmark::DoNotOptimize(CanvasPngBytes(CanvasFromEditor(*ws)));
}
BENCHMARK(BM_PngExport)->Unit(benchmark::kMicrosecond);

void BM_PngImport(benchmark::State& state)
{
    const Bytes file = *CanvasPngBytes(CanvasFromEditor(*PaintedWorkspace()));
    auto ws = std::make_unique<Workspace>();
    InitDefaults(*ws);
    for (auto _ : state) {
        const auto image = ReadCanvasPng(file);
        ApplyCanvasImage(*ws, image.Value());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PngImport)->Unit(benchmark::kMicrosecond);

// 64 x 64 objects, 2 x 2 of them: all 256 slots, 32 values each.
void BM_TileConverterLargest(benchmark::State& state)
{
    const auto ws = PaintedWorkspace();
    COutPutState settings = LoadCOutPut();
    settings.SizeIndex = 3;
    settings.Rows = 2;
    settings.Lines = 2;
    settings.TileModeIndex = kTileModeGba256;
    FormatObjSize(settings);
    for (auto _ : state)
        benchmark::DoNotOptimize(TilesCText(ws->EditorSlots, settings, [](const std::string&) {}));
}
BENCHMARK(BM_TileConverterLargest)->Unit(benchmark::kMicrosecond);

// The whole BMP export as the command runs it, the file's replacement included.
void BM_BmpExportToFile(benchmark::State& state)
{
    const auto ws = PaintedWorkspace();
    const std::string path = (std::filesystem::temp_directory_path()
        / ("mosak-bench-" + std::to_string(::getpid()) + ".bmp"))
                                 .string();
    for (auto _ : state)
        benchmark::DoNotOptimize(ReplaceFileBytes(path, BmpBytes(CanvasFromEditor(*ws))));
    std::remove(path.c_str());
}
BENCHMARK(BM_BmpExportToFile)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace mosak

BENCHMARK_MAIN();
