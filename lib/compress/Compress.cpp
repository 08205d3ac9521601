/*
 * Builds a whole stream in one vector: the four header bytes, then the body the kind's encoder
 * appends, then zeros up to the next multiple of 4.
 */
#include "lib/compress/Compression.h"

#include "lib/compress/Encoders.h"

namespace mosak {

std::vector<uint8_t> Compress(CompressionKind kind, std::span<const uint8_t> data)
{
    if (data.size() > kMaxDecompressedSize)
        return {};
    const auto size = uint32_t(data.size());
    // The check above keeps the size within 24 bits, so three bytes hold it, lowest first:
    // 0x012345 is stored as 45 23 01.
    std::vector<uint8_t> out { CompressionHeaderByte(kind), uint8_t(size), uint8_t(size >> 8),
        uint8_t(size >> 16) };
    switch (kind) {
    case CompressionKind::Lz10:
        AppendLzBody(out, data, false);
        break;
    case CompressionKind::Lz11:
        AppendLzBody(out, data, true);
        break;
    case CompressionKind::Rle:
        AppendRleBody(out, data);
        break;
    case CompressionKind::Huff4:
        AppendHuffmanBody(out, data, true);
        break;
    case CompressionKind::Huff8:
        AppendHuffmanBody(out, data, false);
        break;
    }
    out.resize(StreamSpace(uint32_t(out.size())), 0);
    return out;
}

} // namespace mosak
