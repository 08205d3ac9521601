// A ".pal" file given without saying which kind it is: every content must be
// given a kind, the one its first bytes name or else a Tile Layer palette, and
// the single-set reader of that kind must take or refuse it cleanly.
#include "lib/palette/ColorSetFiles.h"
#include "lib/palette/FileKindMarks.h"
#include "lib/palette/GimpPalette.h"
#include "lib/palette/JascPalette.h"
#include "lib/palette/RiffPalette.h"
#include "lib/palette/TileLayerPalette.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const mosak::ByteView bytes(data, size);
    using Kind = mosak::ColorSetFileKind;
    const Kind kind = mosak::PalFileKind(bytes);
    const auto named = mosak::KindNamedByFirstBytes(bytes);
    if (kind != named.value_or(Kind::TileLayerPalette))
        std::abort();
    if (named && bytes.size() < 3)
        std::abort(); // the shortest mark is three bytes
    switch (kind) {
    case Kind::TileLayerPalette:
        if (!mosak::ReadTileLayerPalette(bytes))
            std::abort();
        break;
    case Kind::RiffPalette:
        (void)mosak::ReadRiffPalette(bytes);
        break;
    case Kind::JascPalette:
        (void)mosak::ReadJascPalette(bytes);
        break;
    case Kind::GimpPalette:
        (void)mosak::ReadGimpPalette(bytes);
        break;
    default:
        break;
    }
    return 0;
}
