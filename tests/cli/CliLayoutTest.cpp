#include "tests/cli/CliTestSupport.h"

#include <QImage>

namespace mosak::cli {
namespace {

using namespace mosak::cli::testing;

// GBA 8bpp keeps one byte a pixel, so a tile's bytes are its pixel indices:
// tile t of the file is 64 bytes of the value t.
class CliLayout : public CliRun {
protected:
    void SetUp() override
    {
        Bytes bytes(64 * 64);
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<uint8_t>(i / 64);
        WriteFile(Path("rom.gba"), bytes);
    }

    RunResult Decode(
        const char* offset, const char* count, const char* rule, const char* columns = "16") const
    {
        return Run({ "decode", Path("rom.gba").string(), "--mode", "gba8", "--offset", offset,
            "--count", count, "--out", Path("sheet.png").string(), "--layout", rule, "--columns",
            columns });
    }

    QImage Sheet() const { return QImage(QString::fromStdString(Path("sheet.png").string())); }
};

// A cell of the sheet and the file tile that must fill it.
struct Cell {
    int Column;
    int Row;
    int Tile;
};

void ExpectCells(const QImage& sheet, const std::vector<Cell>& cells, const char* rule)
{
    for (const Cell& cell : cells)
        for (int i = 0; i < 64; ++i)
            ASSERT_EQ(sheet.pixelIndex(cell.Column * 8 + i % 8, cell.Row * 8 + i / 8), cell.Tile)
                << rule << " cell " << cell.Column << "," << cell.Row << " pixel " << i;
}

TEST_F(CliLayout, DecodePlacesEachTileAsTheConsoleAssemblesIt)
{
    struct Case {
        const char* Offset;
        const char* Count;
        const char* Rule;
        const char* Columns;
        int Rows;
        std::vector<Cell> Cells; // worked out by hand from the rule
    };
    const Case cases[] = {
        // Mega Drive 2 x 2 sprites from tile 1: each sprite column by column.
        { "64", "8", "md:2x2", "16", 2,
            { { 0, 0, 1 }, { 0, 1, 2 }, { 1, 0, 3 }, { 1, 1, 4 }, { 2, 0, 5 }, { 3, 1, 8 },
                { 4, 0, 0 } } },
        // 2-D objects at 8 bpp: matrix rows 16 tiles apart.
        { "0", "8", "gba2d:2x2", "16", 2,
            { { 0, 0, 0 }, { 1, 0, 1 }, { 0, 1, 16 }, { 1, 1, 17 }, { 2, 0, 2 }, { 3, 1, 19 } } },
        // Tall pairs: the seventeenth pair opens the second pair of rows.
        { "0", "36", "pairs8x16", "16", 4,
            { { 0, 0, 0 }, { 0, 1, 1 }, { 15, 1, 31 }, { 0, 2, 32 }, { 1, 3, 35 } } },
        // Three tiles a column.
        { "0", "7", "columns:3", "16", 3, { { 0, 0, 0 }, { 0, 2, 2 }, { 1, 0, 3 }, { 2, 0, 6 } } },
        // A narrower sheet: two sprites to a row of four columns.
        { "0", "12", "md:2x2", "4", 4,
            { { 0, 0, 0 }, { 1, 1, 3 }, { 2, 0, 4 }, { 0, 2, 8 }, { 1, 3, 11 }, { 2, 2, 0 } } },
    };
    for (const Case& c : cases) {
        const RunResult result = Decode(c.Offset, c.Count, c.Rule, c.Columns);
        ASSERT_EQ(result.Status, 0) << c.Rule << ": " << result.Err;
        const QImage sheet = Sheet();
        ASSERT_EQ(sheet.format(), QImage::Format_Indexed8) << c.Rule;
        EXPECT_EQ(sheet.width(), 8 * std::stoi(c.Columns)) << c.Rule;
        EXPECT_EQ(sheet.height(), 8 * c.Rows) << c.Rule;
        ExpectCells(sheet, c.Cells, c.Rule);
    }
}

TEST_F(CliLayout, EncodeWritesEachPlaceBackWhereTheRuleStoresIt)
{
    ASSERT_EQ(Decode("0", "8", "md:2x2").Status, 0);
    QImage sheet = Sheet();
    // Cell (c, r) painted with 100 + 16 r + c.
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = 0; x < sheet.width(); ++x)
            sheet.setPixel(x, y, static_cast<uint>(100 + 16 * (y / 8) + x / 8));
    ASSERT_TRUE(sheet.save(QString::fromStdString(Path("painted.png").string())));
    WriteFile(Path("blank.gba"), Bytes(64 * 16, 0));

    const RunResult result = Run({ "encode", Path("blank.gba").string(), "--mode", "gba8",
        "--offset", "64", "--in", Path("painted.png").string(), "--layout", "md:2x2" });
    ASSERT_EQ(result.Status, 0) << result.Err;
    EXPECT_EQ(result.Out, "wrote 8 tiles (512 bytes) laid out as md:2x2 from offset 64\n");

    // Tile k of the sequence at 64 + 64 k: sprite 0 is (0,0) (0,1) (1,0) (1,1).
    const int cellOfTile[] = { 100, 116, 101, 117, 102, 118, 103, 119 };
    const Bytes file = ReadFile(Path("blank.gba"));
    ASSERT_EQ(file.size(), 64u * 16);
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(file[i], 0) << i;
    for (int k = 0; k < 8; ++k)
        for (int i = 0; i < 64; ++i)
            ASSERT_EQ(file[static_cast<size_t>(64 + 64 * k + i)], cellOfTile[k]) << k;
    for (size_t i = 64 * 9; i < file.size(); ++i)
        ASSERT_EQ(file[i], 0) << i;
}

TEST_F(CliLayout, EncodeRefusesMoreTilesThanTheImageHoldsLaidOut)
{
    ASSERT_EQ(Decode("0", "8", "rows:4").Status, 0);
    WriteFile(Path("blank.gba"), Bytes(64 * 64, 0));
    // A 16 x 2 sheet holds 8 tiles in rows of 4.
    const RunResult result
        = Run({ "encode", Path("blank.gba").string(), "--mode", "gba8", "--offset", "0", "--in",
            Path("sheet.png").string(), "--layout", "rows:4", "--count", "9" });
    EXPECT_EQ(result.Status, 1);
    EXPECT_EQ(result.Err,
        "mosak-cli: the image holds 8 tiles laid out as rows:4, not 9: nothing was written\n");
    EXPECT_EQ(ReadFile(Path("blank.gba")), Bytes(64 * 64, 0));
}

TEST_F(CliLayout, WrongLayoutLinesAreRefusedWithAReason)
{
    const std::string rom = Path("rom.gba").string();
    const std::string png = Path("sheet.png").string();
    const struct {
        std::vector<std::string> Args;
        const char* Error;
    } cases[] = {
        { { "decode", rom, "--mode", "gba8", "--offset", "0", "--text", "--layout", "rows:4" },
            "--layout applies to --out only" },
        { { "decode", rom, "--mode", "gba8", "--offset", "0", "--out", png, "--columns", "2",
              "--layout", "md:4x4" },
            "--layout md:4x4 needs --columns 4 at least" },
        { { "decode", rom, "--mode", "gba8", "--offset", "0", "--out", png, "--layout", "md:5x5" },
            "bad layout md:5x5: Mega Drive sprites are 1 to 4 tiles wide and high" },
        { { "encode", rom, "--mode", "gba8", "--offset", "0", "--in", png, "--layout", "snake" },
            "unknown layout snake (rows:N, pairs8x16, snes16, gba1d:WxH, gba2d:WxH, md:WxH or "
            "columns:N)" },
    };
    for (const auto& c : cases) {
        const RunResult result = Run(c.Args);
        EXPECT_EQ(result.Status, 2) << c.Error;
        EXPECT_NE(result.Err.find(c.Error), std::string::npos) << result.Err;
    }
}

} // namespace
} // namespace mosak::cli
