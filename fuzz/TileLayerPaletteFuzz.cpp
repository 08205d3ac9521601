// Any file can be chosen as a Tile Layer palette, whatever its length: it
// must read without a crash, giving 16 colours and black after them.
#include "lib/palette/TileLayerPalette.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto read = mosak::ReadTileLayerPalette(mosak::ByteView(data, size));
    if (!read)
        std::abort();
    for (size_t k = 16; k < read.Value().size(); ++k)
        if (read.Value()[k] != mosak::kBlack)
            std::abort();
    if (mosak::TileLayerPaletteBytes(read.Value()).size() != mosak::kTileLayerPaletteSize)
        std::abort();
    return 0;
}
