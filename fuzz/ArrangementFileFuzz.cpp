// Arrangement files lie beside pattern files and come from anywhere: any file
// must read without undefined behaviour, give flips of two bits and rows up to
// 15, and what was read must survive being written and read again.
#include "lib/editor/ArrangementFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    mosak::AddressPattern patterns[2];
    for (int slot = 0; slot < mosak::kSlotCount; ++slot) {
        patterns[0].Addresses[static_cast<size_t>(slot)] = slot * 32;
        patterns[1].Addresses[static_cast<size_t>(slot)] = slot % 2 == 0 ? -2 : slot;
    }
    mosak::ReadArrangement(mosak::ByteView(data, size), patterns);
    for (const mosak::AddressPattern& pattern : patterns)
        for (int slot = 0; slot < mosak::kSlotCount; ++slot)
            if (pattern.Flips[static_cast<size_t>(slot)] > 3
                || pattern.PaletteRows[static_cast<size_t>(slot)] > 15)
                std::abort();
    mosak::AddressPattern again[2] = { patterns[0], patterns[1] };
    mosak::ReadArrangement(mosak::ArrangementBytes(patterns), again);
    if (again[0] != patterns[0] || again[1] != patterns[1])
        std::abort();
    return 0;
}
