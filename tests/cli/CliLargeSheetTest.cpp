// Sheets of whole ROMs: larger than image libraries agree to hold in memory
// (Qt's reader stops at 128 MiB of pixels), yet encode must take back what
// decode writes. The sheet is made here byte by byte after the PNG
// specification, its image data deflated by zlib, so that a sheet of more
// than 128 MiB of pixels takes a few hundred kilobytes on disk.
#include "lib/core/Workspace.h"
#include "tests/cli/CliTestSupport.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace mosak::cli {
namespace {

using namespace mosak::cli::testing;

constexpr int kWidth = 65528;
constexpr int kHeight = 2064; // 135,249,792 pixels, one byte each

void PutBigEndian(Bytes& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

void PutChunk(Bytes& out, const char* type, const Bytes& data)
{
    PutBigEndian(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = ::crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
    PutBigEndian(out, static_cast<uint32_t>(crc));
}

// Pixel values 0 to 3 in the first band, 0 everywhere else.
uint8_t PixelAt(int x, int y)
{
    return y < 8 ? static_cast<uint8_t>((x * 7 + y * 3 + x / 8) % 4) : 0;
}

// An indexed PNG, 8 bits a pixel, filter type 0 on every row, whose palette
// is the first four colours of the start-up palette.
Bytes LargeSheet(const std::array<Color, 256>& palette)
{
    Bytes png = { 137, 80, 78, 71, 13, 10, 26, 10 };
    Bytes header;
    PutBigEndian(header, kWidth);
    PutBigEndian(header, kHeight);
    for (const uint8_t b : { 8, 3, 0, 0, 0 })
        header.push_back(b);
    PutChunk(png, "IHDR", header);
    Bytes colors;
    for (int i = 0; i < 4; ++i)
        for (const int channel :
            { RedOf(palette[static_cast<size_t>(i)]), GreenOf(palette[static_cast<size_t>(i)]),
                BlueOf(palette[static_cast<size_t>(i)]) })
            colors.push_back(static_cast<uint8_t>(channel));
    PutChunk(png, "PLTE", colors);

    z_stream stream {};
    EXPECT_EQ(deflateInit2(&stream, 1, Z_DEFLATED, 15, 8, Z_RLE), Z_OK);
    Bytes row(kWidth + 1);
    Bytes compressed;
    Bytes out(1 << 16);
    for (int y = 0; y < kHeight; ++y) {
        row[0] = 0;
        for (int x = 0; x < kWidth; ++x)
            row[static_cast<size_t>(x) + 1] = PixelAt(x, y);
        stream.next_in = row.data();
        stream.avail_in = static_cast<uInt>(row.size());
        const int flush = y + 1 == kHeight ? Z_FINISH : Z_NO_FLUSH;
        do {
            stream.next_out = out.data();
            stream.avail_out = static_cast<uInt>(out.size());
            deflate(&stream, flush);
            compressed.insert(
                compressed.end(), out.data(), out.data() + (out.size() - stream.avail_out));
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    PutChunk(png, "IDAT", compressed);
    PutChunk(png, "IEND", {});
    return png;
}

// Tile k of the first band as "Gameboy" stores it: per row, the low bits of
// its pixels, then the high bits, leftmost pixel in the top bit.
Bytes GameboyTile(int k)
{
    Bytes tile;
    for (int r = 0; r < 8; ++r) {
        uint8_t low = 0;
        uint8_t high = 0;
        for (int c = 0; c < 8; ++c) {
            const uint8_t pixel = PixelAt(8 * k + c, r);
            low = static_cast<uint8_t>(low | ((pixel & 1) << (7 - c)));
            high = static_cast<uint8_t>(high | (((pixel >> 1) & 1) << (7 - c)));
        }
        tile.push_back(low);
        tile.push_back(high);
    }
    return tile;
}

class CliLargeSheet : public CliRun { };

TEST_F(CliLargeSheet, EncodeReadsASheetLargerThanImageLibrariesHold)
{
    const auto ws = std::make_unique<Workspace>();
    InitDefaults(*ws);
    const fs::path png = Path("whole-rom.png");
    WriteFile(png, LargeSheet(ws->Palette));
    const fs::path rom = Path("rom.gb");
    const Bytes original = RandomBytes(512, 31);
    WriteFile(rom, original);
    const RunResult result = Run({ "encode", rom.string(), "--mode", "gb", "--offset", "16",
        "--count", "20", "--in", png.string() });
    ASSERT_EQ(result.Status, 0) << result.Err;
    EXPECT_EQ(result.Out, "wrote 20 tiles (320 bytes) at offset 16\n");
    Bytes expected = original;
    for (int k = 0; k < 20; ++k) {
        const Bytes tile = GameboyTile(k);
        std::copy(tile.begin(), tile.end(), expected.begin() + 16 + 16 * k);
    }
    EXPECT_EQ(FirstDifference(ReadFile(rom), expected), "");
}

} // namespace
} // namespace mosak::cli
