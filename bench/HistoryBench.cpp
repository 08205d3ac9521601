// Taking back a save all of 256 tiles: the file checked against what the
// step left, the old bytes written back and the slots restored. Redo runs
// between the timed undos so that each undo starts from the saved state.

#include "lib/core/FileAccess.h"
#include "lib/core/Workspace.h"
#include "lib/editor/EditHistory.h"
#include "lib/editor/EditorCommands.h"
#include "lib/editor/EditorSlots.h"
#include "lib/shell/Prompter.h"
#include "lib/tiles/ModeRecord.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace mosak {
namespace {

// No question is asked with the save warning off; messages would mean a
// failure, which ends the run.
class SilentPrompter : public Prompter {
public:
    int ShowMessage(const std::string& prompt, int, const std::string&) override
    {
        // Printed to stderr before the abort, because the benchmark's own output would not say
        // which message came up.
        std::fprintf(stderr, "unexpected message: %s\n", prompt.c_str());
        std::abort();
    }
    FileDialogResult OpenFileDialog(const FileDialogRequest&) override { return {}; }
    FileDialogResult SaveFileDialog(const FileDialogRequest&) override { return {}; }
    std::optional<Color> ChooseColor(Color) override { return {}; }
    bool OpenDocument(const std::string&) override { return false; }
};

// Builds a 1 MiB file and a workspace with every slot filled, records one save of all slots as a
// history step, then times Undo alone. Each pass ends with a Redo, so the next Undo again finds
// the saved bytes in the file.
void UndoSaveAll(benchmark::State& state, uint8_t mode)
{
    const std::filesystem::path path = std::filesystem::temp_directory_path()
        / ("mosak-history-bench-" + std::to_string(::getpid()) + ".bin");
    {
        // The inner scope closes the stream, so all bytes are flushed before the file is opened
        // again and measured below.
        std::ofstream out(path, std::ios::binary);
        for (int i = 0; i < 1 << 20; ++i)
            out.put(static_cast<char>(i * 7));
    }
    auto ws = std::make_unique<Workspace>();
    InitDefaults(*ws);
    ws->ModeIndex = mode;
    ws->RomHandle = OpenForAccess(path.string(), AccessMode::ReadWrite);
    ws->RomFileName = path.string();
    ws->RomSize = FileLength(path.string());
    ws->RomOpen = VbTrue;
    const int bytesPerTile = ws->CurrentMode().BytesPerTile;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        EditorSlot& target = ws->EditorSlots[slot];
        // Tiles lie three tile sizes apart, so no two overlap and each needs its own place in the
        // file. With 64 bytes per tile, slot 2 starts at 384.
        target.Address = slot * bytesPerTile * 3;
        // Pixel values stay within 0 to 3 and so fit even a mode with two bits per pixel. Slot 1
        // starts 1, 2, 3, 0.
        for (int i = 0; i < 64; ++i)
            target.Pixels[i] = static_cast<uint8_t>((slot + i) & 3);
    }
    SilentPrompter prompter;
    EditHistory history;
    history.Begin(*ws, "save all");
    // An error set here keeps the timed loop from running, while the cleanup at the end still
    // happens.
    if (SaveAllTiles(*ws, prompter, false).Saved != kSlotCount)
        state.SkipWithError("save all did not write every tile");
    history.End(*ws);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const bool undone = history.Undo(*ws, prompter, false).Done;
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        // Redo runs only if the undo succeeded, and outside the two clock readings.
        if (!undone || !history.Redo(*ws, prompter, false).Done)
            state.SkipWithError("undo or redo failed");
    }
    // The handle is closed before its file is removed.
    CloseFile(ws->RomHandle);
    std::filesystem::remove(path);
}

void BM_UndoSaveAllGameboy(benchmark::State& state)
{
    UndoSaveAll(state, kModeGameboy);
}
void BM_UndoSaveAllGba8bpp(benchmark::State& state)
{
    UndoSaveAll(state, kModeGba8bpp);
}
// Manual time makes the report use the value given to SetIterationTime, which leaves the Redo out
// of the result.
BENCHMARK(BM_UndoSaveAllGameboy)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoSaveAllGba8bpp)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace mosak

BENCHMARK_MAIN();
