/*
 * Checks a palette file of fixed size: a 24-byte header, 256 entries of red, green, blue and a
 * flags byte, and four zero bytes at the end. RiffPaletteBytes writes it and ReadRiffPalette reads
 * it, testing the size before the header. Each of the two tests has its own message, so a file
 * with both wrong is reported by its size.
 */
#include "lib/palette/RiffPalette.h"

#include "tests/lib/palette/ColorSetTestSupport.h"

#include <gtest/gtest.h>

namespace mosak {
namespace {

using testing::NumberedColors;

const Bytes kHeader = { 'R', 'I', 'F', 'F', 0x14, 0x04, 0x00, 0x00, 'P', 'A', 'L', ' ', 'd', 'a',
    't', 'a', 0x08, 0x04, 0x00, 0x00, 0x00, 0x03, 0x00, 0x01 };

// Builds an expected or input file without RiffPaletteBytes, so the writer is not compared with
// itself. Growing to the full size fills entries 1 to 255 and the tail with zeros.
Bytes FileWithEntry0(uint8_t red, uint8_t green, uint8_t blue, uint8_t flags)
{
    Bytes file = kHeader;
    file.insert(file.end(), { red, green, blue, flags });
    file.resize(kRiffPaletteSize, 0);
    return file;
}

TEST(RiffPalette, WritesTheHeaderThe256EntriesWithZeroFlagsAndFourZeroBytes)
{
    SetColors colors {};
    colors[0] = MakeColor(10, 200, 30);
    colors[255] = MakeColor(1, 2, 3);
    const Bytes file = RiffPaletteBytes(colors);
    ASSERT_EQ(file.size(), 1052u);
    const Bytes expected = FileWithEntry0(10, 200, 30, 0);
    // 28 bytes cover the header and entry 0.
    EXPECT_EQ(
        Bytes(file.begin(), file.begin() + 28), Bytes(expected.begin(), expected.begin() + 28));
    // Entry 255 starts at 24 + 255 * 4 = 1044; its four bytes and the four closing zeros end the
    // file at 1052.
    EXPECT_EQ(Bytes(file.begin() + 1044, file.end()), (Bytes { 1, 2, 3, 0, 0, 0, 0, 0 }));
}

TEST(RiffPalette, ReadsRedGreenBlueAndIgnoresTheFlags)
{
    const auto read = ReadRiffPalette(FileWithEntry0(10, 200, 30, 0xFF));
    ASSERT_TRUE(read.Ok());
    EXPECT_EQ(read.Value()[0], MakeColor(10, 200, 30));
    EXPECT_EQ(read.Value()[1], kBlack);
}

TEST(RiffPalette, AWrittenPaletteReadsBackTheSame256Colors)
{
    const auto read = ReadRiffPalette(RiffPaletteBytes(NumberedColors(9)));
    ASSERT_TRUE(read.Ok());
    EXPECT_EQ(read.Value(), NumberedColors(9));
}

TEST(RiffPalette, RefusesAnotherSizeBeforeLookingAtTheHeader)
{
    const UserMessage size { "Not a 256 color Riff palette. Filesize must be 1052.", kMbStop,
        "Wrong file format" };
    // Length 24 leaves a correct header and nothing else, and 1051 and 1053 miss the size by one
    // byte; all get the size message.
    for (const size_t length : { size_t { 0 }, size_t { 24 }, size_t { 1051 }, size_t { 1053 } }) {
        Bytes file = FileWithEntry0(1, 2, 3, 0);
        file.resize(length, 0);
        const auto read = ReadRiffPalette(file);
        ASSERT_FALSE(read.Ok()) << length;
        EXPECT_EQ(read.Refusal(), size);
    }
}

TEST(RiffPalette, RefusesAHeaderThatDiffersInAnyByte)
{
    const UserMessage header { "Not a 256 color Riff file.\rWrong header.", kMbStop,
        "Wrong file format" };
    for (const size_t at : { 0, 4, 8, 11, 12, 16, 20, 21, 22, 23 }) {
        Bytes file = FileWithEntry0(1, 2, 3, 0);
        // Flipping one bit is certain to change the byte, and the length stays 1052, so the size
        // test passes and the header test has to refuse.
        file[at] ^= 0x20;
        const auto read = ReadRiffPalette(file);
        ASSERT_FALSE(read.Ok()) << "byte " << at;
        EXPECT_EQ(read.Refusal(), header);
    }
}

} // namespace
} // namespace mosak
