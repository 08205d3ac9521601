/*
 * Reads a whole number one character at a time, after an optional prefix has chosen the base, and
 * gives up at the first character that does not fit.
 */
#include "cli/CliNumber.h"

#include <limits>

namespace mosak::cli {
namespace {

int DigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // Above both bases, so the digit test in ParseCliNumber refuses signs and blanks too.
    return 99;
}

bool HasPrefix(std::string_view text, char first, char second)
{
    // second must be a small ASCII letter; 32 less is its capital.
    return text.size() >= 2 && text[0] == first && (text[1] == second || text[1] == second - 32);
}

} // namespace

std::optional<int64_t> ParseCliNumber(std::string_view text)
{
    int base = 10;
    if (HasPrefix(text, '0', 'x') || HasPrefix(text, '&', 'h')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty())
        return std::nullopt;
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    int64_t value = 0;
    for (const char c : text) {
        const int digit = DigitValue(c);
        // Tested before multiplying, so value cannot overflow: after 922337203685477580 a digit 7
        // still fits, an 8 does not.
        if (digit >= base || value > (kMax - digit) / base)
            return std::nullopt;
        value = value * base + digit;
    }
    return value;
}

} // namespace mosak::cli
