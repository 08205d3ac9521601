#pragma once

#include "lib/compress/Compression.h"
#include "lib/core/Progress.h"
#include "lib/core/ReadResult.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace mosak {

struct Workspace;
class TileSource;

// The file is scanned in blocks of this many bytes, each read with the last
// kStreamOverlap bytes of the one before: a stream of up to that many bytes
// is found wherever it lies, a longer one where it lies within one block.
constexpr size_t kStreamBlockSize = size_t { 8 } << 20;
constexpr size_t kStreamOverlap = size_t { 1 } << 20;

struct StreamSearch {
    std::vector<FoundStream> Found; // best first
    bool Cancelled = false; // the user stopped the scan: what was found until then
};

// "Find compressed data": every stream of every kind in the open file (its
// own bytes, whatever the browser shows) that declares at least one tile of
// the current mode and decodes, each once, best first: sizes that are a
// multiple of the mode's tile before the others, then by offset. Progress
// counts bytes of the file. A refusal when no file is open or the file could
// not be read.
ReadResult<StreamSearch> FindStreamsInFile(const Workspace& ws, Progress& progress,
    size_t blockSize = kStreamBlockSize, size_t overlap = kStreamOverlap);

// The same scan over the first size bytes of any source, for the kinds asked,
// of streams declaring at least one tile of tileBytes bytes, whole tiles
// first: for a front end without a workspace (the command line). Nothing when
// a read failed.
std::optional<StreamSearch> FindStreamsInSource(const TileSource& file, int64_t size,
    std::span<const CompressionKind> kinds, uint32_t tileBytes, Progress& progress,
    size_t blockSize = kStreamBlockSize, size_t overlap = kStreamOverlap);

// The caption and the lines of the list: offset, kind, decompressed size and
// compressed length, "0x00010000  LZ77  4,096 bytes (1,873 compressed)".
struct StreamFoundList {
    std::string Caption;
    std::vector<std::string> Lines;
};
StreamFoundList StreamFoundLines(const StreamSearch& search);

} // namespace mosak
