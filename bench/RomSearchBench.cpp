// Finding a tile (four variants) and a 16-colour palette in a 64 MiB ROM, as
// the find-tile window and the colour-set tool's search do: blocks of 1 MiB
// read through the open handle, candidates found by memchr on a telling byte
// or by the substring search, or by quick tests of two positions for the NES
// bytes that match several master palette entries. The planted tiles and
// palettes lie near the end, so the whole file is read.
//
// Two files: random bytes, and one whose every other 64 KiB is zeros, as
// ROMs padded with zeros are; a tile with a blank top half and a palette that
// starts with black, as sprites and palettes do, begin with the padding's
// bytes. Beside them, in the same run, the way without blocks: the tile's
// bytes read at each offset with one read call, over the first 1 MiB only,
// since the whole file would take minutes that way; the bytes-per-second
// columns compare directly.

#include "lib/core/FileAccess.h"
#include "lib/core/Workspace.h"
#include "lib/navigation/RomSearch.h"
#include "lib/palette/RomPalette.h"
#include "lib/tiles/ModeTable.h"
#include "lib/tiles/TileCodec.h"

#include "bench/BenchFolder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace mosak {
namespace {

namespace fs = std::filesystem;

constexpr int64_t kFileSize = 64LL << 20;
constexpr int64_t kPerOffsetSize = 1LL << 20;

// Each format's palette at its own place.
constexpr int32_t PaletteAt(uint8_t format)
{
    return static_cast<int32_t>(kFileSize - 3001 - 100 * format);
}

// A tile drawn all over, or one whose top half is blank, as sprites often
// are: in "Snes 4bpp" its bytes then start with zeros, the padding's bytes.
std::array<uint8_t, 64> Tile(bool blankTop = false)
{
    std::array<uint8_t, 64> pixels {};
    for (size_t i = blankTop ? 32 : 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint8_t>((i * 7 + i / 8) % 16);
    return pixels;
}

// Where each tile is planted.
constexpr int32_t TileAt(bool blankTop)
{
    return static_cast<int32_t>(kFileSize - 1001 - 200 * blankTop);
}

// Black first, as a palette's transparent colour usually is.
std::vector<Color> Palette16()
{
    std::vector<Color> colors;
    colors.push_back(kBlack);
    for (int i = 1; i < 16; ++i)
        colors.push_back(MakeColor(i * 16, 255 - i * 16, (i * 40) % 256));
    return colors;
}

enum class Filling { Random, Padded };

// A generated ROM in a private temporary folder, removed at exit, open in a
// workspace in "Snes 4bpp" with the tile and the palette of every format
// planted.
class BenchRom {
public:
    explicit BenchRom(Filling filling)
    {
        InitDefaults(*Ws);
        SelectMode(*Ws, ModeListPosition(kModeSnes4bpp), 8, 8, 0);
        std::vector<uint8_t> bytes(static_cast<size_t>(kFileSize));
        std::mt19937 random(64);
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = filling == Filling::Padded && (i >> 16) % 2 == 1
                ? 0
                : static_cast<uint8_t>(random());
        for (const bool blankTop : { false, true }) {
            const EncodedTile tile = EncodeTile(*Ws, Tile(blankTop), TileAt(blankTop));
            for (int i = 0; i < tile.Count; ++i)
                bytes[static_cast<size_t>(tile.Offsets[i])] = tile.Bytes[static_cast<size_t>(i)];
        }
        for (uint8_t format = 0; format < 3; ++format) {
            const Bytes stored = StoredPaletteBytes(Ws->NesPalette, format, Palette16(), {});
            std::copy(stored.begin(), stored.end(), bytes.begin() + PaletteAt(format));
        }
        const fs::path path = m_dir / "rom.bin";
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
        Ws->RomHandle = OpenForAccess(path.string(), AccessMode::Read);
        if (Ws->RomHandle < 0) {
            std::fprintf(stderr, "cannot open the generated file\n");
            std::exit(1);
        }
        Ws->RomSize = static_cast<int32_t>(kFileSize);
        Ws->RomOpen = VbTrue;
    }
    ~BenchRom() { CloseFile(Ws->RomHandle); }

    std::unique_ptr<Workspace> Ws = std::make_unique<Workspace>();

private:
    BenchFolder m_folder;
    const fs::path& m_dir = m_folder.Path();
};

BenchRom& Rom(Filling filling)
{
    static BenchRom random(Filling::Random);
    static BenchRom padded(Filling::Padded);
    return filling == Filling::Random ? random : padded;
}

void BM_FindTileFourVariants(benchmark::State& state)
{
    const Workspace& ws = *Rom(static_cast<Filling>(state.range(0))).Ws;
    const bool blankTop = state.range(1) != 0;
    for (auto _ : state) {
        const ReadResult<TileSearch> search = FindTileInRom(ws, Tile(blankTop));
        if (!search
            || std::none_of(search->Found.begin(), search->Found.end(),
                [&](const TileFind& find) { return find.Offset == TileAt(blankTop); })) {
            state.SkipWithError("the planted tile was not found");
            return;
        }
        benchmark::DoNotOptimize(search->Found.data());
    }
    state.SetBytesProcessed(state.iterations() * kFileSize);
}
BENCHMARK(BM_FindTileFourVariants)
    ->ArgNames({ "padded", "blanktop" })
    ->ArgsProduct({ { 0, 1 }, { 0, 1 } })
    ->Unit(benchmark::kMillisecond);

// One read call per offset for the tile's 32 bytes, then the four variants
// compared: the search without blocks.
void BM_FindTileReadPerOffset(benchmark::State& state)
{
    const Workspace& ws = *Rom(Filling::Random).Ws;
    std::array<EncodedTile, 4> variants;
    for (int v = 0; v < 4; ++v)
        variants[static_cast<size_t>(v)]
            = EncodeTile(ws, VariantPixels(Tile(), static_cast<TileVariant>(v)), 0);
    const size_t length = static_cast<size_t>(variants[0].Count);
    for (auto _ : state) {
        int found = 0;
        uint8_t bytes[64];
        for (int64_t offset = 0; offset < kPerOffsetSize; ++offset) {
            if (ReadAt(ws.RomHandle, offset, bytes, static_cast<int32_t>(length))
                != static_cast<int32_t>(length))
                break;
            for (const EncodedTile& variant : variants)
                found += std::memcmp(bytes, variant.Bytes.data(), length) == 0;
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetBytesProcessed(state.iterations() * kPerOffsetSize);
}
BENCHMARK(BM_FindTileReadPerOffset)->Unit(benchmark::kMillisecond);

// Formats 0 "15 bpc RGB", 1 "15 bpc BGR (SNES)", 2 "6 bpc NES".
void BM_FindPalette16(benchmark::State& state)
{
    const Workspace& ws = *Rom(static_cast<Filling>(state.range(1))).Ws;
    const auto format = static_cast<uint8_t>(state.range(0));
    const std::vector<Color> colors = Palette16();
    for (auto _ : state) {
        const ReadResult<PaletteSearch> search = FindPaletteInRom(ws, colors, format);
        if (!search
            || std::find(search->Found.begin(), search->Found.end(), PaletteAt(format))
                == search->Found.end()) {
            state.SkipWithError("the planted palette was not found");
            return;
        }
        benchmark::DoNotOptimize(search->Found.data());
    }
    state.SetBytesProcessed(state.iterations() * kFileSize);
}
BENCHMARK(BM_FindPalette16)
    ->ArgNames({ "format", "padded" })
    ->ArgsProduct({ { 0, 1, 2 }, { 0, 1 } })
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace mosak

BENCHMARK_MAIN();
