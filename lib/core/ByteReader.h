#pragma once

#include "lib/core/Bytes.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace mosak {

// A cursor over bytes of outside origin. Every read that would pass the end
// gives nothing and leaves the cursor where it was, so a reader of a hostile
// file can never read a byte it was not given; lengths are checked against
// what is left, never trusted from a field alone.
class ByteReader {
public:
    explicit ByteReader(ByteView bytes)
        : m_bytes(bytes)
    {
    }

    std::optional<uint8_t> U8();
    std::optional<uint16_t> U16Le();
    std::optional<uint32_t> U32Le();
    std::optional<uint32_t> U32Be();
    // The next n bytes.
    std::optional<ByteView> Take(size_t n);
    // The bytes before the next zero byte, which is consumed too; nothing
    // when no zero byte comes before the end.
    std::optional<ByteView> UntilZero();
    // Moves the cursor by n bytes or to an absolute offset; false, and the
    // cursor stays, past the end.
    bool Skip(size_t n);
    bool SeekTo(size_t offset);

    size_t Offset() const { return m_offset; }
    size_t Left() const { return m_bytes.size() - m_offset; }
    bool AtEnd() const { return Left() == 0; }

private:
    ByteView m_bytes;
    size_t m_offset = 0;
};

} // namespace mosak
