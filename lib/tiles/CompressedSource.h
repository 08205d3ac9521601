#pragma once

#include "lib/compress/Compression.h"
#include "lib/core/Bytes.h"
#include "lib/tiles/TileSource.h"

#include <memory>
#include <optional>

namespace mosak {

// The decompressed bytes of the stream at an offset of the open file as a
// tile source. The stream is decoded from the file when first read or
// written, so a source made after the file changed (an undo, say) shows the
// file as it is now. Writes change the decompressed bytes; then the stream is
// compressed again in its own kind and written back at its offset through the
// file's source, only when it fits the space the old stream took
// (StreamSpace); the bytes of that space past the new stream keep what the
// file had. The decompressed size never changes.
class CompressedSource final : public TileSource {
public:
    CompressedSource(std::unique_ptr<TileSource> file, int64_t offset);

    int32_t ReadAt(int64_t offset, uint8_t* buffer, int32_t n) const override;
    // The size the stream's header declares; 0 when no kind starts there.
    int64_t Length() const override;
    // Into the decompressed bytes; written back at once unless held, then the
    // result is the file's write. A write past the end is refused.
    std::optional<RomWrite> Write(int64_t offset, std::span<const uint8_t> bytes) override;
    // "LZ77 at 0x123456, 8,192 bytes".
    std::string Name() const override;

    void Hold() override { m_held = true; }
    std::optional<UserMessage> Commit() override;
    std::vector<PlannedWrite> FileWrites(std::vector<PlannedWrite> writes) const override;
    bool Grows() const override { return false; }

    // The stream as the file holds it now, or why it does not decode.
    const ReadResult<Decompressed>& Stream() const;

private:
    // The kind the header names, and the size it declares.
    std::optional<CompressionKind> HeaderKind(uint32_t& size) const;

    std::unique_ptr<TileSource> m_file;
    int64_t m_offset;
    // Decoded on first use; the bytes the writes change.
    mutable std::optional<ReadResult<Decompressed>> m_stream;
    mutable Bytes m_changed;
    bool m_dirty = false;
    bool m_held = false;
};

// The stream at offset of the file's source, decoded, or why it cannot be
// shown: no stream starts there, or it does not decode.
ReadResult<Decompressed> ReadStreamAt(const TileSource& file, int64_t offset);

// The title of a stream: its kind, its offset in hexadecimal and its
// decompressed size with thousands marked, "LZ77 at 0x123456, 8,192 bytes".
std::string StreamTitle(CompressionKind kind, int64_t offset, uint32_t size);

// The stream changed compresses to more bytes than its place holds: both
// sizes, and that nothing was written.
UserMessage StreamTooLargeMessage(int64_t offset, size_t newLength, uint32_t space);
// The stream's write back failed.
UserMessage StreamWriteFailedMessage(int64_t offset);

constexpr const char* kCompressedTitle = "Compressed data";

} // namespace mosak
