/*
 * Checks how text is read as a number and how integers become text. Two tables of text and
 * expected value drive the two readers, which differ in their treatment of blanks: one passes over
 * them wherever they stand, the other only before the number. The remaining tests cover digit runs
 * too long for any integer type and plain decimal output.
 */
#include "lib/core/NumberText.h"

#include <gtest/gtest.h>

#include <string>

namespace mosak {
namespace {

// Expected is a double because the tables hold fractions and 4294967295, which a signed 32-bit
// integer cannot hold.
struct NumberCase {
    const char* Text;
    double Expected;
};

class ReadNumberTable : public ::testing::TestWithParam<NumberCase> { };

TEST_P(ReadNumberTable, ReadsTheLeadingNumber)
{
    // The text is quoted in the failure message so that leading and trailing blanks can be seen.
    EXPECT_DOUBLE_EQ(ReadNumber(GetParam().Text), GetParam().Expected)
        << '"' << GetParam().Text << '"';
}

// Blanks count nowhere; decimal reading stops at the first character that
// cannot continue the number; an exponent is not part of it.
const NumberCase kNumberCases[] = {
    { "8", 8 },
    { "-120", -120 },
    { " 8", 8 },
    { "8 ", 8 },
    { "\t8", 8 },
    { "1 2", 12 },
    { "- 5", -5 },
    { "12abc", 12 },
    { "abc", 0 },
    { "", 0 },
    { "   ", 0 },
    { "&h1F", 31 },
    { "&H400", 1024 },
    { "&hff", 255 },
    { "&h108", 264 },
    { "&h1G", 1 },
    { "&h", 0 },
    { "&", 0 },
    { "-&h10", 0 },
    { "&hFFFFFFFF", 4294967295.0 },
    { "2.5", 2.5 },
    { "-0.25", -0.25 },
    { ".5", 0.5 },
    { "7.", 7 },
    { ".", 0 },
    { "1.2.3", 1.2 },
    { "1000", 1000 },
    { "+7", 7 },
    { "-", 0 },
    { "+", 0 },
    { "--5", 0 },
    { "1.5e3", 1.5 },
    { "1,5", 1 },
    { "0008", 8 },
    { "x8", 0 },
};

// In the hexadecimal rows "&h108" is 256 + 8 = 264, "&h1G" stops at the G and gives 1, and
// "&hFFFFFFFF" stays positive. "-&h10" gives 0, as the prefix is not accepted after a sign.
INSTANTIATE_TEST_SUITE_P(NumberText, ReadNumberTable, ::testing::ValuesIn(kNumberCases));

// What a user types into an address box: leading blanks are skipped, and any
// other blank ends the number.
const NumberCase kTypedNumberCases[] = {
    { "1000", 1000 },
    { "1 000", 1 },
    { "  1000", 1000 },
    { "\t8", 8 },
    { "8 ", 8 },
    { "- 5", 0 },
    { "-5", -5 },
    { "&h 10", 0 },
    { " &H400", 1024 },
    { "&H4 00", 4 },
    { "2.5 1", 2.5 },
    { "", 0 },
    { "   ", 0 },
};

class ReadTypedNumberTable : public ::testing::TestWithParam<NumberCase> { };

TEST_P(ReadTypedNumberTable, StopsAtTheFirstBlankAfterTheNumberStarts)
{
    EXPECT_DOUBLE_EQ(ReadTypedNumber(GetParam().Text), GetParam().Expected)
        << '"' << GetParam().Text << '"';
}

// "- 5" shows the difference between the readers: -5 in the first table, but 0 here, because the
// blank ends the number before a digit is seen.
INSTANTIATE_TEST_SUITE_P(NumberText, ReadTypedNumberTable, ::testing::ValuesIn(kTypedNumberCases));

TEST(NumberText, HugeDigitRunsStayNumbers)
{
    // Both values lie beyond the largest double, about 1.8e308. Infinity passes this check, while
    // a wrapped or negative result would not.
    EXPECT_GT(ReadNumber(std::string(400, '9')), 1e300);
    EXPECT_GT(ReadNumber("&h" + std::string(400, 'F')), 1e300);
}

TEST(NumberText, IntegerTextIsPlainDecimal)
{
    EXPECT_EQ(IntegerText(8), "8");
    EXPECT_EQ(IntegerText(-120), "-120");
    EXPECT_EQ(IntegerText(0), "0");
    EXPECT_EQ(IntegerText(-32768), "-32768");
}

} // namespace
} // namespace mosak
