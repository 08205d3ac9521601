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

void BM_BackUp64MiB(benchmark::State& state)
{
    const auto first = static_cast<CopyWay>(state.range(0));
    BenchRom& rom = Rom();
    CopyWay used = first;
    for (auto _ : state) {
        const BackupResult result
            = BackUpFile(rom.Handle, "rom.gba", rom.Folder, std::time(nullptr), first);
        if (!result) {
            state.SkipWithError(result.Reason.c_str());
            break;
        }
        used = result.Way;
        state.PauseTiming();
        fs::remove(result.Path);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * kFileSize);
    state.counters["way"] = static_cast<double>(static_cast<int>(used));
}
BENCHMARK(BM_BackUp64MiB)
    ->ArgName("first")
    ->Arg(static_cast<int>(CopyWay::Clone))
    ->Arg(static_cast<int>(CopyWay::CopyRange))
    ->Arg(static_cast<int>(CopyWay::ReadWrite))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
} // namespace mosak

BENCHMARK_MAIN();
