#include "lib/palette/TextLineReader.h"

#include <algorithm>

namespace mosak {
namespace {

constexpr std::string_view kBlanks = " \t";

// Leading decimal digits of text, consumed, as a number no larger than limit.
std::optional<int> TakeDecimal(std::string_view& text, int limit)
{
    size_t digits = 0;
    long long value = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
        value = std::min<long long>(value * 10 + (text[digits] - '0'), limit + 1LL);
        ++digits;
    }
    if (digits == 0 || value > limit)
        return std::nullopt;
    text.remove_prefix(digits);
    return static_cast<int>(value);
}

void SkipBlanks(std::string_view& text)
{
    const size_t start = text.find_first_not_of(kBlanks);
    text.remove_prefix(start == std::string_view::npos ? text.size() : start);
}

} // namespace

std::optional<std::string_view> TextLineReader::Next()
{
    if (AtEnd())
        return std::nullopt;
    // A plain loop: find_first_of looks each character up in the set of two.
    size_t stop = m_offset;
    while (stop < m_text.size() && m_text[stop] != '\r' && m_text[stop] != '\n')
        ++stop;
    const std::string_view line = m_text.substr(m_offset, stop - m_offset);
    m_offset = stop;
    if (m_offset < m_text.size()) {
        const bool crLf = m_text[m_offset] == '\r' && m_offset + 1 < m_text.size()
            && m_text[m_offset + 1] == '\n';
        m_offset += crLf ? 2 : 1;
    }
    ++m_lines;
    return line;
}

std::optional<Color> LeadingColorFields(std::string_view line)
{
    int components[3] = { 0, 0, 0 };
    for (int& component : components) {
        SkipBlanks(line);
        const auto value = TakeDecimal(line, 255);
        // A field ends at a blank or at the end of the line: "12x" is no number.
        if (!value || (!line.empty() && kBlanks.find(line.front()) == std::string_view::npos))
            return std::nullopt;
        component = *value;
    }
    return MakeColor(components[0], components[1], components[2]);
}

std::optional<int> DecimalLine(std::string_view line, int limit)
{
    line = TrimBlanks(line);
    const auto value = TakeDecimal(line, limit);
    if (!value || !line.empty())
        return std::nullopt;
    return value;
}

std::string_view TrimBlanks(std::string_view line)
{
    SkipBlanks(line);
    const size_t end = line.find_last_not_of(kBlanks);
    return line.substr(0, end == std::string_view::npos ? 0 : end + 1);
}

} // namespace mosak
