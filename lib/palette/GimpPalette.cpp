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
    SetColors colours {};
    size_t filled = 0;
    while (filled < colours.size()) {
        const auto line = lines.Next();
        if (!line)
            break;
        const std::string_view text = TrimBlanks(*line);
        if (IsDescriptionLine(text))
            continue;
        const auto colour = LeadingColorFields(text);
        if (!colour)
            return GimpColorLineMessage(lines.LinesRead());
        colours[filled++] = *colour;
    }
    return colours;
}

Bytes GimpPaletteBytes(const SetColors& colours, const std::string& name)
{
    std::string title = name;
    std::replace(title.begin(), title.end(), '\r', '?');
    std::replace(title.begin(), title.end(), '\n', '?');
    Bytes out;
    out.reserve(64 + title.size() + colours.size() * 12);
    AppendLine(out, kHeader);
    AppendLine(out, "Name: " + title);
    AppendLine(out, "Columns: 16");
    AppendLine(out, "#");
    for (const Color colour : colours) {
        char line[16];
        std::snprintf(
            line, sizeof line, "%3d %3d %3d", RedOf(colour), GreenOf(colour), BlueOf(colour));
        AppendLine(out, line);
    }
    return out;
}

} // namespace mosak
