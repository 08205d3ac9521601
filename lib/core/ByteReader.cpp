/*
 * Decodes integers of fixed width and zero-terminated runs from a byte view. The integer readers
 * get their bytes through Take, so its one length check covers them all, and m_offset never
 * exceeds the size, which keeps Left() from wrapping below zero.
 */
#include "lib/core/ByteReader.h"

#include <algorithm>

namespace mosak {

std::optional<uint8_t> ByteReader::U8()
{
    const auto bytes = Take(1);
    return bytes ? std::optional<uint8_t>((*bytes)[0]) : std::nullopt;
}

std::optional<uint16_t> ByteReader::U16Le()
{
    const auto bytes = Take(2);
    if (!bytes)
        return std::nullopt;
    return static_cast<uint16_t>((*bytes)[0] | ((*bytes)[1] << 8));
}

std::optional<uint32_t> ByteReader::U32Le()
{
    const auto bytes = Take(4);
    if (!bytes)
        return std::nullopt;
    const ByteView b = *bytes;
    // Each byte is widened to unsigned 32 bits first; shifted as a plain int, a top byte of 0x80
    // or more would reach the sign bit.
    return uint32_t { b[0] } | (uint32_t { b[1] } << 8) | (uint32_t { b[2] } << 16)
        | (uint32_t { b[3] } << 24);
}

std::optional<uint32_t> ByteReader::U32Be()
{
    const auto bytes = Take(4);
    if (!bytes)
        return std::nullopt;
    const ByteView b = *bytes;
    return (uint32_t { b[0] } << 24) | (uint32_t { b[1] } << 16) | (uint32_t { b[2] } << 8)
        | uint32_t { b[3] };
}

std::optional<ByteView> ByteReader::Take(size_t n)
{
    // Comparing with Left() avoids the sum m_offset + n, which could wrap for a huge n.
    if (n > Left())
        return std::nullopt;
    const ByteView taken = m_bytes.subspan(m_offset, n);
    m_offset += n;
    return taken;
}

std::optional<ByteView> ByteReader::UntilZero()
{
    const ByteView rest = m_bytes.subspan(m_offset);
    const auto zero = std::find(rest.begin(), rest.end(), uint8_t { 0 });
    if (zero == rest.end())
        return std::nullopt;
    const size_t length = static_cast<size_t>(zero - rest.begin());
    // The extra 1 steps over the zero: for 41 42 00 the result has 2 bytes and the cursor moves 3.
    m_offset += length + 1;
    return rest.first(length);
}

bool ByteReader::Skip(size_t n)
{
    if (n > Left())
        return false;
    m_offset += n;
    return true;
}

bool ByteReader::SeekTo(size_t offset)
{
    // An offset equal to the size is accepted and leaves the reader at its end.
    if (offset > m_bytes.size())
        return false;
    m_offset = offset;
    return true;
}

} // namespace mosak
