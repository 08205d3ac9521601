// A browser view of 32 x 32 cells decoded with the definition of a built-in
// mode beside the mode's own fast path, in the same run: ReadTiles on bytes
// held in memory (one read of the span, the fastest decoder this processor
// runs) against one read of the span and the definition's compiled tables;
// and both decoders alone on bytes already read. Each iteration scrolls one
// line further. The definitions are the ones shipped with the program, found
// beside this program as the program finds them. At the end a table gives
// each mode's times and the definition's cost over the built-in path.

#include "lib/core/Workspace.h"
#include "lib/tiles/MemoryDecoder.h"
#include "lib/tiles/ModeTable.h"
#include "lib/tiles/TileCodec.h"
#include "lib/tiles/TileFormat.h"
#include "lib/tiles/TileLayout.h"
#include "lib/tiles/TileSource.h"

#include "bench/MedianReporter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace mosak {
namespace {

// The view is 32 lines of 32 cells, so 1024 cells go into each timed call.
constexpr int kRows = 32;
constexpr int kLines = 32;
constexpr int kCells = kRows * kLines;
constexpr size_t kBytes = size_t { 4 } << 20;

// Both sides of the comparison read from this one source, so no file access enters the times.
class HeldBytes final : public TileSource {
public:
    HeldBytes()
        : m_bytes(kBytes)
    {
        // A fixed seed makes the same bytes on each run, so times can be compared between runs. It
        // must not be zero: shifts and exclusive ors would then give zero for ever, and all the
        // bytes would be alike.
        uint64_t state = 0x9E3779B97F4A7C15ull;
        for (uint8_t& byte : m_bytes) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            byte = static_cast<uint8_t>(state);
        }
    }
    int32_t ReadAt(int64_t offset, uint8_t* buffer, int32_t n) const override
    {
        // The count is what is left after offset, held between 0 and n. With 4194304 bytes, offset
        // 4194300 and n 16 the answer is 4, and an offset at or past the end gives 0. A negative
        // offset is not caught here, so callers must not pass one.
        const auto size = static_cast<int64_t>(m_bytes.size());
        const auto got = static_cast<int32_t>(std::clamp<int64_t>(size - offset, 0, n));
        if (got > 0)
            std::memcpy(buffer, m_bytes.data() + offset, static_cast<size_t>(got));
        return got;
    }
    int64_t Length() const override { return static_cast<int64_t>(m_bytes.size()); }
    std::optional<RomWrite> Write(int64_t, std::span<const uint8_t>) override
    {
        // The benchmarks only read, so a write changes nothing and gives no result.
        return std::nullopt;
    }
    std::string Name() const override { return "memory"; }
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

const HeldBytes& Held()
{
    // Made on the first call and then kept, so the four benchmark functions share one set of
    // bytes.
    static const HeldBytes held;
    return held;
}

std::unique_ptr<Workspace> MakeWorkspace(uint8_t mode)
{
    auto ws = std::make_unique<Workspace>();
    BuildModeTable(*ws);
    // SelectMode takes a place in the mode list, not a mode index, hence the conversion. The table
    // is built first, as the selection needs its records.
    SelectMode(*ws, ModeListPosition(mode), 8, 8, 0);
    return ws;
}

// The address of the next view: one line of cells further, from the start
// again before the view would pass the end.
int64_t NextView(int64_t address, int64_t step)
{
    // With a step of 16 bytes each view starts 512 bytes further on. The test leaves room for four
    // cells beyond the 1024 of the view, and address 0 starts the next round.
    address += kRows * step;
    return address + (kCells + 4) * step > static_cast<int64_t>(kBytes) ? 0 : address;
}

void BuiltInView(benchmark::State& state, uint8_t mode)
{
    auto ws = MakeWorkspace(mode);
    const int64_t step = ws->CurrentMode().BytesPerTile;
    int64_t address = 0;
    for (auto _ : state) {
        ReadTiles(*ws, Held(), static_cast<int32_t>(address), kCells);
        // These two calls make the compiler treat the pixels as used, so it cannot drop the
        // decoding whose time is wanted.
        benchmark::DoNotOptimize(ws->PixelBuffer.data());
        benchmark::ClobberMemory();
        address = NextView(address, step);
    }
}

void DefinitionView(benchmark::State& state, const TileFormat& format)
{
    auto ws = std::make_unique<Workspace>();
    const int64_t step = format.CellStep();
    std::vector<uint8_t> span;
    int64_t address = 0;
    for (auto _ : state) {
        // What the browser does: read the span once, decode from it.
        const int64_t first = std::max<int64_t>(address - format.Definition().Bytes, 0);
        // The span reaches one definition's length past the view at both ends, cut off at the
        // start of the bytes. With 16 bytes for both step and definition, address 512 gives 496 to
        // 16912, thus 16416 bytes.
        const int64_t end = address + kCells * step + format.Definition().Bytes;
        span.resize(static_cast<size_t>(end - first));
        const int32_t got = Held().ReadAt(first, span.data(), static_cast<int32_t>(span.size()));
        // Only the bytes that were really read are passed on. The decoder is told where they start
        // as well as where the first cell lies, as the two differ once address is above 0.
        format.DecodeCells(ByteView(span.data(), static_cast<size_t>(got)), first, address, kCells,
            ws->PixelBuffer.data());
        benchmark::DoNotOptimize(ws->PixelBuffer.data());
        benchmark::ClobberMemory();
        address = NextView(address, step);
    }
}

void BuiltInDecoder(benchmark::State& state, uint8_t mode)
{
    auto ws = MakeWorkspace(mode);
    // The format and the span are worked out before the loop, so that decoding alone is timed.
    const CellFormat format = ResolveCellFormat(*ws);
    const ByteRange span = CallSpan(format, 0, kCells);
    const uint8_t* bytes = Held().Bytes().data();
    for (auto _ : state) {
        DecodeCellsFromMemory(format, bytes, 0, 0, 0, kCells, ws->PixelBuffer.data());
        benchmark::ClobberMemory();
    }
    // The span serves only to turn the iterations into a rate of bytes per second.
    state.SetBytesProcessed(state.iterations() * (span.End - span.First));
}

void DefinitionDecoder(benchmark::State& state, const TileFormat& format)
{
    auto ws = std::make_unique<Workspace>();
    const ByteView bytes(Held().Bytes());
    for (auto _ : state) {
        // The decoder sees all the held bytes from offset 0, so no reading or copying is part of
        // the time.
        format.DecodeCells(bytes, 0, 0, kCells, ws->PixelBuffer.data());
        benchmark::ClobberMemory();
    }
}

class RatioReporter : public MedianReporter {
public:
    void Finalize() override
    {
        // The console reporter finishes its own output first, so that the table comes last.
        ConsoleReporter::Finalize();
        std::printf("\n%-28s %11s %11s %7s %11s %11s %7s\n", "32 x 32 view", "mode us", "defin. us",
            "ratio", "mode dec.", "defin. dec.", "ratio");
        for (const auto& [name, builtIn] : m_microseconds) {
            // Only a name that begins with "ModeView/" starts a row. The row's other three times
            // are looked up under the same mode name with their own prefixes, so the prefixes here
            // must match those registered in main.
            if (name.rfind("ModeView/", 0) != 0)
                continue;
            // 9 is the length of "ModeView/".
            const std::string mode = name.substr(9);
            const double definition = m_microseconds["DefinitionView/" + mode];
            const double builtInDecoder = m_microseconds["ModeDecoder/" + mode];
            const double definitionDecoder = m_microseconds["DefinitionDecoder/" + mode];
            // The definition's time is divided by the built-in one, so 30 us against 20 us prints
            // 1.50x, and a value above 1 means that the definition is slower.
            std::printf("%-28s %11.2f %11.2f %6.2fx %11.2f %11.2f %6.2fx\n", mode.c_str(), builtIn,
                definition, definition / builtIn, builtInDecoder, definitionDecoder,
                definitionDecoder / builtInDecoder);
        }
    }
};

struct ModeDefinition {
    // An index into the mode table, which also supplies the name shown for the mode.
    uint8_t Mode;
    const char* File;
};

// Each row gives four benchmarks in main. A file that cannot be read ends the program, so a row
// needs its file in the shipped folder.
const ModeDefinition kModeDefinitions[] = {
    { kModeGameboy, "gameboy.tileformat" },
    { kModeNes, "nes.tileformat" },
    { kModeNeoGeoPocket, "neo-geo-pocket.tileformat" },
    { kModeSnes4bpp, "snes-4bpp.tileformat" },
    { kMode1bpp, "1bpp.tileformat" },
    { kModeVirtualBoy, "virtual-boy.tileformat" },
    { kModeMegaDrive, "mega-drive.tileformat" },
    { kModeGgMsWsc, "gg-ms-wsc.tileformat" },
    { kModeSnes3bpp, "snes-3bpp.tileformat" },
    { kModeGba4bpp, "gba-4bpp.tileformat" },
    { kModeGba8bpp, "gba-8bpp.tileformat" },
    { kModeSnes8bpp, "snes-8bpp.tileformat" },
    { kModePceChar, "pce-char.tileformat" },
    { kModePceSprite, "pce-sprite.tileformat" },
};

} // namespace
} // namespace mosak

int main(int argc, char** argv)
{
    using namespace mosak;
    const std::string folder = ShippedTileFormatsFolder(argc > 0 ? argv[0] : "");
    benchmark::Initialize(&argc, argv);
    if (folder.empty()) {
        std::fprintf(stderr, "the shipped tile formats are not beside this program\n");
        return 1;
    }
    const auto names = std::make_unique<Workspace>();
    BuildModeTable(*names);
    // Each definition has its own allocation, so the pointers held by the benchmarks stay good
    // while the vector grows. The vector must live until the benchmarks have run.
    std::vector<std::unique_ptr<TileFormat>> formats;
    for (const ModeDefinition& mode : kModeDefinitions) {
        // All definitions are read before the first benchmark runs, so a refused file ends the
        // program without a partial table.
        ReadResult<TileFormat> format = ReadTileFormatFile(folder + "/" + mode.File);
        if (!format) {
            std::fprintf(stderr, "%s\n", format.Refusal().Prompt.c_str());
            return 1;
        }
        formats.push_back(std::make_unique<TileFormat>(std::move(format).Value()));
        const TileFormat* definition = formats.back().get();
        const std::string name = names->ModeTable[mode.Mode].Name;
        const uint8_t index = mode.Mode;
        // Registering only stores the function. The lambdas therefore copy the index or the
        // pointer, as the loop's variables are gone by the time they run.
        benchmark::RegisterBenchmark(("ModeView/" + name).c_str(),
            [index](benchmark::State& state) { BuiltInView(state, index); })
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("DefinitionView/" + name).c_str(),
            [definition](benchmark::State& state) { DefinitionView(state, *definition); })
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("ModeDecoder/" + name).c_str(),
            [index](benchmark::State& state) { BuiltInDecoder(state, index); })
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("DefinitionDecoder/" + name).c_str(),
            [definition](benchmark::State& state) { DefinitionDecoder(state, *definition); })
            ->Unit(benchmark::kMicrosecond);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
