/*
 * Tests tile definitions read from text files, from checking them with format-check to using them
 * in decode, encode and find-tile in place of a built-in mode. Definition writes the text to the
 * test folder and returns its path, which goes straight into the argument list of a run. The tests
 * compare exact output, error text and bytes, and expect status 2 where a definition is combined
 * with options that belong to a mode.
 */
#include "lib/tiles/TileFormat.h"
#include "tests/cli/CliTestSupport.h"

#include <fstream>

namespace mosak::cli {
namespace {

using namespace mosak::cli::testing;

// Mega Drive patterns: four bytes a row, the left pixel in the high nibble.
const char* const kMegaDrive = "name: Mega Drive\ncell: 8 8\nbpp: 4\nbytes: 32\n"
                               "planes: 3 2 1 0\nx: 0+4*8\ny: 0+32*8\n";
// Mode 7: the pixels in the odd bytes, the map in the even ones.
const char* const kMode7 = "name: Mode 7\ncell: 8 8\nbpp: 8\nbytes: 128\n"
                           "planes: 15-1*8\nx: 0+16*8\ny: 0+128*8\n";

class CliFormat : public CliRun {
protected:
    // The temporary stream is closed at the end of its statement, so the file is complete when the
    // path is returned. A call may therefore stand inside the arguments of Run. Using a name again
    // overwrites the earlier text.
    std::string Definition(const std::string& name, const std::string& text) const
    {
        std::ofstream(Path(name), std::ios::binary) << text;
        return Path(name).string();
    }
};

TEST_F(CliFormat, FormatCheckSaysWhetherADefinitionLoads)
{
    const RunResult good = Run({ "format-check", Definition("md.tileformat", kMegaDrive) });
    EXPECT_EQ(good.Status, 0) << good.Err;
    EXPECT_EQ(good.Out,
        Path("md.tileformat").string()
            + ": \"Mega Drive\" loads: 8 x 8 pixels a cell, 4 bits a pixel, a cell every 32 "
              "bytes\n");
    const std::string broken = Definition("broken.tileformat",
        "name: Broken\ncell: 8 8\nbpp: 4\nbytes: 32\nplanes: 3 2 1 1\nx: 0+4*8\ny: 0+32*8\n");
    const RunResult bad = Run({ "format-check", broken });
    EXPECT_EQ(bad.Status, 1);
    EXPECT_EQ(bad.Out, "");
    EXPECT_EQ(bad.Err,
        "mosak-cli: " + broken
            + ": Line 7: pixel (0, 0) plane 2 and pixel (0, 0) plane 3 both use bit 1 (byte "
              "0).\n");
    const RunResult absent = Run({ "format-check", Path("absent.tileformat").string() });
    EXPECT_EQ(absent.Status, 1);
    EXPECT_NE(absent.Err.find("does not exist"), std::string::npos) << absent.Err;
    // A missing argument is a wrong command line, status 2, while a file that is absent or does
    // not load gives 1.
    EXPECT_EQ(Run({ "format-check" }).Status, 2);
}

TEST_F(CliFormat, TheShippedDefinitionsLieBesideTheProgramAndAllLoad)
{
    const std::string folder = ShippedTileFormatsFolder(MOSAK_CLI_PATH);
    ASSERT_FALSE(folder.empty());
    // Counting the files keeps the test from passing on an empty folder, where the loop would
    // check nothing.
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        // Each entry of the folder is checked whatever its name, so a file there that is no
        // definition fails the test.
        const RunResult result = Run({ "format-check", entry.path().string() });
        EXPECT_EQ(result.Status, 0) << result.Err;
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

TEST_F(CliFormat, DecodeWithADefinitionPrintsItsCells)
{
    // The documented row, and a second cell the file ends inside.
    Bytes rom(40, 0);
    // The high nibble is the left pixel: 0x10 gives 1 0 and 0x32 gives 3 2, hence the row 1 0 3 2
    // 5 4 7 6.
    rom[0] = 0x10;
    rom[1] = 0x32;
    rom[2] = 0x54;
    rom[3] = 0x76;
    // The second cell starts at byte 32 and would need 64 bytes, but the file ends at 40, so two
    // of its eight rows are present. 0xF0 gives 15 and 0.
    rom[32] = 0xF0;
    WriteFile(Path("rom.bin"), rom);
    const RunResult result = Run({ "decode", Path("rom.bin").string(), "--format",
        Definition("md.tileformat", kMegaDrive), "--offset", "0", "--count", "2", "--text" });
    EXPECT_EQ(result.Status, 0) << result.Err;
    // A cell has 64 pixels; after the 8 of the first row, 56 zeros remain.
    const std::string zeros56 = [] {
        std::string text;
        for (int i = 0; i < 56; ++i)
            text += " 0";
        return text;
    }();
    EXPECT_EQ(result.Out, "1 0 3 2 5 4 7 6" + zeros56 + "\n15 0 0 0 0 0 0 0" + zeros56 + "\n");
    // The short cell earns a note on standard error while the status stays 0, so the printed
    // pixels are still usable by a script.
    EXPECT_EQ(result.Err,
        "mosak-cli: 1 cell reaches past the end of " + Path("rom.bin").string()
            + "; the bits it lacks read as 0\n");
}

TEST_F(CliFormat, EncodeWritesWhatDecodeReadOnlyOverTheCoveredBits)
{
    const Bytes rom = RandomBytes(1024, 9);
    WriteFile(Path("rom.bin"), rom);
    const std::string mode7 = Definition("m7.tileformat", kMode7);
    const RunResult decode = Run({ "decode", Path("rom.bin").string(), "--format", mode7,
        "--offset", "100", "--count", "5", "--out", Path("sheet.png").string() });
    ASSERT_EQ(decode.Status, 0) << decode.Err;
    // Into a file whose map bytes differ: the pixels arrive, the map stays.
    Bytes other = RandomBytes(1024, 10);
    // Its bytes come from another seed than those of rom.bin, so each byte can be traced to the
    // file it came from.
    WriteFile(Path("other.bin"), other);
    const RunResult encode = Run({ "encode", Path("other.bin").string(), "--format", mode7,
        "--offset", "100", "--in", Path("sheet.png").string() });
    ASSERT_EQ(encode.Status, 0) << encode.Err;
    // Each cell spans 128 bytes but holds 64 of pixels, so 5 cells report 320 bytes. No --count is
    // given: the number of tiles comes from the sheet.
    EXPECT_EQ(encode.Out, "wrote 5 tiles (320 bytes) at offset 100\n");
    const Bytes written = ReadFile(Path("other.bin"));
    ASSERT_EQ(written.size(), other.size());
    for (size_t i = 0; i < written.size(); ++i) {
        // The five cells cover bytes 100 to 739. Odd positions count from the start of the cell,
        // not of the file: byte 101 is a pixel, byte 100 belongs to the map. Bytes outside the
        // cells must keep their values too.
        const bool pixel = i >= 100 && i < 100 + 5 * 128 && (i - 100) % 2 == 1;
        EXPECT_EQ(written[i], pixel ? rom[i] : other[i]) << "byte " << i;
    }
}

TEST_F(CliFormat, EncodeRefusesCellsThatAreNotEightByEight)
{
    const Bytes rom(64, 0x55);
    WriteFile(Path("rom.bin"), rom);
    // The image is an empty file. The exact message expected below is about the cell size, so the
    // definition has to be refused before a bad PNG is reported.
    WriteFile(Path("tile.png"), {});
    const RunResult result = Run({ "encode", Path("rom.bin").string(), "--format",
        Definition("font.tileformat",
            "name: Font\ncell: 16 12\nbpp: 1\nbytes: 24\nplanes: 0\nx: 0+1*16\ny: 0+16*12\n"),
        "--offset", "0", "--in", Path("tile.png").string() });
    EXPECT_EQ(result.Status, 1);
    EXPECT_EQ(result.Err,
        "mosak-cli: encode cuts 8 x 8 tiles, and the cells of Font are 16 x 12: nothing was "
        "written\n");
    EXPECT_EQ(ReadFile(Path("rom.bin")), rom);
}

TEST_F(CliFormat, FindTileWithADefinitionFindsTheCellDecodeCut)
{
    Bytes rom = RandomBytes(4096, 3);
    WriteFile(Path("rom.bin"), rom);
    const std::string md = Definition("md.tileformat", kMegaDrive);
    // 777 is no multiple of the 32-byte cell (24 * 32 + 9), so find-tile has to try offsets
    // between cells to print it.
    const RunResult decode = Run({ "decode", Path("rom.bin").string(), "--format", md, "--offset",
        "777", "--out", Path("tile.png").string() });
    ASSERT_EQ(decode.Status, 0) << decode.Err;
    const RunResult find = Run({ "find-tile", Path("rom.bin").string(), "--format", md, "--in",
        Path("tile.png").string() });
    EXPECT_EQ(find.Status, 0) << find.Err;
    // The exact output also demands that no other place in the random ROM is listed.
    EXPECT_EQ(find.Out, "0x00000309 777 as drawn\n");
}

TEST_F(CliFormat, AModeAndADefinitionTogetherAreAWrongLine)
{
    WriteFile(Path("rom.bin"), Bytes(64, 0));
    const RunResult both = Run({ "decode", Path("rom.bin").string(), "--mode", "gb", "--format",
        Definition("md.tileformat", kMegaDrive), "--offset", "0", "--text" });
    EXPECT_EQ(both.Status, 2);
    EXPECT_NE(both.Err.find("give either --mode M or --format FILE.tileformat, not both"),
        std::string::npos)
        << both.Err;
    // The definition written for the first run is still in the folder and is used again. --bitmap
    // describes a layout of its own, so it clashes with --format just as --mode does.
    const RunResult bitmap = Run({ "decode", Path("rom.bin").string(), "--format",
        Path("md.tileformat").string(), "--bitmap", "8x8@4", "--offset", "0", "--text" });
    EXPECT_EQ(bitmap.Status, 2);
    // These two options are refused beside a definition, and the message has to begin with the
    // option concerned, which is why extra[0] serves in the check as well.
    for (const std::vector<std::string>& extra :
        { std::vector<std::string> { "--layout", "rows:4" }, { "--compressed", "0" } }) {
        std::vector<std::string> args = { "decode", Path("rom.bin").string(), "--format",
            Path("md.tileformat").string(), "--offset", "0", "--out", Path("a.png").string() };
        args.insert(args.end(), extra.begin(), extra.end());
        const RunResult result = Run(args);
        EXPECT_EQ(result.Status, 2) << extra[0];
        EXPECT_NE(result.Err.find(extra[0] + " goes with --mode only"), std::string::npos)
            << result.Err;
    }
}

} // namespace
} // namespace mosak::cli
