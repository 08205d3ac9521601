#pragma once

#include "lib/core/KeyCodes.h"
#include "lib/core/Workspace.h"

#include <cstdint>
#include <optional>
#include <string>

namespace mosak {

// The cell under a drawing-area point: column floor(x / zoom / W), row
// floor(y / zoom / H). Not limited to the cells on show.
CellPosition CellUnderPoint(const Workspace& ws, int x, int y);

// A click: selects the cell under the point; the address box text, the
// selected cell's address in decimal.
std::string SelectCellReturnAddress(Workspace& ws, int x, int y);

// The main window's status line while the pointer moves over the browser.
struct PointerStatus {
    std::string AddressText; // "Address: 160"
    std::string PositionText; // "X: 3   Y: 2", 1-based
    std::string ColorText; // "1 bit per pixel", "4 bits per pixel"
};

// The point is first clamped to the drawing area (0 to its width and height).
PointerStatus PointerStatusAt(const Workspace& ws, int x, int y, int areaWidth, int areaHeight);

std::string ColorDepthText(int bitsPerPixel);

enum class BrowserKeyCommand {
    None,
    CopyToEditor, // Enter
    FocusControlPanel, // Space
    Select, // keypad 1 to 8: BrowserSelection was set, redraw the selection
    ZoomIn,
    ZoomOut,
    OpenFile, // Ctrl+O
    CloseFile, // Ctrl+C
    ToggleGrid, // Ctrl+G: flip the grid button, then run its click
    FocusEditor // Ctrl+E, when the Editor window is visible
};

// The selection after a keypad key (codes 97 to 104), or nothing for any
// other key. Keys 99 and 101 move nothing but still count as selection keys.
// The selection never leaves the cells on show and never scrolls.
std::optional<CellPosition> KeypadSelection(CellPosition current, int rows, int lines, int keyCode);

// What a key does in the Browser; a selection key has already set
// BrowserSelection. shiftState holds the modifier bits; every combination
// other than none or Ctrl alone does nothing.
BrowserKeyCommand HandleBrowserKey(Workspace& ws, int keyCode, int shiftState);

// True when a mouse release lies outside the drawing area: a drag that ends
// there drops the selected tile onto the Editor.
bool IsOutsideDrawingArea(int x, int y, int areaWidth, int areaHeight);

struct EditorCopyTarget {
    int Slot = 0; // the editor slot the selected tile goes to
    int32_t Address = 0; // the selected tile's file offset
};

// Double-click or Enter: the editor's selected slot and the tile's address;
// the editor selection moves one column right unless it is in the last
// column, so repeated copies fill an editor row.
EditorCopyTarget TakeEditorCopyTarget(Workspace& ws);

} // namespace mosak
