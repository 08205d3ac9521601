/*
 * Tests the search for compressed streams in an opened file and the text made from its result. The
 * scan tests write a file of zeros with streams at known offsets, open it through the fixture and
 * scan it in small overlapping blocks, so that offsets and sizes can be checked exactly. Two small
 * Progress classes record the reports or stop the scan. The last test fills a StreamSearch by hand
 * and checks the lines and the caption alone.
 */
#include "lib/navigation/StreamSearch.h"

#include "lib/core/RecentFiles.h"
#include "lib/tiles/OpenFileSource.h"
#include "tests/lib/editor/EditorFixture.h"
#include "tests/support/Lz77Streams.h"

namespace mosak {
namespace {

using testing::Lz77OfLiterals;
using testing::StreamBytes;

// Stops the scan at its first report.
class StopAtOnce final : public Progress {
public:
    bool Report(int64_t, int64_t) override { return false; }
};

// Keeps what was reported.
class Recorded final : public Progress {
public:
    bool Report(int64_t done, int64_t total) override
    {
        Done.push_back(done);
        Total = total;
        return true;
    }
    std::vector<int64_t> Done;
    // Stays -1 until the first report.
    int64_t Total = -1;
};

// The values run 1, 2, 3 and so on, cut to a byte: Counting(128) ends with 128 and holds no zero,
// while a 256th byte would wrap to 0.
StreamBytes Counting(size_t size)
{
    StreamBytes data(size);
    for (size_t i = 0; i < size; ++i)
        data[i] = static_cast<uint8_t>(i + 1);
    return data;
}

class StreamSearchTest : public testing::EditorFixture {
protected:
    // A file of zeros (no kind starts with 0) holding the streams.
    void OpenWith(size_t size, const std::vector<std::pair<size_t, StreamBytes>>& streams)
    {
        std::string bytes(size, '\0');
        // Each stream has to end within size, as the copy does not make the string grow.
        for (const auto& [offset, stream] : streams)
            std::copy(stream.begin(), stream.end(), bytes.begin() + static_cast<int64_t>(offset));
        const std::string path = (m_dir / "streams.bin").string();
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before OpenRom reads it.
        std::ofstream(path, std::ios::binary) << bytes;
        OpenRom(path);
    }
};

TEST_F(StreamSearchTest, EveryStreamIsFoundOnceWhereverTheBlocksMeet)
{
    // Blocks of 0x1000 bytes read with 0x400 bytes of the one before: the
    // first covers 0 to 0x1400, the second 0x1000 to 0x2400.
    const StreamBytes whole = Lz77OfLiterals(Counting(128)); // 148 bytes
    // 100 literals need 13 flag bytes, one for each group of up to 8, so this stream takes 4 + 100
    // + 13 = 117 bytes. 100 is no multiple of 64, which puts it last in the result although its
    // offset is the lowest.
    const StreamBytes odd = Lz77OfLiterals(Counting(100));
    OpenWith(0x3000,
        {
            { 0x100, odd }, // in the first block only; not whole tiles
            { 0x1100, whole }, // whole in the first two blocks
            { 0x13A0, whole }, // across the end of the first block
            { 0x2F00, whole }, // in the last block
        });
    NoProgress progress;
    // The stream at 0x1100 ends at 0x1194, inside the overlap of 0x1000 to 0x1400, so both blocks
    // hold it and it must still be listed once. The one at 0x13A0 ends at 0x1434 and is whole in
    // the second block.
    const ReadResult<StreamSearch> search = FindStreamsInFile(m_ws, progress, 0x1000, 0x400);
    ASSERT_TRUE(search.Ok());
    EXPECT_FALSE(search->Cancelled);
    std::vector<int64_t> offsets;
    for (const FoundStream& stream : search->Found) {
        offsets.push_back(stream.Offset);
        EXPECT_EQ(stream.Kind, CompressionKind::Lz10);
    }
    // Whole tiles of the mode (64 bytes) first, then by offset.
    EXPECT_EQ(offsets, (std::vector<int64_t> { 0x1100, 0x13A0, 0x2F00, 0x100 }));
    ASSERT_EQ(search->Found.size(), 4u);
    EXPECT_EQ(search->Found[0].DecompressedSize, 128u);
    EXPECT_EQ(search->Found[0].CompressedLength, 4u + 128 + 16);
    EXPECT_EQ(search->Found[3].DecompressedSize, 100u);
}

TEST_F(StreamSearchTest, ProgressCountsTheFilesBytesAndCanStopTheScan)
{
    OpenWith(0x3000, { { 0x2F00, Lz77OfLiterals(Counting(128)) } });
    Recorded recorded;
    ASSERT_TRUE(FindStreamsInFile(m_ws, recorded, 0x1000, 0x400).Ok());
    ASSERT_FALSE(recorded.Done.empty());
    EXPECT_EQ(recorded.Total, 0x3000);
    EXPECT_TRUE(std::is_sorted(recorded.Done.begin(), recorded.Done.end()));
    EXPECT_LE(recorded.Done.back(), 0x3000);

    StopAtOnce stop;
    const ReadResult<StreamSearch> stopped = FindStreamsInFile(m_ws, stop, 0x1000, 0x400);
    // A stopped scan is a result with Cancelled set, not a refusal.
    ASSERT_TRUE(stopped.Ok());
    EXPECT_TRUE(stopped->Cancelled);
    EXPECT_TRUE(stopped->Found.empty());
    EXPECT_EQ(StreamFoundLines(stopped.Value()).Caption,
        "No compressed data found. The search was stopped.");
}

TEST_F(StreamSearchTest, AnySourceIsScannedForTheKindsAsked)
{
    // Run-length, after the public reference: a run of 16 bytes of 07h.
    const StreamBytes rle = { 0x30, 0x10, 0x00, 0x00, 0x8D, 0x07, 0x00, 0x00 };
    // In rle, 0x30 names the kind, 10 00 00 is the size 16 with the low byte first, and 0x8D is a
    // run of (0x8D & 0x7F) + 3 = 16 copies of the next byte. It is put at 0x1000, where a block of
    // 0x800 bytes begins.
    OpenWith(0x2000, { { 0x40, Lz77OfLiterals(Counting(64)) }, { 0x1000, rle } });
    const OpenFileSource file(m_ws.RomHandle, m_ws.RomFileName, m_ws.RomSize);
    NoProgress progress;
    const CompressionKind runs[] = { CompressionKind::Rle };
    const std::optional<StreamSearch> onlyRuns
        = FindStreamsInSource(file, m_ws.RomSize, runs, 8, progress, 0x800, 0x100);
    ASSERT_TRUE(onlyRuns.has_value());
    ASSERT_EQ(onlyRuns->Found.size(), 1u);
    EXPECT_EQ(onlyRuns->Found[0].Offset, 0x1000);
    EXPECT_EQ(onlyRuns->Found[0].Kind, CompressionKind::Rle);
    EXPECT_EQ(onlyRuns->Found[0].DecompressedSize, 16u);
    const std::optional<StreamSearch> all
        = FindStreamsInSource(file, m_ws.RomSize, kCompressionKinds, 8, progress, 0x800, 0x100);
    ASSERT_TRUE(all.has_value());
    EXPECT_EQ(all->Found.size(), 2u);
}

TEST_F(StreamSearchTest, WithoutAFileNothingIsScanned)
{
    NoProgress progress;
    // No file was opened, so the search has to refuse instead of giving an empty result.
    const ReadResult<StreamSearch> search = FindStreamsInFile(m_ws, progress);
    ASSERT_FALSE(search.Ok());
    EXPECT_EQ(search.Refusal().Prompt, kToolNotAvailableText);
}

TEST_F(StreamSearchTest, TheListSaysOffsetKindAndBothSizes)
{
    StreamSearch search;
    search.Found = { { 0x10000, CompressionKind::Lz10, 4096, 1873 },
        { 0x123450, CompressionKind::Huff4, 64, 52 } };
    const StreamFoundList list = StreamFoundLines(search);
    EXPECT_EQ(list.Caption, "2 streams found.");
    // Offsets are padded to eight hex digits, and sizes get a comma between thousands.
    EXPECT_EQ(list.Lines,
        (std::vector<std::string> { "0x00010000  LZ77  4,096 bytes (1,873 compressed)",
            "0x00123450  Huffman 4-bit  64 bytes (52 compressed)" }));
    search.Found.resize(1);
    EXPECT_EQ(StreamFoundLines(search).Caption, "1 stream found.");
}

} // namespace
} // namespace mosak
