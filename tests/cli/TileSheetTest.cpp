#include "cli/TileSheet.h"
#include "cli/SheetImage.h"
#include "lib/core/Workspace.h"
#include "lib/palette/Palette.h"

#include <QBuffer>
#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <tuple>

namespace mosak::cli {
namespace {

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
        EXPECT_GE(layout.Columns * layout.Rows, c.Count);
        EXPECT_LT(layout.Columns * (layout.Rows - 1), c.Count);
    }
}

TEST(CliTileSheet, CellsGoRowByRow)
{
    const SheetLayout layout = LayoutSheet(10, 4, 16, 8);
    EXPECT_EQ(CellAt(layout, 0), (CellOrigin { 0, 0 }));
    EXPECT_EQ(CellAt(layout, 3), (CellOrigin { 48, 0 }));
    EXPECT_EQ(CellAt(layout, 4), (CellOrigin { 0, 8 }));
    EXPECT_EQ(CellAt(layout, 9), (CellOrigin { 16, 16 }));
    const SheetLayout image = SheetOfImage(24, 16);
    EXPECT_EQ(image.Columns, 3);
    EXPECT_EQ(image.Rows, 2);
    EXPECT_EQ(CellAt(image, 4), (CellOrigin { 8, 8 }));
}

TEST(CliTileSheet, OversizedSheetsAreRefused)
{
    EXPECT_FALSE(SheetSizeRefusal(LayoutSheet(8191 * 16, 16, 8, 8)).has_value());
    EXPECT_FALSE(SheetSizeRefusal(LayoutSheet(2047, 1, 32, 32)).has_value());
    EXPECT_TRUE(SheetSizeRefusal(LayoutSheet(8192 * 16 + 1, 16, 8, 8)).has_value());
    EXPECT_TRUE(SheetSizeRefusal(LayoutSheet(8192, 8192, 8, 8)).has_value());
    EXPECT_TRUE(SheetSizeRefusal(LayoutSheet(INT32_MAX, INT32_MAX, 32, 32)).has_value());
}

TEST(CliTileSheet, EncodeImageNeedsSidesOfEight)
{
    EXPECT_FALSE(EncodeImageRefusal(8, 8).has_value());
    EXPECT_FALSE(EncodeImageRefusal(128, 64).has_value());
    for (const auto& [width, height] :
        { std::pair { 12, 8 }, { 8, 12 }, { 0, 8 }, { 8, 0 }, { 7, 7 } })
        EXPECT_TRUE(EncodeImageRefusal(width, height).has_value()) << width << "x" << height;
}

TEST(CliTileSheet, EncodeCountTrustsTheStoredCountOnlyWhenTheImageHoldsIt)
{
    EXPECT_EQ(DefaultEncodeCount(32, 20), 20);
    EXPECT_EQ(DefaultEncodeCount(32, 32), 32);
    EXPECT_EQ(DefaultEncodeCount(32, std::nullopt), 32);
    EXPECT_EQ(DefaultEncodeCount(16, 20), 16);
}

TEST(CliTileSheet, TileAddressesMustFitThirtyTwoBits)
{
    EXPECT_TRUE(TileAddressesFit(0, 1, 16));
    EXPECT_TRUE(TileAddressesFit(INT32_MAX, 1, 64));
    EXPECT_FALSE(TileAddressesFit(INT32_MAX, 2, 1));
    EXPECT_TRUE(TileAddressesFit(INT32_MAX - 64, 2, 64));
    EXPECT_FALSE(TileAddressesFit(INT32_MAX - 63, 2, 64));
    EXPECT_TRUE(TileAddressesFit(0, int64_t { 1 } << 27, 16));
    EXPECT_FALSE(TileAddressesFit(0, (int64_t { 1 } << 27) + 1, 16));
    EXPECT_FALSE(TileAddressesFit(0, 0, 16));
}

TEST(CliTileSheet, TileRunsStayInsideTheFileAndBelowTwoGibibytes)
{
    constexpr int64_t kLargest = INT32_MAX; // bytes a file may have and still open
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
    EXPECT_NE(TileRunRefusal(17, 16, false)->find("--extend"), std::string::npos);
    EXPECT_NE(TileRunRefusal(kLargest + 1, 16, true)->find("2 GiB"), std::string::npos);
}

TEST(CliTileSheet, ChunksFitThePixelBufferAndTheSixteenBitCount)
{
    EXPECT_EQ(TilesPerChunk(64), 1024);
    EXPECT_EQ(TilesPerChunk(1024), 64);
    EXPECT_EQ(TilesPerChunk(3 * 5), 4369);
    EXPECT_EQ(TilesPerChunk(1), 32767);
}

TEST(CliSheetImage, SheetIsIndexedWithTheStartUpPalette)
{
    const auto ws = std::make_unique<Workspace>();
    InitDefaultPalettes(*ws);
    const QImage sheet = MakeSheetImage(LayoutSheet(20, 8, 8, 8), ws->Palette);
    ASSERT_FALSE(sheet.isNull());
    EXPECT_EQ(sheet.format(), QImage::Format_Indexed8);
    EXPECT_EQ(sheet.size(), QSize(64, 24));
    ASSERT_EQ(sheet.colorCount(), 256);
    EXPECT_EQ(sheet.color(0), qRgb(255, 128, 0));
    EXPECT_EQ(sheet.color(17), qRgb(254, 190, 64));
    EXPECT_EQ(sheet.color(255), qRgb(16, 12, 4));
    EXPECT_EQ(sheet.pixelIndex(63, 23), 0);
}

TEST(CliSheetImage, PaintedCellsCutBackIntoTheSameTiles)
{
    const auto ws = std::make_unique<Workspace>();
    const SheetLayout layout = LayoutSheet(6, 3, 8, 8);
    QImage sheet = MakeSheetImage(layout, ws->Palette);
    std::vector<uint8_t> pixels(6 * 64);
    std::iota(pixels.begin(), pixels.end(), uint8_t { 0 });
    PaintCells(sheet, layout, 0, 2, pixels.data());
    PaintCells(sheet, layout, 2, 4, pixels.data() + 2 * 64);
    // Cell 4: second row, second column; its pixel (x 5, y 3) is entry 29.
    EXPECT_EQ(sheet.pixelIndex(8 + 5, 8 + 3), static_cast<uint8_t>(4 * 64 + 29));
    // Every entry of this palette is black: each pixel must keep its own index.
    const auto cut = CutTiles(sheet, ws->Palette, 6);
    ASSERT_FALSE(cut.Foreign.has_value());
    const auto& tiles = cut.Tiles;
    ASSERT_EQ(tiles.size(), 6u);
    for (size_t k = 0; k < tiles.size(); ++k)
        for (size_t i = 0; i < 64; ++i)
            EXPECT_EQ(tiles[k][i], pixels[k * 64 + i]) << "tile " << k << " pixel " << i;
    EXPECT_EQ(CutTiles(sheet, ws->Palette, 2).Tiles.size(), 2u);
}

// A palette whose entries 2, 5 and 9 share one colour.
std::array<Color, 256> PaletteWithARepeat()
{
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

TEST(CliSheetImage, PixelsAreCutByColor)
{
    const auto palette = PaletteWithARepeat();
    const QRgb shared = RgbOf(palette[2]);
    QImage indexed(8, 8, QImage::Format_Indexed8);
    QList<QRgb> table(256, qRgb(1, 2, 3));
    table[5] = shared; // the palette's own entry: kept
    table[7] = shared; // the palette holds it at 2, 5 and 9: the first wins
    table[40] = RgbOf(palette[200]);
    table[41] = qRgba(qRed(shared), qGreen(shared), qBlue(shared), 0); // alpha does not count
    indexed.setColorTable(table);
    const QImage rgb = QImage(8, 8, QImage::Format_ARGB32);
    const struct {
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
        QImage image = indexed;
        image.fill(static_cast<uint>(c.Entry));
        QImage direct = rgb;
        direct.fill(c.Rgb);
        for (const auto& [what, sheet, expected] :
            { std::tuple { "indexed", image, c.Expected }, { "RGBA", direct, c.ExpectedRgb } }) {
            const auto cut = CutTiles(sheet, palette, 1);
            ASSERT_FALSE(cut.Foreign.has_value()) << what << " entry " << c.Entry;
            EXPECT_EQ(cut.Tiles[0][37], expected) << what << " entry " << c.Entry;
        }
    }
}

TEST(CliSheetImage, OneBitImagesAreCutByColorToo)
{
    const auto palette = PaletteWithARepeat();
    QImage mono(8, 8, QImage::Format_Mono);
    mono.setColorTable({ RgbOf(palette[9]), RgbOf(palette[30]) });
    mono.fill(0);
    mono.setPixel(3, 1, 1);
    const auto cut = CutTiles(mono, palette, 1);
    ASSERT_FALSE(cut.Foreign.has_value());
    EXPECT_EQ(cut.Tiles[0][0], 2); // entry 0 of the image holds palette 9's colour, first at 2
    EXPECT_EQ(cut.Tiles[0][1 * 8 + 3], 30);
}

TEST(CliSheetImage, TheFirstForeignPixelOfTheTilesCutIsNamed)
{
    const auto palette = PaletteWithARepeat();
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
    for (const auto& c : cases) {
        const auto cut = CutTiles(sheet, palette, c.Count);
        ASSERT_TRUE(cut.Foreign.has_value()) << c.Count;
        EXPECT_TRUE(cut.Tiles.empty()) << c.Count;
        EXPECT_EQ(ForeignPixelText(*cut.Foreign), c.Named) << c.Count;
    }
    // Pixels outside the tiles cut do not matter.
    sheet.setPixel(1, 5, RgbOf(palette[3]));
    sheet.setPixel(20, 3, RgbOf(palette[3]));
    EXPECT_FALSE(CutTiles(sheet, palette, 4).Foreign.has_value());
    EXPECT_TRUE(CutTiles(sheet, palette, 5).Foreign.has_value());
}

TEST(CliSheetImage, WideCellsKeepTheirRows)
{
    const auto ws = std::make_unique<Workspace>();
    const SheetLayout layout = LayoutSheet(2, 2, 3, 2);
    QImage sheet = MakeSheetImage(layout, ws->Palette);
    const uint8_t pixels[] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 };
    PaintCells(sheet, layout, 0, 2, pixels);
    const int expected[2][6] = { { 1, 2, 3, 7, 8, 9 }, { 4, 5, 6, 10, 11, 12 } };
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(sheet.pixelIndex(x, y), expected[y][x]) << x << ", " << y;
}

TEST(CliSheetImage, TileCountSurvivesAPngFile)
{
    const auto ws = std::make_unique<Workspace>();
    QImage sheet = MakeSheetImage(LayoutSheet(20, 16, 8, 8), ws->Palette);
    EXPECT_FALSE(StoredTileCount(sheet).has_value());
    StoreTileCount(sheet, 20);
    QByteArray png;
    QBuffer buffer(&png);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(sheet.save(&buffer, "PNG"));
    EXPECT_EQ(StoredTileCount(QImage::fromData(png, "PNG")), 20);
    for (const char* text : { "", "0", "-3", "12x" }) {
        sheet.setText("Tiles", text);
        EXPECT_FALSE(StoredTileCount(sheet).has_value()) << text;
    }
}

TEST(CliSheetImage, OnlyPaletteFormatsCountAsIndexed)
{
    EXPECT_TRUE(IsIndexed(QImage(8, 8, QImage::Format_Indexed8)));
    EXPECT_TRUE(IsIndexed(QImage(8, 8, QImage::Format_Mono)));
    EXPECT_FALSE(IsIndexed(QImage(8, 8, QImage::Format_RGB32)));
    EXPECT_FALSE(IsIndexed(QImage(8, 8, QImage::Format_Grayscale8)));
    EXPECT_FALSE(IsIndexed(QImage()));
}

} // namespace
} // namespace mosak::cli
