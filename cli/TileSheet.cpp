/*
 * Does the arithmetic of sheets and tile runs, without touching an image or file: where cells lie,
 * how many tiles fit, and which sizes are refused. Refusals come back as text, and no value means
 * the size is accepted.
 */
#include "cli/TileSheet.h"

#include <algorithm>
#include <limits>

namespace mosak::cli {

SheetLayout LayoutSheet(int64_t count, int64_t columns, int cellWidth, int cellHeight)
{
    SheetLayout layout;
    // Never below 1, since Rows and CellAt divide by it. At most 16 columns, 5 cells give 5 x 1,
    // 20 give 16 x 2, and 0 give 1 x 0.
    layout.Columns = std::max<int64_t>(1, std::min(columns, count));
    layout.Rows = count <= 0 ? 0 : (count + layout.Columns - 1) / layout.Columns;
    layout.CellWidth = cellWidth;
    layout.CellHeight = cellHeight;
    return layout;
}

SheetLayout SheetOfImage(int width, int height)
{
    // Partial tiles at the right and bottom are dropped.
    return { width / 8, height / 8, 8, 8 };
}

CellOrigin CellAt(const SheetLayout& layout, int64_t cell)
{
    return { cell % layout.Columns * layout.CellWidth, cell / layout.Columns * layout.CellHeight };
}

std::optional<std::string> SheetSizeRefusal(const SheetLayout& layout)
{
    if (layout.Width() <= kMaxSheetSide && layout.Height() <= kMaxSheetSide)
        return std::nullopt;
    return "the image would be " + std::to_string(layout.Width()) + " x "
        + std::to_string(layout.Height()) + " pixels, more than " + std::to_string(kMaxSheetSide)
        + " on a side: use fewer tiles or other --columns";
}

std::optional<std::string> EncodeImageRefusal(int width, int height)
{
    if (width <= 0 || height <= 0 || width % 8 != 0 || height % 8 != 0)
        return "the image is " + std::to_string(width) + " x " + std::to_string(height)
            + " pixels: both sides must be multiples of 8";
    return std::nullopt;
}

int64_t DefaultEncodeCount(int64_t available, std::optional<int64_t> stored)
{
    return stored && *stored <= available ? *stored : available;
}

bool TileAddressesFit(int64_t offset, int64_t count, int bytesPerTile)
{
    if (offset < 0 || count < 1 || bytesPerTile < 1)
        return false;
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    // Dividing the space left avoids an overflowing product: at offset 2147483640 with 16-byte
    // tiles, 7 / 16 is 0, so only a single tile fits.
    return count - 1 <= (kMax - offset) / bytesPerTile;
}

std::optional<std::string> TileRunRefusal(int64_t end, int64_t fileSize, bool extend)
{
    // Tested first, because extend does not lift this limit.
    if (end > std::numeric_limits<int32_t>::max())
        return "the tiles need a file of at least " + std::to_string(end)
            + " bytes, 2 GiB or more, and files that large do not open";
    if (end > fileSize && !extend)
        return "the tiles would reach " + std::to_string(end - fileSize)
            + " bytes past the end of the file (" + std::to_string(fileSize)
            + " bytes long) and --extend was not given";
    return std::nullopt;
}

int TilesPerChunk(int cellPixels)
{
    // 64 pixels a cell give 1024 tiles. A cell of 1 pixel would give 65536 and is cut to 32767;
    // one above 65536 pixels still gives 1.
    return std::clamp(65536 / std::max(cellPixels, 1), 1, 32767);
}

} // namespace mosak::cli
