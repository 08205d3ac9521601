/*
 * Fills the workspace's mode table from the constant mode rows and keeps its bitmap entry in step
 * with the chosen cell size and depth. SelectMode turns a list position into a mode index, sets
 * the cell size, rebuilds the bitmap entry through FormatBitmapMode or CalculateBitmapMode, then
 * derives the browser's limits and line size from the current mode. BuildModeTable also writes the
 * bitmap row's defaults, so running it after a selection would discard the computed entry.
 */
#include "lib/tiles/ModeTable.h"

#include "lib/core/Workspace.h"

#include <algorithm>

namespace mosak {

void BuildModeTable(Workspace& ws)
{
    for (size_t mode = 0; mode < kModeCount; ++mode)
        ws.ModeTable[mode]
            = { kModeRows[mode].Name, kModeRows[mode].BytesPerTile, kModeRows[mode].BitsPerPixel };
}

int ModeListPosition(uint8_t modeIndex)
{
    const auto* found = std::find(ModeListOrder.begin(), ModeListOrder.end(), modeIndex);
    return found == ModeListOrder.end() ? -1 : static_cast<int>(found - ModeListOrder.begin());
}

std::optional<int> ModeListPositionForPath(const std::string& path)
{
    const size_t dot = path.rfind('.');
    const std::string extension = dot == std::string::npos ? path : path.substr(dot + 1);
    // Unused extension slots are null pointers and must be skipped before the string comparison.
    for (const ModeRow& row : kModeRows)
        for (const char* listed : row.Extensions)
            if (listed && extension == listed)
                return row.ListPosition;
    return std::nullopt;
}

int16_t BitmapBytesPerCell(int width, int height, int bitsPerPixel)
{
    // Adding 7 rounds up to whole bytes: width 5 at 2 bpp is 10 bits, (10 + 7) / 8 = 2 bytes a
    // row.
    const int rowBytes = (width * bitsPerPixel + 7) / 8;
    return static_cast<int16_t>(height * rowBytes);
}

namespace {

int DepthBits(int depthPosition)
{
    return 1 << std::clamp(depthPosition, 0, 3);
}

void SetBitmapEntry(Workspace& ws, int depthPosition)
{
    ModeRecord& bitmap = ws.ModeTable[kModeBitmap];
    bitmap.BitsPerPixel = static_cast<uint8_t>(DepthBits(depthPosition));
    bitmap.BytesPerTile = BitmapBytesPerCell(ws.BitmapWidth, ws.BitmapHeight, bitmap.BitsPerPixel);
}

} // namespace

BrowserSizeLimits FormatBitmapMode(Workspace& ws, int widthBar, int heightBar, int depthPosition)
{
    ws.BitmapWidth = static_cast<int16_t>(std::clamp(widthBar, 1, 32));
    ws.BitmapHeight = static_cast<int16_t>(std::clamp(heightBar, 1, 32));
    ws.BitmapDepthPosition = static_cast<uint8_t>(std::clamp(depthPosition, 0, 3));
    SetBitmapEntry(ws, ws.BitmapDepthPosition);
    // The clamp to at least 1 keeps these divisions valid; they round down, so 24-pixel cells on a
    // 256-pixel side give 10, not a partial eleventh.
    return { kBrowserSurfaceSide / ws.BitmapWidth, kBrowserSurfaceSide / ws.BitmapHeight };
}

void CalculateBitmapMode(Workspace& ws, int depthPosition)
{
    ws.BitmapDepthPosition = static_cast<uint8_t>(std::clamp(depthPosition, 0, 3));
    SetBitmapEntry(ws, ws.BitmapDepthPosition);
}

std::string ShiftCountCaption(int bitsPerPixel)
{
    return bitsPerPixel <= 4 ? std::to_string(1 << bitsPerPixel) : "16";
}

ModeSelection SelectMode(
    Workspace& ws, int listPosition, int bitmapWidthBar, int bitmapHeightBar, int depthPosition)
{
    ws.ModeIndex = ModeListOrder[static_cast<size_t>(std::clamp(listPosition, 0, kModeCount - 1))];
    ws.ActiveFormat.reset();
    ws.ShiftAmount = 0;
    ModeSelection result;
    if (ws.ModeIndex == kModeBitmap) {
        result.Limits = FormatBitmapMode(ws, bitmapWidthBar, bitmapHeightBar, depthPosition);
    } else {
        // The size must be set before CalculateBitmapMode, which computes the entry's bytes from
        // these two fields.
        ws.BitmapHeight = 8;
        ws.BitmapWidth = 8;
        CalculateBitmapMode(ws, depthPosition);
        result.Limits = { 32, 32 };
    }
    // The size bars clamp their values to the new maxima; the browser must
    // never be larger than its surface at any redraw.
    ws.MainRows = static_cast<int16_t>(std::min<int>(ws.MainRows, result.Limits.RowsMax));
    ws.MainLines = static_cast<int16_t>(std::min<int>(ws.MainLines, result.Limits.LinesMax));
    result.PalShiftCaption = ShiftCountCaption(ws.CurrentMode().BitsPerPixel);
    result.ShiftMax = ws.CurrentMode().BytesPerTile;
    // Uses MainRows after its clamp: 32-byte tiles with 16 to a line give 512 bytes.
    ws.BrowserFac = static_cast<int32_t>(ws.CurrentMode().BytesPerTile) * ws.MainRows;
    result.Redraw = Redraws::ScrollRange | Redraws::BrowserShown;
    return result;
}

} // namespace mosak
