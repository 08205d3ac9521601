#include "lib/shell/WindowFit.h"

#include <algorithm>

namespace mosak {
namespace {

// One axis: the span's length at most room, then its start moved so that it
// ends no later than the room does and starts no earlier.
void KeepSpanWithin(int& start, int& length, int roomStart, int roomLength)
{
    length = std::min(length, roomLength);
    start = std::max(std::min(start, roomStart + roomLength - length), roomStart);
}

} // namespace

PixelRect KeepWithin(const PixelRect& window, const PixelRect& area)
{
    if (area.Width <= 0 || area.Height <= 0)
        return window;
    PixelRect kept = window;
    KeepSpanWithin(kept.Left, kept.Width, area.Left, area.Width);
    KeepSpanWithin(kept.Top, kept.Height, area.Top, area.Height);
    return kept;
}

PixelRect CentreWithin(const PixelRect& window, const PixelRect& over, const PixelRect& area)
{
    // Floor division: a centre half a pixel off goes left or up, also for
    // rectangles at negative positions.
    const auto half = [](int twice) { return twice >= 0 ? twice / 2 : -((1 - twice) / 2); };
    PixelRect centred = window;
    centred.Left = over.Left + half(over.Width - window.Width);
    centred.Top = over.Top + half(over.Height - window.Height);
    return KeepWithin(centred, area);
}

} // namespace mosak
