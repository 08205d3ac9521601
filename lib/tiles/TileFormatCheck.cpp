/*
 * Judges a tile format definition and returns the first problem found, with the line to blame, or
 * nothing when it passes. The work is done in two passes. The first looks at the single fields,
 * the list lengths and the plane count; the second walks the pixels of each plane and claims their
 * bits in an ownership table. The second pass indexes lists and packs coordinates within limits
 * the first has established, so their order matters. No state is kept between calls.
 */
#include "lib/tiles/TileFormatCheck.h"

#include <algorithm>
#include <bit>
#include <string>

namespace mosak {
namespace {

// Well-formed UTF-8 without control characters: what a name may hold.
bool IsPrintableUtf8(std::string_view text)
{
    // Each turn decodes one whole character and moves past it. Empty text passes, so the caller
    // has to test for that itself.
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
            // A continuation byte (0x80 to 0xBF) cannot start a character, and 0xF8 and above
            // start none.
            return false;
        }
        // The last continuation byte sits at i + extra, so a character cut off by the end of the
        // text is refused before it is read.
        if (i + static_cast<size_t>(extra) >= text.size() && extra > 0)
            return false;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Indexed by the number of continuation bytes, this refuses overlong forms: C0 AF decodes
        // to 0x2F, below the 0x80 that two bytes must reach. Surrogates and both control ranges,
        // with DEL, are refused too.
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

// The furthest down of the group's own lines, since a bad bit is a sum over all three lists and no
// single one is at fault. Keys not given count as 0: planes on 5, x on 6 and no y gives 6.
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
    // The limit counts bytes, not characters. A "#" would start a comment once the name is written
    // as text.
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
        // A group that took the previous group's list has no x: line of its own, so its planes:
        // line is named instead.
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
        // Testing for values below 1 first keeps the remainders from dividing by zero.
        if (d.SubcellsAcross < 1 || d.SubcellsDown < 1 || d.Width % d.SubcellsAcross != 0
            || d.Height % d.SubcellsDown != 0)
            return P { lines.Subcells, "subcells: must divide the cell's width and height" };
        // The subcells must fill the cell's step exactly: 2 x 2 with step 32 needs bytes: 128. A
        // negative step fails here as well, its product never matching a positive byte count.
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
    // Runs on across groups, so after a first group of two planes the next group starts at plane
    // 2.
    int plane = 0;
    for (size_t g = 0; g < d.Groups.size(); ++g) {
        const TileFormatGroup& group = d.Groups[g];
        for (const int planeOffset : group.Planes) {
            for (int y = 0; y < d.Height; ++y) {
                for (int x = 0; x < d.Width; ++x) {
                    // Widened before adding, so large offsets from the three lists cannot overflow
                    // an int.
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
                        // Undoes the packing below. Pixel (3, 2) of plane 1 is stored as 1 + 3 +
                        // 128 + 4096 = 4228; 4227 then gives back x 3, y 2, plane 1. This relies
                        // on sides of at most 64.
                        const int ox = static_cast<int>(other % 64);
                        const int oy = static_cast<int>(other / 64 % 64);
                        const int op = static_cast<int>(other / 4096);
                        return TileFormatProblem { GroupLine(lines, g),
                            PixelText(ox, oy, op) + " and " + PixelText(x, y, plane)
                                + " both use bit " + std::to_string(bit) + " (byte "
                                + std::to_string(bit / 8) + ")" };
                    }
                    // The added 1 keeps pixel (0, 0) of plane 0 distinct from a free bit, which is
                    // 0.
                    used = 1 + static_cast<uint32_t>(x + 64 * y + 4096 * plane);
                }
            }
            ++plane;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<TileFormatProblem> CheckTileFormat(
    const TileFormatDefinition& definition, const TileFormatLines& lines)
{
    if (std::optional<TileFormatProblem> problem = CheckShape(definition, lines))
        return problem;
    return CheckBits(definition, lines);
}

} // namespace mosak
