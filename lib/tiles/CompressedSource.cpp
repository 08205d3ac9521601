/*
 * Presents one compressed stream inside a file as a flat run of decompressed bytes that can be
 * read and changed. Stream decodes on first use and fills m_changed, the working copy that ReadAt
 * and Write use. Commit compares that copy with the decoded original, packs it and writes it back
 * through m_file, then drops the cache so that the next use decodes the file again. Length and
 * Name can work from the four header bytes alone.
 */
#include "lib/tiles/CompressedSource.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace mosak {
namespace {

constexpr int64_t kHeaderSize = 4;
// The most bytes read for one stream. A stream of the largest size a header
// may declare fits unless its Huffman tree is deeper than any real one.
constexpr int64_t kMostStreamBytes = int64_t { 64 } << 20;

// Digits are taken from the low end and put in front, so 264 yields 8, 0, 1 and becomes "0x108".
// The loop tests at its end so that zero still gives "0x0".
std::string HexText(int64_t value)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string digits;
    do {
        digits.insert(digits.begin(), kDigits[value & 15]);
        value >>= 4;
    } while (value > 0);
    return "0x" + digits;
}

std::string GroupedText(uint64_t value)
{
    std::string text = std::to_string(value);
    // Commas go in from the right, so the positions still to come don't shift. 8192 gets one at
    // index 1, "8,192"; for 123456 the index goes from 3 to 0 and stops, which avoids a leading
    // comma.
    for (auto at = static_cast<int64_t>(text.size()) - 3; at > 0; at -= 3)
        text.insert(static_cast<size_t>(at), ",");
    return text;
}

UserMessage NoStreamMessage(int64_t offset, const std::string& why)
{
    return { "No compressed data can be shown at " + HexText(offset) + ": " + why, kMbExclamation,
        kCompressedTitle };
}

// The longest a stream declaring size bytes can be: every unit a literal (LZ,
// run-length) with its flags, or every unit a code as long as a tree of the
// kind allows (Huffman).
int64_t LongestStream(CompressionKind kind, uint32_t size)
{
    // This is only an upper bound for how much to read. A run-length or LZ stream declaring 8,192
    // bytes gives 4 + 16,384 + 16 = 16,404.
    const int64_t data = size;
    switch (kind) {
    case CompressionKind::Huff4:
        return kHeaderSize + 512 + data * 4;
    case CompressionKind::Huff8:
        return kHeaderSize + 512 + data * 32;
    default:
        return kHeaderSize + data * 2 + 16;
    }
}

uint32_t DeclaredSize(const uint8_t* header)
{
    // The size follows the kind byte as three bytes, lowest first: 00 20 00 is 0x2000, or 8,192.
    // It can't exceed 16,777,215.
    return header[1] | (uint32_t { header[2] } << 8) | (uint32_t { header[3] } << 16);
}

} // namespace

std::string StreamTitle(CompressionKind kind, int64_t offset, uint32_t size)
{
    return std::string(CompressionKindTitle(kind)) + " at " + HexText(offset) + ", "
        + GroupedText(size) + " bytes";
}

UserMessage StreamTooLargeMessage(int64_t offset, size_t newLength, uint32_t space)
{
    return { "The changed tiles compress to " + GroupedText(newLength)
            + " bytes, but the compressed data at " + HexText(offset) + " has room for "
            + GroupedText(space) + " bytes. Nothing was written.",
        kMbExclamation, kCompressedTitle };
}

UserMessage StreamWriteFailedMessage(int64_t offset)
{
    return { "The compressed data at " + HexText(offset)
            + " could not be written to the file. The file may be read-only or the disk full.",
        kMbExclamation, "Could not write to file" };
}

ReadResult<Decompressed> ReadStreamAt(const TileSource& file, int64_t offset)
{
    const int64_t length = file.Length();
    if (offset < 0 || offset + kHeaderSize > length)
        return NoStreamMessage(offset, "it lies past the end of the file.");
    uint8_t header[kHeaderSize] = {};
    if (file.ReadAt(offset, header, kHeaderSize) != kHeaderSize)
        return NoStreamMessage(offset, "the file could not be read.");
    const std::optional<CompressionKind> kind = CompressionKindOfHeader(header[0]);
    if (!kind) // the decoder's own refusal of the header
        return NoStreamMessage(offset, Decompress(ByteView(header, kHeaderSize)).Refusal().Prompt);
    // The smallest of the three limits wins: what the stream could need, what the file has left,
    // and the fixed cap. The cap also keeps the casts to int32_t below within range.
    const int64_t wanted = std::min(
        { LongestStream(*kind, DeclaredSize(header)), length - offset, kMostStreamBytes });
    Bytes bytes(static_cast<size_t>(wanted));
    const int32_t got = file.ReadAt(offset, bytes.data(), static_cast<int32_t>(wanted));
    if (got < 0)
        return NoStreamMessage(offset, "the file could not be read.");
    // A short read is no error here. The buffer shrinks to what arrived, so the decoder never
    // takes the zero filling for stream data, and it decides whether the bytes suffice.
    bytes.resize(static_cast<size_t>(got));
    ReadResult<Decompressed> stream = Decompress(bytes);
    if (!stream)
        return NoStreamMessage(offset, stream.Refusal().Prompt);
    return stream;
}

CompressedSource::CompressedSource(std::unique_ptr<TileSource> file, int64_t offset)
    : m_file(std::move(file))
    , m_offset(offset)
{
}

const ReadResult<Decompressed>& CompressedSource::Stream() const
{
    // A failed decode is cached like a good one, so it isn't tried again on every call; m_changed
    // is filled only on success. The returned reference points into m_stream and ends when Commit
    // resets it.
    if (!m_stream) {
        m_stream = ReadStreamAt(*m_file, m_offset);
        if (m_stream->Ok())
            m_changed = m_stream->Value().Bytes;
    }
    return *m_stream;
}

int32_t CompressedSource::ReadAt(int64_t offset, uint8_t* buffer, int32_t n) const
{
    if (!Stream())
        return -1;
    const auto size = static_cast<int64_t>(m_changed.size());
    if (offset < 0 || n < 0)
        return -1;
    // Reading at or past the end gives 0 bytes, while -1 is kept for a bad argument or a stream
    // that doesn't decode.
    if (offset >= size)
        return 0;
    const auto count = static_cast<int32_t>(std::min<int64_t>(n, size - offset));
    std::memcpy(buffer, m_changed.data() + offset, static_cast<size_t>(count));
    return count;
}

std::optional<CompressionKind> CompressedSource::HeaderKind(uint32_t& size) const
{
    uint8_t header[kHeaderSize] = {};
    if (m_file->ReadAt(m_offset, header, kHeaderSize) != kHeaderSize)
        return std::nullopt;
    size = DeclaredSize(header);
    return CompressionKindOfHeader(header[0]);
}

int64_t CompressedSource::Length() const
{
    // Once decoding was tried, its outcome counts: a stream that failed has length 0, even if its
    // header declares a size.
    if (m_stream)
        return m_stream->Ok() ? static_cast<int64_t>(m_changed.size()) : 0;
    // The header alone says it: a source made to bound an address or to name
    // a title never decodes the stream.
    uint32_t size = 0;
    return HeaderKind(size) ? size : 0;
}

std::optional<RomWrite> CompressedSource::Write(int64_t offset, std::span<const uint8_t> bytes)
{
    // A write that reaches past the end is refused whole, not cut short, since the decompressed
    // size must stay as it is.
    if (!Stream() || offset < 0
        || offset + static_cast<int64_t>(bytes.size()) > static_cast<int64_t>(m_changed.size()))
        return std::nullopt;
    RomWrite record;
    record.Offset = offset;
    record.OldLength = static_cast<int64_t>(m_changed.size());
    const auto at = m_changed.begin() + offset;
    // The old bytes must be saved before the copy below overwrites them in m_changed.
    record.Old.assign(at, at + static_cast<int64_t>(bytes.size()));
    record.New.assign(bytes.begin(), bytes.end());
    std::copy(bytes.begin(), bytes.end(), at);
    m_dirty = true;
    // While held, changes only gather in m_changed, and the later Commit packs them all at once.
    if (m_held)
        return record;
    m_held = true;
    // After a refusal or a failed write m_changed no longer holds this change, so the record would
    // be untrue and is withheld. The message from Commit isn't passed on.
    if (Commit())
        return std::nullopt;
    return record;
}

std::optional<UserMessage> CompressedSource::Commit()
{
    // The hold ends on every path, even when there is nothing to write.
    m_held = false;
    if (!m_dirty)
        return std::nullopt;
    m_dirty = false;
    // Value can be taken unchecked: m_dirty is set only by a Write that found the stream decoded,
    // and m_stream is reset only after the flag is cleared.
    const Decompressed& stream = Stream().Value();
    // Edits that cancel each other out leave the file untouched, so the stream isn't repacked for
    // nothing.
    if (m_changed == stream.Bytes)
        return std::nullopt;
    const Bytes packed = Compress(stream.Kind, m_changed);
    const uint32_t space = StreamSpace(stream.CompressedLength);
    if (packed.empty() || packed.size() > space) {
        // The file hasn't been touched, so the decoded stream is still valid and the working copy
        // simply returns to it. All changes since the last commit are lost together.
        m_changed = stream.Bytes;
        return StreamTooLargeMessage(m_offset, packed.size(), space);
    }
    const bool written = m_file->Write(m_offset, packed).has_value();
    // Read again from the file: what it holds now, whatever reached it.
    m_stream.reset();
    m_changed.clear();
    if (!written)
        return StreamWriteFailedMessage(m_offset);
    return std::nullopt;
}

std::vector<PlannedWrite> CompressedSource::FileWrites(std::vector<PlannedWrite>) const
{
    return {};
}

std::string CompressedSource::Name() const
{
    uint32_t size = 0;
    // The header is read from the file on each call, without decoding. The plain title below
    // serves when it can't be read or names no known kind.
    if (const std::optional<CompressionKind> kind = HeaderKind(size))
        return StreamTitle(*kind, m_offset, size);
    return "Compressed data at " + HexText(m_offset);
}

} // namespace mosak
