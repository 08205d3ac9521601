/*
 * Checks that colour sets turn into the palette file's text and back without loss, and that
 * damaged text is either refused or read as far as its sets are complete. Bytes mainly come from
 * ColorSetTextBytes or OneSetFile, are cut or altered as a string where a test needs it, and go
 * through ReadAll, which expects success. The refusal and room tests call ReadColorSetText
 * directly because they need its whole result or another limit.
 */
#include "lib/palette/ColorSetText.h"

#include "tests/lib/palette/ColorSetTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace mosak {
namespace {

using testing::BlackLinesAfterFirst;
using testing::BytesOf;
using testing::NumberedSet;
using testing::TextOf;

constexpr const char* kHead = "Mosak 2002 palette file\r\n";

// A file of one set whose entry 0 is given by its colour line.
Bytes OneSetFile(const std::string& name, const std::string& firstLine)
{
    // Repeats the layout ColorSetTextBytes gives one set: header, count, empty line, name, 256
    // colour lines, empty line. NamesAreWindows1252BothWays compares a saved file with this text
    // byte for byte, so the two must stay alike.
    return BytesOf(std::string(kHead) + "1\r\n\r\n" + name + "\r\n" + firstLine + "\r\n"
        + BlackLinesAfterFirst() + "\r\n");
}

std::vector<ColorSetRecord> ReadAll(const Bytes& bytes)
{
    const auto read = ReadColorSetText(bytes, kMaxSetCount);
    // A refusal is reported without ending the test, and the caller then gets an empty list. The
    // prompt is fetched only when the check fails, so a successful read is not asked for its
    // refusal.
    EXPECT_TRUE(read.Ok()) << read.Refusal().Prompt;
    return read.Ok() ? read.Value() : std::vector<ColorSetRecord> {};
}

TEST(ColorSetText, WritesHeaderCountThenNameColorLinesAndAnEmptyLinePerSet)
{
    ColorSetRecord orange;
    orange.Name = "Orange";
    // Entries 1 to 255 stay as the record is created, so the expected text also checks that a new
    // record is black.
    orange.Colors[0] = MakeColor(255, 128, 0);
    const ColorSetRecord sets[] = { orange };
    EXPECT_EQ(TextOf(ColorSetTextBytes(sets)),
        std::string(kHead) + "1\r\n\r\nOrange\r\n255 128 0\r\n" + BlackLinesAfterFirst() + "\r\n");
}

TEST(ColorSetText, AnEmptyListWritesOnlyTheFirstThreeLines)
{
    EXPECT_EQ(TextOf(ColorSetTextBytes({})), std::string(kHead) + "0\r\n\r\n");
}

TEST(ColorSetText, SavedSetsReadBackWithTheirNamesAndColors)
{
    const std::vector<ColorSetRecord> sets = { NumberedSet(1), NumberedSet(2), NumberedSet(3) };
    EXPECT_EQ(ReadAll(ColorSetTextBytes(sets)), sets);
}

TEST(ColorSetText, RefusesAFirstLineThatIsNotTheHeaderExactly)
{
    // What follows is a valid empty list, so the first line alone causes the refusal: wrong case,
    // a trailing blank, a missing word or nothing at all.
    for (const char* first : { "mosak 2002 palette file", "MOSAK 2002 PALETTE FILE",
             "Mosak 2002 palette file ", "Mosak 2002 palette", "" }) {
        const auto read
            = ReadColorSetText(BytesOf(std::string(first) + "\r\n0\r\n\r\n"), kMaxSetCount);
        ASSERT_FALSE(read.Ok()) << first;
        EXPECT_EQ(read.Refusal(),
            (UserMessage { "This is not a valid Mosak2002 palette file", kMbExclamation,
                "Error on opening file" }));
    }
}

TEST(ColorSetText, ReadsNoMoreSetsThanTheRoomLeft)
{
    std::vector<ColorSetRecord> ten;
    for (int k = 0; k < 10; ++k)
        ten.push_back(NumberedSet(k));
    const auto read = ReadColorSetText(ColorSetTextBytes(ten), 5);
    ASSERT_TRUE(read.Ok());
    EXPECT_EQ(read.Value(), std::vector<ColorSetRecord>(ten.begin(), ten.begin() + 5));
    // No room is not an error: the read succeeds with an empty list.
    const auto none = ReadColorSetText(ColorSetTextBytes(ten), 0);
    ASSERT_TRUE(none.Ok());
    EXPECT_TRUE(none->empty());
}

TEST(ColorSetText, TheCountLineDecidesHowManySetsAreRead)
{
    const std::vector<ColorSetRecord> two = { NumberedSet(4), NumberedSet(5) };
    // Cuts the header and the three characters of the count line "2\r\n", so that each case can
    // put its own count before the same two sets. The offset holds only for a count of one digit.
    const std::string body = TextOf(ColorSetTextBytes(two)).substr(std::string(kHead).size() + 3);
    struct Case {
        const char* count;
        size_t sets;
    };
    for (const Case& c : { Case { "0", 0 }, Case { "1", 1 }, Case { " 1\t", 1 }, Case { "2", 2 },
             Case { "999", 2 }, // the file ends first
             // A damaged count line: every complete set is read.
             Case { "-3", 2 }, Case { "abc", 2 }, Case { "", 2 }, Case { "1.5", 2 },
             Case { "1x", 2 } }) {
        const auto sets = ReadAll(BytesOf(std::string(kHead) + c.count + "\r\n" + body));
        EXPECT_EQ(sets.size(), c.sets) << "count line \"" << c.count << "\"";
        for (size_t k = 0; k < sets.size(); ++k)
            EXPECT_EQ(sets[k], two[k]);
    }
}

TEST(ColorSetText, ASetCutShortIsDroppedAndTheLastSetNeedsNoEmptyLine)
{
    const std::vector<ColorSetRecord> two = { NumberedSet(6), NumberedSet(7) };
    std::string text = TextOf(ColorSetTextBytes(two));
    // Without its closing empty line the second set is still complete.
    text.resize(text.size() - 2);
    EXPECT_EQ(ReadAll(BytesOf(text)), two);
    // Without its last colour line it is not.
    text.resize(text.size() - 2);
    // The last colour line has lost only its line end so far. Cutting back to the line end before
    // it removes its digits too, which leaves 255 colour lines.
    text.resize(text.rfind("\r\n") + 2);
    EXPECT_EQ(ReadAll(BytesOf(text)), std::vector<ColorSetRecord> { two[0] });
}

TEST(ColorSetText, ColorLinesAreCutAtSingleBlanks)
{
    struct Case {
        const char* line;
        Color color;
    };
    // Fields after the third are ignored: "1  2 3" splits into 1, nothing, 2 and 3, which gives 1,
    // 0, 2.
    for (const Case& c : {
             Case { "10 200 30", MakeColor(10, 200, 30) },
             Case { "1  2 3", MakeColor(1, 0, 2) }, // an empty field between two blanks
             Case { "7", MakeColor(7, 0, 0) },
             Case { "", kBlack },
             Case { "10 20 30 40", MakeColor(10, 20, 30) },
             Case { "300 -5 12.5", MakeColor(255, 0, 12) }, // limited; halves to even
             Case { "&HFF 0 x", MakeColor(255, 0, 0) },
         }) {
        const auto sets = ReadAll(OneSetFile("n", c.line));
        ASSERT_EQ(sets.size(), 1u) << c.line;
        EXPECT_EQ(sets[0].Colors[0], c.color) << "line \"" << c.line << "\"";
        // The surplus 40 of the four-field line must not spill into the next entry.
        EXPECT_EQ(sets[0].Colors[1], kBlack);
    }
}

TEST(ColorSetText, LinesEndedByALineFeedAloneReadTheSame)
{
    const std::vector<ColorSetRecord> sets = { NumberedSet(8) };
    std::string text = TextOf(ColorSetTextBytes(sets));
    std::string unix;
    for (char c : text)
        if (c != '\r')
            unix += c;
    EXPECT_EQ(ReadAll(BytesOf(unix)), sets);
}

TEST(ColorSetText, NamesAreWindows1252BothWays)
{
    // In Windows-1252 byte E9 is é and 80 is €. Byte 81 has no character there and becomes U+0081,
    // so that saving can give the same byte back.
    const auto sets = ReadAll(OneSetFile("Caf\xE9 \x80 \x81", "1 2 3"));
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].Name, "Café € \u0081");
    const std::string written = TextOf(ColorSetTextBytes(sets));
    EXPECT_NE(written.find("\r\nCaf\xE9 \x80 \x81\r\n"), std::string::npos);

    // Every byte a name line can hold survives a load and a save.
    std::string allBytes;
    for (int b = 1; b < 256; ++b)
        if (b != '\r' && b != '\n')
            allBytes += static_cast<char>(b);
    const Bytes file = OneSetFile(allBytes, "1 2 3");
    EXPECT_EQ(ColorSetTextBytes(ReadAll(file)), file);
}

TEST(ColorSetText, WhatANameLineCannotHoldIsWrittenAsAQuestionMark)
{
    ColorSetRecord set;
    set.Name = "日\r\nx";
    const ColorSetRecord sets[] = { set };
    const auto back = ReadAll(ColorSetTextBytes(sets));
    ASSERT_EQ(back.size(), 1u);
    // One mark stands for each character, not each byte: one for 日, one for the carriage return,
    // one for the line feed. Left in, the line break would end the name early and turn x into the
    // first colour line.
    EXPECT_EQ(back[0].Name, "???x");
    EXPECT_EQ(back[0].Colors, set.Colors);
}

} // namespace
} // namespace mosak
