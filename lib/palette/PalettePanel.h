#pragma once

#include "lib/core/Redraws.h"

#include "lib/core/Color.h"
#include "lib/core/KeyCodes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mosak {

struct Workspace;
struct EditorCanvas;
struct EditorOptions;
class Surface;

// The panel grid is 96 pixels square in every view: cells of 96 / PaletteView.
constexpr int kPaletteGridSide = 96;

// Paints entries 0 to PaletteView^2 - 1 as squares into the panel's surface
// (picColor's inner area). Returns the colour of the current-colour strip
// shpCol: Palette[CurrentColor].
Color RedrawPalettePanel(const Workspace& ws, Surface& panel);

// The entry under a panel point. The point is clamped into the panel, and a
// panel larger than the grid never gives an entry past the last square.
uint8_t PaletteIndexAt(const Workspace& ws, const Surface& panel, int x, int y);

// picColor MouseDown. Left: CurrentColor becomes the entry and the panel is
// redrawn (the window refreshes shpCol from Palette[CurrentColor]). Right:
// the entry to edit; the window then calls SetColor(-1, entry,
// Palette[entry]) of the colour dialog and shows it.
std::optional<uint8_t> PalettePanelMouseDown(
    Workspace& ws, Surface& panel, int x, int y, int button);

// picColor MouseMove: the lblColor caption "Color <entry>" for the hovered
// square, with the cell size taken from the panel's own width.
std::string PaletteHoverText(const Workspace& ws, const Surface& panel, int x, int y);

// lblSwitch: PaletteView 4 -> 16 -> 2 -> 4 (16, 256, then 4 colours); any
// other value goes to 4. The window then redraws the panel.
void SwitchPaletteView(Workspace& ws);

// The number a shift-amount caption shows.
int ShiftAmountOf(std::string_view caption);

// fbnPalShiftNum: the next caption, 1 -> 2 -> 4 -> 8 -> 16 -> 1.
std::string NextShiftCaption(std::string_view caption);

// fbnPalShiftLeft: Palette[j] = old Palette[(j + n) mod 256]. fbnPalShiftRight:
// Palette[j] = old Palette[(j - n) mod 256]. A count of 0 or less changes
// nothing. Either way the views drawn through the palette are redrawn.
Redraws RotatePaletteLeft(Workspace& ws, int count);
Redraws RotatePaletteRight(Workspace& ws, int count);

// The editor's part of every change of Palette outside start-up (the
// SlotImages redraw): every editor slot rendered again, in slot order, then
// the editor redrawn.
void RepaintAfterPaletteChange(Workspace& ws, EditorCanvas& canvas, const EditorOptions& options);

} // namespace mosak
