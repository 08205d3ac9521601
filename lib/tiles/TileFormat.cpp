/*
 * Decodes and encodes tile cells whose bit layout is given as data: an offset per plane plus a bit
 * offset per column and per row. A definition is checked first, then compiled into subcells,
 * lanes, ops and tables, which the methods of TileFormat read through m_compiled. Decoding picks
 * the subcell from the address, then takes the table path when the data holds the subcell's whole
 * span and a slower path that skips absent bytes when it does not. Encoding walks the same ops and
 * keys the other way and merges pixels into bytes that already exist, so the old contents must be
 * in place before it runs.
 */
#include "lib/tiles/TileFormat.h"

#include "lib/tiles/TileFormatCheck.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <map>

namespace mosak {

// A lane is up to eight pixels of one row of a browser cell, decoded as one
// 64-bit word, pixel j in byte j. Each byte the lane's bits lie in is one op:
// its offset from the browser cell's address, and its key, which says for
// each of the byte's eight bits (value bit i, so bit 7 is the most
// significant) which pixel of the lane and which weight it carries. A key
// fills a 256-entry table (byte value -> the lane bits it sets); decoding a
// lane ORs one table entry per op, encoding reads the same key backwards.
struct TileFormat::Compiled {
    // Rel can be negative, because it counts from the subcell's own address and not from the start
    // of the whole cell. With a step of 16, a bit in byte 3 of the whole cell has Rel 3 - 16 = -13
    // seen from subcell 1.
    struct Op {
        const uint64_t* Table; // nullptr past the table budget
        int32_t Rel;
    };
    struct Subcell {
        // An index into LaneStart; the subcell's lanes are the LanesPerSubcell entries from here
        // on.
        uint32_t FirstLane = 0;
        int32_t MinRel = 0; // bytes [MinRel, EndRel) from the browser cell's address
        int32_t EndRel = 0;
        std::vector<int32_t> Covered; // every byte with a covered bit, ascending
    };

    TileFormatDefinition Definition;
    int CellWidth = 0;
    int CellHeight = 0;
    int CellPixels = 0;
    // Bytes from one browser cell's address to the next; also the unit SubcellOf divides an
    // address by.
    int32_t Step = 0;
    int LanesPerRow = 0;
    int LanesPerSubcell = 0;
    // False as soon as one op has no table, which sends DecodeWhole to the loop that tests each
    // op.
    bool AllTabled = true;
    std::vector<Subcell> Subcells;
    std::vector<uint32_t> LaneStart; // ops of lane l: [LaneStart[l], LaneStart[l + 1])
    // The Table pointers aim into Tables, so Tables must not grow once they are set, and a copied
    // Compiled would still point into the storage of the one it was copied from.
    std::vector<Op> Ops;
    std::vector<uint64_t> Keys; // beside Ops
    std::vector<uint64_t> Tables; // 256 entries per table

    // The subcell follows from the address alone, counted in steps from offset 0 of the source.
    // With a step of 16 and 4 subcells, address 40 gives index 2 and subcell 2.
    int SubcellOf(int64_t address) const
    {
        const int count = static_cast<int>(Subcells.size());
        if (count == 1)
            return 0;
        // Rounds down for negative addresses too, where plain division would round towards 0:
        // address -8 with a step of 16 gives -(23 / 16) = -1, which the lines below wrap to
        // subcell 3 of 4.
        const int64_t index = address >= 0 ? address / Step : -((-address + Step - 1) / Step);
        const int64_t q = index % count;
        return static_cast<int>(q < 0 ? q + count : q);
    }

    // Takes a lane number counted over all subcells; the remainder still gives the place in the
    // row, since each subcell holds whole rows of lanes. In a cell 12 pixels wide, even lanes have
    // 8 pixels and odd ones 4.
    int LaneWidth(int lane) const { return std::min(8, CellWidth - 8 * (lane % LanesPerRow)); }

    // Index of a lane's pixel in the row-major output of its own cell. In a cell 12 pixels wide,
    // lane 3 of a subcell is the second lane of row 1 and starts at 12 + 8 = 20.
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

// One byte of a key: the weight in bits 0 to 2, the slot in bits 3 to 5, and 0x40 as a mark that
// the bit is used. Without the mark, slot 0 with weight 0 would look like an unused bit. Slot 3
// with weight 2 gives 0x5A.
constexpr uint64_t Entry(int slot, int weight)
{
    return 0x40u | static_cast<unsigned>(slot << 3) | static_cast<unsigned>(weight);
}

// The lane bits a byte value sets under key.
uint64_t Spread(uint64_t key, uint8_t value)
{
    uint64_t lane = 0;
    for (int i = 0; i < 8; ++i) {
        // Entry 0x5A, for example, sends its value bit to lane bit 8 * 3 + 2 = 26, which is weight
        // 2 of the pixel in byte 3.
        const auto entry = static_cast<unsigned>((key >> (8 * i)) & 0xFF);
        if (entry != 0 && ((value >> i) & 1) != 0)
            lane |= uint64_t { 1 } << (8 * ((entry >> 3) & 7) + (entry & 7));
    }
    return lane;
}

// Interleaves the bits of x and y, x lowest, into a position along the Z curve. Both sides must be
// powers of two, which CheckShape ensures for a Z order. Where one side is longer, its remaining
// bits follow on top. In an 8 x 8 cell, x = 3 and y = 1 give binary 111, position 7.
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
            // Bytes from 0x80 up that start no sequence fall to the next branch: stray
            // continuation bytes and those from 0xF8 on.
            code = lead & 0x1F;
        } else if (lead >= 0x80) {
            return false;
        }
        // The last continuation byte must still lie inside the text, or the loop below would read
        // past its end.
        if (i + static_cast<size_t>(extra) >= text.size() && extra > 0)
            return false;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        // The smallest code point for each count of continuation bytes. A longer form than needed
        // is refused: C1 81 decodes to 0x41, below 0x80. The same test refuses surrogates, values
        // past 0x10FFFF and the control characters, including 0x7F to 0x9F.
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

// The last of the group's lines, since a bit offset is the sum of all three entries and any of
// them may cause the problem. Gives 0 when lines has no entry for the group, as when
// CompileTileFormat passes empty lines.
int GroupLine(const TileFormatLines& lines, size_t group)
{
    if (group >= lines.Groups.size())
        return 0;
    const GroupLines& g = lines.Groups[group];
    return std::max({ g.Planes, g.X, g.Y });
}

// Returns the first problem found. What passes here is what the later steps lean on: X and Y have
// one entry per column and row, there is at least one plane, and the subcells divide the cell
// evenly.
std::optional<TileFormatProblem> CheckShape(
    const TileFormatDefinition& d, const TileFormatLines& lines)
{
    using P = TileFormatProblem;
    if (d.Name.empty() || d.Name.size() > 128 || !IsPrintableUtf8(d.Name)
        || d.Name.find('#') != std::string::npos)
        return P { lines.Name, "name: is 1 to 128 bytes of printable UTF-8 without \"#\"" };
    // CheckBits packs x and y with a factor of 64 each, so a larger side limit would need a wider
    // packing there.
    if (d.Width < 1 || d.Height < 1 || d.Width > kMaxTileFormatSide
        || d.Height > kMaxTileFormatSide)
        return P { lines.Cell, "cell: is 1 to 64 pixels wide and high" };
    // Eight is a hard limit of the compiled form: a key entry has three bits for the weight, and a
    // lane has one byte per pixel.
    if (d.BitsPerPixel < 1 || d.BitsPerPixel > 8)
        return P { lines.Bpp, "bpp: is 1 to 8" };
    if (d.Bytes < 1 || d.Bytes > kMaxTileFormatBytes)
        return P { lines.Bytes, "bytes: is 1 to 65536" };
    if (d.Groups.empty())
        return P { 0, "the definition has no planes:" };
    size_t planes = 0;
    for (size_t g = 0; g < d.Groups.size(); ++g) {
        const TileFormatGroup& group = d.Groups[g];
        // The lines may cover fewer groups than the definition has, so a missing entry is replaced
        // by an empty one.
        const GroupLines where = g < lines.Groups.size() ? lines.Groups[g] : GroupLines {};
        if (group.Planes.empty())
            return P { std::max(where.X, where.Y),
                "x: and y: belong to a plane group, which "
                "starts with planes:" };
        planes += group.Planes.size();
        // When the x: line itself is missing, the problem is reported at the group's planes: line;
        // y: below works the same way.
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
    // A step of 0 means the cell is not divided, so Bytes serves as the step when the format is
    // compiled.
    if (d.SubcellStep == 0) {
        if (d.SubcellsAcross != 1 || d.SubcellsDown != 1)
            return P { lines.Subcells, "subcells: needs a step" };
    } else {
        if (d.SubcellsAcross < 1 || d.SubcellsDown < 1 || d.Width % d.SubcellsAcross != 0
            || d.Height % d.SubcellsDown != 0)
            return P { lines.Subcells, "subcells: must divide the cell's width and height" };
        // The steps must fill Bytes exactly, so that subcell numbers found from an address keep in
        // phase from one whole cell to the next. Four subcells of 32 bytes need bytes: 128. A
        // negative step fails here as well, since Bytes is at least 1.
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

// Goes through each plane of each pixel and refuses a bit past the end or one used twice.
// CompileLanes relies on this: two uses of one bit would be ORed into the same key entry and
// garble it. Bits that no pixel uses are allowed.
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
                    // The added 1 keeps 0 free to mean unused. Pixel (5, 2) of plane 3 is stored
                    // as 1 + 5 + 128 + 12288 = 12422, and the divisions above take 12421 apart
                    // into 5, 2 and 3 again.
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
    // Points into the definition's Groups, which must stay in place while the list is in use.
    const TileFormatGroup* Group;
    int Offset;
};

// Planes are numbered across groups in the order they are listed, as CheckBits numbers them. The
// index becomes the weight of the bit in the pixel, so the first plane listed is the lowest bit.
std::vector<PlaneOf> PlaneList(const TileFormatDefinition& d)
{
    std::vector<PlaneOf> planes;
    for (const TileFormatGroup& group : d.Groups)
        for (const int offset : group.Planes)
            planes.push_back({ &group, offset });
    return planes;
}

// Fills the lanes, ops, keys and tables in two passes: the first collects them for each subcell
// and notes the distinct keys, the second builds one table per key and links the ops to it.
// Definition, the cell sizes, Step and the size of Subcells must be set beforehand.
void CompileLanes(Compiled& c)
{
    const TileFormatDefinition& d = c.Definition;
    const std::vector<PlaneOf> planes = PlaneList(d);
    // Ops with equal keys share one table, since a table depends on nothing but its key.
    std::map<uint64_t, const uint64_t*> tables;
    std::vector<std::pair<uint64_t, size_t>> pending; // key, op index: tables filled last
    c.Tables.reserve(std::min<size_t>(kTableBudget, 64) * 256);
    std::vector<uint64_t> tableKeys;
    for (size_t q = 0; q < c.Subcells.size(); ++q) {
        Compiled::Subcell& subcell = c.Subcells[q];
        subcell.FirstLane = static_cast<uint32_t>(c.LaneStart.size());
        const int x0 = static_cast<int>(q % static_cast<size_t>(d.SubcellsAcross)) * c.CellWidth;
        const int y0 = static_cast<int>(q / static_cast<size_t>(d.SubcellsAcross)) * c.CellHeight;
        // Moves offsets from the start of the whole cell to the address of subcell q.
        const int32_t base = -static_cast<int32_t>(q) * c.Step;
        std::vector<int32_t> covered;
        for (int ly = 0; ly < c.CellHeight; ++ly) {
            for (int k = 0; k < c.LanesPerRow; ++k) {
                c.LaneStart.push_back(static_cast<uint32_t>(c.Ops.size()));
                // Ordered by offset, so the ops of a lane come out in ascending byte order, one
                // for each byte however many of the lane's bits it holds.
                std::map<int32_t, uint64_t> keys;
                const int width = std::min(8, c.CellWidth - 8 * k);
                for (int slot = 0; slot < width; ++slot) {
                    int x = x0 + 8 * k + slot;
                    int y = y0 + ly;
                    if (d.ZOrder) {
                        // The x: and y: entries describe positions in storage order, so the pixel
                        // takes those of its place on the Z curve. In an 8 x 8 cell, pixel (2, 2)
                        // has position 12 and uses column 4 of row 1.
                        const int n = Morton(x, y, d.Width, d.Height);
                        x = n % d.Width;
                        y = n / d.Width;
                    }
                    for (size_t p = 0; p < planes.size(); ++p) {
                        const int bit = planes[p].Offset
                            + planes[p].Group->Y[static_cast<size_t>(y)]
                            + planes[p].Group->X[static_cast<size_t>(x)];
                        // Bit offsets count from the top bit of each byte: offset 13 lies in byte
                        // 1, at value bit 7 - 5 = 2.
                        const int valueBit = 7 - (bit & 7);
                        keys[base + bit / 8] |= Entry(slot, static_cast<int>(p)) << (8 * valueBit);
                    }
                }
                for (const auto& [rel, key] : keys) {
                    covered.push_back(rel);
                    c.Keys.push_back(key);
                    c.Ops.push_back({ nullptr, rel });
                    pending.emplace_back(key, c.Ops.size() - 1);
                    // Once the budget is used up, a new key gets no table, but ops whose key
                    // already has one still share it.
                    if (!tables.contains(key) && tableKeys.size() < kTableBudget) {
                        tables.emplace(key, nullptr);
                        tableKeys.push_back(key);
                    }
                }
            }
        }
        // Several lanes can lie in the same byte, so duplicates are dropped; CellWrites needs each
        // byte once and in order. The list is not empty, since a subcell has at least one pixel
        // and one plane.
        std::sort(covered.begin(), covered.end());
        covered.erase(std::unique(covered.begin(), covered.end()), covered.end());
        subcell.MinRel = covered.front();
        subcell.EndRel = covered.back() + 1;
        subcell.Covered = std::move(covered);
    }
    // A closing entry, so that the last lane finds the end of its ops at l + 1 like the others.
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
}

// Copying the first width bytes puts pixel 0 first on a little-endian host. A lane shorter than 8
// must not write its full word, which would run into the next row or past the end of the cell.
void StoreLane(uint8_t* out, uint64_t lane, int width)
{
    std::memcpy(out, &lane, static_cast<size_t>(width));
}

// Every byte in data: the browser's path.
void DecodeWhole(const Compiled& c, int q, const uint8_t* at, uint8_t* out)
{
    // Reads without bounds checks, so Covers must hold for the subcell. The pointer at stands for
    // the cell's address, and ops with a negative Rel read before it.
    const Compiled::Op* ops = c.Ops.data();
    const uint32_t* starts = c.LaneStart.data();
    const int first = static_cast<int>(c.Subcells[static_cast<size_t>(q)].FirstLane);
    const int lanes = c.LanesPerSubcell;
    // With a width that is a multiple of 8, lanes are full and follow each other in the output, so
    // lane l goes to out + 8 * l with no width or position to work out.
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
            // Turns the op's place in the source into an index into data, which begins at source
            // offset dataFirst. An op outside data adds nothing to the lane, yet the lane is still
            // stored, so the cell's pixels are all written.
            const int64_t offset = address + c.Ops[o].Rel - dataFirst;
            if (offset >= 0 && offset < static_cast<int64_t>(data.size()))
                lane |= Spread(c.Keys[o], data[static_cast<size_t>(offset)]);
        }
        StoreLane(out + c.LanePixel(l, 0), lane, c.LaneWidth(l));
    }
}

// Testing the two ends is enough: data is contiguous, and the first and last byte of the span both
// hold bits of the cell.
bool Covers(const Compiled::Subcell& subcell, size_t size, int64_t dataFirst, int64_t address)
{
    return address + subcell.MinRel >= dataFirst
        && address + subcell.EndRel <= dataFirst + static_cast<int64_t>(size);
}

} // namespace

// The shape must pass first, because CheckBits indexes X and Y by the cell's width and height and
// sizes its table by Bytes.
std::optional<TileFormatProblem> CheckTileFormat(
    const TileFormatDefinition& definition, const TileFormatLines& lines)
{
    if (std::optional<TileFormatProblem> problem = CheckShape(definition, lines))
        return problem;
    return CheckBits(definition, lines);
}

// Checks the definition again, so an unchecked one yields an error message instead of a broken
// format. The check gets no lines, so the problem carries none from a definition text.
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
    // Rounded up, so that a cell 12 pixels wide gets two lanes per row, the second holding 4
    // pixels.
    c.LanesPerRow = (c.CellWidth + 7) / 8;
    c.LanesPerSubcell = c.LanesPerRow * c.CellHeight;
    c.Subcells.resize(static_cast<size_t>(count));
    CompileLanes(c);
    TileFormat format;
    format.m_compiled = std::move(compiled);
    return format;
}

// Refers into the compiled data, so the reference must not outlive it. This and the methods below
// use m_compiled without a test and need a format that CompileTileFormat has filled in.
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

// The bytes from the first to the last that hold bits of this cell, gaps included. The span can
// begin before address when MinRel is negative.
ByteRange TileFormat::CellSpan(int64_t address) const
{
    const Compiled::Subcell& subcell
        = m_compiled->Subcells[static_cast<size_t>(m_compiled->SubcellOf(address))];
    return { address + subcell.MinRel, address + subcell.EndRel };
}

// Returns whether all the cell's bytes were in data. On false, out is still filled completely,
// with the missing bits as 0.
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

// Consecutive cells are one Step apart, so a divided format runs through its subcells in turn. The
// caller provides room for count * CellPixels pixels and, unless complete is null, count flags.
void TileFormat::DecodeCells(ByteView data, int64_t dataFirst, int64_t address, int count,
    uint8_t* out, bool* complete) const
{
    const Compiled& c = *m_compiled;
    for (int n = 0; n < count; ++n) {
        const int64_t at = address + int64_t { n } * c.Step;
        const bool whole = DecodeCell(data, dataFirst, at, out + int64_t { n } * c.CellPixels);
        if (complete)
            complete[n] = whole;
    }
}

// Changes only the bits the cell covers, so data must already hold the old bytes. Returns false
// when some of the cell's bytes lie outside data; those inside are still changed.
bool TileFormat::EncodeCell(
    int64_t address, const uint8_t* pixels, std::span<uint8_t> data, int64_t dataFirst) const
{
    const Compiled& c = *m_compiled;
    const int depth = c.Definition.BitsPerPixel;
    const int max = (1 << depth) - 1;
    std::vector<uint8_t> reduced(pixels, pixels + c.CellPixels);
    for (uint8_t& value : reduced) {
        // At 4 bits per pixel, a value of 18 becomes 2 with LowBits, 15 with Saturate and 1 with
        // NonZero.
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
                // Reads the key backwards: entry 0x5A at i = 6 takes bit 2 of the lane's pixel 3
                // and puts it in value bit 6. The mask collects the bits this lane owns.
                mask |= 1 << i;
                bits |= ((lanePixels[(entry >> 3) & 7] >> (entry & 7)) & 1) << i;
            }
            uint8_t& byte = data[static_cast<size_t>(offset)];
            // Lanes that share a byte each replace only their own bits, so a later lane keeps what
            // an earlier one stored.
            byte = static_cast<uint8_t>((byte & ~mask) | bits);
        }
    }
    return whole;
}

// Plans the writes for one cell without touching old. Bytes of the span that old does not hold
// start as 0, so in those bytes the bits of other cells are written as 0.
std::vector<PlannedWrite> TileFormat::CellWrites(
    int64_t address, const uint8_t* pixels, ByteView old, int64_t oldFirst) const
{
    const ByteRange span = CellSpan(address);
    Bytes bytes(static_cast<size_t>(span.End - span.First), 0);
    for (int64_t at = span.First; at < span.End; ++at)
        if (at >= oldFirst && at < oldFirst + static_cast<int64_t>(old.size()))
            bytes[static_cast<size_t>(at - span.First)] = old[static_cast<size_t>(at - oldFirst)];
    // The result needs no test, as the buffer spans the whole cell.
    EncodeCell(address, pixels, bytes, span.First);
    std::vector<PlannedWrite> writes;
    const Compiled::Subcell& subcell
        = m_compiled->Subcells[static_cast<size_t>(m_compiled->SubcellOf(address))];
    // Bytes in a gap belong to no pixel of this cell and are left out of the writes. Covered
    // offsets 0, 1, 16 and 17 give two writes of 2 bytes each.
    for (size_t i = 0; i < subcell.Covered.size();) {
        size_t end = i + 1;
        while (end < subcell.Covered.size() && subcell.Covered[end] == subcell.Covered[end - 1] + 1)
            ++end;
        // The run's index in the buffer, which starts at MinRel, so this equals Covered[i] -
        // MinRel.
        const int64_t from = address + subcell.Covered[i] - span.First;
        writes.push_back({ address + subcell.Covered[i],
            Bytes(bytes.begin() + from, bytes.begin() + from + static_cast<int64_t>(end - i)) });
        i = end;
    }
    return writes;
}

} // namespace mosak
