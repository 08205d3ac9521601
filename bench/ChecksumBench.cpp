// The global checksum of a 64 MiB ROM as the file-info window computes it:
// positioned reads of large blocks through the open handle, summed 16 bytes
// at a time. Beside it, in the same run, the byte-at-a-time reading (one read
// call per byte) that the block reads replace, over the first 1 MiB only,
// since the whole file would take minutes that way; the bytes-per-second
// columns of the two compare directly.

#include "lib/core/FileAccess.h"
#include "lib/navigation/GameboyChecksum.h"

#include "bench/BenchFolder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace mosak {
namespace {

namespace fs = std::filesystem;

constexpr int64_t kFileSize = 64LL << 20;
constexpr int64_t kByteByByteSize = 1LL << 20;

// The generated ROM, made once in a private temporary folder and removed at exit.
class BenchRom {
public:
    BenchRom()
    {
        const fs::path path = m_dir / "rom.gb";
        WriteRandomFile(path, static_cast<size_t>(kFileSize));
        Handle = OpenForAccess(path.string(), AccessMode::Read);
        if (Handle < 0) {
            std::fprintf(stderr, "cannot open the generated file\n");
            std::exit(1);
        }
    }
    ~BenchRom() { CloseFile(Handle); }

    int16_t Handle = -1;

private:
    BenchFolder m_folder;
    const fs::path& m_dir = m_folder.Path();
};

BenchRom& Rom()
{
    static BenchRom rom;
    return rom;
}

void BM_ChecksumBlockReads(benchmark::State& state)
{
    const int16_t handle = Rom().Handle;
    int steps = 0;
    const ChecksumProgressCallback progress = [&](const ChecksumProgress&) { ++steps; };
    for (auto _ : state) {
        const std::optional<uint16_t> sum = GlobalChecksumOfFile(handle, kFileSize, progress);
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * kFileSize);
    state.counters["progress_steps"]
        = benchmark::Counter(static_cast<double>(steps) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ChecksumBlockReads)->Unit(benchmark::kMillisecond);

void BM_ChecksumByteByByte(benchmark::State& state)
{
    const int16_t handle = Rom().Handle;
    for (auto _ : state) {
        Seek(handle, 0, SeekFromStart);
        uint32_t sum = 0;
        uint8_t byte = 0;
        for (int64_t offset = 0; offset < kByteByByteSize; ++offset) {
            ReadBytes(handle, &byte, 1);
            if (offset != kGlobalChecksumOffset && offset != kGlobalChecksumOffset + 1)
                sum += byte;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * kByteByByteSize);
}
BENCHMARK(BM_ChecksumByteByByte)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace mosak

BENCHMARK_MAIN();
