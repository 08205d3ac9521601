#include "lib/palette/ColorSetText.h"

#include "lib/core/NumberText.h"
#include "lib/core/Rounding.h"
#include "lib/core/TextCodePage.h"
#include "lib/palette/TextLineReader.h"

#include <algorithm>
#include <string>

namespace mosak {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

// A component field as the program reads numbers, limited to 0..255. The
// fields our own files hold, one to three digits, are read directly: a full
// list has nearly 200,000 of them.
int ComponentOf(std::string_view field)
{
    if (!field.empty() && field.size() <= 3
        && std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        int value = 0;
        for (const char c : field)
            value = value * 10 + (c - '0');
        return std::min(value, 255);
    }
    const double value = RoundHalfEven(ReadNumber(field));
    if (!(value > 0))
        return 0;
    return value >= 255 ? 255 : static_cast<int>(value);
}

// Fields are cut at every single blank, so two blanks in a row make an empty
// field between them.
Color ColorOfLine(std::string_view line)
{
    int components[3] = { 0, 0, 0 };
    for (int& component : components) {
        const size_t blank = line.find(' ');
        component = ComponentOf(line.substr(0, blank));
        if (blank == std::string_view::npos)
            break;
        line.remove_prefix(blank + 1);
    }
    return MakeColor(components[0], components[1], components[2]);
}

// The count line as the number of sets to read: the number it holds, or,
// when it holds anything but a whole number from 0 to 255 (a damaged line),
// as many as the file holds.
int SetCountOf(std::string_view line)
{
    return DecimalLine(line, kMaxSetCount).value_or(kMaxSetCount);
}

std::optional<ColorSetRecord> ReadSet(TextLineReader& lines)
{
    const auto name = lines.Next();
    if (!name)
        return std::nullopt;
    ColorSetRecord set;
    set.Name = TextFromCodePage(*name);
    for (Color& color : set.Colors) {
        const auto line = lines.Next();
        if (!line)
            return std::nullopt;
        color = ColorOfLine(*line);
    }
    // The empty line after a set; the file's last set may lack it.
    lines.Next();
    return set;
}

void AppendLine(Bytes& out, std::string_view text)
{
    out.insert(out.end(), text.begin(), text.end());
    out.insert(out.end(), kLineEnd.begin(), kLineEnd.end());
}

std::string NameLine(const std::string& name)
{
    std::string line = TextToCodePage(name);
    std::replace(line.begin(), line.end(), '\r', '?');
    std::replace(line.begin(), line.end(), '\n', '?');
    return line;
}

} // namespace

UserMessage NotAColorSetTextMessage()
{
    return { "This is not a valid Mosak2002 palette file", kMbExclamation,
        "Error on opening file" };
}

ReadResult<std::vector<ColorSetRecord>> ReadColorSetText(ByteView bytes, int maxSets)
{
    TextLineReader lines(bytes);
    if (lines.Next() != kColorSetTextHeader)
        return NotAColorSetTextMessage();
    const int announced = SetCountOf(lines.Next().value_or(""));
    lines.Next();
    std::vector<ColorSetRecord> sets;
    const int wanted = std::clamp(std::min(announced, maxSets), 0, kMaxSetCount);
    // A set takes at least its 257 line ends: the file, not the count, bounds the room.
    sets.reserve(std::min(static_cast<size_t>(wanted), bytes.size() / 257));
    while (static_cast<int>(sets.size()) < wanted) {
        auto set = ReadSet(lines);
        if (!set)
            break;
        sets.push_back(std::move(*set));
    }
    return sets;
}

Bytes ColorSetTextBytes(std::span<const ColorSetRecord> sets)
{
    Bytes out;
    // Nearly every colour line is at most 12 characters with its end.
    out.reserve(64 + sets.size() * (3 + 256 * 13 + 64));
    AppendLine(out, kColorSetTextHeader);
    AppendLine(out, std::to_string(sets.size()));
    AppendLine(out, "");
    for (const ColorSetRecord& set : sets) {
        AppendLine(out, NameLine(set.Name));
        for (const Color color : set.Colors) {
            AppendLine(out,
                std::to_string(RedOf(color)) + ' ' + std::to_string(GreenOf(color)) + ' '
                    + std::to_string(BlueOf(color)));
        }
        AppendLine(out, "");
    }
    return out;
}

} // namespace mosak
