#include "lib/tiles/TileFormat.h"

#include "lib/tiles/TileFormatCheck.h"
#include "lib/tiles/TileFormatCompiled.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <map>

namespace mosak {
namespace {

using Compiled = TileFormat::Compiled;

// Tables past this many are not built (their ops compute the entry from the
// key): real layouts need a handful, a hostile one could ask for thousands.
constexpr size_t kTableBudget = 512;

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
