// A GIMP palette may come from anywhere: any content must read without a
// crash, and the colours read must save and read back unchanged.
#include "lib/palette/GimpPalette.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto read = mosak::ReadGimpPalette(mosak::ByteView(data, size));
    if (!read)
        return 0;
    const auto again = mosak::ReadGimpPalette(mosak::GimpPaletteBytes(read.Value(), "fuzz"));
    if (!again || again.Value() != read.Value())
        std::abort();
    return 0;
}
