/*
 * Resolves the workspace's current mode into the CellFormat that decoding and encoding share, then
 * sizes a call from it. ResolveCellFormat has to run first: CellsToDecode caps the count by its
 * CellPixels, and CallSpan derives the file range to read from its step and byte extent.
 */
#include "lib/tiles/TileLayout.h"

#include "lib/core/Workspace.h"
#include "lib/tiles/ModeLayouts.h"

#include <algorithm>
#include <cassert>

namespace mosak {
namespace {

// Bases 0 and 1 with a stride of 2 over 8 rows give the extent 0 to 16. At least one plane is
// required, since the last plane's Group, the highest one, gives the group count.
void SetPlanarExtent(CellFormat& format)
{
    const TileLayout& layout = *format.Layout;
    int first = INT32_MAX;
    int end = INT32_MIN;
    for (int p = 0; p < layout.PlaneCount; ++p) {
        const PlaneLayout& plane = layout.Planes[static_cast<size_t>(p)];
        first = std::min(first, static_cast<int>(plane.Base));
        end = std::max(end, plane.Base + plane.RowStride * (format.Height - 1) + 1);
    }
    format.RelFirst = first;
    format.RelEnd = end;
    format.GroupCount = layout.Planes[static_cast<size_t>(layout.PlaneCount - 1)].Group + 1;
}

} // namespace

CellFormat ResolveCellFormat(const Workspace& ws)
{
    CellFormat format;
    assert(ws.ModeIndex < kModeLayouts.size());
    format.Mode = ws.ModeIndex;
    format.Layout = &kModeLayouts[ws.ModeIndex];
    format.Step = ws.CurrentMode().BytesPerTile;
    format.Depth = format.Layout->Depth;
    format.LsbFirst = format.Layout->LsbFirst;
    if (format.Layout->VariableGeometry) {
        format.Width = std::max<int>(ws.BitmapWidth, 0);
        format.Height = std::max<int>(ws.BitmapHeight, 0);
        // Positions above 3 count as 3, as ChunkyPixelPlace accepts no depth over 8.
        format.Depth = 1 << std::min<int>(ws.BitmapDepthPosition, 3);
        // 1 bpp bitmaps read like the 1-bit tiles, leftmost pixel in the top bit.
        format.LsbFirst = format.Depth > 1;
    }
    format.CellPixels = format.Width * format.Height;
    if (format.Layout->Kind == Packing::Planar) {
        SetPlanarExtent(format);
    } else {
        // Rounds up to whole bytes: 5 pixels at 2 bits are 10 bits and take 2 bytes.
        format.RowBytes = (format.Width * format.Depth + 7) / 8;
        format.RelFirst = 0;
        format.RelEnd = format.RowBytes * format.Height;
    }
    return format;
}

int CellsToDecode(const CellFormat& format, int count)
{
    // An empty cell must leave here, before the division by CellPixels below.
    if (count <= 0 || format.CellPixels <= 0)
        return 0;
    return std::min(count, kPixelBufferSize / format.CellPixels);
}

ByteRange CallSpan(const CellFormat& format, int64_t address, int cells)
{
    // Cell ranges move by a fixed step, or (sprite quadrants) repeat every four
    // cells one sprite further on, so the extremes lie among the first and the
    // last four cells.
    ByteRange span { INT64_MAX, INT64_MIN };
    // One cell at each end is not enough: in a sprite at 0, the cell at address 32 starts at byte
    // 0, but the one at address 0 starts at byte 1.
    const int edge = std::min(cells, 4);
    for (int i = 0; i < edge; ++i) {
        for (const int cell : { i, cells - 1 - i }) {
            const ByteRange range = CellBytes(format, CellAddress(format, address, cell));
            span.First = std::min(span.First, range.First);
            span.End = std::max(span.End, range.End);
        }
    }
    return span;
}

} // namespace mosak
