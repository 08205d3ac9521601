/*
 * Converts text between one-byte characters and UTF-8, with the code point as the step between
 * them. One table serves both directions, read by index when decoding and searched by value when
 * encoding, which is why each byte comes back unchanged.
 */
#include "lib/core/TextCodePage.h"

#include <array>
#include <cstdint>

namespace mosak {
namespace {

// Bytes 80 to 9F; the unassigned ones map to the code point of their own
// number.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98
};

char32_t CodePointOf(uint8_t byte)
{
    if (byte >= 0x80 && byte < 0xA0)
        return kHighControls[byte - 0x80];
    return byte; // ASCII and A0 to FF are Latin-1
}

void AppendUtf8(std::string& out, char32_t c)
{
    // Three bytes are enough, as the largest code point CodePointOf yields is 0x2122. For example,
    // 0x20AC becomes E2 82 AC.
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// The byte that holds c, or '?'.
char ByteOf(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    // The index found is the byte's distance from 0x80: 0x20AC at index 0 gives 0x80, and 0x81
    // finds itself at index 1. A control such as 0x80 is not in the table and ends as '?'.
    for (size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == c)
            return static_cast<char>(0x80 + i);
    return '?';
}

// One UTF-8 sequence from text at i; nothing (and i moved by one) for a
// malformed one.
bool NextCodePoint(std::string_view text, size_t& i, char32_t& c)
{
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    const uint8_t lead = byte(i);
    // The lead byte's top bits give the sequence length; 0 marks a stray continuation byte or a
    // lead of F8 and above.
    int length = lead < 0x80  ? 1
        : (lead >> 5) == 0x6  ? 2
        : (lead >> 4) == 0xE  ? 3
        : (lead >> 3) == 0x1E ? 4
                              : 0;
    if (length == 0 || i + static_cast<size_t>(length) > text.size()) {
        ++i;
        return false;
    }
    // The shift leaves the payload bits of the lead: 0x1F for two bytes, 0x0F for three, 0x07 for
    // four.
    char32_t value = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        const uint8_t next = byte(i + static_cast<size_t>(k));
        // Only the lead is skipped, so the bytes after it are looked at again: E2 41 42 becomes
        // "?AB".
        if ((next & 0xC0) != 0x80) {
            ++i;
            return false;
        }
        value = (value << 6) | (next & 0x3F);
    }
    constexpr char32_t kSmallest[] = { 0, 0, 0x80, 0x800, 0x10000 };
    i += static_cast<size_t>(length);
    // Overlong forms, surrogates and values above 0x10FFFF are well-formed bit patterns, so i has
    // already passed the whole sequence and it costs one '?'. C0 80, for example, decodes to 0,
    // below the two-byte minimum of 0x80.
    if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return false;
    c = value;
    return true;
}

} // namespace

std::string TextFromCodePage(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (char b : bytes)
        AppendUtf8(out, CodePointOf(static_cast<uint8_t>(b)));
    return out;
}

std::string TextToCodePage(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        char32_t c = 0;
        // Each call moves i by at least one, so the loop ends and the output is never longer than
        // the input.
        out.push_back(NextCodePoint(utf8, i, c) ? ByteOf(c) : '?');
    }
    return out;
}

} // namespace mosak
