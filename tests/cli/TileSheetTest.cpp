/*
 * Checks the two-way path between tiles and PNG sheets. Layout, limits, counts and addresses are
 * tested as plain arithmetic, while pictures go through real files in a temporary folder. On the
 * way out, cells are painted into bands, one row of cells each, and the bands are streamed to a
 * PNG row writer. On the way back, a row reader is opened and then handed to the cutter, which
 * matches pixels against a palette and delivers tiles band by band through a callback. Because of
 * that streaming, tiles can arrive before a later band turns out to be unusable.
 */
#include "cli/TileSheet.h"
#include "cli/SheetImage.h"
#include "lib/core/FileBytes.h"
#include "lib/core/Workspace.h"
#include "lib/palette/Palette.h"
#include "tests/cli/CliTestSupport.h"

#include <QImage>
#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <tuple>

namespace mosak::cli {
namespace {

// The column count is cut down to the tile count, and the rows are rounded up. 300 tiles in 8
// columns need 38 rows, 38 x 8 = 304 pixels high, while 3 tiles with 100 columns asked for give a
// sheet only 3 x 32 = 96 wide.
TEST(CliTileSheet, LayoutFillsRowsOfColumnsAndNeverWidensPastTheCount)
{
    const struct {
        int64_t Count, Columns;
        int CellWidth, CellHeight;
        int64_t Width, Height;
    } cases[] = {
        { 1, 16, 8, 8, 8, 8 },
        { 16, 16, 8, 8, 128, 8 },
        { 17, 16, 8, 8, 128, 16 },
        { 48, 16, 8, 8, 128, 24 },
        { 5, 2, 8, 8, 16, 24 },
        { 300, 8, 16, 8, 128, 304 },
        { 3, 100, 32, 32, 96, 32 },
        { 1, 1, 1, 1, 1, 1 },
    };
    for (const auto& c : cases) {
        const SheetLayout layout = LayoutSheet(c.Count, c.Columns, c.CellWidth, c.CellHeight);
        EXPECT_EQ(layout.Width(), c.Width) << c.Count << " / " << c.Columns;
        EXPECT_EQ(layout.Height(), c.Height) << c.Count << " / " << c.Columns;
        // Together these two lines pin the row count: the grid holds all tiles, and one row less
        // would not. For 17 tiles in 16 columns that means 2 rows, as 32 >= 17 and 16 < 17.
        EXPECT_GE(layout.Columns * layout.Rows, c.Count);
        EXPECT_LT(layout.Columns * (layout.Rows - 1), c.Count);
    }
}

TEST(CliTileSheet, CellsGoRowByRow)
{
    // Ten cells in 4 columns leave the last row part filled. Cell 9 is row 2, column 1, so it
    // starts at (1 x 16, 2 x 8) = (16, 16).
    const SheetLayout layout = LayoutSheet(10, 4, 16, 8);
    EXPECT_EQ(CellAt(layout, 0), (CellOrigin { 0, 0 }));
    EXPECT_EQ(CellAt(layout, 3), (CellOrigin { 48, 0 }));
    EXPECT_EQ(CellAt(layout, 4), (CellOrigin { 0, 8 }));
    EXPECT_EQ(CellAt(layout, 9), (CellOrigin { 16, 16 }));
    // An existing image is read as a grid of 8 x 8 cells: 24 / 8 = 3 columns and 16 / 8 = 2 rows.
    const SheetLayout image = SheetOfImage(24, 16);
    EXPECT_EQ(image.Columns, 3);
    EXPECT_EQ(image.Rows, 2);
    EXPECT_EQ(CellAt(image, 4), (CellOrigin { 8, 8 }));
}

TEST(CliTileSheet, OversizedSheetsAreRefused)
{
    // 8,191 rows of 8 pixels are 65,528 high and 2,047 rows of 32 are 65,504, both still accepted.
    // One tile more than 8,192 full rows makes 8,193 rows, 65,544 pixels, which is too high.
    EXPECT_FALSE(SheetSizeRefusal(LayoutSheet(8191 * 16, 16, 8, 8)).has_value());
    EXPECT_FALSE(SheetSizeRefusal(LayoutSheet(2047, 1, 32, 32)).has_value());
    EXPECT_TRUE(SheetSizeRefusal(LayoutSheet(8192 * 16 + 1, 16, 8, 8)).has_value());
    // The width is limited as well: 8,192 cells in a single row are 65,536 pixels wide.
    EXPECT_TRUE(SheetSizeRefusal(LayoutSheet(8192, 8192, 8, 8)).has_value());
    // The width here is about 68.7 thousand million pixels, so the sides must be computed in 64
    // bits; a 32-bit product could wrap to a small size and be accepted.
    EXPECT_TRUE(SheetSizeRefusal(LayoutSheet(INT32_MAX, INT32_MAX, 32, 32)).has_value());
}

TEST(CliTileSheet, EncodeImageNeedsSidesOfEight)
{
    EXPECT_FALSE(EncodeImageRefusal(8, 8).has_value());
    EXPECT_FALSE(EncodeImageRefusal(128, 64).has_value());
    // Both sides have to be non-zero multiples of 8. Zero is listed by itself because a bare
    // remainder test would let it pass.
    for (const auto& [width, height] :
        { std::pair { 12, 8 }, { 8, 12 }, { 0, 8 }, { 8, 0 }, { 7, 7 } })
        EXPECT_TRUE(EncodeImageRefusal(width, height).has_value()) << width << "x" << height;
}

TEST(CliTileSheet, EncodeCountTrustsTheStoredCountOnlyWhenTheImageHoldsIt)
{
    // The first argument is how many tiles the image holds, the second the count stored in it. A
    // stored 20 leaves out the 12 padding cells of a 32-cell sheet, but a stored 20 in an image of
    // 16 cells cannot be right, so all 16 are taken.
    EXPECT_EQ(DefaultEncodeCount(32, 20), 20);
    EXPECT_EQ(DefaultEncodeCount(32, 32), 32);
    EXPECT_EQ(DefaultEncodeCount(32, std::nullopt), 32);
    EXPECT_EQ(DefaultEncodeCount(16, 20), 16);
}

TEST(CliTileSheet, TileAddressesMustFitThirtyTwoBits)
{
    EXPECT_TRUE(TileAddressesFit(0, 1, 16));
    // Only the start address of the last tile has to fit, not its bytes. A single tile at
    // INT32_MAX therefore passes, whatever its size.
    EXPECT_TRUE(TileAddressesFit(INT32_MAX, 1, 64));
    EXPECT_FALSE(TileAddressesFit(INT32_MAX, 2, 1));
    // The second tile starts at exactly INT32_MAX here; one byte further on, in the next line, it
    // no longer fits.
    EXPECT_TRUE(TileAddressesFit(INT32_MAX - 64, 2, 64));
    EXPECT_FALSE(TileAddressesFit(INT32_MAX - 63, 2, 64));
    // The last of 2^27 tiles starts at 2^31 - 16, and one tile more would start at 2^31. The count
    // is 64 bits wide so that the product can be tested without wrapping.
    EXPECT_TRUE(TileAddressesFit(0, int64_t { 1 } << 27, 16));
    EXPECT_FALSE(TileAddressesFit(0, (int64_t { 1 } << 27) + 1, 16));
    // A run of no tiles has no last tile and is refused.
    EXPECT_FALSE(TileAddressesFit(0, 0, 16));
}

TEST(CliTileSheet, TileRunsStayInsideTheFileAndBelowTwoGibibytes)
{
    constexpr int64_t kLargest = INT32_MAX; // bytes a file may have and still open
    // End is the address one past the last byte of the run, so a run may end exactly at the file
    // size. Extending lifts the limit set by the file size but not the one set by kLargest.
    const struct {
        int64_t End, FileSize;
        bool Extend, Refused;
    } cases[] = {
        { 16, 16, false, false },
        { 17, 16, false, true },
        { 17, 16, true, false },
        { 100512, 65536, true, false },
        { kLargest, kLargest, false, false },
        { kLargest, 16, true, false },
        { kLargest + 1, 16, true, true },
        { kLargest + 1, kLargest + 1, false, true },
        { kLargest + 1, int64_t { 4 } << 30, false, true },
    };
    for (const auto& c : cases)
        EXPECT_EQ(TileRunRefusal(c.End, c.FileSize, c.Extend).has_value(), c.Refused)
            << c.End << " in " << c.FileSize << (c.Extend ? " with --extend" : "");
    // The table above has both of these cases as refused, so the optional holds a text. It must
    // name the way out when there is one, and the size limit when extending would not help.
    EXPECT_NE(TileRunRefusal(17, 16, false)->find("--extend"), std::string::npos);
    EXPECT_NE(TileRunRefusal(kLargest + 1, 16, true)->find("2 GiB"), std::string::npos);
}

TEST(CliTileSheet, ChunksFitThePixelBufferAndTheSixteenBitCount)
{
    // The argument is the number of pixels in a tile. A chunk takes as many whole tiles as fit
    // 65,536 pixels, so 15 pixels give 65,536 / 15 = 4,369 with the rest dropped. One-pixel tiles
    // would give 65,536, which is capped at 32,767, the largest signed 16-bit count.
    EXPECT_EQ(TilesPerChunk(64), 1024);
    EXPECT_EQ(TilesPerChunk(1024), 64);
    EXPECT_EQ(TilesPerChunk(3 * 5), 4369);
    EXPECT_EQ(TilesPerChunk(1), 32767);
}

// Sheets go through files: Qt's PNG reader and writer stand in for the other
// programs that read what decode writes and write what encode reads.
class CliSheetImage : public testing::TempFolder {
protected:
    // Saves under the same name replace each other, so a test that needs two files at once has to
    // pass a name. The check is an EXPECT because a gtest ASSERT cannot be used in a function that
    // returns a value.
    std::string Save(const QImage& image, const char* name = "sheet.png") const
    {
        const std::string path = Path(name).string();
        EXPECT_TRUE(image.save(QString::fromStdString(path), "PNG")) << path;
        return path;
    }

    // A sheet as decode writes it: the bands given, a row of cells each.
    std::string Write(const SheetLayout& layout, const std::array<Color, 256>& palette,
        const std::vector<std::vector<uint8_t>>& bands, int64_t count) const
    {
        // Each band must hold layout.Width() x layout.CellHeight palette indices, since WriteRows
        // is given a bare pointer and a row count. The bands together must make up layout.Height()
        // rows, the height announced to the writer at the start.
        const std::string path = Path("written.png").string();
        const WriteStatus status = ReplaceFileFrom(path, [&](const ByteSink& sink) {
            PngRowWriter png(sink, static_cast<int>(layout.Width()),
                static_cast<int>(layout.Height()), palette, kTileCountKey, std::to_string(count));
            for (const auto& band : bands)
                if (!png.WriteRows(band.data(), layout.CellHeight))
                    return false;
            // Finish comes after the last band, and its result decides whether the write as a
            // whole succeeds.
            return png.Finish();
        });
        EXPECT_TRUE(status.Ok) << status.Reason;
        return path;
    }

    // The outcome next to the tiles delivered so far; after a failure in a later band Tiles need
    // not be empty.
    struct Cut {
        CutOutcome Outcome;
        std::vector<TilePixels> Tiles;
    };
    static Cut CutFile(
        const std::string& path, const std::array<Color, 256>& palette, int64_t count)
    {
        PngRowReader image;
        Cut cut;
        // A file that cannot be opened is reported through the same Outcome as a failed cut, so
        // tests have one place to look.
        if (const auto refusal = image.Open(path)) {
            cut.Outcome.Problem = refusal;
            return cut;
        }
        cut.Outcome = CutTiles(
            image, palette, count, [&](int64_t first, std::span<const TilePixels> tiles) {
                // Tiles must arrive in order and without gaps: the first number of each delivery
                // equals the number of tiles already collected.
                EXPECT_EQ(first, static_cast<int64_t>(cut.Tiles.size()));
                cut.Tiles.insert(cut.Tiles.end(), tiles.begin(), tiles.end());
            });
        return cut;
    }
};

TEST_F(CliSheetImage, SheetIsIndexedWithTheStartUpPalette)
{
    const auto ws = std::make_unique<Workspace>();
    InitDefaultPalettes(*ws);
    const SheetLayout layout = LayoutSheet(20, 8, 8, 8);
    // 20 tiles in 8 columns take 3 rows, so there are three bands of 64 x 8 pixels. The last four
    // cells hold no tile but are still part of the image.
    const std::vector<std::vector<uint8_t>> bands(3, std::vector<uint8_t>(64 * 8, 0));
    const QImage sheet(QString::fromStdString(Write(layout, ws->Palette, bands, 20)));
    ASSERT_FALSE(sheet.isNull());
    EXPECT_EQ(sheet.format(), QImage::Format_Indexed8);
    EXPECT_EQ(sheet.size(), QSize(64, 24));
    ASSERT_EQ(sheet.colorCount(), 256);
    EXPECT_EQ(sheet.color(0), qRgb(255, 128, 0));
    EXPECT_EQ(sheet.color(17), qRgb(254, 190, 64));
    EXPECT_EQ(sheet.color(255), qRgb(16, 12, 4));
    EXPECT_EQ(sheet.pixelIndex(63, 23), 0);
    // Qt must find the count under the literal key "Tiles", which ties kTileCountKey to the name
    // stored in the file.
    EXPECT_EQ(sheet.text("Tiles"), "20");
}

TEST_F(CliSheetImage, PaintedCellsCutBackIntoTheSameTiles)
{
    const auto ws = std::make_unique<Workspace>();
    const SheetLayout layout = LayoutSheet(6, 3, 8, 8);
    std::vector<uint8_t> pixels(6 * 64);
    // The 384 values wrap at 256, so tile 4 starts at 0 again. That is why the expected values
    // below are cast: 4 x 64 + 29 = 285 becomes 29.
    std::iota(pixels.begin(), pixels.end(), uint8_t { 0 });
    std::vector<std::vector<uint8_t>> bands(2, std::vector<uint8_t>(24 * 8, 0));
    // PaintCell works within one band, so it gets the column, while the row of the cell selects
    // the band.
    for (int64_t cell = 0; cell < 6; ++cell)
        PaintCell(bands[static_cast<size_t>(cell / 3)].data(), layout, cell % 3,
            pixels.data() + cell * 64);
    // Cell 4: second row, second column; its pixel (x 5, y 3) is entry 29.
    EXPECT_EQ(bands[1][3 * 24 + 8 + 5], static_cast<uint8_t>(4 * 64 + 29));
    const std::string path = Write(layout, ws->Palette, bands, 6);
    // The same pixel in sheet coordinates: cell 4 starts at (8, 8), which puts it at (13, 11).
    EXPECT_EQ(QImage(QString::fromStdString(path)).pixelIndex(8 + 5, 8 + 3),
        static_cast<uint8_t>(4 * 64 + 29));
    // Every entry of this palette is black: each pixel must keep its own index.
    const Cut cut = CutFile(path, ws->Palette, 6);
    ASSERT_TRUE(cut.Outcome.Cut());
    ASSERT_EQ(cut.Tiles.size(), 6u);
    for (size_t k = 0; k < cut.Tiles.size(); ++k)
        for (size_t i = 0; i < 64; ++i)
            EXPECT_EQ(cut.Tiles[k][i], pixels[k * 64 + i]) << "tile " << k << " pixel " << i;
    // A count below what the sheet holds cuts just the leading tiles.
    EXPECT_EQ(CutFile(path, ws->Palette, 2).Tiles.size(), 2u);
}

// A palette whose entries 2, 5 and 9 share one colour.
std::array<Color, 256> PaletteWithARepeat()
{
    // Red runs from 0 to 255, so apart from the repeat made below all colours differ and a lookup
    // has one possible answer. Blue is 7 throughout, so a colour with another blue is sure to be
    // foreign.
    std::array<Color, 256> palette {};
    for (int i = 0; i < 256; ++i)
        palette[static_cast<size_t>(i)] = MakeColor(i, 255 - i, 7);
    palette[5] = palette[9] = palette[2];
    return palette;
}

QRgb RgbOf(Color color)
{
    return qRgb(RedOf(color), GreenOf(color), BlueOf(color));
}

TEST_F(CliSheetImage, PixelsAreCutByColor)
{
    const auto palette = PaletteWithARepeat();
    const QRgb shared = RgbOf(palette[2]);
    QImage indexed(8, 8, QImage::Format_Indexed8);
    // The filler colour has blue 3 and is not in the palette. The cut succeeds all the same,
    // because only entries that pixels use have to match.
    QList<QRgb> table(256, qRgb(1, 2, 3));
    table[5] = shared; // the palette's own entry: kept
    table[7] = shared; // the palette holds it at 2, 5 and 9: the first wins
    table[40] = RgbOf(palette[200]);
    table[41] = qRgba(qRed(shared), qGreen(shared), qBlue(shared), 0); // alpha does not count
    indexed.setColorTable(table);
    const QImage rgb = QImage(8, 8, QImage::Format_ARGB32);
    const struct {
        // The two expectations differ only for entry 5. An indexed pixel keeps its number if the
        // palette has the same colour there, but an image without a colour table has no number to
        // keep and gets the first match, 2.
        int Entry; // pixel value in the indexed image
        QRgb Rgb; // the same pixel in an image without a colour table
        int Expected, ExpectedRgb;
    } cases[] = {
        { 5, shared, 5, 2 },
        { 7, shared, 2, 2 },
        { 40, RgbOf(palette[200]), 200, 200 },
        { 41, qRgba(qRed(shared), qGreen(shared), qBlue(shared), 128), 2, 2 },
    };
    for (const auto& c : cases) {
        // Copying a QImage shares its data until one side is written to, so filling the copy
        // leaves the original unchanged for the next case.
        QImage image = indexed;
        image.fill(static_cast<uint>(c.Entry));
        QImage direct = rgb;
        direct.fill(c.Rgb);
        for (const auto& [what, sheet, expected] :
            { std::tuple { "indexed", image, c.Expected }, { "RGBA", direct, c.ExpectedRgb } }) {
            const Cut cut = CutFile(Save(sheet), palette, 1);
            ASSERT_TRUE(cut.Outcome.Cut()) << what << " entry " << c.Entry;
            // The sheet has one value throughout, so a single pixel stands for all 64; 37 is row
            // 4, column 5.
            EXPECT_EQ(cut.Tiles[0][37], expected) << what << " entry " << c.Entry;
        }
    }
}

TEST_F(CliSheetImage, OneBitImagesAreCutByColorToo)
{
    const auto palette = PaletteWithARepeat();
    QImage mono(8, 8, QImage::Format_Mono);
    // Neither colour sits in the palette at the number it has in the image, so both pixel values
    // must be translated: 0 becomes 2 and 1 becomes 30.
    mono.setColorTable({ RgbOf(palette[9]), RgbOf(palette[30]) });
    mono.fill(0);
    mono.setPixel(3, 1, 1);
    const Cut cut = CutFile(Save(mono), palette, 1);
    ASSERT_TRUE(cut.Outcome.Cut());
    EXPECT_EQ(cut.Tiles[0][0], 2); // entry 0 of the image holds palette 9's colour, first at 2
    EXPECT_EQ(cut.Tiles[0][1 * 8 + 3], 30);
}

TEST_F(CliSheetImage, TheFirstForeignPixelOfTheTilesCutIsNamed)
{
    const auto palette = PaletteWithARepeat();
    // Pixels are searched row by row across the tiles of a band, not tile by tile. With three
    // tiles cut, (20, 3) in tile 2 is therefore found before (1, 5) in tile 0; with one tile cut,
    // column 20 is not looked at.
    QImage sheet(24, 16, QImage::Format_RGB32); // tiles 0 to 2 above 3 to 5
    sheet.fill(RgbOf(palette[3]));
    sheet.setPixel(1, 5, qRgb(1, 2, 3)); // tile 0
    sheet.setPixel(20, 3, qRgb(4, 5, 6)); // tile 2, but higher up
    sheet.setPixel(8, 9, qRgb(7, 8, 9)); // tile 4
    const struct {
        int64_t Count;
        const char* Named;
    } cases[] = {
        { 1, "pixel (1, 5) has the colour #010203, which is not in the palette" },
        { 3, "pixel (20, 3) has the colour #040506, which is not in the palette" },
        { 6, "pixel (20, 3) has the colour #040506, which is not in the palette" },
    };
    const std::string path = Save(sheet);
    for (const auto& c : cases) {
        const Cut cut = CutFile(path, palette, c.Count);
        ASSERT_TRUE(cut.Outcome.Foreign.has_value()) << c.Count;
        // All three counts fail in the first band, and no tile of a band with a foreign pixel is
        // delivered.
        EXPECT_TRUE(cut.Tiles.empty()) << c.Count;
        EXPECT_EQ(ForeignPixelText(*cut.Outcome.Foreign), c.Named) << c.Count;
    }
    // Pixels outside the tiles cut do not matter.
    sheet.setPixel(1, 5, RgbOf(palette[3]));
    sheet.setPixel(20, 3, RgbOf(palette[3]));
    const std::string cleaner = Save(sheet, "cleaner.png");
    // Four tiles end with tile 3, so the pixel left at (8, 9) in tile 4 is outside the cut
    // although it lies in the same band.
    EXPECT_TRUE(CutFile(cleaner, palette, 4).Outcome.Cut());
    const Cut five = CutFile(cleaner, palette, 5);
    // Whoever receives tiles must wait for the outcome before treating them as complete.
    EXPECT_TRUE(five.Outcome.Foreign.has_value());
    // The band above the foreign pixel's was handed over before it was found.
    EXPECT_EQ(five.Tiles.size(), 3u);
}

TEST(CliSheetBand, WideCellsKeepTheirRows)
{
    // Cells of 3 x 2 make a mix-up of width and height visible. The band is 6 pixels wide, so the
    // second row of cell 0, the values 4, 5 and 6, goes to offset 6 and not straight after the
    // first.
    const SheetLayout layout = LayoutSheet(2, 2, 3, 2);
    const uint8_t pixels[] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 };
    std::vector<uint8_t> band(6 * 2, 0);
    PaintCell(band.data(), layout, 0, pixels);
    PaintCell(band.data(), layout, 1, pixels + 6);
    const int expected[2][6] = { { 1, 2, 3, 7, 8, 9 }, { 4, 5, 6, 10, 11, 12 } };
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(band[static_cast<size_t>(y * 6 + x)], expected[y][x]) << x << ", " << y;
}

TEST_F(CliSheetImage, TileCountSurvivesAPngFile)
{
    QImage sheet(16, 8, QImage::Format_Indexed8);
    sheet.setColorCount(2);
    sheet.fill(0);
    PngRowReader without;
    // Open returns a refusal, so an empty optional means success. A sheet without the text must
    // still open; only the count is then unknown.
    ASSERT_FALSE(without.Open(Save(sheet)).has_value());
    EXPECT_FALSE(without.Text(kTileCountKey).has_value());
    sheet.setText("Tiles", "20");
    PngRowReader with;
    ASSERT_FALSE(with.Open(Save(sheet)).has_value());
    ASSERT_TRUE(with.Text(kTileCountKey).has_value());
    EXPECT_EQ(TileCountOfText(*with.Text(kTileCountKey)), 20);
    // The whole text has to be a positive number in range. Zero, a sign without digits, letters on
    // either side and a value too large for 64 bits all give no count.
    for (const char* text : { "", "0", "-3", "12x", "+", "x12", "99999999999999999999" })
        EXPECT_FALSE(TileCountOfText(text).has_value()) << text;
    // Spaces around the number and a leading plus are accepted.
    EXPECT_EQ(TileCountOfText(" 7 "), 7);
    EXPECT_EQ(TileCountOfText("+7"), 7);
}

TEST_F(CliSheetImage, OnlyPaletteImagesCountAsIndexed)
{
    QImage indexed(8, 8, QImage::Format_Indexed8);
    indexed.setColorTable({ qRgb(1, 2, 3), qRgb(200, 100, 0) });
    indexed.fill(1);
    const struct {
        const char* Name;
        QImage Image;
        bool Indexed;
    } cases[] = {
        { "indexed", indexed, true },
        { "mono", indexed.convertToFormat(QImage::Format_Mono), true },
        { "rgb", indexed.convertToFormat(QImage::Format_RGB32), false },
        { "grey", indexed.convertToFormat(QImage::Format_Grayscale8), false },
    };
    for (const auto& c : cases) {
        PngRowReader image;
        ASSERT_FALSE(image.Open(Save(c.Image)).has_value()) << c.Name;
        EXPECT_EQ(image.Indexed(), c.Indexed) << c.Name;
        // A row is 8 pixels wide, so palette images give one byte a pixel, even when the source
        // has one bit a pixel, and the others give three. Grey images count among the latter, as
        // they have no palette to keep indices from.
        EXPECT_EQ(image.RowBytes(), c.Indexed ? 8u : 24u) << c.Name;
    }
}

TEST_F(CliSheetImage, ImagesThatAreNoPngAreRefused)
{
    const std::string text = Path("text.png").string();
    testing::WriteFile(text, Bytes { 'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g' });
    PngRowReader reader;
    const auto refusal = reader.Open(text);
    ASSERT_TRUE(refusal.has_value());
    // Searching backwards from position 0 can only match at the start, so this tests the prefix
    // and leaves the wording after it open.
    EXPECT_EQ(refusal->rfind("could not read " + text + " as a PNG image", 0), 0u) << *refusal;
}

} // namespace
} // namespace mosak::cli
