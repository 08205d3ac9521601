#include "lib/tiles/MemoryDecoder.h"

#include "lib/tiles/ModeLayouts.h"
#include "lib/tiles/PixelTables.h"

#include <algorithm>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// AVX2 code is compiled for its functions alone and run only when the
// processor has it, so the program still runs on any x86-64.
#if defined(__SSE2__) && defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define MOSAK_AVX2_PATHS 1
#define MOSAK_AVX2 __attribute__((target("avx2")))
#include <immintrin.h>
#endif

// The routines below are generic over the descriptor rows: each fixed mode's
// instance takes its plane offsets, weights and bit order from its row as
// compile-time constants, so every pixel row compiles to a few loads and ORs.
// Where SSE2 is there, the modes whose rows it handles better decode with it,
// and with AVX2 the eight-plane rows, whose bit matrices are the largest; the
// table-driven path stays for the others, for other targets, and as the
// reference the vector ones are tested against.

namespace mosak {
namespace {

using CellsDecoder
    = void (*)(const CellFormat&, const uint8_t*, int64_t, int64_t, int, int, uint8_t*);

inline void StoreEight(uint8_t* out, uint64_t pixels)
{
    std::memcpy(out, &pixels, 8);
}

constexpr int PlaneByte(const PlaneLayout& plane, int row)
{
    return plane.Base + plane.RowStride * row;
}

template <uint8_t Mode, size_t Plane, int Row>
inline constexpr int kPlaneByte = PlaneByte(kModeLayouts[Mode].Planes[Plane], Row);

template <uint8_t Mode, size_t Plane>
inline constexpr int kPlaneShift = kModeLayouts[Mode].Planes[Plane].Shift;

#if defined(__SSE2__)
// SSE2 is part of x86-64, so these need no run-time check. They rebuild the
// scalar decoders' results: a planar row is an 8 x 8 bit matrix (plane x
// column) whose transpose is the row's pixels; a chunky 4 bpp byte is two
// nibbles to split.
namespace simd {

// Swaps the bits selected by mask with those shift places above them, in
// each 64-bit lane.
inline __m128i DeltaSwap(__m128i x, uint64_t mask, int shift)
{
    const __m128i m = _mm_set1_epi64x(static_cast<int64_t>(mask));
    const __m128i t = _mm_and_si128(_mm_xor_si128(x, _mm_srli_epi64(x, shift)), m);
    return _mm_xor_si128(x, _mm_xor_si128(t, _mm_slli_epi64(t, shift)));
}

// Bit (r, c) at 8r + c goes to (7 - c, 7 - r): swap the anti-diagonal 2 x 2,
// then 4 x 4, then 8 x 8 blocks.
// Given a row's plane bytes in a 64-bit lane, weights descending from byte 0,
// each byte's top bit in column 0, it leaves the pixel of column c in lane
// byte c, lane byte 7 - k giving its bit k. Gathering the planes in that order
// costs less than reversing them afterwards.
inline __m128i FlipAntiDiagonal(__m128i x)
{
    x = DeltaSwap(x, 0x0055005500550055ull, 9);
    x = DeltaSwap(x, 0x0000333300003333ull, 18);
    return DeltaSwap(x, 0x000000000F0F0F0Full, 36);
}

inline __m128i Load(const uint8_t* bytes)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
}

inline void Store(uint8_t* out, __m128i pixels)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), pixels);
}

template <uint8_t Mode> constexpr int kPlaneCount = kModeLayouts[Mode].PlaneCount;

template <uint8_t Mode> constexpr auto Planes()
{
    return std::make_index_sequence<kPlaneCount<Mode>>();
}

template <uint8_t Mode, size_t... Plane>
constexpr bool AllPlanes(std::index_sequence<Plane...>, auto test)
{
    return (... && test(kModeLayouts[Mode].Planes[Plane], static_cast<int>(Plane)));
}

// The four planes of a row are consecutive bytes (Game Gear, Master System,
// WonderSwan Color).
template <uint8_t Mode> constexpr bool RowQuads()
{
    return kPlaneCount<Mode> == 4 && AllPlanes<Mode>(Planes<Mode>(), [](PlaneLayout plane, int i) {
        return plane.Base == i && plane.RowStride == 4;
    });
}

// Planes 2k and 2k + 1 in words of stride 2 (Snes, PC Engine char), or each
// plane in its own block at stride 2 (PC Engine sprite).
template <uint8_t Mode> constexpr bool PairedPlanes()
{
    return AllPlanes<Mode>(
        Planes<Mode>(), [](PlaneLayout plane, int) { return plane.RowStride == 2; });
}

// Plane i weighs 1 << i (weights ascending in file order) or 1 << (i ^ 1)
// (swapped within each pair, PC Engine char); the gathering below reverses
// the pairs, so only ascending weights need their bytes swapped.
template <uint8_t Mode> constexpr bool AscendingWeights()
{
    return AllPlanes<Mode>(
        Planes<Mode>(), [](PlaneLayout plane, int i) { return plane.Shift == i; });
}

template <uint8_t Mode> constexpr bool PairSwappedWeights()
{
    return AllPlanes<Mode>(
        Planes<Mode>(), [](PlaneLayout plane, int i) { return plane.Shift == (i ^ 1); });
}

template <uint8_t Mode> constexpr bool Supported()
{
    constexpr bool planes = kPlaneCount<Mode> == 8 || kPlaneCount<Mode> == 4;
    constexpr bool weights = AscendingWeights<Mode>() || PairSwappedWeights<Mode>();
    return planes && weights && (RowQuads<Mode>() || PairedPlanes<Mode>());
}

inline __m128i SwapBytePairs(__m128i x)
{
    return _mm_or_si128(_mm_slli_epi16(x, 8), _mm_srli_epi16(x, 8));
}

template <uint8_t Mode> inline __m128i WeightOrder(__m128i words)
{
    if constexpr (AscendingWeights<Mode>())
        return SwapBytePairs(words);
    else
        return words;
}

// Planes 2k, 2k + 1 of rows 0 to 7 as 16-bit words, weights descending. Odd
// planes are loaded one byte early so that no load reaches past the cell's
// last plane byte.
template <uint8_t Mode, size_t Pair> inline __m128i PairWords(const uint8_t* tile)
{
    constexpr int even = kModeLayouts[Mode].Planes[2 * Pair].Base;
    constexpr int odd = kModeLayouts[Mode].Planes[2 * Pair + 1].Base;
    if constexpr (odd == even + 1) {
        return WeightOrder<Mode>(Load(tile + even));
    } else {
        const __m128i low = _mm_set1_epi16(0x00FF);
        return WeightOrder<Mode>(_mm_or_si128(
            _mm_and_si128(Load(tile + even), low), _mm_andnot_si128(low, Load(tile + odd - 1))));
    }
}

// Eight planes: one row per lane, rows 0 and 1 in the first vector.
template <uint8_t Mode> inline void EightPlaneTile(const uint8_t* tile, uint8_t* out)
{
    const __m128i p01 = PairWords<Mode, 0>(tile), p23 = PairWords<Mode, 1>(tile);
    const __m128i p45 = PairWords<Mode, 2>(tile), p67 = PairWords<Mode, 3>(tile);
    const __m128i top03 = _mm_unpacklo_epi16(p67, p45), bottom03 = _mm_unpacklo_epi16(p23, p01);
    const __m128i top47 = _mm_unpackhi_epi16(p67, p45), bottom47 = _mm_unpackhi_epi16(p23, p01);
    Store(out, FlipAntiDiagonal(_mm_unpacklo_epi32(top03, bottom03)));
    Store(out + 16, FlipAntiDiagonal(_mm_unpackhi_epi32(top03, bottom03)));
    Store(out + 32, FlipAntiDiagonal(_mm_unpacklo_epi32(top47, bottom47)));
    Store(out + 48, FlipAntiDiagonal(_mm_unpackhi_epi32(top47, bottom47)));
}

// Four planes: two rows per lane, rows 0 to 3 in rows03.
template <uint8_t Mode>
inline void GatherFourPlanes(const uint8_t* tile, __m128i& rows03, __m128i& rows47)
{
    if constexpr (RowQuads<Mode>()) {
        constexpr int reversePairs = _MM_SHUFFLE(2, 3, 0, 1);
        const __m128i low = Load(tile), high = Load(tile + 16);
        rows03 = WeightOrder<Mode>(
            _mm_shufflehi_epi16(_mm_shufflelo_epi16(low, reversePairs), reversePairs));
        rows47 = WeightOrder<Mode>(
            _mm_shufflehi_epi16(_mm_shufflelo_epi16(high, reversePairs), reversePairs));
    } else {
        const __m128i p01 = PairWords<Mode, 0>(tile), p23 = PairWords<Mode, 1>(tile);
        rows03 = _mm_unpacklo_epi16(p23, p01);
        rows47 = _mm_unpackhi_epi16(p23, p01);
    }
}

// The flip leaves the lane's first row in the high nibbles, its second row in
// the low ones.
inline void StoreFourRows(__m128i lanes, uint8_t* out)
{
    const __m128i pixels = FlipAntiDiagonal(lanes);
    const __m128i nibble = _mm_set1_epi8(0x0F);
    const __m128i first = _mm_and_si128(_mm_srli_epi16(pixels, 4), nibble);
    const __m128i second = _mm_and_si128(pixels, nibble);
    Store(out, _mm_unpacklo_epi64(first, second));
    Store(out + 16, _mm_unpackhi_epi64(first, second));
}

template <uint8_t Mode> inline void PlanarTile(const uint8_t* tile, uint8_t* out)
{
    if constexpr (kPlaneCount<Mode> == 8) {
        EightPlaneTile<Mode>(tile, out);
    } else {
        __m128i rows03, rows47;
        GatherFourPlanes<Mode>(tile, rows03, rows47);
        StoreFourRows(rows03, out);
        StoreFourRows(rows47, out + 32);
    }
}

// Four rows of a 4 bpp chunky cell: each byte's two pixels side by side.
template <bool LsbFirst> inline void ChunkyFourRows(const uint8_t* row, uint8_t* out)
{
    const __m128i bytes = Load(row);
    const __m128i nibble = _mm_set1_epi8(0x0F);
    const __m128i low = _mm_and_si128(bytes, nibble);
    const __m128i high = _mm_and_si128(_mm_srli_epi16(bytes, 4), nibble);
    const __m128i first = LsbFirst ? low : high;
    const __m128i second = LsbFirst ? high : low;
    Store(out, _mm_unpacklo_epi8(first, second));
    Store(out + 16, _mm_unpackhi_epi8(first, second));
}

} // namespace simd
#endif

#if defined(MOSAK_AVX2_PATHS)
// The SSE2 transpose on 256-bit vectors: four rows at a time instead of two.
namespace avx2 {

template <int Shift> MOSAK_AVX2 inline __m256i DeltaSwap(__m256i x, uint64_t mask)
{
    const __m256i m = _mm256_set1_epi64x(static_cast<int64_t>(mask));
    const __m256i t = _mm256_and_si256(_mm256_xor_si256(x, _mm256_srli_epi64(x, Shift)), m);
    return _mm256_xor_si256(x, _mm256_xor_si256(t, _mm256_slli_epi64(t, Shift)));
}

// As simd::FlipAntiDiagonal, in each 64-bit lane.
MOSAK_AVX2 inline __m256i FlipAntiDiagonal(__m256i x)
{
    x = DeltaSwap<9>(x, 0x0055005500550055ull);
    x = DeltaSwap<18>(x, 0x0000333300003333ull);
    return DeltaSwap<36>(x, 0x000000000F0F0F0Full);
}

// Eight planes in four 16-byte blocks, each block two planes interleaved row
// by row (Snes 8bpp), in any order of weights.
template <uint8_t Mode> constexpr bool PlanePairBlocks()
{
    const TileLayout& layout = kModeLayouts[Mode];
    if (layout.Kind != Packing::Planar || layout.PlaneCount != 8 || layout.SpriteQuadrants)
        return false;
    int places = 0;
    int weights = 0;
    for (int p = 0; p < 8; ++p) {
        const PlaneLayout& plane = layout.Planes[static_cast<size_t>(p)];
        if (plane.RowStride != 2 || plane.Base < 0 || plane.Base / 16 > 3 || plane.Base % 16 > 1
            || plane.Shift > 7)
            return false;
        places |= 1 << (2 * (plane.Base / 16) + plane.Base % 16);
        weights |= 1 << plane.Shift;
    }
    return places == 0xFF && weights == 0xFF;
}

// Dword d of block q holds rows 2d and 2d + 1 of the block's two planes; the
// transpose in EightPlaneTile leaves in each 128-bit lane the dwords of one d,
// blocks in the order 0, 2, 1, 3. This byte order then puts each of the two
// rows in a 64-bit lane, weights descending from byte 0, as the flip wants.
template <uint8_t Mode> constexpr std::array<int8_t, 32> RowGatherOrder()
{
    constexpr int blockPlace[4] = { 0, 2, 1, 3 };
    std::array<int8_t, 32> order {};
    for (int p = 0; p < 8; ++p) {
        const PlaneLayout& plane = kModeLayouts[Mode].Planes[static_cast<size_t>(p)];
        const int byte = 7 - plane.Shift;
        for (int row = 0; row < 2; ++row) {
            const int from = 4 * blockPlace[plane.Base / 16] + 2 * row + plane.Base % 16;
            order[static_cast<size_t>(8 * row + byte)] = static_cast<int8_t>(from);
            order[static_cast<size_t>(16 + 8 * row + byte)] = static_cast<int8_t>(from);
        }
    }
    return order;
}

template <uint8_t Mode> alignas(32) inline constexpr auto kRowGatherOrder = RowGatherOrder<Mode>();

// The tile's 16 dwords, a 4 x 4 matrix of (block, d), transposed so that one
// 256-bit vector holds rows 0 to 3 and the other rows 4 to 7.
template <uint8_t Mode> MOSAK_AVX2 inline void EightPlaneTile(const uint8_t* tile, uint8_t* out)
{
    const __m256i blocks01 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(tile));
    const __m256i blocks23 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(tile + 32));
    const __m256i order
        = _mm256_load_si256(reinterpret_cast<const __m256i*>(kRowGatherOrder<Mode>.data()));
    constexpr int inBlockOrder = _MM_SHUFFLE(3, 1, 2, 0);
    const __m256i rows03
        = _mm256_permute4x64_epi64(_mm256_unpacklo_epi32(blocks01, blocks23), inBlockOrder);
    const __m256i rows47
        = _mm256_permute4x64_epi64(_mm256_unpackhi_epi32(blocks01, blocks23), inBlockOrder);
    _mm256_storeu_si256(
        reinterpret_cast<__m256i*>(out), FlipAntiDiagonal(_mm256_shuffle_epi8(rows03, order)));
    _mm256_storeu_si256(
        reinterpret_cast<__m256i*>(out + 32), FlipAntiDiagonal(_mm256_shuffle_epi8(rows47, order)));
}

// Tiles of one to four bits a pixel whose rows of eight pixels are read from
// bytes of their own (every planar mode but the eight-plane ones, the PC
// Engine sprite's quadrants included; the 2 bpp chunky ones): each half of a tile's pixels, four
// rows, is one 256-bit vector of 32 pixel bytes. For each bit of a pixel a byte shuffle gives every
// pixel the byte that holds that bit, the bit is kept (a mask per pixel), made 0 or 1, and shifted
// to its weight. A shuffle picks within a 128-bit lane, so each bit's four rows come from one
// window of the tile, 16 bytes (8 for a tile of fewer), broadcast to both lanes; the windows lie
// inside the tile's bytes.
struct BitPickTables {
    bool Usable = false;
    int Bits = 0; // planes, or bits of a chunky pixel
    int Window = 16;
    std::array<std::array<int, 4>, 2> Start {}; // window per half and bit, from the cell address
    std::array<std::array<std::array<int8_t, 32>, 4>, 2> Order {};
    std::array<std::array<std::array<uint8_t, 32>, 4>, 2> Mask {};
    std::array<uint8_t, 4> Shift {};
};

// Where bit `bit` of pixel (row, column) lies: the byte from the cell address
// and the bit within it.
struct BitPlace {
    int Byte = 0;
    int Bit = 0;
};

constexpr BitPlace PixelBitPlace(const TileLayout& layout, int row, int column, int bit)
{
    if (layout.Kind == Packing::Planar) {
        const PlaneLayout& plane = layout.Planes[static_cast<size_t>(bit)];
        return { PlaneByte(plane, row), 7 - column };
    }
    // As ChunkyPixelPlace, for rows of eight pixels.
    const int depth = layout.Depth;
    const int rowBytes = depth;
    const int perByte = 8 / depth;
    const int inOrder = column / perByte;
    const int slot = column % perByte;
    const int byte = layout.PixelsFromLastByte ? rowBytes - 1 - inOrder : inOrder;
    const int shift = layout.LsbFirst ? slot * depth : 8 - depth - slot * depth;
    return { row * rowBytes + byte, shift + bit };
}

constexpr BitPickTables MakeBitPickTables(const TileLayout& layout)
{
    BitPickTables t;
    const bool planar
        = layout.Kind == Packing::Planar && layout.PlaneCount >= 1 && layout.PlaneCount <= 4;
    const bool chunky = layout.Kind == Packing::Chunky && layout.Depth == 2;
    if (layout.VariableGeometry || (!planar && !chunky))
        return t;
    const int bits = planar ? layout.PlaneCount : layout.Depth;
    int first = 1 << 20;
    int end = -(1 << 20);
    for (int b = 0; b < bits; ++b)
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c) {
                const int at = PixelBitPlace(layout, r, c, b).Byte;
                first = std::min(first, at);
                end = std::max(end, at + 1);
            }
    t.Window = end - first >= 16 ? 16 : 8;
    if (end - first < t.Window)
        return t;
    t.Bits = bits;
    for (int v = 0; v < 2; ++v) {
        for (int b = 0; b < bits; ++b) {
            int low = 1 << 20;
            int high = -(1 << 20);
            for (int r = 4 * v; r < 4 * v + 4; ++r)
                for (int c = 0; c < 8; ++c) {
                    low = std::min(low, PixelBitPlace(layout, r, c, b).Byte);
                    high = std::max(high, PixelBitPlace(layout, r, c, b).Byte);
                }
            int start = std::min(low, end - t.Window);
            // A window an earlier bit of the half loads serves when it holds
            // these rows too: one load fewer.
            for (int q = 0; q < b; ++q) {
                const int earlier = t.Start[static_cast<size_t>(v)][static_cast<size_t>(q)];
                if (earlier <= low && high - earlier < t.Window)
                    start = earlier;
            }
            if (start < first || high - start >= t.Window)
                return t;
            t.Start[static_cast<size_t>(v)][static_cast<size_t>(b)] = start;
            for (int j = 0; j < 32; ++j) {
                const int row = 4 * v + 2 * (j / 16) + (j % 16) / 8;
                const BitPlace place = PixelBitPlace(layout, row, j % 8, b);
                const auto v_ = static_cast<size_t>(v);
                const auto b_ = static_cast<size_t>(b);
                t.Order[v_][b_][static_cast<size_t>(j)] = static_cast<int8_t>(place.Byte - start);
                t.Mask[v_][b_][static_cast<size_t>(j)] = static_cast<uint8_t>(1 << place.Bit);
            }
            t.Shift[static_cast<size_t>(b)]
                = planar ? layout.Planes[static_cast<size_t>(b)].Shift : static_cast<uint8_t>(b);
        }
    }
    t.Usable = true;
    return t;
}

template <uint8_t Mode>
alignas(32) inline constexpr BitPickTables kBitPicks = MakeBitPickTables(kModeLayouts[Mode]);

template <uint8_t Mode> constexpr bool PicksBits()
{
    return kBitPicks<Mode>.Usable;
}

// One bit of the pixels of four rows, at its weight.
template <uint8_t Mode, int Half, size_t Bit>
MOSAK_AVX2 inline __m256i PickedBits(const uint8_t* tile, __m256i one)
{
    constexpr const BitPickTables& t = kBitPicks<Mode>;
    const uint8_t* from = tile + t.Start[Half][Bit];
    __m256i window;
    if constexpr (t.Window == 16) {
        window
            = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from)));
    } else {
        int64_t eight = 0;
        std::memcpy(&eight, from, 8);
        window = _mm256_set1_epi64x(eight);
    }
    const __m256i picked = _mm256_shuffle_epi8(
        window, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t.Order[Half][Bit].data())));
    const __m256i mask
        = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t.Mask[Half][Bit].data()));
    // The bytes are 0 or 1 after the min, so a 16-bit shift moves no bit
    // into the byte beside it.
    const __m256i bit = _mm256_min_epu8(_mm256_and_si256(picked, mask), one);
    return _mm256_slli_epi16(bit, t.Shift[Bit]);
}

template <uint8_t Mode, int Half, size_t... Bit>
MOSAK_AVX2 inline void PickedHalf(
    const uint8_t* tile, uint8_t* out, __m256i one, std::index_sequence<Bit...>)
{
    const __m256i pixels = (... | PickedBits<Mode, Half, Bit>(tile, one));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 32 * Half), pixels);
}

template <uint8_t Mode>
MOSAK_AVX2 void DecodePickedBitCells(const CellFormat& format, const uint8_t* span,
    int64_t spanFirst, int64_t address, int firstCell, int endCell, uint8_t* pixels)
{
    constexpr auto bits = std::make_index_sequence<static_cast<size_t>(kBitPicks<Mode>.Bits)>();
    const __m256i one = _mm256_set1_epi8(1);
    const int64_t step = format.Step;
    for (int cell = firstCell; cell < endCell; ++cell) {
        int64_t at = address + cell * step;
        if constexpr (kModeLayouts[Mode].SpriteQuadrants)
            at += QuadrantOffset(at);
        const uint8_t* tile = span + (at - spanFirst);
        uint8_t* out = pixels + cell * 64;
        PickedHalf<Mode, 0>(tile, out, one, bits);
        PickedHalf<Mode, 1>(tile, out, one, bits);
    }
}

template <uint8_t Mode>
MOSAK_AVX2 void DecodeEightPlaneCells(const CellFormat& format, const uint8_t* span,
    int64_t spanFirst, int64_t address, int firstCell, int endCell, uint8_t* pixels)
{
    const int64_t step = format.Step;
    for (int cell = firstCell; cell < endCell; ++cell)
        EightPlaneTile<Mode>(span + (address + cell * step - spanFirst), pixels + cell * 64);
}

} // namespace avx2
#endif

// Plane bits of different weights never share a bit, so OR adds them, and no
// sum passes 255, so the eight pixels of a row never carry into each other.
template <uint8_t Mode, int Row, size_t... Plane>
inline uint64_t PlanarRow(const uint8_t* tile, std::index_sequence<Plane...>)
{
    return ((kPlaneBits[tile[kPlaneByte<Mode, Plane, Row>]] << kPlaneShift<Mode, Plane>) | ...);
}

template <uint8_t Mode, size_t... Row>
inline void PlanarTile(const uint8_t* tile, uint8_t* out, std::index_sequence<Row...>)
{
    constexpr auto planes = std::make_index_sequence<kModeLayouts[Mode].PlaneCount>();
    (StoreEight(out + 8 * Row, PlanarRow<Mode, static_cast<int>(Row)>(tile, planes)), ...);
}

template <uint8_t Mode, bool Vector>
void DecodePlanarCells(const CellFormat& format, const uint8_t* span, int64_t spanFirst,
    int64_t address, int firstCell, int endCell, uint8_t* pixels)
{
    const int64_t step = format.Step;
    for (int cell = firstCell; cell < endCell; ++cell) {
        int64_t at = address + cell * step;
        if constexpr (kModeLayouts[Mode].SpriteQuadrants)
            at += QuadrantOffset(at);
        const uint8_t* tile = span + (at - spanFirst);
#if defined(__SSE2__)
        if constexpr (Vector) {
            simd::PlanarTile<Mode>(tile, pixels + cell * 64);
            continue;
        }
#endif
        PlanarTile<Mode>(tile, pixels + cell * 64, std::make_index_sequence<8>());
    }
}

// Eight pixels of a chunky row from the Depth bytes that hold them.
template <int Depth, bool Reversed, bool LsbFirst, size_t... Byte>
inline uint64_t ChunkyEight(const uint8_t* row, std::index_sequence<Byte...>)
{
    constexpr const UnpackTable& table = UnpackTableFor(Depth, LsbFirst);
    return ((table[row[Reversed ? Depth - 1 - Byte : Byte]] << (64 / Depth * Byte)) | ...);
}

// Rows of a cell eight pixels wide, from the Depth bytes that hold each row.
template <int Depth, bool Reversed, bool LsbFirst, bool Vector>
inline void ChunkyEightWideCell(const uint8_t* row, int height, uint8_t* out)
{
    int r = 0;
#if defined(__SSE2__)
    if constexpr (Vector)
        for (; r + 4 <= height; r += 4, row += 16, out += 32)
            simd::ChunkyFourRows<LsbFirst>(row, out);
#endif
    for (; r < height; ++r, row += Depth, out += 8)
        StoreEight(
            out, ChunkyEight<Depth, Reversed, LsbFirst>(row, std::make_index_sequence<Depth>()));
}

// At 8 bpp a cell's pixels are its bytes, rows of Width bytes back to back,
// and cells that follow each other in the file fill the buffer in the same
// order: one copy for the whole call.
void CopyEightBitCells(const CellFormat& format, const uint8_t* span, int64_t spanFirst,
    int64_t address, int firstCell, int endCell, uint8_t* pixels)
{
    const int64_t cellBytes = format.CellPixels;
    const int64_t step = format.Step;
    if (step == cellBytes && endCell > firstCell) {
        std::memcpy(pixels + firstCell * cellBytes, span + (address + firstCell * step - spanFirst),
            static_cast<size_t>((endCell - firstCell) * cellBytes));
        return;
    }
    for (int cell = firstCell; cell < endCell; ++cell)
        std::memcpy(pixels + cell * cellBytes, span + (address + cell * step - spanFirst),
            static_cast<size_t>(cellBytes));
}

// Rows of eight pixels: every fixed chunky mode, and bitmaps eight pixels wide.
template <int Depth, bool Reversed, bool LsbFirst, bool Vector>
void DecodeChunkyEightWide(const CellFormat& format, const uint8_t* span, int64_t spanFirst,
    int64_t address, int firstCell, int endCell, uint8_t* pixels)
{
    if constexpr (Depth == 8) {
        CopyEightBitCells(format, span, spanFirst, address, firstCell, endCell, pixels);
    } else {
        // Local copies: the pixel stores could otherwise alias the format.
        const int height = format.Height;
        const int64_t step = format.Step;
        for (int cell = firstCell; cell < endCell; ++cell)
            ChunkyEightWideCell<Depth, Reversed, LsbFirst, Vector>(
                span + (address + cell * step - spanFirst), height,
                pixels + static_cast<int64_t>(cell) * 8 * height);
    }
}

// Bitmap rows of any width below 8 bpp, each starting on a byte boundary; the
// last group of eight may be cut short.
template <int Depth, bool LsbFirst>
void DecodeChunkyRow(const CellFormat& format, const uint8_t* row, uint8_t* out)
{
    constexpr const UnpackTable& table = UnpackTableFor(Depth, LsbFirst);
    for (int x = 0, j = 0; x < format.Width; x += 8, j += Depth) {
        const int bytes = std::min(Depth, format.RowBytes - j);
        uint64_t eight = 0;
        for (int i = 0; i < bytes; ++i)
            eight |= table[row[j + i]] << (64 / Depth * i);
        std::memcpy(out + x, &eight, static_cast<size_t>(std::min(8, format.Width - x)));
    }
}

template <int Depth, bool LsbFirst>
void DecodeChunkyAnyWidth(const CellFormat& format, const uint8_t* span, int64_t spanFirst,
    int64_t address, int firstCell, int endCell, uint8_t* pixels)
{
    if constexpr (Depth == 8) {
        CopyEightBitCells(format, span, spanFirst, address, firstCell, endCell, pixels);
    } else {
        for (int cell = firstCell; cell < endCell; ++cell) {
            const uint8_t* row = span + (CellAddress(format, address, cell) - spanFirst);
            uint8_t* out = pixels + static_cast<int64_t>(cell) * format.CellPixels;
            for (int r = 0; r < format.Height; ++r, row += format.RowBytes, out += format.Width)
                DecodeChunkyRow<Depth, LsbFirst>(format, row, out);
        }
    }
}

// Bitmap Mode: depth and width known only at run time; 1 bpp reads its leftmost
// pixel from the top bit, the deeper ones from the bottom bits.
template <int Depth, bool Vector> CellsDecoder BitmapDecoder(const CellFormat& format)
{
    constexpr bool lsbFirst = Depth > 1;
    constexpr bool vector = Vector && Depth == 4;
    if (format.Width == 8)
        return DecodeChunkyEightWide<Depth, false, lsbFirst, vector>;
    return DecodeChunkyAnyWidth<Depth, lsbFirst>;
}

template <bool Vector> CellsDecoder BitmapDecoderFor(const CellFormat& format)
{
    switch (format.Depth) {
    case 1:
        return BitmapDecoder<1, Vector>(format);
    case 2:
        return BitmapDecoder<2, Vector>(format);
    case 4:
        return BitmapDecoder<4, Vector>(format);
    default:
        return BitmapDecoder<8, Vector>(format);
    }
}

// Whether the mode has a vector decoder: four or eight planes in one of the
// gatherable layouts, or 4 bpp chunky rows in file order.
template <uint8_t Mode> constexpr bool HasVectorPath()
{
#if defined(__SSE2__)
    constexpr const TileLayout& layout = kModeLayouts[Mode];
    if constexpr (layout.Kind == Packing::Planar)
        return simd::Supported<Mode>();
    else
        return layout.Depth == 4 && !layout.PixelsFromLastByte;
#else
    return false;
#endif
}

template <uint8_t Mode, bool Vector> constexpr CellsDecoder DecoderOfMode()
{
    constexpr const TileLayout& layout = kModeLayouts[Mode];
    constexpr bool vector = Vector && HasVectorPath<Mode>();
    if constexpr (layout.VariableGeometry)
        return nullptr;
    else if constexpr (layout.Kind == Packing::Planar)
        return DecodePlanarCells<Mode, vector>;
    else
        return DecodeChunkyEightWide<layout.Depth, layout.PixelsFromLastByte, layout.LsbFirst,
            vector>;
}

template <bool Vector, size_t... Mode>
constexpr std::array<CellsDecoder, kModeCount> MakeDecoders(std::index_sequence<Mode...>)
{
    return { DecoderOfMode<static_cast<uint8_t>(Mode), Vector>()... };
}

template <bool Vector>
constexpr std::array<CellsDecoder, kModeCount> kDecoders
    = MakeDecoders<Vector>(std::make_index_sequence<kModeCount>());

#if defined(MOSAK_AVX2_PATHS)
template <uint8_t Mode> constexpr CellsDecoder Avx2DecoderOfMode()
{
    if constexpr (avx2::PlanePairBlocks<Mode>())
        return avx2::DecodeEightPlaneCells<Mode>;
    else if constexpr (avx2::PicksBits<Mode>())
        return avx2::DecodePickedBitCells<Mode>;
    else
        return nullptr;
}

template <size_t... Mode>
constexpr std::array<CellsDecoder, kModeCount> MakeAvx2Decoders(std::index_sequence<Mode...>)
{
    return { Avx2DecoderOfMode<static_cast<uint8_t>(Mode)>()... };
}

// Modes without an AVX2 path keep their SSE2 one.
constexpr std::array<CellsDecoder, kModeCount> kAvx2Decoders
    = MakeAvx2Decoders(std::make_index_sequence<kModeCount>());
#endif

CellsDecoder DecoderFor(const CellFormat& format, Instructions instructions)
{
    const bool vector = instructions >= Instructions::Sse2;
#if defined(MOSAK_AVX2_PATHS)
    // A bitmap cell of 8 x 8 pixels at 1 bpp is laid out as a "1 bit per
    // pixel" tile: a byte a row, the leftmost pixel in its top bit.
    static_assert(kModeLayouts[kMode1bpp].PlaneCount == 1 && !kModeLayouts[kMode1bpp].LsbFirst);
    if (format.Layout->VariableGeometry && instructions >= Instructions::Avx2 && format.Width == 8
        && format.Height == 8 && format.Depth == 1)
        return kAvx2Decoders[kMode1bpp];
#endif
    if (format.Layout->VariableGeometry)
        return vector ? BitmapDecoderFor<true>(format) : BitmapDecoderFor<false>(format);
#if defined(MOSAK_AVX2_PATHS)
    if (instructions >= Instructions::Avx2 && kAvx2Decoders[format.Mode])
        return kAvx2Decoders[format.Mode];
#endif
    return vector ? kDecoders<true>[format.Mode] : kDecoders<false>[format.Mode];
}

} // namespace

Instructions AvailableInstructions()
{
#if defined(MOSAK_AVX2_PATHS)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2)
        return Instructions::Avx2;
#endif
#if defined(__SSE2__)
    return Instructions::Sse2;
#else
    return Instructions::Tables;
#endif
}

void DecodeCellsFromMemory(const CellFormat& format, const uint8_t* span, int64_t spanFirst,
    int64_t address, int firstCell, int endCell, uint8_t* pixels)
{
    DecoderFor(format, AvailableInstructions())(
        format, span, spanFirst, address, firstCell, endCell, pixels);
}

void DecodeCellsFromMemoryWith(Instructions instructions, const CellFormat& format,
    const uint8_t* span, int64_t spanFirst, int64_t address, int firstCell, int endCell,
    uint8_t* pixels)
{
    const Instructions usable = std::min(instructions, AvailableInstructions());
    DecoderFor(format, usable)(format, span, spanFirst, address, firstCell, endCell, pixels);
}

} // namespace mosak
