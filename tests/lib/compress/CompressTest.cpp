/*
 * Checks Compress from three sides. Generated inputs are compressed and decoded again, by the
 * separate ReferenceDecode and in the main round trip also by the library's own Decompress. Short
 * inputs are compared with exact expected bytes, and LZ and RLE stream sizes with the minimum
 * found by a slow exhaustive search. Random inputs use fixed seeds, so a rerun of the same build
 * sees the same data.
 */
#include "lib/compress/Compression.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace mosak {
namespace {

using ByteList = std::vector<uint8_t>;

// Decoders written here from the formats' description alone, the plain way:
// every block appended to a growing list (a last copy that passes the size
// runs on in the list and the list is cut after), every read checked.
struct Reference {
    ByteList Data;
    // Set when an LZ copy stores distance 0, meaning 1 back. The round trip test demands that Lz10
    // streams never do this.
    bool CopiedFromTheByteJustWritten = false;
};

// Returns nothing for an unknown type byte, a stream that ends early, a copy from before the start
// of the output or a tree child outside its table. Otherwise Data has exactly the size the header
// declares.
std::optional<Reference> ReferenceDecode(const ByteList& s)
{
    if (s.size() < 4)
        return std::nullopt;
    const uint8_t type = s[0];
    // Three bytes, lowest first: 12 01 01 gives 0x010112.
    const size_t size = s[1] | (s[2] << 8) | (s[3] << 16);
    Reference ref;
    ByteList& out = ref.Data;
    size_t at = 4;
    auto next = [&](uint8_t& b) {
        if (at >= s.size())
            return false;
        b = s[at++];
        return true;
    };
    if (type == 0x10 || type == 0x11) {
        while (out.size() < size) {
            uint8_t flags;
            if (!next(flags))
                return std::nullopt;
            // Flags are taken from the top bit down. The size check ends the group early, so the
            // spare flag bits after the last block ask for no further bytes.
            for (int i = 0; i < 8 && out.size() < size; ++i) {
                const bool copy = flags & (0x80 >> i);
                uint8_t b0;
                if (!next(b0))
                    return std::nullopt;
                if (!copy) {
                    out.push_back(b0);
                    continue;
                }
                size_t length;
                size_t disp;
                uint8_t b1, b2, b3;
                if (!next(b1))
                    return std::nullopt;
                if (type == 0x10) {
                    // Length 3 to 18. Bytes 60 02 give length 6 + 3 = 9 and disp 2, which is 3
                    // back, since the stored distance is one less than the real one.
                    length = (b0 >> 4) + 3;
                    disp = (b0 & 15) * 256 + b1;
                } else if (b0 >> 4 >= 2) {
                    // Two-byte form, lengths 3 to 16. High nibbles 0 and 1 are left free to mark
                    // the longer forms below.
                    length = (b0 >> 4) + 1;
                    disp = (b0 & 15) * 256 + b1;
                } else if (b0 >> 4 == 0) {
                    if (!next(b2))
                        return std::nullopt;
                    // Three-byte form: the 8-bit length field starts at 17, where the short form
                    // stops, and reaches 255 + 17 = 272.
                    length = (b0 & 15) * 16 + (b1 >> 4) + 17;
                    disp = (b1 & 15) * 256 + b2;
                } else {
                    if (!next(b2) || !next(b3))
                        return std::nullopt;
                    // Four-byte form: the 16-bit length field starts at 273 and reaches 65535 +
                    // 273 = 0x10110, so 1F FF F0 00 is the longest copy, from 1 back.
                    length = (b0 & 15) * 4096 + b1 * 16 + (b2 >> 4) + 273;
                    disp = (b2 & 15) * 256 + b3;
                }
                if (disp == 0)
                    ref.CopiedFromTheByteJustWritten = true;
                if (disp + 1 > out.size())
                    return std::nullopt;
                // The list grows with each step, so the source moves along with it. A copy longer
                // than its distance rereads bytes it has just written: ABC with length 9 from 3
                // back becomes ABCABCABCABC.
                for (size_t k = 0; k < length; ++k)
                    out.push_back(out[out.size() - disp - 1]);
            }
        }
    } else if (type == 0x30) {
        while (out.size() < size) {
            uint8_t flag, b;
            if (!next(flag))
                return std::nullopt;
            if (flag & 0x80) {
                if (!next(b))
                    return std::nullopt;
                // A run holds 3 to 130 equal bytes: flag 0x87 gives 7 + 3 = 10.
                out.insert(out.end(), (flag & 0x7F) + 3, b);
            } else {
                // The count is stored less one, so flag 0x02 is followed by 3 plain bytes and the
                // most is 128.
                for (int k = 0; k <= (flag & 0x7F); ++k) {
                    if (!next(b))
                        return std::nullopt;
                    out.push_back(b);
                }
            }
        }
    } else if (type == 0x24 || type == 0x28) {
        if (s.size() < 5)
            return std::nullopt;
        const size_t tableStart = 4;
        // The table's first byte gives its length in pairs less one, and that byte is part of the
        // table: 3 means 8 bytes, so the code bits begin at offset 12.
        const size_t tableEnd = tableStart + (s[4] + 1) * 2;
        if (tableEnd > s.size())
            return std::nullopt;
        std::vector<int> bits;
        // Code bits come in 32-bit words stored lowest byte first and read from bit 31 down, so
        // the bytes 00 00 00 B0 begin with the bits 1011.
        for (size_t w = tableEnd; w + 4 <= s.size(); w += 4) {
            const uint32_t word
                = s[w] | (s[w + 1] << 8) | (s[w + 2] << 16) | (uint32_t(s[w + 3]) << 24);
            for (int b = 31; b >= 0; --b)
                bits.push_back((word >> b) & 1);
        }
        std::vector<int> units;
        // A 4-bit unit is half a byte, so twice as many are needed.
        const size_t wanted = type == 0x24 ? size * 2 : size;
        size_t node = tableStart + 1;
        size_t bit = 0;
        while (units.size() < wanted) {
            if (bit >= bits.size())
                return std::nullopt;
            const int direction = bits[bit++];
            const uint8_t value = s[node];
            // Children sit in pairs at even offsets from the table's start. The node's own offset
            // is rounded down to even, then moved on by 2 plus twice its low 6 bits. The root at
            // offset 1 with value 0x80 has its pair at offsets 2 and 3.
            const size_t pairStart
                = (node - tableStart) / 2 * 2 + tableStart + (value & 63) * 2 + 2;
            const size_t child = pairStart + direction;
            if (child >= tableEnd)
                return std::nullopt;
            // Each child has its own leaf flag in the parent: 0x80 for the 0 branch, 0x40 for the
            // 1 branch. A leaf's byte is the unit itself, and the walk restarts at the root.
            const bool leaf = direction == 0 ? (value & 0x80) : (value & 0x40);
            if (leaf) {
                units.push_back(s[child]);
                node = tableStart + 1;
            } else {
                node = child;
            }
        }
        if (type == 0x28) {
            out.assign(units.begin(), units.end());
        } else {
            // The first unit of a pair is the low half: 1 then 0xA gives 0xA1.
            for (size_t u = 0; u < units.size(); u += 2)
                out.push_back(uint8_t(units[u] | (units[u + 1] << 4)));
        }
    } else {
        return std::nullopt;
    }
    // Cuts off what a last copy or run wrote past the declared size.
    out.resize(size);
    return ref;
}

ByteList Random(size_t n, uint32_t seed, int alphabet = 256)
{
    std::mt19937 rng(seed);
    ByteList d(n);
    for (auto& b : d)
        b = uint8_t(rng() % alphabet);
    return d;
}

// Tile-like data: runs, repeats from near and far, and noise.
ByteList Mixed(size_t n, uint32_t seed)
{
    std::mt19937 rng(seed);
    ByteList d;
    while (d.size() < n) {
        // Two of the four values fall to default, so about half the rounds add noise. A round may
        // add nothing, such as a copy while the list is empty; the loop then draws again.
        switch (rng() % 4) {
        case 0:
            d.insert(d.end(), 1 + rng() % 300, uint8_t(rng()));
            break;
        case 1:
            if (!d.empty()) {
                // Reaches up to 5000 back, beyond the 4096 an LZ copy can, so some repeats are out
                // of the window.
                const size_t back = 1 + rng() % std::min<size_t>(d.size(), 5000);
                const size_t length = 1 + rng() % 400;
                for (size_t k = 0; k < length; ++k)
                    d.push_back(d[d.size() - back]);
            }
            break;
        default:
            for (size_t k = rng() % 40; k > 0; --k)
                d.push_back(uint8_t(rng() % 8));
        }
    }
    // The last run or copy can overshoot, so the list is cut to length.
    d.resize(n);
    return d;
}

struct DataCase {
    std::string Name;
    ByteList Data;
};

std::vector<DataCase> DataCases()
{
    std::vector<DataCase> cases = {
        { "empty", {} },
        { "one byte", { 0x5A } },
        { "two bytes", { 1, 1 } },
        { "three equal bytes", { 7, 7, 7 } },
        { "random", Random(5000, 1) },
        { "random of four values", Random(5000, 2, 4) },
        { "random 64 KiB", Random(65536, 3) },
        { "mixed", Mixed(20000, 4) },
        { "mixed 100 KiB", Mixed(100000, 5) },
        { "zeros", ByteList(70000, 0) },
        { "a run of every length",
            [] {
                ByteList d;
                // Runs of 1 to 299 cross the limits of the block forms: 3 and 130 for RLE, 18 for
                // LZ 10h, 16 and 272 for LZ 11h.
                for (int l = 1; l < 300; ++l)
                    d.insert(d.end(), l, uint8_t(l));
                return d;
            }() },
        { "a ramp",
            [] {
                ByteList d;
                for (int i = 0; i < 9000; ++i)
                    d.push_back(uint8_t(i));
                return d;
            }() },
        { "copies from the window's far end",
            [] {
                // The 600 repeated bytes lie exactly 4096 back, the farthest a 12-bit distance
                // stored less one can name.
                ByteList d = Random(4096, 6);
                ByteList again(d.begin(), d.begin() + 600);
                d.insert(d.end(), again.begin(), again.end());
                return d;
            }() },
    };
    // The longest LZ 11h copy, and one byte past it, after one literal.
    for (const size_t run : { size_t(0x10110), size_t(0x10111), size_t(0x10110 * 2 + 5) })
        cases.push_back({ "a literal then " + std::to_string(run) + " equal bytes", [run] {
                             // The different first byte cannot join the run. In a run of 0x10111,
                             // one byte is a literal and the other 0x10110 fit a single LZ 11h
                             // copy.
                             ByteList d(run + 1, 0x78);
                             d[0] = 0x11;
                             return d;
                         }() });
    return cases;
}

TEST(Compress, EveryKindRoundTripsThroughBothDecoders)
{
    const auto cases = DataCases();
    for (const CompressionKind kind : kCompressionKinds) {
        for (const DataCase& c : cases) {
            SCOPED_TRACE(std::string(CompressionKindWord(kind)) + ": " + c.Name);
            const ByteList stream = Compress(kind, c.Data);
            // An ASSERT, since stream[0] is read next. Even empty data must give a header.
            ASSERT_GE(stream.size(), 4u);
            EXPECT_EQ(stream.size() % 4, 0u);
            EXPECT_EQ(stream[0], CompressionHeaderByte(kind));
            const auto reference = ReferenceDecode(stream);
            ASSERT_TRUE(reference.has_value());
            EXPECT_TRUE(reference->Data == c.Data);
            const auto ours = Decompress(stream);
            ASSERT_TRUE(ours.Ok()) << ours.Refusal().Prompt;
            EXPECT_TRUE(ours->Bytes == c.Data);
            // Padded with zeros, less than 4 bytes of it.
            EXPECT_EQ(StreamSpace(ours->CompressedLength), stream.size());
            EXPECT_TRUE(std::all_of(stream.begin() + ours->CompressedLength, stream.end(),
                [](uint8_t b) { return b == 0; }));
            if (kind == CompressionKind::Lz10) {
                EXPECT_FALSE(reference->CopiedFromTheByteJustWritten);
            }
        }
    }
}

TEST(Compress, WorkedExamplesComeOutByteForByte)
{
    const std::string abc = "ABCABCABCABC";
    // Flags 0x10 mark the fourth block as the copy: three literals, then 60 02 for 9 bytes from 3
    // back. That makes 10 bytes, padded to 12.
    EXPECT_EQ(Compress(CompressionKind::Lz10, ByteList(abc.begin(), abc.end())),
        (ByteList { 0x10, 0x0C, 0x00, 0x00, 0x10, 0x41, 0x42, 0x43, 0x60, 0x02, 0x00, 0x00 }));
    EXPECT_EQ(
        Compress(CompressionKind::Rle, ByteList { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'X', 'Y', 'Z' }),
        (ByteList { 0x30, 0x0D, 0x00, 0x00, 0x87, 0x00, 0x02, 0x58, 0x59, 0x5A, 0x00, 0x00 }));
    // The root's 0 branch is the leaf 'f'; its 1 branch leads to the pair 'H', 'u'. The codes are
    // 10, 11, 0, 0, which fill the top of the last byte as 0xB0.
    EXPECT_EQ(Compress(CompressionKind::Huff8, ByteList { 'H', 'u', 'f', 'f' }),
        (ByteList { 0x28, 0x04, 0x00, 0x00, 0x03, 0x80, 0x66, 0xC0, 0x48, 0x75, 0x00, 0x00, 0x00,
            0x00, 0x00, 0xB0 }));
}

TEST(Compress, LzElevenHoldsTheLongestCopyInOneBlock)
{
    // Two literals, then one 4-byte copy of 0x10110 bytes from 1 back.
    ByteList d(0x10112, 0x78);
    d[0] = 0x11;
    EXPECT_EQ(Compress(CompressionKind::Lz11, d),
        (ByteList { 0x11, 0x12, 0x01, 0x01, 0x20, 0x11, 0x78, 0x1F, 0xFF, 0xF0, 0x00, 0x00 }));
    // One byte more takes one literal more, before or after that copy.
    d.push_back(0x78);
    const ByteList longer = Compress(CompressionKind::Lz11, d);
    // The size stays 12: header 4, flags 1, three literals and a 4-byte copy, which takes the
    // place of the one padding byte the shorter stream had.
    ASSERT_EQ(longer.size(), 12u);
    const uint8_t copy[] = { 0x1F, 0xFF, 0xF0, 0x00 };
    EXPECT_NE(
        std::search(longer.begin(), longer.end(), std::begin(copy), std::end(copy)), longer.end());
    EXPECT_TRUE(ReferenceDecode(longer)->Data == d);
}

TEST(Compress, LzSeventySevenCopiesRunsFromTwoBack)
{
    // Four equal bytes: two literals, then a copy of 2 from 2 back is too
    // short; the best is two literals and a copy of 3 from 2 back... of
    // 5 bytes: literals x x, copy 3 from 2 back (disp 1).
    EXPECT_EQ(Compress(CompressionKind::Lz10, ByteList(5, 0x41)),
        (ByteList { 0x10, 0x05, 0x00, 0x00, 0x20, 0x41, 0x41, 0x00, 0x01, 0x00, 0x00, 0x00 }));
}

// The fewest bits an LZ stream's blocks can take, found the slow way: every
// length at every distance. Its flag bytes and padding follow from the bits.
size_t OptimalLzBytes(const ByteList& d, bool lz11)
{
    const size_t n = d.size();
    // best[i] is the fewest bits for the data from i to the end. It is filled from the back
    // because each entry builds on later ones, and best[n] is 0.
    std::vector<size_t> best(n + 1, 0);
    for (size_t i = n; i-- > 0;) {
        // A literal costs its flag bit and 8 data bits.
        best[i] = best[i + 1] + 9;
        // Lz10 starts at distance 2, the same limit the round trip test checks.
        for (size_t dist = lz11 ? 1 : 2; dist <= std::min<size_t>(i, 4096); ++dist) {
            size_t l = 0;
            const size_t most = lz11 ? 0x10110 : 18;
            while (l < most && i + l < n && d[i + l] == d[i + l - dist])
                ++l;
            for (size_t k = 3; k <= l; ++k) {
                // One flag bit plus 2, 3 or 4 bytes, by the length limits of the three LZ 11h
                // forms; Lz10 has the 2-byte form alone.
                const size_t bits = !lz11 || k <= 16 ? 17 : k <= 0x110 ? 25 : 33;
                best[i] = std::min(best[i], best[i + k] + bits);
            }
        }
    }
    // Rounding the bits up to bytes counts one flag byte for each 8 blocks begun. Five equal bytes
    // in Lz10 take 9 + 9 + 17 = 35 bits, so 5 bytes after the header.
    return StreamSpace(uint32_t(4 + (best[0] + 7) / 8));
}

size_t OptimalRleBytes(const ByteList& d)
{
    const size_t n = d.size();
    std::vector<size_t> best(n + 1, 0);
    for (size_t i = n; i-- > 0;) {
        // Always replaced below, as a plain block of one byte fits at every i.
        best[i] = SIZE_MAX;
        for (size_t l = 1; l <= 128 && i + l <= n; ++l)
            best[i] = std::min(best[i], best[i + l] + l + 1);
        for (size_t l = 3; l <= 130 && i + l <= n; ++l) {
            // Once one length holds a different byte, every longer one does too.
            if (!std::all_of(
                    d.begin() + i, d.begin() + i + l, [&](uint8_t b) { return b == d[i]; }))
                break;
            best[i] = std::min(best[i], best[i + l] + 2);
        }
    }
    return StreamSpace(uint32_t(4 + best[0]));
}

TEST(Compress, LzAndRleStreamsAreTheShortestTheirKindsHold)
{
    std::vector<ByteList> inputs;
    for (uint32_t seed = 0; seed < 12; ++seed)
        inputs.push_back(Mixed(600 + seed * 150, 100 + seed));
    inputs.push_back(Random(1500, 7, 3));
    inputs.push_back(ByteList(1000, 9));
    for (size_t i = 0; i < inputs.size(); ++i) {
        SCOPED_TRACE("input " + std::to_string(i));
        const ByteList& d = inputs[i];
        // Both sizes include the padding to a multiple of 4.
        EXPECT_EQ(Compress(CompressionKind::Lz10, d).size(), OptimalLzBytes(d, false));
        EXPECT_EQ(Compress(CompressionKind::Lz11, d).size(), OptimalLzBytes(d, true));
        EXPECT_EQ(Compress(CompressionKind::Rle, d).size(), OptimalRleBytes(d));
    }
}

// A node has only 6 bits for the way to its children, so their pair starts at most 128 bytes past
// the node's own even offset. Wide trees therefore need their pairs laid out with care, and a bad
// layout shows up as a failed or wrong decode.
TEST(Compress, HuffmanTreesOfEveryWidthFitTheirOffsets)
{
    // Every count of units in use, once evenly (up to the uniform tree of
    // all 256) and once with skewed counts (deep trees).
    for (int symbols = 1; symbols <= 256; ++symbols) {
        SCOPED_TRACE(std::to_string(symbols) + " units");
        ByteList even;
        ByteList skewed;
        for (int round = 0; round < 3; ++round)
            for (int u = 0; u < symbols; ++u)
                even.push_back(uint8_t(u));
        // Counts vary widely: unit 7 appears 1 + 49 + 300 = 350 times, unit 8 only 1 + 64 = 65
        // times.
        for (int u = 0; u < symbols; ++u)
            skewed.insert(skewed.end(), 1 + (u * u) % 97 + (u % 7 == 0 ? 300 : 0), uint8_t(u));
        for (const ByteList* d : { &even, &skewed }) {
            for (const CompressionKind kind : { CompressionKind::Huff8, CompressionKind::Huff4 }) {
                const ByteList stream = Compress(kind, *d);
                const auto reference = ReferenceDecode(stream);
                ASSERT_TRUE(reference.has_value());
                EXPECT_TRUE(reference->Data == *d);
            }
        }
    }
}

TEST(Compress, TheUniformTreeGivesEveryByteEightBits)
{
    ByteList d;
    for (int u = 0; u < 256; ++u)
        d.push_back(uint8_t(u));
    const ByteList stream = Compress(CompressionKind::Huff8, d);
    // Header 4; table 512, being its length byte, 255 inner nodes and 256 leaves; then 256 codes
    // of 8 bits. The length byte is 512 / 2 - 1 = 255.
    ASSERT_EQ(stream.size(), 4u + 512 + 256);
    EXPECT_EQ(stream[4], 255);
    const auto reference = ReferenceDecode(stream);
    ASSERT_TRUE(reference.has_value());
    EXPECT_TRUE(reference->Data == d);
}

TEST(Compress, HuffmanTreesOfRandomCountsFitTheirOffsets)
{
    std::mt19937 rng(11);
    for (int trial = 0; trial < 300; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        ByteList d;
        const int symbols = 1 + int(rng() % 256);
        for (int u = 0; u < symbols; ++u) {
            // Three count patterns in turn: 1 to 50, powers of two from 1 to 2048, and mostly 1 to
            // 3 with about a quarter drawn from 1 to 2000.
            const int shape = trial % 3;
            const uint32_t count = shape == 0 ? 1 + rng() % 50
                : shape == 1                  ? 1u << (rng() % 12)
                                              : 1 + (rng() % 4 == 0 ? rng() % 2000 : rng() % 3);
            // The byte is drawn at random and may repeat, so symbols is an upper limit on the
            // distinct units.
            d.insert(d.end(), count, uint8_t(rng()));
        }
        std::shuffle(d.begin(), d.end(), rng);
        const ByteList stream = Compress(CompressionKind::Huff8, d);
        const auto reference = ReferenceDecode(stream);
        ASSERT_TRUE(reference.has_value());
        EXPECT_TRUE(reference->Data == d);
    }
}

TEST(Compress, DataLongerThanAStreamCanDeclareIsRefused)
{
    const ByteList tooLong(kMaxDecompressedSize + 1, 0);
    // An empty result can only mean refusal, since even empty data gives a header of 4 bytes.
    for (const CompressionKind kind : kCompressionKinds)
        EXPECT_TRUE(Compress(kind, tooLong).empty()) << CompressionKindWord(kind);
}

} // namespace
} // namespace mosak
