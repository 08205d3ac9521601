#pragma once

#include "lib/browser/Surface.h"

#include <cstdint>
#include <string>

namespace mosak {

struct Workspace;

// Width in pixels of the Browser window's vertical scroll bar, right of the
// zoomed cells.
constexpr int kBrowserScrollBarWidth = 17;

// Paints PixelBuffer through Palette into BrowserSurface: pixel (x, y) of the
// cell in column k and row j lands on surface point (k * W + x, j * H + y),
// W and H being the cell size; with a format of the user's own, a cell it
// could not read whole (past the end of the file) is in EmptyColor, the
// non-copied colour. No file access. Cells or pixels that would
// fall outside the surface or read past PixelBuffer are left out, so a
// browser size that breaks the surface limits cannot write out of bounds.
void PaintBrowserSurface(Workspace& ws);

// Copies the used part of BrowserSurface onto the window surface, each
// surface pixel becoming a MainZoom x MainZoom square; window point (0, 0) is
// surface point (0, 0). Pixels outside the window surface are dropped.
void CopySurfaceToBrowser(const Workspace& ws, Surface& window);

// Grid lines in GridColor at the left and top edge of every cell (none after
// the last column or row), across the whole window, when GridOn; then the
// selection box in white: the selected cell plus the grid line position just
// right of and below it.
void DrawGridAndSelection(const Workspace& ws, Surface& window);

// "Browser - '<name>' in <mode> mode", the name the workspace's tile source
// gives: the open file's.
std::string BrowserTitle(const Workspace& ws);

// Decodes the MainRows x MainLines cells at BrowserAddress of the workspace's
// tile source into PixelBuffer. Nothing is read while no file is open: the handle of a closed file
// may since have been given to another open file or device.
void DecodeBrowserCells(Workspace& ws);

// What a redraw leaves for the window to show.
struct BrowserRedraw {
    std::string AddressText; // the control panel's address box: BrowserAddress in decimal
    bool Visible = false; // false: no file is open, the window is hidden
    std::string Title; // the window title; set only when Visible
};

// Paints the surface, copies it onto the window surface and draws grid and
// selection; with no file open only the address text is produced and the
// window stays hidden.
BrowserRedraw RedrawBrowser(Workspace& ws, Surface& window);

// The Browser window's size. The outer size follows the twips per pixel of the
// screen; the window must give its drawing area at least AreaWidth x
// AreaHeight pixels: the zoomed cells with the scroll bar right of them.
struct BrowserLayout {
    int32_t OuterWidthTwips = 0;
    int32_t OuterHeightTwips = 0;
    int32_t GridWidth = 0; // zoomed cells across, window pixels
    int32_t GridHeight = 0; // zoomed cells down, window pixels
    int32_t AreaWidth = 0;
    int32_t AreaHeight = 0;
};

BrowserLayout LayoutBrowser(const Workspace& ws, int twipsPerPixelX, int twipsPerPixelY);

struct ScrollBarPlacement {
    int Left = 0;
    int Top = 0;
    int Width = kBrowserScrollBarWidth;
    int Height = 0;
};

// The scroll bar stands at the right edge of the drawing area, as high as it.
ScrollBarPlacement PlaceScrollBar(int areaWidth, int areaHeight);

} // namespace mosak
