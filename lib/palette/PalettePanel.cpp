/*
 * Draws the palette as a square grid, maps mouse points back to entries, and rotates the palette's
 * colours. Drawing and hit testing derive the side from PaletteView and number squares row by row,
 * so a change to one must be matched in the other. State lives in the workspace: the view, the
 * current colour and the palette itself. After a rotation the caller learns from the returned
 * flags what to redraw.
 */
#include "lib/palette/PalettePanel.h"

#include "lib/browser/Surface.h"
#include "lib/core/NumberText.h"
#include "lib/core/Rounding.h"
#include "lib/core/Workspace.h"
#include "lib/editor/EditorDrawing.h"
#include "lib/editor/EditorSlots.h"

#include <algorithm>

namespace mosak {
namespace {

// Squares along one side of the grid; never more than the 16 x 16 that the
// palette's 256 entries fill.
int ViewSide(const Workspace& ws)
{
    // The lower bound also keeps the cell size calculations from dividing by zero.
    return std::clamp<int>(ws.PaletteView, 1, 16);
}

// Negative coordinates count as 0, those at or past size - 2 as size - 2.
int ClampIntoPanel(int value, int size)
{
    if (value < 0)
        return 0;
    // For a panel less than two pixels in size the result is 0, not a negative coordinate.
    return value >= size - 2 ? std::max(size - 2, 0) : value;
}

// Limiting column and row keeps points beyond the grid on its last squares. With side 16 the
// largest result is 15 * 16 + 15 = 255, which just fits the return type.
uint8_t EntryAt(int column, int row, int side)
{
    column = std::min(column, side - 1);
    row = std::min(row, side - 1);
    return static_cast<uint8_t>(row * side + column);
}

} // namespace

Color RedrawPalettePanel(const Workspace& ws, Surface& panel)
{
    const int side = ViewSide(ws);
    // Sides 2, 4 and 16 divide 96 evenly, into cells of 48, 24 and 6 pixels.
    const int cell = kPaletteGridSide / side;
    // Each square includes its right and bottom edge, which the next square
    // in reading order paints over.
    for (int i = 0; i < side * side; ++i) {
        const int left = cell * (i % side);
        const int top = cell * (i / side);
        panel.FillRect(left, top, left + cell + 1, top + cell + 1, ws.Palette[i]);
    }
    return ws.Palette[ws.CurrentColor];
}

uint8_t PaletteIndexAt(const Workspace& ws, const Surface& panel, int x, int y)
{
    const int side = ViewSide(ws);
    const int cell = kPaletteGridSide / side;
    // With side 4 the cell is 24, so point (30, 50) falls in column 1, row 2: entry 9.
    const int column = ClampIntoPanel(x, panel.Width()) / cell;
    const int row = ClampIntoPanel(y, panel.Height()) / cell;
    return EntryAt(column, row, side);
}

std::optional<uint8_t> PalettePanelMouseDown(
    Workspace& ws, Surface& panel, int x, int y, int button)
{
    const uint8_t entry = PaletteIndexAt(ws, panel, x, y);
    if (button == kLeftButton) {
        ws.CurrentColor = entry;
        RedrawPalettePanel(ws, panel);
    } else if (button == kRightButton) {
        return entry;
    }
    return std::nullopt;
}

std::string PaletteHoverText(const Workspace& ws, const Surface& panel, int x, int y)
{
    const int side = ViewSide(ws);
    // The minimum of 1 prevents a division by zero when the panel is very narrow compared with the
    // side.
    const int cell = std::max(RoundToInt32(static_cast<double>(panel.Width()) / side), 1);
    const int column = ClampIntoPanel(x, panel.Width()) / cell;
    const int row = ClampIntoPanel(y, panel.Height()) / cell;
    return "Color " + std::to_string(EntryAt(column, row, side));
}

void SwitchPaletteView(Workspace& ws)
{
    if (ws.PaletteView == 4)
        ws.PaletteView = 16;
    else if (ws.PaletteView == 16)
        ws.PaletteView = 2;
    else
        ws.PaletteView = 4;
}

int ShiftAmountOf(std::string_view caption)
{
    return RoundToInt32(ReadNumber(caption));
}

std::string NextShiftCaption(std::string_view caption)
{
    const int amount = ShiftAmountOf(caption);
    return amount == 16 ? "1" : std::to_string(2 * amount);
}

Redraws RotatePaletteLeft(Workspace& ws, int count)
{
    // The remainder keeps the middle iterator inside the palette: 260 rotates by 4, and 256
    // changes nothing.
    if (count > 0)
        std::rotate(ws.Palette.begin(), ws.Palette.begin() + count % 256, ws.Palette.end());
    return kPaletteChanged;
}

Redraws RotatePaletteRight(Workspace& ws, int count)
{
    // Rotating the reversed sequence to the left moves the real one to the right: with count 1,
    // entry 255 arrives at 0.
    if (count > 0)
        std::rotate(ws.Palette.rbegin(), ws.Palette.rbegin() + count % 256, ws.Palette.rend());
    return kPaletteChanged;
}

void RepaintAfterPaletteChange(Workspace& ws, EditorCanvas& canvas, const EditorOptions& options)
{
    for (int slot = 0; slot < kSlotCount; ++slot)
        RenderSlot(ws, slot);
    RedrawEditor(ws, canvas, options);
}

} // namespace mosak
