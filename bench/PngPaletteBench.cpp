// Taking the palette out of a 2 MiB palette PNG whose image data is split into
// many IDAT chunks, as image programs write large files: the reader walks the
// chunks and skips their data without inflating it. Beside it, in the same
// run, the cost of merely fetching that file one byte per read call, which is
// what a reader stepping through the image data byte by byte would pay at
// least; and the bare read of the whole file, the floor of the file path.
// Then the palette of an 80 MiB PNG, as a whole ROM's sheet is, beside
// opening it and reading it up to the end of its palette, the floor for any
// reader that must find the palette.

#include "lib/core/FileAccess.h"
#include "lib/core/FileBytes.h"
#include "lib/palette/cPng.h"

#include "bench/BenchFolder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace mosak {
namespace {

namespace fs = std::filesystem;

constexpr size_t kFileSize = size_t { 2 } << 20;
constexpr size_t kLargeFileSize = size_t { 80 } << 20;
constexpr size_t kIdatSize = 8 << 10;

void PutBigEndian(Bytes& bytes, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<uint8_t>(value >> shift));
}

// CRCs are left 0: the reader does not check them.
void PutChunk(Bytes& bytes, const char* type, const Bytes& data)
{
    PutBigEndian(bytes, static_cast<uint32_t>(data.size()));
    bytes.insert(bytes.end(), type, type + 4);
    bytes.insert(bytes.end(), data.begin(), data.end());
    PutBigEndian(bytes, 0);
}

Bytes MakePng(size_t fileSize)
{
    Bytes png = { 137, 80, 78, 71, 13, 10, 26, 10 };
    Bytes header;
    PutBigEndian(header, 2048);
    PutBigEndian(header, 1024);
    for (const uint8_t b : { 8, 3, 0, 0, 0 })
        header.push_back(b);
    PutChunk(png, "IHDR", header);
    Bytes palette(768);
    for (size_t i = 0; i < palette.size(); ++i)
        palette[i] = static_cast<uint8_t>(i * 7);
    PutChunk(png, "PLTE", palette);
    std::mt19937 random(1);
    bool first = true;
    while (png.size() + kIdatSize + 24 < fileSize) {
        Bytes data(kIdatSize);
        for (uint8_t& byte : data)
            byte = static_cast<uint8_t>(random());
        if (first)
            data[0] = 0x78;
        first = false;
        PutChunk(png, "IDAT", data);
    }
    PutChunk(png, "IEND", {});
    return png;
}

class BenchPng {
public:
    BenchPng()
        : Data(MakePng(kFileSize))
    {
        Path = (m_dir / "image.png").string();
        std::ofstream(Path, std::ios::binary)
            .write(reinterpret_cast<const char*>(Data.data()),
                static_cast<std::streamsize>(Data.size()));
        if (ReadPngBytes(Data).Code != kPngRead) {
            std::fprintf(stderr, "the generated PNG does not read\n");
            std::exit(1);
        }
    }
    ~BenchPng() { }

    Bytes Data;
    std::string Path;

private:
    BenchFolder m_folder;
    const fs::path& m_dir = m_folder.Path();
};

const BenchPng& Png()
{
    static const BenchPng png;
    return png;
}

// The large file is written and dropped from memory; the palette ends 8 +
// 25 + 780 bytes in.
class LargePng {
public:
    LargePng()
    {
        const Bytes data = MakePng(kLargeFileSize);
        Size = data.size();
        Path = (m_dir / "large.png").string();
        std::ofstream(Path, std::ios::binary)
            .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(Size));
    }

    static constexpr int32_t kPaletteEnd = 8 + 25 + 780;
    size_t Size = 0;
    std::string Path;

private:
    BenchFolder m_folder;
    const fs::path& m_dir = m_folder.Path();
};

const LargePng& Large()
{
    static const LargePng png;
    return png;
}

void BM_ReadLargePngFile(benchmark::State& state)
{
    cPng reader;
    for (auto _ : state) {
        if (reader.ReadPngFile(Large().Path) != kPngRead || reader.ClrTableSize() != 256)
            state.SkipWithError("the file did not read");
        benchmark::DoNotOptimize(reader.ColorTable(1));
    }
}
BENCHMARK(BM_ReadLargePngFile)->Unit(benchmark::kMicrosecond);

void BM_ReadLargeUpToPalette(benchmark::State& state)
{
    Bytes head(LargePng::kPaletteEnd);
    for (auto _ : state) {
        const int16_t handle = OpenForAccess(Large().Path, AccessMode::Read);
        if (ReadAt(handle, 0, head.data(), LargePng::kPaletteEnd) != LargePng::kPaletteEnd)
            state.SkipWithError("the file did not read");
        CloseFile(handle);
        benchmark::DoNotOptimize(head.data());
    }
}
BENCHMARK(BM_ReadLargeUpToPalette)->Unit(benchmark::kMicrosecond);

void BM_ReadPngBytes(benchmark::State& state)
{
    const Bytes& data = Png().Data;
    for (auto _ : state) {
        const PngReadResult read = ReadPngBytes(data);
        benchmark::DoNotOptimize(read.Info.ColorTable.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_ReadPngBytes)->Unit(benchmark::kMillisecond);

void BM_ReadPngFile(benchmark::State& state)
{
    cPng reader;
    for (auto _ : state) {
        if (reader.ReadPngFile(Png().Path) != kPngRead || reader.ClrTableSize() != 256)
            state.SkipWithError("the file did not read");
        benchmark::DoNotOptimize(reader.ColorTable(1));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Png().Data.size()));
}
BENCHMARK(BM_ReadPngFile)->Unit(benchmark::kMillisecond);

void BM_ReadWholeFileOnly(benchmark::State& state)
{
    for (auto _ : state) {
        const FileContents file = ReadFileBytes(Png().Path, kFileSize);
        benchmark::DoNotOptimize(file.Data.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Png().Data.size()));
}
BENCHMARK(BM_ReadWholeFileOnly)->Unit(benchmark::kMillisecond);

void BM_FetchFileByteByByte(benchmark::State& state)
{
    for (auto _ : state) {
        const int16_t handle = OpenForAccess(Png().Path, AccessMode::Read);
        uint8_t byte = 0;
        unsigned sum = 0;
        while (ReadBytes(handle, &byte, 1) == 1)
            sum += byte;
        CloseFile(handle);
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Png().Data.size()));
}
// A pass takes seconds; one is enough to measure it.
BENCHMARK(BM_FetchFileByteByByte)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace mosak

BENCHMARK_MAIN();
