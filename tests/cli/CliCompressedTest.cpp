/*
 * Checks decode and encode when --compressed points them at an LZ77 stream inside a ROM, where
 * --offset then counts in the decompressed bytes. MakeRom plants a stream at kStreamAt among
 * random bytes and keeps the result in Original, so a test calls it before comparing the file on
 * disk with that copy. New tiles reach encode as a PNG from ImageOf, and StreamInRom unpacks the
 * outcome with the decoder of the test support.
 */
#include "tests/cli/CliTestSupport.h"
#include "tests/support/Lz77Streams.h"

#include <regex>

namespace mosak::cli {
namespace {

using namespace mosak::cli::testing;
using mosak::testing::DecodeLz77;
using mosak::testing::Lz77OfLiterals;
using mosak::testing::Lz77OfRun;

// The tests pass this offset as 0x200 or 512, so changing it means changing their arguments too.
constexpr size_t kStreamAt = 0x200;

// Two GBA 8bpp tiles, a byte a pixel, of palette indices 0 to 15.
Bytes TwoTiles()
{
    // Byte i is (5i + 3) mod 16, so the data starts 3, 8, 13, 2 and goes through all 16 indices
    // before it repeats.
    Bytes data(128);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>((i * 5 + 3) % 16);
    return data;
}

// Builds the line that --text prints for one 8bpp tile: 64 decimal numbers with single spaces
// between them. The caller makes sure that bytes holds 64 values from first on.
std::string PixelLine(const Bytes& bytes, size_t first)
{
    std::string line;
    for (size_t i = first; i < first + 64; ++i)
        line += (i > first ? " " : "") + std::to_string(bytes[i]);
    return line;
}

class CliCompressed : public CliRun {
protected:
    // Random bytes with the stream at kStreamAt.
    void MakeRom(const Bytes& stream)
    {
        // Original receives the stream as well, so it equals the whole file as written. The stream
        // must fit in the 3584 bytes from kStreamAt to the end.
        Original = RandomBytes(4096, 21);
        std::copy(stream.begin(), stream.end(), Original.begin() + kStreamAt);
        WriteFile(Rom, Original);
    }

    std::optional<Bytes> StreamInRom(size_t* used = nullptr) const
    {
        // The decoder gets the rest of the file, because the stream itself tells where it ends;
        // used receives the number of bytes it took.
        const Bytes file = ReadFile(Rom);
        return DecodeLz77(Bytes(file.begin() + kStreamAt, file.end()), used);
    }

    // An image of the tiles, made by decoding them from a plain file.
    fs::path ImageOf(const Bytes& tiles, const std::string& name)
    {
        const fs::path plain = Path(name + ".bin");
        WriteFile(plain, tiles);
        const fs::path png = Path(name + ".png");
        // The tile count is the size divided by 64, so 128 bytes give two tiles. A failed decode
        // marks the test as failed but still returns the path.
        const RunResult decoded = Run({ "decode", plain.string(), "--mode", "gba8", "--offset", "0",
            "--count", std::to_string(tiles.size() / 64), "--out", png.string() });
        EXPECT_EQ(decoded.Status, 0) << decoded.Err;
        return png;
    }

    // This initialiser runs before SetUp, so Path has to work as soon as the base class is
    // constructed.
    fs::path Rom = Path("rom.gba");
    Bytes Original;
};

TEST_F(CliCompressed, DecodeReadsTheDecompressedBytesFromTheOffsetInThem)
{
    MakeRom(Lz77OfLiterals(TwoTiles()));
    // 64 is the start of the second tile in the decompressed data, not a place in the ROM. Without
    // --count one tile is printed.
    const RunResult result = Run({ "decode", Rom.string(), "--mode", "gba8", "--offset", "64",
        "--compressed", "0x200", "--text" });
    ASSERT_EQ(result.Status, 0) << result.Err;
    EXPECT_EQ(SplitLines(result.Out), std::vector<std::string> { PixelLine(TwoTiles(), 64) });
}

TEST_F(CliCompressed, EncodeWritesTheStreamBackInItsPlace)
{
    MakeRom(Lz77OfLiterals(TwoTiles()));
    Bytes tile(64);
    for (size_t i = 0; i < tile.size(); ++i)
        tile[i] = static_cast<uint8_t>(15 - i % 16);
    const fs::path png = ImageOf(tile, "tile");
    const RunResult result = Run({ "encode", Rom.string(), "--mode", "gba8", "--offset", "64",
        "--in", png.string(), "--compressed", "512" });
    ASSERT_EQ(result.Status, 0) << result.Err;
    // The first tile has to come through the repacking unchanged, as encode was given the second
    // one alone.
    Bytes expected = TwoTiles();
    std::copy(tile.begin(), tile.end(), expected.begin() + 64);
    EXPECT_EQ(StreamInRom(), expected);
    const Bytes file = ReadFile(Rom);
    // Bytes in the old stream's space may change, even past the end of a shorter new stream; those
    // around it may not.
    const size_t space = Lz77OfLiterals(TwoTiles()).size();
    for (size_t i = 0; i < file.size(); ++i) {
        if (i >= kStreamAt && i < kStreamAt + space)
            continue;
        ASSERT_EQ(file[i], Original[i]) << "byte " << i << " lies outside the stream";
    }
}

TEST_F(CliCompressed, EncodeRefusesAStreamThatNoLongerFitsAndWritesNothing)
{
    const Bytes run = Lz77OfRun(0, 128);
    size_t runLength = 0;
    // Proves that the run decodes to 128 zeros and measures how many bytes it takes, from which
    // the expected room is worked out below.
    ASSERT_EQ(DecodeLz77(run, &runLength), Bytes(128, 0));
    MakeRom(run);
    Bytes noise = RandomBytes(128, 4);
    // Keeps the low four bits, so 0xA7 becomes index 7.
    for (uint8_t& pixel : noise)
        pixel &= 15;
    const fs::path png = ImageOf(noise, "noise");
    const RunResult result = Run({ "encode", Rom.string(), "--mode", "gba8", "--offset", "0",
        "--in", png.string(), "--compressed", "0x200" });
    EXPECT_EQ(result.Status, 1);
    EXPECT_EQ(FirstDifference(ReadFile(Rom), Original), "");
    // The matches point into result.Err, which therefore has to outlive them.
    std::smatch sizes;
    ASSERT_TRUE(std::regex_search(result.Err, sizes,
        std::regex("compress to ([0-9,]+) bytes, but the compressed data at 0x200 has room for "
                   "([0-9,]+) bytes. Nothing was written.")))
        << result.Err;
    // The room is the stream's length rounded up to a multiple of four, so 21 used bytes would
    // give 24.
    EXPECT_EQ(std::stoul(sizes[2].str()), (runLength + 3) / 4 * 4);
    EXPECT_GT(std::stoul(sizes[1].str()), std::stoul(sizes[2].str()));
    EXPECT_TRUE(result.Out.empty()) << result.Out;
}

TEST_F(CliCompressed, TilesMustLieInsideTheStreamAndAStreamMustBeThere)
{
    MakeRom(Lz77OfLiterals(TwoTiles()));
    const fs::path png = ImageOf(Bytes(64, 1), "one");
    // Offset 100 plus a tile of 64 bytes ends at 164, which is 36 past the 128 bytes, and --extend
    // does not lift this limit. 5000 lies beyond the 4096-byte file and is reported as 0x1388.
    const struct {
        std::vector<std::string> Args;
        std::string Err;
    } cases[] = {
        { { "encode", Rom.string(), "--mode", "gba8", "--offset", "100", "--in", png.string(),
              "--compressed", "0x200", "--extend" },
            "the tiles would reach 36 bytes past the end of the decompressed data (128 bytes "
            "long)" },
        { { "encode", Rom.string(), "--mode", "gba8", "--offset", "0", "--in", png.string(),
              "--compressed", "0x204" },
            "No compressed data can be shown at 0x204" },
        { { "decode", Rom.string(), "--mode", "gba8", "--offset", "0", "--text", "--compressed",
              "5000" },
            "No compressed data can be shown at 0x1388: it lies past the end of the file." },
    };
    for (const auto& c : cases) {
        const RunResult result = Run(c.Args);
        EXPECT_EQ(result.Status, 1) << c.Err;
        EXPECT_NE(result.Err.find(c.Err), std::string::npos) << result.Err;
        EXPECT_EQ(FirstDifference(ReadFile(Rom), Original), "") << c.Err;
    }
}

} // namespace
} // namespace mosak::cli
