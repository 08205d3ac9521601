/*
 * Checks that each compression kind maps to its header byte, word and title, that byte and word
 * map back to the same kind, and that other values are rejected.
 */
#include "lib/compress/Compression.h"

#include <gtest/gtest.h>

namespace mosak {
namespace {

struct KindCase {
    CompressionKind Kind;
    uint8_t HeaderByte;
    const char* Word;
    const char* Title;
};

const KindCase kKinds[] = {
    { CompressionKind::Lz10, 0x10, "lz10", "LZ77" },
    { CompressionKind::Lz11, 0x11, "lz11", "LZ 11h" },
    { CompressionKind::Rle, 0x30, "rle", "RLE" },
    { CompressionKind::Huff4, 0x24, "huff4", "Huffman 4-bit" },
    { CompressionKind::Huff8, 0x28, "huff8", "Huffman 8-bit" },
};

TEST(CompressionKinds, EachKindHasItsHeaderByteWordAndTitle)
{
    for (const KindCase& c : kKinds) {
        SCOPED_TRACE(c.Word);
        EXPECT_EQ(CompressionHeaderByte(c.Kind), c.HeaderByte);
        EXPECT_EQ(CompressionKindOfHeader(c.HeaderByte), c.Kind);
        EXPECT_EQ(CompressionKindWord(c.Kind), c.Word);
        EXPECT_EQ(CompressionKindFromWord(c.Word), c.Kind);
        EXPECT_EQ(CompressionKindTitle(c.Kind), c.Title);
    }
}

TEST(CompressionKinds, OtherBytesAndWordsNameNoKind)
{
    // Tries all 256 bytes. With the five matches proved above, a count of 5 leaves no room for
    // another.
    int named = 0;
    for (int b = 0; b < 256; ++b)
        named += CompressionKindOfHeader(uint8_t(b)).has_value();
    EXPECT_EQ(named, 5);
    // Near misses: words must match whole, with case and trailing space counting.
    for (const char* word : { "", "lz", "LZ10", "huff", "lz10 ", "rle8" })
        EXPECT_FALSE(CompressionKindFromWord(word).has_value()) << word;
}

} // namespace
} // namespace mosak
