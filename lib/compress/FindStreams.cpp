#include "lib/compress/Compression.h"

#include <algorithm>

namespace mosak {

namespace {

// How often the scan reports, in bytes scanned.
constexpr size_t kReportEvery = size_t(1) << 20;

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
