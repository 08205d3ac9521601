// BMP files imported into the canvas come from any paint program: every file
// must read without undefined behaviour, and an image read must survive
// being written as our own BMP and read again.
#include "lib/editor/CanvasBmp.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto read = mosak::ReadBmp(mosak::ByteView(data, size));
    if (!read)
        return 0;
    const auto again = mosak::ReadBmp(mosak::BmpBytes(read.Value()));
    if (!again || !(again.Value() == read.Value()))
        std::abort();
    return 0;
}
