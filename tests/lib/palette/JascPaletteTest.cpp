/*
 * Checks the text form of a JASC palette: a signature, a version, a color count and then one color
 * per line. JascPaletteBytes writes it, ReadJascPalette reads it, and Read unwraps the result
 * where success is expected. The count limits how many lines are read, 256 entries are the most a
 * set can take, and a text that ends early is accepted, while a bad line inside the count is
 * refused.
 */
#include "lib/palette/JascPalette.h"

#include "tests/lib/palette/ColorSetTestSupport.h"

#include <gtest/gtest.h>

namespace mosak {
namespace {

using testing::BytesOf;
using testing::NumberedColors;
using testing::TextOf;

SetColors Read(const std::string& text)
{
    const auto read = ReadJascPalette(BytesOf(text));
    EXPECT_TRUE(read.Ok()) << read.Refusal().Prompt;
    return read.Ok() ? read.Value() : SetColors {};
}

TEST(JascPalette, WritesHeaderVersionCountAndOneLinePerColor)
{
    SetColors colors {};
    colors[0] = MakeColor(255, 128, 0);
    // Lines end in CR LF and components are not padded. The whole text is compared, so nothing may
    // follow the 256th color.
    std::string expected = "JASC-PAL\r\n0100\r\n256\r\n255 128 0\r\n";
    for (int k = 1; k < 256; ++k)
        expected += "0 0 0\r\n";
    EXPECT_EQ(TextOf(JascPaletteBytes(colors)), expected);
}

TEST(JascPalette, AWrittenPaletteReadsBackTheSame256Colors)
{
    EXPECT_EQ(Read(TextOf(JascPaletteBytes(NumberedColors(3)))), NumberedColors(3));
}

TEST(JascPalette, FewerColorsLeaveTheRestBlackAndMoreKeepTheFirst256)
{
    // The count is 2, so the third color line is never taken and entry 2 stays black.
    const SetColors two = Read("JASC-PAL\r\n0100\r\n2\r\n1 2 3\r\n4 5 6\r\n7 8 9\r\n");
    EXPECT_EQ(two[0], MakeColor(1, 2, 3));
    EXPECT_EQ(two[1], MakeColor(4, 5, 6));
    EXPECT_EQ(two[2], kBlack); // past the count

    std::string many = "JASC-PAL\r\n0100\r\n300\r\n";
    for (int k = 0; k < 300; ++k)
        many += std::to_string(k % 256) + " 0 " + (k < 256 ? "0" : "99") + "\r\n";
    many += "not a colour\r\n";
    const SetColors first = Read(many);
    EXPECT_EQ(first[255], MakeColor(255, 0, 0));
    EXPECT_EQ(first[0], kBlack);
}

TEST(JascPalette, ReadsWhatOtherProgramsWrite)
{
    // Line feeds alone, tabs, an alpha value and blanks around the header.
    const SetColors colors = Read("JASC-PAL \n0100\n 3\n1\t2\t3\n4 5 6 255\n  7 8 9  \n");
    EXPECT_EQ(colors[0], MakeColor(1, 2, 3));
    EXPECT_EQ(colors[1], MakeColor(4, 5, 6));
    EXPECT_EQ(colors[2], MakeColor(7, 8, 9));
}

TEST(JascPalette, AFileThatEndsEarlyIsReadAsFarAsItGoes)
{
    // The count promises 16 colors and two follow, the second without a line break; both are kept.
    const SetColors colors = Read("JASC-PAL\r\n0100\r\n16\r\n1 2 3\r\n4 5 6");
    EXPECT_EQ(colors[0], MakeColor(1, 2, 3));
    EXPECT_EQ(colors[1], MakeColor(4, 5, 6));
    EXPECT_EQ(colors[2], kBlack);
}

TEST(JascPalette, RefusesWhatIsNotAJascPalette)
{
    const UserMessage header { "Not a JASC palette file.\rWrong header.", kMbStop,
        "Wrong file format" };
    const UserMessage count { "Not a JASC palette file.\rThe number of colors is missing.", kMbStop,
        "Wrong file format" };
    const auto line = [](const char* number) {
        return UserMessage { std::string("Not a JASC palette file.\rLine ") + number
                + " is not a color.",
            kMbStop, "Wrong file format" };
    };
    struct Case {
        const char* text;
        UserMessage refusal;
    };
    // A third line that is absent, not a number or negative gives the count message. A blank line
    // where a color is due is refused, unlike the end of the text, and so are a component of 256
    // and a trailing letter as in "3x".
    const Case cases[] = {
        { "", header },
        { "JASC-PAX\r\n0100\r\n1\r\n1 2 3\r\n", header },
        { "RIFF", header },
        { "JASC-PAL\r\n0100\r\n", count },
        { "JASC-PAL\r\n0100\r\nabc\r\n1 2 3\r\n", count },
        { "JASC-PAL\r\n0100\r\n-1\r\n", count },
        { "JASC-PAL\r\n0100\r\n2\r\n1 2\r\n", line("4") },
        { "JASC-PAL\r\n0100\r\n2\r\n1 2 3\r\n1 2 256\r\n", line("5") },
        { "JASC-PAL\r\n0100\r\n2\r\n1 2 3x\r\n", line("4") },
        { "JASC-PAL\r\n0100\r\n2\r\n\r\n", line("4") },
    };
    for (const Case& c : cases) {
        const auto read = ReadJascPalette(BytesOf(c.text));
        ASSERT_FALSE(read.Ok()) << c.text;
        EXPECT_EQ(read.Refusal(), c.refusal) << c.text;
    }
}

} // namespace
} // namespace mosak
