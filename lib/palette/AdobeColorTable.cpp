/*
 * Reads table bytes into a colour set and writes a set back as bare triples without a count. The
 * size is checked before anything else, which keeps every index used in reading within the data.
 */
#include "lib/palette/AdobeColorTable.h"

namespace mosak {

UserMessage AdobeColorTableSizeMessage()
{
    return { "Not an Adobe color table. Filesize must be 768 or 772 bytes.", kMbStop,
        "Wrong file format" };
}

ReadResult<SetColors> ReadAdobeColorTable(ByteView bytes)
{
    if (bytes.size() != kAdobeColorTableSize && bytes.size() != kAdobeColorTableWithCountSize)
        return AdobeColorTableSizeMessage();
    SetColors colors {};
    size_t used = colors.size();
    if (bytes.size() == kAdobeColorTableWithCountSize) {
        // Bytes 0 and 16 give 16, so entries 0 to 15 are read; bytes 1 and 0 give 256, which
        // leaves used at 256.
        const size_t count = size_t { bytes[768] } << 8 | bytes[769];
        if (count >= 1 && count < colors.size())
            used = count;
    }
    for (size_t k = 0; k < used; ++k)
        colors[k] = MakeColor(bytes[3 * k], bytes[3 * k + 1], bytes[3 * k + 2]);
    return colors;
}

Bytes AdobeColorTableBytes(const SetColors& colors)
{
    Bytes out;
    out.reserve(kAdobeColorTableSize);
    for (const Color color : colors) {
        out.push_back(static_cast<uint8_t>(RedOf(color)));
        out.push_back(static_cast<uint8_t>(GreenOf(color)));
        out.push_back(static_cast<uint8_t>(BlueOf(color)));
    }
    return out;
}

} // namespace mosak
