/*
 * Turns zoom, grid, size, shift, address and bitmap-setting input into Workspace changes or scroll
 * values, and hands back what the window needs next. MainRows counts the cells across and
 * MainLines the cells down. Where both follow a size change, UpdateBrowserFac runs before
 * UpdateScrollRange.
 */
#include "lib/browser/BrowserControlLogic.h"

#include "lib/browser/BrowserScroll.h"
#include "lib/core/NumberText.h"
#include "lib/core/Rounding.h"
#include "lib/core/Workspace.h"
#include "lib/tiles/TileSource.h"

#include <algorithm>

namespace mosak {

bool ZoomIn(Workspace& ws)
{
    if (ws.MainZoom >= kMaxBrowserZoom)
        return false;
    ++ws.MainZoom;
    return true;
}

bool ZoomOut(Workspace& ws)
{
    if (ws.MainZoom <= kMinBrowserZoom)
        return false;
    --ws.MainZoom;
    return true;
}

Redraws SetGrid(Workspace& ws, bool on)
{
    ws.GridOn = ToVbBool(on);
    return Redraws::Browser;
}

BrowserSizeLimits BrowserSizeLimitsOf(const Workspace& ws)
{
    // Bitmap Mode's cells and a format's own come in other sizes than 8 x 8.
    if ((!ws.ActiveFormat && ws.ModeIndex != kModeBitmap) || ws.BitmapWidth < 1
        || ws.BitmapHeight < 1)
        return { 32, 32 };
    // Integer division leaves out a cell that fits only partly: with a side of 256, a width of 24
    // gives 10 columns.
    return { kBrowserSurfaceSide / ws.BitmapWidth, kBrowserSurfaceSide / ws.BitmapHeight };
}

void KeepBrowserSizeInRange(Workspace& ws)
{
    const BrowserSizeLimits limits = BrowserSizeLimitsOf(ws);
    ws.MainRows
        = static_cast<int16_t>(std::clamp<int>(ws.MainRows, kMinBrowserRows, limits.RowsMax));
    ws.MainLines
        = static_cast<int16_t>(std::clamp<int>(ws.MainLines, kMinBrowserLines, limits.LinesMax));
    UpdateBrowserFac(ws);
}

int32_t HighestStart(const Workspace& ws)
{
    // 64-bit, so the product cannot overflow: 10000 bytes shown with 16 x 16 cells of 32 bytes
    // give 10000 - 8192 = 1808.
    const int64_t page = int64_t { ws.CurrentMode().BytesPerTile } * ws.MainLines * ws.MainRows;
    return static_cast<int32_t>(ShownLength(ws) - page);
}

int32_t GoToAddressScrollValue(const Workspace& ws, std::string_view text)
{
    // The upper limit comes before the lower one, so a negative HighestStart still ends as 0.
    const double wanted = std::min(ReadTypedNumber(text), static_cast<double>(HighestStart(ws)));
    // Limited before the conversion: a typed number may lie far outside 32 bits.
    const int32_t address = RoundToInt32(std::max(wanted, 0.0));
    const int32_t fac = ws.BrowserFac;
    const int64_t target = ws.ShiftAmount + int64_t { fac } * (address / fac);
    const double linesPerStep = static_cast<double>(ShownLength(ws)) / fac / ws.ScrollSteps;
    if (linesPerStep <= 0)
        return 0;
    return RoundToInt32(static_cast<double>(target) / fac / linesPerStep);
}

int ShiftMaximum(const Workspace& ws)
{
    return std::min<int>(ws.CurrentMode().BytesPerTile, 255);
}

std::string SetShiftReturnLabel(Workspace& ws, int value)
{
    ws.ShiftAmount = static_cast<uint8_t>(std::clamp(value, 0, ShiftMaximum(ws)));
    return std::to_string(ws.ShiftAmount);
}

int32_t SetBrowserWidthReturnScrollMax(Workspace& ws, int rows)
{
    // Stored without a range check; the caller keeps it within BrowserSizeLimitsOf.
    ws.MainRows = static_cast<int16_t>(rows);
    UpdateBrowserFac(ws);
    return UpdateScrollRange(ws);
}

int32_t SetBrowserHeightReturnScrollMax(Workspace& ws, int lines)
{
    ws.MainLines = static_cast<int16_t>(lines);
    return UpdateScrollRange(ws);
}

BitmapSettingsChange ApplyBitmapSettings(
    Workspace& ws, int widthBar, int heightBar, int depthPosition)
{
    BitmapSettingsChange change;
    if (!ws.BitmapModeCurrent())
        return change;
    change.Applied = true;
    // Must come first: ShiftMaximum below reads the bytes per tile that this call sets.
    change.Limits = FormatBitmapMode(ws, widthBar, heightBar, depthPosition);
    ws.MainRows = static_cast<int16_t>(std::min<int>(ws.MainRows, change.Limits.RowsMax));
    ws.MainLines = static_cast<int16_t>(std::min<int>(ws.MainLines, change.Limits.LinesMax));
    change.Rows = ws.MainRows;
    change.Lines = ws.MainLines;
    change.ShiftMax = ShiftMaximum(ws);
    ws.ShiftAmount = static_cast<uint8_t>(std::min<int>(ws.ShiftAmount, change.ShiftMax));
    UpdateBrowserFac(ws);
    change.ScrollMax = UpdateScrollRange(ws);
    change.Redraw = Redraws::ScrollRange;
    return change;
}

} // namespace mosak
