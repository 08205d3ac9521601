// Any data compresses in every kind and decompresses back unchanged. The
// first byte picks the kind; the rest is the data.
#include "fuzz/FuzzSupport.h"
#include "lib/compress/Compression.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using mosak::fuzz::Require;
    if (size == 0)
        return 0;
    const auto kind = mosak::kCompressionKinds[data[0] % mosak::kCompressionKinds.size()];
    const std::span<const uint8_t> input(data + 1, size - 1);
    const std::vector<uint8_t> stream = mosak::Compress(kind, input);
    Require(stream.size() % 4 == 0, "padded to a multiple of 4 bytes");
    const auto back = mosak::Decompress(stream);
    Require(back.Ok(), "a stream we wrote decodes");
    Require(back->Kind == kind, "in the kind asked");
    Require(std::equal(back->Bytes.begin(), back->Bytes.end(), input.begin(), input.end()),
        "the data comes back unchanged");
    Require(mosak::StreamSpace(back->CompressedLength) == stream.size(),
        "no more padding than the rounding needs");
    return 0;
}
