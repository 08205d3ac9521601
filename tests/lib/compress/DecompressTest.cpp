/*
 * Feeds Decompress and CheckCompressed small hand-built streams and compares what they return with
 * byte lists, lengths and refusals written out beside them. One table of good streams serves three
 * tests: one decodes each stream, one puts other bytes after its end, and one cuts it at each
 * shorter length. A second table pairs damaged streams with the refusal that both calls must give.
 * The tests keep no state between them, so a new format case needs only a new row, and good rows
 * must state exactly how many bytes the decoder uses.
 */
#include "lib/compress/Compression.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mosak {
namespace {

using ByteList = std::vector<uint8_t>;

ByteList Text(const std::string& s)
{
    // The string's range stops before its terminating zero, so Text("Huff") is 4 bytes, the size
    // its stream's header declares.
    return ByteList(s.begin(), s.end());
}

// The facts file's worked examples, and streams built by hand after the
// formats' description.
struct ExampleCase {
    const char* Name;
    ByteList Stream;
    CompressionKind Kind;
    ByteList Data;
    // Counts the bytes the decoder uses, header included and padding left out. The first example
    // has 12 bytes but uses 10: 4 of header, 1 of flags, 3 literals and a 2-byte copy.
    uint32_t CompressedLength;
};

std::vector<ExampleCase> Examples()
{
    // 13 bytes, the 0Dh of the header: 87h gives a run of 7 + 3 = 10 zeros, then 02h announces 2 +
    // 1 = 3 literals.
    const ByteList tenZerosXyz { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'X', 'Y', 'Z' };
    // Bytes 1 to 3 of each stream are the decoded size, low byte first. In the first example the
    // flags 10h mean three literals, then a copy; 60h 02h copies 6 + 3 = 9 bytes from 2 + 1 = 3
    // back, which makes 12.
    return {
        { "lz77 ABCABCABCABC",
            { 0x10, 0x0C, 0x00, 0x00, 0x10, 0x41, 0x42, 0x43, 0x60, 0x02, 0x00, 0x00 },
            CompressionKind::Lz10, Text("ABCABCABCABC"), 10 },
        // A literal, then an 18-byte copy of which 4 bytes are needed.
        { "lz77 last copy passes the size", { 0x10, 0x05, 0x00, 0x00, 0x40, 0x41, 0xF0, 0x00 },
            CompressionKind::Lz10, ByteList(5, 0x41), 8 },
        { "rle ten zeros then XYZ",
            { 0x30, 0x0D, 0x00, 0x00, 0x87, 0x00, 0x02, 0x58, 0x59, 0x5A, 0x00, 0x00 },
            CompressionKind::Rle, tenZerosXyz, 10 },
        { "huffman 8-bit Huff",
            { 0x28, 0x04, 0x00, 0x00, 0x03, 0x80, 0x66, 0xC0, 0x48, 0x75, 0x00, 0x00, 0x00, 0x00,
                0x00, 0xB0 },
            CompressionKind::Huff8, Text("Huff"), 16 },
        // LZ 11h, one of each copy form: "ab", then a 2-byte copy (n = 3:
        // 4 bytes, 2 back), a 3-byte copy (20 bytes, 2 back) and a 4-byte
        // copy (0x111 bytes, 1 back).
        { "lz11 three copy forms",
            { 0x11, 0x2B, 0x01, 0x00, 0x38, 'a', 'b', 0x30, 0x01, 0x00, 0x30, 0x01, 0x10, 0x00,
                0x00, 0x00 },
            CompressionKind::Lz11,
            [] {
                // The two literals and the 4-byte copy. Both this copy and the next read bytes
                // they have themselves just written, as they reach only 2 back.
                ByteList d = Text("ababab");
                for (int i = 0; i < 20; ++i)
                    d.push_back(i % 2 ? 'b' : 'a');
                // The 20 bytes before end in 'b' (i = 19 is odd), so a copy from 1 back repeats
                // 'b'. In all 6 + 20 + 273 = 299 bytes, the 012Bh of the header.
                d.insert(d.end(), 0x111, 'b');
                return d;
            }(),
            16 },
        // Huffman 4-bit, the nibbles 1, 2, 1, 1 (bytes 21h 11h): root `00`
        // with both children inner (k = 0: at 2 and 3), node 2 = `C1`
        // (children 6, 7: data 1 and 2), node 3 = `C2` (children 8, 9 hold
        // data 3 and 4, unused); codes 1 = 00, 2 = 01.
        { "huffman 4-bit nibbles",
            { 0x24, 0x02, 0x00, 0x00, 0x05, 0x00, 0xC1, 0xC2, 0x00, 0x00, 0x01, 0x02, 0x03, 0x04,
                0x00, 0x00, 0x00, 0x00, 0x00, 0x10 },
            CompressionKind::Huff4, { 0x21, 0x11 }, 20 },
    };
}

TEST(Decompress, WorkedExamplesDecodeByteForByte)
{
    for (const ExampleCase& c : Examples()) {
        SCOPED_TRACE(c.Name);
        const auto result = Decompress(c.Stream);
        // An assertion, not an expectation, because the lines below read the result, which holds
        // no data after a refusal.
        ASSERT_TRUE(result.Ok()) << result.Refusal().Prompt;
        EXPECT_EQ(result->Kind, c.Kind);
        EXPECT_EQ(result->Bytes, c.Data);
        EXPECT_EQ(result->CompressedLength, c.CompressedLength);
        // CheckCompressed is held to the same expected values, so the two cannot come to disagree
        // on these streams unnoticed.
        const auto extent = CheckCompressed(c.Stream);
        ASSERT_TRUE(extent.Ok());
        EXPECT_EQ(extent->Kind, c.Kind);
        EXPECT_EQ(extent->DecompressedSize, c.Data.size());
        EXPECT_EQ(extent->CompressedLength, c.CompressedLength);
    }
}

TEST(Decompress, ReadsNothingPastTheLastBlock)
{
    // Whatever follows the stream does not change what it decodes to.
    for (const ExampleCase& c : Examples()) {
        SCOPED_TRACE(c.Name);
        // Drops the padding after the used bytes, so a decoder that needs even one byte more
        // refuses here.
        ByteList stream(c.Stream.begin(), c.Stream.begin() + c.CompressedLength);
        const auto alone = Decompress(stream);
        ASSERT_TRUE(alone.Ok()) << alone.Refusal().Prompt;
        EXPECT_EQ(alone->Bytes, c.Data);
        // The new bytes are FFh where the padding was zero: a read past the end would now bring in
        // different data.
        stream.insert(stream.end(), 64, 0xFF);
        EXPECT_EQ(Decompress(stream)->Bytes, c.Data);
    }
}

TEST(Decompress, EveryCutOfAStreamIsRefusedAsCutShort)
{
    for (const ExampleCase& c : Examples()) {
        // Starts at 1, since the empty stream has its own row among the refusals, and stops one
        // short of CompressedLength, where the stream is whole.
        for (uint32_t length = 1; length < c.CompressedLength; ++length) {
            SCOPED_TRACE(std::string(c.Name) + ", " + std::to_string(length) + " bytes");
            const ByteList cut(c.Stream.begin(), c.Stream.begin() + length);
            const auto result = Decompress(cut);
            ASSERT_FALSE(result.Ok());
            EXPECT_EQ(result.Refusal(), CompressedCutShortMessage());
            EXPECT_EQ(CheckCompressed(cut).Refusal(), CompressedCutShortMessage());
        }
    }
}

struct RefusalCase {
    const char* Name;
    ByteList Stream;
    UserMessage Refusal;
};

TEST(Decompress, RefusesSayingWhy)
{
    // Several rows are good streams with one thing changed. "huffman bits run out" is the "Huff"
    // stream with its size raised from 4 to 64: its single 32-bit unit cannot hold 64 codes. In
    // "lz77 copy before the start", 50h 01h reaches 2 back when one byte has been written.
    const RefusalCase cases[] = {
        { "nothing", {}, CompressedCutShortMessage() },
        { "a byte naming no kind", { 0x20, 0x04, 0x00, 0x00, 0x00 }, UnknownCompressionMessage() },
        { "the difference filter", { 0x81, 0x04, 0x00, 0x00 }, UnknownCompressionMessage() },
        { "a lone header byte", { 0x10 }, CompressedCutShortMessage() },
        // The stream ends before its data does: no flag byte for the rest.
        { "lz77 without its end", { 0x10, 0x20, 0x00, 0x00, 0x00, 0x41, 0x42 },
            CompressedCutShortMessage() },
        { "lz77 copy before the start", { 0x10, 0x08, 0x00, 0x00, 0x40, 0x41, 0x50, 0x01 },
            CompressedCopyBeforeStartMessage() },
        { "lz77 copy first", { 0x10, 0x03, 0x00, 0x00, 0x80, 0x00, 0x00 },
            CompressedCopyBeforeStartMessage() },
        { "lz77 half a copy", { 0x10, 0x08, 0x00, 0x00, 0x40, 0x41, 0x50 },
            CompressedCutShortMessage() },
        { "lz11 copy before the start",
            { 0x11, 0x30, 0x00, 0x00, 0x40, 0x41, 0x10, 0x00, 0x00, 0x01 },
            CompressedCopyBeforeStartMessage() },
        { "lz11 three-byte copy cut", { 0x11, 0x30, 0x00, 0x00, 0x40, 0x41, 0x00, 0x00 },
            CompressedCutShortMessage() },
        { "lz11 four-byte copy cut", { 0x11, 0x30, 0x00, 0x00, 0x40, 0x41, 0x10, 0x00, 0x00 },
            CompressedCutShortMessage() },
        { "rle literals cut", { 0x30, 0x08, 0x00, 0x00, 0x07, 0x01, 0x02, 0x03 },
            CompressedCutShortMessage() },
        { "rle run without its byte", { 0x30, 0x08, 0x00, 0x00, 0x85 },
            CompressedCutShortMessage() },
        { "huffman table cut", { 0x28, 0x04, 0x00, 0x00, 0x03, 0x80, 0x66 },
            CompressedCutShortMessage() },
        { "huffman bits run out",
            { 0x28, 0x40, 0x00, 0x00, 0x03, 0x80, 0x66, 0xC0, 0x48, 0x75, 0x00, 0x00, 0x00, 0x00,
                0x00, 0xB0 },
            CompressedCutShortMessage() },
        // Root offset 1: children at 4 and 5, past a table of 4 bytes.
        { "huffman child outside the tree",
            { 0x28, 0x04, 0x00, 0x00, 0x01, 0xC1, 0x41, 0x42, 0x00, 0x00, 0x00, 0x00 },
            CompressedNodeOutsideTreeMessage() },
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto result = Decompress(c.Stream);
        ASSERT_FALSE(result.Ok());
        EXPECT_EQ(result.Refusal(), c.Refusal);
        const auto extent = CheckCompressed(c.Stream);
        ASSERT_FALSE(extent.Ok());
        EXPECT_EQ(extent.Refusal(), c.Refusal);
    }
}

TEST(Decompress, RefusalsAreShortPromptsUnderOneTitle)
{
    for (const UserMessage& m : { UnknownCompressionMessage(), CompressedCutShortMessage(),
             CompressedCopyBeforeStartMessage(), CompressedNodeOutsideTreeMessage() }) {
        EXPECT_EQ(m.Title, "Compressed data not read");
        EXPECT_EQ(m.Flags, kMbStop);
        EXPECT_FALSE(m.Prompt.empty());
    }
}

TEST(Decompress, ADeclaredSizeOfNothingIsJustTheHeader)
{
    const ByteList lz { 0x10, 0x00, 0x00, 0x00 };
    const auto result = Decompress(lz);
    ASSERT_TRUE(result.Ok());
    EXPECT_TRUE(result->Bytes.empty());
    // The header alone is used: with no bytes to produce, no flag byte is asked for.
    EXPECT_EQ(result->CompressedLength, 4u);
}

TEST(Decompress, AHugeDeclaredSizeWithFewBytesIsRefusedAsCutShort)
{
    // 16 MiB less one declared, a run of 130 bytes given.
    const ByteList stream { 0x30, 0xFF, 0xFF, 0xFF, 0xFF, 0x00 };
    // The size itself is within the format's 24 bits, so the refusal has to come from the data
    // running out after the run.
    EXPECT_EQ(Decompress(stream).Refusal(), CompressedCutShortMessage());
}

} // namespace
} // namespace mosak
