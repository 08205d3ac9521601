/*
 * Appends C array text to a caller's string, in the order BeginCArray, any number of AppendCValues
 * groups, EndCArray.
 */
#include "lib/editor/CArrayText.h"

#include "lib/core/TextCodePage.h"

namespace mosak {
namespace {

constexpr std::string_view kLineStart = "\r\n  ";
constexpr char kHexDigits[] = "0123456789ABCDEF";

} // namespace

void BeginCArray(std::string& out, std::string_view name)
{
    out += "const unsigned short ";
    out += TextToCodePage(name);
    out += "[] = {";
}

void AppendCValues(std::string& out, std::span<const uint16_t> values, int perLine)
{
    for (size_t i = 0; i < values.size(); ++i) {
        // Index 0 also matches, so each group starts a line; perLine must not be zero.
        if (i % static_cast<size_t>(perLine) == 0)
            out += kLineStart;
        const uint16_t v = values[i];
        // The characters have no terminating zero, hence the explicit length. The value 0x1F gives
        // "0x001F, ".
        const char text[] = { '0', 'x', kHexDigits[(v >> 12) & 15], kHexDigits[(v >> 8) & 15],
            kHexDigits[(v >> 4) & 15], kHexDigits[v & 15], ',', ' ' };
        out.append(text, sizeof text);
    }
}

void EndCArray(std::string& out)
{
    out += "\r\n };\r\n\r\n";
}

} // namespace mosak
