#include "lib/compress/Compression.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace mosak {
namespace {

using ByteList = std::vector<uint8_t>;

ByteList Tiles(size_t n, uint32_t seed)
{
    std::mt19937 rng(seed);
    ByteList d(n);
    for (size_t i = 0; i < n; ++i)
        d[i] = (i / 7) % 5 == 0 ? uint8_t(rng() % 4) : uint8_t(i / 64);
    return d;
}

// Random bytes whose every fourth byte is zero, so that every header byte
// in them declares less than 64 KiB: many candidates, all cheap to check the
// slow way.
ByteList Filler(size_t n, uint32_t seed)
{
    std::mt19937 rng(seed);
    ByteList d(n);
    for (size_t i = 0; i < n; ++i)
        d[i] = i % 4 == 3 ? 0 : uint8_t(rng());
    return d;
}

void Plant(ByteList& file, size_t at, const ByteList& stream)
{
    std::copy(stream.begin(), stream.end(), file.begin() + std::ptrdiff_t(at));
}

// The tree of the Huffman stream at the start of s as a compressor writes
// one, followed the plain way: each child inside the table, no node reached
// twice, the units of the leaves all different (a tree of two leaves may
// repeat its unit), 4-bit units below 16, and a table of two bytes a leaf, or
// two more where padding brings the bit stream to a word.
bool WrittenTree(std::span<const uint8_t> s)
{
    const bool fourBit = s[0] == 0x24;
    const size_t tableBytes = (size_t(s[4]) + 1) * 2;
    if (s.size() < 4 + tableBytes)
        return false;
    std::vector<int> visits(tableBytes, 0);
    std::vector<int> units;
    bool ok = true;
    const auto walk = [&](auto& self, size_t node) -> void {
        const uint8_t b = s[4 + node];
        for (int bit = 0; bit < 2 && ok; ++bit) {
            const size_t child = (node / 2) * 2 + 2 * (b & 0x3F) + 2 + size_t(bit);
            if (child >= tableBytes || ++visits[child] > 1) {
                ok = false;
                return;
            }
            const bool leaf = bit == 0 ? (b & 0x80) != 0 : (b & 0x40) != 0;
            if (leaf)
                units.push_back(s[4 + child]);
            else
                self(self, child);
        }
    };
    walk(walk, 1);
    if (!ok)
        return false;
    if (fourBit && std::any_of(units.begin(), units.end(), [](int u) { return u >= 16; }))
        return false;
    if (tableBytes != 2 * units.size() && tableBytes != 2 * units.size() + 2)
        return false;
    std::vector<int> sorted = units;
    std::sort(sorted.begin(), sorted.end());
    return units.size() == 2 || std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end();
}

// Every stream the scan should find, the slow way: Decompress at every
// aligned offset, Huffman streams with a tree as a compressor writes it.
std::vector<FoundStream> SlowScan(const ByteList& file, size_t firstAligned, int64_t base,
    std::span<const CompressionKind> kinds, uint32_t minimumSize)
{
    std::vector<FoundStream> found;
    for (size_t at = firstAligned; at + 4 <= file.size(); at += 4) {
        const auto result = Decompress(std::span(file).subspan(at));
        if (!result || result->Bytes.size() < minimumSize
            || std::find(kinds.begin(), kinds.end(), result->Kind) == kinds.end())
            continue;
        const bool huffman
            = result->Kind == CompressionKind::Huff4 || result->Kind == CompressionKind::Huff8;
        if (huffman && !WrittenTree(std::span(file).subspan(at)))
            continue;
        found.push_back({ base + int64_t(at), result->Kind, uint32_t(result->Bytes.size()),
            result->CompressedLength });
    }
    return found;
}

bool Same(const FoundStream& a, const FoundStream& b)
{
    return a.Offset == b.Offset && a.Kind == b.Kind && a.DecompressedSize == b.DecompressedSize
        && a.CompressedLength == b.CompressedLength;
}

class RecordedProgress : public Progress {
public:
    explicit RecordedProgress(int stopAt = -1)
        : m_stopAt(stopAt)
    {
    }
    bool Report(int64_t done, int64_t total) override
    {
        Done.push_back(done);
        Totals.push_back(total);
        return int(Done.size()) != m_stopAt;
    }
    std::vector<int64_t> Done;
    std::vector<int64_t> Totals;

private:
    int m_stopAt;
};

struct ScanFile {
    ByteList Bytes;
    std::vector<size_t> Planted;
};

ScanFile MakeScanFile()
{
    ScanFile f { Filler(256 * 1024, 3), {} };
    size_t at = 1000;
    uint32_t seed = 0;
    for (const CompressionKind kind : kCompressionKinds) {
        for (const size_t size : { size_t(512), size_t(1000), size_t(4096) }) {
            const ByteList data = Tiles(size, ++seed);
            Plant(f.Bytes, at, Compress(kind, data));
            f.Planted.push_back(at);
            at += 9000;
        }
    }
    return f;
}

TEST(FindCompressedStreams, FindsWhatDecompressAcceptsAtEveryAlignedOffset)
{
    const ScanFile f = MakeScanFile();
    NoProgress none;
    const auto found = FindCompressedStreams(f.Bytes, 0, kCompressionKinds, 32, 32, none);
    const auto slow = SlowScan(f.Bytes, 0, 0, kCompressionKinds, 32);
    ASSERT_EQ(found.size(), slow.size());
    for (const FoundStream& s : slow)
        EXPECT_TRUE(std::any_of(
            found.begin(), found.end(), [&](const FoundStream& g) { return Same(g, s); }))
            << "missing the stream at " << s.Offset;
    for (const size_t at : f.Planted)
        EXPECT_TRUE(std::any_of(found.begin(), found.end(),
            [&](const FoundStream& g) { return g.Offset == int64_t(at); }))
            << "missing the planted stream at " << at;
}

// Random bytes hold Huffman streams that decode; a tree no compressor writes
// (a unit in two leaves, a node reached twice) is not listed, and every tree
// ours writes is.
TEST(FindCompressedStreams, KeepsHuffmanStreamsWhoseTreeACompressorWrites)
{
    // 8-bit: the root's two children are inner nodes (C0h with its leaves at
    // 4 and 5, C1h with its leaves at 6 and 7), the four leaves hold 41h, 42h,
    // 41h, 43h: every two bits a unit, 16 units.
    const ByteList twiceA = { 0x28, 0x10, 0x00, 0x00, 0x03, 0x00, 0xC0, 0xC1, 0x41, 0x42, 0x41,
        0x43, 0x1B, 0x1B, 0x1B, 0x1B };
    ASSERT_TRUE(Decompress(twiceA).Ok());
    ByteList fixedA = twiceA;
    fixedA[10] = 0x44;
    ASSERT_TRUE(Decompress(fixedA).Ok());
    NoProgress none;
    EXPECT_FALSE(HuffmanTreeAsWritten(twiceA));
    EXPECT_TRUE(FindCompressedStreams(twiceA, 0, kCompressionKinds, 1, 1, none).empty());
    EXPECT_TRUE(HuffmanTreeAsWritten(fixedA));
    EXPECT_EQ(FindCompressedStreams(fixedA, 0, kCompressionKinds, 1, 1, none).size(), 1u);
    // Every width of tree our compressor writes, both kinds.
    std::mt19937 rng(11);
    for (int symbols = 1; symbols <= 256; ++symbols) {
        ByteList data(600);
        for (uint8_t& b : data)
            b = uint8_t(rng() % unsigned(symbols));
        for (const CompressionKind kind : { CompressionKind::Huff4, CompressionKind::Huff8 }) {
            ByteList d = data;
            if (kind == CompressionKind::Huff4)
                for (uint8_t& b : d)
                    b = uint8_t(b % 16 | (b % 7) << 4);
            const ByteList stream = Compress(kind, d);
            EXPECT_TRUE(HuffmanTreeAsWritten(stream)) << symbols;
            EXPECT_TRUE(WrittenTree(stream)) << symbols;
        }
    }
}

TEST(FindCompressedStreams, PutsWholeTilesFirstThenGoesByOffset)
{
    const ScanFile f = MakeScanFile();
    NoProgress none;
    const auto found = FindCompressedStreams(f.Bytes, 0, kCompressionKinds, 32, 32, none);
    ASSERT_FALSE(found.empty());
    bool sawPartial = false;
    for (size_t i = 0; i < found.size(); ++i) {
        const bool whole = found[i].DecompressedSize % 32 == 0;
        EXPECT_FALSE(whole && sawPartial) << "a stream of whole tiles after one that is not";
        sawPartial = sawPartial || !whole;
        if (i > 0 && (found[i - 1].DecompressedSize % 32 == 0) == whole) {
            EXPECT_LT(found[i - 1].Offset, found[i].Offset);
        }
    }
    // The planted 1000-byte streams are not whole tiles; the others are.
    EXPECT_TRUE(sawPartial);
}

TEST(FindCompressedStreams, KeepsToTheKindsAndSizeAsked)
{
    const ScanFile f = MakeScanFile();
    NoProgress none;
    const CompressionKind lzOnly[] = { CompressionKind::Lz10 };
    const auto found = FindCompressedStreams(f.Bytes, 0, lzOnly, 1024, 32, none);
    const auto slow = SlowScan(f.Bytes, 0, 0, lzOnly, 1024);
    ASSERT_EQ(found.size(), slow.size());
    EXPECT_TRUE(std::any_of(found.begin(), found.end(), [&](const FoundStream& g) {
        return g.Offset == int64_t(f.Planted[2]) && g.DecompressedSize == 4096;
    }));
    for (const FoundStream& s : found) {
        EXPECT_EQ(s.Kind, CompressionKind::Lz10);
        EXPECT_GE(s.DecompressedSize, 1024u);
    }
}

TEST(FindCompressedStreams, CountsOffsetsFromTheBaseAndAlignsThemInTheFile)
{
    // A window that starts 2 bytes past a boundary of the file: the stream
    // at window offset 6 is at file offset 0x1008.
    ByteList window(64, 0xEE);
    Plant(window, 6, Compress(CompressionKind::Rle, ByteList(64, 1)));
    Plant(window, 24, Compress(CompressionKind::Rle, ByteList(64, 2))); // file 0x101A: unaligned
    NoProgress none;
    const auto found = FindCompressedStreams(window, 0x1002, kCompressionKinds, 32, 32, none);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].Offset, 0x1008);
    EXPECT_EQ(found[0].Kind, CompressionKind::Rle);
    EXPECT_EQ(found[0].DecompressedSize, 64u);
    EXPECT_EQ(found[0].CompressedLength, 6u);
}

TEST(FindCompressedStreams, ReportsBytesScannedAndStopsWhenTold)
{
    ByteList file(3 * 64 * 1024 + 100, 0xEE);
    const ByteList stream = Compress(CompressionKind::Lz10, Tiles(2048, 9));
    Plant(file, 4096, stream);
    Plant(file, 2 * 64 * 1024 + 64, stream);

    const auto slow = SlowScan(file, 0, 0, kCompressionKinds, 32);
    RecordedProgress watched;
    EXPECT_EQ(
        FindCompressedStreams(file, 0, kCompressionKinds, 32, 32, watched).size(), slow.size());
    ASSERT_GE(watched.Done.size(), 3u);
    EXPECT_TRUE(std::is_sorted(watched.Done.begin(), watched.Done.end()));
    EXPECT_EQ(watched.Done.back(), int64_t(file.size()));
    for (const int64_t total : watched.Totals)
        EXPECT_EQ(total, int64_t(file.size()));

    // Told to stop at the second report (64 KiB in): what was found so far.
    RecordedProgress stopping(2);
    const auto found = FindCompressedStreams(file, 0, kCompressionKinds, 32, 32, stopping);
    EXPECT_EQ(stopping.Done.size(), 2u);
    ASSERT_FALSE(found.empty());
    EXPECT_TRUE(std::any_of(
        found.begin(), found.end(), [](const FoundStream& g) { return g.Offset == 4096; }));
    for (const FoundStream& g : found)
        EXPECT_LT(g.Offset, 64 * 1024);
    EXPECT_LT(found.size(), slow.size());
}

TEST(CheckCompressed, AgreesWithDecompressOnDamagedStreams)
{
    std::mt19937 rng(21);
    int refused = 0;
    // Long Huffman streams are counted by the check eight bits at a time.
    for (const auto& [kind, size] : { std::pair { CompressionKind::Lz10, 700 },
             { CompressionKind::Lz11, 700 }, { CompressionKind::Rle, 700 },
             { CompressionKind::Huff4, 700 }, { CompressionKind::Huff8, 700 },
             { CompressionKind::Huff4, 5000 }, { CompressionKind::Huff8, 5000 } }) {
        const ByteList good = Compress(kind, Tiles(size_t(size), 5));
        for (int trial = 0; trial < 2000; ++trial) {
            ByteList s = good;
            for (int k = 1 + int(rng() % 4); k > 0; --k)
                s[4 + rng() % (s.size() - 4)] = uint8_t(rng());
            if (rng() % 3 == 0)
                s.resize(4 + rng() % (s.size() - 4));
            if (rng() % 4 == 0)
                s[1 + rng() % 3] = uint8_t(rng());
            const auto full = Decompress(s);
            const auto check = CheckCompressed(s);
            ASSERT_EQ(full.Ok(), check.Ok());
            if (!full) {
                ++refused;
                EXPECT_EQ(full.Refusal(), check.Refusal());
                continue;
            }
            EXPECT_EQ(check->Kind, full->Kind);
            EXPECT_EQ(check->DecompressedSize, full->Bytes.size());
            EXPECT_EQ(check->CompressedLength, full->CompressedLength);
        }
    }
    EXPECT_GT(refused, 0);
}

} // namespace
} // namespace mosak
