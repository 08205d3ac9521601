// The palette address box takes whatever the user types: every text must give
// an offset within the file offsets or none, and the decimal text written back
// must read as the same number again.
#include "lib/core/NumberText.h"
#include "lib/palette/RomPalette.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const mosak::PaletteAddress address = mosak::ReadPaletteAddress(text);
    if (address.Offset && *address.Offset < 0)
        std::abort();
    const mosak::PaletteAddress again = mosak::ReadPaletteAddress(address.Text);
    if (again.Text != address.Text || again.Offset != address.Offset)
        std::abort();
    return 0;
}
