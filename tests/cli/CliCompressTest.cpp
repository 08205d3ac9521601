/*
 * Runs the compressed-find, decompress and compress commands through Run, and compares their exit
 * status, their two output streams and the files they leave with expected values. The search tests
 * plant streams in a ROM with MakeRom and expect one line of output for a stream that is found.
 * The unpacking test starts from fixed streams, and the packing test compares with one of these
 * before it sends larger data through compress and decompress. Refusal tests that name an output
 * path put a file there beforehand, so that an unwanted write shows.
 */
#include "lib/compress/Compression.h"
#include "tests/cli/CliTestSupport.h"

namespace mosak::cli {
namespace {

using namespace mosak::cli::testing;

// The facts' worked example: "ABCABCABCABC" as LZ77.
const Bytes kAbcStream = { 0x10, 0x0C, 0x00, 0x00, 0x10, 0x41, 0x42, 0x43, 0x60, 0x02, 0x00, 0x00 };
// Ten zero bytes, then "XYZ", as run-length.
const Bytes kRleStream = { 0x30, 0x0D, 0x00, 0x00, 0x87, 0x00, 0x02, 0x58, 0x59, 0x5A, 0x00, 0x00 };

Bytes Text(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

class CliCompress : public CliRun {
protected:
    // A ROM of FFh bytes (no kind's header byte) with streams planted.
    fs::path MakeRom(const std::vector<std::pair<size_t, Bytes>>& streams)
    {
        // The file is 0x2000 (8192) bytes long, and a stream has to fit between its offset and
        // that end, because the copy below checks nothing.
        Bytes rom(0x2000, 0xFF);
        for (const auto& [at, stream] : streams)
            std::copy(stream.begin(), stream.end(), rom.begin() + std::ptrdiff_t(at));
        const fs::path path = Path("game.gba");
        WriteFile(path, rom);
        return path;
    }
};

TEST_F(CliCompress, CompressedFindListsStreamsWholeTilesFirst)
{
    // Eight equal bytes for each value from 0 to 7, so byte 9 is 1. The 64 bytes make four tiles
    // of 16 bytes or two of 32, which keeps these streams in the list with and without --mode
    // gba4.
    Bytes tiles(64);
    for (size_t i = 0; i < tiles.size(); ++i)
        tiles[i] = uint8_t(i / 8);
    const fs::path rom = MakeRom({
        { 0x100, Compress(CompressionKind::Lz10, Bytes(20, 7)) }, // 20 bytes: not whole tiles
        { 0x200, Compress(CompressionKind::Huff8, tiles) },
        { 0x300, Compress(CompressionKind::Rle, Bytes(16, 1)) }, // one Game Boy tile
        { 0x1000, Compress(CompressionKind::Lz11, tiles) },
        { 0x1402, Compress(CompressionKind::Lz10, tiles) }, // not on a 4-byte boundary
    });
    // The length a stream uses can be less than the size of what Compress returns, which is filled
    // up to a multiple of four. The 16 equal bytes in rle show it: a 4-byte header and a 2-byte
    // run give the 6 expected below, not 8.
    const uint32_t huffLength
        = Decompress(Compress(CompressionKind::Huff8, tiles))->CompressedLength;
    const uint32_t lz11Length
        = Decompress(Compress(CompressionKind::Lz11, tiles))->CompressedLength;
    // A line gives the offset, kind, decompressed size and compressed length. The stream at 0x100
    // comes last despite its lower offset, as 20 is no multiple of 16, and the order of the words
    // after --kinds does not change that. The word huff finds the huff8 stream.
    const struct {
        std::vector<std::string> Extra;
        std::vector<std::string> Lines;
    } cases[] = {
        { {},
            { "0x00000200 huff8 64 " + std::to_string(huffLength), "0x00000300 rle 16 6",
                "0x00001000 lz11 64 " + std::to_string(lz11Length), "0x00000100 lz10 20 9" } },
        // GBA 4bpp tiles of 32 bytes: the 16- and 20-byte streams are too small.
        { { "--mode", "gba4" },
            { "0x00000200 huff8 64 " + std::to_string(huffLength),
                "0x00001000 lz11 64 " + std::to_string(lz11Length) } },
        { { "--kinds", "rle,lz10" }, { "0x00000300 rle 16 6", "0x00000100 lz10 20 9" } },
        { { "--kinds", "huff" }, { "0x00000200 huff8 64 " + std::to_string(huffLength) } },
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = { "compressed-find", rom.string() };
        args.insert(args.end(), c.Extra.begin(), c.Extra.end());
        const RunResult result = Run(args);
        EXPECT_EQ(result.Status, 0) << result.Err;
        // Comparing the complete list also proves that the stream at 0x1402 is left out.
        EXPECT_EQ(SplitLines(result.Out), c.Lines);
        EXPECT_EQ(result.Err, "");
    }
}

TEST_F(CliCompress, CompressedFindExitsOneWhenNothingIsFound)
{
    // The ROM does hold a stream, but an lz10 one, so the empty result comes from the --kinds
    // filter.
    const fs::path rom = MakeRom({ { 0x100, Compress(CompressionKind::Lz10, Bytes(20, 7)) } });
    const RunResult result = Run({ "compressed-find", rom.string(), "--kinds", "rle,huff" });
    EXPECT_EQ(result.Status, 1);
    EXPECT_EQ(result.Out, "");
    EXPECT_EQ(result.Err, "mosak-cli: no compressed data found\n");
    // An absent file ends with the same status 1 as a search without results, so the message is
    // what tells them apart.
    const RunResult absent = Run({ "compressed-find", Path("none.gba").string() });
    EXPECT_EQ(absent.Status, 1);
    EXPECT_NE(absent.Err.find("No such file"), std::string::npos) << absent.Err;
}

TEST_F(CliCompress, DecompressWritesTheStreamsBytes)
{
    // The stream at 0x80 is asked for as decimal 128 below, so both notations have to be read.
    const fs::path rom = MakeRom({ { 0x40, kAbcStream }, { 0x80, kRleStream } });
    const struct {
        const char* Offset;
        Bytes Data;
    } cases[] = {
        { "0x40", Text("ABCABCABCABC") },
        { "128", { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'X', 'Y', 'Z' } },
    };
    for (const auto& c : cases) {
        // Both cases use the same path, so the second run has to replace the 12 bytes of the first
        // with its own 13.
        const fs::path out = Path("out.bin");
        const RunResult result
            = Run({ "decompress", rom.string(), "--offset", c.Offset, "--out", out.string() });
        EXPECT_EQ(result.Status, 0) << result.Err;
        EXPECT_EQ(result.Out, "");
        EXPECT_EQ(FirstDifference(ReadFile(out), c.Data), "") << c.Offset;
    }
}

TEST_F(CliCompress, DecompressRefusesSayingWhyAndWritesNothing)
{
    // A stream without its end, a copy from before the start, and no header.
    Bytes cut = { 0x10, 0x20, 0x00, 0x00, 0x00, 0x41, 0x42 };
    // The cut stream has 7 bytes and 0x1FF9 + 7 is 0x2000, so it touches the end of the file.
    // Planted any lower, it would be followed by FFh bytes that a decoder could read on into.
    const fs::path rom
        = MakeRom({ { 0x1FF9, cut }, { 0x40, { 0x10, 0x08, 0x00, 0x00, 0x80, 0x00, 0x00 } } });
    const fs::path out = Path("out.bin");
    WriteFile(out, Text("kept"));
    // Offset 0x2000 is one past the last byte and is refused with a message of its own, which
    // gives the number in decimal, while the other three show the offset in hexadecimal.
    const struct {
        const char* Offset;
        std::string Err;
    } cases[] = {
        { "0x1FF9",
            "mosak-cli: " + rom.string()
                + ": No compressed data can be shown at 0x1FF9: The stream ends before its data "
                  "does. Nothing was written\n" },
        { "0x40",
            "mosak-cli: " + rom.string()
                + ": No compressed data can be shown at 0x40: The stream copies from before the "
                  "start of its data. Nothing was written\n" },
        { "0x10",
            "mosak-cli: " + rom.string()
                + ": No compressed data can be shown at 0x10: The data does not start with a "
                  "known kind of compression. Nothing was written\n" },
        { "0x2000",
            "mosak-cli: --offset 8192 is past the end of " + rom.string()
                + " (8192 bytes): nothing was written\n" },
    };
    for (const auto& c : cases) {
        const RunResult result
            = Run({ "decompress", rom.string(), "--offset", c.Offset, "--out", out.string() });
        EXPECT_EQ(result.Status, 1) << c.Offset;
        EXPECT_EQ(result.Err, c.Err);
        // The old content has to survive, so the output must not be emptied before the stream has
        // been unpacked.
        EXPECT_EQ(ReadText(out), "kept") << c.Offset;
    }
}

TEST_F(CliCompress, CompressWritesStreamsThatDecompressBack)
{
    const fs::path in = Path("abc.bin");
    WriteFile(in, Text("ABCABCABCABC"));
    const fs::path out = Path("abc.lz");
    const RunResult lz = Run({ "compress", in.string(), "--kind", "lz10", "--out", out.string() });
    EXPECT_EQ(lz.Status, 0) << lz.Err;
    // Equality with the fixed stream pins the packer's choices and its filling at the end, which a
    // round trip alone would not notice.
    EXPECT_EQ(FirstDifference(ReadFile(out), kAbcStream), "");

    // The 3000 random bytes give the packers little to shorten and the 500 equal ones after them
    // make a long run, so both sorts of data pass through each kind.
    Bytes data = RandomBytes(3000, 5);
    data.insert(data.end(), 500, 0x22);
    WriteFile(in, data);
    for (const char* kind : { "lz10", "lz11", "rle", "huff4", "huff8" }) {
        const RunResult packed
            = Run({ "compress", in.string(), "--kind", kind, "--out", out.string() });
        EXPECT_EQ(packed.Status, 0) << kind << ": " << packed.Err;
        const Bytes stream = ReadFile(out);
        // The first byte of a stream names its kind. The dereference needs a word that
        // CompressionKindFromWord knows, so a word added to the list above must be known there
        // too.
        EXPECT_EQ(stream.at(0), CompressionHeaderByte(*CompressionKindFromWord(kind)));
        EXPECT_EQ(stream.size() % 4, 0u) << kind;
        const fs::path back = Path("back.bin");
        // decompress is not told the kind and has to take it from the stream itself.
        const RunResult unpacked
            = Run({ "decompress", out.string(), "--offset", "0", "--out", back.string() });
        EXPECT_EQ(unpacked.Status, 0) << kind << ": " << unpacked.Err;
        EXPECT_EQ(FirstDifference(ReadFile(back), data), "") << kind;
    }
}

TEST_F(CliCompress, CompressRefusesWhatItCannotReadAndKeepsTheOutput)
{
    const fs::path out = Path("out.lz");
    WriteFile(out, Text("kept"));
    const RunResult absent
        = Run({ "compress", Path("none.bin").string(), "--kind", "rle", "--out", out.string() });
    EXPECT_EQ(absent.Status, 1);
    EXPECT_EQ(absent.Err,
        "mosak-cli: could not open " + Path("none.bin").string()
            + ": no such file: nothing was written\n");
    // A folder exists, so it is not a missing file and gets a refusal of its own.
    fs::create_directory(Path("folder"));
    const RunResult folder
        = Run({ "compress", Path("folder").string(), "--kind", "rle", "--out", out.string() });
    EXPECT_EQ(folder.Status, 1);
    EXPECT_NE(folder.Err.find("not a regular file"), std::string::npos) << folder.Err;
    // One look at the end covers both refusals, since neither run may touch the file.
    EXPECT_EQ(ReadText(out), "kept");
}

} // namespace
} // namespace mosak::cli
