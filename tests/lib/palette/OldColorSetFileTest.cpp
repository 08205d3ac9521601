/*
 * Checks a binary file that holds a list of named color sets: three letters, then for each set its
 * name, a zero byte and 256 red, green and blue triples. OldColorSetFileBytes writes the list and
 * ReadOldColorSetFile reads it until the bytes run out or 255 sets are reached. No count is
 * stored, so the zero after each name and the fixed 768 color bytes alone tell where the next set
 * begins.
 */
#include "lib/palette/OldColorSetFile.h"

#include "tests/lib/palette/ColorSetTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace mosak {
namespace {

using testing::BytesOf;
using testing::NumberedSet;
using testing::TextOf;

std::vector<ColorSetRecord> ReadAll(const Bytes& bytes)
{
    const auto read = ReadOldColorSetFile(bytes);
    EXPECT_TRUE(read.Ok()) << read.Refusal().Prompt;
    return read.Ok() ? read.Value() : std::vector<ColorSetRecord> {};
}

TEST(OldColorSetFile, WritesTheLettersThenNameZeroAndRgbBytesPerSet)
{
    ColorSetRecord set;
    set.Name = "Ab";
    set.Colors[0] = MakeColor(255, 128, 0);
    set.Colors[255] = MakeColor(1, 2, 3);
    const ColorSetRecord sets[] = { set };
    const Bytes bytes = OldColorSetFileBytes(sets);
    // Three letters, "Ab" with its zero, and 256 * 3 color bytes make 774.
    ASSERT_EQ(bytes.size(), 3u + 3u + 768u);
    // The length 9 is given because the literal holds zero bytes, at which a plain C string would
    // end.
    EXPECT_EQ(TextOf(Bytes(bytes.begin(), bytes.begin() + 9)), std::string("MOPAb\0\xFF\x80\0", 9));
    EXPECT_EQ(TextOf(Bytes(bytes.end() - 3, bytes.end())), "\x01\x02\x03");
    EXPECT_EQ(TextOf(OldColorSetFileBytes({})), "MOP");
}

TEST(OldColorSetFile, SavedSetsReadBackWithTheirNamesAndColors)
{
    // The third set has an empty name, so its record starts directly with the zero byte.
    const std::vector<ColorSetRecord> sets = { NumberedSet(1), NumberedSet(2), { {}, "" } };
    EXPECT_EQ(ReadAll(OldColorSetFileBytes(sets)), sets);
}

TEST(OldColorSetFile, RefusesAFileThatDoesNotBeginWithTheLetters)
{
    for (const char* start : { "", "MO", "mop", "XOPname" }) {
        const auto read = ReadOldColorSetFile(BytesOf(start));
        ASSERT_FALSE(read.Ok()) << start;
        EXPECT_EQ(
            read.Refusal(), (UserMessage { "Wrong header bytes", kMbStop, "Not a palette file" }));
    }
}

TEST(OldColorSetFile, TheEndOfTheFileEndsTheListAndDropsASetCutShort)
{
    const std::vector<ColorSetRecord> two = { NumberedSet(3), NumberedSet(4) };
    const Bytes whole = OldColorSetFileBytes(two);
    // One missing byte drops the whole second set; the first is still returned and the read is no
    // refusal.
    EXPECT_EQ(ReadAll(Bytes(whole.begin(), whole.end() - 1)), std::vector { two[0] });
    // A name without its zero byte.
    const size_t firstSetEnd = 3 + two[0].Name.size() + 1 + 768;
    EXPECT_EQ(
        ReadAll(Bytes(whole.begin(), whole.begin() + firstSetEnd + 3)), std::vector { two[0] });
    EXPECT_TRUE(ReadAll(BytesOf("MOP")).empty());
    // The name is complete, but only 3 of its 768 color bytes follow, so no set results.
    EXPECT_TRUE(ReadAll(BytesOf(std::string("MOPname\0", 8) + "123")).empty());
}

TEST(OldColorSetFile, ReadingStopsAt255Sets)
{
    const std::vector<ColorSetRecord> many(300, NumberedSet(5));
    const auto sets = ReadAll(OldColorSetFileBytes(many));
    EXPECT_EQ(sets.size(), 255u);
}

TEST(OldColorSetFile, NamesAreWindows1252AndAZeroIsWrittenAsAQuestionMark)
{
    std::string allBytes;
    // Zero is left out because it would end the name.
    for (int b = 1; b < 256; ++b)
        allBytes += static_cast<char>(b);
    Bytes file = BytesOf("MOP" + allBytes);
    file.push_back(0);
    file.insert(file.end(), 768, 7);
    const auto sets = ReadAll(file);
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].Name.substr(0, 3), "\x01\x02\x03");
    EXPECT_NE(sets[0].Name.find("€"), std::string::npos);
    // Writing gives back the same bytes, so each of the 255 values must keep a distinct form in
    // the name, even those for which Windows-1252 has no character.
    EXPECT_EQ(OldColorSetFileBytes(sets), file);

    ColorSetRecord zero;
    // A zero written as it is would end the name after "a", and the reader would take "b" for the
    // first color byte.
    zero.Name = std::string("a\0b", 3);
    const ColorSetRecord withZero[] = { zero };
    const auto back = ReadAll(OldColorSetFileBytes(withZero));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].Name, "a?b");
}

} // namespace
} // namespace mosak
