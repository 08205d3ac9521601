// Decoding a browser view: the one-read, table-driven ReadTiles beside the
// byte-at-a-time reading it replaces, in the same run, on a 64 MiB file. Each
// iteration scrolls one browser line further, as the scroll bar does. The bare
// read of the same span is the floor no decoder can beat. At the end a table
// gives each view's speed-up and its cost over the bare read.

#include "lib/core/FileAccess.h"
#include "lib/core/Workspace.h"
#include "lib/tiles/ModeTable.h"
#include "lib/tiles/TileCodec.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace mosak {
namespace {

namespace fs = std::filesystem;

constexpr int64_t kFileSize = 64LL << 20;

// The generated ROM, made once in a private temporary folder and removed at exit.
class BenchRom {
public:
    BenchRom()
    {
        std::string pattern = (fs::temp_directory_path() / "mosak-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        m_dir = pattern;
        Write(m_dir / "rom.bin");
        Handle = OpenForAccess((m_dir / "rom.bin").string(), AccessMode::Read);
        if (Handle < 0) {
            std::fprintf(stderr, "cannot open the generated file\n");
            std::exit(1);
        }
    }
    ~BenchRom()
    {
        CloseFile(Handle);
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }

    int16_t Handle = -1;

private:
    static void Write(const fs::path& path)
    {
        std::ofstream out(path, std::ios::binary);
        std::vector<uint64_t> chunk(1 << 17);
        uint64_t state = 0x9E3779B97F4A7C15ull;
        for (int64_t written = 0; written < kFileSize; written += 8 * chunk.size()) {
            for (uint64_t& word : chunk) {
                state ^= state << 13;
                state ^= state >> 7;
                state ^= state << 17;
                word = state;
            }
            out.write(reinterpret_cast<const char*>(chunk.data()),
                static_cast<std::streamsize>(8 * chunk.size()));
        }
    }

    fs::path m_dir;
};

BenchRom& Rom()
{
    static BenchRom rom;
    return rom;
}

struct View {
    std::string Name;
    uint8_t Mode;
    int Rows;
    int Lines;
    int CellWidth = 8;
    int CellHeight = 8;
    int DepthPosition = 0;
};

std::unique_ptr<Workspace> MakeWorkspace(const View& view)
{
    auto ws = std::make_unique<Workspace>();
    BuildModeTable(*ws);
    ws->MainRows = static_cast<int16_t>(view.Rows);
    ws->MainLines = static_cast<int16_t>(view.Lines);
    SelectMode(
        *ws, ModeListPosition(view.Mode), view.CellWidth, view.CellHeight, view.DepthPosition);
    return ws;
}

using Reader = void (*)(Workspace&, int16_t, int32_t, int16_t);

void DecodeView(benchmark::State& state, const View& view, Reader read)
{
    auto ws = MakeWorkspace(view);
    const int16_t handle = Rom().Handle;
    const int cells = ws->MainRows * ws->MainLines;
    const int64_t line = ws->BrowserFac;
    const int64_t span = static_cast<int64_t>(cells) * ws->CurrentMode().BytesPerTile;
    int64_t address = 0;
    for (auto _ : state) {
        read(*ws, handle, static_cast<int32_t>(address), static_cast<int16_t>(cells));
        benchmark::DoNotOptimize(ws->PixelBuffer.data());
        benchmark::ClobberMemory();
        address += line;
        if (address + span > kFileSize)
            address = 0;
    }
    state.SetBytesProcessed(state.iterations() * span);
}

void BareRead(benchmark::State& state, int32_t bytes)
{
    std::vector<uint8_t> buffer(static_cast<size_t>(bytes));
    const int16_t handle = Rom().Handle;
    int64_t address = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadAt(handle, address, buffer.data(), bytes));
        benchmark::ClobberMemory();
        address += 2048;
        if (address + bytes > kFileSize)
            address = 0;
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

// Console output as usual, then fast against baseline and floor per view.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter()
        : ConsoleReporter(OO_Tabular)
    {
    }

    // With repetitions, the medians stand for the runs.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool aggregate = run.run_type == Run::RT_Aggregate;
            if (run.error_occurred || (aggregate && run.aggregate_name != "median"))
                continue;
            m_microseconds[run.run_name.str()]
                = run.GetAdjustedRealTime() * 1e6 / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const double floor = m_microseconds["BareReadAt/64KiB"];
        std::printf(
            "\n%-40s %12s %14s %9s %9s\n", "view", "fast us", "baseline us", "ratio", "x floor");
        for (const auto& [name, fast] : m_microseconds) {
            if (name.rfind("ReadTiles/", 0) != 0)
                continue;
            const std::string view = name.substr(10);
            const auto baseline = m_microseconds.find("ReadTilesByteByByte/" + view);
            if (baseline == m_microseconds.end())
                std::printf(
                    "%-40s %12.2f %14s %9s %8.2fx\n", view.c_str(), fast, "-", "-", fast / floor);
            else
                std::printf("%-40s %12.2f %14.1f %8.0fx %8.2fx\n", view.c_str(), fast,
                    baseline->second, baseline->second / fast, fast / floor);
        }
        std::printf("%-40s %12.2f\n", "bare ReadAt of 64 KiB (floor)", floor);
    }

private:
    std::map<std::string, double> m_microseconds;
};

std::vector<View> Views()
{
    std::vector<View> views = { { "Snes 4bpp 8x16 (start-up)", kModeSnes4bpp, 8, 16 } };
    const auto names = std::make_unique<Workspace>();
    BuildModeTable(*names);
    for (uint8_t mode = 0; mode < kModeCount; ++mode)
        if (mode != kModeBitmap)
            views.push_back({ names->ModeTable[mode].Name + " 32x32", mode, 32, 32 });
    views.push_back({ "Bitmap Mode 8x8 1 bpp 32x32", kModeBitmap, 32, 32, 8, 8, 0 });
    views.push_back({ "Bitmap Mode 8x8 8 bpp 32x32", kModeBitmap, 32, 32, 8, 8, 3 });
    views.push_back({ "Bitmap Mode 32x32 8 bpp 8x8", kModeBitmap, 8, 8, 32, 32, 3 });
    return views;
}

} // namespace
} // namespace mosak

int main(int argc, char** argv)
{
    using namespace mosak;
    benchmark::Initialize(&argc, argv);
    Rom();
    for (const View& view : Views()) {
        benchmark::RegisterBenchmark(("ReadTiles/" + view.Name).c_str(),
            [view](benchmark::State& state) { DecodeView(state, view, ReadTiles); })
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("ReadTilesByteByByte/" + view.Name).c_str(),
            [view](benchmark::State& state) { DecodeView(state, view, ReadTilesByteByByte); })
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("BareReadAt/64KiB", [](benchmark::State& state) {
        BareRead(state, 65536);
    })->Unit(benchmark::kMicrosecond);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
