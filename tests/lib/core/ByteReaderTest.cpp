/*
 * Checks a reader that moves one cursor over a run of bytes and takes integers, spans and
 * zero-terminated text from it. A read that cannot be met in full gives nothing and leaves the
 * cursor in place, so a shorter read can still follow. The tests use fresh readers, mostly over
 * one constant sample.
 */
#include "lib/core/ByteReader.h"

#include <gtest/gtest.h>

namespace mosak {
namespace {

const Bytes kSample = { 0x01, 0x02, 0x03, 0x04, 'a', 'b', 0x00, 0xFF };

TEST(ByteReader, ReadsLittleAndBigEndianValuesInOrder)
{
    ByteReader reader(kSample);
    EXPECT_EQ(reader.U16Le(), 0x0201);
    EXPECT_EQ(reader.Offset(), 2u);
    ByteReader again(kSample);
    EXPECT_EQ(again.U32Le(), 0x04030201u);
    ByteReader big(kSample);
    EXPECT_EQ(big.U32Be(), 0x01020304u);
    EXPECT_EQ(big.U8(), 'a');
    EXPECT_EQ(big.Left(), 3u);
}

TEST(ByteReader, AReadPastTheEndGivesNothingAndLeavesTheCursor)
{
    ByteReader reader(kSample);
    // Two bytes remain, 00 and FF: too few for the next three reads, but enough for U16Le.
    ASSERT_TRUE(reader.Skip(6));
    EXPECT_FALSE(reader.U32Le());
    EXPECT_FALSE(reader.U32Be());
    EXPECT_FALSE(reader.Take(3));
    EXPECT_EQ(reader.Offset(), 6u);
    EXPECT_EQ(reader.U16Le(), 0xFF00);
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_FALSE(reader.U8());
    EXPECT_FALSE(reader.Skip(1));
    EXPECT_FALSE(reader.SeekTo(9));
    // Offset 8 is the end itself and a valid position; 9 is not.
    EXPECT_TRUE(reader.SeekTo(8));
    EXPECT_TRUE(reader.Take(0));
    // A length far beyond what is there cannot wrap around.
    EXPECT_FALSE(ByteReader(kSample).Take(SIZE_MAX));
}

TEST(ByteReader, UntilZeroTakesTheTextAndItsTerminator)
{
    ByteReader reader(kSample);
    ASSERT_TRUE(reader.Skip(4));
    const auto text = reader.UntilZero();
    ASSERT_TRUE(text);
    EXPECT_EQ(std::string(text->begin(), text->end()), "ab");
    EXPECT_EQ(reader.Offset(), 7u);
    // No terminator before the end: nothing, and the cursor stays.
    EXPECT_FALSE(reader.UntilZero());
    EXPECT_EQ(reader.Offset(), 7u);
    ByteReader empty(ByteView {});
    EXPECT_FALSE(empty.UntilZero());
    EXPECT_FALSE(empty.U8());
}

} // namespace
} // namespace mosak
