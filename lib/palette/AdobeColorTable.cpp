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
    SetColors colours {};
    size_t used = colours.size();
    if (bytes.size() == kAdobeColorTableWithCountSize) {
        const size_t count = size_t { bytes[768] } << 8 | bytes[769];
        if (count >= 1 && count < colours.size())
            used = count;
    }
    for (size_t k = 0; k < used; ++k)
        colours[k] = MakeColor(bytes[3 * k], bytes[3 * k + 1], bytes[3 * k + 2]);
    return colours;
}

Bytes AdobeColorTableBytes(const SetColors& colours)
{
    Bytes out;
    out.reserve(kAdobeColorTableSize);
    for (const Color colour : colours) {
        out.push_back(static_cast<uint8_t>(RedOf(colour)));
        out.push_back(static_cast<uint8_t>(GreenOf(colour)));
        out.push_back(static_cast<uint8_t>(BlueOf(colour)));
    }
    return out;
}

} // namespace mosak
