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

// Every stream the scan should find, the slow way: Decompress at every
// aligned offset.
std::vector<FoundStream> SlowScan(const ByteList& file, size_t firstAligned, int64_t base,
    std::span<const CompressionKind> kinds, uint32_t minimumSize)
{
    std::vector<FoundStream> found;
    for (size_t at = firstAligned; at + 4 <= file.size(); at += 4) {
        const auto result = Decompress(std::span(file).subspan(at));
        if (!result || result->Bytes.size() < minimumSize
            || std::find(kinds.begin(), kinds.end(), result->Kind) == kinds.end())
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
