#pragma once

// Reads back the C text of the converters, checking its layout on the way:
// every array "const unsigned short NAME[] = {", lines of two spaces and
// values "0xABCD, ", then " };" and an empty line, all lines ending in CR LF.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mosak::testing {

struct CArray {
    std::string Name;
    std::vector<std::vector<uint16_t>> Lines;

    std::vector<uint16_t> Values() const
    {
        std::vector<uint16_t> all;
        for (const auto& line : Lines)
            all.insert(all.end(), line.begin(), line.end());
        return all;
    }
};

class CTextCursor {
public:
    explicit CTextCursor(std::string_view text)
        : m_text(text)
    {
    }
    bool AtEnd() const { return m_at == m_text.size(); }
    size_t At() const { return m_at; }
    bool Skip(std::string_view expected)
    {
        if (m_text.substr(m_at, expected.size()) != expected)
            return false;
        m_at += expected.size();
        return true;
    }
    std::string Name()
    {
        const size_t start = m_at;
        while (m_at < m_text.size()
            && (std::isalnum(static_cast<unsigned char>(m_text[m_at])) || m_text[m_at] == '_'))
            ++m_at;
        return std::string(m_text.substr(start, m_at - start));
    }
    // "0x", four upper-case hexadecimal digits, ", ".
    bool Value(uint16_t& value)
    {
        if (!Skip("0x") || m_at + 6 > m_text.size())
            return false;
        value = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = m_text[m_at++];
            const int digit = c >= '0' && c <= '9' ? c - '0'
                : c >= 'A' && c <= 'F'             ? c - 'A' + 10
                                                   : -1;
            if (digit < 0)
                return false;
            value = static_cast<uint16_t>(value * 16 + digit);
        }
        return Skip(", ");
    }
    bool AtValue() const { return m_text.substr(m_at, 2) == "0x"; }

private:
    std::string_view m_text;
    size_t m_at = 0;
};

// The arrays in order; a text that is not wholly such arrays fails the test.
inline std::vector<CArray> ParseCArrays(std::string_view text)
{
    std::vector<CArray> arrays;
    CTextCursor cursor(text);
    while (!cursor.AtEnd()) {
        CArray parsed;
        bool ok = cursor.Skip("const unsigned short ");
        parsed.Name = cursor.Name();
        ok = ok && !parsed.Name.empty() && cursor.Skip("[] = {");
        while (ok && cursor.Skip("\r\n  ")) {
            std::vector<uint16_t> line;
            uint16_t value = 0;
            while (ok && cursor.AtValue()) {
                ok = cursor.Value(value);
                line.push_back(value);
            }
            ok = ok && !line.empty();
            parsed.Lines.push_back(line);
        }
        ok = ok && !parsed.Lines.empty() && cursor.Skip("\r\n };\r\n\r\n");
        if (!ok) {
            ADD_FAILURE() << "the text departs from the layout at offset " << cursor.At() << ": "
                          << text.substr(cursor.At(), 40);
            break;
        }
        arrays.push_back(parsed);
    }
    return arrays;
}

} // namespace mosak::testing
