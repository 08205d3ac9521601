/*
 * Builds PNG files in memory and checks what the reader takes from them: header, colour table,
 * gamma, background and a result code. PngBuilder makes the bytes; the PngReader tests hand them
 * straight to the reader, while the PngImportTest cases write them to a temporary folder and go
 * through ReadPngFile or ImportPng. A cPng keeps its properties from one read to the next, so
 * where one reader serves several files the order of the reads matters. The image data is filler,
 * since no pixels are checked.
 */
#include "lib/palette/cPng.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <zlib.h>

namespace mosak {
namespace {

// Most significant byte first, the order PNG uses for chunk lengths, CRCs and header sizes:
// 0x01020304 is appended as 1, 2, 3, 4.
void PutBigEndian(Bytes& bytes, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<uint8_t>(value >> shift));
}

// A PNG file built chunk by chunk, with correct CRCs unless told otherwise.
class PngBuilder {
public:
    PngBuilder()
        : m_bytes { 137, 80, 78, 71, 13, 10, 26, 10 }
    {
    }

    // Returns *this so that calls can be chained. The order of the calls is the order in the file,
    // and nothing is checked here, so broken files can be built too.
    PngBuilder& Chunk(std::string_view type, const Bytes& data, bool goodCrc = true)
    {
        PutBigEndian(m_bytes, static_cast<uint32_t>(data.size()));
        // The CRC covers the type and the data but not the length, so these two are joined in a
        // buffer of their own first.
        Bytes typed(type.begin(), type.end());
        typed.insert(typed.end(), data.begin(), data.end());
        m_bytes.insert(m_bytes.end(), typed.begin(), typed.end());
        const uint32_t crc
            = static_cast<uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size())));
        // The complement differs from the right CRC in every bit, so it can never match by chance.
        PutBigEndian(m_bytes, goodCrc ? crc : ~crc);
        return *this;
    }
    PngBuilder& Header(uint32_t width, uint32_t height, uint8_t depth, uint8_t type,
        uint8_t compression = 0, uint8_t filter = 0, uint8_t interlace = 0)
    {
        Bytes data;
        PutBigEndian(data, width);
        PutBigEndian(data, height);
        for (const uint8_t b : { depth, type, compression, filter, interlace })
            data.push_back(b);
        return Chunk("IHDR", data);
    }
    // count entries: entry j is (j, 2j, 255 - j).
    PngBuilder& Palette(size_t count)
    {
        Bytes data;
        for (size_t j = 0; j < count; ++j) {
            data.push_back(static_cast<uint8_t>(j));
            // Wraps past 255: entry 200 gets a green of 400 - 256 = 144, which PaletteEntry
            // repeats with its mask.
            data.push_back(static_cast<uint8_t>(2 * j));
            data.push_back(static_cast<uint8_t>(255 - j));
        }
        return Chunk("PLTE", data);
    }
    // The 0x78 names method 8 in its low four bits and a 32 KiB window in its high four, as a zlib
    // stream must start.
    PngBuilder& Data(Bytes data = { 0x78, 0x9C, 1, 2, 3 }) { return Chunk("IDAT", data); }
    PngBuilder& End() { return Chunk("IEND", {}); }
    // Appends bytes without a length, type or CRC of their own, for stray bytes and chunks cut
    // short.
    PngBuilder& Raw(const Bytes& bytes)
    {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        return *this;
    }
    // A reference into the builder: when the chain starts from a temporary it is valid only to the
    // end of the full expression, so callers use or copy it there.
    const mosak::Bytes& File() const { return m_bytes; }

private:
    mosak::Bytes m_bytes;
};

// The colour the builder's Palette gives entry j. It holds for j up to 255; beyond that red is not
// wrapped as it is in the builder, and blue turns negative.
Color PaletteEntry(size_t j)
{
    return MakeColor(
        static_cast<int>(j), static_cast<int>((2 * j) & 0xFF), static_cast<int>(255 - j));
}

// Leaves off IDAT and IEND, so that each test can choose what follows the palette.
PngBuilder PaletteImage(size_t entries = 16)
{
    PngBuilder png;
    png.Header(10, 20, 8, 3).Palette(entries);
    return png;
}

int CodeOf(const PngBuilder& png)
{
    return ReadPngBytes(png.File()).Code;
}

TEST(PngReader, APaletteImageGivesItsHeaderAndTable)
{
    cPng png;
    ASSERT_EQ(png.ReadPngData(PaletteImage().Data().End().File()), kPngRead);
    EXPECT_EQ(png.pngWidth(), 10);
    EXPECT_EQ(png.pngHeight(), 20);
    EXPECT_EQ(png.BitDepth(), 8);
    EXPECT_EQ(png.ColorMode(), 3);
    EXPECT_FALSE(png.Interlaced());
    EXPECT_TRUE(png.IsPalette());
    EXPECT_EQ(png.ClrTableSize(), 16);
    // The table is numbered from 1, and numbers outside it give black. The builder's entry 0 is
    // (0, 0, 255), not black, so a shift by one would show here.
    EXPECT_EQ(png.ColorTable(1), PaletteEntry(0));
    EXPECT_EQ(png.ColorTable(16), PaletteEntry(15));
    EXPECT_EQ(png.ColorTable(0), kBlack);
    EXPECT_EQ(png.ColorTable(17), kBlack);
    EXPECT_FALSE(png.IsBackColor());
    EXPECT_EQ(png.BackClrRgb(), kBlack);
    // A negative gamma marks a file without a gAMA chunk.
    EXPECT_EQ(png.GammaVal(), -1.0f);
}

// PNG colour types are sums of bits: 2 stands for colour and 4 for alpha, so 6 sets both flags and
// 0 neither.
TEST(PngReader, HeaderFlagsFollowTheColorType)
{
    const struct {
        uint8_t Type;
        uint8_t Depth;
        uint8_t Interlace;
        bool Alpha, Color, Interlaced;
    } cases[] = {
        { 0, 1, 0, false, false, false },
        { 2, 16, 1, false, true, true },
        { 4, 8, 0, true, false, false },
        { 6, 8, 1, true, true, true },
    };
    for (const auto& c : cases) {
        PngBuilder image;
        image.Header(1, 1, c.Depth, c.Type, 0, 0, c.Interlace).Data().End();
        cPng png;
        ASSERT_EQ(png.ReadPngData(image.File()), kPngRead) << int { c.Type };
        EXPECT_EQ(png.IsAlpha(), c.Alpha);
        EXPECT_EQ(png.IsColor(), c.Color);
        EXPECT_EQ(png.Interlaced(), c.Interlaced);
        EXPECT_EQ(png.InterlaceMethod(), c.Interlace);
        EXPECT_FALSE(png.IsPalette());
    }
}

// In PNG a capital first letter marks a chunk that a reader has to understand. So tEXt is passed
// over, while ABCD, well formed but unknown, ends the read as unsupported rather than invalid.
TEST(PngReader, ChunksItDoesNotKnowAreSkippedOrRefusedByTheirFirstLetter)
{
    PngBuilder text;
    text.Header(4, 4, 8, 3).Chunk("tEXt", { 'a', 0, 'b' }).Palette(4).Data().End();
    EXPECT_EQ(CodeOf(text), kPngRead);

    PngBuilder critical;
    critical.Header(4, 4, 8, 3).Chunk("ABCD", { 1, 2 }).Palette(4).Data().End();
    EXPECT_EQ(CodeOf(critical), kPngUnsupported);

    // Before the header even a chunk that could be skipped is out of place.
    PngBuilder early;
    early.Chunk("tEXt", { 'a' }).Header(4, 4, 8, 3).Data().End();
    EXPECT_EQ(CodeOf(early), kPngInvalid);
}

TEST(PngReader, ADamagedCrcReadsNormally)
{
    PngBuilder png;
    // Three bytes make one whole palette entry, so the CRC is the only thing wrong with this
    // chunk.
    png.Header(4, 4, 8, 3).Chunk("PLTE", { 1, 2, 3 }, false).Data().End();
    EXPECT_EQ(CodeOf(png), kPngRead);
}

TEST(PngReader, ConsecutiveImageDataChunksAreOneStream)
{
    PngBuilder split = PaletteImage();
    // Only the first carries the zlib header; the others continue the data.
    split.Data().Data({ 0xFF, 0x00 }).Data({}).Data({ 0x13 }).End();
    // An empty chunk is refused as the first IDAT but passes as a continuation, so the check of
    // the stream's start must not be repeated for later chunks.
    EXPECT_EQ(CodeOf(split), kPngRead);

    PngBuilder interrupted = PaletteImage();
    interrupted.Data().Chunk("tEXt", { 'x' }).Data().End();
    EXPECT_EQ(CodeOf(interrupted), kPngInvalid);
}

TEST(PngReader, GammaIsItsNumberOverOneHundredThousand)
{
    PngBuilder image;
    // 0x0000B18F is 45455, and 45455 / 100000 = 0.45455.
    image.Header(1, 1, 8, 2).Chunk("gAMA", { 0, 0, 0xB1, 0x8F }).Data().End();
    cPng png;
    ASSERT_EQ(png.ReadPngData(image.File()), kPngRead);
    EXPECT_FLOAT_EQ(png.GammaVal(), 0.45455f);
}

TEST(PngReader, BackgroundIsKeptAsReadAndAsAColor)
{
    // Grey and colour samples take two bytes, high byte first, at every depth, and are brought to
    // 0..255. At depth 2 the largest value is 3, so 1 becomes 255 / 3 = 85; at depth 16, 0x8000
    // becomes 128 and 0x0101 becomes 1. A palette index takes a single byte.
    const struct {
        uint8_t Type;
        uint8_t Depth;
        Bytes Data;
        PngBackground Expected;
        Color Rgb;
    } cases[] = {
        { 0, 8, { 0, 128 }, { PngBackgroundKind::Grey, 128 }, MakeColor(128, 128, 128) },
        { 0, 2, { 0, 1 }, { PngBackgroundKind::Grey, 85 }, MakeColor(85, 85, 85) },
        { 4, 16, { 0x80, 0x00 }, { PngBackgroundKind::Grey, 128 }, MakeColor(128, 128, 128) },
        { 2, 8, { 0, 10, 0, 20, 0, 30 }, { PngBackgroundKind::Color, MakeColor(10, 20, 30) },
            MakeColor(10, 20, 30) },
        { 6, 16, { 0xFF, 0xFF, 0, 0, 0x01, 0x01 },
            { PngBackgroundKind::Color, MakeColor(255, 0, 1) }, MakeColor(255, 0, 1) },
        // The index is looked up as the table's entries are numbered, from 1.
        { 3, 8, { 2 }, { PngBackgroundKind::Index, 2 }, PaletteEntry(1) },
    };
    for (const auto& c : cases) {
        PngBuilder image;
        image.Header(1, 1, c.Depth, c.Type);
        // The table has to come before bKGD, because the index is checked against its length.
        if (c.Type == 3)
            image.Palette(4);
        image.Chunk("bKGD", c.Data).Data().End();
        cPng png;
        ASSERT_EQ(png.ReadPngData(image.File()), kPngRead) << int { c.Type };
        EXPECT_TRUE(png.IsBackColor());
        EXPECT_EQ(png.backClr(), c.Expected);
        EXPECT_EQ(png.BackClrRgb(), c.Rgb);
    }
}

TEST(PngReader, FilesThatBreakItsRulesAreInvalid)
{
    const auto bkgd = [](uint8_t type, uint8_t depth, Bytes data) {
        PngBuilder png;
        png.Header(1, 1, depth, type);
        if (type == 3)
            png.Palette(2);
        png.Chunk("bKGD", data).Data().End();
        return png;
    };
    // Takes and returns a builder by value: the chain yields a reference to the parameter, and the
    // copy made for the result outlives it.
    const auto header = [](PngBuilder png) { return png.Data().End(); };
    // Several cases sit just past a limit. Depth 4 allows 2^4 = 16 entries, so 17 fail, and a grey
    // of 16 needs a fifth bit. In { 0, 1, 1, 0, 0, 1 } green is 0x0100 = 256, one more than depth
    // 8 holds. 0x88 declares a window of 2^(8 + 8) bytes. The chunk cut short announces 9 bytes
    // and brings one.
    const struct {
        const char* What;
        PngBuilder Png;
    } cases[] = {
        { "wrong signature", PngBuilder().Raw({ 0 }) },
        { "nothing after the signature", PngBuilder() },
        { "header not first", PngBuilder().Chunk("IDAT", { 0x78 }).Header(1, 1, 8, 3).End() },
        { "header of 12 bytes", PngBuilder().Chunk("IHDR", Bytes(12, 1)).End() },
        { "second header", header(PngBuilder().Header(1, 1, 8, 0).Header(1, 1, 8, 0)) },
        { "width 0", header(PngBuilder().Header(0, 1, 8, 0)) },
        { "height of 2^31", header(PngBuilder().Header(1, 0x80000000u, 8, 0)) },
        { "depth 3", header(PngBuilder().Header(1, 1, 3, 0)) },
        { "depth 16 with a palette", header(PngBuilder().Header(1, 1, 16, 3)) },
        { "depth 4 in colour", header(PngBuilder().Header(1, 1, 4, 2)) },
        { "colour type 5", header(PngBuilder().Header(1, 1, 8, 5)) },
        { "compression 1", header(PngBuilder().Header(1, 1, 8, 0, 1)) },
        { "filter 1", header(PngBuilder().Header(1, 1, 8, 0, 0, 1)) },
        { "interlace 2", header(PngBuilder().Header(1, 1, 8, 0, 0, 0, 2)) },
        { "palette of 0 bytes", header(PngBuilder().Header(1, 1, 8, 3).Chunk("PLTE", {})) },
        { "palette of 4 bytes", header(PngBuilder().Header(1, 1, 8, 3).Chunk("PLTE", Bytes(4))) },
        { "17 entries at depth 4", header(PngBuilder().Header(1, 1, 4, 3).Palette(17)) },
        { "palette in grey", header(PngBuilder().Header(1, 1, 8, 0).Palette(2)) },
        { "second palette", header(PngBuilder().Header(1, 1, 8, 3).Palette(2).Palette(2)) },
        { "palette after data", PngBuilder().Header(1, 1, 8, 3).Data().Palette(2).End() },
        { "data of 0 bytes", PngBuilder().Header(1, 1, 8, 0).Data({}).End() },
        { "data with a 64 KiB window", PngBuilder().Header(1, 1, 8, 0).Data({ 0x88 }).End() },
        { "data of method 7", PngBuilder().Header(1, 1, 8, 0).Data({ 0x77 }).End() },
        { "gamma of 3 bytes", header(PngBuilder().Header(1, 1, 8, 2).Chunk("gAMA", Bytes(3))) },
        { "second gamma",
            header(
                PngBuilder().Header(1, 1, 8, 2).Chunk("gAMA", Bytes(4)).Chunk("gAMA", Bytes(4))) },
        { "gamma after palette",
            header(PngBuilder().Header(1, 1, 8, 2).Palette(2).Chunk("gAMA", Bytes(4))) },
        { "bit sizes after data",
            PngBuilder().Header(1, 1, 8, 2).Data().Chunk("sBIT", Bytes(3)).End() },
        { "second bit sizes",
            header(
                PngBuilder().Header(1, 1, 8, 2).Chunk("sBIT", Bytes(3)).Chunk("sBIT", Bytes(3))) },
        { "background of 3 bytes", bkgd(2, 8, Bytes(3)) },
        { "grey background in 6 bytes", bkgd(0, 8, Bytes(6)) },
        { "grey above the depth", bkgd(0, 4, { 0, 16 }) },
        { "colour above the depth", bkgd(2, 8, { 0, 1, 1, 0, 0, 1 }) },
        { "index past the table", bkgd(3, 8, { 2 }) },
        { "second background",
            header(
                PngBuilder().Header(1, 1, 8, 0).Chunk("bKGD", Bytes(2)).Chunk("bKGD", Bytes(2))) },
        { "no end", PngBuilder().Header(1, 1, 8, 0).Data() },
        { "a byte after the end", PngBuilder().Header(1, 1, 8, 0).Data().End().Raw({ 0 }) },
        { "a chunk cut short",
            PngBuilder().Header(1, 1, 8, 0).Raw({ 0, 0, 0, 9, 'I', 'D', 'A', 'T', 0x78 }) },
        { "a length of 2^31",
            PngBuilder().Header(1, 1, 8, 0).Raw({ 0x80, 0, 0, 0, 't', 'E', 'X', 't' }) },
        { "no CRC after the end",
            PngBuilder().Header(1, 1, 8, 0).Data().Raw({ 0, 0, 0, 0, 'I', 'E', 'N', 'D' }) },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CodeOf(c.Png), kPngInvalid) << c.What;
    // The same files with the rule kept read.
    EXPECT_EQ(CodeOf(bkgd(0, 4, { 0, 15 })), kPngRead);
    // With two entries in the table, 1 is the last index allowed.
    EXPECT_EQ(CodeOf(bkgd(3, 8, { 1 })), kPngRead);
    EXPECT_EQ(CodeOf(header(PngBuilder().Header(1, 1, 4, 3).Palette(16))), kPngRead);
}

TEST(PngReader, AFailedReadKeepsThePreviousProperties)
{
    cPng png;
    ASSERT_EQ(png.ReadPngData(PaletteImage(4).Data().End().File()), kPngRead);
    PngBuilder other;
    // The header of 99 x 99 and the eight entries are well formed, and only the stray byte at the
    // very end spoils the file. The old values survive only if new ones are taken over after the
    // whole file has passed.
    other.Header(99, 99, 8, 3).Palette(8).Data().End().Raw({ 0 });
    EXPECT_EQ(png.ReadPngData(other.File()), kPngInvalid);
    EXPECT_EQ(png.pngWidth(), 10);
    EXPECT_EQ(png.ClrTableSize(), 4);
}

// gtest makes a new fixture for each test, so neither the folder nor the reader carries anything
// over; within one test, m_reader is shared by successive reads.
class PngImportTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const Bytes& bytes)
    {
        const std::string path = m_folder.File(name);
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete before its path is returned. Writing a name again replaces the earlier file.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    static UserMessage Error(
        const std::string& prompt, const std::string& title = "Error reading Png file")
    {
        return { prompt, 16, title };
    }

    testing::TempFolder m_folder;
    cPng m_reader;
};

TEST_F(PngImportTest, APaletteOfSixteenFillsTheFirstSixteenEntries)
{
    const PaletteImport import
        = ImportPng(m_reader, Write("tiles.png", PaletteImage(16).Data().End().File()), 3);
    EXPECT_FALSE(import.Message);
    EXPECT_TRUE(import.RefreshList);
    ASSERT_EQ(import.Sets.size(), 1u);
    EXPECT_EQ(import.Sets[0].Name, "tiles.png");
    for (size_t i = 0; i < 16; ++i)
        EXPECT_EQ(import.Sets[0].Colors[i], PaletteEntry(i)) << i;
    for (size_t i = 16; i < 256; ++i)
        ASSERT_EQ(import.Sets[0].Colors[i], kBlack) << i;
}

TEST_F(PngImportTest, ATableLongerThanASetGivesItsFirst256Entries)
{
    PngBuilder image;
    // Depth 16 leaves room for 300 entries, but a palette image cannot have that depth, so this is
    // a true-colour image that carries a table. Its entry 255, (255, 254, 0), is the last one a
    // set can hold.
    image.Header(1, 1, 16, 2).Palette(300).Data().End();
    const PaletteImport import = ImportPng(m_reader, Write("deep.png", image.File()), 0);
    ASSERT_EQ(import.Sets.size(), 1u);
    EXPECT_EQ(import.Sets[0].Colors[255], PaletteEntry(255));
}

TEST_F(PngImportTest, EachResultHasItsMessage)
{
    PngBuilder grey;
    grey.Header(4, 4, 8, 0).Data().End();
    PngBuilder unsupported = PaletteImage();
    unsupported.Chunk("QQQQ", {}).End();
    // The files are written while this array is initialised, so they exist before the first
    // import; none.png is only named, never written.
    const struct {
        std::string Path;
        UserMessage Expected;
    } cases[] = {
        { Write("grey.png", grey.File()),
            Error("Png files in True Color are not supported.", "Wrong Png file format") },
        { m_folder.File("none.png"),
            Error("The file couldn't be opened: \r\nNo such file or directory") },
        { Write("bad.png", PaletteImage().End().Raw({ 1 }).File()),
            Error("This is no valid Png file.") },
        { Write("new.png", unsupported.File()), Error("This Png file version is not supported.") },
    };
    for (const auto& c : cases) {
        const PaletteImport import = ImportPng(m_reader, c.Path, 0);
        EXPECT_EQ(import.Message, c.Expected);
        EXPECT_TRUE(import.Sets.empty());
        EXPECT_TRUE(import.RefreshList);
    }
    EXPECT_EQ(m_reader.ReadPngFile(m_folder.Path().string()), kPngOpenFailed);
    EXPECT_EQ(m_reader.OpenErrorText(), "Not a regular file");
}

TEST_F(PngImportTest, ALargeFileIsReadUpToItsImageDataAndItsLastChunk)
{
    // Image data past the 1 MiB that is read whole; a text chunk before the
    // palette larger than the first piece of the head that is read.
    Bytes imageData(3 << 19, 0x5A);
    // The data is 3 << 19 bytes, or 1.5 MiB, and the text 100 KiB. Only this first byte needs to
    // be a proper zlib start: a full zlib header would have to be a multiple of 31, which 0x785A
    // is not.
    imageData[0] = 0x78;
    const Bytes text(100 << 10, 'x');
    const Bytes gamma = { 0, 0, 0xAF, 0xC8 };
    // Leaves off IEND, so that each case decides on the tail of its file.
    const auto large = [&](bool gammaAfterData) {
        PngBuilder png;
        png.Header(2048, 2048, 8, 3).Chunk("tEXt", text).Palette(16).Chunk("bKGD", { 3 });
        png.Data(imageData);
        if (gammaAfterData)
            png.Chunk("gAMA", gamma);
        return png;
    };
    ASSERT_EQ(m_reader.ReadPngFile(Write("large.png", large(false).End().File())), kPngRead);
    EXPECT_EQ(m_reader.ClrTableSize(), 16);
    EXPECT_EQ(m_reader.ColorTable(16), PaletteEntry(15));
    EXPECT_EQ(m_reader.backClr(), (PngBackground { PngBackgroundKind::Index, 3 }));

    // A gAMA after the image data breaks the chunk order, yet the large file passes, because its
    // proper ending keeps the reader from walking the chunks in between. The same order in a small
    // file is refused.
    const struct {
        const char* Name;
        Bytes File;
        int Code;
    } cases[] = {
        // Between the first IDAT and the IEND nothing is read.
        { "late gamma", large(true).End().File(), kPngRead },
        // A tail that is not an empty IEND has the whole file walked.
        { "byte after the end", large(false).End().Raw({ 1 }).File(), kPngInvalid },
        { "no end", large(false).File(), kPngInvalid },
        { "late gamma, no end", large(true).File(), kPngInvalid },
        // A file read whole is walked to its end.
        { "small, late gamma", PaletteImage().Data().Chunk("gAMA", gamma).End().File(),
            kPngInvalid },
    };
    for (const auto& c : cases)
        EXPECT_EQ(m_reader.ReadPngFile(Write("case.png", c.File)), c.Code) << c.Name;
}

TEST_F(PngImportTest, AFullListIsOnlyRefreshed)
{
    const PaletteImport import
        = ImportPng(m_reader, Write("a.png", PaletteImage().Data().End().File()), 255);
    EXPECT_FALSE(import.Message);
    EXPECT_TRUE(import.Sets.empty());
    EXPECT_TRUE(import.RefreshList);
    // The file holds a palette image, so this would be true if the reader had been used. With 255
    // as the last argument, ImportPng returns without reading the file.
    EXPECT_FALSE(m_reader.IsPalette());
}

} // namespace
} // namespace mosak
