// A run-length stream may come from any file: see CompressionFuzz.h.
#include "fuzz/CompressionFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    mosak::fuzz::FuzzDecoder(mosak::CompressionKind::Rle, data, size);
    return 0;
}
