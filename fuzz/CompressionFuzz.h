#pragma once

// What the decoder targets share: the input is a stream of one kind without
// its first byte (the size's three bytes, then the body), so every declared
// size and every body is tried. The stream must decode without a crash, the
// validating pass must agree with the decoder, and a stream that decodes
// gives exactly its declared size from bytes it was given.

#include "fuzz/FuzzSupport.h"
#include "lib/compress/Compression.h"

#include <vector>

namespace mosak::fuzz {

inline void FuzzDecoder(CompressionKind kind, const uint8_t* data, size_t size)
{
    std::vector<uint8_t> stream { CompressionHeaderByte(kind) };
    stream.insert(stream.end(), data, data + size);
    const auto full = Decompress(stream);
    const auto check = CheckCompressed(stream);
    Require(full.Ok() == check.Ok(), "the check and the decoder agree on the refusal");
    if (!full) {
        Require(full.Refusal() == check.Refusal(), "the check refuses as the decoder does");
        return;
    }
    const uint32_t declared = stream.size() < 4
        ? 0
        : uint32_t(stream[1]) | (uint32_t(stream[2]) << 8) | (uint32_t(stream[3]) << 16);
    Require(full->Kind == kind, "the kind is the header's");
    Require(full->Bytes.size() == declared, "exactly the declared size");
    Require(full->CompressedLength <= stream.size(), "nothing read past the stream");
    Require(
        check->CompressedLength == full->CompressedLength, "the check's length is the decoder's");
    Require(check->DecompressedSize == declared, "the check's size is the declared size");
}

} // namespace mosak::fuzz
