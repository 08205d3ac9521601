/*
 * Converts between a set of 256 colours and JASC palette text. The reader depends on line order:
 * header, version, count, colours, each taken by the next call on the same line reader. A bad
 * header, count or colour line refuses the file, while a file that merely ends early is accepted.
 */
#include "lib/palette/JascPalette.h"

#include "lib/palette/TextLineReader.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace mosak {
namespace {

constexpr std::string_view kHeader = "JASC-PAL";
constexpr const char* kTitle = "Wrong file format";
// More colours than this are not a palette anyone made.
constexpr int kCountLimit = 1 << 30;

void AppendLine(Bytes& out, const std::string& text)
{
    out.insert(out.end(), text.begin(), text.end());
    out.push_back('\r');
    out.push_back('\n');
}

} // namespace

UserMessage JascHeaderMessage()
{
    return { "Not a JASC palette file.\rWrong header.", kMbStop, kTitle };
}

UserMessage JascCountMessage()
{
    return { "Not a JASC palette file.\rThe number of colors is missing.", kMbStop, kTitle };
}

UserMessage JascColorLineMessage(size_t lineNumber)
{
    return { "Not a JASC palette file.\rLine " + std::to_string(lineNumber) + " is not a color.",
        kMbStop, kTitle };
}

ReadResult<SetColors> ReadJascPalette(ByteView bytes)
{
    TextLineReader lines(bytes);
    const auto header = lines.Next();
    if (!header || TrimBlanks(*header) != kHeader)
        return JascHeaderMessage();
    // The version line: every file says "0100", and nothing depends on it.
    lines.Next();
    // A file that ends here yields empty text, so a missing count line takes the same path as an
    // empty one.
    const auto count = DecimalLine(lines.Next().value_or(""), kCountLimit);
    if (!count)
        return JascCountMessage();
    SetColors colors {};
    // An announced 16 reads 16 lines; an announced 1000 reads 256, which keeps k inside the array.
    const int wanted = std::min(*count, static_cast<int>(colors.size()));
    for (int k = 0; k < wanted; ++k) {
        // Each line stands for one entry; unlike in the GIMP reader, blank or comment lines are
        // not passed over.
        const auto line = lines.Next();
        if (!line)
            break;
        const auto color = LeadingColorFields(*line);
        if (!color)
            return JascColorLineMessage(lines.LinesRead());
        colors[static_cast<size_t>(k)] = *color;
    }
    return colors;
}

Bytes JascPaletteBytes(const SetColors& colors)
{
    Bytes out;
    // At most 13 bytes per colour: "255 255 255" is eleven characters, then CR LF.
    out.reserve(32 + colors.size() * 13);
    AppendLine(out, std::string(kHeader));
    AppendLine(out, "0100");
    AppendLine(out, std::to_string(colors.size()));
    for (const Color color : colors) {
        AppendLine(out,
            std::to_string(RedOf(color)) + ' ' + std::to_string(GreenOf(color)) + ' '
                + std::to_string(BlueOf(color)));
    }
    return out;
}

} // namespace mosak
