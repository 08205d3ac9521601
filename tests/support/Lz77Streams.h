#pragma once

// LZ77 (type 10h) streams for tests, made and read here after the public
// GBA/DS technical reference's description of the BIOS routine, never by the
// project's own codecs: a header word (10h, then the decompressed size in
// bytes 1 to 3), then groups of a flag byte and eight blocks, most
// significant flag bit first; a clear bit is one literal byte, a set bit a
// copy of (b0 >> 4) + 3 bytes from ((b0 & 0x0F) << 8 | b1) + 1 bytes back.

#include <cstdint>
#include <optional>
#include <vector>

namespace mosak::testing {

using StreamBytes = std::vector<uint8_t>;

// The stream of data as literals only, padded with zeros to 4 bytes.
inline StreamBytes Lz77OfLiterals(const StreamBytes& data)
{
    const auto size = static_cast<uint32_t>(data.size());
    StreamBytes stream = { 0x10, static_cast<uint8_t>(size), static_cast<uint8_t>(size >> 8),
        static_cast<uint8_t>(size >> 16) };
    for (size_t i = 0; i < data.size(); ++i) {
        if (i % 8 == 0)
            stream.push_back(0x00);
        stream.push_back(data[i]);
    }
    while (stream.size() % 4 != 0)
        stream.push_back(0);
    return stream;
}

// The stream of size bytes of one value: two literals, then copies of 18
// bytes from 2 back (the last one shorter, or literals for the last one or
// two bytes), padded to 4 bytes. size >= 2.
inline StreamBytes Lz77OfRun(uint8_t value, uint32_t size)
{
    std::vector<StreamBytes> blocks = { { value }, { value } };
    for (uint32_t left = size - 2; left > 0;) {
        const uint32_t length = left < 3 ? 1 : (left > 18 ? 18 : left);
        if (length == 1)
            blocks.push_back({ value });
        else
            blocks.push_back({ static_cast<uint8_t>((length - 3) << 4), 0x01 });
        left -= length;
    }
    StreamBytes stream = { 0x10, static_cast<uint8_t>(size), static_cast<uint8_t>(size >> 8),
        static_cast<uint8_t>(size >> 16) };
    for (size_t i = 0; i < blocks.size(); ++i) {
        if (i % 8 == 0) {
            uint8_t flags = 0;
            for (size_t k = i; k < blocks.size() && k < i + 8; ++k)
                if (blocks[k].size() == 2)
                    flags |= static_cast<uint8_t>(0x80 >> (k - i));
            stream.push_back(flags);
        }
        stream.insert(stream.end(), blocks[i].begin(), blocks[i].end());
    }
    while (stream.size() % 4 != 0)
        stream.push_back(0);
    return stream;
}

// The data of the LZ77 stream at the start of bytes; nothing when it is not
// one or is cut short. used gets the bytes the blocks took, header included.
inline std::optional<StreamBytes> DecodeLz77(const StreamBytes& bytes, size_t* used = nullptr)
{
    if (bytes.size() < 4 || bytes[0] != 0x10)
        return std::nullopt;
    const size_t size = bytes[1] | (size_t { bytes[2] } << 8) | (size_t { bytes[3] } << 16);
    StreamBytes out;
    size_t at = 4;
    while (out.size() < size) {
        if (at >= bytes.size())
            return std::nullopt;
        const uint8_t flags = bytes[at++];
        for (int bit = 7; bit >= 0 && out.size() < size; --bit) {
            if ((flags >> bit) & 1) {
                if (at + 1 >= bytes.size())
                    return std::nullopt;
                const size_t length = (bytes[at] >> 4) + 3;
                const size_t back = (((bytes[at] & 0x0F) << 8) | bytes[at + 1]) + 1;
                at += 2;
                if (back > out.size())
                    return std::nullopt;
                for (size_t k = 0; k < length; ++k)
                    out.push_back(out[out.size() - back]);
            } else {
                if (at >= bytes.size())
                    return std::nullopt;
                out.push_back(bytes[at++]);
            }
        }
    }
    out.resize(size);
    if (used)
        *used = at;
    return out;
}

} // namespace mosak::testing
