#pragma once

#include "lib/browser/BrowserView.h"

#include <cstdint>
#include <string>

namespace mosak {

struct Workspace;

constexpr int16_t kMaxScrollSteps = 32767;

// The Browser's line size: file bytes of one line of cells.
void UpdateBrowserFac(Workspace& ws);

// The length counted is that of the source shown (ShownLength): RomSize, or
// the decompressed size of the stream shown.
//
// Divides the file into ScrollSteps positions (RomSize / fac, nearest
// integer, 1 to 32,767) and gives the scroll bar's maximum, ScrollSteps less
// the lines on show. A file shorter than one page gives 0, not a negative
// maximum: a bar whose maximum lies below its minimum would run into negative
// file offsets.
int32_t UpdateScrollRange(Workspace& ws);

// BrowserAddress for a scroll position: (RomSize / ScrollSteps) * value,
// back to the start of its browser line, plus the shift. For files of up to
// 32,767 lines one position is one line; larger files move in coarser steps.
int32_t ScrollAddress(const Workspace& ws, int32_t scrollValue);

// File offset of the selected cell, shift included.
int32_t SelectedTileAddress(const Workspace& ws);

struct ScrollOutcome {
    BrowserRedraw Redraw;
    std::string SelectedAddressText; // what the address box shows at the end
    double Seconds = 0; // decode and redraw, for the benchmark option
};

// Takes BrowserAddress from the scroll position, decodes, redraws into the
// window surface and selects the selected cell again. Re-selecting the same
// cell draws the same pixels again, so the picture is drawn once.
ScrollOutcome ScrollBrowser(Workspace& ws, Surface& window, int32_t scrollValue);

// "The last redraw took about 0.125 seconds.": the time cut to whole
// milliseconds.
std::string BenchmarkMessage(double seconds);

} // namespace mosak
