// The backup before the first write of a 64 MiB ROM, as the write guard takes
// it: the folder checked, the copy made under a temporary name, written to
// disk (fsync), named and pruned. The backup folder is a temporary folder on
// the same file system as the ROM, as the user's state folder usually is.
// Each way of copying runs from the one named: a way the file system lacks
// falls through to the next, and the "way" counter says which one did the
// copy (0 clone, 1 copy_file_range, 2 read and write). The read-and-write
// copy is the slow way beside the fast ones, in the same run.

#include "lib/core/Backup.h"

#include "bench/BenchFolder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>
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
        const fs::path path = m_dir / "rom.gba";
        WriteRandomFile(path, static_cast<size_t>(kFileSize));
        Handle = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (Handle < 0) {
            std::perror("open");
            std::exit(1);
        }
        Folder = (m_dir / "state" / "mosak" / "backups").string();
    }
    ~BenchRom() { ::close(Handle); }

    int Handle = -1;
    std::string Folder;

private:
    BenchFolder m_folder;
    const fs::path& m_dir = m_folder.Path();
};

BenchRom& Rom()
{
    static BenchRom rom;
    return rom;
}

// Backs the file up again and again by the way state names first, each copy
// removed outside the timing; the way the copies took is a counter.
void BackUpRepeatedly(
    benchmark::State& state, int handle, const char* name, const std::string& folder)
{
    const auto first = static_cast<CopyWay>(state.range(0));
    CopyWay used = first;
    for (auto _ : state) {
        const BackupResult result = BackUpFile(handle, name, folder, std::time(nullptr), first);
        if (!result) {
            state.SkipWithError(result.Reason.c_str());
            break;
        }
        used = result.Way;
        state.PauseTiming();
        fs::remove(result.Path);
        state.ResumeTiming();
    }
    state.counters["way"] = static_cast<double>(static_cast<int>(used));
}

// Each way of copying as the first one tried.
void EveryCopyWay(benchmark::internal::Benchmark* bench)
{
    bench->ArgName("first")
        ->Arg(static_cast<int>(CopyWay::Clone))
        ->Arg(static_cast<int>(CopyWay::CopyRange))
        ->Arg(static_cast<int>(CopyWay::ReadWrite));
}

void BM_BackUp64MiB(benchmark::State& state)
{
    BenchRom& rom = Rom();
    BackUpRepeatedly(state, rom.Handle, "rom.gba", rom.Folder);
    state.SetBytesProcessed(state.iterations() * kFileSize);
}
BENCHMARK(BM_BackUp64MiB)->Apply(EveryCopyWay)->Unit(benchmark::kMillisecond)->UseRealTime();

// A 2 GiB file that holds 8 KiB of data, the rest holes (a ROM image padded
// by a tool that leaves holes), backed up by each way; beside it the copy in
// full that a copy of every byte makes, holes written out as zeros.
constexpr int64_t kSparseSize = 2LL << 30;

class SparseRom {
public:
    SparseRom()
    {
        const fs::path path = m_folder.Path() / "sparse.gba";
        Handle = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const std::vector<char> data(4096, 'x');
        if (Handle < 0 || ::ftruncate(Handle, kSparseSize) != 0
            || ::pwrite(Handle, data.data(), data.size(), 0) != 4096
            || ::pwrite(Handle, data.data(), data.size(), kSparseSize - 4096) != 4096) {
            std::perror("sparse file");
            std::exit(1);
        }
        Folder = (m_folder.Path() / "state" / "mosak" / "backups").string();
    }
    ~SparseRom() { ::close(Handle); }

    int Handle = -1;
    std::string Folder;

private:
    BenchFolder m_folder;
};

SparseRom& Sparse()
{
    static SparseRom rom;
    return rom;
}

void BM_BackUpSparse2GiB(benchmark::State& state)
{
    SparseRom& rom = Sparse();
    BackUpRepeatedly(state, rom.Handle, "sparse.gba", rom.Folder);
}
BENCHMARK(BM_BackUpSparse2GiB)->Apply(EveryCopyWay)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every byte through copy_file_range and onto the disk: 2 GiB written.
void BM_CopySparse2GiBInFull(benchmark::State& state)
{
    SparseRom& rom = Sparse();
    fs::create_directories(rom.Folder);
    const std::string copy = rom.Folder + "/full-copy";
    for (auto _ : state) {
        const int to = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        loff_t in = 0;
        loff_t out = 0;
        while (to >= 0
            && in<kSparseSize&& ::copy_file_range(rom.Handle, &in, to, &out,
                static_cast<size_t>(std::min(kSparseSize - in, int64_t(1) << 30)), 0)> 0) { }
        if (to < 0 || in < kSparseSize || ::fsync(to) != 0) {
            state.SkipWithError("the full copy failed");
            break;
        }
        ::close(to);
        state.PauseTiming();
        fs::remove(copy);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CopySparse2GiBInFull)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
} // namespace mosak

BENCHMARK_MAIN();
