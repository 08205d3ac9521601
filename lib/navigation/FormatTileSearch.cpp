/*
 * Finds a tile by comparing masked bytes instead of decoding each cell. The pixels, in one or four
 * forms, are first encoded into one pattern per subcell; the source is then read block by block,
 * and each address is compared with the patterns of its own subcell. Finds are sorted and stripped
 * of duplicates after each block, which lets the search end early once enough of them can no
 * longer be preceded by a new one.
 */
#include "lib/navigation/FormatTileSearch.h"

#include "lib/tiles/TileSource.h"

#include <algorithm>
#include <cstdlib>

namespace mosak {
namespace {

// The cell's bytes from the first covered one: the bits a cell of these
// pixels must hold (Mask) and their values. Encoding onto zeros and onto
// ones sets the covered bits alike and leaves the others as they were.
struct CellPattern {
    int64_t Lead = 0; // first byte's offset from the cell's address
    Bytes Mask;
    Bytes Value;
    bool operator==(const CellPattern&) const = default;
};

// A bit that comes out equal in both encodings was set by the pixels; one that differs kept its
// background and is a gap. For example, zeros giving 0x30 and ones giving 0x3F differ in 0x0F, so
// Mask is 0xF0 and Value 0x30.
CellPattern PatternAt(const TileFormat& format, int64_t address, const uint8_t* pixels)
{
    const ByteRange span = format.CellSpan(address);
    const auto length = static_cast<size_t>(span.End - span.First);
    Bytes zeros(length, 0);
    Bytes ones(length, 0xFF);
    format.EncodeCell(address, pixels, zeros, span.First);
    format.EncodeCell(address, pixels, ones, span.First);
    CellPattern pattern { span.First - address, Bytes(length), Bytes(length) };
    for (size_t i = 0; i < length; ++i) {
        pattern.Mask[i] = static_cast<uint8_t>(~(zeros[i] ^ ones[i]));
        pattern.Value[i] = static_cast<uint8_t>(zeros[i] & pattern.Mask[i]);
    }
    return pattern;
}

// Rounds down for negative addresses too, so the result stays within 0 to count - 1. With step 16
// and count 4, address 40 gives 2, and address -1 gives index -1 and so subcell 3.
int64_t SubcellOf(const TileFormat& format, int64_t address)
{
    const int64_t step = format.CellStep();
    const int64_t count = format.SubcellCount();
    const int64_t index = address >= 0 ? address / step : -((-address + step - 1) / step);
    return ((index % count) + count) % count;
}

// One form of the tile, with its patterns indexed by what SubcellOf returns.
struct Sought {
    TileVariant Variant;
    std::vector<CellPattern> BySubcell;
};

} // namespace

ReadResult<TileSearch> FindTileWithFormat(const TileSource& source, const TileFormat& format,
    const std::array<uint8_t, 64>& pixels, bool allVariants, size_t blockSize, Progress& progress)
{
    if (format.CellWidth() != 8 || format.CellHeight() != 8)
        return UserMessage { "The tile search needs cells of 8 x 8 pixels; the cells of "
                + format.Name() + " are " + std::to_string(format.CellWidth()) + " x "
                + std::to_string(format.CellHeight()) + ".",
            kMbInformation, kFindTileTitle };
    std::vector<Sought> sought;
    for (int v = 0; v < (allVariants ? 4 : 1); ++v) {
        const auto variant = static_cast<TileVariant>(v);
        const std::array<uint8_t, 64> shown = VariantPixels(pixels, variant);
        Sought next { variant, {} };
        for (int q = 0; q < format.SubcellCount(); ++q)
            next.BySubcell.push_back(
                PatternAt(format, int64_t { q } * format.CellStep(), shown.data()));
        // A symmetric tile encodes alike in several forms, and keeping them all would report one
        // place under several variants. Patterns are compared rather than pixels, so forms that
        // differ only in pixels the format encodes alike are merged too.
        if (std::none_of(sought.begin(), sought.end(),
                [&](const Sought& earlier) { return earlier.BySubcell == next.BySubcell; }))
            sought.push_back(std::move(next));
    }
    size_t longest = 0;
    int64_t reach = 0;
    int64_t minLead = INT64_MAX;
    int64_t maxLead = INT64_MIN;
    // Measuring the first form is enough: lead and length come from CellSpan, which does not
    // depend on the pixels.
    for (const CellPattern& pattern : sought.front().BySubcell) {
        minLead = std::min(minLead, pattern.Lead);
        maxLead = std::max(maxLead, pattern.Lead);
        longest = std::max(longest, pattern.Mask.size());
        reach = std::max(reach, std::abs(pattern.Lead) + static_cast<int64_t>(pattern.Mask.size()));
    }
    const int64_t length = source.Length();
    TileSearch result;
    const auto settle = [&] {
        std::sort(
            result.Found.begin(), result.Found.end(), [](const TileFind& a, const TileFind& b) {
                return a.Offset != b.Offset ? a.Offset < b.Offset : a.Variant < b.Variant;
            });
        result.Found.erase(
            std::unique(result.Found.begin(), result.Found.end()), result.Found.end());
    };
    // A pattern that crosses a block's edge has at most longest - 1 bytes on either side of it.
    const bool read = ForEachBlock(
        source, length, longest - 1, blockSize, [&](ByteView block, int64_t blockOffset) {
            // The address range is widened by the extreme leads so that it serves every subcell.
            // With leads from 0 to 3 and a block covering 100 to 199, addresses 97 to 199 are
            // tried.
            const int64_t blockEnd = blockOffset + static_cast<int64_t>(block.size());
            // Every address whose pattern starts in the block; its cell's
            // subcell, then each form's pattern for that subcell.
            for (int64_t address = std::max<int64_t>(blockOffset - maxLead, 0);
                 address < std::min(blockEnd - minLead, length); ++address) {
                const auto q = static_cast<size_t>(SubcellOf(format, address));
                for (const Sought& one : sought) {
                    const CellPattern& pattern = one.BySubcell[q];
                    const int64_t first = address + pattern.Lead;
                    // The range suits the extreme leads, not this subcell's own, so a pattern may
                    // still lie partly outside the block. Skipping it here keeps the comparison
                    // within the block's bytes.
                    if (first < blockOffset
                        || first + static_cast<int64_t>(pattern.Mask.size()) > blockEnd)
                        continue;
                    const uint8_t* at = block.data() + (first - blockOffset);
                    bool match = true;
                    for (size_t i = 0; match && i < pattern.Mask.size(); ++i)
                        match = (at[i] & pattern.Mask[i]) == pattern.Value[i];
                    if (match)
                        result.Found.push_back({ static_cast<int32_t>(address), one.Variant });
                }
            }
            // Places below what the next block can still find are settled.
            settle();
            // Finds at or above open may still gain neighbors with lower offsets, so they do not
            // count towards the limit yet. With longest 32, lead 0 and a block ending at 4096,
            // reach is 32 and open is 4032.
            const int64_t open = blockEnd - static_cast<int64_t>(longest) - reach;
            const auto settled = std::count_if(result.Found.begin(), result.Found.end(),
                [&](const TileFind& place) { return place.Offset < open; });
            if (!progress.Report(blockEnd, length)) {
                result.Cancelled = true;
                return false;
            }
            // Going on at exactly kFoundLimit is deliberate: only one find more shows that the
            // result has to be cut.
            return static_cast<size_t>(settled) <= kFoundLimit;
        });
    // Tested before read, so that a stop by the user gives an empty, cancelled result and not the
    // read failure message.
    if (result.Cancelled) {
        result.Found.clear();
        return result;
    }
    if (!read)
        return UserMessage { kSearchReadFailed, kMbExclamation, kFindTileTitle };
    settle();
    // The list is sorted by offset, so the finds dropped here are those furthest into the source.
    if (result.Found.size() > kFoundLimit) {
        result.Found.resize(kFoundLimit);
        result.Cut = true;
    }
    return result;
}

} // namespace mosak
