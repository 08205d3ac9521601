/*
 * Runs the command line from arguments to files and compares the results with two references: the
 * tile library called directly, and the ROM bytes a sheet came from. CliEndToEnd covers listing,
 * text output and the decode and encode round trip. CliEncode builds on it with a small ROM and a
 * ready two-tile PNG, and covers refusals, failed writes and exact output. A refused encode has to
 * leave the ROM byte for byte as SetUp wrote it, which lets several refusals in a row share one
 * ROM.
 */
#include "cli/CliModes.h"
#include "lib/core/FileAccess.h"
#include "lib/core/Workspace.h"
#include "lib/tiles/ModeTable.h"
#include "lib/tiles/TileCodec.h"
#include "tests/cli/CliTestSupport.h"

#include <QImage>

#include <memory>

namespace mosak::cli {
namespace {

using namespace mosak::cli::testing;

class CliEndToEnd : public CliRun {
protected:
    // The pixels of tile k as ReadTiles gives them, one tile per call.
    std::vector<std::string> ReferenceLines(const fs::path& rom, uint8_t mode,
        const BitmapGeometry& bitmap, int32_t offset, int count) const
    {
        // The mode has to be selected before the cell size and BytesPerTile are read from the
        // workspace, as both depend on it.
        const auto ws = std::make_unique<Workspace>();
        InitDefaults(*ws);
        SelectCliMode(*ws, mode, bitmap);
        const int16_t handle = OpenForAccess(rom.string(), AccessMode::Read);
        EXPECT_GE(handle, 0);
        const int cellPixels = ws->BitmapWidth * ws->BitmapHeight;
        std::vector<std::string> lines;
        for (int k = 0; k < count; ++k) {
            // Asking for one tile at a time puts each tile at the start of PixelBuffer, so this
            // reference does not depend on how the command splits long runs. Tile k starts k *
            // BytesPerTile after the offset.
            ReadTiles(*ws, handle, offset + k * ws->CurrentMode().BytesPerTile, 1);
            std::string line;
            for (int i = 0; i < cellPixels; ++i)
                line += (i > 0 ? " " : "") + std::to_string(ws->PixelBuffer[i]);
            lines.push_back(line);
        }
        CloseFile(handle);
        return lines;
    }
};

TEST_F(CliEndToEnd, ModesListsFifteenLines)
{
    const RunResult result = Run({ "modes" });
    EXPECT_EQ(result.Status, 0) << result.Err;
    const auto lines = SplitLines(result.Out);
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(lines[0], "0\tSnes 4bpp\t32\t4\tsnes4");
    EXPECT_EQ(lines[14], "14\tBitmap Mode\t8\t1\tbitmap");
    // The third column is the bytes of one tile: 16 * 16 pixels at 4 bits are 128 bytes. Only the
    // Bitmap Mode line is expected to follow the option.
    const auto bitmap = SplitLines(Run({ "modes", "--bitmap", "16x16@4" }).Out);
    ASSERT_EQ(bitmap.size(), 15u);
    EXPECT_EQ(bitmap[14], "14\tBitmap Mode\t128\t4\tbitmap");
}

TEST_F(CliEndToEnd, HelpPrintsUsage)
{
    const RunResult result = Run({ "--help" });
    EXPECT_EQ(result.Status, 0);
    // rfind with start position 0 can match only at the beginning, so this tests for a prefix.
    EXPECT_EQ(result.Out.rfind("usage:", 0), 0u) << result.Out;
    EXPECT_TRUE(result.Err.empty());
}

TEST_F(CliEndToEnd, DecodeTextMatchesReadTiles)
{
    const fs::path rom = Path("rom.bin");
    WriteFile(rom, RandomBytes(100000, 11));
    // The rows mix short and full mode names and decimal, 0x and &H offsets, so name and number
    // parsing are tested along with the pixels. Offset and OffsetValue must denote the same
    // number, and Bitmap and Geometry the same layout. The ROM has to hold the longest run: 1,030
    // gba8 tiles of 64 bytes from offset 7 end at 65,927 of 100,000 bytes.
    const struct {
        const char* Mode;
        uint8_t Index;
        const char* Bitmap;
        BitmapGeometry Geometry;
        const char* Offset;
        int32_t OffsetValue;
        int Count;
    } cases[] = {
        { "gb", kModeGameboy, nullptr, {}, "0", 0, 1 },
        { "Snes 4bpp", kModeSnes4bpp, nullptr, {}, "0x101", 0x101, 40 },
        { "gba8", kModeGba8bpp, nullptr, {}, "&H7", 7, 1030 }, // past one 1,024-tile chunk
        { "md", kModeMegaDrive, nullptr, {}, "5", 5, 3 },
        { "pce-sprite", kModePceSprite, nullptr, {}, "64", 64, 8 },
        { "bitmap", kModeBitmap, "16x8@4", { 16, 8, 2 }, "12", 12, 600 },
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = { "decode", rom.string(), "--mode", c.Mode, "--offset",
            c.Offset, "--count", std::to_string(c.Count), "--text" };
        if (c.Bitmap != nullptr) {
            args.push_back("--bitmap");
            args.push_back(c.Bitmap);
        }
        const RunResult result = Run(args);
        ASSERT_EQ(result.Status, 0) << c.Mode << ": " << result.Err;
        EXPECT_EQ(SplitLines(result.Out),
            ReferenceLines(rom, c.Index, c.Geometry, c.OffsetValue, c.Count))
            << c.Mode;
    }
}

TEST_F(CliEndToEnd, DecodedImageEncodesBackToTheSameBytes)
{
    const Bytes original = RandomBytes(8192, 12);
    const fs::path rom = Path("rom.bin");
    WriteFile(rom, original);
    // Offset plus Count * BytesPerTile must stay within the 8,192 bytes, since that range is
    // blanked below. The nes row fills 20 of 24 cells: if encode took the padding for tiles, it
    // would write 4 more tiles behind the blanked range and the comparison would show it.
    const struct {
        const char* Mode;
        int BytesPerTile;
        int Count;
        const char* Columns;
        // 100 is not a multiple of any tile size listed here, so tiles must be read and written at
        // unaligned offsets. The sprite row overrides it to blank four whole 128-byte sprites,
        // bytes 128 to 639.
        int Offset = 100;
    } cases[] = {
        { "gb", 16, 48, "16" },
        { "nes", 16, 20, "8" },
        { "ngp", 16, 16, "4" },
        { "snes4", 32, 32, "16" },
        { "1bpp", 8, 64, "16" },
        { "vb", 16, 16, "16" },
        { "md", 32, 16, "16" },
        { "sms", 32, 16, "16" },
        { "snes3", 24, 16, "16" },
        { "gba4", 32, 16, "16" },
        { "gba8", 64, 16, "16" },
        { "snes8", 64, 16, "16" },
        { "pce", 32, 16, "16" },
        // Whole sprites: four cells share the bytes of one 128-byte sprite.
        { "pce-sprite", 32, 16, "4", 128 },
    };
    for (const auto& c : cases) {
        const fs::path png = Path(std::string(c.Mode) + ".png");
        const int offset = c.Offset;
        const RunResult decoded = Run({ "decode", rom.string(), "--mode", c.Mode, "--offset",
            std::to_string(offset), "--count", std::to_string(c.Count), "--out", png.string(),
            "--columns", c.Columns });
        ASSERT_EQ(decoded.Status, 0) << c.Mode << ": " << decoded.Err;
        const QImage image(QString::fromStdString(png.string()));
        ASSERT_EQ(image.format(), QImage::Format_Indexed8) << c.Mode;
        // A sheet with fewer tiles than columns is expected to be only as wide as its tiles. The
        // height rounds up: 20 tiles in 8 columns make (20 + 7) / 8 = 3 rows, or 24 pixels.
        const int columns = std::min(std::stoi(c.Columns), c.Count);
        EXPECT_EQ(image.width(), 8 * columns) << c.Mode;
        EXPECT_EQ(image.height(), 8 * ((c.Count + columns - 1) / columns)) << c.Mode;
        // Entry 17 is expected even for 1bpp, so the table must not be cut down to the colours a
        // mode can show.
        EXPECT_EQ(image.color(17), qRgb(254, 190, 64));

        const fs::path copy = Path("copy.bin");
        Bytes blanked = original;
        std::fill_n(blanked.begin() + offset, c.Count * c.BytesPerTile, uint8_t { 0 });
        WriteFile(copy, blanked);
        // No --count: the image itself tells how many of its cells are tiles.
        const RunResult encoded = Run({ "encode", copy.string(), "--mode", c.Mode, "--offset",
            std::to_string(offset), "--in", png.string() });
        ASSERT_EQ(encoded.Status, 0) << c.Mode << ": " << encoded.Err;
        EXPECT_EQ(FirstDifference(ReadFile(copy), original), "") << c.Mode;
    }
}

TEST_F(CliEndToEnd, DecodedPixelsLieInTheirCells)
{
    const fs::path rom = Path("rom.bin");
    WriteFile(rom, RandomBytes(4096, 13));
    const fs::path png = Path("sheet.png");
    const RunResult result = Run({ "decode", rom.string(), "--mode", "bitmap", "--bitmap", "8x4@8",
        "--offset", "0", "--count", "7", "--columns", "3", "--out", png.string() });
    ASSERT_EQ(result.Status, 0) << result.Err;
    const QImage image(QString::fromStdString(png.string()));
    // Seven cells in 3 columns need 3 rows, so 3 * 8 by 3 * 4 pixels. The two cells left over are
    // expected to hold index 0.
    ASSERT_EQ(image.size(), QSize(24, 12));
    // For example, pixel (2, 1) of cell 4 lies at (8 + 2, 4 + 1) in the sheet and comes from byte
    // 4 * 32 + 8 + 2 = 138.
    const Bytes bytes = ReadFile(rom);
    // At 8 bits per pixel every byte is one pixel: cell k holds bytes 32k on.
    for (int k = 0; k < 9; ++k)
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x)
                EXPECT_EQ(image.pixelIndex(k % 3 * 8 + x, k / 3 * 4 + y),
                    k < 7 ? bytes[k * 32 + y * 8 + x] : 0)
                    << "cell " << k << " pixel " << x << ", " << y;
}

// Adds a 1,024-byte ROM and a PNG of two 8x8 tiles whose pixels are all index 1. In gb mode that
// is 32 bytes of output, small enough for the tests to spell out the expected result.
class CliEncode : public CliEndToEnd {
protected:
    void SetUp() override
    {
        CliEndToEnd::SetUp();
        m_rom = Path("rom.bin");
        m_original = RandomBytes(1024, 14);
        WriteFile(m_rom, m_original);
        m_indexed = Path("tiles.png");
        QImage image(16, 8, QImage::Format_Indexed8);
        // Entries 0 and 1 of the start-up palette: encode reads pixels by colour.
        image.setColorTable({ qRgb(255, 128, 0), qRgb(192, 64, 0) });
        image.fill(1);
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without its
        // PNG.
        ASSERT_TRUE(image.save(QString::fromStdString(m_indexed.string()), "PNG"));
    }
    // Tests change these arguments by position: element 5 is the offset value. Adding an argument
    // before it would make them overwrite the wrong one, so further options go at the end.
    std::vector<std::string> Encode(
        const fs::path& rom, const fs::path& png, const char* mode = "gb") const
    {
        return { "encode", rom.string(), "--mode", mode, "--offset", "0", "--in", png.string() };
    }
    // Accepts any non-zero status but demands a message and no report of written tiles. The bytes
    // compared are those of m_rom, so args must name that file for the last check to mean
    // anything.
    void ExpectRefused(const std::vector<std::string>& args, const char* what) const
    {
        const RunResult result = Run(args);
        EXPECT_NE(result.Status, 0) << what;
        EXPECT_FALSE(result.Err.empty()) << what;
        EXPECT_EQ(result.Out.find("wrote"), std::string::npos) << what;
        EXPECT_EQ(FirstDifference(ReadFile(m_rom), m_original), "") << what;
    }
    fs::path m_rom;
    Bytes m_original;
    fs::path m_indexed;
};

TEST_F(CliEncode, RefusalsLeaveTheRomUntouched)
{
    QImage rgb(16, 8, QImage::Format_RGB32);
    rgb.fill(Qt::white);
    const fs::path rgbPng = Path("rgb.png");
    ASSERT_TRUE(rgb.save(QString::fromStdString(rgbPng.string()), "PNG"));
    // The colours are valid here, so the width of 12 is the only reason to refuse. The BMP below
    // likewise holds the good picture and differs in file format alone.
    QImage odd(12, 8, QImage::Format_Indexed8);
    odd.setColorTable({ qRgb(255, 128, 0), qRgb(192, 64, 0) });
    odd.fill(1);
    const fs::path oddPng = Path("odd.png");
    ASSERT_TRUE(odd.save(QString::fromStdString(oddPng.string()), "PNG"));
    const fs::path notPng = Path("not.png");
    WriteFile(notPng, RandomBytes(300, 15));
    const fs::path bmp = Path("tiles.bmp");
    ASSERT_TRUE(QImage(QString::fromStdString(m_indexed.string()))
                    .save(QString::fromStdString(bmp.string()), "BMP"));

    ExpectRefused(Encode(m_rom, rgbPng), "white, which the palette lacks");
    ExpectRefused(Encode(m_rom, oddPng), "width not a multiple of 8");
    ExpectRefused(Encode(m_rom, notPng), "not a PNG");
    ExpectRefused(Encode(m_rom, bmp), "a BMP image");
    ExpectRefused(Encode(m_rom, Path("missing.png")), "missing PNG");
    ExpectRefused(Encode(m_rom, m_indexed, "bitmap"), "Bitmap Mode");
    auto tooMany = Encode(m_rom, m_indexed);
    // The image is 16x8 pixels and holds two cells, one fewer than asked for.
    tooMany.insert(tooMany.end(), { "--count", "3" });
    ExpectRefused(tooMany, "more tiles than the image holds");
    auto farOffset = Encode(m_rom, m_indexed);
    // This is 2^31 - 8, so even the first 16-byte tile crosses 2 GiB, where a signed 32-bit end
    // offset would overflow.
    farOffset[5] = "2147483640";
    ExpectRefused(farOffset, "tiles past the end and past 2 GiB");
}

TEST_F(CliEncode, AReadOnlyRomIsNotWritten)
{
    fs::permissions(m_rom, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Confirms that the library sees the file as read-only before the refusal is tested.
    ASSERT_NE(FileAttributes(m_rom.string()) & kAttributeReadOnly, 0);
    ExpectRefused(Encode(m_rom, m_indexed), "read-only ROM");
}

TEST_F(CliEncode, AMissingRomIsNotCreated)
{
    const fs::path missing = Path("missing.bin");
    const RunResult result = Run(Encode(missing, m_indexed));
    EXPECT_NE(result.Status, 0);
    EXPECT_FALSE(result.Err.empty());
    // Opening the ROM for writing must not create it: a mistyped name would otherwise leave a new
    // file behind.
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_NE(
        Run({ "decode", missing.string(), "--mode", "gb", "--offset", "0", "--text" }).Status, 0);
}

TEST_F(CliEncode, AFailedWriteIsAnErrorNotReportedAsDone)
{
    // The second tile starts at the 1,024-byte limit: its write fails.
    auto args = Encode(m_rom, m_indexed);
    // The first tile fills bytes 1008 to 1023 and fits. The --extend option is needed to get as
    // far as writing, since tiles past the end are otherwise refused beforehand.
    args[5] = "1008";
    args.push_back("--extend");
    const RunResult result = Run(args, LimitFileSize(1024));
    EXPECT_NE(result.Status, 0);
    EXPECT_NE(result.Err.find("failed"), std::string::npos) << result.Err;
    EXPECT_EQ(result.Out.find("wrote"), std::string::npos) << result.Out;
    // Only the size is compared, not the bytes: the first tile may already have been written when
    // the second one fails.
    EXPECT_EQ(ReadFile(m_rom).size(), 1024u);
}

TEST_F(CliEncode, AnImageFromElsewhereWritesEveryTileOrCount)
{
    RunResult result = Run(Encode(m_rom, m_indexed));
    ASSERT_EQ(result.Status, 0) << result.Err;
    EXPECT_EQ(result.Out, "wrote 2 tiles (32 bytes) at offset 0\n");
    // Every pixel 1 in Game Boy layout: plane 0 bytes FF, plane 1 bytes 00.
    Bytes expected = m_original;
    for (size_t i = 0; i < 32; ++i)
        expected[i] = i % 2 == 0 ? 0xFF : 0x00;
    EXPECT_EQ(FirstDifference(ReadFile(m_rom), expected), "");

    // Starts again from the original ROM, so that bytes 16 to 31 show whether --count 1 left the
    // second tile alone. The expected bytes of the first tile stay as set above.
    WriteFile(m_rom, m_original);
    auto one = Encode(m_rom, m_indexed);
    one.insert(one.end(), { "--count", "1" });
    result = Run(one);
    ASSERT_EQ(result.Status, 0) << result.Err;
    std::copy(m_original.begin() + 16, m_original.begin() + 32, expected.begin() + 16);
    EXPECT_EQ(FirstDifference(ReadFile(m_rom), expected), "");
}

TEST_F(CliEncode, CommandLineErrorsGoToStandardError)
{
    const std::string rom = m_rom.string();
    // In turn: no command, an offset without digits, an unknown mode, no offset, decode with
    // neither --text nor --out, and encode without --in. They give status 2, which keeps wrong
    // usage apart from a command that was understood but failed.
    const std::vector<std::vector<std::string>> wrong = {
        {},
        { "decode", rom, "--mode", "gb", "--offset", "0x", "--text" },
        { "decode", rom, "--mode", "snes", "--offset", "0", "--text" },
        { "decode", rom, "--mode", "gb", "--text" },
        { "decode", rom, "--mode", "gb", "--offset", "0" },
        { "encode", rom, "--mode", "gb", "--offset", "0" },
    };
    for (const auto& args : wrong) {
        const RunResult result = Run(args);
        // back() on an empty vector is undefined, and the first row is empty.
        EXPECT_EQ(result.Status, 2) << (args.empty() ? "" : args.back());
        EXPECT_TRUE(result.Out.empty());
        EXPECT_NE(result.Err.find("mosak-cli: "), std::string::npos);
    }
    EXPECT_EQ(FirstDifference(ReadFile(m_rom), m_original), "");
}

} // namespace
} // namespace mosak::cli
