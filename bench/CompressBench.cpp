// The compressed streams: decompressing 64 KiB of tile data of each kind,
// compressing it (LZ77 with its optimal parse, and the others), and scanning
// a 32 MiB file that holds 300 streams for every stream, as the browser's
// search and `compressed-find` do. Beside each, in the same run, a plain
// pass over the same bytes: a copy of the 64 KiB, and a sum of the 32 MiB;
// the bytes-per-second columns compare directly.
//
// Two files to scan. One of uncompressed 4-bit tiles whose every other
// 64 KiB is padding (zeros or FFh), as a ROM's graphics and padding are; it
// is scanned for every kind. One of random bytes, as compressed data, sound
// and code look: its Huffman candidates declare up to 16 MiB each and many
// of them decode whole from whatever bytes follow, each walked unit by unit
// to its end, so it is scanned for the LZ and run-length kinds over 32 MiB
// and for the Huffman kinds over 1 MiB only (the time grows with the square
// of the length there: more candidates, each walking further).

#include "lib/compress/Compression.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <numeric>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace mosak {
namespace {

using ByteList = std::vector<uint8_t>;

constexpr size_t kDataSize = 64 * 1024;
constexpr size_t kScanSize = size_t(32) << 20;
constexpr int kPlanted = 300;

// 4-bit tiles: areas of one colour, outlines, dithering and some noise.
ByteList TileData(size_t n, uint32_t seed)
{
    std::mt19937 rng(seed);
    ByteList d(n);
    for (size_t i = 0; i < n; ++i) {
        const size_t tile = i / 32;
        switch (tile % 4) {
        case 0:
            d[i] = uint8_t(0x11 * (tile % 16));
            break;
        case 1:
            d[i] = (i % 4 == 0) ? 0x10 : 0x00;
            break;
        case 2:
            d[i] = uint8_t(i % 2 ? 0x12 : 0x21);
            break;
        default:
            d[i] = uint8_t(rng() % 4 == 0 ? rng() : 0x33);
        }
    }
    return d;
}

const ByteList& Data()
{
    static const ByteList data = TileData(kDataSize, 1);
    return data;
}

const ByteList& Stream(CompressionKind kind)
{
    static std::vector<ByteList> streams = [] {
        std::vector<ByteList> s;
        for (const CompressionKind k : kCompressionKinds)
            s.push_back(Compress(k, Data()));
        return s;
    }();
    return streams[size_t(kind)];
}

void BM_Decompress(benchmark::State& state)
{
    const auto kind = CompressionKind(state.range(0));
    const ByteList& stream = Stream(kind);
    for (auto _ : state) {
        auto result = Decompress(stream);
        benchmark::DoNotOptimize(result);
    }
    state.SetLabel(std::string(CompressionKindWord(kind)));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kDataSize));
}
BENCHMARK(BM_Decompress)->DenseRange(0, int(kCompressionKinds.size()) - 1);

void BM_Compress(benchmark::State& state)
{
    const auto kind = CompressionKind(state.range(0));
    for (auto _ : state) {
        auto stream = Compress(kind, Data());
        benchmark::DoNotOptimize(stream);
    }
    state.SetLabel(std::string(CompressionKindWord(kind)) + ", "
        + std::to_string(Stream(kind).size()) + " bytes");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kDataSize));
}
BENCHMARK(BM_Compress)
    ->DenseRange(0, int(kCompressionKinds.size()) - 1)
    ->Unit(benchmark::kMillisecond);

// The plain pass beside them: the 64 KiB copied.
void BM_CopyData(benchmark::State& state)
{
    ByteList out(kDataSize);
    for (auto _ : state) {
        std::memcpy(out.data(), Data().data(), kDataSize);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kDataSize));
}
BENCHMARK(BM_CopyData);

enum class Filling { Tiles, Random };

// The file to scan, with streams of every kind planted at aligned offsets.
const ByteList& ScanFile(Filling filling)
{
    static std::vector<ByteList> files(2);
    ByteList& file = files[size_t(filling)];
    if (!file.empty())
        return file;
    if (filling == Filling::Tiles) {
        file = TileData(kScanSize, 5);
        for (size_t i = 0; i < kScanSize; ++i)
            if ((i >> 16) % 2 == 1)
                file[i] = (i >> 17) % 2 ? 0xFF : 0x00;
    } else {
        std::mt19937 rng(7);
        file.resize(kScanSize);
        for (uint8_t& b : file)
            b = uint8_t(rng());
    }
    const size_t step = kScanSize / kPlanted;
    for (int s = 0; s < kPlanted; ++s) {
        const auto kind = kCompressionKinds[size_t(s) % kCompressionKinds.size()];
        const ByteList stream = Compress(kind, TileData(2048 + 512 * (s % 8), uint32_t(s)));
        std::memcpy(file.data() + size_t(s) * step + 4096, stream.data(), stream.size());
    }
    return file;
}

constexpr CompressionKind kLzAndRle[]
    = { CompressionKind::Lz10, CompressionKind::Lz11, CompressionKind::Rle };
constexpr CompressionKind kHuffman[] = { CompressionKind::Huff4, CompressionKind::Huff8 };

// Arguments: the file, the kinds (0 all, 1 LZ and run-length, 2 Huffman) and
// the MiB scanned from its start.
void BM_FindStreams(benchmark::State& state)
{
    const auto filling = Filling(state.range(0));
    const std::span<const CompressionKind> kinds = state.range(1) == 0
        ? std::span<const CompressionKind>(kCompressionKinds)
        : state.range(1) == 1 ? std::span<const CompressionKind>(kLzAndRle)
                              : std::span<const CompressionKind>(kHuffman);
    const size_t length = size_t(state.range(2)) << 20;
    const std::span<const uint8_t> file = std::span(ScanFile(filling)).first(length);
    size_t found = 0;
    for (auto _ : state) {
        NoProgress none;
        const auto streams = FindCompressedStreams(file, 0, kinds, 32, 32, none);
        found = streams.size();
        benchmark::DoNotOptimize(found);
    }
    state.SetLabel(std::string(filling == Filling::Tiles ? "tiles" : "random") + ", "
        + (state.range(1) == 0        ? "all kinds"
                : state.range(1) == 1 ? "lz and rle"
                                      : "huffman")
        + ", " + std::to_string(found) + " found");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(length));
}
BENCHMARK(BM_FindStreams)
    ->Args({ int(Filling::Tiles), 0, 32 })
    ->Args({ int(Filling::Random), 0, 32 })
    ->Args({ int(Filling::Random), 1, 32 })
    ->Args({ int(Filling::Random), 2, 32 })
    ->Unit(benchmark::kMillisecond);

// The plain pass beside it: every byte of the file read once.
void BM_SumFile(benchmark::State& state)
{
    const ByteList& file = ScanFile(Filling::Tiles);
    for (auto _ : state) {
        uint64_t sum = std::accumulate(file.begin(), file.end(), uint64_t(0));
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kScanSize));
}
BENCHMARK(BM_SumFile)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace mosak

BENCHMARK_MAIN();
