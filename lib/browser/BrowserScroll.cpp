#include "lib/browser/BrowserScroll.h"

#include "lib/core/Rounding.h"
#include "lib/core/Workspace.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace mosak {

void UpdateBrowserFac(Workspace& ws)
{
    ws.BrowserFac = int32_t { ws.CurrentMode().BytesPerTile } * ws.MainRows;
}

int32_t UpdateScrollRange(Workspace& ws)
{
    const double steps = RoundHalfEven(static_cast<double>(ws.RomSize) / ws.BrowserFac);
    ws.ScrollSteps = static_cast<int16_t>(std::clamp(steps, 1.0, double { kMaxScrollSteps }));
    return std::max(0, ws.ScrollSteps - ws.MainLines);
}

int32_t ScrollAddress(const Workspace& ws, int32_t scrollValue)
{
    const int64_t raw = int64_t { ws.RomSize / ws.ScrollSteps } * scrollValue;
    const int64_t lineStart = raw / ws.BrowserFac * ws.BrowserFac;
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
