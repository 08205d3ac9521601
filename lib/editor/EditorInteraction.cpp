/*
 * Turns mouse and key input in the editor window into slot changes, selection moves and commands
 * left for the window to run. Pointer positions on the canvas pass through CanvasToSlot, which
 * yields the slot and pixel to act on. A drag is tracked by two separate marks in EditorCanvas:
 * SlotDrag, set by the press and its movement, and Dragging, set when EditorMouse selects a slot.
 * EditorMouseUp weighs both, then clears them: an exchange needs both, while the offer to the
 * browser needs only the movement.
 */
#include "lib/editor/EditorInteraction.h"

#include "lib/browser/BrowserInteraction.h"
#include "lib/core/KeyCodes.h"
#include "lib/core/Workspace.h"
#include "lib/editor/EditorDrawing.h"
#include "lib/editor/EditorSlots.h"
#include "lib/editor/MapEntries.h"
#include "lib/shell/WriteGate.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <utility>

namespace mosak {
namespace {

// The far edges count as inside: in an area 400 wide, x = 400 is still accepted. Callers that need
// a slot check the canvas bounds as well.
bool InsideArea(const Surface& area, int x, int y)
{
    return x >= 0 && y >= 0 && x <= area.Width() && y <= area.Height();
}

// Swaps everything that defines the two slots except their surfaces, which are rendered anew from
// the swapped values. Addresses travel with the pixels, so each tile still saves to its own place
// in the file. The selection stays at its position.
void ExchangeSlots(Workspace& ws, EditorCanvas& canvas, const EditorOptions& options, int a, int b)
{
    EditorSlot& first = ws.EditorSlots[a];
    EditorSlot& second = ws.EditorSlots[b];
    std::swap(first.Pixels, second.Pixels);
    std::swap(first.Address, second.Address);
    std::swap(first.Flip, second.Flip);
    std::swap(first.PaletteRow, second.PaletteRow);
    RenderSlot(ws, b);
    RenderSlot(ws, a);
    RedrawEditor(ws, canvas, options);
}

void SelectSlot(Workspace& ws, EditorCanvas& canvas, const EditorOptions& options,
    const CanvasPoint& point, EditorMouseResult& result)
{
    // Only the first report of a press selects. Later reports with the button held leave the
    // selection alone, so it still names the slot the drag started from when the button is
    // released.
    if (canvas.Dragging)
        return;
    canvas.Dragging = true;
    // Has to run before the selection changes, because both the slot and its position are read
    // from the old selection.
    DrawSlot(ws, canvas, SelectedSlot(ws), ws.EditorSelection.Column, ws.EditorSelection.Row);
    ws.EditorSelection = { static_cast<int16_t>(point.Column), static_cast<int16_t>(point.Row) };
    result.LoadTileSlot = TileToolSlotFor(ws, point.Slot);
    DrawEditorGridAndSelection(ws, canvas, options);
}

// A slot in a palette row above the first shows the row's colours: a colour
// picked from the palette panel is the pixel value of its place in its row.
uint8_t TileValueOf(const Workspace& ws, const EditorSlot& slot, uint8_t color)
{
    // With a row size of 16, colour 37 becomes pixel value 5 in a slot of any row above the first;
    // in row 0 it stays 37.
    const int rowSize = PaletteRowSize(ws.CurrentMode().BitsPerPixel);
    if (slot.PaletteRow == 0 || rowSize == 0)
        return color;
    return static_cast<uint8_t>(color % rowSize);
}

// The palette entry the slot shows at the pixel: the colour a right click picks.
uint8_t ShownColorOf(const Workspace& ws, const EditorSlot& slot, int shownPixel)
{
    // The reverse of TileValueOf: pixel value 5 in palette row 2 with a row size of 16 gives entry
    // 37. The cap at 255 keeps the narrowing cast from wrapping round to a low entry.
    const int rowSize = PaletteRowSize(ws.CurrentMode().BitsPerPixel);
    return static_cast<uint8_t>(
        std::min(255, slot.Pixels[TilePixelAt(slot, shownPixel)] + slot.PaletteRow * rowSize));
}

template <typename Change>
void PaintSlot(Workspace& ws, EditorCanvas& canvas, const EditorOptions& options,
    const CanvasPoint& point, Change change)
{
    EditorSlot& slot = ws.EditorSlots[point.Slot];
    change(slot);
    // DrawSlot fills a non-copied slot with a flat colour, so the mark has to go before the
    // painted tile can show. The slot still has no file address, and Save all goes on skipping it.
    if (slot.Address == SlotNonCopied)
        slot.Address = SlotUnbound;
    RenderSlot(ws, point.Slot);
    // Drawn here because SyncSameAddressSlots returns at once for a slot without an address and
    // would leave it undrawn.
    DrawSlot(ws, canvas, point.Slot, point.Column, point.Row);
    // Partners take the whole tile, not just the change: a partner whose
    // pixels differed would otherwise show and save another picture.
    SyncSameAddressSlots(ws, canvas, point.Slot);
    DrawEditorGridAndSelection(ws, canvas, options);
}

void LeftButton(Workspace& ws, EditorCanvas& canvas, const EditorOptions& options,
    const CanvasPoint& point, EditorMouseResult& result)
{
    const uint8_t color = ws.CurrentColor;
    const int pixel = point.Pixel;
    switch (ws.EditorTool) {
    case kSelectTool:
        SelectSlot(ws, canvas, options, point, result);
        break;
    case kPaintTool:
        // Painting is off while non-copied slots are highlighted.
        if (!options.ShowNonCopied)
            PaintSlot(ws, canvas, options, point, [&ws, color, pixel](EditorSlot& slot) {
                // The pointer names a pixel as shown, while Pixels holds the tile as stored;
                // TilePixelAt translates between them for a flipped slot.
                slot.Pixels[TilePixelAt(slot, pixel)] = TileValueOf(ws, slot, color);
            });
        break;
    case kFillTool:
        // Every pixel gets the same value, so the flip needs no translation here. Unlike painting,
        // filling also works while non-copied slots are highlighted.
        PaintSlot(ws, canvas, options, point,
            [&ws, color](EditorSlot& slot) { slot.Pixels.fill(TileValueOf(ws, slot, color)); });
        break;
    default:
        break;
    }
}

void RightButton(Workspace& ws, const CanvasPoint& point, EditorMouseResult& result)
{
    if (ws.EditorTool == kPaintTool || ws.EditorTool == kFillTool) {
        // The picked entry includes the slot's palette row; TileValueOf takes the row off again
        // when the colour is painted into a slot above row 0.
        ws.CurrentColor = ShownColorOf(ws, ws.EditorSlots[point.Slot], point.Pixel);
        result.Redraw = Redraws::PalettePanel;
    } else if (ws.EditorTool == kSelectTool) {
        result.ShowEditorMenu = true;
    }
}

struct KeyBinding {
    int Code;
    EditorKeyAction Action;
};

// The keys whose command belongs to another window, by classic key code.
constexpr KeyBinding kEditorKeys[] = {
    { kKeySpace, EditorKeyAction::FocusEditorControl },
    { kKeyA, EditorKeyAction::CopyToAddress },
    { kKeyC, EditorKeyAction::CopySelTile },
    { kKeyD, EditorKeyAction::DeleteTile },
    { kKeyR, EditorKeyAction::ReloadTile },
    { kKeyS, EditorKeyAction::SaveTile },
    { kKeyNumpad9, EditorKeyAction::Rotate },
    { kKeyMultiply, EditorKeyAction::FlipY },
    { kKeyAdd, EditorKeyAction::ZoomIn },
    { kKeySubtract, EditorKeyAction::ZoomOut },
    { kKeyDivide, EditorKeyAction::FlipX },
};

// The keypad moves the selection within the 16 x 16 slots; true for a
// selection key, whether or not the selection could move.
bool MoveSelection(CellPosition& selection, int keyCode)
{
    switch (keyCode) {
    case kKeyNumpad2:
        // At the edge the selection stays put instead of wrapping to the other side.
        if (selection.Row < 15)
            ++selection.Row;
        return true;
    case kKeyNumpad4:
        if (selection.Column > 0)
            --selection.Column;
        return true;
    case kKeyNumpad6:
        if (selection.Column < 15)
            ++selection.Column;
        return true;
    case kKeyNumpad7:
        selection = { 0, 0 };
        return true;
    case kKeyNumpad8:
        if (selection.Row > 0)
            --selection.Row;
        return true;
    default:
        return false;
    }
}

} // namespace

EditorScrollLayout FormatEditScr(const Workspace& ws, EditorCanvas& canvas, int scrollBarThickness)
{
    const int width = canvas.Window.Width();
    const int height = canvas.Window.Height();
    const int canvasSide = CanvasSide(ws);
    // Offsets from an earlier zoom or window size could lie beyond the new maximum, so the view
    // returns to the top left.
    canvas.ScrollX = 0;
    canvas.ScrollY = 0;
    EditorScrollLayout layout;
    layout.FitLeft = width - kFitButtonSide;
    layout.FitTop = height - kFitButtonSide;
    // The bar is enabled exactly when its maximum would be above 0. For example, with a canvas of
    // 256, a window 200 wide and a button side of 16, 272 exceeds 200 and HsbMax is 256 - 184 =
    // 72; scrolled that far, the last canvas column lands at 183, just left of the button.
    layout.HsbEnabled = canvasSide + kFitButtonSide > width;
    layout.VsbEnabled = canvasSide + kFitButtonSide > height;
    layout.HsbTop = height - scrollBarThickness;
    layout.HsbWidth = width - scrollBarThickness;
    if (layout.HsbEnabled)
        layout.HsbMax = canvasSide - (width - kFitButtonSide);
    layout.VsbLeft = width - scrollBarThickness;
    layout.VsbHeight = height - scrollBarThickness;
    if (layout.VsbEnabled)
        layout.VsbMax = canvasSide - (height - kFitButtonSide);
    return layout;
}

WindowSize FitWindowSize(const Workspace& ws)
{
    return { CanvasSide(ws) + 25, CanvasSide(ws) + 45 };
}

// Maps a window point to the slot and the shown pixel under it, or to nothing when the point is
// off the canvas. The zoom check also protects the divisions below from a zero divisor.
std::optional<CanvasPoint> CanvasToSlot(
    const Workspace& ws, const EditorCanvas& canvas, int x, int y)
{
    const int zoom = ws.MainEdZoom;
    const int last = CanvasSide(ws) - 1;
    if (zoom < 1 || !InsideArea(canvas.Window, x, y) || x > last || y > last)
        return std::nullopt;
    // Canvas points are never negative, so integer division is the floor.
    const int canvasX = canvas.ScrollX + x;
    const int canvasY = canvas.ScrollY + y;
    CanvasPoint point;
    // At zoom 4 with ScrollX 40, x = 100 is canvas point 140: 140 / 4 / 8 gives column 4, and (140
    // - 128) / 4 gives pixel 3. The limits of 15 and 7 keep the slot and pixel indices in range
    // should offset and point together pass the canvas end.
    point.Column = std::min(canvasX / zoom / 8, 15);
    point.Row = std::min(canvasY / zoom / 8, 15);
    point.PixelX = std::min((canvasX - 8 * zoom * point.Column) / zoom, 7);
    point.PixelY = std::min((canvasY - 8 * zoom * point.Row) / zoom, 7);
    point.Slot = point.Column + kSlotsPerRow * point.Row;
    point.Pixel = point.PixelX + 8 * point.PixelY;
    return point;
}

EditorMouseResult EditorMouse(
    Workspace& ws, EditorCanvas& canvas, const EditorOptions& options, int x, int y, int buttons)
{
    EditorMouseResult result;
    const std::optional<CanvasPoint> point = CanvasToSlot(ws, canvas, x, y);
    if (!point) {
        // Only Dragging is cleared. SlotDrag survives, so a slot pulled off the canvas can still
        // be offered to the browser on release.
        canvas.Dragging = false;
        return result;
    }
    result.OnCanvas = true;
    const EditorSlot& under = ws.EditorSlots[point->Slot];
    // Made before the buttons act, so while painting it tells the value the pixel had before this
    // report. It is the stored value, without the palette row.
    result.ColorText = "Color " + std::to_string(under.Pixels[TilePixelAt(under, point->Pixel)]);
    result.PositionText
        = "X: " + std::to_string(point->PixelX + 1) + "   Y: " + std::to_string(point->PixelY + 1);
    // A report without a button after a press whose release this window
    // never saw: the press is over, and it exchanges nothing.
    if (buttons == 0 && canvas.Dragging) {
        canvas.Dragging = false;
        canvas.SlotDrag = {};
    }
    // With both buttons down the left one wins. Each report with the left button held paints
    // again, which is how a stroke follows the pointer.
    if (buttons & kLeftButton)
        LeftButton(ws, canvas, options, *point, result);
    else if (buttons & kRightButton)
        RightButton(ws, *point, result);
    return result;
}

void EditorMousePressed(const Workspace& ws, EditorCanvas& canvas, int x, int y, int buttons)
{
    // Any new press drops the drag in progress. The comparison below is exact, so a left press
    // with another button held starts none.
    canvas.SlotDrag = {};
    if (ws.EditorTool == kSelectTool && buttons == kLeftButton && CanvasToSlot(ws, canvas, x, y))
        canvas.SlotDrag = { true, x, y, false };
}

void EditorMouseMoved(EditorCanvas& canvas, int x, int y, int buttons, int dragDistance)
{
    SlotDragState& drag = canvas.SlotDrag;
    // The distance is the sum of both directions: 6 across and 4 down make 10. Once set, Moved
    // stays set even if the pointer returns to where it was pressed.
    if (drag.Pressed && (buttons & kLeftButton)
        && std::abs(x - drag.PressX) + std::abs(y - drag.PressY) >= dragDistance)
        drag.Moved = true;
}

// True means that a dragged slot was released outside the window area and may be offered to the
// browser. A release inside the area returns false, whether or not it exchanged anything.
bool EditorMouseUp(Workspace& ws, EditorCanvas& canvas, const EditorOptions& options, int x, int y)
{
    // Both results must be taken before the drag state is reset below.
    const bool dragged = canvas.SlotDrag.Moved && ws.EditorTool == kSelectTool;
    // A pull off the canvas on the way cancelled the exchange, not the offer.
    const bool exchange = dragged && canvas.Dragging;
    canvas.SlotDrag = {};
    canvas.Dragging = false;
    if (InsideArea(canvas.Window, x, y)) {
        const std::optional<CanvasPoint> point = CanvasToSlot(ws, canvas, x, y);
        const int selected = SelectedSlot(ws);
        if (exchange && point && point->Slot != selected)
            ExchangeSlots(ws, canvas, options, selected, point->Slot);
        return false;
    }
    RedrawEditor(ws, canvas, options);
    return dragged;
}

// A selection key changes the workspace at once and yields None, the same as a key without a
// command. Nothing is drawn here; that is left to FinishEditorKeyReturnSlot.
EditorKeyAction EditorKey(Workspace& ws, int keyCode)
{
    if (MoveSelection(ws.EditorSelection, keyCode))
        return EditorKeyAction::None;
    for (const KeyBinding& binding : kEditorKeys) {
        if (binding.Code == keyCode)
            return binding.Action;
    }
    return EditorKeyAction::None;
}

int16_t FinishEditorKeyReturnSlot(
    const Workspace& ws, EditorCanvas& canvas, const EditorOptions& options)
{
    DrawEditorGridAndSelection(ws, canvas, options);
    return TileToolSlotFor(ws, SelectedSlot(ws));
}

EditorCtrlKeyAction EditorCtrlKey(int keyCode)
{
    switch (keyCode) {
    case kKeyB:
        return EditorCtrlKeyAction::FocusBrowser;
    case kKeyG:
        return EditorCtrlKeyAction::ToggleGrid;
    case kKeyN:
        return EditorCtrlKeyAction::ToggleNonCopied;
    case kKeyC:
        return EditorCtrlKeyAction::Copy;
    case kKeyV:
        return EditorCtrlKeyAction::Paste;
    default:
        return EditorCtrlKeyAction::None;
    }
}

EditorKeyCommand HandleEditorKey(Workspace& ws, int keyCode, int modifiers)
{
    EditorKeyCommand command;
    // The modifiers must match exactly: C alone gives CopySelTile and Ctrl+C gives Copy, but Ctrl
    // with a further modifier leaves the command empty. Finish is set for every unmodified key,
    // since any of them may have moved the selection.
    if (modifiers == kCtrlMask) {
        command.CtrlAction = EditorCtrlKey(keyCode);
    } else if (modifiers == 0) {
        command.Action = EditorKey(ws, keyCode);
        command.Finish = true;
    }
    return command;
}

bool DragToEditor(Workspace& ws, Prompter& prompter, EditorCanvas& canvas,
    const EditorOptions& options, int x, int y, int32_t selectedTileAddress)
{
    const int side = SlotSide(ws);
    if (side < 1 || !InsideArea(canvas.Window, x, y))
        return false;
    const int column = (x + canvas.ScrollX) / side;
    const int row = (y + canvas.ScrollY) / side;
    // A point beyond the last slot is refused here, where CanvasToSlot would limit it to column or
    // row 15.
    if (column > 15 || row > 15)
        return false;
    const int slot = column + kSlotsPerRow * row;
    const bool loaded = LoadSlotFromFile(ws, prompter, selectedTileAddress, slot);
    // Runs even when the load failed; the result tells only whether the slot was loaded.
    RedrawEditor(ws, canvas, options);
    return loaded;
}

// Draws nothing itself, so showing the loaded slot is up to the caller.
bool CopyToEditor(Workspace& ws, Prompter& prompter)
{
    const EditorCopyTarget target = TakeEditorCopyTarget(ws);
    return LoadSlotFromFile(ws, prompter, target.Address, target.Slot);
}

WriteOutcome DragToBrowser(Workspace& ws, Prompter& prompter, bool saveWarningOn, int x, int y,
    int browserWidth, int browserHeight)
{
    if (x < 0 || y < 0 || x > browserWidth || y > browserHeight)
        return WriteOutcome::NotWritten;
    // All three are divisors below.
    if (ws.MainZoom < 1 || ws.BitmapWidth < 1 || ws.BitmapHeight < 1)
        return WriteOutcome::NotWritten;
    const int column = x / ws.MainZoom / ws.BitmapWidth;
    const int row = y / ws.MainZoom / ws.BitmapHeight;
    // MainRows counts the cells across and so limits the column; MainLines limits the row.
    if (column >= ws.MainRows || row >= ws.MainLines)
        return WriteOutcome::NotWritten;
    // With 16 cells across, row 3 and column 4 give cell 52; at 32 bytes per tile that lies 1664
    // bytes after BrowserAddress. The sum is kept in 64 bits so that it cannot overflow before the
    // range check.
    const int64_t cell = static_cast<int64_t>(ws.MainRows) * row + column;
    const int64_t address = ws.BrowserAddress + cell * ws.CurrentMode().BytesPerTile;
    // A cell past the largest file offset has no tile to write over.
    if (address > std::numeric_limits<int32_t>::max())
        return WriteOutcome::NotWritten;
    // Asked only after the drop has proved to hit a cell, so the user is not questioned about a
    // drop that writes nothing.
    if (!ConfirmWrite(ws, prompter, saveWarningOn))
        return WriteOutcome::NotWritten;
    return WriteSlotTile(ws, prompter, static_cast<int32_t>(address), SelectedSlot(ws));
}

std::string SlotChangeName(SlotChangeKind kind, int slot)
{
    // Indexed by the value of SlotChangeKind, so the order must follow the enumerators, and a new
    // kind needs its text here.
    const char* const names[]
        = { "paint in slot ", "fill in slot ", "exchange of slot ", "load into slot " };
    return names[static_cast<size_t>(kind)] + std::to_string(slot);
}

std::string EditorChangeName(const Workspace& ws, const EditorCanvas& canvas, int x, int y)
{
    const std::optional<CanvasPoint> point = CanvasToSlot(ws, canvas, x, y);
    if (!point)
        return "edit";
    // Any tool but paint and fill counts as an exchange. A press that ends up changing nothing
    // leaves no history step, so the name is then dropped.
    const SlotChangeKind kind = ws.EditorTool == kPaintTool ? SlotChangeKind::Paint
        : ws.EditorTool == kFillTool                        ? SlotChangeKind::Fill
                                                            : SlotChangeKind::Exchange;
    return SlotChangeName(kind, point->Slot);
}

} // namespace mosak
