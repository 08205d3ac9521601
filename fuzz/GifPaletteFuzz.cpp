// GIF files come from any image program: every file must read without
// undefined behaviour, and a table read must hold the entries its size says.
#include "lib/palette/GifPalette.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto read = mosak::ReadGifPalette(mosak::ByteView(data, size));
    if (read) {
        const mosak::GifPalette& palette = read.Value();
        if (palette.GifColorTable.size() != size_t { palette.GifLastIndex } + 1
            || palette.GifColorTable.size() < 2 || palette.GifColorTable.size() > 256)
            std::abort();
    } else if (read.Refusal().Title != mosak::kGifReadErrorTitle) {
        std::abort();
    }
    return 0;
}
