#pragma once

#include "lib/core/Progress.h"
#include "lib/core/ReadResult.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace mosak {

// The compressed-stream kinds of the GBA and DS BIOS. Each stream starts with
// a 32-bit little-endian header: bits 4-7 the type, bits 8-31 the size of the
// decompressed data.
enum class CompressionKind : uint8_t { Lz10, Lz11, Rle, Huff4, Huff8 };

inline constexpr std::array<CompressionKind, 5> kCompressionKinds = { CompressionKind::Lz10,
    CompressionKind::Lz11, CompressionKind::Rle, CompressionKind::Huff4, CompressionKind::Huff8 };

// The largest decompressed size a stream may declare: its header's 24-bit
// field holds at most 16 MiB less one byte. (First declared as 16 MiB
// itself, a size no header can hold; a decoder thus never meets a larger
// size, and Compress refuses data longer than this.)
inline constexpr uint32_t kMaxDecompressedSize = 16u * 1024 * 1024 - 1;

// The first byte of a stream of the kind: 10h, 11h, 30h, 24h, 28h.
uint8_t CompressionHeaderByte(CompressionKind kind);
// The kind a stream's first byte names; nothing for any other byte.
std::optional<CompressionKind> CompressionKindOfHeader(uint8_t headerByte);
// The command line's word for the kind: lz10, lz11, rle, huff4, huff8.
std::string_view CompressionKindWord(CompressionKind kind);
std::optional<CompressionKind> CompressionKindFromWord(std::string_view word);
// What titles call the kind: "LZ77", "LZ 11h", "RLE", "Huffman 4-bit", "Huffman 8-bit".
std::string_view CompressionKindTitle(CompressionKind kind);

// A stream decompressed.
struct Decompressed {
    CompressionKind Kind = CompressionKind::Lz10;
    std::vector<uint8_t> Bytes; // exactly the declared size
    // The bytes of the stream the decoder used, header included, through the
    // end of the last block (not rounded).
    uint32_t CompressedLength = 0;
};

// The refusals of Decompress, all titled "Compressed data not read": a first
// byte that names no kind, a stream that ends before its data does, a copy
// from before the start of the data, and a tree node whose child lies outside
// the tree.
UserMessage UnknownCompressionMessage();
UserMessage CompressedCutShortMessage();
UserMessage CompressedCopyBeforeStartMessage();
UserMessage CompressedNodeOutsideTreeMessage();

// What Decompress would give, without making the bytes: the kind, the
// declared size and the compressed length, or the very refusal Decompress
// gives. The scan for streams calls it on every candidate; it allocates
// nothing however large the declared size.
struct CompressedExtent {
    CompressionKind Kind = CompressionKind::Lz10;
    uint32_t DecompressedSize = 0;
    uint32_t CompressedLength = 0;
};
ReadResult<CompressedExtent> CheckCompressed(std::span<const uint8_t> stream);

// Whether the Huffman stream at the start of the bytes holds a tree as a
// compressor writes one: every node the root reaches lies in the table and is
// reached by one path only, no unit stands in two leaves (but for a tree of two
// leaves), 4-bit units are below 16, and the table is the tree's nodes with at
// most one pair of padding. Random bytes that happen to decode seldom
// hold such a tree; the scan keeps only Huffman streams that do. False for
// anything that is not a Huffman stream with its whole table.
bool HuffmanTreeAsWritten(std::span<const uint8_t> stream);

// Decompresses the stream at the start of the bytes. Reads nothing past them
// and writes nothing past the declared size; refuses, saying why, a stream
// that is cut short, copies from before the start, leaves its tree or starts
// with a byte that names no kind.
ReadResult<Decompressed> Decompress(std::span<const uint8_t> stream);

// The data compressed as a stream of the kind the BIOS accepts: header
// included, padded with zeros to a multiple of 4 bytes; LZ77 holds no copy
// from the byte just written (safe for video memory). Data longer than
// kMaxDecompressedSize is refused with an empty result.
std::vector<uint8_t> Compress(CompressionKind kind, std::span<const uint8_t> data);

// The space a stream takes in the file: its compressed length rounded up to
// a multiple of 4.
inline uint32_t StreamSpace(uint32_t compressedLength)
{
    return (compressedLength + 3) & ~3u;
}

// A stream found in a file.
struct FoundStream {
    int64_t Offset = 0;
    CompressionKind Kind = CompressionKind::Lz10;
    uint32_t DecompressedSize = 0;
    uint32_t CompressedLength = 0;
};

// Every stream of the kinds asked at a 4-byte-aligned offset of the bytes
// (offsets counted from base, for a caller that scans a file in windows)
// that declares at least minimumSize bytes and decodes without a refusal,
// best first: sizes that are a multiple of tileBytes before the others, then
// by offset. Reports progress in bytes scanned, every 64 KiB; stops with
// what it found so far when the progress says to stop. Every candidate is
// decoded whole, so time goes mostly to those that decode far: in random
// bytes (compressed data, sound) many Huffman candidates declare megabytes
// and decode from whatever follows them, and those regions scan slowly
// (about 0.8 s a MiB in an optimised build, growing with the file).
std::vector<FoundStream> FindCompressedStreams(std::span<const uint8_t> bytes, int64_t base,
    std::span<const CompressionKind> kinds, uint32_t minimumSize, uint32_t tileBytes,
    Progress& progress);

} // namespace mosak
