// The command line on whole ROMs, run in-process through the same entry as
// mosak-cli, each beside its floor in the same run:
// - encode of the sheets decode wrote for a 32 MiB ROM, at 8 bits a pixel
//   (524,288 tiles, 2048 x 16384 pixels) and at 4 (1,048,576 tiles, 2048 x
//   32768 pixels), against inflating that PNG with libpng a band at a time,
//   packing its pixels into the mode's bytes and writing them in 1 MiB
//   pieces: what no encoder of a PNG can skip;
// - gb-checksum --fix of a 64 MiB ROM (the report, both checksums and the
//   report after) against one read of the file summed.

#include "cli/CliRunner.h"
#include "lib/core/FileAccess.h"
#include "lib/navigation/GameboyChecksum.h"

#include "bench/BenchFolder.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace mosak {
namespace {

namespace fs = std::filesystem;

constexpr int64_t kSheetRomSize = 32LL << 20;
constexpr int64_t kChecksumRomSize = 64LL << 20;

int Cli(const std::vector<std::string>& args)
{
    std::ostringstream out;
    std::ostringstream err;
    const int status = cli::RunCli(args, out, err);
    if (status != 0)
        std::fprintf(stderr, "mosak-cli %s: %s\n", args[0].c_str(), err.str().c_str());
    return status;
}

class BenchFiles {
public:
    BenchFiles()
    {
        // The journals and backups of the writes stay in the bench's folder.
        ::setenv("XDG_STATE_HOME", (m_dir / "state").c_str(), 1);
        WriteRandomFile(SheetRom(), static_cast<size_t>(kSheetRomSize));
        WriteRandomFile(ChecksumRom(), static_cast<size_t>(kChecksumRomSize));
        for (const int depth : { 8, 4 })
            if (Cli({ "decode", SheetRom(), "--mode", depth == 8 ? "gba8" : "gba4", "--offset", "0",
                    "--count", std::to_string(kSheetRomSize * 8 / 64 / depth), "--columns", "256",
                    "--out", Sheet(depth) })
                != 0)
                std::exit(1);
    }
    std::string SheetRom() const { return (m_dir / "sheet.bin").string(); }
    std::string Sheet(int depth) const
    {
        return (m_dir / ("sheet" + std::to_string(depth) + ".png")).string();
    }
    std::string ChecksumRom() const { return (m_dir / "rom.gb").string(); }
    std::string FloorRom() const { return (m_dir / "floor.bin").string(); }

private:
    BenchFolder m_folder;
    const fs::path& m_dir = m_folder.Path();
};

const BenchFiles& Files()
{
    static const BenchFiles files;
    return files;
}

void BM_EncodeSheet(benchmark::State& state, const char* mode, int depth)
{
    const BenchFiles& files = Files();
    for (auto _ : state)
        if (Cli({ "encode", files.SheetRom(), "--mode", mode, "--offset", "0", "--in",
                files.Sheet(depth) })
            != 0)
            state.SkipWithError("encode failed");
    state.SetBytesProcessed(state.iterations() * kSheetRomSize);
}
BENCHMARK_CAPTURE(BM_EncodeSheet, gba8, "gba8", 8)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_EncodeSheet, snes8, "snes8", 8)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_EncodeSheet, gba4, "gba4", 4)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_EncodeSheet, snes4, "snes4", 4)->Unit(benchmark::kMillisecond)->Iterations(1);

// libpng's longjmp lands here; nothing in this frame has a destructor.
bool InflateAndPack(FILE* file, int fd, int depth, uint8_t* band, uint8_t* out, size_t outSize)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    const auto width = static_cast<int>(png_get_image_width(png, info));
    const auto height = static_cast<int>(png_get_image_height(png, info));
    const int columns = width / 8;
    size_t filled = 0;
    int64_t written = 0;
    for (int top = 0; top < height; top += 8) {
        for (int y = 0; y < 8; ++y)
            png_read_row(png, band + static_cast<size_t>(y) * width, nullptr);
        // GBA 8bpp: a tile's rows of 8 bytes; 4bpp: of 4 bytes, the even
        // pixel in the low nibble.
        for (int column = 0; column < columns; ++column)
            for (int y = 0; y < 8; ++y) {
                const uint8_t* p = band + static_cast<size_t>(y) * width + column * 8;
                if (depth == 8) {
                    std::memcpy(out + filled, p, 8);
                    filled += 8;
                    continue;
                }
                for (int k = 0; k < 4; ++k)
                    out[filled++] = static_cast<uint8_t>((p[2 * k] & 15) | (p[2 * k + 1] << 4));
            }
        if (filled + static_cast<size_t>(columns) * 8 * depth > outSize || top + 8 >= height) {
            if (::pwrite(fd, out, filled, written) != static_cast<ssize_t>(filled)) {
                png_destroy_read_struct(&png, &info, nullptr);
                return false;
            }
            written += static_cast<int64_t>(filled);
            filled = 0;
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

void BM_EncodeFloor(benchmark::State& state, int depth)
{
    const BenchFiles& files = Files();
    std::vector<uint8_t> band(2048 * 8);
    std::vector<uint8_t> out(1 << 20);
    for (auto _ : state) {
        FILE* file = std::fopen(files.Sheet(depth).c_str(), "rb");
        const int fd = ::open(files.FloorRom().c_str(), O_WRONLY | O_CREAT, 0600);
        if (!file || fd < 0
            || !InflateAndPack(file, fd, depth, band.data(), out.data(), out.size()))
            state.SkipWithError("the floor failed");
        if (file)
            std::fclose(file);
        if (fd >= 0)
            ::close(fd);
    }
    state.SetBytesProcessed(state.iterations() * kSheetRomSize);
}
BENCHMARK_CAPTURE(BM_EncodeFloor, 8bpp, 8)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_EncodeFloor, 4bpp, 4)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ChecksumFix(benchmark::State& state)
{
    const BenchFiles& files = Files();
    for (auto _ : state)
        if (Cli({ "gb-checksum", files.ChecksumRom(), "--fix" }) != 0)
            state.SkipWithError("gb-checksum --fix failed");
    state.SetBytesProcessed(state.iterations() * kChecksumRomSize);
}
BENCHMARK(BM_ChecksumFix)->Unit(benchmark::kMillisecond);

void BM_ChecksumReadAndSum(benchmark::State& state)
{
    const BenchFiles& files = Files();
    for (auto _ : state) {
        const int16_t handle = OpenForAccess(files.ChecksumRom(), AccessMode::Read);
        benchmark::DoNotOptimize(GlobalChecksumOfFile(handle, kChecksumRomSize));
        CloseFile(handle);
    }
    state.SetBytesProcessed(state.iterations() * kChecksumRomSize);
}
BENCHMARK(BM_ChecksumReadAndSum)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace mosak

BENCHMARK_MAIN();
