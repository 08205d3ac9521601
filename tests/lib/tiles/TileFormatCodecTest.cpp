#include "lib/tiles/TileFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

namespace mosak {
namespace {

using Bytes = std::vector<uint8_t>;

// Pixel (x, y) straight from the bit formula of the lists, one bit at a time.
int ReferencePixel(const TileFormatDefinition& d, const Bytes& cell, int x, int y)
{
    int value = 0;
    int weight = 0;
    for (const TileFormatGroup& group : d.Groups)
        for (const int plane : group.Planes) {
            const int bit
                = plane + group.Y[static_cast<size_t>(y)] + group.X[static_cast<size_t>(x)];
            value |= ((cell[static_cast<size_t>(bit / 8)] >> (7 - bit % 8)) & 1) << weight++;
        }
    return value;
}

// A definition of random size and depth whose columns, rows and planes are
// shuffled, which starts anywhere inside its bytes, with gaps before and
// after, its planes in one group or each in its own.
TileFormatDefinition RandomDefinition(std::mt19937& random)
{
    TileFormatDefinition d;
    d.Name = "random";
    d.Width = 1 + static_cast<int>(random() % 20);
    d.Height = 1 + static_cast<int>(random() % 12);
    d.BitsPerPixel = 1 + static_cast<int>(random() % 8);
    const int pixels = d.Width * d.Height;
    const int bits = pixels * d.BitsPerPixel;
    d.Bytes = (bits + 7) / 8 + static_cast<int>(random() % 5);
    // Plane p takes a block of W * H bits, its rows W bits apart.
    std::vector<int> blocks(static_cast<size_t>(d.BitsPerPixel));
    std::iota(blocks.begin(), blocks.end(), 0);
    std::shuffle(blocks.begin(), blocks.end(), random);
    const int slack = 8 * d.Bytes - bits;
    const int start = slack > 0 ? static_cast<int>(random() % static_cast<unsigned>(slack + 1)) : 0;
    std::vector<int> columns(static_cast<size_t>(d.Width));
    std::iota(columns.begin(), columns.end(), 0);
    std::shuffle(columns.begin(), columns.end(), random);
    std::vector<int> rows(static_cast<size_t>(d.Height));
    std::iota(rows.begin(), rows.end(), 0);
    std::shuffle(rows.begin(), rows.end(), random);
    const bool grouped = random() % 2 == 0;
    TileFormatGroup group;
    for (const int x : columns)
        group.X.push_back(x);
    for (const int y : rows)
        group.Y.push_back(y * d.Width);
    for (const int block : blocks) {
        group.Planes.push_back(start + block * pixels);
        if (grouped) {
            d.Groups.push_back(group);
            group.Planes.clear();
        }
    }
    if (!grouped)
        d.Groups.push_back(group);
    d.Reduce = static_cast<Reduction>(random() % 3);
    return d;
}

TEST(TileFormatCodec, RandomDefinitionsDecodeAsTheBitFormulaSays)
{
    std::mt19937 random(21);
    for (int round = 0; round < 300; ++round) {
        const TileFormatDefinition d = RandomDefinition(random);
        const ReadResult<TileFormat> format = CompileTileFormat(d);
        ASSERT_TRUE(format) << format.Refusal().Prompt;
        Bytes cell(static_cast<size_t>(d.Bytes));
        for (uint8_t& byte : cell)
            byte = static_cast<uint8_t>(random());
        std::vector<uint8_t> pixels(static_cast<size_t>(format->CellPixels()));
        ASSERT_TRUE(format->DecodeCell(cell, 0, 0, pixels.data()));
        for (int y = 0; y < d.Height; ++y)
            for (int x = 0; x < d.Width; ++x)
                ASSERT_EQ(
                    pixels[static_cast<size_t>(y * d.Width + x)], ReferencePixel(d, cell, x, y))
                    << TileFormatText(d) << "pixel (" << x << ", " << y << ")";
        // And the writer's text is the same definition.
        const ReadResult<TileFormat> again = ParseTileFormat(TileFormatText(d));
        ASSERT_TRUE(again) << again.Refusal().Prompt;
        EXPECT_EQ(again->Definition(), d);
    }
}

TEST(TileFormatCodec, ALayoutOfManyDistinctBytesDecodesPastItsTables)
{
    // 64 x 64 at 8 bpp, each plane's columns shuffled on its own and its rows
    // 65 bits apart, so that every row meets its bytes at another bit: far
    // more byte layouts than the codec builds tables for.
    std::mt19937 random(3);
    TileFormatDefinition d;
    d.Name = "spread";
    d.Width = 64;
    d.Height = 64;
    d.BitsPerPixel = 8;
    d.Bytes = 4160;
    for (int p = 0; p < 8; ++p) {
        TileFormatGroup group;
        group.Planes = { p * 4160 };
        group.X.resize(64);
        std::iota(group.X.begin(), group.X.end(), 0);
        std::shuffle(group.X.begin(), group.X.end(), random);
        for (int y = 0; y < 64; ++y)
            group.Y.push_back(65 * y);
        d.Groups.push_back(group);
    }
    const ReadResult<TileFormat> format = CompileTileFormat(d);
    ASSERT_TRUE(format) << format.Refusal().Prompt;
    Bytes cell(4160);
    for (uint8_t& byte : cell)
        byte = static_cast<uint8_t>(random());
    std::vector<uint8_t> pixels(4096);
    ASSERT_TRUE(format->DecodeCell(cell, 0, 0, pixels.data()));
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(pixels[static_cast<size_t>(64 * y + x)], ReferencePixel(d, cell, x, y));
    Bytes written = cell;
    std::vector<uint8_t> changed(4096);
    for (uint8_t& pixel : changed)
        pixel = static_cast<uint8_t>(random());
    ASSERT_TRUE(format->EncodeCell(0, changed.data(), written, 0));
    ASSERT_TRUE(format->DecodeCell(written, 0, 0, pixels.data()));
    EXPECT_EQ(pixels, changed);
}

TEST(TileFormatCodec, ZOrderTakesPixelsFromTheirMortonPlaces)
{
    // 4 x 4 at 1 bpp, stored pixel n at bit n.
    const ReadResult<TileFormat> format = ParseTileFormat(
        "name: z\ncell: 4 4\nbpp: 1\nbytes: 2\nplanes: 0\nx: 0+1*4\ny: 0+4*4\norder: z\n");
    ASSERT_TRUE(format) << format.Refusal().Prompt;
    // Each stored pixel alone: where it lands.
    const int morton[4][4]
        = { { 0, 1, 4, 5 }, { 2, 3, 6, 7 }, { 8, 9, 12, 13 }, { 10, 11, 14, 15 } };
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const int n = morton[y][x];
            Bytes cell(2, 0);
            cell[static_cast<size_t>(n / 8)] = static_cast<uint8_t>(0x80 >> (n % 8));
            std::array<uint8_t, 16> pixels {};
            ASSERT_TRUE(format->DecodeCell(cell, 0, 0, pixels.data()));
            for (int i = 0; i < 16; ++i)
                EXPECT_EQ(pixels[static_cast<size_t>(i)], i == 4 * y + x ? 1 : 0)
                    << "stored pixel " << n;
        }
}

TEST(TileFormatCodec, SubcellsFollowTheAddressAsSpriteQuadrantsDo)
{
    // 16 x 16 at 8 bpp, one byte a pixel row-major, as 2 x 2 cells of 64 bytes.
    const ReadResult<TileFormat> format = ParseTileFormat("name: q\ncell: 16 16\nbpp: 8\n"
                                                          "bytes: 256\nplanes: 7-1*8\n"
                                                          "x: 0+8*16\ny: 0+128*16\n"
                                                          "subcells: 2 2 step 64\n");
    ASSERT_TRUE(format) << format.Refusal().Prompt;
    Bytes data(1024);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i);
    // The browser cell at a shows quadrant (a div 64) mod 4 of the cell at
    // a - 64 q, also from an address that is not a multiple of the step.
    for (const int64_t address : { 0, 64, 128, 192, 256 + 64 + 5, 512 + 128 + 63 }) {
        const int q = static_cast<int>(address / 64 % 4);
        const int64_t cell = address - 64 * q;
        std::array<uint8_t, 64> pixels {};
        ASSERT_TRUE(format->DecodeCell(data, 0, address, pixels.data()));
        const int64_t first = cell + 16 * 8 * (q / 2) + 8 * (q % 2);
        EXPECT_EQ(pixels[0], static_cast<uint8_t>(first)) << address;
        EXPECT_EQ(pixels[9], static_cast<uint8_t>(first + 16 + 1)) << address;
        EXPECT_EQ(format->CellSpan(address).First, first) << address;
        EXPECT_EQ(format->CellSpan(address).End, first + 7 * 16 + 8) << address;
    }
    // Below 0 the quadrants still count from the cell below.
    const std::vector<uint8_t> negative(512, 1);
    std::array<uint8_t, 64> pixels {};
    EXPECT_TRUE(format->DecodeCell(negative, -256, -192, pixels.data()));
    EXPECT_EQ(format->CellSpan(-192).First, -256 + 8);
}

TEST(TileFormatCodec, ACellTheDataEndsInsideIsIncompleteAndReadsItsMissingBitsAsZero)
{
    const ReadResult<TileFormat> format = ParseTileFormat(
        "name: nes\ncell: 8 8\nbpp: 2\nbytes: 16\nplanes: 0 64\nx: 0+1*8\ny: 0+8*8\n");
    ASSERT_TRUE(format) << format.Refusal().Prompt;
    const Bytes data(12, 0xFF); // the first cell lacks its last four plane-1 rows
    std::array<uint8_t, 64> pixels {};
    pixels.fill(9);
    EXPECT_FALSE(format->DecodeCell(data, 0, 0, pixels.data()));
    for (int y = 0; y < 8; ++y)
        EXPECT_EQ(pixels[static_cast<size_t>(8 * y)], y < 4 ? 3 : 1) << "row " << y;
    bool complete[3] = { true, true, true };
    std::vector<uint8_t> cells(3 * 64);
    format->DecodeCells(data, 0, -16, 3, cells.data(), complete);
    EXPECT_FALSE(complete[0]);
    EXPECT_FALSE(complete[1]);
    EXPECT_FALSE(complete[2]);
    EXPECT_EQ(cells[0], 0);
    // Data from 4 on: the cell at 0 lacks its first rows.
    EXPECT_FALSE(format->DecodeCell(ByteView(data).subspan(4), 4, 0, pixels.data()));
    EXPECT_EQ(pixels[0], 2);
    EXPECT_EQ(pixels[8 * 4], 1);
    // Encoding leaves what lies outside data alone and says so.
    Bytes target(12, 0);
    std::array<uint8_t, 64> three {};
    three.fill(3);
    EXPECT_FALSE(format->EncodeCell(0, three.data(), target, 0));
    EXPECT_EQ(target, Bytes(12, 0xFF));
    Bytes whole(20, 0);
    EXPECT_TRUE(format->EncodeCell(0, three.data(), whole, -4));
    EXPECT_EQ(std::count(whole.begin(), whole.end(), 0xFF), 16);
    EXPECT_EQ(whole[3], 0);
}

TEST(TileFormatCodec, WideCellsAndOddWidthsKeepTheirRows)
{
    // 12 x 2 at 1 bpp: a row of two lanes, the second four pixels wide.
    const ReadResult<TileFormat> format
        = ParseTileFormat("name: w\ncell: 12 2\nbpp: 1\nbytes: 4\nplanes: 0\nx: 0+1*12\ny: 0 16\n");
    ASSERT_TRUE(format) << format.Refusal().Prompt;
    const Bytes data = { 0x80, 0x10, 0x01, 0x80 };
    std::array<uint8_t, 24> pixels {};
    pixels.fill(7);
    ASSERT_TRUE(format->DecodeCell(data, 0, 0, pixels.data()));
    const std::array<uint8_t, 24> expected
        = { 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0 };
    EXPECT_EQ(pixels, expected);
    // Bits 12 to 15 of the row and of the next are gaps.
    Bytes target = { 0, 0x0F, 0, 0x0F };
    ASSERT_TRUE(format->EncodeCell(0, pixels.data(), target, 0));
    EXPECT_EQ(target, (Bytes { 0x80, 0x1F, 0x01, 0x8F }));
}

TEST(TileFormatCodec, NonZeroKeepsColoursWithinTheDepthAndMakesTheOthersOne)
{
    const ReadResult<TileFormat> format = ParseTileFormat("name: n\ncell: 4 1\nbpp: 2\nbytes: 1\n"
                                                          "planes: 1 0\nx: 0+2*4\ny: 0\n"
                                                          "reduce: nonzero\n");
    ASSERT_TRUE(format) << format.Refusal().Prompt;
    const std::array<uint8_t, 4> pixels = { 0, 2, 3, 200 };
    Bytes cell(1, 0);
    ASSERT_TRUE(format->EncodeCell(0, pixels.data(), cell, 0));
    std::array<uint8_t, 4> back {};
    ASSERT_TRUE(format->DecodeCell(cell, 0, 0, back.data()));
    EXPECT_EQ(back, (std::array<uint8_t, 4> { 0, 2, 3, 1 }));
}

} // namespace
} // namespace mosak
