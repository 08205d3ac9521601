/*
 * Converts between a set of 256 colours and GIMP's palette text. Reading takes the text line by
 * line: the first must be the header, description lines are passed over, and one line that gives
 * no colour refuses the whole file. Writing lays out the header, the description lines and then
 * one line per colour.
 */
#include "lib/palette/GimpPalette.h"

#include "lib/palette/TextLineReader.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace mosak {
namespace {

constexpr std::string_view kHeader = "GIMP Palette";
constexpr const char* kTitle = "Wrong file format";

bool IsDescriptionLine(std::string_view line)
{
    // The caller passes trimmed text, so an indented "#" or a line of blanks counts as description
    // too.
    return line.empty() || line.front() == '#' || line.starts_with("Name:")
        || line.starts_with("Columns:");
}

void AppendLine(Bytes& out, std::string_view text)
{
    out.insert(out.end(), text.begin(), text.end());
    out.push_back('\n');
}

} // namespace

UserMessage GimpHeaderMessage()
{
    return { "Not a GIMP palette file.\rWrong header.", kMbStop, kTitle };
}

UserMessage GimpColorLineMessage(size_t lineNumber)
{
    return { "Not a GIMP palette file.\rLine " + std::to_string(lineNumber) + " is not a color.",
        kMbStop, kTitle };
}

ReadResult<SetColors> ReadGimpPalette(ByteView bytes)
{
    TextLineReader lines(bytes);
    const auto header = lines.Next();
    if (!header || TrimBlanks(*header) != kHeader)
        return GimpHeaderMessage();
    SetColors colors {};
    size_t filled = 0;
    // Description lines do not advance filled, so colours stay contiguous from entry 0 however
    // many comments stand between them.
    while (filled < colors.size()) {
        const auto line = lines.Next();
        if (!line)
            break;
        const std::string_view text = TrimBlanks(*line);
        if (IsDescriptionLine(text))
            continue;
        const auto color = LeadingColorFields(text);
        if (!color)
            return GimpColorLineMessage(lines.LinesRead());
        colors[filled++] = *color;
    }
    return colors;
}

Bytes GimpPaletteBytes(const SetColors& colors, const std::string& name)
{
    std::string title = name;
    // A line break left in the name would end the "Name:" line, and the remainder would be read
    // back as a colour line.
    std::replace(title.begin(), title.end(), '\r', '?');
    std::replace(title.begin(), title.end(), '\n', '?');
    Bytes out;
    // Twelve bytes per colour: three fields of three characters, two blanks and the line feed.
    out.reserve(64 + title.size() + colors.size() * 12);
    AppendLine(out, kHeader);
    AppendLine(out, "Name: " + title);
    AppendLine(out, "Columns: 16");
    AppendLine(out, "#");
    for (const Color color : colors) {
        char line[16];
        std::snprintf(
            line, sizeof line, "%3d %3d %3d", RedOf(color), GreenOf(color), BlueOf(color));
        AppendLine(out, line);
    }
    return out;
}

} // namespace mosak
