/*
 * Scans a file block by block for compressed streams and turns the hits into list text.
 * FindStreamsInFile takes the source, its size and the tile size from the workspace and hands them
 * to FindStreamsInSource, which gathers hits in a map keyed by offset and then moves whole-tile
 * sizes to the front. One FileProgress serves all blocks, so its stop flag outlives the block in
 * which it was set. A stop ends the scan but keeps the hits so far, while a failed read discards
 * them.
 */
#include "lib/navigation/StreamSearch.h"

#include "lib/core/RecentFiles.h"
#include "lib/core/Workspace.h"
#include "lib/navigation/RomSearch.h"
#include "lib/tiles/OpenFileSource.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace mosak {
namespace {

// The progress of one block counted in bytes of the whole file; it never
// goes back where blocks overlap.
class FileProgress final : public Progress {
public:
    FileProgress(Progress& outer, int64_t total)
        : m_outer(outer)
        , m_total(total)
    {
    }

    // Has to run before a block is scanned, because Report adds this base to the count within the
    // block.
    void StartBlock(int64_t offset) { m_base = offset; }

    bool Report(int64_t done, int64_t) override
    {
        // If 800 was reported and the next block starts at 700, the outer progress stays at 800
        // until that block's own count passes 100.
        m_done = std::max(m_done, std::min(m_base + done, m_total));
        if (!m_outer.Report(m_done, m_total))
            m_stopped = true;
        return !m_stopped;
    }

    bool Stopped() const { return m_stopped; }

private:
    Progress& m_outer;
    int64_t m_total;
    int64_t m_base = 0;
    int64_t m_done = 0;
    bool m_stopped = false;
};

std::string GroupedText(uint64_t value)
{
    std::string text = std::to_string(value);
    // Going from right to left keeps the remaining positions valid: 1234567 gets commas at 4 and
    // then 1, giving 1,234,567. The signed index lets short numbers end the loop below zero.
    for (auto at = static_cast<int64_t>(text.size()) - 3; at > 0; at -= 3)
        text.insert(static_cast<size_t>(at), ",");
    return text;
}

} // namespace

std::optional<StreamSearch> FindStreamsInSource(const TileSource& file, int64_t size,
    std::span<const CompressionKind> kinds, uint32_t tileBytes, Progress& progress,
    size_t blockSize, size_t overlap)
{
    // A tile size of 0 would make the remainder below divide by zero.
    tileBytes = std::max<uint32_t>(tileBytes, 1);
    FileProgress fileProgress(progress, size);
    // By offset: a stream in the overlap of two blocks is found in both.
    std::map<int64_t, FoundStream> found;
    const bool read
        = ForEachBlock(file, size, overlap, blockSize, [&](ByteView block, int64_t blockOffset) {
              fileProgress.StartBlock(blockOffset);
              // The stop flag is tested only after this loop, so streams returned from an
              // interrupted block are still kept.
              for (const FoundStream& stream : FindCompressedStreams(
                       block, blockOffset, kinds, tileBytes, tileBytes, fileProgress))
                  found.emplace(stream.Offset, stream);
              return !fileProgress.Stopped();
          });
    if (!read)
        return std::nullopt;
    StreamSearch search;
    search.Cancelled = fileProgress.Stopped();
    for (const auto& [offset, stream] : found)
        search.Found.push_back(stream);
    // By offset already; sizes of whole tiles first.
    std::stable_partition(
        search.Found.begin(), search.Found.end(), [tileBytes](const FoundStream& stream) {
            // With 32-byte tiles, 4,096 goes to the front and 4,100 to the back; the stable
            // partition keeps each group in offset order.
            return stream.DecompressedSize % tileBytes == 0;
        });
    return search;
}

ReadResult<StreamSearch> FindStreamsInFile(
    const Workspace& ws, Progress& progress, size_t blockSize, size_t overlap)
{
    if (ws.RomOpen == VbFalse)
        return UserMessage { kToolNotAvailableText, kToolNotAvailableFlags,
            kToolNotAvailableTitle };
    const OpenFileSource file(ws.RomHandle, ws.RomFileName, ws.RomSize);
    std::optional<StreamSearch> search = FindStreamsInSource(file, ws.RomSize, kCompressionKinds,
        ws.CurrentMode().BytesPerTile, progress, blockSize, overlap);
    if (!search)
        return UserMessage { kSearchReadFailed, kMbExclamation, "Find compressed data" };
    return std::move(*search);
}

StreamFoundList StreamFoundLines(const StreamSearch& search)
{
    StreamFoundList list;
    for (const FoundStream& stream : search.Found) {
        char offset[16];
        // Eight digits are the minimum; the buffer has room for 13 after the prefix.
        std::snprintf(
            offset, sizeof offset, "0x%08llX", static_cast<unsigned long long>(stream.Offset));
        list.Lines.push_back(std::string(offset) + "  "
            + std::string(CompressionKindTitle(stream.Kind)) + "  "
            + GroupedText(stream.DecompressedSize) + " bytes ("
            + GroupedText(stream.CompressedLength) + " compressed)");
    }
    const size_t count = search.Found.size();
    if (count == 0)
        list.Caption = "No compressed data found.";
    else
        list.Caption = std::to_string(count) + (count == 1 ? " stream found." : " streams found.");
    if (search.Cancelled)
        list.Caption += " The search was stopped.";
    return list;
}

} // namespace mosak
