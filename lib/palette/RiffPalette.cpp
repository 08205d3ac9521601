/*
 * Converts between a set of 256 colours and a RIFF palette file of one fixed layout. The reader
 * compares size and header instead of walking chunks, so a RIFF palette laid out differently is
 * refused. The writer starts from the same header bytes.
 */
#include "lib/palette/RiffPalette.h"

#include <algorithm>
#include <array>

namespace mosak {
namespace {

// "RIFF", the chunk size 1044, "PAL ", "data", the data size 1032, version
// 0x0300 and 256 entries, the numbers little-endian.
constexpr std::array<uint8_t, 24> kHeader = {
    'R', 'I', 'F', 'F', 0x14, 0x04, 0x00, 0x00, 'P', 'A', 'L', ' ', //
    'd', 'a', 't', 'a', 0x08, 0x04, 0x00, 0x00, 0x00, 0x03, 0x00, 0x01, //
};

constexpr const char* kTitle = "Wrong file format";

} // namespace

UserMessage RiffSizeMessage()
{
    return { "Not a 256 color Riff palette. Filesize must be 1052.", kMbStop, kTitle };
}

UserMessage RiffHeaderMessage()
{
    return { "Not a 256 color Riff file.\rWrong header.", kMbStop, kTitle };
}

ReadResult<SetColors> ReadRiffPalette(ByteView bytes)
{
    // Checking the size first guarantees that the header comparison and the entry reads below stay
    // inside the data.
    if (bytes.size() != kRiffPaletteSize)
        return RiffSizeMessage();
    if (!std::equal(kHeader.begin(), kHeader.end(), bytes.begin()))
        return RiffHeaderMessage();
    SetColors colors {};
    for (size_t k = 0; k < colors.size(); ++k) {
        // Entries take four bytes from offset 24; the fourth is ignored here and written as zero.
        const uint8_t* entry = bytes.data() + kHeader.size() + 4 * k;
        colors[k] = MakeColor(entry[0], entry[1], entry[2]);
    }
    return colors;
}

Bytes RiffPaletteBytes(const SetColors& colors)
{
    Bytes out(kHeader.begin(), kHeader.end());
    out.reserve(kRiffPaletteSize);
    for (const Color color : colors) {
        out.push_back(static_cast<uint8_t>(RedOf(color)));
        out.push_back(static_cast<uint8_t>(GreenOf(color)));
        out.push_back(static_cast<uint8_t>(BlueOf(color)));
        out.push_back(0);
    }
    // Four closing zeros bring 24 + 1024 bytes to the 1052 the reader demands.
    out.insert(out.end(), 4, 0);
    return out;
}

} // namespace mosak
