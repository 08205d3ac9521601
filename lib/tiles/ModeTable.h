#pragma once

#include "lib/core/Redraws.h"
#include "lib/tiles/ModeLayouts.h"
#include "lib/tiles/ModeRecord.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace mosak {

struct Workspace;

// Mode list position -> mode index, in the order the mode list shows them.
inline constexpr std::array<uint8_t, kModeCount> ModeListOrder = [] {
    std::array<uint8_t, kModeCount> order {};
    for (size_t mode = 0; mode < kModeCount; ++mode)
        order[kModeRows[mode].ListPosition] = static_cast<uint8_t>(mode);
    return order;
}();

// The Bitmap Mode depth list; position p means 2^p bits per pixel.
inline constexpr std::array<const char*, 4> BitmapDepthNames
    = { "1 bpp", "2 bpp", "4 bpp", "8 bpp" };

void BuildModeTable(Workspace& ws);

// List position of a mode index (the inverse of ModeListOrder).
int ModeListPosition(uint8_t modeIndex);

// The mode list position guessed from the text after the last "." of the path
// (the whole path when it has none), compared with case; nothing for an
// extension that names no mode, and then the current mode stays.
std::optional<int> ModeListPositionForPath(const std::string& path);

// Bytes of one Bitmap Mode cell: each cell row starts on a byte boundary and
// takes ceil(width * bpp / 8) bytes, so a cell is never 0 bytes and cells never
// overlap.
int16_t BitmapBytesPerCell(int width, int height, int bitsPerPixel);

// What the browser controls take from a mode selection.
struct BrowserSizeLimits {
    int RowsMax = 32; // maximum of the browser width bar
    int LinesMax = 32; // maximum of the browser height bar
};

// Bitmap Mode selected: takes the cell size from the bitmap width and height
// bars, the depth from the depth list, recomputes entry 12 and gives the size
// bar maxima that keep the browser within its 256 x 256 surface.
BrowserSizeLimits FormatBitmapMode(Workspace& ws, int widthBar, int heightBar, int depthPosition);

// Any other mode selected: entry 12 for an 8 x 8 cell of the listed depth.
void CalculateBitmapMode(Workspace& ws, int depthPosition);

struct ModeSelection {
    BrowserSizeLimits Limits;
    int ShiftMax = 0; // the shift bar's new maximum: bytes per tile
    std::string PalShiftCaption; // caption of the palette panel's shift-count button
    // The browser's scroll range, and the browser shown again at its new
    // layout once the window has scrolled it.
    Redraws Redraw;
};

// The state part of selecting the mode at a list position: ModeIndex (and no
// format of the user's own), the shift, the cell size, entry 12 and the
// browser's line size. The caller sets
// its controls from the result and refreshes the views.
ModeSelection SelectMode(
    Workspace& ws, int listPosition, int bitmapWidthBar, int bitmapHeightBar, int depthPosition);

// "2", "4", "8" or "16": 2^bits for depths up to 4, else "16".
std::string ShiftCountCaption(int bitsPerPixel);

} // namespace mosak
