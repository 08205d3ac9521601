// A ".pal" file given without saying which kind it is: every content must be
// read as one of the three kinds, as the first of them that takes it.
#include "lib/palette/ColorSetFiles.h"
#include "lib/palette/JascPalette.h"
#include "lib/palette/RiffPalette.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const mosak::ByteView bytes(data, size);
    const mosak::PalFileContents contents = mosak::ReadPalFile(bytes);
    using Kind = mosak::ColorSetFileKind;
    const bool riff = mosak::ReadRiffPalette(bytes).Ok();
    const bool jasc = mosak::ReadJascPalette(bytes).Ok();
    const Kind expected = riff ? Kind::RiffPalette
        : jasc                 ? Kind::JascPalette
                               : Kind::TileLayerPalette;
    if (contents.Kind != expected || contents.Set.Name != mosak::ImportedSetName(expected))
        std::abort();
    return 0;
}
