/*
 * Tests the two search commands by planting known tiles or colours in a ROM and comparing the
 * printed offsets with the places used. Plant stores a tile through the library's encoder,
 * TileImage has the program decode it to a PNG, and find-tile must then find that picture again;
 * find-palette gets stored colour bytes and a list of RGB values. Status 0 means found, 1 that
 * nothing was found or an input was refused, and 2 a wrong command line. A tile has to be planted
 * and the ROM written before its image is made.
 */
#include "cli/CliModes.h"
#include "lib/core/Workspace.h"
#include "lib/navigation/RomSearch.h"
#include "lib/tiles/TileCodec.h"
#include "tests/cli/CliTestSupport.h"

#include <memory>

namespace mosak::cli {
namespace {

using namespace mosak::cli::testing;

using Pixels = std::array<uint8_t, 64>;

// Pixels no reflection maps onto themselves.
Pixels Corner()
{
    // The three marked pixels have different values and lie in one corner, so a mirrored or
    // flipped copy differs from the original and is reported as its own variant. The values stay
    // within 0 to 3, which two bits a pixel can hold.
    Pixels pixels {};
    pixels[0] = 3;
    pixels[1] = 2;
    pixels[8] = 1;
    return pixels;
}

// TileImage writes to the same tile.png on each call, so a test can hold just one tile picture at
// a time.
class CliFind : public CliRun {
protected:
    // Writes the pixels into rom at address as the mode stores them.
    static void Plant(Bytes& rom, uint8_t mode, const Pixels& pixels, int32_t address)
    {
        const auto ws = std::make_unique<Workspace>();
        InitDefaults(*ws);
        SelectCliMode(*ws, mode, {});
        // EncodeTile leaves rom alone and returns pairs of offset and byte, of which the first
        // Count are used. The offsets count from the start of the ROM, as address is already in
        // them, and at() throws if one lies outside it.
        const EncodedTile tile = EncodeTile(*ws, pixels, address);
        for (int i = 0; i < tile.Count; ++i)
            rom.at(static_cast<size_t>(tile.Offsets[static_cast<size_t>(i)]))
                = tile.Bytes[static_cast<size_t>(i)];
    }

    // The tile at offset of the ROM as decode writes it: an 8 x 8 PNG.
    fs::path TileImage(const fs::path& rom, const char* mode, int32_t offset) const
    {
        const fs::path image = Path("tile.png");
        const RunResult decode = Run({ "decode", rom.string(), "--mode", mode, "--offset",
            std::to_string(offset), "--out", image.string() });
        // An ASSERT cannot be used in a function that returns a value, so after a failed decode
        // the path is returned all the same.
        EXPECT_EQ(decode.Status, 0) << decode.Err;
        return image;
    }
};

TEST_F(CliFind, FindTilePrintsEveryOffsetWithItsVariant)
{
    Bytes rom = RandomBytes(20000, 4);
    // None of the three addresses is a multiple of the 16-byte tile size (1001 = 62 * 16 + 9), so
    // a search that went in whole tiles would miss them.
    Plant(rom, kModeGameboy, Corner(), 1001);
    Plant(rom, kModeGameboy, VariantPixels(Corner(), TileVariant::Mirrored), 3003);
    Plant(rom, kModeGameboy, VariantPixels(Corner(), TileVariant::MirroredFlipped), 15005);
    WriteFile(Path("rom.gb"), rom);
    const fs::path tile = TileImage(Path("rom.gb"), "gb", 1001);

    // The same ROM and tile are searched twice. Without --flips the reflected copies at 3003 and
    // 15005 must stay unlisted, and with it each line names its variant, in order of offset.
    const struct {
        std::vector<std::string> Extra;
        std::vector<std::string> Lines;
    } cases[] = {
        { {}, { "0x000003E9 1001 as drawn" } },
        { { "--flips" },
            { "0x000003E9 1001 as drawn", "0x00000BBB 3003 mirrored",
                "0x00003A9D 15005 mirrored and flipped" } },
    };
    for (const auto& c : cases) {
        std::vector<std::string> args
            = { "find-tile", Path("rom.gb").string(), "--mode", "gb", "--in", tile.string() };
        args.insert(args.end(), c.Extra.begin(), c.Extra.end());
        const RunResult result = Run(args);
        EXPECT_EQ(result.Status, 0) << result.Err;
        EXPECT_EQ(SplitLines(result.Out), c.Lines);
        EXPECT_EQ(result.Err, "");
    }
}

TEST_F(CliFind, FindTileExitsOneWhenNothingIsFoundAndTwoOnAWrongLine)
{
    Bytes rom(4096, 0);
    Plant(rom, kModeSnes4bpp, Corner(), 64);
    WriteFile(Path("rom.bin"), rom);
    const fs::path tile = TileImage(Path("rom.bin"), "snes4", 64);
    // No byte of this file is zero, while the planted tile consists mostly of zeros, so no variant
    // of it can match.
    WriteFile(Path("other.bin"), Bytes(4096, 0x11));
    const std::string in = tile.string();
    // A missing, unknown or unfit option gives 2. A well-formed line gives 1 when the tile is not
    // there or a file cannot be used.
    const struct {
        std::vector<std::string> Args;
        int Status;
        const char* ErrPart;
    } cases[] = {
        { { "find-tile", Path("other.bin").string(), "--mode", "snes4", "--in", in, "--flips" }, 1,
            "mosak-cli: not found\n" },
        { { "find-tile", Path("rom.bin").string(), "--mode", "bitmap", "--in", in }, 2,
            kTileSearchInBitmapMode },
        { { "find-tile", Path("rom.bin").string(), "--mode", "snes4" }, 2, "missing --in" },
        { { "find-tile", Path("rom.bin").string(), "--in", in }, 2, "missing --mode" },
        { { "find-tile", Path("rom.bin").string(), "--mode", "snes4", "--in", in, "--offset", "0" },
            2, "unknown option" },
        { { "find-tile", Path("missing.bin").string(), "--mode", "snes4", "--in", in }, 1,
            "missing.bin" },
        // Not a tile: the ROM itself is no PNG.
        { { "find-tile", Path("rom.bin").string(), "--mode", "snes4", "--in",
              Path("rom.bin").string() },
            1, "rom.bin" },
    };
    for (const auto& c : cases) {
        const RunResult result = Run(c.Args);
        EXPECT_EQ(result.Status, c.Status) << c.Args[2] << " " << result.Err;
        EXPECT_EQ(result.Out, "");
        EXPECT_NE(result.Err.find(c.ErrPart), std::string::npos) << result.Err;
    }
}

TEST_F(CliFind, FindTileRefusesAnImageThatIsNotOneTile)
{
    Bytes rom(4096, 0);
    WriteFile(Path("rom.bin"), rom);
    const RunResult decode = Run({ "decode", Path("rom.bin").string(), "--mode", "gb", "--offset",
        "0", "--count", "2", "--out", Path("two.png").string() });
    ASSERT_EQ(decode.Status, 0) << decode.Err;
    const RunResult result = Run({ "find-tile", Path("rom.bin").string(), "--mode", "gb", "--in",
        Path("two.png").string() });
    // Two tiles side by side make a 16 x 8 image. The command line is in order, so this is status
    // 1, and the message gives the size found.
    EXPECT_EQ(result.Status, 1);
    EXPECT_NE(result.Err.find("16 x 8 pixels, not one 8 x 8 tile"), std::string::npos)
        << result.Err;
}

TEST_F(CliFind, AMatchEverywhereListsTheFirstThousandAndSaysSo)
{
    // An all-zero tile of 8 bytes matches at each of the 50000 - 8 + 1 = 49993 offsets, far more
    // than the list holds.
    WriteFile(Path("zeros.bin"), Bytes(50000, 0));
    const fs::path tile = TileImage(Path("zeros.bin"), "1bpp", 0);
    const RunResult result = Run({ "find-tile", Path("zeros.bin").string(), "--mode", "1bpp",
        "--in", tile.string(), "--flips" });
    EXPECT_EQ(result.Status, 0) << result.Err;
    const auto lines = SplitLines(result.Out);
    // This must stop the test on a mismatch, since front() and back() on an empty list are
    // undefined.
    ASSERT_EQ(lines.size(), kFoundLimit);
    EXPECT_EQ(lines.front(), "0x00000000 0 as drawn");
    // The thousand lines run from offset 0 to 999, one for each place. A blank tile equals its own
    // reflections, yet --flips must not list a place again under another variant.
    EXPECT_EQ(lines.back(), "0x000003E7 999 as drawn");
    EXPECT_EQ(result.Err, "mosak-cli: only the first 1000 places are listed\n");
}

TEST_F(CliFind, FindPalettePrintsTheOffsetsInEachFormat)
{
    Bytes rom = RandomBytes(10000, 8);
    // The same red, green and blue in each format. snes and rgb15 take two bytes a colour, low
    // byte first, with red and blue swapped: red is 0x001F in one and 0x7C00 in the other. One
    // colour in each has the unused top bit set (0x801F, 0x83E0), which must not prevent a match.
    // nes takes one byte a colour.
    const struct {
        const char* Format;
        Bytes Stored;
    } cases[] = {
        { "snes", { 0x1F, 0x80, 0xE0, 0x03, 0x00, 0x7C } },
        { "rgb15", { 0x00, 0x7C, 0xE0, 0x83, 0x1F, 0x00 } },
        { "nes", { 0x16, 0x19, 0x01 } },
    };
    for (const auto& c : cases) {
        Bytes planted = rom;
        // 4097 is odd, so two-byte colours must be found at unaligned offsets too.
        std::copy(c.Stored.begin(), c.Stored.end(), planted.begin() + 4097);
        std::copy(c.Stored.begin(), c.Stored.end(), planted.begin() + 9000);
        WriteFile(Path("rom.bin"), planted);
        // Five bits a channel make 255 and 248 the same, as both give 31 when divided by 8. The
        // uneven spacing in the list is accepted as well.
        const RunResult result = Run({ "find-palette", Path("rom.bin").string(), "--format",
            c.Format, "--colors", "255,0,0 0,248,0  0,0,248" });
        EXPECT_EQ(result.Status, 0) << c.Format << " " << result.Err;
        EXPECT_EQ(SplitLines(result.Out),
            (std::vector<std::string> { "0x00001001 4097", "0x00002328 9000" }))
            << c.Format;
    }
}

TEST_F(CliFind, FindPaletteExitsOneWhenNothingIsFoundAndTwoOnAWrongLine)
{
    // With the same byte throughout, any two neighbouring colours are equal, so a search for black
    // followed by white finds nothing.
    WriteFile(Path("rom.bin"), Bytes(1000, 0x55));
    const std::string rom = Path("rom.bin").string();
    // The bad lists cover one fault each: too few colours, a channel above 255, two or four
    // channels instead of three, and a letter in place of a number.
    const struct {
        std::vector<std::string> Args;
        int Status;
        const char* ErrPart;
    } cases[] = {
        { { "find-palette", rom, "--format", "snes", "--colors", "0,0,0 255,255,255" }, 1,
            "mosak-cli: not found\n" },
        { { "find-palette", rom, "--format", "snes", "--colors", "0,0,0" }, 2, "2 to 256" },
        { { "find-palette", rom, "--format", "snes", "--colors", "0,0,0 256,0,0" }, 2,
            "bad --colors" },
        { { "find-palette", rom, "--format", "snes", "--colors", "0,0 1,1,1" }, 2, "bad --colors" },
        { { "find-palette", rom, "--format", "snes", "--colors", "0,0,0,0 1,1,1" }, 2,
            "bad --colors" },
        { { "find-palette", rom, "--format", "snes", "--colors", "a,0,0 1,1,1" }, 2,
            "bad --colors" },
        { { "find-palette", rom, "--format", "bgr", "--colors", "0,0,0 1,1,1" }, 2,
            "unknown --format" },
        { { "find-palette", rom, "--colors", "0,0,0 1,1,1" }, 2, "missing --format" },
        { { "find-palette", rom, "--format", "nes" }, 2, "missing --colors" },
    };
    for (const auto& c : cases) {
        const RunResult result = Run(c.Args);
        EXPECT_EQ(result.Status, c.Status) << c.Args.back() << " " << result.Err;
        EXPECT_EQ(result.Out, "");
        EXPECT_NE(result.Err.find(c.ErrPart), std::string::npos) << result.Err;
    }
}

} // namespace
} // namespace mosak::cli
