// A LZ 11h stream may come from any file: see CompressionFuzz.h.
#include "fuzz/CompressionFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    mosak::fuzz::FuzzDecoder(mosak::CompressionKind::Lz11, data, size);
    return 0;
}
