#include "lib/tiles/TileFormat.h"

#include "lib/tiles/TileFormatCheck.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <map>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace mosak {

// A lane is up to eight pixels of one row of a browser cell, decoded as one
// 64-bit word, pixel j in byte j. Each byte the lane's bits lie in is one op:
// its offset from the browser cell's address, and its key, which says for
// each of the byte's eight bits (value bit i, so bit 7 is the most
// significant) which pixel of the lane and which weight it carries. A key
// fills a 256-entry table (byte value -> the lane bits it sets); decoding a
// lane ORs one table entry per op, encoding reads the same key backwards.
struct TileFormat::Compiled {
    struct Op {
        const uint64_t* Table; // nullptr past the table budget
        int32_t Rel;
    };
    // How a subcell of eight-pixel rows decodes when its rows repeat one
    // pattern: op j of row y reads byte Rel0[j] + y * Stride[j] through the
    // same table in every row (Rows); or every row is eight bytes that are
    // its pixels (Bytes), or four bytes of two pixels each, nibbles in order
    // (Nibbles), from Rel0[0] + y * Stride[0]. General walks the ops.
    // Planes: as Rows, every op a plane byte of one weight (PlaneWeight),
    // eight rows.
    enum class Kernel : uint8_t { General, Rows, Bytes, Nibbles, Planes };
    static constexpr int kMaxRowOps = 8;
    struct Subcell {
        uint32_t FirstLane = 0;
        int32_t MinRel = 0; // bytes [MinRel, EndRel) from the browser cell's address
        int32_t EndRel = 0;
        std::vector<int32_t> Covered; // every byte with a covered bit, ascending
        Kernel Fast = Kernel::General;
        int RowOps = 0;
        bool HighNibbleFirst = false;
        std::array<const uint64_t*, kMaxRowOps> Tables {};
        std::array<int32_t, kMaxRowOps> Rel0 {};
        std::array<int32_t, kMaxRowOps> Stride {};
        std::array<uint8_t, kMaxRowOps> PlaneWeight {};
    };

    TileFormatDefinition Definition;
    int CellWidth = 0;
    int CellHeight = 0;
    int CellPixels = 0;
    int32_t Step = 0;
    int LanesPerRow = 0;
    int LanesPerSubcell = 0;
    bool AllTabled = true;
    std::vector<Subcell> Subcells;
    std::vector<uint32_t> LaneStart; // ops of lane l: [LaneStart[l], LaneStart[l + 1])
    std::vector<Op> Ops;
    std::vector<uint64_t> Keys; // beside Ops
    std::vector<uint64_t> Tables; // 256 entries per table

    int SubcellOf(int64_t address) const
    {
        const int count = static_cast<int>(Subcells.size());
        if (count == 1)
            return 0;
        const int64_t index = address >= 0 ? address / Step : -((-address + Step - 1) / Step);
        const int64_t q = index % count;
        return static_cast<int>(q < 0 ? q + count : q);
    }

    int LaneWidth(int lane) const { return std::min(8, CellWidth - 8 * (lane % LanesPerRow)); }

    int LanePixel(int lane, int slot) const
    {
        const int inSubcell = lane % LanesPerSubcell;
        return (inSubcell / LanesPerRow) * CellWidth + 8 * (inSubcell % LanesPerRow) + slot;
    }
};

namespace {

using Compiled = TileFormat::Compiled;

// Tables past this many are not built (their ops compute the entry from the
// key): real layouts need a handful, a hostile one could ask for thousands.
constexpr size_t kTableBudget = 512;

constexpr uint64_t Entry(int slot, int weight)
{
    return 0x40u | static_cast<unsigned>(slot << 3) | static_cast<unsigned>(weight);
}

// The lane bits a byte value sets under key.
uint64_t Spread(uint64_t key, uint8_t value)
{
    uint64_t lane = 0;
    for (int i = 0; i < 8; ++i) {
        const auto entry = static_cast<unsigned>((key >> (8 * i)) & 0xFF);
        if (entry != 0 && ((value >> i) & 1) != 0)
            lane |= uint64_t { 1 } << (8 * ((entry >> 3) & 7) + (entry & 7));
    }
    return lane;
}

int Morton(int x, int y, int width, int height)
{
    const int xBits = std::countr_zero(static_cast<unsigned>(width));
    const int yBits = std::countr_zero(static_cast<unsigned>(height));
    int n = 0;
    int out = 0;
    for (int k = 0; k < std::max(xBits, yBits); ++k) {
        if (k < xBits)
            n |= ((x >> k) & 1) << out++;
        if (k < yBits)
            n |= ((y >> k) & 1) << out++;
    }
    return n;
}

// Well-formed UTF-8 without control characters: what a name may hold.
bool IsPrintableUtf8(std::string_view text)
{
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        uint32_t code = lead;
        if (lead >= 0xF0 && lead < 0xF8) {
            extra = 3;
            code = lead & 0x07;
        } else if (lead >= 0xE0 && lead < 0xF0) {
            extra = 2;
            code = lead & 0x0F;
        } else if (lead >= 0xC0 && lead < 0xE0) {
            extra = 1;
            code = lead & 0x1F;
        } else if (lead >= 0x80) {
            return false;
        }
        if (i + static_cast<size_t>(extra) >= text.size() && extra > 0)
            return false;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        static constexpr uint32_t kSmallest[] = { 0, 0x80, 0x800, 0x10000 };
        if (code < kSmallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)
            || code < 0x20 || (code >= 0x7F && code < 0xA0))
            return false;
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

std::string PixelText(int x, int y, int plane)
{
    return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") plane "
        + std::to_string(plane);
}

int GroupLine(const TileFormatLines& lines, size_t group)
{
    if (group >= lines.Groups.size())
        return 0;
    const GroupLines& g = lines.Groups[group];
    return std::max({ g.Planes, g.X, g.Y });
}

std::optional<TileFormatProblem> CheckShape(
    const TileFormatDefinition& d, const TileFormatLines& lines)
{
    using P = TileFormatProblem;
    if (d.Name.empty() || d.Name.size() > 128 || !IsPrintableUtf8(d.Name)
        || d.Name.find('#') != std::string::npos)
        return P { lines.Name, "name: is 1 to 128 bytes of printable UTF-8 without \"#\"" };
    if (d.Width < 1 || d.Height < 1 || d.Width > kMaxTileFormatSide
        || d.Height > kMaxTileFormatSide)
        return P { lines.Cell, "cell: is 1 to 64 pixels wide and high" };
    if (d.BitsPerPixel < 1 || d.BitsPerPixel > 8)
        return P { lines.Bpp, "bpp: is 1 to 8" };
    if (d.Bytes < 1 || d.Bytes > kMaxTileFormatBytes)
        return P { lines.Bytes, "bytes: is 1 to 65536" };
    if (d.Groups.empty())
        return P { 0, "the definition has no planes:" };
    size_t planes = 0;
    for (size_t g = 0; g < d.Groups.size(); ++g) {
        const TileFormatGroup& group = d.Groups[g];
        const GroupLines where = g < lines.Groups.size() ? lines.Groups[g] : GroupLines {};
        if (group.Planes.empty())
            return P { std::max(where.X, where.Y),
                "x: and y: belong to a plane group, which "
                "starts with planes:" };
        planes += group.Planes.size();
        if (group.X.size() != static_cast<size_t>(d.Width))
            return P { where.X != 0 ? where.X : where.Planes,
                "x: has " + std::to_string(group.X.size()) + " entries; the cell is "
                    + std::to_string(d.Width) + " pixels wide" };
        if (group.Y.size() != static_cast<size_t>(d.Height))
            return P { where.Y != 0 ? where.Y : where.Planes,
                "y: has " + std::to_string(group.Y.size()) + " entries; the cell is "
                    + std::to_string(d.Height) + " pixels high" };
    }
    if (planes != static_cast<size_t>(d.BitsPerPixel))
        return P { lines.Groups.empty() ? lines.Bpp : lines.Groups.back().Planes,
            "planes: list " + std::to_string(planes) + " planes in all, and bpp: is "
                + std::to_string(d.BitsPerPixel) };
    if (d.SubcellStep == 0) {
        if (d.SubcellsAcross != 1 || d.SubcellsDown != 1)
            return P { lines.Subcells, "subcells: needs a step" };
    } else {
        if (d.SubcellsAcross < 1 || d.SubcellsDown < 1 || d.Width % d.SubcellsAcross != 0
            || d.Height % d.SubcellsDown != 0)
            return P { lines.Subcells, "subcells: must divide the cell's width and height" };
        const int64_t covered = int64_t { d.SubcellStep } * d.SubcellsAcross * d.SubcellsDown;
        if (covered != d.Bytes)
            return P { lines.Subcells,
                "subcells: " + std::to_string(d.SubcellsAcross * d.SubcellsDown) + " cells of "
                    + std::to_string(d.SubcellStep) + " bytes make " + std::to_string(covered)
                    + " bytes, and bytes: is " + std::to_string(d.Bytes) };
    }
    if (d.ZOrder
        && (!std::has_single_bit(static_cast<unsigned>(d.Width))
            || !std::has_single_bit(static_cast<unsigned>(d.Height))))
        return P { lines.Order, "order: z needs a width and a height that are powers of two" };
    return std::nullopt;
}

std::optional<TileFormatProblem> CheckBits(
    const TileFormatDefinition& d, const TileFormatLines& lines)
{
    const int64_t bits = int64_t { 8 } * d.Bytes;
    // Owner of each bit: 1 + its pixel and plane.
    std::vector<uint32_t> owner(static_cast<size_t>(bits), 0);
    int plane = 0;
    for (size_t g = 0; g < d.Groups.size(); ++g) {
        const TileFormatGroup& group = d.Groups[g];
        for (const int planeOffset : group.Planes) {
            for (int y = 0; y < d.Height; ++y) {
                for (int x = 0; x < d.Width; ++x) {
                    const int64_t bit = int64_t { planeOffset } + group.Y[static_cast<size_t>(y)]
                        + group.X[static_cast<size_t>(x)];
                    if (bit >= bits)
                        return TileFormatProblem { GroupLine(lines, g),
                            PixelText(x, y, plane) + " lies at bit " + std::to_string(bit)
                                + ", past the " + std::to_string(bits) + " bits of "
                                + std::to_string(d.Bytes) + (d.Bytes == 1 ? " byte" : " bytes") };
                    uint32_t& used = owner[static_cast<size_t>(bit)];
                    if (used != 0) {
                        const uint32_t other = used - 1;
                        const int ox = static_cast<int>(other % 64);
                        const int oy = static_cast<int>(other / 64 % 64);
                        const int op = static_cast<int>(other / 4096);
                        return TileFormatProblem { GroupLine(lines, g),
                            PixelText(ox, oy, op) + " and " + PixelText(x, y, plane)
                                + " both use bit " + std::to_string(bit) + " (byte "
                                + std::to_string(bit / 8) + ")" };
                    }
                    used = 1 + static_cast<uint32_t>(x + 64 * y + 4096 * plane);
                }
            }
            ++plane;
        }
    }
    return std::nullopt;
}

// Plane p of the definition: its group and its offset.
struct PlaneOf {
    const TileFormatGroup* Group;
    int Offset;
};

std::vector<PlaneOf> PlaneList(const TileFormatDefinition& d)
{
    std::vector<PlaneOf> planes;
    for (const TileFormatGroup& group : d.Groups)
        for (const int offset : group.Planes)
            planes.push_back({ &group, offset });
    return planes;
}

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

void CompileLanes(Compiled& c)
{
    const TileFormatDefinition& d = c.Definition;
    const std::vector<PlaneOf> planes = PlaneList(d);
    std::map<uint64_t, const uint64_t*> tables;
    std::vector<std::pair<uint64_t, size_t>> pending; // key, op index: tables filled last
    c.Tables.reserve(std::min<size_t>(kTableBudget, 64) * 256);
    std::vector<uint64_t> tableKeys;
    for (size_t q = 0; q < c.Subcells.size(); ++q) {
        Compiled::Subcell& subcell = c.Subcells[q];
        subcell.FirstLane = static_cast<uint32_t>(c.LaneStart.size());
        const int x0 = static_cast<int>(q % static_cast<size_t>(d.SubcellsAcross)) * c.CellWidth;
        const int y0 = static_cast<int>(q / static_cast<size_t>(d.SubcellsAcross)) * c.CellHeight;
        const int32_t base = -static_cast<int32_t>(q) * c.Step;
        std::vector<int32_t> covered;
        for (int ly = 0; ly < c.CellHeight; ++ly) {
            for (int k = 0; k < c.LanesPerRow; ++k) {
                c.LaneStart.push_back(static_cast<uint32_t>(c.Ops.size()));
                std::map<int32_t, uint64_t> keys;
                const int width = std::min(8, c.CellWidth - 8 * k);
                for (int slot = 0; slot < width; ++slot) {
                    int x = x0 + 8 * k + slot;
                    int y = y0 + ly;
                    if (d.ZOrder) {
                        const int n = Morton(x, y, d.Width, d.Height);
                        x = n % d.Width;
                        y = n / d.Width;
                    }
                    for (size_t p = 0; p < planes.size(); ++p) {
                        const int bit = planes[p].Offset
                            + planes[p].Group->Y[static_cast<size_t>(y)]
                            + planes[p].Group->X[static_cast<size_t>(x)];
                        const int valueBit = 7 - (bit & 7);
                        keys[base + bit / 8] |= Entry(slot, static_cast<int>(p)) << (8 * valueBit);
                    }
                }
                for (const auto& [rel, key] : keys) {
                    covered.push_back(rel);
                    c.Keys.push_back(key);
                    c.Ops.push_back({ nullptr, rel });
                    pending.emplace_back(key, c.Ops.size() - 1);
                    if (!tables.contains(key) && tableKeys.size() < kTableBudget) {
                        tables.emplace(key, nullptr);
                        tableKeys.push_back(key);
                    }
                }
            }
        }
        std::sort(covered.begin(), covered.end());
        covered.erase(std::unique(covered.begin(), covered.end()), covered.end());
        subcell.MinRel = covered.front();
        subcell.EndRel = covered.back() + 1;
        subcell.Covered = std::move(covered);
    }
    c.LaneStart.push_back(static_cast<uint32_t>(c.Ops.size()));
    // The tables' storage is complete before any op points into it.
    c.Tables.assign(tableKeys.size() * 256, 0);
    for (size_t t = 0; t < tableKeys.size(); ++t) {
        uint64_t* table = c.Tables.data() + 256 * t;
        for (int value = 0; value < 256; ++value)
            table[value] = Spread(tableKeys[t], static_cast<uint8_t>(value));
        tables[tableKeys[t]] = table;
    }
    for (const auto& [key, op] : pending) {
        const auto found = tables.find(key);
        c.Ops[op].Table = found == tables.end() ? nullptr : found->second;
        c.AllTabled = c.AllTabled && c.Ops[op].Table != nullptr;
    }
    for (Compiled::Subcell& subcell : c.Subcells)
        ChooseKernel(c, subcell);
}

void StoreLane(uint8_t* out, uint64_t lane, int width)
{
    std::memcpy(out, &lane, static_cast<size_t>(width));
}

// A run of cells of one subcell: cell n's bytes from at + n * byteStep, its
// pixels to out + n * outStep. Each kernel keeps its program in locals over
// the whole run.
struct CellRun {
    const uint8_t* At;
    int64_t ByteStep;
    uint8_t* Out;
    int64_t OutStep;
    int Cells;
    // The bytes that may be read.
    const uint8_t* Begin;
    const uint8_t* End;
};

template <int Ops> void DecodeRows(const Compiled::Subcell& subcell, int rows, const CellRun& run)
{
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
    for (int n = 0; n < run.Cells; ++n) {
        const uint8_t* at = run.At + n * run.ByteStep;
        __m128i r[8];
        for (int b = 0; b < 8; ++b)
            r[b] = present[b] ? GatherPlane(at + rel[b], strides[b], run.Begin, run.End)
                              : _mm_setzero_si128();
        const __m128i t0 = _mm_unpacklo_epi8(r[0], r[1]);
        const __m128i t1 = _mm_unpacklo_epi8(r[2], r[3]);
        const __m128i t2 = _mm_unpacklo_epi8(r[4], r[5]);
        const __m128i t3 = _mm_unpacklo_epi8(r[6], r[7]);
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

// False when the subcell has no kernel: the caller walks its ops.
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

// Every byte in data: the browser's path.
void DecodeWhole(const Compiled& c, int q, const uint8_t* at, uint8_t* out)
{
    const Compiled::Subcell& subcell = c.Subcells[static_cast<size_t>(q)];
    if (DecodeRun(c, subcell, { at, 0, out, 0, 1, at + subcell.MinRel, at + subcell.EndRel }))
        return;
    const Compiled::Op* ops = c.Ops.data();
    const uint32_t* starts = c.LaneStart.data();
    const int first = static_cast<int>(c.Subcells[static_cast<size_t>(q)].FirstLane);
    const int lanes = c.LanesPerSubcell;
    if (c.AllTabled && c.CellWidth % 8 == 0) {
        for (int l = 0; l < lanes; ++l) {
            uint64_t lane = 0;
            for (uint32_t o = starts[first + l]; o < starts[first + l + 1]; ++o)
                lane |= ops[o].Table[at[ops[o].Rel]];
            std::memcpy(out + 8 * l, &lane, 8);
        }
        return;
    }
    for (int l = 0; l < lanes; ++l) {
        uint64_t lane = 0;
        for (uint32_t o = starts[first + l]; o < starts[first + l + 1]; ++o) {
            const uint8_t value = at[ops[o].Rel];
            lane |= ops[o].Table ? ops[o].Table[value] : Spread(c.Keys[o], value);
        }
        StoreLane(out + c.LanePixel(first + l, 0), lane, c.LaneWidth(first + l));
    }
}

// Some bytes missing: those bits read as 0.
void DecodePartly(
    const Compiled& c, int q, ByteView data, int64_t dataFirst, int64_t address, uint8_t* out)
{
    const int first = static_cast<int>(c.Subcells[static_cast<size_t>(q)].FirstLane);
    for (int l = first; l < first + c.LanesPerSubcell; ++l) {
        uint64_t lane = 0;
        for (uint32_t o = c.LaneStart[static_cast<size_t>(l)];
             o < c.LaneStart[static_cast<size_t>(l) + 1]; ++o) {
            const int64_t offset = address + c.Ops[o].Rel - dataFirst;
            if (offset >= 0 && offset < static_cast<int64_t>(data.size()))
                lane |= Spread(c.Keys[o], data[static_cast<size_t>(offset)]);
        }
        StoreLane(out + c.LanePixel(l, 0), lane, c.LaneWidth(l));
    }
}

bool Covers(const Compiled::Subcell& subcell, size_t size, int64_t dataFirst, int64_t address)
{
    return address + subcell.MinRel >= dataFirst
        && address + subcell.EndRel <= dataFirst + static_cast<int64_t>(size);
}

} // namespace

std::optional<TileFormatProblem> CheckTileFormat(
    const TileFormatDefinition& definition, const TileFormatLines& lines)
{
    if (std::optional<TileFormatProblem> problem = CheckShape(definition, lines))
        return problem;
    return CheckBits(definition, lines);
}

ReadResult<TileFormat> CompileTileFormat(const TileFormatDefinition& definition)
{
    if (const std::optional<TileFormatProblem> problem
        = CheckTileFormat(definition, TileFormatLines {}))
        return TileFormatMessage(*problem);
    auto compiled = std::make_shared<Compiled>();
    Compiled& c = *compiled;
    c.Definition = definition;
    const int count = definition.SubcellsAcross * definition.SubcellsDown;
    c.CellWidth = definition.Width / definition.SubcellsAcross;
    c.CellHeight = definition.Height / definition.SubcellsDown;
    c.CellPixels = c.CellWidth * c.CellHeight;
    c.Step = definition.SubcellStep > 0 ? definition.SubcellStep : definition.Bytes;
    c.LanesPerRow = (c.CellWidth + 7) / 8;
    c.LanesPerSubcell = c.LanesPerRow * c.CellHeight;
    c.Subcells.resize(static_cast<size_t>(count));
    CompileLanes(c);
    TileFormat format;
    format.m_compiled = std::move(compiled);
    return format;
}

const TileFormatDefinition& TileFormat::Definition() const
{
    return m_compiled->Definition;
}

const std::string& TileFormat::Name() const
{
    return m_compiled->Definition.Name;
}

int TileFormat::BitsPerPixel() const
{
    return m_compiled->Definition.BitsPerPixel;
}

Reduction TileFormat::Reduce() const
{
    return m_compiled->Definition.Reduce;
}

int TileFormat::CellWidth() const
{
    return m_compiled->CellWidth;
}

int TileFormat::CellHeight() const
{
    return m_compiled->CellHeight;
}

int TileFormat::CellPixels() const
{
    return m_compiled->CellPixels;
}

int32_t TileFormat::CellStep() const
{
    return m_compiled->Step;
}

int TileFormat::SubcellCount() const
{
    return static_cast<int>(m_compiled->Subcells.size());
}

ByteRange TileFormat::CellSpan(int64_t address) const
{
    const Compiled::Subcell& subcell
        = m_compiled->Subcells[static_cast<size_t>(m_compiled->SubcellOf(address))];
    return { address + subcell.MinRel, address + subcell.EndRel };
}

bool TileFormat::DecodeCell(ByteView data, int64_t dataFirst, int64_t address, uint8_t* out) const
{
    const Compiled& c = *m_compiled;
    const int q = c.SubcellOf(address);
    if (Covers(c.Subcells[static_cast<size_t>(q)], data.size(), dataFirst, address)) {
        DecodeWhole(c, q, data.data() + (address - dataFirst), out);
        return true;
    }
    DecodePartly(c, q, data, dataFirst, address, out);
    return false;
}

void TileFormat::DecodeCells(ByteView data, int64_t dataFirst, int64_t address, int count,
    uint8_t* out, bool* complete) const
{
    const Compiled& c = *m_compiled;
    if (count <= 0)
        return;
    // Cells of one subcell come every SubcellCount cells and their bytes
    // move on evenly, so the run's extremes lie among its first and last
    // cells of each subcell.
    const int every = static_cast<int>(c.Subcells.size());
    const int edge = std::min(count, every);
    int64_t first = INT64_MAX;
    int64_t end = INT64_MIN;
    for (int i = 0; i < edge; ++i) {
        for (const int n : { i, count - 1 - i }) {
            const ByteRange span = CellSpan(address + int64_t { n } * c.Step);
            first = std::min(first, span.First);
            end = std::max(end, span.End);
        }
    }
    const bool inside = first >= dataFirst && end <= dataFirst + static_cast<int64_t>(data.size());
    const bool kernels = std::all_of(c.Subcells.begin(), c.Subcells.end(),
        [](const Compiled::Subcell& s) { return s.Fast != Compiled::Kernel::General; });
    if (inside && kernels) {
        for (int r = 0; r < edge; ++r) {
            const int64_t at = address + int64_t { r } * c.Step;
            const CellRun run { data.data() + (at - dataFirst), int64_t { every } * c.Step,
                out + int64_t { r } * c.CellPixels, int64_t { every } * c.CellPixels,
                (count - r + every - 1) / every, data.data(), data.data() + data.size() };
            DecodeRun(c, c.Subcells[static_cast<size_t>(c.SubcellOf(at))], run);
        }
        if (complete)
            std::fill(complete, complete + count, true);
        return;
    }
    for (int n = 0; n < count; ++n) {
        const int64_t at = address + int64_t { n } * c.Step;
        const bool whole = DecodeCell(data, dataFirst, at, out + int64_t { n } * c.CellPixels);
        if (complete)
            complete[n] = whole;
    }
}

bool TileFormat::EncodeCell(
    int64_t address, const uint8_t* pixels, std::span<uint8_t> data, int64_t dataFirst) const
{
    const Compiled& c = *m_compiled;
    const int depth = c.Definition.BitsPerPixel;
    const int max = (1 << depth) - 1;
    std::vector<uint8_t> reduced(pixels, pixels + c.CellPixels);
    for (uint8_t& value : reduced) {
        switch (c.Definition.Reduce) {
        case Reduction::LowBits:
            value = static_cast<uint8_t>(value & max);
            break;
        case Reduction::Saturate:
            value = static_cast<uint8_t>(std::min<int>(value, max));
            break;
        case Reduction::NonZero:
            // 1 bpp: every colour but 0 sets the bit, as the built-in mode
            // does; deeper, colours within the depth stay as they are.
            value = value > max ? 1 : value;
            break;
        }
    }
    bool whole = true;
    const int q = c.SubcellOf(address);
    const int first = static_cast<int>(c.Subcells[static_cast<size_t>(q)].FirstLane);
    for (int l = first; l < first + c.LanesPerSubcell; ++l) {
        const uint8_t* lanePixels = reduced.data() + c.LanePixel(l, 0);
        for (uint32_t o = c.LaneStart[static_cast<size_t>(l)];
             o < c.LaneStart[static_cast<size_t>(l) + 1]; ++o) {
            const int64_t offset = address + c.Ops[o].Rel - dataFirst;
            if (offset < 0 || offset >= static_cast<int64_t>(data.size())) {
                whole = false;
                continue;
            }
            int mask = 0;
            int bits = 0;
            for (int i = 0; i < 8; ++i) {
                const auto entry = static_cast<unsigned>((c.Keys[o] >> (8 * i)) & 0xFF);
                if (entry == 0)
                    continue;
                mask |= 1 << i;
                bits |= ((lanePixels[(entry >> 3) & 7] >> (entry & 7)) & 1) << i;
            }
            uint8_t& byte = data[static_cast<size_t>(offset)];
            byte = static_cast<uint8_t>((byte & ~mask) | bits);
        }
    }
    return whole;
}

std::vector<PlannedWrite> TileFormat::CellWrites(
    int64_t address, const uint8_t* pixels, ByteView old, int64_t oldFirst) const
{
    const ByteRange span = CellSpan(address);
    Bytes bytes(static_cast<size_t>(span.End - span.First), 0);
    for (int64_t at = span.First; at < span.End; ++at)
        if (at >= oldFirst && at < oldFirst + static_cast<int64_t>(old.size()))
            bytes[static_cast<size_t>(at - span.First)] = old[static_cast<size_t>(at - oldFirst)];
    EncodeCell(address, pixels, bytes, span.First);
    std::vector<PlannedWrite> writes;
    const Compiled::Subcell& subcell
        = m_compiled->Subcells[static_cast<size_t>(m_compiled->SubcellOf(address))];
    for (size_t i = 0; i < subcell.Covered.size();) {
        size_t end = i + 1;
        while (end < subcell.Covered.size() && subcell.Covered[end] == subcell.Covered[end - 1] + 1)
            ++end;
        const int64_t from = address + subcell.Covered[i] - span.First;
        writes.push_back({ address + subcell.Covered[i],
            Bytes(bytes.begin() + from, bytes.begin() + from + static_cast<int64_t>(end - i)) });
        i = end;
    }
    return writes;
}

} // namespace mosak
