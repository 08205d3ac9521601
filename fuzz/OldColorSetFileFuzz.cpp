// An old colour-set file may come from anywhere: any content must read
// without a crash, at most 255 sets, and what was read must save and read
// back unchanged, byte for byte in its names.
#include "lib/palette/OldColorSetFile.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const mosak::ByteView bytes(data, size);
    const auto read = mosak::ReadOldColorSetFile(bytes);
    if (!read)
        return 0;
    if (read->size() > static_cast<size_t>(mosak::kMaxSetCount))
        std::abort();
    const mosak::Bytes written = mosak::OldColorSetFileBytes(read.Value());
    // The sets read are the start of the file as it stands.
    if (written.size() > size || !std::equal(written.begin(), written.end(), data))
        std::abort();
    return 0;
}
