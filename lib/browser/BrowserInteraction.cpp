/*
 * Translates mouse points and key presses in the browser into cells, tile addresses, status text
 * and commands. CellUnderPoint serves both clicks and pointer movement, while KeypadSelection
 * works out moves by key. A click or a keypad key stores its result in BrowserSelection; the other
 * keys only yield a command that the caller carries out.
 */
#include "lib/browser/BrowserInteraction.h"

#include "lib/browser/BrowserScroll.h"
#include "lib/core/Rounding.h"
#include "lib/editor/EditorSlot.h"

#include <algorithm>
#include <cmath>

namespace mosak {

CellPosition CellUnderPoint(const Workspace& ws, int x, int y)
{
    // Floor rather than truncation puts points left of the area in column -1 instead of 0. At zoom
    // 2 with cells 8 wide, x = 40 gives 2.5, so column 2. Zoom and cell size must not be 0.
    const double column = std::floor(static_cast<double>(x) / ws.MainZoom / ws.BitmapWidth);
    const double row = std::floor(static_cast<double>(y) / ws.MainZoom / ws.BitmapHeight);
    return { static_cast<int16_t>(column), static_cast<int16_t>(row) };
}

std::string SelectCellReturnAddress(Workspace& ws, int x, int y)
{
    // Set before the address is asked for, so that the text belongs to the new cell.
    ws.BrowserSelection = CellUnderPoint(ws, x, y);
    return std::to_string(SelectedTileAddress(ws));
}

std::string ColorDepthText(int bitsPerPixel)
{
    if (bitsPerPixel < 2)
        return "1 bit per pixel";
    return std::to_string(bitsPerPixel) + " bits per pixel";
}

PointerStatus PointerStatusAt(const Workspace& ws, int x, int y, int areaWidth, int areaHeight)
{
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
    const CellPosition cell = CellUnderPoint(
        ws, std::clamp(x, 0, std::max(areaWidth, 0)), std::clamp(y, 0, std::max(areaHeight, 0)));
    // Cells are numbered row by row: with 16 across, column 2 of row 1 is index 18, which at 32
    // bytes per tile lies 576 bytes after BrowserAddress.
    const int64_t index = int64_t { ws.MainRows } * cell.Row + cell.Column;
    const int64_t address = ws.BrowserAddress + index * ws.CurrentMode().BytesPerTile;
    PointerStatus status;
    status.AddressText = "Address: " + std::to_string(static_cast<int32_t>(address));
    status.PositionText
        = "X: " + std::to_string(cell.Column + 1) + "   Y: " + std::to_string(cell.Row + 1);
    status.ColorText = ColorDepthText(ws.CurrentMode().BitsPerPixel);
    return status;
}

std::optional<CellPosition> KeypadSelection(CellPosition current, int rows, int lines, int keyCode)
{
    if (keyCode < kKeyNumpad1 || keyCode > kKeyNumpad8)
        return std::nullopt;
    CellPosition next = current;
    // The parameter rows is the number of cells across, so it bounds the column; lines bounds the
    // row.
    const auto lastColumn = static_cast<int16_t>(rows - 1);
    const auto lastRow = static_cast<int16_t>(lines - 1);
    switch (keyCode) {
    case kKeyNumpad1:
        next = { lastColumn, lastRow };
        break;
    case kKeyNumpad2:
        if (next.Row < lastRow)
            ++next.Row;
        break;
    case kKeyNumpad4:
        // Moving left from column 0 goes on at the end of the row above; in the top left cell the
        // selection stays.
        if (next.Column > 0) {
            --next.Column;
        } else if (next.Row > 0) {
            --next.Row;
            next.Column = lastColumn;
        }
        break;
    case kKeyNumpad6:
        // The mirror case: past the last column comes column 0 of the next row, and the last cell
        // is the end.
        if (next.Column < lastColumn) {
            ++next.Column;
        } else if (next.Row < lastRow) {
            ++next.Row;
            next.Column = 0;
        }
        break;
    case kKeyNumpad7:
        next = { 0, 0 };
        break;
    case kKeyNumpad8:
        if (next.Row > 0)
            --next.Row;
        break;
    default:
        break;
    }
    return next;
}

namespace {

BrowserKeyCommand PlainKeyCommand(Workspace& ws, int keyCode)
{
    // Keypad keys are tried first, and Select is returned even when the selection stayed at an
    // edge.
    if (const auto next
        = KeypadSelection(ws.BrowserSelection, ws.MainRows, ws.MainLines, keyCode)) {
        ws.BrowserSelection = *next;
        return BrowserKeyCommand::Select;
    }
    switch (keyCode) {
    case kKeyEnter:
        return BrowserKeyCommand::CopyToEditor;
    case kKeySpace:
        return BrowserKeyCommand::FocusControlPanel;
    case kKeyAdd:
        return BrowserKeyCommand::ZoomIn;
    case kKeySubtract:
        return BrowserKeyCommand::ZoomOut;
    default:
        return BrowserKeyCommand::None;
    }
}

BrowserKeyCommand CtrlKeyCommand(int keyCode)
{
    switch (keyCode) {
    case kKeyO:
        return BrowserKeyCommand::OpenFile;
    case kKeyC:
        return BrowserKeyCommand::CloseFile;
    case kKeyG:
        return BrowserKeyCommand::ToggleGrid;
    case kKeyE:
        return BrowserKeyCommand::FocusEditor;
    default:
        return BrowserKeyCommand::None;
    }
}

} // namespace

BrowserKeyCommand HandleBrowserKey(Workspace& ws, int keyCode, int shiftState)
{
    // Compared as whole values, not by bit, so Ctrl with Shift matches neither case.
    if (shiftState == 0)
        return PlainKeyCommand(ws, keyCode);
    if (shiftState == kCtrlMask)
        return CtrlKeyCommand(keyCode);
    return BrowserKeyCommand::None;
}

bool IsOutsideDrawingArea(int x, int y, int areaWidth, int areaHeight)
{
    // Points exactly on the right or bottom edge still count as inside.
    return x < 0 || y < 0 || x > areaWidth || y > areaHeight;
}

EditorCopyTarget TakeEditorCopyTarget(Workspace& ws)
{
    EditorCopyTarget target;
    // Read before the selection moves on; afterwards it would name the next slot. In the last
    // column the selection stays, so a further copy goes to the same slot.
    target.Slot = SelectedSlot(ws);
    target.Address = SelectedTileAddress(ws);
    if (ws.EditorSelection.Column < kSlotsPerRow - 1)
        ++ws.EditorSelection.Column;
    return target;
}

} // namespace mosak
