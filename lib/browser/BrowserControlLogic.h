#pragma once

#include "lib/core/Redraws.h"
#include "lib/tiles/ModeTable.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace mosak {

struct Workspace;

constexpr int32_t kMinBrowserZoom = 2;
constexpr int32_t kMaxBrowserZoom = 13;

// One step within 2 to 13; true when the zoom changed. The browser is
// refreshed either way. A larger zoom restored from the settings can only be
// zoomed out.
bool ZoomIn(Workspace& ws);
bool ZoomOut(Workspace& ws);
inline constexpr Redraws kAfterBrowserZoom = Redraws::BrowserReload;

// fbnGrid: GridOn follows the toggle, and the browser is drawn again with or
// without its grid.
Redraws SetGrid(Workspace& ws, bool on);

// The browser size bars' ranges: at least 2 columns and 6 lines, at most what
// keeps the browser within its 256 x 256 surface in the current mode (32 x 32
// cells of 8 x 8 pixels; in Bitmap Mode 256 / cell width and height).
constexpr int kMinBrowserRows = 2;
constexpr int kMinBrowserLines = 6;
BrowserSizeLimits BrowserSizeLimitsOf(const Workspace& ws);

// MainRows and MainLines brought within those ranges (after a mode change or
// a loaded layout), and the line size with them.
void KeepBrowserSizeInRange(Workspace& ws);

// The first offset from which a whole page of cells still lies in the file;
// negative when the file is shorter than one page.
int32_t HighestStart(const Workspace& ws);

// The scroll position that shows the address typed into the address box:
// the number read leniently ("1000", "&H400"; no number gives 0), limited to
// the highest start and to 0, taken to its line start plus the shift, then
// to the scroll position of that line. An empty file gives 0. The bar clamps
// the value to its range; the window then selects cell (0, 0), scrolls, and
// the cells are read again at the address reached.
int32_t GoToAddressScrollValue(const Workspace& ws, std::string_view text);
inline constexpr Redraws kAfterGoToAddress = Redraws::BrowserReload;

// The shift bar: ShiftAmount, kept within 0 to 255 (it is 8 bits wide) and
// the bytes per tile of the current mode. The label text; the window then
// scrolls the browser.
std::string SetShiftReturnLabel(Workspace& ws, int value);

// The browser size bars: MainRows (with the line size) or MainLines, and the
// scroll range again. The new scroll bar maximum; the browser's scroll bar then
// takes the new range and the browser is read again.
int32_t SetBrowserWidthReturnScrollMax(Workspace& ws, int rows);
int32_t SetBrowserHeightReturnScrollMax(Workspace& ws, int lines);
inline constexpr Redraws kAfterBrowserSize = Redraws::ScrollRange | Redraws::BrowserReload;

// The shift bar's range: the bytes per tile of the current mode, at most 255.
int ShiftMaximum(const Workspace& ws);

struct BitmapSettingsChange {
    bool Applied = false; // false: another mode is current, only the bar labels change
    BrowserSizeLimits Limits; // the size bars' new maxima
    int Rows = 0; // the size bars' values, within the new maxima
    int Lines = 0;
    int ShiftMax = 0; // the shift bar's new maximum; ShiftAmount is within it
    int32_t ScrollMax = 0;
    Redraws Redraw; // when applied: the browser's scroll range follows
};

// A change of the bitmap width, height or depth. While Bitmap Mode is current
// the cell is formatted again from the bars, so the bytes per tile follow the
// new size and depth; the browser size is brought within the new maxima so
// that the cells stay within BrowserSurface; the line size, the shift range
// and the scroll range follow. The window then sets its bars, runs the
// redraws, redraws the palette panel, scrolls and lays out the browser.
BitmapSettingsChange ApplyBitmapSettings(
    Workspace& ws, int widthBar, int heightBar, int depthPosition);

} // namespace mosak
