// PNG files come from any image program: every file must walk its chunks
// without undefined behaviour and give one of the reader's result codes; what
// it reads must agree with the header it accepted.
#include "lib/palette/cPng.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    mosak::cPng png;
    const int code = png.ReadPngData(mosak::ByteView(data, size));
    if (code != mosak::kPngRead && code != mosak::kPngInvalid && code != mosak::kPngUnsupported)
        std::abort();
    if (code != mosak::kPngRead)
        return 0;
    if (png.pngWidth() <= 0 || png.pngHeight() <= 0 || png.BitDepth() == 0 || png.BitDepth() > 16)
        std::abort();
    if (png.ClrTableSize() > (1 << png.BitDepth()))
        std::abort();
    if (png.IsBackColor() && (png.BackClrRgb() < 0 || png.BackClrRgb() > 0xFFFFFF))
        std::abort();
    return 0;
}
