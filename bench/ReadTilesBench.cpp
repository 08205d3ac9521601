// Decoding a browser view: the one-read, table-driven ReadTiles beside the
// byte-at-a-time reading it replaces, in the same run, on a 64 MiB file. Each
// iteration scrolls one browser line further, as the scroll bar does. The bare
// read of the same span is the floor no decoder can beat. The same views at
// the start of an 8 KiB file reach past its end, where the byte-by-byte rules
// decide what the cells show. At the end a table gives each view's speed-up,
// its cost over the bare read of 64 KiB and over a bare read of its own bytes
// ("x read"), and its cost past the end of the small file against its cost
// inside the large one.

#include "lib/core/FileAccess.h"
#include "lib/core/Workspace.h"
#include "lib/tiles/MemoryDecoder.h"
#include "lib/tiles/ModeTable.h"
#include "lib/tiles/TileCodec.h"
#include "lib/tiles/TileLayout.h"

#include "bench/BenchFolder.h"
#include "bench/MedianReporter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace mosak {
namespace {

namespace fs = std::filesystem;

constexpr int64_t kFileSize = 64LL << 20;
constexpr int64_t kSmallFileSize = 8 << 10;

// The generated ROMs, a large and a small one, made once in a private
// temporary folder and removed at exit.
class BenchRom {
public:
    BenchRom()
    {
        Handle = Make(m_dir / "rom.bin", kFileSize);
        SmallHandle = Make(m_dir / "small.bin", kSmallFileSize);
    }
    ~BenchRom()
    {
        CloseFile(Handle);
        CloseFile(SmallHandle);
    }

    int16_t Handle = -1;
    int16_t SmallHandle = -1;

private:
    static int16_t Make(const fs::path& path, int64_t size)
    {
        Write(path, size);
        const int16_t handle = OpenForAccess(path.string(), AccessMode::Read);
        if (handle < 0) {
            std::fprintf(stderr, "cannot open the generated file\n");
            std::exit(1);
        }
        return handle;
    }

    static void Write(const fs::path& path, int64_t size)
    {
        std::ofstream out(path, std::ios::binary);
        std::vector<uint64_t> chunk(static_cast<size_t>(std::min<int64_t>(size / 8, 1 << 17)));
        uint64_t state = 0x9E3779B97F4A7C15ull;
        for (int64_t written = 0; written < size; written += 8 * chunk.size()) {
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

    BenchFolder m_folder;
    const fs::path& m_dir = m_folder.Path();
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

// The view at the start of the small file, where it stays: the file is
// shorter than one page of it, so the scroll bar has no other position.
void DecodePastTheEnd(benchmark::State& state, const View& view)
{
    auto ws = MakeWorkspace(view);
    const int16_t handle = Rom().SmallHandle;
    const auto cells = static_cast<int16_t>(ws->MainRows * ws->MainLines);
    for (auto _ : state) {
        ReadTiles(*ws, handle, 0, cells);
        benchmark::DoNotOptimize(ws->PixelBuffer.data());
        benchmark::ClobberMemory();
    }
}

// Decoding alone, from bytes in memory, with each instruction set this
// processor runs: what the wider vectors gain, without the read.
void DecodeFromMemory(benchmark::State& state, const View& view, Instructions instructions)
{
    auto ws = MakeWorkspace(view);
    const CellFormat format = ResolveCellFormat(*ws);
    const int cells = ws->MainRows * ws->MainLines;
    const ByteRange span = CallSpan(format, 0, cells);
    std::vector<uint8_t> bytes(static_cast<size_t>(span.End - span.First));
    if (ReadAt(Rom().Handle, span.First, bytes.data(), static_cast<int32_t>(bytes.size()))
        != static_cast<int32_t>(bytes.size())) {
        state.SkipWithError("cannot read the generated file");
        return;
    }
    for (auto _ : state) {
        DecodeCellsFromMemoryWith(
            instructions, format, bytes.data(), span.First, 0, 0, cells, ws->PixelBuffer.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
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
class RatioReporter : public MedianReporter {
public:
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const double floor = m_microseconds["BareReadAt/64KiB"];
        std::printf("\n%-40s %10s %12s %8s %8s %8s %10s %8s\n", "view", "fast us", "baseline us",
            "ratio", "x floor", "x read", "8 KiB us", "x inside");
        for (const auto& [name, fast] : m_microseconds) {
            if (name.rfind("ReadTiles/", 0) != 0)
                continue;
            const std::string view = name.substr(10);
            std::printf("%-40s %10.2f", view.c_str(), fast);
            if (const auto baseline = m_microseconds.find("ReadTilesByteByByte/" + view);
                baseline != m_microseconds.end())
                std::printf(" %12.1f %7.0fx", baseline->second, baseline->second / fast);
            else
                std::printf(" %12s %8s", "-", "-");
            std::printf(" %7.2fx", fast / floor);
            if (const auto read = m_microseconds.find("BareReadAt/" + view);
                read != m_microseconds.end())
                std::printf(" %7.2fx", fast / read->second);
            else
                std::printf(" %8s", "-");
            if (const auto small = m_microseconds.find("ReadTilesPastTheEnd/" + view);
                small != m_microseconds.end())
                std::printf(" %10.2f %7.2fx", small->second, small->second / fast);
            std::printf("\n");
        }
        std::printf("%-40s %10.2f\n", "bare ReadAt of 64 KiB (floor)", floor);
        for (const auto& [name, time] : m_microseconds)
            if (name.rfind("DecodeFromMemory/", 0) == 0)
                std::printf("%-52s %10.2f us\n", name.c_str(), time);
    }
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
        const auto ws = MakeWorkspace(view);
        // The view's own bytes read bare: the floor of its decoding.
        const ByteRange span = CallSpan(ResolveCellFormat(*ws), 0, view.Rows * view.Lines);
        benchmark::RegisterBenchmark(("BareReadAt/" + view.Name).c_str(),
            [bytes = static_cast<int32_t>(span.End - span.First)](
                benchmark::State& state) { BareRead(state, bytes); })
            ->Unit(benchmark::kMicrosecond);
        if (int64_t { view.Rows } * view.Lines * ws->CurrentMode().BytesPerTile > kSmallFileSize)
            benchmark::RegisterBenchmark(("ReadTilesPastTheEnd/" + view.Name).c_str(),
                [view](benchmark::State& state) { DecodePastTheEnd(state, view); })
                ->Unit(benchmark::kMicrosecond);
    }
    const View eightPlanes = { "Snes 8bpp 32x32", kModeSnes8bpp, 32, 32 };
    const std::pair<Instructions, const char*> sets[] = { { Instructions::Tables, "tables" },
        { Instructions::Sse2, "SSE2" }, { Instructions::Avx2, "AVX2" } };
    for (const auto& [instructions, name] : sets)
        if (instructions <= AvailableInstructions())
            benchmark::RegisterBenchmark(
                ("DecodeFromMemory/" + eightPlanes.Name + "/" + name).c_str(),
                [eightPlanes, instructions](benchmark::State& state) {
                    DecodeFromMemory(state, eightPlanes, instructions);
                })
                ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BareReadAt/64KiB", [](benchmark::State& state) {
        BareRead(state, 65536);
    })->Unit(benchmark::kMicrosecond);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
