/*
 * Tests csource, which turns a 128x128 sheet into C arrays, and the parsing of its command line.
 * The CliCsource tests write a sheet as BMP or PNG and run the command; several compare the header
 * with ConverterText, which sends the same image through the editor's converter, or with literal
 * pieces of text. One test goes from ROM bytes through decode and csource back to the same words.
 * The CliCsourceLine tests call ParseCommandLine directly, so they need no files.
 */
#include "cli/CliOptions.h"
#include "lib/core/Workspace.h"
#include "lib/editor/CConverter.h"
#include "lib/editor/CanvasBmp.h"
#include "lib/editor/CanvasImage.h"
#include "lib/palette/PaletteConverter.h"
#include "lib/tiles/ModeTable.h"
#include "tests/cli/CliTestSupport.h"

#include <QImage>

#include <memory>

namespace mosak::cli {
namespace {

using namespace mosak::cli::testing;

// A sheet with something in the first objects' tiles: in tile 0 pixel 0 is 1
// and pixel 3 is 15, pixels (8..15, 0..7) are 2, pixel (32, 0) is 5; entry 0
// is white and 1 is red.
CanvasImage Sheet()
{
    // Pixels not set here stay at index 0, and the colours after entry 1 stay black, which the
    // expected 0x0000 words rely on.
    CanvasImage image;
    // Pixels are stored row after row, so (32, 0) is element 32 and (0, 1) is element 128.
    const auto set = [&](int x, int y, uint8_t index) {
        image.Pixels[static_cast<size_t>(y * kCanvasSide + x)] = index;
    };
    for (int y = 0; y < 8; ++y)
        for (int x = 8; x < 16; ++x)
            set(x, y, 2);
    set(0, 0, 1);
    set(3, 0, 15);
    set(32, 0, 5);
    image.Palette[0] = kWhite;
    image.Palette[1] = MakeColor(255, 0, 0);
    return image;
}

// The sheet as an indexed PNG, written by Qt's own encoder as another
// program would.
void WritePng(const fs::path& path, const CanvasImage& image, int side = kCanvasSide)
{
    // A side below kCanvasSide takes the top left corner of the image; a larger one would read
    // past the ends of the rows.
    QImage png(side, side, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (const Color c : image.Palette)
        table.push_back(qRgb(RedOf(c), GreenOf(c), BlueOf(c)));
    // The table has to be set before the pixels, because Qt's setPixel rejects an index that the
    // table does not have.
    png.setColorTable(table);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            png.setPixel(x, y, image.Pixels[static_cast<size_t>(y * kCanvasSide + x)]);
    // A fatal assertion leaves this helper alone: the calling test is marked as failed but goes
    // on.
    ASSERT_TRUE(png.save(QString::fromStdString(path.string()), "PNG"));
}

// What the editor's converter writes for the sheet imported into the canvas.
std::string ConverterText(const CanvasImage& image, COutPutState state, bool palette)
{
    const auto ws = std::make_unique<Workspace>();
    // The defaults go in first and the image is applied over them, so that the sheet is what the
    // converter sees.
    InitDefaults(*ws);
    ApplyCanvasImage(*ws, image);
    // state is this function's own copy, so the caller's settings stay as they were.
    FormatObjSize(state);
    std::string text = TilesCText(ws->EditorSlots, state);
    // The palette's array follows the tiles' arrays, and the command has to write them in the same
    // order.
    if (palette)
        text += PaletteCText(*ws, state);
    return text;
}

using CliCsource = CliRun;

TEST_F(CliCsource, BmpSheetGivesTheConvertersText)
{
    const fs::path sheet = Path("art.bmp");
    WriteFile(sheet, BmpBytes(Sheet()));
    const fs::path header = Path("hero.h");
    // Size 16 and shape wide give objects of 32x8, four tiles each. --rows counts objects across
    // the sheet and --lines counts them down it, so 2 by 1 makes the 8 tiles in 2 arrays reported
    // below.
    const RunResult result
        = Run({ "csource", sheet.string(), "--size", "16", "--shape", "wide", "--rows", "2",
            "--lines", "1", "--depth", "4", "--name", "hero", "--out", header.string() });
    ASSERT_EQ(result.Status, 0) << result.Err;
    EXPECT_EQ(result.Out, "wrote 8 tiles as 2 arrays to " + header.string() + "\n");
    EXPECT_TRUE(result.Err.empty());

    const std::string text = ReadText(header);
    COutPutState state;
    state.SizeIndex = 1;
    state.ShapeIndex = 1;
    state.Rows = 2;
    state.SpriteName = "hero";
    // This shows that both ways give the same text, not that the text is right; the literals after
    // it settle that for a few places.
    EXPECT_EQ(text, ConverterText(Sheet(), state, false));
    // 32 x 8 objects: slots 0 to 3, then 4 to 7, four values a line.
    EXPECT_EQ(text.rfind("const unsigned short hero0[] = {\r\n  0xF001, 0x0000, 0x0000, 0x0000, "
                         "\r\n",
                  0),
        0u);
    // Tile 1 holds index 2 throughout, so four of its pixels make 0x2222, and two of its rows fill
    // a line.
    EXPECT_NE(text.find("\r\n  0x2222, 0x2222, 0x2222, 0x2222, \r\n"), std::string::npos);
    // The second object begins at x = 32, where the pixel of value 5 is.
    EXPECT_NE(text.find("};\r\n\r\nconst unsigned short hero1[] = {\r\n  0x0005, 0x0000, "),
        std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 6), "};\r\n\r\n");
}

TEST_F(CliCsource, PngSheetWithItsPaletteInTwoHundredFiftySixColors)
{
    const fs::path sheet = Path("sheet.png");
    WritePng(sheet, Sheet());
    const fs::path header = Path("tiles.h");
    // Square with a capital and 0x2 are accepted like square and 2. Two by two objects of one tile
    // each give the four arrays.
    const RunResult result = Run({ "csource", sheet.string(), "--size", "8", "--shape", "Square",
        "--rows", "2", "--lines", "0x2", "--depth", "8", "--name", "tiles", "--palette", "pal",
        "--palette-format", "rgb", "--colors", "256", "--out", header.string() });
    ASSERT_EQ(result.Status, 0) << result.Err;
    EXPECT_EQ(result.Out, "wrote 4 tiles as 4 arrays and 256 colours to " + header.string() + "\n");

    const std::string text = ReadText(header);
    // Size and shape stay at their defaults, 8 and square. For the palette, index 1 means rgb in
    // one field and 256 colours in the other.
    COutPutState state;
    state.Rows = 2;
    state.Lines = 2;
    state.TileModeIndex = kTileModeGba256;
    state.SpriteName = "tiles";
    state.PaletteName = "pal";
    state.PaletteTypeIndex = 1;
    state.ColorCountIndex = 1;
    EXPECT_EQ(text, ConverterText(Sheet(), state, true));
    // The left pixel of a pair is the low byte; objects are numbered in a
    // grid 16 wide.
    EXPECT_EQ(text.rfind("const unsigned short tiles0[] = {\r\n  0x0001, 0x0F00, ", 0), 0u);
    // The second line of objects starts at number 16, as 128 / 8 objects would fit across,
    // although two a line are written.
    for (const char* name : { "tiles1[]", "tiles16[]", "tiles17[]" })
        EXPECT_NE(text.find(name), std::string::npos) << name;
    // White is 0x7FFF in either format. Full red is 0x7C00 here, because rgb puts it in the top
    // five of the fifteen bits.
    const size_t palette
        = text.find("const unsigned short pal[] = {\r\n  0x7FFF, 0x7C00, 0x0000, ");
    ASSERT_NE(palette, std::string::npos);
    // Eight colours stand on a line, so 256 take 32. The search starts at the palette to leave the
    // tiles' lines out, and the closing bracket is indented by one space, not two, so it is not
    // counted.
    size_t lines = 0;
    for (size_t at = text.find("\r\n  ", palette); at != std::string::npos;
         at = text.find("\r\n  ", at + 1))
        ++lines;
    EXPECT_EQ(lines, 32u);
}

TEST_F(CliCsource, DefaultPaletteIsSixteenColorsRedLowest)
{
    const fs::path sheet = Path("sheet.png");
    WritePng(sheet, Sheet());
    const fs::path header = Path("p.h");
    // Objects of this size and shape fit 4 across and 2 down, which gives the numbers 0 to 7.
    const RunResult result = Run({ "csource", sheet.string(), "--size", "64", "--shape", "high",
        "--rows", "4", "--lines", "2", "--depth", "4", "--name", "big", "--palette", "colours",
        "--out", header.string() });
    ASSERT_EQ(result.Status, 0) << result.Err;
    const std::string text = ReadText(header);
    // Eight words of 8 characters each. Dropping 16 characters below leaves six words, which fill
    // up the first line after the two set colours.
    std::string zeros;
    for (int i = 0; i < 8; ++i)
        zeros += "0x0000, ";
    // Eight values a line: two lines for sixteen colours, and the palette last.
    const std::string palette = "const unsigned short colours[] = {\r\n  0x7FFF, 0x001F, "
        + zeros.substr(16) + "\r\n  " + zeros + "\r\n };\r\n\r\n";
    // Without this check a short text would make the subtraction below wrap round and substr
    // throw.
    ASSERT_GT(text.size(), palette.size());
    // With no --palette-format red is in the lowest five bits, 0x001F, and with no --colors the
    // array ends after 16 colours.
    EXPECT_EQ(text.substr(text.size() - palette.size()), palette);
    // These are the last objects of the first and the second line, so both lines must have been
    // written to the end.
    EXPECT_NE(text.find("big3[]"), std::string::npos);
    EXPECT_NE(text.find("big7[]"), std::string::npos);
}

// A sheet that decode made of a Game Boy Advance file comes back as the
// file's own 16-bit words, little-endian, in file order: the converter packs
// pixels as the hardware stores them.
TEST_F(CliCsource, DecodedSheetGivesBackTheFilesHalfWords)
{
    const struct {
        const char* Mode;
        const char* Depth;
        size_t BytesPerTile;
    } cases[] = { { "gba4", "4", 32 }, { "gba8", "8", 64 } };
    for (const auto& c : cases) {
        // 256 tiles fill a sheet of 16 by 16 tiles, the 128x128 pixels that csource asks for: 8192
        // bytes at 4 bits a pixel and 16384 at 8.
        const Bytes rom = RandomBytes(256 * c.BytesPerTile, 7);
        const fs::path romPath = Path("game.gba");
        WriteFile(romPath, rom);
        const fs::path sheet = Path("sheet.png");
        ASSERT_EQ(Run({ "decode", romPath.string(), "--mode", c.Mode, "--offset", "0", "--count",
                          "256", "--out", sheet.string() })
                      .Status,
            0);
        const fs::path header = Path("tiles.h");
        // Objects of one tile, 16 across and 16 down, follow the order of the tiles in the sheet,
        // so the words come in file order. Taller objects would gather tiles from several rows.
        const RunResult result
            = Run({ "csource", sheet.string(), "--size", "8", "--shape", "square", "--rows", "16",
                "--lines", "16", "--depth", c.Depth, "--name", "t", "--out", header.string() });
        ASSERT_EQ(result.Status, 0) << result.Err;
        const std::string text = ReadText(header);
        // Takes the four digits after each 0x wherever it stands, so the array name must not
        // contain 0x.
        std::vector<uint16_t> values;
        for (size_t at = text.find("0x"); at != std::string::npos; at = text.find("0x", at + 1))
            values.push_back(
                static_cast<uint16_t>(std::stoul(text.substr(at + 2, 4), nullptr, 16)));
        // The sizes must agree before the loop, which reads two ROM bytes for each value: 8192
        // bytes give 4096 words.
        ASSERT_EQ(values.size(), rom.size() / 2) << c.Mode;
        // The shift binds tighter than the or, so the bytes 0x34, 0x12 make 0x1234.
        for (size_t i = 0; i < values.size(); ++i)
            ASSERT_EQ(values[i], rom[2 * i] | rom[2 * i + 1] << 8) << c.Mode << " word " << i;
    }
}

TEST_F(CliCsource, RefusedSheetsLeaveTheOutputAlone)
{
    const CanvasImage image = Sheet();
    // A readable PNG of 64x64 pixels, so its size is the reason for the refusal.
    WritePng(Path("small.png"), image, 64);
    // One byte short of a complete BMP, so the header still looks right and the length does not.
    std::vector<uint8_t> cut = BmpBytes(image);
    cut.pop_back();
    WriteFile(Path("cut.bmp"), cut);
    // 5 MiB of zeros: far larger than a sheet, and without a BMP header.
    WriteFile(Path("huge.bmp"), std::vector<uint8_t>(5 << 20, 0));
    fs::create_directory(Path("folder"));
    const struct {
        const char* Sheet;
        const char* Reason;
    } cases[] = {
        { "small.png", "small.png: Only 128x128 pixel indexed Png files can be imported." },
        { "cut.bmp", "cut.bmp: Only 128x128 pixel 256 colors Bmp files can be imported." },
        { "huge.bmp", "huge.bmp: Only 128x128 pixel 256 colors Bmp files can be imported." },
        // The import's own texts, with the message box's line breaks made
        // the terminal's.
        { "none.bmp", "none.bmp could not be opened.\n\nIt does not exist." },
        { "folder", "folder is not a file.\n\nFolders, named pipes and devices cannot be opened." },
    };
    const fs::path header = Path("kept.h");
    for (const auto& c : cases) {
        // Written anew for each case, so damage done by one case cannot show up in the next.
        WriteFile(header, { 'k', 'e', 'p', 't' });
        const RunResult result
            = Run({ "csource", Path(c.Sheet).string(), "--size", "8", "--shape", "square", "--rows",
                "1", "--lines", "1", "--depth", "4", "--name", "s", "--out", header.string() });
        EXPECT_EQ(result.Status, 1) << c.Sheet;
        EXPECT_NE(result.Err.find(c.Reason), std::string::npos) << result.Err;
        EXPECT_NE(result.Err.find("nothing was written"), std::string::npos) << result.Err;
        EXPECT_TRUE(result.Out.empty()) << c.Sheet;
        EXPECT_EQ(ReadText(header), "kept") << c.Sheet;
    }
}

TEST_F(CliCsource, OutputThatCannotBeWrittenIsAFailure)
{
    const fs::path sheet = Path("art.bmp");
    WriteFile(sheet, BmpBytes(Sheet()));
    // The sheet is valid and the folders in the output path do not exist, so the failure can come
    // from the writing alone.
    const RunResult result = Run(
        { "csource", sheet.string(), "--size", "8", "--shape", "square", "--rows", "1", "--lines",
            "1", "--depth", "4", "--name", "s", "--out", Path("no/such/folder.h").string() });
    EXPECT_EQ(result.Status, 1);
    EXPECT_NE(result.Err.find("could not write"), std::string::npos) << result.Err;
    EXPECT_TRUE(result.Out.empty());
}

// Parses csource command lines without running them, so a.png and a.h need not exist.
class CliCsourceLine : public ::testing::Test {
protected:
    // ParseCommandLine takes the mode table as an argument, so the table has to be filled before a
    // test parses a line.
    void SetUp() override { BuildModeTable(*m_ws); }
    // Puts a sheet, --out, --name and --depth in front of extra, which leaves size, shape and the
    // two counts for the test to give.
    ParsedCommandLine Parse(const std::vector<std::string>& extra) const
    {
        std::vector<std::string> args
            = { "csource", "a.png", "--out", "a.h", "--name", "s", "--depth", "4" };
        args.insert(args.end(), extra.begin(), extra.end());
        return ParseCommandLine(m_ws->ModeTable, args);
    }
    std::unique_ptr<Workspace> m_ws = std::make_unique<Workspace>();
};

TEST_F(CliCsourceLine, ReadsTheConvertersSettings)
{
    // WIDE in capitals is accepted. Objects of 32x16 fit 4 across and 8 down in 128 pixels, so
    // both counts are at their upper limit.
    auto parsed = Parse({ "--size", "32", "--shape", "WIDE", "--rows", "4", "--lines", "8" });
    ASSERT_TRUE(parsed.Options) << parsed.Error;
    // c refers into parsed, so it is read before the next assignment to parsed and not after it.
    const CsourceOptions& c = parsed.Options->Csource;
    EXPECT_EQ(parsed.Options->Command, CliCommand::Csource);
    EXPECT_EQ(c.SheetPath, "a.png");
    EXPECT_EQ(c.OutPath, "a.h");
    EXPECT_EQ(c.Converter.SizeIndex, 2);
    EXPECT_EQ(c.Converter.ShapeIndex, 1);
    // The parser has already turned the two indices into a size in pixels.
    EXPECT_EQ(c.Converter.ObjWidth, 32);
    EXPECT_EQ(c.Converter.ObjHeight, 16);
    EXPECT_EQ(c.Converter.Rows, 4);
    EXPECT_EQ(c.Converter.Lines, 8);
    EXPECT_EQ(c.Converter.TileModeIndex, kTileModeGba16);
    EXPECT_EQ(c.Converter.SpriteName, "s");
    EXPECT_FALSE(c.Palette);

    // The shape high makes objects of 8x16, hence 16 across and 8 down. With no format or colour
    // count given, both palette indices stay 0, for bgr and 16 colours.
    parsed = Parse(
        { "--size", "8", "--shape", "high", "--rows", "16", "--lines", "8", "--palette", "_p1" });
    ASSERT_TRUE(parsed.Options) << parsed.Error;
    EXPECT_TRUE(parsed.Options->Csource.Palette);
    EXPECT_EQ(parsed.Options->Csource.Converter.PaletteName, "_p1");
    EXPECT_EQ(parsed.Options->Csource.Converter.PaletteTypeIndex, 0);
    EXPECT_EQ(parsed.Options->Csource.Converter.ColorCountIndex, 0);
}

TEST_F(CliCsourceLine, WrongLinesAreRefusedWithAReason)
{
    // A valid rest of the line, so that a case built by with is refused for what it adds and
    // nothing else.
    const std::vector<std::string> size
        = { "--size", "16", "--shape", "wide", "--rows", "1", "--lines", "1" };
    const auto with = [&](std::vector<std::string> extra) {
        std::vector<std::string> args = size;
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    };
    // The limits follow from the object size: 128 / 32 = 4 across and 128 / 8 = 16 down. The
    // counts 5, 17 and 0 lie just outside them.
    const struct {
        std::vector<std::string> Extra;
        const char* Error;
    } cases[] = {
        { { "--shape", "wide", "--rows", "1", "--lines", "1" }, "missing --size" },
        { { "--size", "16", "--rows", "1", "--lines", "1" }, "missing --shape" },
        { { "--size", "16", "--shape", "wide", "--lines", "1" }, "missing --rows" },
        { { "--size", "12", "--shape", "wide", "--rows", "1", "--lines", "1" },
            "--size must be 8, 16, 32 or 64: 12" },
        { { "--size", "16", "--shape", "tall", "--rows", "1", "--lines", "1" },
            "--shape must be square, wide or high: tall" },
        { { "--size", "16", "--shape", "wide", "--rows", "5", "--lines", "1" },
            "--rows must be from 1 to 4 for objects of 32x8: 5" },
        { { "--size", "16", "--shape", "wide", "--rows", "1", "--lines", "17" },
            "--lines must be from 1 to 16 for objects of 32x8: 17" },
        { { "--size", "16", "--shape", "wide", "--rows", "0", "--lines", "1" },
            "--rows must be from 1 to 4 for objects of 32x8: 0" },
        { with({ "--palette-format", "rgb" }), "--palette-format needs --palette NAME" },
        { with({ "--colors", "256" }), "--colors needs --palette NAME" },
        { with({ "--palette", "p", "--colors", "32" }), "--colors must be 16 or 256: 32" },
        { with({ "--palette", "p", "--palette-format", "grb" }),
            "--palette-format must be bgr or rgb: grb" },
        { with({ "--palette", "2p" }), "--palette must be a C identifier" },
        { with({ "--palette", "p-q" }), "--palette must be a C identifier" },
        { with({ "--text" }), "unknown option for csource: --text" },
        { with({ "--in", "x.png" }), "unknown option for csource: --in" },
        { with({ "b.png" }), "one sheet file only: b.png" },
    };
    for (const auto& c : cases) {
        const auto parsed = Parse(c.Extra);
        EXPECT_FALSE(parsed.Options.has_value()) << c.Error;
        // The expected text is compared with the start of the message, so the message may go on
        // after it.
        EXPECT_EQ(parsed.Error.rfind(c.Error, 0), 0u) << parsed.Error;
    }
    // Complete lines, for mistakes in the part that Parse would put in front. The first two show
    // the order of the checks: a missing sheet file is reported before a missing --shape, and that
    // before --out, --name and --depth, which are missing too.
    const struct {
        std::vector<std::string> Args;
        const char* Error;
    } whole[] = {
        { { "csource", "a.png", "--size", "8" }, "missing --shape" },
        { { "csource", "--size", "8" }, "missing sheet file" },
        { { "csource", "a.png", "--out", "a.h", "--name", "s", "--size", "8", "--shape", "square",
              "--rows", "1", "--lines", "1" },
            "missing --depth" },
        { { "csource", "a.png", "--out", "a.h", "--name", "9s", "--depth", "4", "--size", "8",
              "--shape", "square", "--rows", "1", "--lines", "1" },
            "--name must be a C identifier" },
        { { "csource", "a.png", "--out", "a.h", "--name", "s", "--depth", "16", "--size", "8",
              "--shape", "square", "--rows", "1", "--lines", "1" },
            "--depth must be 4 or 8: 16" },
        { { "decode", "rom", "--mode", "gb", "--offset", "0", "--out", "a.png", "--size", "8" },
            "unknown option for decode: --size" },
    };
    for (const auto& c : whole) {
        const auto parsed = ParseCommandLine(m_ws->ModeTable, c.Args);
        EXPECT_FALSE(parsed.Options.has_value()) << c.Error;
        EXPECT_EQ(parsed.Error.rfind(c.Error, 0), 0u) << parsed.Error;
    }
}

} // namespace
} // namespace mosak::cli
