#include "lib/compress/Compression.h"

#include "lib/core/Bytes.h"

#include <algorithm>
#include <bitset>
#include <optional>
#include <type_traits>
#include <vector>

namespace mosak {

namespace {

// Why a stream was refused after its header was read.
enum class Fault { None, CutShort, CopyBeforeStart, NodeOutsideTree };

struct Outcome {
    Fault Why = Fault::None;
    uint32_t CompressedLength = 0;
};

// The two ends a decoder writes to: the bytes themselves, or only their
// count (the check that allocates nothing). Both get the same calls from the
// same decoder, so what one refuses the other refuses too; every call stays
// within the declared size, the decoder having cut it to what is left.
class ByteSink {
public:
    explicit ByteSink(uint8_t* out)
        : m_out(out)
    {
    }
    void Literal(uint32_t at, uint8_t value) { m_out[at] = value; }
    // The bytes come one at a time from distance back, so a copy may repeat
    // what it writes.
    void Copy(uint32_t at, uint32_t distance, uint32_t count)
    {
        uint8_t* to = m_out + at;
        const uint8_t* from = to - distance;
        for (uint32_t i = 0; i < count; ++i)
            to[i] = from[i];
    }
    void Fill(uint32_t at, uint8_t value, uint32_t count) { std::fill_n(m_out + at, count, value); }
    void Unit4(uint32_t unit, uint8_t value)
    {
        uint8_t& byte = m_out[unit / 2];
        byte = (unit & 1) ? uint8_t(byte | (value << 4)) : value;
    }

private:
    uint8_t* m_out;
};

class CountSink {
public:
    void Literal(uint32_t, uint8_t) { }
    void Copy(uint32_t, uint32_t, uint32_t) { }
    void Fill(uint32_t, uint8_t, uint32_t) { }
    void Unit4(uint32_t, uint8_t) { }
};

// The count the scan takes: long Huffman streams are counted eight bits at a
// time. Decompress checks with the plain count, bit by bit like its decode,
// so that tests comparing the two compare two walks.
class FastCountSink : public CountSink { };

constexpr uint32_t kHeaderBytes = 4;

// LZ77 (10h) and LZ 11h. The size is checked between blocks only, as the
// BIOS does: a last copy that passes the size is read whole but written only
// up to the size, which leaves the same bytes as carrying it out in scratch
// space would, since a copy reads only bytes already written.
template <typename Sink> Outcome DecodeLz(ByteView s, uint32_t size, bool lz11, Sink& sink)
{
    size_t pos = kHeaderBytes;
    uint32_t done = 0;
    while (done < size) {
        if (pos >= s.size())
            return { Fault::CutShort };
        const uint8_t flags = s[pos++];
        for (int bit = 7; bit >= 0 && done < size; --bit) {
            if (!((flags >> bit) & 1)) {
                if (pos >= s.size())
                    return { Fault::CutShort };
                sink.Literal(done++, s[pos++]);
                continue;
            }
            size_t blockBytes = 2;
            const size_t left = s.size() - pos;
            if (left < 2)
                return { Fault::CutShort };
            const uint8_t b0 = s[pos];
            const uint8_t b1 = s[pos + 1];
            uint32_t length = 0;
            uint32_t disp = 0;
            if (!lz11) {
                length = (b0 >> 4) + 3u;
                disp = ((b0 & 0x0Fu) << 8) | b1;
            } else if ((b0 >> 4) >= 2) {
                length = (b0 >> 4) + 1u;
                disp = ((b0 & 0x0Fu) << 8) | b1;
            } else if ((b0 >> 4) == 0) {
                blockBytes = 3;
                if (left < 3)
                    return { Fault::CutShort };
                const uint8_t b2 = s[pos + 2];
                length = (((b0 & 0x0Fu) << 4) | (b1 >> 4)) + 0x11u;
                disp = ((b1 & 0x0Fu) << 8) | b2;
            } else {
                blockBytes = 4;
                if (left < 4)
                    return { Fault::CutShort };
                const uint8_t b2 = s[pos + 2];
                const uint8_t b3 = s[pos + 3];
                length = (((b0 & 0x0Fu) << 12) | (uint32_t(b1) << 4) | (b2 >> 4)) + 0x111u;
                disp = ((b2 & 0x0Fu) << 8) | b3;
            }
            pos += blockBytes;
            const uint32_t distance = disp + 1;
            if (distance > done)
                return { Fault::CopyBeforeStart };
            const uint32_t count = std::min(length, size - done);
            sink.Copy(done, distance, count);
            done += count;
        }
    }
    return { Fault::None, uint32_t(pos) };
}

// Run-length (30h): a block is read whole, like the BIOS, even when it
// passes the size.
template <typename Sink> Outcome DecodeRle(ByteView s, uint32_t size, Sink& sink)
{
    size_t pos = kHeaderBytes;
    uint32_t done = 0;
    while (done < size) {
        if (pos >= s.size())
            return { Fault::CutShort };
        const uint8_t flag = s[pos++];
        if (flag & 0x80) {
            if (pos >= s.size())
                return { Fault::CutShort };
            const uint32_t count = std::min((flag & 0x7Fu) + 3u, size - done);
            sink.Fill(done, s[pos++], count);
            done += count;
        } else {
            const uint32_t length = (flag & 0x7Fu) + 1u;
            if (s.size() - pos < length)
                return { Fault::CutShort };
            const uint32_t count = std::min(length, size - done);
            for (uint32_t i = 0; i < count; ++i)
                sink.Literal(done + i, s[pos + i]);
            pos += length;
            done += count;
        }
    }
    return { Fault::None, uint32_t(pos) };
}

// The bit stream of a Huffman stream is read in aligned 32-bit words, as the
// BIOS reads it. A table whose length leaves the bit stream 2 bytes past a
// 4-byte boundary (an even tree-size byte) makes every read unaligned, and
// the ARM7 then gives the aligned word 2 bytes before, rotated by 16 bits:
// the word "at" p is the bytes p, p + 1, p - 2 and p - 1, low to high. The
// stream itself is taken to start on a 4-byte boundary, as streams do.

// The end of the bytes the word at p is made of.
inline size_t WordEnd(size_t p, bool rotated)
{
    return p + (rotated ? 2 : 4);
}

// The byte of the word at p that holds its bits 31 - 8k to 24 - 8k.
inline uint8_t WordByte(ByteView s, size_t p, bool rotated, int k)
{
    if (!rotated)
        return s[p + size_t(3 - k)];
    const size_t at[4] = { p - 1, p - 2, p + 1, p };
    return s[at[k]];
}

inline uint32_t ReadWord(ByteView s, size_t p, bool rotated)
{
    return (uint32_t(WordByte(s, p, rotated, 0)) << 24)
        | (uint32_t(WordByte(s, p, rotated, 1)) << 16) | (uint32_t(WordByte(s, p, rotated, 2)) << 8)
        | WordByte(s, p, rotated, 3);
}

// One step of the walk down a Huffman tree: from the node at table offset
// node, by the bit. False when the child lies outside the table; else node
// is the child, or the root again after a unit (unit true).
inline bool HuffmanStep(
    const uint8_t* table, size_t tableBytes, size_t& node, unsigned bit, bool& unit)
{
    const uint8_t nodeByte = table[node];
    const size_t child = (node & ~size_t(1)) + 2 * size_t(nodeByte & 0x3F) + 2 + bit;
    if (child >= tableBytes)
        return false;
    unit = bit ? (nodeByte & 0x40) : (nodeByte & 0x80);
    node = unit ? 1 : child;
    return true;
}

// Counting the units of a long Huffman stream eight bits at a time: what
// eight bits do from a node (the units they end, the node they leave the
// walk at, or a child outside the table) is worked out the first time it is
// needed. A byte that reaches a fault or the last unit is walked bit by bit,
// so the outcome is the walk's to the bit.
// The depth of every leaf the walk can reach when they are all alike and no
// node it can reach has a child outside the table; nothing otherwise. Such a
// tree spends the same bits on every unit (a root with two data children
// does, as a quarter of the candidates in random bytes have).
std::optional<uint32_t> EvenDepth(const uint8_t* table, size_t tableBytes)
{
    std::vector<uint16_t> depthOf(tableBytes, 0);
    std::vector<size_t> waiting { 1 };
    depthOf[1] = 1;
    std::optional<uint32_t> leafDepth;
    while (!waiting.empty()) {
        const size_t node = waiting.back();
        waiting.pop_back();
        const uint16_t depth = depthOf[node];
        for (unsigned bit = 0; bit < 2; ++bit) {
            size_t child = node;
            bool unit = false;
            if (!HuffmanStep(table, tableBytes, child, bit, unit))
                return std::nullopt;
            if (unit) {
                if (leafDepth && *leafDepth != depth)
                    return std::nullopt;
                leafDepth = depth;
            } else if (depthOf[child] == 0) {
                depthOf[child] = uint16_t(depth + 1);
                waiting.push_back(child);
            } else if (depthOf[child] != depth + 1) {
                return std::nullopt;
            }
        }
    }
    return leafDepth;
}

Outcome CountHuffmanBytes(
    ByteView s, const uint8_t* table, size_t tableBytes, size_t pos, uint64_t units, bool rotated)
{
    if (const auto depth = EvenDepth(table, tableBytes)) {
        const uint64_t words = (units * *depth + 31) / 32;
        if (words == 0)
            return { Fault::None, uint32_t(pos) };
        if ((s.size() - pos) / 4 < words - 1 || s.size() < WordEnd(pos + 4 * (words - 1), rotated))
            return { Fault::CutShort };
        return { Fault::None, uint32_t(WordEnd(pos + 4 * (words - 1), rotated)) };
    }
    constexpr uint16_t kMade = 0x8000;
    constexpr uint16_t kFault = 0x2000;
    std::vector<uint16_t> steps(tableBytes * 256, 0);
    auto walk = [&](size_t from, uint8_t byte) {
        size_t node = from;
        uint16_t ended = 0;
        for (int b = 7; b >= 0; --b) {
            bool unit = false;
            if (!HuffmanStep(table, tableBytes, node, (byte >> b) & 1u, unit))
                return uint16_t(kMade | kFault);
            ended += unit;
        }
        return uint16_t(kMade | (node << 4) | ended);
    };
    size_t node = 1;
    uint64_t done = 0;
    size_t end = pos;
    while (done < units) {
        if (s.size() < WordEnd(pos, rotated))
            return { Fault::CutShort };
        end = WordEnd(pos, rotated);
        for (int k = 0; k < 4; ++k) {
            const uint8_t byte = WordByte(s, pos, rotated, k);
            uint16_t& step = steps[node * 256 + byte];
            if (step == 0)
                step = walk(node, byte);
            if (!(step & kFault) && done + (step & 0x0F) < units) {
                done += step & 0x0F;
                node = (step >> 4) & 0x1FF;
                continue;
            }
            for (int b = 7; b >= 0; --b) {
                bool unit = false;
                if (!HuffmanStep(table, tableBytes, node, (byte >> b) & 1u, unit))
                    return { Fault::NodeOutsideTree };
                if (unit && ++done == units)
                    return { Fault::None, uint32_t(end) };
            }
        }
        pos += 4;
    }
    return { Fault::None, uint32_t(end) };
}

// Below this many units the table of steps costs more than it saves.
constexpr uint64_t kUnitsCountedByBytes = 4096;

// Huffman (24h, 28h). The table is the tree-size byte and the nodes, root
// first at table offset 1; the bit stream follows the table in 32-bit
// little-endian words read bit 31 first (see WordEnd).
template <typename Sink> Outcome DecodeHuffman(ByteView s, uint32_t size, bool fourBit, Sink& sink)
{
    if (s.size() <= kHeaderBytes)
        return { Fault::CutShort };
    const size_t tableBytes = (size_t(s[kHeaderBytes]) + 1) * 2;
    if (s.size() - kHeaderBytes < tableBytes)
        return { Fault::CutShort };
    const uint8_t* table = s.data() + kHeaderBytes;
    size_t pos = kHeaderBytes + tableBytes;
    const uint64_t units = fourBit ? uint64_t(size) * 2 : size;
    const bool rotated = tableBytes % 4 == 2;
    if constexpr (std::is_same_v<Sink, FastCountSink>)
        if (units >= kUnitsCountedByBytes)
            return CountHuffmanBytes(s, table, tableBytes, pos, units, rotated);
    uint64_t done = 0;
    size_t node = 1;
    uint32_t word = 0;
    int bitsLeft = 0;
    size_t end = pos; // of the bytes read
    while (done < units) {
        if (bitsLeft == 0) {
            if (s.size() < WordEnd(pos, rotated))
                return { Fault::CutShort };
            word = ReadWord(s, pos, rotated);
            end = WordEnd(pos, rotated);
            pos += 4;
            bitsLeft = 32;
        }
        const unsigned bit = word >> 31;
        word <<= 1;
        --bitsLeft;
        const size_t from = node;
        bool unit = false;
        if (!HuffmanStep(table, tableBytes, node, bit, unit))
            return { Fault::NodeOutsideTree };
        if (!unit)
            continue;
        const uint8_t value = table[(from & ~size_t(1)) + 2 * size_t(table[from] & 0x3F) + 2 + bit];
        if (fourBit)
            sink.Unit4(uint32_t(done), value & 0x0F);
        else
            sink.Literal(uint32_t(done), value);
        ++done;
    }
    return { Fault::None, uint32_t(end) };
}

template <typename Sink>
Outcome DecodeBody(CompressionKind kind, ByteView s, uint32_t size, Sink& sink)
{
    switch (kind) {
    case CompressionKind::Lz10:
        return DecodeLz(s, size, false, sink);
    case CompressionKind::Lz11:
        return DecodeLz(s, size, true, sink);
    case CompressionKind::Rle:
        return DecodeRle(s, size, sink);
    case CompressionKind::Huff4:
        return DecodeHuffman(s, size, true, sink);
    case CompressionKind::Huff8:
        return DecodeHuffman(s, size, false, sink);
    }
    return { Fault::CutShort };
}

UserMessage FaultMessage(Fault why)
{
    switch (why) {
    case Fault::CopyBeforeStart:
        return CompressedCopyBeforeStartMessage();
    case Fault::NodeOutsideTree:
        return CompressedNodeOutsideTreeMessage();
    default:
        return CompressedCutShortMessage();
    }
}

struct Header {
    CompressionKind Kind;
    uint32_t Size;
};

ReadResult<Header> ReadHeader(ByteView s)
{
    if (s.empty())
        return CompressedCutShortMessage();
    const auto kind = CompressionKindOfHeader(s[0]);
    if (!kind)
        return UnknownCompressionMessage();
    if (s.size() < kHeaderBytes)
        return CompressedCutShortMessage();
    // A 24-bit field: never more than kMaxDecompressedSize.
    const uint32_t size = uint32_t(s[1]) | (uint32_t(s[2]) << 8) | (uint32_t(s[3]) << 16);
    return Header { *kind, size };
}

template <typename Sink> ReadResult<CompressedExtent> Check(ByteView stream)
{
    const auto header = ReadHeader(stream);
    if (!header)
        return header.Refusal();
    Sink sink;
    const Outcome outcome = DecodeBody(header->Kind, stream, header->Size, sink);
    if (outcome.Why != Fault::None)
        return FaultMessage(outcome.Why);
    return CompressedExtent { header->Kind, header->Size, outcome.CompressedLength };
}

} // namespace

bool HuffmanTreeAsWritten(std::span<const uint8_t> stream)
{
    if (stream.size() <= kHeaderBytes || (stream[0] != 0x24 && stream[0] != 0x28))
        return false;
    const bool fourBit = stream[0] == 0x24;
    const size_t tableBytes = (size_t(stream[kHeaderBytes]) + 1) * 2;
    if (stream.size() - kHeaderBytes < tableBytes)
        return false;
    const uint8_t* table = stream.data() + kHeaderBytes;
    std::vector<bool> reached(tableBytes, false);
    std::bitset<256> units;
    int leaves = 0;
    bool twice = false;
    std::vector<size_t> waiting { 1 };
    reached[1] = true;
    while (!waiting.empty()) {
        const size_t node = waiting.back();
        waiting.pop_back();
        const uint8_t nodeByte = table[node];
        const size_t first = (node & ~size_t(1)) + 2 * size_t(nodeByte & 0x3F) + 2;
        for (unsigned bit = 0; bit < 2; ++bit) {
            const size_t child = first + bit;
            if (child >= tableBytes || reached[child])
                return false;
            reached[child] = true;
            if (nodeByte & (bit ? 0x40 : 0x80)) {
                const uint8_t unit = table[child];
                if (fourBit && unit >= 16)
                    return false;
                twice = twice || units.test(unit);
                units.set(unit);
                ++leaves;
            } else {
                waiting.push_back(child);
            }
        }
    }
    // The table holds the tree and at most one pair more, the padding that
    // brings the bit stream to a word: the size byte and the root, then two
    // entries for each inner node, as many inner nodes as leaves but one.
    const size_t used = 2 * size_t(leaves);
    if (tableBytes != used && tableBytes != used + 2)
        return false;
    return !twice || leaves == 2;
}

ReadResult<CompressedExtent> CheckCompressed(std::span<const uint8_t> stream)
{
    return Check<FastCountSink>(stream);
}

ReadResult<Decompressed> Decompress(std::span<const uint8_t> stream)
{
    // Checked first, so that a stream that declares megabytes and holds a
    // few bytes costs no allocation.
    const auto extent = Check<CountSink>(stream);
    if (!extent)
        return extent.Refusal();
    Decompressed result;
    result.Kind = extent->Kind;
    result.Bytes.assign(extent->DecompressedSize, 0);
    ByteSink sink(result.Bytes.data());
    result.CompressedLength
        = DecodeBody(extent->Kind, stream, extent->DecompressedSize, sink).CompressedLength;
    return result;
}

} // namespace mosak
