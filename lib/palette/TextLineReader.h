#pragma once

#include "lib/core/Bytes.h"
#include "lib/core/Color.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace mosak {

// The lines of a text file of outside origin, one at a time, so that a file
// of nothing but line ends costs no memory. A line ends at a carriage return
// followed by a line feed, as our own files write it, or at either alone, as
// files edited elsewhere have it. The text after the last line end is a line
// of its own when it is not empty.
class TextLineReader {
public:
    explicit TextLineReader(ByteView bytes)
        : m_text(reinterpret_cast<const char*>(bytes.data()), bytes.size())
    {
    }

    // The next line without its end; nothing at the end of the text.
    std::optional<std::string_view> Next();
    bool AtEnd() const { return m_offset >= m_text.size(); }
    // Lines handed out so far.
    size_t LinesRead() const { return m_lines; }

private:
    std::string_view m_text;
    size_t m_offset = 0;
    size_t m_lines = 0;
};

// For the text palettes of other programs, which separate numbers by blanks
// or tabs. The first three fields of line as red, green and blue, each
// decimal digits of 0..255; what follows them (an alpha value, a colour's
// name) is not looked at. Nothing when the line does not begin so.
std::optional<Color> LeadingColorFields(std::string_view line);

// The line's decimal digits, blanks and tabs around them allowed, as a number
// no larger than limit; nothing when the line holds anything else.
std::optional<int> DecimalLine(std::string_view line, int limit);

// The line without blanks and tabs at either end.
std::string_view TrimBlanks(std::string_view line);

} // namespace mosak
