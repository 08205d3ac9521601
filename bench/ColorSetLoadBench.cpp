// Loading an own-format colour-set file of 255 sets, the largest list there
// is: the reading of its bytes alone, and the whole load a click on the load
// button runs after the dialog (file read, sets into the list, list and
// display refreshed). Both should stay well below 20 ms.

#include "lib/palette/ColorSetFiles.h"
#include "lib/palette/ColorSetText.h"
#include "lib/palette/ColorSets.h"
#include "lib/shell/Prompter.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>
#include <vector>

namespace mosak {
namespace {

Bytes FullListFile()
{
    std::vector<ColorSetRecord> sets(kMaxSetCount);
    for (int k = 0; k < kMaxSetCount; ++k) {
        sets[k].Name = "Colour set number " + std::to_string(k);
        for (int i = 0; i < 256; ++i)
            sets[k].Colors[i]
                = MakeColor((i * 7 + k) & 0xFF, (i * 13) & 0xFF, (255 - i + k) & 0xFF);
    }
    return ColorSetTextBytes(sets);
}

// The load of an empty list asks nothing; any question would end the run.
class SilentPrompter : public Prompter {
public:
    int ShowMessage(const std::string&, int, const std::string&) override { std::abort(); }
    FileDialogResult OpenFileDialog(const FileDialogRequest&) override { std::abort(); }
    FileDialogResult SaveFileDialog(const FileDialogRequest&) override { std::abort(); }
    std::optional<Color> ChooseColor(Color) override { std::abort(); }
    bool OpenDocument(const std::string&) override { std::abort(); }
};

void ReadFullListBytes(benchmark::State& state)
{
    const Bytes file = FullListFile();
    for (auto _ : state) {
        auto sets = ReadColorSetText(file, kMaxSetCount);
        if (!sets || sets->size() != static_cast<size_t>(kMaxSetCount))
            state.SkipWithError("the file did not read");
        benchmark::DoNotOptimize(sets);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
}
BENCHMARK(ReadFullListBytes)->Unit(benchmark::kMillisecond);

void LoadFullListFile(benchmark::State& state)
{
    const std::filesystem::path path = std::filesystem::temp_directory_path()
        / ("mosak-bench-" + std::to_string(::getpid()) + ".palette");
    const Bytes file = FullListFile();
    std::ofstream(path, std::ios::binary)
        .write(
            reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    SilentPrompter prompter;
    auto sets = std::make_unique<ColorSets>();
    for (auto _ : state) {
        sets->SetCount = 0;
        const auto result
            = LoadColorSetFile(*sets, prompter, path.string(), ColorSetFileKind::ColorSetText);
        if (result.Outcome != ColorSetLoadOutcome::Loaded || sets->SetCount != kMaxSetCount)
            state.SkipWithError("the file did not load");
    }
    std::filesystem::remove(path);
}
BENCHMARK(LoadFullListFile)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace mosak

BENCHMARK_MAIN();
