#include "lib/compress/Compression.h"

#include <algorithm>
#include <optional>

namespace mosak {

namespace {

// How often the scan reports, in bytes scanned: often enough that a stop is
// heeded soon even where candidates are costly (random bytes, whose Huffman
// candidates may each decode megabytes).
constexpr size_t kReportEvery = size_t(64) << 10;

constexpr uint8_t kRleHeader = 0x30;

// Run-length candidates, checked along one shared chain of blocks. A
// run-length body is only blocks one after the other, so two walks that meet
// at a block's start go on alike from there; and walks from different
// starts soon meet. The chain is walked once, from the first candidate to
// the end of the bytes, keeping where each block starts and the output
// before it; a candidate walks its own blocks until it meets the chain, and
// the chain's outputs then tell at once where its last block ends. What it
// finds is what DecodeRle finds.
class RleChain {
public:
    explicit RleChain(std::span<const uint8_t> bytes)
        : m_bytes(bytes)
    {
    }

    // The compressed length of the candidate at offset that declares size,
    // or nothing when it is cut short.
    std::optional<uint32_t> Length(size_t offset, uint32_t size)
    {
        if (m_starts.empty())
            Build(offset + 4);
        size_t at = offset + 4;
        uint64_t done = 0;
        while (done < size) {
            if (at >= m_starts.front() && IsStart(at))
                return FromChain(offset, at, size - done);
            const auto block = Block(at);
            if (!block.Bytes)
                return std::nullopt;
            at += block.Bytes;
            done += block.Output;
        }
        return uint32_t(at - offset);
    }

private:
    struct Blocked {
        size_t Bytes = 0; // 0 when the block is cut short
        uint32_t Output = 0;
    };

    Blocked Block(size_t at) const
    {
        const size_t n = m_bytes.size();
        if (at >= n)
            return {};
        const uint8_t flag = m_bytes[at];
        if (flag & 0x80)
            return at + 1 < n ? Blocked { 2, (flag & 0x7Fu) + 3u } : Blocked {};
        const size_t length = (flag & 0x7Fu) + 1u;
        return n - at - 1 >= length ? Blocked { 1 + length, uint32_t(length) } : Blocked {};
    }

    void Build(size_t from)
    {
        m_isStart.assign(m_bytes.size() / 64 + 1, 0);
        size_t at = from;
        uint64_t output = 0;
        while (true) {
            m_starts.push_back(at);
            m_outputBefore.push_back(output);
            if (at < m_bytes.size())
                m_isStart[at / 64] |= uint64_t(1) << (at % 64);
            const auto block = Block(at);
            if (!block.Bytes)
                break;
            at += block.Bytes;
            output += block.Output;
        }
    }

    bool IsStart(size_t at) const
    {
        return at < m_bytes.size() && ((m_isStart[at / 64] >> (at % 64)) & 1);
    }

    // The last block lies on the chain: the first whose end brings the
    // output from the chain's block at to at least wanted more.
    std::optional<uint32_t> FromChain(size_t offset, size_t at, uint64_t wanted) const
    {
        const size_t j
            = size_t(std::lower_bound(m_starts.begin(), m_starts.end(), at) - m_starts.begin());
        const uint64_t target = m_outputBefore[j] + wanted;
        // m_outputBefore[m] is the output before block m: the last block
        // needed is the one before the first m that reaches the target.
        const auto reached = std::lower_bound(
            m_outputBefore.begin() + std::ptrdiff_t(j) + 1, m_outputBefore.end(), target);
        if (reached == m_outputBefore.end())
            return std::nullopt;
        return uint32_t(m_starts[size_t(reached - m_outputBefore.begin())] - offset);
    }

    std::span<const uint8_t> m_bytes;
    std::vector<size_t> m_starts; // the last is where no whole block starts
    std::vector<uint64_t> m_outputBefore;
    std::vector<uint64_t> m_isStart;
};

} // namespace

std::vector<FoundStream> FindCompressedStreams(std::span<const uint8_t> bytes, int64_t base,
    std::span<const CompressionKind> kinds, uint32_t minimumSize, uint32_t tileBytes,
    Progress& progress)
{
    bool wanted[256] = {};
    for (const CompressionKind kind : kinds)
        wanted[CompressionHeaderByte(kind)] = true;
    const size_t n = bytes.size();
    const auto total = int64_t(n);
    std::vector<FoundStream> found;
    // Streams start on 4-byte boundaries of the file, which base is counted
    // in.
    size_t offset = size_t((4 - (base & 3)) & 3);
    size_t nextReport = 0;
    bool stopped = false;
    RleChain rle(bytes);
    for (; offset + 4 <= n; offset += 4) {
        if (offset >= nextReport) {
            if (!progress.Report(int64_t(offset), total)) {
                stopped = true;
                break;
            }
            nextReport = offset + kReportEvery;
        }
        // The header alone rules out most offsets before any decoding.
        if (!wanted[bytes[offset]])
            continue;
        const uint32_t size = uint32_t(bytes[offset + 1]) | (uint32_t(bytes[offset + 2]) << 8)
            | (uint32_t(bytes[offset + 3]) << 16);
        if (size < minimumSize)
            continue;
        if (bytes[offset] == kRleHeader) {
            if (const auto length = rle.Length(offset, size))
                found.push_back({ base + int64_t(offset), CompressionKind::Rle, size, *length });
            continue;
        }
        // Random bytes hold many Huffman streams that decode, each of them
        // costly to follow to its end: only a tree a compressor writes counts.
        if ((bytes[offset] == 0x24 || bytes[offset] == 0x28)
            && !HuffmanTreeAsWritten(bytes.subspan(offset)))
            continue;
        const auto extent = CheckCompressed(bytes.subspan(offset));
        if (!extent)
            continue;
        found.push_back({ base + int64_t(offset), extent->Kind, extent->DecompressedSize,
            extent->CompressedLength });
    }
    if (!stopped)
        progress.Report(total, total);
    auto wholeTiles = [tileBytes](const FoundStream& s) {
        return tileBytes == 0 || s.DecompressedSize % tileBytes == 0;
    };
    std::stable_sort(found.begin(), found.end(),
        [&](const FoundStream& a, const FoundStream& b) { return wholeTiles(a) > wholeTiles(b); });
    return found;
}

} // namespace mosak
