// A definition's codec runs on whatever file is open, at any address, and on
// any definition the checks let through. Two kinds of run:
// - a built-in mode written as a definition: the definition decodes every
//   cell that lies in the file as the mode's own codec does, and encodes any
//   pixels to the same bytes;
// - a definition made from the input: it loads exactly when every bit lies
//   inside its bytes and none is used twice; its cells decode as the bit
//   formula says, missing bytes reading as 0; encoding what was decoded
//   gives back the bytes, encoding pixels within the depth decodes to them,
//   and no bit the cell does not cover changes.
#include "fuzz/FuzzSupport.h"
#include "lib/core/Workspace.h"
#include "lib/tiles/ModeLayouts.h"
#include "lib/tiles/ModeTable.h"
#include "lib/tiles/TileCodec.h"
#include "lib/tiles/TileFormat.h"
#include "lib/tiles/TileSource.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace {

using mosak::fuzz::Require;
using Bytes = std::vector<uint8_t>;

// Lends a byte vector to ReadTiles as its source, so the built-in codec and the definition read
// the same input without a file handle. It keeps a reference and copies nothing, so the vector
// must outlive it; the temporary in CompareWithMode lasts just for the ReadTiles call.
class HeldBytes final : public mosak::TileSource {
public:
    explicit HeldBytes(const Bytes& bytes)
        : m_bytes(bytes)
    {
    }
    int32_t ReadAt(int64_t offset, uint8_t* buffer, int32_t n) const override
    {
        // This test must come before the clamp: a negative offset would make size - offset larger
        // than the file and let the copy start before the vector.
        if (offset < 0)
            return -1;
        const auto size = static_cast<int64_t>(m_bytes.size());
        // The count is cut at the end of the data: with 10 bytes, offset 8 and n 4 it gives 2, and
        // an offset at or past the end gives 0. n must not be negative, or the clamp's bounds
        // would cross.
        const auto got = static_cast<int32_t>(std::clamp<int64_t>(size - offset, 0, n));
        if (got > 0)
            std::memcpy(buffer, m_bytes.data() + offset, static_cast<size_t>(got));
        return got;
    }
    int64_t Length() const override { return static_cast<int64_t>(m_bytes.size()); }
    // Stores nothing: the bytes are const, and the encoding checks work on copies of their own.
    std::optional<mosak::RomWrite> Write(int64_t, std::span<const uint8_t>) override
    {
        return std::nullopt;
    }
    std::string Name() const override { return "input"; }

private:
    const Bytes& m_bytes;
};

// The layout row of a built-in mode as a definition: each plane a group of
// its own (its own row stride), weights ascending; chunky pixels placed as
// the row says.
mosak::TileFormatDefinition DefinitionOfMode(uint8_t mode)
{
    const mosak::TileLayout& layout = mosak::kModeLayouts[mode];
    mosak::TileFormatDefinition d;
    d.Name = mosak::kModeRows[mode].Name;
    d.BitsPerPixel = layout.Depth;
    d.Bytes = mosak::kModeRows[mode].BytesPerTile;
    d.Reduce = layout.Reduce;
    if (layout.Kind == mosak::Packing::Planar) {
        const int rows = layout.SpriteQuadrants ? 16 : 8;
        // A bit's weight in a definition is its place in the list of planes across the groups, so
        // the planes are looked up by Shift from 0 upwards, whatever order the layout row holds
        // them in.
        for (int weight = 0; weight < layout.Depth; ++weight)
            for (int p = 0; p < layout.PlaneCount; ++p) {
                const mosak::PlaneLayout& plane = layout.Planes[static_cast<size_t>(p)];
                if (plane.Shift != weight)
                    continue;
                mosak::TileFormatGroup group;
                // Definitions count in bits where the layout row counts in bytes, hence the factor
                // 8 here and in the row stride below.
                group.Planes = { 8 * plane.Base };
                for (int x = 0; x < rows; ++x)
                    // A sprite row is a little-endian word: its left half in the second byte.
                    group.X.push_back(layout.SpriteQuadrants ? (x < 8 ? 8 + x : x - 8) : x);
                for (int y = 0; y < rows; ++y)
                    group.Y.push_back(8 * plane.RowStride * y);
                d.Groups.push_back(group);
            }
        // The definition describes the whole 16 by 16 sprite, but each address names one 8 by 8
        // quarter. The quarters start 32 bytes apart, 4 * 32 = 128 bytes in all, while their bits
        // lie spread over the sprite. A cell is therefore 64 pixels here too, as CompareWithMode
        // expects.
        if (layout.SpriteQuadrants) {
            d.Width = d.Height = 16;
            d.Bytes = 128;
            d.SubcellsAcross = d.SubcellsDown = 2;
            d.SubcellStep = 32;
        }
        return d;
    }
    // Eight pixels of depth bits fill exactly depth bytes, so one number serves as both. The slot
    // arithmetic below needs a depth that divides 8.
    const int depth = layout.Depth;
    const int rowBytes = depth;
    mosak::TileFormatGroup group;
    // Bit 0 of a byte is its top bit, so within a pixel weight 1 lies last: at depth 4 the planes
    // are 3, 2, 1, 0.
    for (int w = 0; w < depth; ++w)
        group.Planes.push_back(depth - 1 - w);
    for (int x = 0; x < 8; ++x) {
        const int inOrder = x * depth / 8;
        const int byte = layout.PixelsFromLastByte ? rowBytes - 1 - inOrder : inOrder;
        const int slot = x % (8 / depth);
        const int shift = layout.LsbFirst ? slot * depth : 8 - depth - slot * depth;
        // Turns a shift counted from the low end into the position of the pixel's top bit. At
        // depth 4, x = 3 lies in byte 1, slot 1; with the high pixel first the shift is 0 and X is
        // 8 + 7 - 0 - 3 = 12, so the pixel covers bits 12 to 15. With LsbFirst the shift is 4 and
        // X is 8.
        group.X.push_back(8 * byte + 7 - shift - (depth - 1));
    }
    for (int y = 0; y < 8; ++y)
        group.Y.push_back(8 * rowBytes * y);
    d.Groups = { group };
    return d;
}

// Runs the mode's own codec and its definition side by side on the same bytes, first decoding,
// then encoding. Neither result is taken as the reference; they just have to agree.
void CompareWithMode(mosak::fuzz::FuzzInput& input)
{
    // Built on the first run and kept for later ones, so each run must select its mode again
    // before it reads or encodes.
    static const auto ws = [] {
        auto workspace = std::make_unique<mosak::Workspace>();
        mosak::InitDefaults(*workspace);
        return workspace;
    }();
    uint8_t mode = input.Take<uint8_t>() % mosak::kModeCount;
    // Bitmap Mode takes its cell size from the user, so it has no fixed definition to compare; its
    // share of the inputs goes to the sprite mode.
    if (mode == mosak::kModeBitmap)
        mode = mosak::kModePceSprite;
    const auto rawAddress = input.Take<uint16_t>();
    // At most 6 cells, which is the size of the array complete below.
    const int count = 1 + input.Take<uint8_t>() % 6;
    std::array<uint8_t, 64> pixels {};
    // The values are not cut to the mode's depth, so both encoders must also agree on pixels too
    // large for it.
    for (uint8_t& pixel : pixels)
        pixel = input.Take<uint8_t>();
    const std::string_view rest = input.Rest();
    const Bytes data(rest.begin(), rest.end());

    mosak::SelectMode(*ws, mosak::ModeListPosition(mode), 8, 8, 0);
    const mosak::ReadResult<mosak::TileFormat> compiled
        = mosak::CompileTileFormat(DefinitionOfMode(mode));
    Require(compiled.Ok(), "every built-in mode of fixed geometry is a definition");
    const mosak::TileFormat& format = compiled.Value();
    // Addresses run up to 159 bytes past the end, so cells inside the file, across its end and
    // wholly beyond it all occur. The added 160 also keeps the divisor above zero for empty data.
    const int32_t address = static_cast<int32_t>(rawAddress % (data.size() + 160));

    mosak::ReadTiles(*ws, HeldBytes(data), address, static_cast<int16_t>(count));
    std::vector<uint8_t> ours(static_cast<size_t>(count * 64));
    bool complete[6];
    format.DecodeCells(data, 0, address, count, ours.data(), complete);
    for (int n = 0; n < count; ++n) {
        const mosak::ByteRange span = format.CellSpan(address + int64_t { n } * format.CellStep());
        const bool inside = span.First >= 0 && span.End <= static_cast<int64_t>(data.size());
        // Completeness is checked for every cell, pixels just for those wholly inside the file.
        Require(complete[n] == inside, "a cell is complete when its bytes lie in the file");
        if (inside)
            Require(std::equal(ours.begin() + 64 * n, ours.begin() + 64 * (n + 1),
                        ws->PixelBuffer.begin() + 64 * n),
                "a complete cell decodes as the built-in mode does");
    }

    // A zero-padded copy of the file that reaches 256 bytes past the address, so a tile can be
    // encoded in full even where the file has already ended.
    Bytes builtIn(static_cast<size_t>(address) + 256, 0);
    std::copy(data.begin(), data.begin() + std::min(data.size(), builtIn.size()), builtIn.begin());
    // Copied before either encoder writes, so both start from the same bytes.
    Bytes byDefinition = builtIn;
    const mosak::EncodedTile tile = mosak::EncodeTile(*ws, pixels, address);
    for (int i = 0; i < tile.Count; ++i)
        builtIn[static_cast<size_t>(tile.Offsets[i])] = tile.Bytes[i];
    for (const mosak::PlannedWrite& write :
        format.CellWrites(address, pixels.data(), byDefinition, 0))
        std::copy(write.New.begin(), write.New.end(), byDefinition.begin() + write.Offset);
    Require(builtIn == byDefinition, "a tile encodes as the built-in mode encodes it");
}

// The list of n entries start, start + step, ..., each then moved by what
// the input says for some of them.
std::vector<int> ListFrom(mosak::fuzz::FuzzInput& input, int n)
{
    const int start = input.Take<uint8_t>();
    const int step = input.Take<uint8_t>() % 64;
    const auto jitter = input.Take<uint8_t>();
    std::vector<int> list;
    // Bit i % 8 of jitter says whether entry i moves, and jitter % 7 how far. Start 10, step 8 and
    // jitter 9 give 12, 18, 26, 36: entries 0 and 3 move by 2. No entry is ever negative.
    for (int i = 0; i < n; ++i)
        list.push_back(start + step * i + ((jitter >> (i % 8)) & 1) * (jitter % 7));
    return list;
}

// Interleaves the bits of x and y, x first; once the shorter side has no bits left, the longer
// side's follow on their own. In a 4 by 2 tile, (2, 0) gives 4, which is stored pixel (0, 1). With
// both sides powers of two, each pixel gets its own number below width * height.
int Morton(int x, int y, int width, int height)
{
    int n = 0;
    int out = 0;
    for (int k = 0; (1 << k) < width || (1 << k) < height; ++k) {
        if ((1 << k) < width)
            n |= ((x >> k) & 1) << out++;
        if ((1 << k) < height)
            n |= ((y >> k) & 1) << out++;
    }
    return n;
}

// Where the bits of stored pixel (x, y) lie, weight 1 first, straight from
// the lists.
std::vector<int64_t> PixelBits(const mosak::TileFormatDefinition& d, int x, int y)
{
    std::vector<int64_t> bits;
    for (const mosak::TileFormatGroup& group : d.Groups)
        for (const int plane : group.Planes)
            bits.push_back(int64_t { plane } + group.Y[static_cast<size_t>(y)]
                + group.X[static_cast<size_t>(x)]);
    return bits;
}

// Says independently of CompileTileFormat whether a definition should load. ZOrder can be ignored,
// as it just reorders the pixels and leaves the set of bits the same. There is no test for
// negative bits because CheckDefinition makes none.
bool FitsAndIsInjective(const mosak::TileFormatDefinition& d)
{
    std::set<int64_t> used;
    for (int y = 0; y < d.Height; ++y)
        for (int x = 0; x < d.Width; ++x)
            for (const int64_t bit : PixelBits(d, x, y))
                if (bit >= 8 * int64_t { d.Bytes } || !used.insert(bit).second)
                    return false;
    return true;
}

// Builds a definition from the input, then holds the codec against a slow reference that works out
// each bit from the lists. Most checks depend on two things that the reference gathers: the
// addresses the cell covers and whether all of them lie in the data.
void CheckDefinition(mosak::fuzz::FuzzInput& input)
{
    mosak::TileFormatDefinition d;
    d.Name = "fuzzed";
    const auto shape = input.Take<uint8_t>();
    d.Width = 1 + input.Take<uint8_t>() % 20;
    d.Height = 1 + input.Take<uint8_t>() % 20;
    // Z-order is tried just with sides that are powers of two, from 1 to 16, as Morton needs them.
    if (shape & 1) {
        d.Width = 1 << (input.Take<uint8_t>() % 5);
        d.Height = 1 << (input.Take<uint8_t>() % 5);
        d.ZOrder = (shape & 2) != 0;
    }
    d.BitsPerPixel = 1 + input.Take<uint8_t>() % 8;
    d.Bytes = 1 + input.Take<uint16_t>() % 600;
    d.Reduce = static_cast<mosak::Reduction>((shape >> 2) % 3);
    const auto groups = input.Take<uint8_t>();
    for (int p = 0; p < d.BitsPerPixel; ++p) {
        // A set bit p in groups starts a new group at plane p; otherwise the plane joins the last
        // one. With 4 planes and groups = 4, planes 0 and 1 share a group, and so do 2 and 3.
        // Plane 0 always starts one, so back() has an element.
        if (p == 0 || ((groups >> p) & 1) != 0) {
            mosak::TileFormatGroup group;
            group.X = ListFrom(input, d.Width);
            group.Y = ListFrom(input, d.Height);
            // Spreads the rows by a factor of 1 to 16, as ListFrom alone steps by less than 64
            // bits.
            for (int& y : group.Y)
                y *= 1 + (shape >> 4);
            d.Groups.push_back(group);
        }
        d.Groups.back().Planes.push_back(input.Take<uint16_t>() % (8 * d.Bytes));
    }
    if (shape & 0x80) {
        const int across = 1 + input.Take<uint8_t>() % 2;
        const int down = 1 + input.Take<uint8_t>() % 2;
        // Subcells are set just where they divide both sides and the bytes evenly; otherwise the
        // definition keeps its default.
        if (d.Width % across == 0 && d.Height % down == 0 && d.Bytes % (across * down) == 0) {
            d.SubcellsAcross = across;
            d.SubcellsDown = down;
            d.SubcellStep = d.Bytes / (across * down);
        }
    }
    const auto rawAddress = input.Take<uint16_t>();
    const std::string_view rest = input.Rest();
    const Bytes data(rest.begin(), rest.end());

    const mosak::ReadResult<mosak::TileFormat> compiled = mosak::CompileTileFormat(d);
    Require(compiled.Ok() == FitsAndIsInjective(d),
        "a definition loads when its bits fit its bytes and none is used twice");
    if (!compiled)
        return;
    const mosak::TileFormat& format = compiled.Value();
    const auto size = static_cast<int64_t>(data.size());
    // Ranges from Bytes before the data to Bytes after its end: with 10 bytes of data and Bytes 4,
    // from -4 to 14.
    const int64_t address = static_cast<int64_t>(rawAddress % (size + 2 * d.Bytes + 1)) - d.Bytes;
    // The subcell the address names: the address divided by the step, rounded down, then taken
    // modulo the count without going negative. With step 32 and 4 subcells, address 40 gives 1 and
    // address -1 gives 3, where plain division would round to 0.
    const int64_t q = format.SubcellCount() == 1
        ? 0
        : ((address >= 0 ? address / format.CellStep()
                         : -((-address + format.CellStep() - 1) / format.CellStep()))
                  % format.SubcellCount()
              + format.SubcellCount())
            % format.SubcellCount();
    // Bit positions count from the start of the whole tile, so the address is moved back to it:
    // with step 32, address 40 becomes 8.
    const int64_t cell = address - q * format.CellStep();
    const int x0 = static_cast<int>(q % d.SubcellsAcross) * format.CellWidth();
    const int y0 = static_cast<int>(q / d.SubcellsAcross) * format.CellHeight();

    std::vector<uint8_t> pixels(static_cast<size_t>(format.CellPixels()));
    const bool complete = format.DecodeCell(data, 0, address, pixels.data());
    bool inside = true;
    std::set<int64_t> covered;
    for (int ly = 0; ly < format.CellHeight(); ++ly)
        for (int lx = 0; lx < format.CellWidth(); ++lx) {
            // Positions are taken in the whole tile before the Z-order step, since Morton reorders
            // the tile and not each subcell.
            int x = x0 + lx;
            int y = y0 + ly;
            if (d.ZOrder) {
                const int n = Morton(x, y, d.Width, d.Height);
                x = n % d.Width;
                y = n / d.Width;
            }
            int value = 0;
            int weight = 0;
            for (const int64_t bit : PixelBits(d, x, y)) {
                const int64_t at = cell + bit / 8;
                covered.insert(at);
                // A missing byte leaves its bit 0, yet weight still advances, so the bits after it
                // keep their values. Its address is in covered all the same, because the span
                // includes bytes outside the data.
                if (at < 0 || at >= size)
                    inside = false;
                else
                    value |= ((data[static_cast<size_t>(at)] >> (7 - bit % 8)) & 1) << weight;
                ++weight;
            }
            Require(pixels[static_cast<size_t>(ly * format.CellWidth() + lx)] == value,
                "a pixel decodes as the bit formula says");
        }
    Require(complete == inside, "a cell is complete when its bytes lie in the data");
    const mosak::ByteRange span = format.CellSpan(address);
    Require(span.First == *covered.begin() && span.End == *covered.rbegin() + 1,
        "the span is that of the covered bytes");

    Bytes again = data;
    Require(format.EncodeCell(address, pixels.data(), again, 0) == inside,
        "encoding says whether it reached every byte");
    Require(again == data, "encoding what was decoded gives back the bytes");

    std::vector<uint8_t> chosen(pixels.size());
    // Kept within the depth, so no reduction comes into play and decoding must return exactly
    // these values.
    for (size_t i = 0; i < chosen.size(); ++i)
        chosen[i] = static_cast<uint8_t>((pixels[i] * 37 + i) % (1u << d.BitsPerPixel));
    Bytes written = data;
    format.EncodeCell(address, chosen.data(), written, 0);
    for (int64_t at = 0; at < size; ++at)
        if (!covered.contains(at))
            Require(written[static_cast<size_t>(at)] == data[static_cast<size_t>(at)],
                "encoding leaves the bytes the cell does not cover");
    // A cell cut off by an end of the data loses the bits that lie outside, so its pixels cannot
    // be expected to come back.
    if (inside) {
        std::vector<uint8_t> back(pixels.size());
        format.DecodeCell(written, 0, address, back.data());
        Require(back == chosen, "pixels within the depth decode as they were encoded");
        int64_t last = INT64_MIN;
        for (const mosak::PlannedWrite& write :
            format.CellWrites(address, chosen.data(), data, 0)) {
            // last is the end of the write before, and the next must start beyond it, so touching
            // runs have to be joined: after 3 bytes at offset 4, the next write starts at 8 or
            // later.
            Require(write.Offset > last && !write.New.empty(), "writes ascend and are not empty");
            for (size_t i = 0; i < write.New.size(); ++i) {
                const int64_t at = write.Offset + static_cast<int64_t>(i);
                // Must precede the comparison: a covered address is known to lie inside the data
                // here, so it can index written.
                Require(covered.contains(at), "only covered bytes are written");
                Require(
                    write.New[i] == written[static_cast<size_t>(at)], "writes hold the encoding");
            }
            last = write.Offset + static_cast<int64_t>(write.New.size());
        }
    }
}

} // namespace

// Input: a byte for the kind of run, its parameters, then the file's bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    mosak::fuzz::FuzzInput input(data, size);
    if (input.Take<uint8_t>() % 2 == 0)
        CompareWithMode(input);
    else
        CheckDefinition(input);
    return 0;
}
