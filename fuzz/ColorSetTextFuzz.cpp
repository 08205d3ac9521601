// A colour-set file may come from anywhere: any content must read without a
// crash or a hang, and what was read must save and read back unchanged.
#include "lib/palette/ColorSetText.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const mosak::ByteView bytes(data, size);
    const auto read = mosak::ReadColorSetText(bytes, mosak::kMaxSetCount);
    if (!read)
        return 0;
    if (read->size() > static_cast<size_t>(mosak::kMaxSetCount))
        std::abort();
    const auto again
        = mosak::ReadColorSetText(mosak::ColorSetTextBytes(read.Value()), mosak::kMaxSetCount);
    if (!again || again.Value() != read.Value())
        std::abort();
    return 0;
}
