// A RIFF palette may come from anywhere: any content must read without a crash,
// and the colours read must save and read back unchanged.
#include "lib/palette/RiffPalette.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto read = mosak::ReadRiffPalette(mosak::ByteView(data, size));
    if (!read)
        return 0;
    const auto again = mosak::ReadRiffPalette(mosak::RiffPaletteBytes(read.Value()));
    if (!again || again.Value() != read.Value())
        std::abort();
    return 0;
}
