/*
 * Tests reading a GIF's colour table, from the bit helpers up to the import of a file as a colour
 * set. The byte builders GifStart, AppendTable and AppendImage put small GIFs together piece by
 * piece, and TableEntry gives the colour expected at each place. ReadGifPalette is tested on those
 * bytes in memory, while GifImportTest writes them to a temporary folder and checks what ImportGif
 * hands to the list. No image data is ever appended, since only the tables matter here.
 */
#include "lib/palette/GifPalette.h"

#include "lib/core/Workspace.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <random>

namespace mosak {
namespace {

TEST(ShiftRight, ShiftsInZerosFromTheLeft)
{
    // The sign bit moves like any other bit: INT32_MIN is 0x80000000, and shifted by 7 it is 2 to
    // the power 24, or 16777216. Negative counts leave the value alone, and counts of 32 or more
    // give 0.
    const struct {
        int32_t Value;
        int N;
        int32_t Expected;
    } cases[] = {
        { INT32_MIN, 7, 16777216 },
        { 0xF7, 7, 1 },
        { 0x7F, 7, 0 },
        { -1, 1, INT32_MAX },
        { -1, 31, 1 },
        { 12345, 0, 12345 },
        { -5, -3, -5 },
        { -1, 32, 0 },
        { 1000, 40, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShiftRight(c.Value, c.N), c.Expected) << c.Value << " >> " << c.N;

    // The fixed seed repeats the same 2000 pairs in each run. Counts stay within 1 to 31 because
    // the built-in shift used for comparison is undefined from 32 on.
    std::mt19937 random(7);
    for (int i = 0; i < 2000; ++i) {
        const uint32_t bits = random();
        const int n = 1 + static_cast<int>(random() % 31);
        ASSERT_EQ(static_cast<uint32_t>(ShiftRight(static_cast<int32_t>(bits), n)), bits >> n)
            << bits << " >> " << n;
    }
}

TEST(PowersOfTwo, EveryBitOnceAndTheWorkspaceTableAlike)
{
    constexpr std::array<int32_t, 32> powers = PowersOfTwo();
    EXPECT_EQ(powers[0], 1);
    EXPECT_EQ(powers[30], 1073741824);
    // Bit 31 is the sign bit, so this power is negative as an int32_t. It is written as a
    // difference because 2147483648 does not fit an int.
    EXPECT_EQ(powers[31], -2147483647 - 1);
    auto ws = std::make_unique<Workspace>();
    FillPowersOfTwo(*ws);
    for (size_t k = 0; k < 32; ++k)
        EXPECT_EQ(static_cast<uint32_t>(powers[k]), ws->PowersOfTwo[k]) << k;
}

// A GIF's first bytes: signature, a 4 x 4 screen with the packed byte given,
// background index 0 and aspect 0.
Bytes GifStart(std::string_view signature, uint8_t packed)
{
    // A six-letter signature puts the packed byte at offset 10 and makes 13 bytes in all. The
    // sizes are two bytes each, low byte first.
    Bytes bytes(signature.begin(), signature.end());
    for (const uint8_t b : { 4, 0, 4, 0 })
        bytes.push_back(b);
    bytes.push_back(packed);
    bytes.push_back(0);
    bytes.push_back(0);
    return bytes;
}

// count colours: entry j is (j, 255 - j, 3 * j mod 256).
void AppendTable(Bytes& bytes, size_t count)
{
    for (size_t j = 0; j < count; ++j) {
        bytes.push_back(static_cast<uint8_t>(j));
        bytes.push_back(static_cast<uint8_t>(255 - j));
        bytes.push_back(static_cast<uint8_t>(3 * j));
    }
}

// Must follow the same formula as AppendTable. Entry 100 is (100, 155, 44), as 300 - 256 = 44.
Color TableEntry(size_t j)
{
    return MakeColor(
        static_cast<int>(j & 0xFF), static_cast<int>(255 - j), static_cast<int>((3 * j) & 0xFF));
}

void AppendImage(Bytes& bytes, uint8_t packed)
{
    // The separator is followed by left, top, width and height, two bytes each, then the packed
    // byte. Its bit 7 announces a local table and its low three bits give that table's size.
    bytes.push_back(0x2C);
    for (const uint8_t b : { 0, 0, 0, 0, 4, 0, 4, 0 })
        bytes.push_back(b);
    bytes.push_back(packed);
}

UserMessage GifError(const std::string& prompt)
{
    return { prompt, 48, "Gif Read Error" };
}

TEST(GifPalette, GlobalTableSizeComesFromThePackedByte)
{
    // Bit 7 says that a table follows, and the low three bits n give 2 to the power n + 1 entries:
    // 0x83 has n = 3 and so 16, 0xFA has n = 2 and so 8.
    const struct {
        std::string_view Signature;
        uint8_t Packed;
        size_t Entries;
    } cases[] = {
        { "GIF89a", 0xF7, 256 },
        { "GIF87a", 0x80, 2 },
        { "GIF89a", 0x83, 16 },
        // Bits 4 to 6 (colour resolution) and 3 (sort) do not change the size.
        { "GIF89a", 0xF8 | 0x02, 8 },
    };
    for (const auto& c : cases) {
        Bytes bytes = GifStart(c.Signature, c.Packed);
        AppendTable(bytes, c.Entries);
        bytes.push_back(0x3B);
        const ReadResult<GifPalette> read = ReadGifPalette(bytes);
        ASSERT_TRUE(read) << int { c.Packed };
        EXPECT_EQ(read->GifLastIndex, c.Entries - 1);
        ASSERT_EQ(read->GifColorTable.size(), c.Entries);
        for (size_t j = 0; j < c.Entries; ++j)
            ASSERT_EQ(read->GifColorTable[j], TableEntry(j)) << j;
    }
}

TEST(GifPalette, SignaturesOtherThanTheTwoVersionsAreRefused)
{
    // The rest of each file is sound, so the signature alone is at fault. The one with a zero at
    // its end needs its length given, or the view would stop before the zero.
    for (const std::string_view signature :
        { std::string_view("GIF88a"), std::string_view("gif89a"), std::string_view("GIF89"),
            std::string_view("GIF89\0", 6), std::string_view("PNG89a"), std::string_view("") }) {
        Bytes bytes = GifStart(signature, 0x80);
        AppendTable(bytes, 2);
        const ReadResult<GifPalette> read = ReadGifPalette(bytes);
        ASSERT_FALSE(read) << signature;
        EXPECT_EQ(read.Refusal(), GifError("Not a valid Gif file!"));
    }
}

TEST(GifPalette, WithoutAGlobalTableTheFirstImagesLocalTableIsTaken)
{
    Bytes bytes = GifStart("GIF89a", 0x00);
    // A graphic control extension and a comment come before the image.
    const Bytes extensions = { 0x21, 0xF9, 4, 0, 0, 0, 0, 0, 0x21, 0xFE, 3, 'h', 'i', '!', 0 };
    bytes.insert(bytes.end(), extensions.begin(), extensions.end());
    AppendImage(bytes, 0x82);
    AppendTable(bytes, 8);
    bytes.push_back(0x3B);
    const ReadResult<GifPalette> read = ReadGifPalette(bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GifLastIndex, 7);
    ASSERT_EQ(read->GifColorTable.size(), 8u);
    EXPECT_EQ(read->GifColorTable[7], TableEntry(7));
}

TEST(GifPalette, WithNeitherTableTheFileIsRefused)
{
    std::vector<Bytes> files;
    // Bit 7 of 0x77 is clear, so its size bits count for nothing. The same goes for 0x07 in the
    // image below.
    files.push_back(GifStart("GIF89a", 0x77)); // ends after the screen descriptor
    files.push_back(Bytes { 'G', 'I', 'F', '8', '9', 'a', 4, 0 }); // ends inside it
    Bytes noLocal = GifStart("GIF89a", 0x00);
    AppendImage(noLocal, 0x07);
    files.push_back(noLocal);
    Bytes trailerFirst = GifStart("GIF89a", 0x00);
    // The trailer ends the file for the reader, so the image after it is not used although it has
    // a local table.
    trailerFirst.push_back(0x3B);
    AppendImage(trailerFirst, 0x80);
    AppendTable(trailerFirst, 2);
    files.push_back(trailerFirst);
    Bytes openExtension = GifStart("GIF89a", 0x00);
    // The block claims 200 bytes but only one follows, so skipping it must stop at the end of the
    // data.
    for (const uint8_t b : Bytes { 0x21, 0xFE, 200, 'x' })
        openExtension.push_back(b);
    files.push_back(openExtension);
    Bytes cutDescriptor = GifStart("GIF89a", 0x00);
    for (const uint8_t b : { 0x2C, 0, 0, 0 })
        cutDescriptor.push_back(b);
    files.push_back(cutDescriptor);
    for (size_t i = 0; i < files.size(); ++i) {
        const ReadResult<GifPalette> read = ReadGifPalette(files[i]);
        ASSERT_FALSE(read) << "file " << i;
        EXPECT_EQ(read.Refusal(), GifError("Gif must have a global palette!"));
    }
}

TEST(GifPalette, ATableCutShortKeepsItsSizeWithBlackEntries)
{
    // The table should take 48 bytes, and only 16 are there: five full entries and one red.
    // Missing parts count as 0.
    Bytes bytes = GifStart("GIF89a", 0x83);
    AppendTable(bytes, 5);
    bytes.push_back(7); // the red of entry 5 only
    const ReadResult<GifPalette> read = ReadGifPalette(bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GifLastIndex, 15);
    ASSERT_EQ(read->GifColorTable.size(), 16u);
    EXPECT_EQ(read->GifColorTable[4], TableEntry(4));
    EXPECT_EQ(read->GifColorTable[5], MakeColor(7, 0, 0));
    EXPECT_EQ(read->GifColorTable[15], kBlack);
}

class GifImportTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const Bytes& bytes)
    {
        const std::string path = m_folder.File(name);
        // Binary mode keeps line feed bytes from being changed on Windows. The unnamed stream
        // closes the file at the end of the statement, before the path is returned.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    testing::TempFolder m_folder;
};

TEST_F(GifImportTest, TheTableBecomesASetNamedAfterTheFile)
{
    Bytes bytes = GifStart("GIF89a", 0x80);
    AppendTable(bytes, 2);
    // The second argument is the number of sets already in the list; 10 leaves room for one more.
    const PaletteImport import = ImportGif(Write("two colours.gif", bytes), 10);
    EXPECT_FALSE(import.Message);
    EXPECT_TRUE(import.RefreshList);
    ASSERT_EQ(import.Sets.size(), 1u);
    EXPECT_EQ(import.Sets[0].Name, "two colours.gif");
    EXPECT_EQ(import.Sets[0].Colors[0], TableEntry(0));
    EXPECT_EQ(import.Sets[0].Colors[1], TableEntry(1));
    for (size_t j = 2; j < 256; ++j)
        ASSERT_EQ(import.Sets[0].Colors[j], kBlack) << j;
}

TEST_F(GifImportTest, AFailedReadShowsItsMessageAndRefreshesNothing)
{
    // No table follows the screen descriptor, but the signature is refused before that matters.
    const PaletteImport refused = ImportGif(Write("bad.gif", GifStart("GIF88a", 0x80)), 0);
    EXPECT_EQ(refused.Message, GifError("Not a valid Gif file!"));
    EXPECT_TRUE(refused.Sets.empty());
    EXPECT_FALSE(refused.RefreshList);

    const PaletteImport missing = ImportGif(m_folder.File("gone.gif"), 0);
    EXPECT_EQ(
        missing.Message, GifError("The file couldn't be opened: \r\nNo such file or directory"));
    EXPECT_FALSE(missing.RefreshList);
}

TEST_F(GifImportTest, AFullListIsOnlyRefreshed)
{
    Bytes bytes = GifStart("GIF89a", 0x80);
    AppendTable(bytes, 2);
    // With 255 sets there is no room. The valid file gives neither a set nor a message, yet the
    // list is still refreshed, unlike after a failed read.
    const PaletteImport import = ImportGif(Write("a.gif", bytes), 255);
    EXPECT_FALSE(import.Message);
    EXPECT_TRUE(import.Sets.empty());
    EXPECT_TRUE(import.RefreshList);
}

} // namespace
} // namespace mosak
