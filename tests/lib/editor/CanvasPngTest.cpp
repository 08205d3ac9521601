/*
 * Checks reading and writing of the canvas as PNG by setting the code under test against libpng. A
 * PngVariant describes a file, ImageFor makes pixels and a palette that fit it, and WritePng
 * encodes them with libpng into memory; ReadCanvasPng must then return the same image or refuse
 * with the expected message. The later tests start from CanvasPngBytes instead: its output is read
 * by libpng's simplified reader, read back, or damaged before reading.
 */
#include "lib/editor/CanvasPng.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cctype>
#include <csetjmp>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace mosak {
namespace {

// PNG files as other programs write them, made with the library itself.
struct PngVariant {
    // Appears in failure messages and, through TestName, in the test's own name, so names within a
    // suite must still differ once their punctuation is replaced.
    const char* Name;
    int BitDepth = 8;
    int ColorType = PNG_COLOR_TYPE_PALETTE;
    bool Interlaced = false;
    int PaletteEntries = 256;
    bool WithTransparency = false;
    png_uint_32 Width = 128;
    png_uint_32 Height = 128;
};

// GoogleTest finds this overload through the namespace and prints the name for a failing parameter
// instead of its raw bytes.
std::ostream& operator<<(std::ostream& out, const PngVariant& variant)
{
    return out << variant.Name;
}

// GoogleTest accepts only letters, digits and underscores in a parameter name, so "8 bit" becomes
// "8_bit". The cast matters because isalnum is undefined for a negative char.
std::string TestName(const ::testing::TestParamInfo<PngVariant>& info)
{
    std::string name = info.param.Name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

// Write callback for libpng, which hands over the file piece by piece. The target is the Bytes
// object registered with png_set_write_fn.
void Append(png_structp png, png_bytep data, size_t length)
{
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

CanvasImage ImageFor(const PngVariant& variant)
{
    CanvasImage image;
    // The library writes no index past the palette.
    const int indices = std::min(1 << variant.BitDepth, variant.PaletteEntries);
    // The row number i / 128 is added so that rows differ: one row further adds 640 to i * 5,
    // which is 0 modulo 40, 16, 4 and 2. With 4 indices, pixel 0 gets 0 and pixel 128, right below
    // it, gets 641 % 4 = 1.
    for (int i = 0; i < kCanvasPixels; ++i)
        image.Pixels[static_cast<size_t>(i)] = static_cast<uint8_t>((i * 5 + i / 128) % indices);
    // Red alone makes the entries distinct, so a shifted or swapped palette shows. Blue wraps:
    // entry 100 gets 300 & 0xFF = 44.
    for (int i = 0; i < variant.PaletteEntries; ++i)
        image.Palette[static_cast<size_t>(i)] = MakeColor(i, 255 - i, 3 * i & 0xFF);
    return image;
}

// Rows of the variant's width; pixels past the canvas repeat its last column.
bool WritePng(const PngVariant& v, const CanvasImage& image, Bytes& out)
{
    // Without handlers of its own, libpng reports an error by jumping to the setjmp point below.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<std::vector<png_byte>> rows(v.Height);
    std::vector<png_bytep> rowPointers(v.Height);
    const bool palette = v.ColorType == PNG_COLOR_TYPE_PALETTE;
    const int channels = palette || v.ColorType == PNG_COLOR_TYPE_GRAY ? 1 : 3;
    for (png_uint_32 y = 0; y < v.Height; ++y) {
        // Rounds the row's bits up to whole bytes: 128 pixels of 4 bits need 64 bytes. The bytes
        // start at 0 because packed pixels are ORed into them.
        rows[y].assign((v.Width * static_cast<png_uint_32>(v.BitDepth * channels) + 7) / 8, 0);
        for (png_uint_32 x = 0; x < v.Width; ++x) {
            const uint8_t index
                = image.Pixels[std::min<png_uint_32>(y, 127) * 128 + std::min<png_uint_32>(x, 127)];
            if (channels == 3) {
                std::memset(&rows[y][x * 3], index, 3);
                continue;
            }
            const png_uint_32 bit = x * static_cast<png_uint_32>(v.BitDepth);
            // PNG puts the leftmost pixel into the highest bits. At 4 bits, pixel 0 is shifted by
            // 4 into the upper half of byte 0 and pixel 1 by 0 into the lower half; at 8 bits the
            // shift is 0.
            rows[y][bit / 8] |= static_cast<png_byte>(index << (8 - v.BitDepth - bit % 8));
        }
        rowPointers[y] = rows[y].data();
    }
    std::vector<png_color> colors(static_cast<size_t>(v.PaletteEntries));
    for (size_t i = 0; i < colors.size(); ++i)
        colors[i] = { static_cast<png_byte>(RedOf(image.Palette[i])),
            static_cast<png_byte>(GreenOf(image.Palette[i])),
            static_cast<png_byte>(BlueOf(image.Palette[i])) };
    const png_byte alpha[3] = { 0, 128, 255 };
    // An error in the calls below returns here. The vectors are built before this point, so the
    // jump skips none of their destructors and the return frees them as usual.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, Append, nullptr);
    // The header has to come first, since libpng interprets the palette and transparency by its
    // colour type.
    png_set_IHDR(png, info, v.Width, v.Height, v.BitDepth, v.ColorType,
        v.Interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
        PNG_FILTER_TYPE_DEFAULT);
    if (palette)
        png_set_PLTE(png, info, colors.data(), v.PaletteEntries);
    if (v.WithTransparency)
        png_set_tRNS(png, info, alpha, 3, nullptr);
    png_write_info(png, info);
    // Goes through the Adam7 passes itself when the header asks for interlacing, so the full rows
    // are handed over once.
    png_write_image(png, rowPointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

// A failed write is recorded without ending the test, and the caller then gets whatever bytes were
// written so far.
Bytes PngOf(const PngVariant& variant, const CanvasImage& image)
{
    Bytes out;
    EXPECT_TRUE(WritePng(variant, image, out)) << variant.Name;
    return out;
}

class AcceptedPngVariant : public ::testing::TestWithParam<PngVariant> { };

TEST_P(AcceptedPngVariant, ReadsPixelsAndColorsWithTheRestBlack)
{
    const PngVariant& variant = GetParam();
    const CanvasImage image = ImageFor(variant);

    const auto read = ReadCanvasPng(PngOf(variant, image));

    ASSERT_TRUE(read.Ok()) << read.Refusal().Title << ": " << read.Refusal().Prompt;
    EXPECT_EQ(read->Pixels, image.Pixels);
    // Compares all 256 entries. For the variant with transparency this also shows that alpha
    // leaves the colours as they were.
    EXPECT_EQ(read->Palette, image.Palette) << "entries past the file's palette are black";
}

INSTANTIATE_TEST_SUITE_P(CanvasPng, AcceptedPngVariant,
    ::testing::Values(PngVariant { .Name = "8 bit" },
        PngVariant { .Name = "8 bit interlaced", .Interlaced = true },
        PngVariant { .Name = "8 bit with 40 colours", .PaletteEntries = 40 },
        PngVariant { .Name = "8 bit with transparency", .WithTransparency = true },
        PngVariant { .Name = "4 bit", .BitDepth = 4, .PaletteEntries = 16 },
        PngVariant { .Name = "4 bit interlaced with 16 colours",
            .BitDepth = 4,
            .Interlaced = true,
            .PaletteEntries = 16 },
        PngVariant { .Name = "2 bit", .BitDepth = 2, .PaletteEntries = 4 },
        PngVariant { .Name = "1 bit", .BitDepth = 1, .PaletteEntries = 2 }),
    TestName);

// Pairs a variant with the title of its refusal; prompt and flags are the same for each pair.
class RefusedPngVariant : public ::testing::TestWithParam<std::pair<PngVariant, const char*>> { };

TEST_P(RefusedPngVariant, IsRefusedWithItsTitle)
{
    const auto& [variant, title] = GetParam();

    const auto read = ReadCanvasPng(PngOf(variant, ImageFor(variant)));

    ASSERT_FALSE(read.Ok());
    EXPECT_EQ(read.Refusal(),
        (UserMessage { "Only 128x128 pixel indexed Png files can be imported.", kMbStop, title }));
}

INSTANTIATE_TEST_SUITE_P(CanvasPng, RefusedPngVariant,
    ::testing::Values(
        std::pair { PngVariant { .Name = "64 wide", .Width = 64 }, "Invalid image size" },
        std::pair { PngVariant { .Name = "256 high", .Height = 256 }, "Invalid image size" },
        std::pair {
            PngVariant { .Name = "grey", .ColorType = PNG_COLOR_TYPE_GRAY }, "Invalid color type" },
        std::pair { PngVariant { .Name = "true colour", .ColorType = PNG_COLOR_TYPE_RGB },
            "Invalid color type" }),
    [](const auto& info) {
        // TestName expects the info of a bare PngVariant, so one is rebuilt here from the pair's
        // first half and its index.
        return TestName({ info.param.first, info.index });
    });

TEST(CanvasPng, ExportWritesAnIndexedImageOfAllColorsThatReadsBack)
{
    const CanvasImage image = ImageFor(PngVariant { .Name = "" });

    const auto bytes = CanvasPngBytes(image);

    ASSERT_TRUE(bytes.has_value());
    ASSERT_TRUE(LooksLikePng(*bytes));
    // The header as another reader sees it: 128 x 128, 8 bits, a palette.
    png_image check {};
    // The simplified reader demands a zeroed struct with its version set before the first call.
    check.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_memory(&check, bytes->data(), bytes->size()), 0);
    EXPECT_EQ(check.width, 128u);
    EXPECT_EQ(check.height, 128u);
    EXPECT_NE(check.format & PNG_FORMAT_FLAG_COLORMAP, 0u);
    EXPECT_EQ(check.colormap_entries, 256u);
    // Needed because the read stops after the header; png_image_finish_read, which would release
    // the reader, is never called here.
    png_image_free(&check);
    const auto read = ReadCanvasPng(*bytes);
    ASSERT_TRUE(read.Ok());
    EXPECT_EQ(read.Value(), image);
}

TEST(CanvasPng, ADamagedFileIsRefusedWithoutCrashing)
{
    const Bytes good = *CanvasPngBytes(ImageFor(PngVariant { .Name = "" }));
    Bytes badCrc = good;
    // The signature takes 8 bytes, then come length 4, type 4 and header data 13, so the checksum
    // fills bytes 29 to 32.
    badCrc[29] ^= 0xFF; // inside the header chunk's checksum
    Bytes badData = good;
    for (size_t i = 60; i < 90; ++i)
        badData[i] = 0xFF;
    const Bytes cases[] = {
        Bytes(good.begin(), good.begin() + 8),
        Bytes(good.begin(), good.begin() + 40),
        Bytes(good.begin(), good.end() - 20), // cut inside the image data
        badCrc,
        badData,
    };
    for (const Bytes& bytes : cases) {
        const auto read = ReadCanvasPng(bytes);
        ASSERT_FALSE(read.Ok()) << bytes.size();
        EXPECT_EQ(read.Refusal().Title, "Invalid Png file");
        EXPECT_EQ(read.Refusal().Flags, kMbStop);
        // rfind with position 0 can match only at the start. The reason in the brackets is left
        // open, as it differs with the damage.
        EXPECT_EQ(read.Refusal().Prompt.rfind("Only 128x128 pixel indexed Png files can be "
                                              "imported.\r\rThis file could not be read (",
                      0),
            0u)
            << read.Refusal().Prompt;
    }
}

TEST(CanvasPng, TheSignatureTellsPngFromBmp)
{
    const Bytes png = *CanvasPngBytes(CanvasImage {});
    EXPECT_TRUE(LooksLikePng(png));
    // One byte short of the 8-byte signature: a short view has to give false rather than be read
    // past its end.
    EXPECT_FALSE(LooksLikePng(ByteView(png).first(7)));
    EXPECT_FALSE(LooksLikePng(Bytes { 'B', 'M', 0, 0, 0, 0, 0, 0, 0 }));
}

} // namespace
} // namespace mosak
