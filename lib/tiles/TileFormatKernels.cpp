#include "lib/tiles/TileFormatCompiled.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The kernels a definition's subcells decode with when their rows repeat one
// pattern, chosen once when the definition is compiled. Each gives exactly
// what walking the ops gives: the tests and the fuzz target compare them.

namespace mosak {
namespace {

using Compiled = TileFormat::Compiled;

// Key of a byte that is one pixel, its bit i of weight i.
constexpr uint64_t BytePixelKey(int slot)
{
    uint64_t key = 0;
    for (int i = 0; i < 8; ++i)
        key |= Entry(slot, i) << (8 * i);
    return key;
}

// Key of a byte that is one plane of the eight pixels, the leftmost in its
// top bit.
constexpr uint64_t PlaneByteKey(int weight)
{
    uint64_t key = 0;
    for (int i = 0; i < 8; ++i)
        key |= Entry(7 - i, weight) << (8 * i);
    return key;
}

// Key of a byte of two 4-bit pixels: its low nibble pixel low, its high
// nibble pixel high.
constexpr uint64_t NibblePairKey(int low, int high)
{
    uint64_t key = 0;
    for (int i = 0; i < 4; ++i)
        key |= (Entry(low, i) << (8 * i)) | (Entry(high, i) << (8 * (i + 4)));
    return key;
}

template <int Ops, int FixedRows>
void DecodeRowsOf(const Compiled::Subcell& subcell, int cellRows, const CellRun& run)
{
    const int rows = FixedRows > 0 ? FixedRows : cellRows;
    std::array<const uint64_t*, Ops> tables;
    std::array<int32_t, Ops> rel;
    std::array<int32_t, Ops> strides;
    for (int j = 0; j < Ops; ++j) {
        tables[j] = subcell.Tables[j];
        rel[j] = subcell.Rel0[j];
        strides[j] = subcell.Stride[j];
    }
    for (int n = 0; n < run.Cells; ++n) {
        const uint8_t* at = run.At + n * run.ByteStep;
        uint8_t* out = run.Out + n * run.OutStep;
        for (int y = 0; y < rows; ++y) {
            uint64_t lane = 0;
            for (int j = 0; j < Ops; ++j)
                lane |= tables[j][at[rel[j] + y * strides[j]]];
            std::memcpy(out + 8 * y, &lane, 8);
        }
    }
}

// Eight rows, the usual cell, unrolled.
template <int Ops> void DecodeRows(const Compiled::Subcell& subcell, int rows, const CellRun& run)
{
    if (rows == 8)
        DecodeRowsOf<Ops, 8>(subcell, rows, run);
    else
        DecodeRowsOf<Ops, 0>(subcell, rows, run);
}

void DecodeBytes(const Compiled::Subcell& subcell, int rows, const CellRun& run)
{
    const int32_t rel = subcell.Rel0[0];
    const int32_t stride = subcell.Stride[0];
    if (stride == 8 && run.ByteStep == 8 * rows && run.OutStep == 8 * rows) {
        // Cells of rows back to back are one copy.
        std::memcpy(run.Out, run.At + rel, static_cast<size_t>(run.Cells) * 8 * rows);
        return;
    }
    for (int n = 0; n < run.Cells; ++n) {
        const uint8_t* row = run.At + n * run.ByteStep + rel;
        uint8_t* out = run.Out + n * run.OutStep;
        if (stride == 8) {
            std::memcpy(out, row, static_cast<size_t>(8 * rows));
            continue;
        }
        for (int y = 0; y < rows; ++y)
            std::memcpy(out + 8 * y, row + y * stride, 8);
    }
}

// Four bytes to eight pixels, the low nibble of each first: each step moves
// the upper half of every group up into a lane of its own.
inline uint64_t SpreadNibbles(uint32_t word)
{
    uint64_t x = word;
    x = (x | (x << 16)) & 0x0000FFFF0000FFFFull;
    x = (x | (x << 8)) & 0x00FF00FF00FF00FFull;
    x = (x | (x << 4)) & 0x0F0F0F0F0F0F0F0Full;
    return x;
}

#if defined(__SSE2__)
// Four rows of four bytes each at once, each byte's two pixels side by side.
template <bool HighFirst> inline void NibbleQuad(const uint8_t* row, uint8_t* out)
{
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row));
    const __m128i nibble = _mm_set1_epi8(0x0F);
    const __m128i low = _mm_and_si128(bytes, nibble);
    const __m128i high = _mm_and_si128(_mm_srli_epi16(bytes, 4), nibble);
    const __m128i first = HighFirst ? high : low;
    const __m128i second = HighFirst ? low : high;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(first, second));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), _mm_unpackhi_epi8(first, second));
}
#endif

template <bool HighFirst>
void DecodeNibbles(const Compiled::Subcell& subcell, int rows, const CellRun& run)
{
    const int32_t rel = subcell.Rel0[0];
    const int32_t stride = subcell.Stride[0];
#if defined(__SSE2__)
    // Rows back to back: sixteen bytes are four rows.
    if (stride == 4 && rows % 4 == 0) {
        for (int n = 0; n < run.Cells; ++n) {
            const uint8_t* row = run.At + n * run.ByteStep + rel;
            uint8_t* out = run.Out + n * run.OutStep;
            for (int y = 0; y < rows; y += 4)
                NibbleQuad<HighFirst>(row + 4 * y, out + 8 * y);
        }
        return;
    }
#endif
    for (int n = 0; n < run.Cells; ++n) {
        const uint8_t* row = run.At + n * run.ByteStep + rel;
        uint8_t* out = run.Out + n * run.OutStep;
        for (int y = 0; y < rows; ++y) {
            uint32_t word;
            std::memcpy(&word, row + y * stride, 4);
            if (HighFirst)
                word = ((word >> 4) & 0x0F0F0F0Fu) | ((word & 0x0F0F0F0Fu) << 4);
            const uint64_t lane = SpreadNibbles(word);
            std::memcpy(out + 8 * y, &lane, 8);
        }
    }
}

#if defined(__SSE2__)
// Eight rows of up to eight planes, each row byte a plane's eight pixels
// (leftmost in the top bit): the cell is a cube of bits (plane, row,
// column). The plane bytes of the eight rows are gathered plane by plane,
// the 8 x 8 byte matrix (plane, row) is transposed into one 64-bit lane per
// row, weights descending from its first byte, and each lane's 8 x 8 bit
// matrix (plane, column) is transposed into its pixels.
inline __m128i FlipAntiDiagonal(__m128i x)
{
    const auto swap = [](__m128i v, uint64_t mask, int shift) {
        const __m128i m = _mm_set1_epi64x(static_cast<int64_t>(mask));
        const __m128i t = _mm_and_si128(_mm_xor_si128(v, _mm_srli_epi64(v, shift)), m);
        return _mm_xor_si128(v, _mm_xor_si128(t, _mm_slli_epi64(t, shift)));
    };
    x = swap(x, 0x0055005500550055ull, 9);
    x = swap(x, 0x0000333300003333ull, 18);
    return swap(x, 0x000000000F0F0F0Full, 36);
}

// The plane's bytes of rows 0 to 7, row y in byte y. The loads of 16 bytes
// reach past the plane's last byte; [begin, end) is what may be read.
inline __m128i GatherPlane(
    const uint8_t* first, int32_t stride, const uint8_t* begin, const uint8_t* end)
{
    const auto load
        = [](const uint8_t* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); };
    if (stride == 1)
        return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(first));
    if (stride == 2 && (end - first >= 16 || first - begin >= 1)) {
        // The even bytes from first on, or the odd ones from the byte before.
        const __m128i words = end - first >= 16 ? _mm_and_si128(load(first), _mm_set1_epi16(0x00FF))
                                                : _mm_srli_epi16(load(first - 1), 8);
        return _mm_packus_epi16(words, _mm_setzero_si128());
    }
    if (stride == 4 && end - first >= 32) {
        const __m128i low = _mm_set1_epi32(0xFF);
        const __m128i dwords = _mm_packs_epi32(
            _mm_and_si128(load(first), low), _mm_and_si128(load(first + 16), low));
        return _mm_packus_epi16(dwords, _mm_setzero_si128());
    }
    uint64_t gathered = 0;
    for (int y = 0; y < 8; ++y)
        gathered |= uint64_t { first[y * stride] } << (8 * y);
    return _mm_cvtsi64_si128(static_cast<int64_t>(gathered));
}

// Lane bytes 2k and 2k + 1 of rows 0 to 7 interleaved, as the transpose's
// first step wants them. Where the two planes are the two bytes of 16-bit
// words, one load gives them so, at once or with the bytes of each word
// exchanged.
enum class PairLoad : uint8_t { Gather, Words, SwappedWords };

struct PlanePair {
    PairLoad Load = PairLoad::Gather;
    int32_t WordRel = 0;
};

inline __m128i PairOf(const PlanePair& pair, const std::array<int32_t, 8>& rel,
    const std::array<int32_t, 8>& strides, const std::array<bool, 8>& present, int k,
    const uint8_t* at, const CellRun& run)
{
    const uint8_t* words = at + pair.WordRel;
    if (pair.Load != PairLoad::Gather && run.End - words >= 16) {
        const __m128i loaded = _mm_loadu_si128(reinterpret_cast<const __m128i*>(words));
        if (pair.Load == PairLoad::Words)
            return loaded;
        return _mm_or_si128(_mm_slli_epi16(loaded, 8), _mm_srli_epi16(loaded, 8));
    }
    const auto plane = [&](int b) {
        return present[static_cast<size_t>(b)] ? GatherPlane(at + rel[static_cast<size_t>(b)],
                   strides[static_cast<size_t>(b)], run.Begin, run.End)
                                               : _mm_setzero_si128();
    };
    return _mm_unpacklo_epi8(plane(2 * k), plane(2 * k + 1));
}

void DecodePlanes(const Compiled::Subcell& subcell, const CellRun& run)
{
    // Lane byte b takes the plane of weight 7 - b; absent weights stay 0.
    std::array<int32_t, 8> rel {};
    std::array<int32_t, 8> strides {};
    std::array<bool, 8> present {};
    for (int j = 0; j < subcell.RowOps; ++j) {
        const int b = 7 - subcell.PlaneWeight[j];
        rel[b] = subcell.Rel0[j];
        strides[b] = subcell.Stride[j];
        present[b] = true;
    }
    std::array<PlanePair, 4> pairs {};
    for (size_t k = 0; k < 4; ++k) {
        const size_t a = 2 * k;
        const size_t b = a + 1;
        if (!present[a] || !present[b] || strides[a] != 2 || strides[b] != 2)
            continue;
        if (rel[b] == rel[a] + 1)
            pairs[k] = { PairLoad::Words, rel[a] };
        else if (rel[a] == rel[b] + 1)
            pairs[k] = { PairLoad::SwappedWords, rel[b] };
    }
    for (int n = 0; n < run.Cells; ++n) {
        const uint8_t* at = run.At + n * run.ByteStep;
        const __m128i t0 = PairOf(pairs[0], rel, strides, present, 0, at, run);
        const __m128i t1 = PairOf(pairs[1], rel, strides, present, 1, at, run);
        const __m128i t2 = PairOf(pairs[2], rel, strides, present, 2, at, run);
        const __m128i t3 = PairOf(pairs[3], rel, strides, present, 3, at, run);
        const __m128i u0 = _mm_unpacklo_epi16(t0, t1);
        const __m128i u1 = _mm_unpackhi_epi16(t0, t1);
        const __m128i u2 = _mm_unpacklo_epi16(t2, t3);
        const __m128i u3 = _mm_unpackhi_epi16(t2, t3);
        uint8_t* out = run.Out + n * run.OutStep;
        const auto store = [](uint8_t* to, __m128i rows) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to), FlipAntiDiagonal(rows));
        };
        store(out, _mm_unpacklo_epi32(u0, u2));
        store(out + 16, _mm_unpackhi_epi32(u0, u2));
        store(out + 32, _mm_unpacklo_epi32(u1, u3));
        store(out + 48, _mm_unpackhi_epi32(u1, u3));
    }
}
#endif

} // namespace

// Whether every row of the subcell reads the same tables at offsets that
// step evenly from row to row; then its row program, and whether the rows
// are plain pixel bytes or nibble pairs.
void ChooseKernel(const Compiled& c, Compiled::Subcell& subcell)
{
    if (c.CellWidth != 8 || !c.AllTabled)
        return;
    const uint32_t first = subcell.FirstLane;
    const uint32_t ops = c.LaneStart[first + 1] - c.LaneStart[first];
    if (ops == 0 || ops > Compiled::kMaxRowOps)
        return;
    for (int y = 0; y < c.CellHeight; ++y)
        if (c.LaneStart[first + y + 1] - c.LaneStart[first + y] != ops)
            return;
    const auto op = [&](int y, uint32_t j) { return c.LaneStart[first + y] + j; };
    for (uint32_t j = 0; j < ops; ++j) {
        const int32_t rel0 = c.Ops[op(0, j)].Rel;
        const int32_t stride = c.CellHeight > 1 ? c.Ops[op(1, j)].Rel - rel0 : 0;
        for (int y = 0; y < c.CellHeight; ++y)
            if (c.Ops[op(y, j)].Table != c.Ops[op(0, j)].Table
                || c.Ops[op(y, j)].Rel != rel0 + y * stride)
                return;
        subcell.Tables[j] = c.Ops[op(0, j)].Table;
        subcell.Rel0[j] = rel0;
        subcell.Stride[j] = stride;
    }
    subcell.RowOps = static_cast<int>(ops);
    subcell.Fast = Compiled::Kernel::Rows;
    if (c.CellHeight == 8 && ops >= 2) {
        bool planes = true;
        for (uint32_t j = 0; planes && j < ops; ++j) {
            const uint64_t key = c.Keys[op(0, j)];
            const auto weight = static_cast<int>(key & 7);
            planes = key == PlaneByteKey(weight);
            subcell.PlaneWeight[j] = static_cast<uint8_t>(weight);
        }
        if (planes) {
            subcell.Fast = Compiled::Kernel::Planes;
            return;
        }
    }
    // The ops of a row lie in ascending byte order, so consecutive bytes are
    // Rel0[0], Rel0[0] + 1, ...
    const auto consecutive = [&] {
        for (uint32_t j = 0; j < ops; ++j)
            if (subcell.Rel0[j] != subcell.Rel0[0] + static_cast<int32_t>(j)
                || subcell.Stride[j] != subcell.Stride[0])
                return false;
        return true;
    };
    if (!consecutive())
        return;
    const auto keysAre = [&](auto keyOf) {
        for (uint32_t j = 0; j < ops; ++j)
            if (c.Keys[op(0, j)] != keyOf(static_cast<int>(j)))
                return false;
        return true;
    };
    if (ops == 8 && keysAre([](int j) { return BytePixelKey(j); })) {
        subcell.Fast = Compiled::Kernel::Bytes;
    } else if (ops == 4 && keysAre([](int j) { return NibblePairKey(2 * j, 2 * j + 1); })) {
        subcell.Fast = Compiled::Kernel::Nibbles;
    } else if (ops == 4 && keysAre([](int j) { return NibblePairKey(2 * j + 1, 2 * j); })) {
        subcell.Fast = Compiled::Kernel::Nibbles;
        subcell.HighNibbleFirst = true;
    }
}

bool DecodeRun(const Compiled& c, const Compiled::Subcell& subcell, const CellRun& run)
{
    const int rows = c.CellHeight;
    switch (subcell.Fast) {
    case Compiled::Kernel::General:
        return false;
    case Compiled::Kernel::Bytes:
        DecodeBytes(subcell, rows, run);
        return true;
    case Compiled::Kernel::Nibbles:
        if (subcell.HighNibbleFirst)
            DecodeNibbles<true>(subcell, rows, run);
        else
            DecodeNibbles<false>(subcell, rows, run);
        return true;
    case Compiled::Kernel::Planes:
#if defined(__SSE2__)
        DecodePlanes(subcell, run);
        return true;
#endif
    case Compiled::Kernel::Rows:
        break;
    }
    switch (subcell.RowOps) {
    case 1:
        DecodeRows<1>(subcell, rows, run);
        break;
    case 2:
        DecodeRows<2>(subcell, rows, run);
        break;
    case 3:
        DecodeRows<3>(subcell, rows, run);
        break;
    case 4:
        DecodeRows<4>(subcell, rows, run);
        break;
    case 5:
        DecodeRows<5>(subcell, rows, run);
        break;
    case 6:
        DecodeRows<6>(subcell, rows, run);
        break;
    case 7:
        DecodeRows<7>(subcell, rows, run);
        break;
    default:
        DecodeRows<8>(subcell, rows, run);
        break;
    }
    return true;
}

} // namespace mosak
