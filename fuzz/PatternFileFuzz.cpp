// Pattern files come from anywhere: every file must read without undefined
// behaviour, hold at most 64 patterns of addresses 0 or more or -2, and what
// was read must survive being written and read again.
#include "lib/editor/PatternFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto read = mosak::ReadPatternFile(mosak::ByteView(data, size));
    if (!read)
        return 0;
    if (read->size() > static_cast<size_t>(mosak::kPatternCapacity))
        std::abort();
    for (const mosak::AddressPattern& pattern : read.Value())
        for (const int32_t address : pattern.Addresses)
            if (address < 0 && address != mosak::SlotNonCopied)
                std::abort();
    const auto again = mosak::ReadPatternFile(mosak::PatternFileBytes(read.Value()));
    if (!again || again.Value() != read.Value())
        std::abort();
    return 0;
}
