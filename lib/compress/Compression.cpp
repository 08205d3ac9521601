/*
 * Keeps the header byte, word and title of each stream kind in one table, and builds the messages
 * for refused streams. Lookups from a kind index the table directly, while lookups from a byte or
 * word search it and may find nothing.
 */
#include "lib/compress/Compression.h"

namespace mosak {

namespace {

struct KindRow {
    CompressionKind Kind;
    uint8_t HeaderByte;
    std::string_view Word;
    std::string_view Title;
};

// One row per kind, in the order of kCompressionKinds.
constexpr KindRow kKindRows[] = {
    { CompressionKind::Lz10, 0x10, "lz10", "LZ77" },
    { CompressionKind::Lz11, 0x11, "lz11", "LZ 11h" },
    { CompressionKind::Rle, 0x30, "rle", "RLE" },
    { CompressionKind::Huff4, 0x24, "huff4", "Huffman 4-bit" },
    { CompressionKind::Huff8, 0x28, "huff8", "Huffman 8-bit" },
};

// The enum's value is the index and is not checked, so a new kind needs its row at the matching
// position.
const KindRow& RowOf(CompressionKind kind)
{
    return kKindRows[static_cast<size_t>(kind)];
}

constexpr const char* kNotReadTitle = "Compressed data not read";

} // namespace

uint8_t CompressionHeaderByte(CompressionKind kind)
{
    return RowOf(kind).HeaderByte;
}

// The whole byte must match, not just its type bits: 0x24 gives Huff4, but 0x20 gives nothing.
std::optional<CompressionKind> CompressionKindOfHeader(uint8_t headerByte)
{
    for (const KindRow& row : kKindRows)
        if (row.HeaderByte == headerByte)
            return row.Kind;
    return std::nullopt;
}

std::string_view CompressionKindWord(CompressionKind kind)
{
    return RowOf(kind).Word;
}

// The comparison is exact and case-sensitive, so "LZ10" finds nothing.
std::optional<CompressionKind> CompressionKindFromWord(std::string_view word)
{
    for (const KindRow& row : kKindRows)
        if (row.Word == word)
            return row.Kind;
    return std::nullopt;
}

std::string_view CompressionKindTitle(CompressionKind kind)
{
    return RowOf(kind).Title;
}

UserMessage UnknownCompressionMessage()
{
    return { "The data does not start with a known kind of compression.", kMbStop, kNotReadTitle };
}

UserMessage CompressedCutShortMessage()
{
    return { "The stream ends before its data does.", kMbStop, kNotReadTitle };
}

UserMessage CompressedCopyBeforeStartMessage()
{
    return { "The stream copies from before the start of its data.", kMbStop, kNotReadTitle };
}

UserMessage CompressedNodeOutsideTreeMessage()
{
    return { "The stream's tree points outside itself.", kMbStop, kNotReadTitle };
}

} // namespace mosak
