// PNG files imported into the canvas are decoded by the PNG library from
// memory: no file may crash, leak or jump past our frames, and an image read
// must survive being written as our own PNG and read again.
#include "lib/editor/CanvasPng.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto read = mosak::ReadCanvasPng(mosak::ByteView(data, size));
    if (!read)
        return 0;
    const auto bytes = mosak::CanvasPngBytes(read.Value());
    if (!bytes)
        std::abort();
    const auto again = mosak::ReadCanvasPng(*bytes);
    if (!again || !(again.Value() == read.Value()))
        std::abort();
    return 0;
}
