// The in-memory reading of this savestate kind (for the compressed kinds, of
// the data after decompression); see SavestateFuzz.h.
#include "fuzz/SavestateFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return mosak::fuzz::FuzzSavestate(mosak::SavestateKind::VisualBoyAdvance, data, size);
}
