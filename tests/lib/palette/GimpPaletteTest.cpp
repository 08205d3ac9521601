/*
 * Checks the text form of a GIMP palette in both directions: GimpPaletteBytes turns 256 colors and
 * a name into lines, and ReadGimpPalette turns bytes back into colors or a refusal message. Read
 * serves the tests that expect success, while the refusal test calls the reader itself so that it
 * can compare the message.
 */
#include "lib/palette/GimpPalette.h"

#include "tests/lib/palette/ColorSetTestSupport.h"

#include <gtest/gtest.h>

namespace mosak {
namespace {

using testing::BytesOf;
using testing::NumberedColors;
using testing::TextOf;

SetColors Read(const std::string& text)
{
    const auto read = ReadGimpPalette(BytesOf(text));
    EXPECT_TRUE(read.Ok()) << read.Refusal().Prompt;
    // After a refusal the test gets a set of zeros, so its own comparisons still run and fail
    // visibly.
    return read.Ok() ? read.Value() : SetColors {};
}

TEST(GimpPalette, WritesHeaderNameColumnsAndOneLinePerColor)
{
    SetColors colors {};
    colors[0] = MakeColor(255, 128, 0);
    colors[1] = MakeColor(7, 80, 200);
    const std::string text = TextOf(GimpPaletteBytes(colors, "Sky"));
    // Components are padded to three places, so 7 becomes two blanks and a 7. Entry 2 was never
    // set and shows that unset colors get a line too.
    const std::string start
        = "GIMP Palette\nName: Sky\nColumns: 16\n#\n255 128   0\n  7  80 200\n  0   0   0\n";
    EXPECT_EQ(text.substr(0, start.size()), start);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4 + 256);
}

TEST(GimpPalette, AWrittenPaletteReadsBackTheSame256Colors)
{
    EXPECT_EQ(Read(TextOf(GimpPaletteBytes(NumberedColors(5), "x"))), NumberedColors(5));
}

TEST(GimpPalette, ANameWithALineBreakIsWrittenOnOneLine)
{
    // The carriage return and the line feed become one question mark each; a raw break would leave
    // "b" on a line of its own, where a color is expected.
    const std::string text = TextOf(GimpPaletteBytes({}, "a\r\nb"));
    EXPECT_NE(text.find("\nName: a??b\n"), std::string::npos);
    EXPECT_EQ(Read(text), SetColors {});
}

TEST(GimpPalette, SkipsDescriptionsCommentsAndColorNames)
{
    // The blank line and the lone # between the colors take no entry, so 1 2 3 lands in entry 1.
    const SetColors colors = Read("GIMP Palette\r\nName: Test\r\nColumns: 4\r\n# a comment\r\n"
                                  "\r\n 12  34  56\tDark\r\n#\r\n1 2 3 Untitled name\r\n");
    EXPECT_EQ(colors[0], MakeColor(12, 34, 56));
    EXPECT_EQ(colors[1], MakeColor(1, 2, 3));
    EXPECT_EQ(colors[2], kBlack);
}

TEST(GimpPalette, KeepsTheFirst256ColorsAndLooksNoFurther)
{
    std::string text = "GIMP Palette\n";
    for (int k = 0; k < 256; ++k)
        text += "0 0 " + std::to_string(k) + "\n";
    // A 257th color and a line that is no color follow; reading either would change the result or
    // refuse the text.
    text += "255 255 255\nnot a colour\n";
    const SetColors colors = Read(text);
    EXPECT_EQ(colors[255], MakeColor(0, 0, 255));
    EXPECT_EQ(colors[0], kBlack);
}

TEST(GimpPalette, RefusesWhatIsNotAGimpPalette)
{
    const UserMessage header { "Not a GIMP palette file.\rWrong header.", kMbStop,
        "Wrong file format" };
    const auto line = [](const char* number) {
        return UserMessage { std::string("Not a GIMP palette file.\rLine ") + number
                + " is not a color.",
            kMbStop, "Wrong file format" };
    };
    struct Case {
        const char* text;
        UserMessage refusal;
    };
    const Case cases[] = {
        { "", header },
        { "GIMP palette\n1 2 3\n", header },
        { "JASC-PAL\n0100\n", header },
        { "GIMP Palette\nName: x\n1 2\n", line("3") },
        { "GIMP Palette\n1 2 3\n\n4 5 300\n", line("4") },
        { "GIMP Palette\nColour: 1 2 3\n", line("2") },
    };
    for (const Case& c : cases) {
        const auto read = ReadGimpPalette(BytesOf(c.text));
        ASSERT_FALSE(read.Ok()) << c.text;
        EXPECT_EQ(read.Refusal(), c.refusal) << c.text;
    }
}

} // namespace
} // namespace mosak
