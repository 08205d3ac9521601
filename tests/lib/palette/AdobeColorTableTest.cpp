/*
 * Checks the writer and the reader of Adobe color tables against each other and against fixed
 * bytes. A table is 256 colors of three bytes, 768 in all, and may be followed by four more bytes
 * that begin with a count of the colors in use.
 */
#include "lib/palette/AdobeColorTable.h"

#include "tests/lib/palette/ColorSetTestSupport.h"

#include <gtest/gtest.h>

namespace mosak {
namespace {

using testing::NumberedColors;

TEST(AdobeColorTable, WritesThePlainTableOfRedGreenBlue)
{
    SetColors colors {};
    colors[0] = MakeColor(255, 128, 0);
    colors[255] = MakeColor(1, 2, 3);
    const Bytes file = AdobeColorTableBytes(colors);
    ASSERT_EQ(file.size(), 768u);
    // The fourth byte is already the red of entry 1, which was left at 0.
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 4), (Bytes { 255, 128, 0, 0 }));
    EXPECT_EQ(Bytes(file.end() - 3, file.end()), (Bytes { 1, 2, 3 }));
}

TEST(AdobeColorTable, AWrittenTableReadsBackTheSame256Colors)
{
    const auto read = ReadAdobeColorTable(AdobeColorTableBytes(NumberedColors(2)));
    ASSERT_TRUE(read.Ok());
    EXPECT_EQ(read.Value(), NumberedColors(2));
}

TEST(AdobeColorTable, TheCountOfALongerTableLeavesTheUnusedEntriesBlack)
{
    struct Case {
        uint8_t high, low;
        int used;
    };
    // The count is high * 256 + low: 0, 2 keeps two colors and 1, 0 keeps 256. A count of 0 and
    // one above 256, such as 0xFFFF, both keep the whole table.
    for (const Case& c : { Case { 0, 2, 2 }, Case { 0, 255, 255 }, Case { 1, 0, 256 },
             Case { 0, 0, 256 }, Case { 0xFF, 0xFF, 256 } }) {
        Bytes file = AdobeColorTableBytes(NumberedColors(4));
        file.insert(file.end(), { c.high, c.low, 0xFF, 0xFF });
        const auto read = ReadAdobeColorTable(file);
        ASSERT_TRUE(read.Ok());
        for (int k = 0; k < 256; ++k)
            ASSERT_EQ(read.Value()[k], k < c.used ? NumberedColors(4)[k] : kBlack)
                << "count " << (c.high * 256 + c.low) << " entry " << k;
    }
}

TEST(AdobeColorTable, RefusesEveryOtherSize)
{
    // The neighbors of 768 and 772, nothing at all, and 1052, the size of a RIFF palette.
    for (const size_t length : { 0, 767, 769, 771, 773, 1052 }) {
        const auto read = ReadAdobeColorTable(Bytes(length, 1));
        ASSERT_FALSE(read.Ok()) << length;
        EXPECT_EQ(read.Refusal(),
            (UserMessage { "Not an Adobe color table. Filesize must be 768 or 772 bytes.", kMbStop,
                "Wrong file format" }));
    }
}

} // namespace
} // namespace mosak
