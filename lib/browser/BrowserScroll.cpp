#include "lib/browser/BrowserScroll.h"

#include "lib/browser/BrowserControlLogic.h"
#include "lib/core/Rounding.h"
#include "lib/core/Workspace.h"
#include "lib/tiles/TileSource.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace mosak {

void UpdateBrowserFac(Workspace& ws)
{
    ws.BrowserFac = int32_t { ws.CurrentMode().BytesPerTile } * ws.MainRows;
}

namespace {

// The line start of the last full page; 0 for a file shorter than a page.
int64_t LastPageLine(const Workspace& ws)
{
    return std::max(0, HighestStart(ws)) / ws.BrowserFac * ws.BrowserFac;
}

// True when a scroll position spans several browser lines.
bool CoarseSteps(const Workspace& ws)
{
    return RoundHalfEven(static_cast<double>(ShownLength(ws)) / ws.BrowserFac) > kMaxScrollSteps;
}

// With coarse steps, counting positions as lines would leave the last pages of
// the file out of reach: the last position is the one that shows the last full
// page instead.
int32_t LastCoarsePosition(const Workspace& ws)
{
    const int64_t step = ShownLength(ws) / ws.ScrollSteps;
    const int64_t positions = (LastPageLine(ws) + step - 1) / step;
    return static_cast<int32_t>(std::clamp<int64_t>(positions, 0, kMaxScrollSteps));
}

} // namespace

int32_t UpdateScrollRange(Workspace& ws)
{
    const double steps = RoundHalfEven(static_cast<double>(ShownLength(ws)) / ws.BrowserFac);
    ws.ScrollSteps = static_cast<int16_t>(std::clamp(steps, 1.0, double { kMaxScrollSteps }));
    if (CoarseSteps(ws))
        return LastCoarsePosition(ws);
    return std::max(0, ws.ScrollSteps - ws.MainLines); // one position per line
}

int32_t ScrollAddress(const Workspace& ws, int32_t scrollValue)
{
    const int64_t raw = int64_t { ShownLength(ws) / ws.ScrollSteps } * scrollValue;
    int64_t lineStart = raw / ws.BrowserFac * ws.BrowserFac;
    if (CoarseSteps(ws) && (scrollValue >= LastCoarsePosition(ws) || lineStart > LastPageLine(ws)))
        lineStart = LastPageLine(ws);
    return static_cast<int32_t>(lineStart + ws.ShiftAmount);
}

int32_t SelectedTileAddress(const Workspace& ws)
{
    const int64_t cell
        = int64_t { ws.MainRows } * ws.BrowserSelection.Row + ws.BrowserSelection.Column;
    return static_cast<int32_t>(ws.BrowserAddress + cell * ws.CurrentMode().BytesPerTile);
}

ScrollOutcome ScrollBrowser(Workspace& ws, Surface& window, int32_t scrollValue)
{
    ws.BrowserAddress = ScrollAddress(ws, scrollValue);
    ScrollOutcome outcome;
    const auto start = std::chrono::steady_clock::now();
    DecodeBrowserCells(ws);
    outcome.Redraw = RedrawBrowser(ws, window);
    outcome.Seconds
        = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!outcome.Redraw.Visible) {
        // The window is hidden, but its image follows the selection all the same.
        CopySurfaceToBrowser(ws, window);
        DrawGridAndSelection(ws, window);
    }
    outcome.SelectedAddressText = std::to_string(SelectedTileAddress(ws));
    return outcome;
}

std::string BenchmarkMessage(double seconds)
{
    const auto millis = static_cast<int64_t>(std::floor(std::max(seconds, 0.0) * 1000.0));
    std::string text = std::to_string(millis / 1000);
    if (int64_t fraction = millis % 1000; fraction != 0) {
        std::string digits = std::to_string(fraction);
        digits.insert(0, 3 - digits.size(), '0');
        digits.erase(digits.find_last_not_of('0') + 1);
        text += "." + digits;
    }
    return "The last redraw took about " + text + " seconds.";
}

} // namespace mosak
