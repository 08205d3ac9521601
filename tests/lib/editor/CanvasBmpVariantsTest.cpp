// BMP files as other programs write them: other depths, information headers,
// row orders, shorter colour tables, gaps and trailing bytes.
#include "lib/editor/CanvasBmp.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

namespace mosak {
namespace {

// The defaults give the plain layout of 17462 bytes, so a case names just what differs.
// TableEntries is what MakeBmp writes and ColorsUsed what the header claims; they are separate so
// that a case can make them disagree.
struct BmpVariant {
    const char* Name;
    int BitsPerPixel = 8;
    uint32_t InfoHeaderSize = 40;
    bool TopDown = false;
    uint32_t TableEntries = 256; // colour table entries written
    uint32_t ColorsUsed = 0; // the field as written; 0 means a full table
    uint32_t Resolution = 0;
    size_t GapAfterTable = 0;
    size_t TrailingBytes = 0;
    int32_t Width = 128;
    int32_t Height = 128;
    uint32_t Compression = 0;
    size_t MissingPixelBytes = 0;
};

// GoogleTest prints parameters through this operator, so a failure shows the name instead of a
// dump of bytes.
std::ostream& operator<<(std::ostream& out, const BmpVariant& variant)
{
    return out << variant.Name;
}

// A negative height goes through as its two's complement: -128 becomes 80 FF FF FF.
void AppendLe(Bytes& out, uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Indices within the depth, every colour of the table different.
CanvasImage ImageFor(const BmpVariant& variant)
{
    CanvasImage image;
    // 4 bits give the mask 15 and 1 bit the mask 1. With a table of 6 colours the pixels therefore
    // also use indices 6 to 15, past its end, and these must survive reading.
    const int mask = (1 << variant.BitsPerPixel) - 1;
    for (int i = 0; i < kCanvasPixels; ++i)
        image.Pixels[static_cast<size_t>(i)] = static_cast<uint8_t>((i * 7 + i / 128) & mask);
    for (uint32_t i = 0; i < variant.TableEntries && i < 256; ++i)
        image.Palette[i] = MakeColor(static_cast<int>(i), 200 - static_cast<int>(i % 200), 99);
    return image;
}

// Writes the headers, table, gap, rows and trailing bytes in file order, without checking that the
// variant's fields agree; contradictory files for the refusal tests depend on that.
Bytes MakeBmp(const BmpVariant& v, const CanvasImage& image)
{
    // Rows are rounded up to 4 bytes: 128 pixels take 128 bytes at 8 bits, 64 at 4 bits and 16 at
    // 1 bit. A width of 127 also gives 128, so that file is still 17462 bytes long.
    const uint32_t stride = (static_cast<uint32_t>(v.Width) * v.BitsPerPixel + 31) / 32 * 4;
    const uint32_t pixelOffset
        = 14 + v.InfoHeaderSize + 4 * v.TableEntries + static_cast<uint32_t>(v.GapAfterTable);
    const uint32_t rows = static_cast<uint32_t>(v.Height < 0 ? -v.Height : v.Height);
    // MissingPixelBytes is left out, so a file cut short still states its full length.
    const uint32_t fileSize = pixelOffset + stride * rows + static_cast<uint32_t>(v.TrailingBytes);
    Bytes out { 'B', 'M' };
    AppendLe(out, fileSize, 4);
    AppendLe(out, 0, 4);
    AppendLe(out, pixelOffset, 4);
    AppendLe(out, v.InfoHeaderSize, 4);
    AppendLe(out, static_cast<uint32_t>(v.Width), 4);
    AppendLe(out, static_cast<uint32_t>(v.TopDown ? -v.Height : v.Height), 4);
    AppendLe(out, 1, 2);
    AppendLe(out, static_cast<uint32_t>(v.BitsPerPixel), 2);
    AppendLe(out, v.Compression, 4);
    AppendLe(out, stride * rows, 4);
    AppendLe(out, v.Resolution, 4);
    AppendLe(out, v.Resolution, 4);
    AppendLe(out, v.ColorsUsed, 4);
    AppendLe(out, 0, 4);
    if (v.InfoHeaderSize > 40) {
        out.resize(14 + v.InfoHeaderSize, 0);
        // The colour space of the longer headers: "sRGB".
        out[14 + 56] = 'B';
        out[14 + 57] = 'G';
        out[14 + 58] = 'R';
        out[14 + 59] = 's';
    }
    for (uint32_t i = 0; i < v.TableEntries; ++i) {
        const Color color = i < 256 ? image.Palette[i] : 0;
        out.insert(out.end(),
            { static_cast<uint8_t>(BlueOf(color)), static_cast<uint8_t>(GreenOf(color)),
                static_cast<uint8_t>(RedOf(color)), 0 });
    }
    out.resize(out.size() + v.GapAfterTable, 0xEE);
    for (uint32_t k = 0; k < rows; ++k) {
        const uint32_t y = v.TopDown ? k : rows - 1 - k;
        Bytes row(stride, 0);
        // Deeper images stay black: they are refused before their pixels count.
        for (int x = 0; v.BitsPerPixel <= 8 && x < v.Width && x < 128 && y < 128; ++x) {
            const uint8_t index = image.Pixels[y * 128 + static_cast<uint32_t>(x)];
            // Pixels fill a byte from its top bits down: at 4 bits pixel 0 is shifted by 4 and
            // pixel 1 by 0, at 1 bit pixel 0 by 7 and pixel 7 by 0. The row starts as zeros
            // because neighbours are merged with OR, and the loop's limit of 8 bits keeps the
            // shift from going negative.
            const int bit = x * v.BitsPerPixel;
            row[static_cast<size_t>(bit / 8)]
                |= static_cast<uint8_t>(index << (8 - v.BitsPerPixel - bit % 8));
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    out.resize(out.size() + v.TrailingBytes, 0x11);
    // Cuts from the very end, so pixels are lost only if fewer bytes trail than are missing.
    out.resize(out.size() - v.MissingPixelBytes);
    return out;
}

// GoogleTest allows only letters, digits and underscores here and needs unique names, so two
// variants must differ in more than punctuation. "1 bpp" becomes "1_bpp".
std::string TestName(const ::testing::TestParamInfo<BmpVariant>& info)
{
    std::string name = info.param.Name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

class AcceptedBmpVariant : public ::testing::TestWithParam<BmpVariant> { };

TEST_P(AcceptedBmpVariant, ReadsPixelsAndColorsWithTheRestBlack)
{
    const BmpVariant& variant = GetParam();
    const CanvasImage image = ImageFor(variant);

    const auto read = ReadBmp(MakeBmp(variant, image));

    ASSERT_TRUE(read.Ok()) << read.Refusal().Title;
    EXPECT_EQ(read->Pixels, image.Pixels);
    // Entries the file does not hold must read as kBlack: with 20 colours, those from 20 to 255.
    for (size_t i = 0; i < 256; ++i)
        ASSERT_EQ(read->Palette[i], i < variant.TableEntries ? image.Palette[i] : kBlack)
            << "colour " << i;
}

// Only the top-down 8-bit file has the length of our own, so acceptance cannot rest on length: the
// 4-bit file with a full table has 54 + 64 + 8192 = 8310 bytes.
INSTANTIATE_TEST_SUITE_P(CanvasBmp, AcceptedBmpVariant,
    ::testing::Values(BmpVariant { .Name = "8 bpp, 124-byte header, printing resolution",
                          .InfoHeaderSize = 124,
                          .Resolution = 2835 },
        BmpVariant { .Name = "8 bpp, 108-byte header", .InfoHeaderSize = 108 },
        BmpVariant { .Name = "8 bpp, top-down, 17462 bytes", .TopDown = true },
        BmpVariant { .Name = "8 bpp, 20 colours", .TableEntries = 20, .ColorsUsed = 20 },
        BmpVariant { .Name = "8 bpp, gap before the pixels and bytes after them",
            .GapAfterTable = 2,
            .TrailingBytes = 2 },
        BmpVariant { .Name = "4 bpp, full table", .BitsPerPixel = 4, .TableEntries = 16 },
        BmpVariant { .Name = "4 bpp, top-down, 6 colours, 124-byte header",
            .BitsPerPixel = 4,
            .InfoHeaderSize = 124,
            .TopDown = true,
            .TableEntries = 6,
            .ColorsUsed = 6 },
        BmpVariant { .Name = "1 bpp", .BitsPerPixel = 1, .TableEntries = 2, .Resolution = 3780 },
        BmpVariant { .Name = "1 bpp, top-down, 108-byte header",
            .BitsPerPixel = 1,
            .InfoHeaderSize = 108,
            .TopDown = true,
            .TableEntries = 2,
            .ColorsUsed = 2 }),
    TestName);

class RefusedBmpVariant : public ::testing::TestWithParam<BmpVariant> { };

TEST_P(RefusedBmpVariant, IsRefusedWithTheSizeOrHeaderMessage)
{
    const BmpVariant& variant = GetParam();
    const Bytes file = MakeBmp(variant, ImageFor(variant));

    const auto read = ReadBmp(file);

    ASSERT_FALSE(read.Ok());
    EXPECT_EQ(read.Refusal().Prompt, "Only 128x128 pixel 256 colors Bmp files can be imported.");
    EXPECT_EQ(read.Refusal().Flags, kMbStop);
    // The expected title follows from the length alone. The file 127 wide has 17462 bytes and gets
    // the header title; the one 64 high has 1078 + 64 * 128 = 9270 and gets the size title.
    EXPECT_EQ(
        read.Refusal().Title, file.size() == kBmpFileSize ? "Invalid header" : "Invalid file size");
}

// In the case of the table running into the pixels, 16 written entries put the pixels at 54 + 64 =
// 118, while the 256 claimed would reach to 1078.
INSTANTIATE_TEST_SUITE_P(CanvasBmp, RefusedBmpVariant,
    ::testing::Values(BmpVariant { .Name = "run-length compressed", .Compression = 1 },
        BmpVariant { .Name = "24 bpp", .BitsPerPixel = 24, .TableEntries = 0 },
        BmpVariant { .Name = "16 bpp", .BitsPerPixel = 16, .TableEntries = 0 },
        BmpVariant { .Name = "127 wide", .Width = 127 },
        BmpVariant { .Name = "64 high", .Height = 64 },
        BmpVariant { .Name = "12-byte header", .InfoHeaderSize = 12 },
        BmpVariant { .Name = "56-byte header", .InfoHeaderSize = 56 },
        BmpVariant { .Name = "more colours than the depth holds",
            .BitsPerPixel = 4,
            .TableEntries = 17,
            .ColorsUsed = 17 },
        BmpVariant { .Name = "a colour table running into the pixels",
            .TableEntries = 16,
            .ColorsUsed = 256 },
        BmpVariant { .Name = "pixels cut short", .MissingPixelBytes = 1 }),
    TestName);

} // namespace
} // namespace mosak
