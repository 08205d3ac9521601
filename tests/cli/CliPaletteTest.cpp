/*
 * Runs the command-line program on small files made on the spot and checks its exit status, its
 * two output streams and the files it leaves behind. The palette commands are covered first, then
 * imports of palette files, images and emulator savestates, and last decoding and encoding a tile
 * sheet through a palette file. Inputs are mostly built with the library's own writers or by hand
 * at known offsets, and the results are read back with the library's colour set reader. Refusal
 * tests put known content in the output file beforehand, or make sure it is absent, so that a
 * partial write would show. Later tests build on one fixture, which the sheet tests extend with a
 * ROM and a palette of two sets.
 */
#include "lib/core/FileBytes.h"
#include "lib/core/Workspace.h"
#include "lib/palette/AdobeColorTable.h"
#include "lib/palette/ColorSetText.h"
#include "lib/palette/GimpPalette.h"
#include "lib/palette/JascPalette.h"
#include "lib/palette/OldColorSetFile.h"
#include "lib/palette/Palette.h"
#include "lib/palette/RiffPalette.h"
#include "lib/palette/TileLayerPalette.h"
#include "tests/cli/CliTestSupport.h"

#include <QBuffer>
#include <QImage>

#include <memory>
#include <sys/stat.h>
#include <zlib.h>

namespace mosak::cli {
namespace {

using namespace mosak::cli::testing;

// InitDefaults fills in the master palette along with the rest of the workspace. The array is
// returned by value, so it outlives the workspace, which is freed here.
std::array<Color, 64> Nes()
{
    const auto ws = std::make_unique<Workspace>();
    InitDefaults(*ws);
    return ws->NesPalette;
}

// Builds a set whose first colours come from seeded random bytes, three to a colour; entries from
// "used" on stay zero. Tests call it again with the same seed to get the expected value, so the
// result must depend on nothing but the arguments. "used" must not exceed the size of a set, as
// the loop does not check it.
SetColors RandomColors(uint32_t seed, size_t used = 256)
{
    const Bytes bytes = RandomBytes(3 * used, seed);
    SetColors colors {};
    for (size_t i = 0; i < used; ++i)
        colors[i] = MakeColor(bytes[3 * i], bytes[3 * i + 1], bytes[3 * i + 2]);
    return colors;
}

// Gives the form in which the palette command prints a colour, such as "248 0 0", so expected
// lines can be compared as text. A failed comparison then shows the channels rather than a packed
// number.
std::string ColorText(Color color)
{
    return std::to_string(RedOf(color)) + " " + std::to_string(GreenOf(color)) + " "
        + std::to_string(BlueOf(color));
}

class CliPalette : public CliRun {
protected:
    // A file that does not parse fails the test but still gives an empty list, because the fatal
    // ASSERT macros cannot be used in a function that returns a value. Callers that index the
    // result must therefore assert its size first.
    std::vector<ColorSetRecord> ReadSets(const fs::path& path) const
    {
        const auto read = ReadColorSetText(ReadFile(path), 255);
        EXPECT_TRUE(read.Ok()) << path;
        return read.Ok() ? read.Value() : std::vector<ColorSetRecord> {};
    }
    // Returns the full path, so a file can be made and named in one expression inside an argument
    // list.
    fs::path Write(const std::string& name, const Bytes& bytes) const
    {
        WriteFile(Path(name), bytes);
        return Path(name);
    }
};

// The examples of the stored formats: a 15-bit word per colour, low byte
// first, or one byte into the NES master palette.
TEST_F(CliPalette, PrintsTheColorsStoredAtTheOffset)
{
    // Three whole words, 0x001F, 0x03E0 and 0x7C00, and then a single byte at offset 6. That odd
    // byte serves as an NES index and as half of a word cut off by the end of the file.
    const fs::path rom = Write("rom.bin", { 0x1F, 0x00, 0xE0, 0x03, 0x00, 0x7C, 0x30 });
    // Offsets are given in decimal, with 0x and with &H, and all three must be understood. For the
    // cut word at &H4, the high byte 0x7C stays and the low byte becomes 0x30, giving 0x7C30: red
    // 16, green 1 and blue 31, each times 8, which prints as 128 8 248. The offset 2147483647 is
    // the largest signed 32-bit value, so adding to it in that type would overflow.
    const struct {
        const char* Format;
        const char* Offset;
        const char* Count;
        std::vector<std::string> Expected;
    } cases[] = {
        { "snes", "0", "3", { "248 0 0", "0 248 0", "0 0 248" } },
        { "rgb15", "0", "3", { "0 0 248", "0 248 0", "248 0 0" } },
        { "nes", "6", "1", { "255 255 255" } },
        { "nes", "0x1", "2", { "127 127 127", "248 248 248" } },
        // Past the end a colour repeats the one before: the bytes that were
        // read stay, so only the low byte of the fourth word is new here.
        { "snes", "&H4", "3", { "0 0 248", "128 8 248", "128 8 248" } },
        // A first colour there is a stored 0: NES entry 0 is grey.
        { "nes", "7", "2", { "127 127 127", "127 127 127" } },
        { "snes", "2147483647", "1", { "0 0 0" } },
    };
    for (const auto& c : cases) {
        const RunResult result = Run({ "palette", rom.string(), "--format", c.Format, "--offset",
            c.Offset, "--count", c.Count });
        ASSERT_EQ(result.Status, 0) << c.Format << " at " << c.Offset << ": " << result.Err;
        EXPECT_EQ(SplitLines(result.Out), c.Expected) << c.Format << " at " << c.Offset;
        // Reading past the end is not an error and must not give a warning either.
        EXPECT_EQ(result.Err, "");
    }
}

TEST_F(CliPalette, ReadsEveryColorOfALongArray)
{
    // Long enough for the widest read: 256 words from offset 257 end at byte 769.
    const Bytes bytes = RandomBytes(2048, 31);
    const fs::path rom = Write("rom.bin", bytes);
    const auto nes = Nes();
    const struct {
        const char* Name;
        uint8_t Format;
    } formats[] = { { "rgb15", 0 }, { "snes", 1 }, { "nes", 2 } };
    // The same offset as the "257" in the arguments; change both together. Being odd, it also
    // shows that words need not be aligned in the ROM.
    constexpr size_t kOffset = 0x101;
    for (const auto& format : formats) {
        const RunResult result = Run({ "palette", rom.string(), "--format", format.Name, "--offset",
            "257", "--count", "256" });
        ASSERT_EQ(result.Status, 0) << result.Err;
        std::vector<std::string> expected;
        for (size_t i = 0; i < 256; ++i) {
            // The shift binds tighter than the bitwise or, so this is the low byte joined with the
            // high byte moved up by 8. The NES format takes one byte per colour and so steps
            // through the ROM half as fast.
            const int32_t value = format.Format == 2
                ? bytes[kOffset + i]
                : bytes[kOffset + 2 * i] | bytes[kOffset + 2 * i + 1] << 8;
            expected.push_back(ColorText(*ColToRGB(nes, value, format.Format)));
        }
        EXPECT_EQ(SplitLines(result.Out), expected) << format.Name;
    }
    // Leaves --count out to pin the default number of colours.
    const RunResult fewer = Run({ "palette", rom.string(), "--format", "snes", "--offset", "257" });
    ASSERT_EQ(fewer.Status, 0) << fewer.Err;
    EXPECT_EQ(SplitLines(fewer.Out).size(), 16u) << "16 colours when --count is not given";
}

TEST_F(CliPalette, OutWritesOneColorSet)
{
    // Words 0x4242 around: the set ends after the count, however the ROM goes on.
    Bytes bytes(8192, 0x42);
    // Offset 4096 is the 0x1000 passed to the command below.
    bytes[4096] = 0x1F;
    bytes[4097] = 0x00; // red in the SNES layout
    bytes[4098] = 0xE0;
    bytes[4099] = 0x83; // green; bit 15 does not count
    const fs::path rom = Write("rom.smc", bytes);
    const fs::path out = Path("read.palette");
    const RunResult result = Run({ "palette", rom.string(), "--format", "snes", "--offset",
        "0x1000", "--count", "8", "--out", out.string() });
    ASSERT_EQ(result.Status, 0) << result.Err;
    EXPECT_EQ(result.Out, "");
    const auto sets = ReadSets(out);
    ASSERT_EQ(sets.size(), 1u);
    // The set is named after the format and the offset, and the offset is written in decimal
    // although it was given as 0x1000.
    EXPECT_EQ(sets[0].Name, "15 bpc BGR (SNES) at 4096");
    SetColors expected {};
    expected[0] = MakeColor(248, 0, 0);
    expected[1] = MakeColor(0, 248, 0);
    // The filler word 0x4242 holds red 2, green 18 and blue 16 in the SNES layout; times 8 that is
    // 16, 144, 128. With a count of 8, six such words follow the two set by hand, and the entries
    // after them stay zero.
    std::fill_n(expected.begin() + 2, 6, MakeColor(16, 144, 128));
    EXPECT_EQ(sets[0].Colors, expected);
    // Checks the raw start of the file, which ReadSets would not show: the title line, the number
    // of sets and an empty line, each ended by CR LF.
    EXPECT_EQ(ReadText(out).rfind("Mosak 2002 palette file\r\n1\r\n\r\n", 0), 0u);
}

TEST_F(CliPalette, ARomOrOutputThatFailsIsAnError)
{
    const fs::path rom = Write("rom.bin", Bytes(64, 0x11));
    fs::create_directory(Path("folder"));
    const fs::path readOnly = Write("kept.palette", { 'k', 'e', 'p', 't' });
    // Leaves only read permission for the owner, so an ordinary user cannot open the file for
    // writing. The content check at the end shows that it was not replaced by another route.
    fs::permissions(readOnly, fs::perms::owner_read);
    const struct {
        std::vector<std::string> Args;
        // Names the case in failure messages, since the arguments hold long paths.
        const char* What;
    } cases[] = {
        { { "palette", Path("missing.bin").string(), "--format", "snes", "--offset", "0" },
            "missing ROM" },
        { { "palette", Path("folder").string(), "--format", "snes", "--offset", "0" }, "a folder" },
        { { "palette", rom.string(), "--format", "snes", "--offset", "0", "--out",
              Path("no/such/folder.palette").string() },
            "no folder for the output" },
        { { "palette", rom.string(), "--format", "snes", "--offset", "0", "--out",
              readOnly.string() },
            "read-only output" },
    };
    for (const auto& c : cases) {
        const RunResult result = Run(c.Args);
        EXPECT_EQ(result.Status, 1) << c.What;
        EXPECT_EQ(result.Out, "") << c.What;
        EXPECT_EQ(result.Err.rfind("mosak-cli: ", 0), 0u) << c.What << ": " << result.Err;
    }
    // A missing output folder is reported, not created on the way.
    EXPECT_FALSE(fs::exists(Path("no")));
    EXPECT_EQ(ReadText(readOnly), "kept");
}

// --out "" names no file: refused with the writers' message, and no colours
// are printed in its place.
TEST_F(CliPalette, AnEmptyOutputPathIsRefusedAsByTheOtherWriters)
{
    const std::string rom = Write("rom.bin", Bytes(64, 0x11)).string();
    const RunResult palette
        = Run({ "palette", rom, "--format", "snes", "--offset", "0", "--out", "" });
    // The decode command supplies the reference message. It is pinned to its exact text first, so
    // the two comparisons with it below cannot pass on a shared but different message.
    const RunResult decode = Run({ "decode", rom, "--mode", "gb", "--offset", "0", "--out", "" });
    const RunResult import = Run({ "palette-import",
        Write("sets.palette", ColorSetTextBytes(std::vector<ColorSetRecord> { { {}, "one" } }))
            .string(),
        "--out", "" });
    ASSERT_EQ(decode.Status, 1) << decode.Err;
    EXPECT_EQ(decode.Err, "mosak-cli: no output file was named\n");
    EXPECT_EQ(import.Status, 1);
    EXPECT_EQ(import.Err, decode.Err);
    EXPECT_EQ(palette.Status, 1);
    EXPECT_EQ(palette.Out, "");
    EXPECT_EQ(palette.Err, decode.Err);
}

TEST_F(CliPalette, OnlyRegularFilesAreOpenedAndAFullOutputFails)
{
    const fs::path rom = Write("rom.bin", Bytes(64, 0x11));
    // A well-formed palette, so that only the pipe given as the output can make its import fail.
    const fs::path riff = Write("riff.pal", RiffPaletteBytes({}));
    const fs::path sheet = Path("sheet.png");
    // The sheet has to exist before the cases run, or the encode case would fail for want of its
    // input instead of for the pipe.
    ASSERT_EQ(
        Run({ "decode", rom.string(), "--mode", "gb", "--offset", "0", "--out", sheet.string() })
            .Status,
        0);
    // A pipe with no writer blocks whoever opens it to read: every reader must refuse it.
    std::vector<std::vector<std::string>> cases = {
        { "palette", Path("pipe.bin").string(), "--format", "snes", "--offset", "0" },
        { "palette", rom.string(), "--format", "snes", "--offset", "0", "--out",
            Path("pipe.palette").string() },
        { "palette-import", riff.string(), "--out", Path("pipe.palette").string() },
        { "decode", rom.string(), "--mode", "gb", "--offset", "0", "--out", sheet.string(),
            "--palette", Path("pipe.palette").string() },
        { "encode", rom.string(), "--mode", "gb", "--offset", "0", "--in", sheet.string(),
            "--palette", Path("pipe.act").string() },
    };
    // Without --kind the extension takes part in choosing the reader, so each of these names can
    // lead to a different piece of code that opens the file. Only the arguments are collected
    // here; the pipes themselves are made by the next loop, before anything runs.
    for (const char* name :
        { "pipe.palette", "pipe.mop", "pipe.pal", "pipe.act", "pipe.gif", "pipe.png", "pipe.st0",
            "pipe.sta", "pipe.sna", "pipe.zst", "pipe.cot", "pipe.wss", "pipe.sgm" })
        cases.push_back({ "palette-import", Path(name).string(), "--out", Path("out").string() });
    for (const char* name :
        { "pipe.bin", "pipe.palette", "pipe.mop", "pipe.pal", "pipe.act", "pipe.gif", "pipe.png",
            "pipe.st0", "pipe.sta", "pipe.sna", "pipe.zst", "pipe.cot", "pipe.wss", "pipe.sgm" })
        ASSERT_EQ(::mkfifo(Path(name).c_str(), 0600), 0) << name;
    // A command that opened a pipe would wait for the other end instead of returning, so reaching
    // the status check is already part of the test.
    for (const auto& args : cases) {
        const RunResult result = Run(args);
        EXPECT_EQ(result.Status, 1) << args[0] << " " << args[1];
        EXPECT_FALSE(result.Err.empty()) << args[0] << " " << args[1];
    }
    EXPECT_FALSE(fs::exists(Path("out")));
    // On Linux /dev/full can be opened but fails writes as if the disk were full. The command must
    // notice that its printed colours were lost and not report success.
    EXPECT_EQ(
        Run({ "palette", rom.string(), "--format", "nes", "--offset", "0" }, OutputTo("/dev/full"))
            .Status,
        1);
}

// The whole file as --kind or the extension chooses, and the sets it gives.
struct ImportCase {
    const char* File;
    Bytes Contents;
    std::vector<ColorSetRecord> Expected;
    // Null leaves --kind off the command line, so the kind has to follow from the file itself. It
    // comes last with a default so that most rows can omit it.
    const char* Kind = nullptr;
};

// The signature must have at least six characters, which overwrite the six leading zeros. Flag
// byte 0x80 announces a global table, and its size bits of 0 mean 2 entries. No image block
// follows, so the colours can only come from that table.
Bytes GifWithTwoColors(const char* signature)
{
    // 1 x 1 pixels, a global table of 2 entries, then the trailer.
    Bytes gif = { 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0x80, 0, 0, 10, 20, 30, 200, 210, 220, 0x3B };
    std::copy_n(signature, 6, gif.begin());
    return gif;
}

// Encodes in memory, so the bytes can sit in a case table like those of the other formats.
Bytes PngOf(const QImage& image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "PNG"));
    return Bytes(data.begin(), data.end());
}

TEST_F(CliPalette, ImportWritesEverySetTheFileGives)
{
    const std::vector<ColorSetRecord> two
        = { { RandomColors(1), "Title screen" }, { RandomColors(2), "Level 1" } };
    const SetColors all = RandomColors(3);
    // Only 16 entries are filled; the import must leave the remaining ones zero, as they are here.
    const SetColors sixteen = RandomColors(4, 16);
    QImage indexed(4, 4, QImage::Format_Indexed8);
    indexed.setColorTable({ qRgb(1, 2, 3), qRgb(40, 50, 60), qRgb(250, 0, 7) });
    // All pixels use entry 2, yet the expected set lists the three entries in table order: the
    // colours come from the colour table, not from the pixels.
    indexed.fill(2);
    SetColors pngColors {};
    pngColors[0] = MakeColor(1, 2, 3);
    pngColors[1] = MakeColor(40, 50, 60);
    pngColors[2] = MakeColor(250, 0, 7);
    SetColors gifColors {};
    gifColors[0] = MakeColor(10, 20, 30);
    gifColors[1] = MakeColor(200, 210, 220);
    // 16 colours of three bytes each, with channel values up to 63. Bytes 0 and 1 are red and
    // green of entry 0, where 20 becomes 82 and 50 becomes 204. Byte 45 is 15 times 3, the red of
    // entry 15, where 63 becomes 255.
    Bytes tileLayer(48);
    tileLayer[0] = 20;
    tileLayer[1] = 50;
    tileLayer[45] = 63;
    SetColors tileLayerColors {};
    tileLayerColors[0] = MakeColor(82, 204, 0);
    tileLayerColors[15] = MakeColor(255, 0, 0);

    // The colour set formats keep the names stored in them. The palette formats give one set with
    // a fixed name, so the "Mine" inside the GIMP file does not appear, and images are named after
    // their file. The ".bin" rows have an extension that says nothing and depend on --kind.
    const ImportCase cases[] = {
        { "sets.palette", ColorSetTextBytes(two), two },
        { "old.mop", OldColorSetFileBytes(two), two },
        { "riff.pal", RiffPaletteBytes(all), { { all, "Riff palette" } } },
        { "jasc.pal", JascPaletteBytes(sixteen), { { sixteen, "JASC palette" } } },
        { "tl.pal", tileLayer, { { tileLayerColors, "Tile Layer palette" } } },
        { "tl.bin", tileLayer, { { tileLayerColors, "Tile Layer palette" } }, "tilelayer" },
        { "riff.bin", RiffPaletteBytes(all), { { all, "Riff palette" } }, "riff" },
        { "colours.gpl", GimpPaletteBytes(all, "Mine"), { { all, "GIMP palette" } } },
        { "photo.act", AdobeColorTableBytes(all), { { all, "Adobe color table" } } },
        { "two.gif", GifWithTwoColors("GIF89a"), { { gifColors, "two.gif" } } },
        { "sheet.png", PngOf(indexed), { { pngColors, "sheet.png" } } },
    };
    for (const auto& c : cases) {
        const fs::path file = Write(c.File, c.Contents);
        // Each case has its own output, which lets the check after the loop compare the first one
        // with its input byte for byte.
        const fs::path out = Path(std::string(c.File) + ".out.palette");
        std::vector<std::string> args = { "palette-import", file.string(), "--out", out.string() };
        if (c.Kind != nullptr)
            args.insert(args.end(), { "--kind", c.Kind });
        const RunResult result = Run(args);
        ASSERT_EQ(result.Status, 0) << c.File << ": " << result.Err;
        // The message uses the singular for exactly one set.
        EXPECT_EQ(result.Out,
            "wrote " + std::to_string(c.Expected.size())
                + (c.Expected.size() == 1 ? " colour set to " : " colour sets to ") + out.string()
                + "\n")
            << c.File;
        EXPECT_EQ(ReadSets(out), c.Expected) << c.File;
    }
    // The list's own file passes through unchanged.
    EXPECT_EQ(
        FirstDifference(ReadFile(Path("sets.palette.out.palette")), ReadFile(Path("sets.palette"))),
        "");
}

// A value to be placed in an otherwise zero savestate, at an offset counted in the uncompressed
// data.
struct StoredValue {
    size_t Offset;
    uint16_t Value;
};

// One colour to check after the import. Set must be lower than the number of names in the same
// case, because the loop that reads it does not check the index again.
struct ExpectedColor {
    size_t Set;
    size_t Entry;
    Color Value;
};

// Describes a synthetic savestate: its uncompressed size, whether it is stored as a gzip stream,
// text for its first bytes and the few values that matter. ValueBytes is 1 for NES palette indexes
// and 2 for colour words, stored low byte first.
struct SavestateCase {
    const char* File;
    size_t Size;
    bool Compressed;
    std::string Header;
    int ValueBytes;
    std::vector<StoredValue> Values;
    std::vector<std::string> Names;
    std::vector<ExpectedColor> Colors;
};

TEST_F(CliPalette, ImportReadsTheSavestatesOfEveryEmulator)
{
    const Color red = MakeColor(248, 0, 0);
    const Color green = MakeColor(0, 248, 0);
    const Color blue = MakeColor(0, 0, 248);
    // Values sit at the edges of each palette to pin its start and length. In smb.st0, 22822 is 31
    // bytes after the start and so the last entry, while the 0x30 after it must not turn entry 32
    // white. Where there are two sets, the second starts 512 bytes, or 256 words, after the first;
    // offset 1022 is thus entry 255 of set 1. The VGBA words have blue in the low bits, so 0x001F
    // is blue there and red elsewhere. Cygne words have four bits per channel: 0x0F84 gives 15, 8
    // and 4, times 16.
    const SavestateCase cases[] = {
        { "smb.st0", 22992, false, "", 1, { { 22791, 0x30 }, { 22822, 0x4D }, { 22823, 0x30 } },
            { "NESticle Sta palette" },
            { { 0, 0, MakeColor(255, 255, 255) }, { 0, 1, MakeColor(127, 127, 127) },
                { 0, 31, kBlack }, { 0, 32, kBlack } } },
        { "gb.sta", 509144, false, "", 2, { { 312536, 0x001F }, { 312536 + 512, 0x7C00 } },
            { "VGBA Obj palette", "VGBA BG palette" }, { { 0, 0, blue }, { 1, 0, red } } },
        // Two bytes longer than the shortest: the word after the 64 colours
        // lies in the file and is not read.
        { "gb.sna", 1758, false, "no$gmb snapshot", 2,
            { { 1628, 0x03E0 }, { 1628 + 126, 0x7C00 }, { 1628 + 128, 0x7C00 } },
            { "No$gmb Sna palette" }, { { 0, 0, green }, { 0, 63, red }, { 0, 64, kBlack } } },
        { "mario.zst", 274047, false, "", 2, { { 52243, 0x001F } }, { "ZSnes palette" },
            { { 0, 0, red } } },
        { "gba.cot", 297421 + 1024, true, "", 2, { { 297421, 0x801F }, { 297421 + 512, 0x7C00 } },
            { "Boycott Advance Obj palette", "Boycott Advance BG palette" },
            { { 0, 0, red }, { 1, 0, blue } } },
        { "ws.wss", 135674, false, "", 2, { { 66120, 0x0F84 } }, { "Cygne palette" },
            { { 0, 0, MakeColor(240, 128, 64) } } },
        { "gba.sgm", 33239 + 1024, true, "", 2, { { 33239, 0x03E0 }, { 33239 + 1022, 0x001F } },
            { "VisualBoyAdvance Obj palette", "VisualBoyAdvance BG palette" },
            { { 0, 0, green }, { 1, 255, red } } },
    };
    for (const auto& c : cases) {
        // Starts out zeroed, so a colour without a stored value reads as 0, such as NES entry 1,
        // which is expected to be grey.
        Bytes data(c.Size);
        std::copy(c.Header.begin(), c.Header.end(), data.begin());
        for (const StoredValue& stored : c.Values) {
            data[stored.Offset] = static_cast<uint8_t>(stored.Value);
            // One-byte values must stop here, or the zero high byte would be written over the
            // neighbouring entry.
            if (c.ValueBytes == 2)
                data[stored.Offset + 1] = static_cast<uint8_t>(stored.Value >> 8);
        }
        const fs::path file = Path(c.File);
        // These two formats go through zlib, so the sizes and offsets in the table do not match
        // positions in the file on disk.
        if (c.Compressed) {
            gzFile gz = gzopen(file.c_str(), "wb");
            ASSERT_NE(gz, nullptr);
            ASSERT_EQ(gzwrite(gz, data.data(), static_cast<unsigned>(data.size())),
                static_cast<int>(data.size()));
            // Closing writes out what zlib still holds, so an error may appear only here.
            ASSERT_EQ(gzclose(gz), Z_OK);
        } else {
            WriteFile(file, data);
        }
        const fs::path out = Path(std::string(c.File) + ".palette");
        const RunResult result = Run({ "palette-import", file.string(), "--out", out.string() });
        ASSERT_EQ(result.Status, 0) << c.File << ": " << result.Err;
        const auto sets = ReadSets(out);
        // Fatal on a mismatch, because the loops below index both lists by set number.
        ASSERT_EQ(sets.size(), c.Names.size()) << c.File;
        for (size_t k = 0; k < sets.size(); ++k)
            EXPECT_EQ(sets[k].Name, c.Names[k]) << c.File;
        for (const ExpectedColor& color : c.Colors)
            EXPECT_EQ(ColorText(sets[color.Set].Colors[color.Entry]), ColorText(color.Value))
                << c.File << " set " << color.Set << " entry " << color.Entry;
    }
}

TEST_F(CliPalette, ADamagedCompressedSavestateIsRefusedAndNothingIsWritten)
{
    // The same length as the intact .sgm case of the savestate test, so the size gives no reason
    // for a refusal once the data is unpacked.
    Bytes state(33239 + 1024, 0x5A);
    const fs::path whole = Path("whole.sgm");
    gzFile gz = gzopen(whole.c_str(), "wb");
    ASSERT_NE(gz, nullptr);
    ASSERT_EQ(gzwrite(gz, state.data(), static_cast<unsigned>(state.size())),
        static_cast<int>(state.size()));
    ASSERT_EQ(gzclose(gz), Z_OK);
    Bytes cut = ReadFile(whole);
    // Half the stream keeps a correct gzip start but ends before the data does, so the fault shows
    // only while unpacking.
    cut.resize(cut.size() / 2);
    // The random file is longer than the 298445 bytes of the .cot case above. zlib can hand
    // through data that is not gzip unchanged, so length alone must not make this file pass as a
    // savestate.
    const struct {
        const char* File;
        Bytes Contents;
    } cases[] = {
        { "empty.sgm", {} },
        { "random.cot", RandomBytes(400000, 7) },
        { "cut.sgm", cut },
    };
    const fs::path out = Path("out.palette");
    WriteFile(out, { 'k', 'e', 'p', 't' });
    for (const auto& c : cases) {
        const fs::path file = Write(c.File, c.Contents);
        const RunResult result = Run({ "palette-import", file.string(), "--out", out.string() });
        EXPECT_EQ(result.Status, 1) << c.File;
        EXPECT_EQ(result.Err, "mosak-cli: The savestate could not be read.\n") << c.File;
        EXPECT_EQ(ReadText(out), "kept") << c.File;
    }
    // The whole stream is imported.
    EXPECT_EQ(Run({ "palette-import", whole.string(), "--out", out.string() }).Status, 0);
}

TEST_F(CliPalette, ARefusalIsPrintedAndNothingIsWritten)
{
    Bytes riffHeader = RiffPaletteBytes({});
    // Byte 8 is where the form type of a RIFF file begins. The length stays at 1052, so the size
    // check passes and the header check has to refuse the file.
    riffHeader[8] = 'X';
    QImage trueColor(4, 4, QImage::Format_RGB32);
    trueColor.fill(Qt::red);
    fs::create_directory(Path("folder.pal"));
    // Several rows miss a limit by one: 1051 bytes for the 1052 of a Riff palette and 135673 for
    // the 135674 of a Cygne state. Expected is only part of the message, searched for after the
    // program's own prefix.
    const struct {
        const char* File;
        Bytes Contents;
        const char* Kind;
        std::string Expected;
    } cases[] = {
        { "short.pal", Bytes(1051), "riff",
            "Not a 256 color Riff palette. Filesize must be 1052." },
        { "header.pal", riffHeader, "riff", "Not a 256 color Riff file.\nWrong header." },
        { "bad.gif", GifWithTwoColors("GIF88a"), nullptr, "Not a valid Gif file!" },
        { "photo.png", PngOf(trueColor), nullptr, "Png files in True Color are not supported." },
        { "noise.png", RandomBytes(100, 32), nullptr, "This is no valid Png file." },
        { "ws.wss", Bytes(135673), nullptr,
            "Not a Cygne savestate. Filesize must be 135674 bytes." },
        { "gb.sna", Bytes(1756), nullptr, "Not a No$gmb savestate.\nFilesize is too small." },
        { "lower.palette", { 'm', 'o', 's', 'a', 'k', ' ', '2', '0', '0', '2', '\r', '\n' },
            nullptr, "This is not a valid Mosak2002 palette file" },
        { "old.mop", { 'M', 'O', 'X' }, nullptr, "Wrong header bytes" },
        { "empty.mop", { 'M', 'O', 'P' }, nullptr, "holds no complete colour set" },
        { "missing.act", {}, nullptr, "Could not find the selected file." },
        { "missing.pal", {}, nullptr, "Could not find the selected file." },
        { "folder.pal", {}, nullptr, "folder.pal is not a file.\n\nFolders" },
    };
    const fs::path out = Path("out.palette");
    WriteFile(out, { 'k', 'e', 'p', 't' });
    for (const auto& c : cases) {
        const fs::path file = Path(c.File);
        // Rows with no contents are not written: the "missing" files stay absent and "folder.pal"
        // stays the folder made above.
        if (!c.Contents.empty() || std::string(c.File) == "empty.mop")
            WriteFile(file, c.Contents);
        std::vector<std::string> args = { "palette-import", file.string(), "--out", out.string() };
        if (c.Kind != nullptr)
            args.insert(args.end(), { "--kind", c.Kind });
        const RunResult result = Run(args);
        EXPECT_EQ(result.Status, 1) << c.File;
        EXPECT_EQ(result.Out, "") << c.File;
        EXPECT_EQ(result.Err.rfind("mosak-cli: ", 0), 0u) << c.File << ": " << result.Err;
        EXPECT_NE(result.Err.find(c.Expected), std::string::npos) << c.File << ": " << result.Err;
        // Messages may span several lines, but on the terminal these must end in a plain line
        // feed.
        EXPECT_EQ(result.Err.find('\r'), std::string::npos) << c.File;
        EXPECT_EQ(ReadText(out), "kept") << c.File;
    }
}

// Without --kind a ".pal" file is read as the kind its first bytes name, or
// refused by that kind's reader; only a file that names none is a Tile Layer
// palette, which any 48 bytes make.
TEST_F(CliPalette, APalFileThatNamesItsKindIsReadAsThatKindOrRefused)
{
    const std::string text = "JASC-PAL\r\n0100\r\n2\r\n1 2 3\r\nx 5 6\r\n";
    const Bytes jasc(text.begin(), text.end());
    Bytes riff = RiffPaletteBytes(RandomColors(7));
    // Makes the file 1053 bytes, one more than a Riff palette has, while its first bytes still
    // name the kind.
    riff.push_back(0);
    const struct {
        const char* File;
        Bytes Contents;
        std::string Expected;
    } cases[] = {
        { "bad.pal", jasc, "mosak-cli: Not a JASC palette file.\nLine 5 is not a color.\n" },
        { "long.pal", riff, "mosak-cli: Not a 256 color Riff palette. Filesize must be 1052.\n" },
    };
    const fs::path out = Path("out.palette");
    for (const auto& c : cases) {
        // Written afresh for each case, so that one case cannot spoil the check of the next.
        WriteFile(out, { 'k', 'e', 'p', 't' });
        const fs::path file = Write(c.File, c.Contents);
        const RunResult result = Run({ "palette-import", file.string(), "--out", out.string() });
        EXPECT_EQ(result.Status, 1) << c.File;
        EXPECT_EQ(result.Err, c.Expected) << c.File;
        EXPECT_EQ(ReadText(out), "kept") << c.File;
    }
    // A GIMP palette named ".pal" is read as one.
    const fs::path gimp = Write("gimp.pal", GimpPaletteBytes(RandomColors(8), "Mine"));
    ASSERT_EQ(Run({ "palette-import", gimp.string(), "--out", out.string() }).Status, 0);
    // The colours are generated again from seed 8, which gives the same set as the one written.
    EXPECT_EQ(ReadSets(out), (std::vector<ColorSetRecord> { { RandomColors(8), "GIMP palette" } }));
}

TEST_F(CliPalette, AnImportThatCannotBeWrittenIsAnError)
{
    const fs::path file = Write("riff.pal", RiffPaletteBytes(RandomColors(5)));
    const fs::path out = Path("sets.palette");
    // The input is valid and the limit of 1000 stops the output part of the way, so the failure
    // comes while writing and not while reading.
    const RunResult result
        = Run({ "palette-import", file.string(), "--out", out.string() }, LimitFileSize(1000));
    EXPECT_EQ(result.Status, 1);
    EXPECT_NE(result.Err.find("could not write"), std::string::npos) << result.Err;
    EXPECT_EQ(result.Out, "");
    // The output did not exist before, so even an incomplete file under its final name would be
    // found here.
    EXPECT_FALSE(fs::exists(out));
    // A temporary file used for writing must be removed after the failure. This loop looks for the
    // dotted name directly, and the next one asks IsTemporaryOf, so the check does not rest on one
    // idea of the naming alone.
    for (const auto& entry : fs::directory_iterator(m_dir))
        EXPECT_EQ(entry.path().filename().string().rfind(".sets.palette", 0), std::string::npos)
            << entry.path() << " stayed behind";
    for (const auto& entry : fs::directory_iterator(m_dir))
        EXPECT_FALSE(IsTemporaryOf("sets.palette", entry.path().filename().string()))
            << entry.path() << " stayed behind";
}

// A sheet drawn in the game's own colours, and written back through them.
class CliSheetPalette : public CliPalette {
protected:
    // The base is set up first, as the files below are written through its helpers.
    void SetUp() override
    {
        CliPalette::SetUp();
        m_original = RandomBytes(4096, 33);
        m_rom = Write("rom.gb", m_original);
        // The first set counts: the second would give other colours.
        m_sets = { { RandomColors(6, 4), "Obj" }, { RandomColors(7, 4), "BG" } };
        m_palette = Write("game.palette", ColorSetTextBytes(m_sets));
    }
    // Draws 20 tiles from offset 64. Encode uses the same offset, and the round trip test blanks
    // exactly this range, so the numbers must change together.
    RunResult Decode(const fs::path& png, const fs::path& palette) const
    {
        return Run({ "decode", m_rom.string(), "--mode", "gb", "--offset", "64", "--count", "20",
            "--out", png.string(), "--palette", palette.string() });
    }
    // Takes the ROM as an argument because encoding changes that file in place. An empty palette
    // path leaves the option out, so the start-up palette applies.
    RunResult Encode(const fs::path& rom, const fs::path& png, const fs::path& palette) const
    {
        std::vector<std::string> args
            = { "encode", rom.string(), "--mode", "gb", "--offset", "64", "--in", png.string() };
        if (!palette.empty())
            args.insert(args.end(), { "--palette", palette.string() });
        return Run(args);
    }
    Bytes m_original;
    fs::path m_rom;
    std::vector<ColorSetRecord> m_sets;
    fs::path m_palette;
};

TEST_F(CliSheetPalette, DecodeDrawsWithThePaletteAndEncodeMapsBackThroughIt)
{
    const fs::path png = Path("sheet.png");
    const RunResult decoded = Decode(png, m_palette);
    ASSERT_EQ(decoded.Status, 0) << decoded.Err;
    const QImage sheet(QString::fromStdString(png.string()));
    // Both checks are fatal: the loop below reads 256 entries of a colour table, which an image in
    // another format would not have.
    ASSERT_EQ(sheet.format(), QImage::Format_Indexed8);
    ASSERT_EQ(sheet.colorCount(), 256);
    for (int i = 0; i < 256; ++i) {
        const Color expected = m_sets[0].Colors[static_cast<size_t>(i)];
        EXPECT_EQ(sheet.color(i), qRgb(RedOf(expected), GreenOf(expected), BlueOf(expected)))
            << "entry " << i;
    }
    // Saved again as RGB, the pixels are only colours: only the palette maps them back.
    const fs::path rgb = Path("rgb.png");
    ASSERT_TRUE(sheet.convertToFormat(QImage::Format_RGB32)
                    .save(QString::fromStdString(rgb.string()), "PNG"));
    const fs::path copy = Path("copy.gb");
    Bytes blanked = m_original;
    // A tile takes 16 bytes, so this clears bytes 64 to 383. The rest keeps its random content,
    // which lets the last comparison show both that the tiles came back and that nothing around
    // them changed.
    std::fill_n(blanked.begin() + 64, 20 * 16, uint8_t { 0 });
    WriteFile(copy, blanked);
    const RunResult without = Encode(copy, rgb, {});
    EXPECT_EQ(without.Status, 1) << "the start-up palette lacks these colours";
    // A pixel without a matching colour must stop the command before it writes any tile.
    EXPECT_EQ(FirstDifference(ReadFile(copy), blanked), "");

    const RunResult encoded = Encode(copy, rgb, m_palette);
    ASSERT_EQ(encoded.Status, 0) << encoded.Err;
    EXPECT_EQ(FirstDifference(ReadFile(copy), m_original), "");
}

TEST_F(CliSheetPalette, APaletteFileThatIsRefusedStopsBothCommands)
{
    // One byte short of a Riff palette.
    const fs::path bad = Write("bad.pal", Bytes(1051));
    const fs::path png = Path("sheet.png");
    // The palette can be malformed, absent, or a proper file with zero sets; the last parses
    // without error but has no first set to draw with.
    const struct {
        std::vector<std::string> Palette;
        const char* Expected;
    } cases[] = {
        { { "--palette", bad.string(), "--kind", "riff" }, "Filesize must be 1052." },
        { { "--palette", Path("missing.act").string() }, "Could not find the selected file." },
        { { "--palette", Write("empty.palette", ColorSetTextBytes({})).string() },
            "holds no colour set" },
    };
    for (const auto& c : cases) {
        std::vector<std::string> decode
            = { "decode", m_rom.string(), "--mode", "gb", "--offset", "0", "--out", png.string() };
        decode.insert(decode.end(), c.Palette.begin(), c.Palette.end());
        const RunResult decoded = Run(decode);
        EXPECT_EQ(decoded.Status, 1) << c.Expected;
        EXPECT_NE(decoded.Err.find(c.Expected), std::string::npos) << decoded.Err;
        EXPECT_FALSE(fs::exists(png)) << c.Expected;

        // The sheet does not exist, as decode was refused, yet the message must still be about the
        // palette. The palette problem therefore has to be reported ahead of the missing input.
        std::vector<std::string> encode
            = { "encode", m_rom.string(), "--mode", "gb", "--offset", "0", "--in", png.string() };
        encode.insert(encode.end(), c.Palette.begin(), c.Palette.end());
        const RunResult encoded = Run(encode);
        EXPECT_EQ(encoded.Status, 1) << c.Expected;
        EXPECT_NE(encoded.Err.find(c.Expected), std::string::npos) << encoded.Err;
        EXPECT_EQ(encoded.Out, "");
        // Encode writes into the ROM itself, so its bytes are compared with the original after
        // each refusal.
        EXPECT_EQ(FirstDifference(ReadFile(m_rom), m_original), "") << c.Expected;
    }
}

} // namespace
} // namespace mosak::cli
