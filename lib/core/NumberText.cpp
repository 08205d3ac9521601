/*
 * Turns text into numbers without failing: text that holds no number gives 0. ReadNumber and
 * ReadTypedNumber differ only in how they treat blanks; both then pass the rest to
 * ReadNumberAtStart, which picks hexadecimal or decimal reading.
 */
#include "lib/core/NumberText.h"

#include <charconv>
#include <cmath>
#include <string>

namespace mosak {
namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

int HexDigitValue(char c)
{
    if (IsDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Blanks count nowhere, not even between digits ("1 2" reads 12).
std::string WithoutBlanks(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        if (!IsBlank(c))
            result.push_back(c);
    }
    return result;
}

double ReadHex(std::string_view digits)
{
    double value = 0;
    for (char c : digits) {
        const int digit = HexDigitValue(c);
        if (digit < 0)
            break;
        // "1F" gives 1 * 16 + 15 = 31. The sum is a double, so long input loses precision instead
        // of wrapping to a negative value.
        value = value * 16 + digit;
    }
    return value;
}

// Digits with an optional fraction; an exponent is not part of the number.
double ReadDecimal(std::string_view text)
{
    // The scan fixes where the number ends before from_chars sees it, which also keeps out a
    // second sign and words such as "inf": "--5" reads 0.
    size_t end = 0;
    while (end < text.size() && IsDigit(text[end]))
        ++end;
    if (end < text.size() && text[end] == '.') {
        ++end;
        while (end < text.size() && IsDigit(text[end]))
            ++end;
    }
    double value = 0;
    // from_chars, unlike strtod, ignores the locale's decimal separator.
    const auto [ptr, error]
        = std::from_chars(text.data(), text.data() + end, value, std::chars_format::fixed);
    if (error == std::errc::result_out_of_range)
        return HUGE_VAL;
    return error == std::errc() ? value : 0;
}

double ReadNumberAtStart(std::string_view rest)
{
    // The prefix is tested before the sign, so "-&H10" is not hexadecimal and reads 0.
    if (rest.size() >= 2 && rest[0] == '&' && (rest[1] == 'h' || rest[1] == 'H'))
        return ReadHex(rest.substr(2));
    if (!rest.empty() && (rest[0] == '-' || rest[0] == '+')) {
        const double magnitude = ReadDecimal(rest.substr(1));
        // Keeps "-0" from becoming a negative zero.
        return rest[0] == '-' && magnitude != 0 ? -magnitude : magnitude;
    }
    return ReadDecimal(rest);
}

} // namespace

double ReadNumber(std::string_view text)
{
    return ReadNumberAtStart(WithoutBlanks(text));
}

double ReadTypedNumber(std::string_view text)
{
    size_t start = 0;
    // Blanks after a sign stay: "- 5" reads 0 here but -5 in ReadNumber.
    while (start < text.size() && IsBlank(text[start]))
        ++start;
    return ReadNumberAtStart(text.substr(start));
}

std::string IntegerText(long long value)
{
    return std::to_string(value);
}

} // namespace mosak
