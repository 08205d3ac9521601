#pragma once

#include "lib/core/KeyCodes.h"
#include "lib/core/Redraws.h"
#include "lib/editor/TileWrite.h"

#include <cstdint>
#include <optional>
#include <string>

namespace mosak {

struct Workspace;
struct EditorCanvas;
struct EditorOptions;
class Prompter;

// Side of the fit button in the Editor's bottom-right corner; the scroll
// ranges leave room for it.
constexpr int kFitButtonSide = 17;

// Where FormatEditScr puts the Editor's children. A scroll bar that is not
// enabled keeps the maximum it had.
struct EditorScrollLayout {
    int FitLeft = 0;
    int FitTop = 0;
    bool HsbEnabled = false;
    int HsbTop = 0;
    int HsbWidth = 0;
    std::optional<int> HsbMax;
    bool VsbEnabled = false;
    int VsbLeft = 0;
    int VsbHeight = 0;
    std::optional<int> VsbMax;
};

// Lays out the fit button and the scroll bars for the inner area, which is
// the canvas surface's size, and resets both scroll offsets to 0.
// scrollBarThickness is the height of hsbEdit and the width of vsbEdit.
EditorScrollLayout FormatEditScr(const Workspace& ws, EditorCanvas& canvas, int scrollBarThickness);

struct WindowSize {
    int Width = 0;
    int Height = 0;
};

// fbnFit: the outer window size in pixels that shows the whole canvas with the
// scroll bars and the frame.
WindowSize FitWindowSize(const Workspace& ws);

// A window point on the canvas.
struct CanvasPoint {
    int Column = 0; // slot column and row, 0 to 15
    int Row = 0;
    int Slot = 0; // Column + 16 * Row
    int PixelX = 0; // pixel in the slot, 0 to 7
    int PixelY = 0;
    int Pixel = 0; // PixelX + 8 * PixelY
};

// Nothing for a point outside the inner area or past the last canvas pixel
// (128 * zoom - 1) in window coordinates.
std::optional<CanvasPoint> CanvasToSlot(
    const Workspace& ws, const EditorCanvas& canvas, int x, int y);

// The names of changes to one slot, for the history.
enum class SlotChangeKind { Paint, Fill, Exchange, Load };
// "paint in slot 17", "fill in slot 17", "exchange of slot 17", "load into
// slot 17".
std::string SlotChangeName(SlotChangeKind kind, int slot);

// The name of the change a mouse press at (x, y) begins: a paint, a fill or
// (the select tool's drag) an exchange of the slot there, or "edit" off the
// canvas.
std::string EditorChangeName(const Workspace& ws, const EditorCanvas& canvas, int x, int y);

// What a mouse report leaves for the windows to do.
struct EditorMouseResult {
    bool OnCanvas = false;
    std::string ColorText; // lblColor; set when OnCanvas
    std::string PositionText; // lblPosition; set when OnCanvas
    // The tile tool's LoadTile is to be called with this slot (or -1).
    std::optional<int16_t> LoadTileSlot;
    Redraws Redraw; // the palette panel, when CurrentColor was picked
    bool ShowEditorMenu = false; // pop up mnuEditor, then SyncWindowToggles
};

// A mouse press or move at (x, y) with the buttons held (kLeftButton,
// kRightButton): status line and the select, paint and fill tools. Draws into
// the canvas; the window then shows it.
EditorMouseResult EditorMouse(
    Workspace& ws, EditorCanvas& canvas, const EditorOptions& options, int x, int y, int buttons);

// A mouse press at (x, y) with the buttons held: a left press on a slot with
// the select tool may become a drag of the selected slot onto another slot or
// towards the browser.
// Call it before EditorMouse for the same press.
void EditorMousePressed(const Workspace& ws, EditorCanvas& canvas, int x, int y, int buttons);

// A mouse move with the buttons held: once the pointer has moved dragDistance
// pixels or more (Manhattan length, the platform's measure) from that press,
// the press is a drag.
void EditorMouseMoved(EditorCanvas& canvas, int x, int y, int buttons, int dragDistance);

// A mouse release at (x, y); it ends every press. Only a real drag of a slot
// with the select tool (a press on slot A, a move of dragDistance or more,
// see EditorMouseMoved) does anything:
// - released over another slot B of the canvas, and not pulled off the canvas
//   on the way: A and B exchange pixels and addresses, and are redrawn; the
//   selection stays on A's place;
// - released outside the inner area: the result is true, and the selected
//   slot is then offered to the browser cell under the point (DragToBrowser),
//   if the Browser window is visible.
// A click, or a move shorter than the drag distance, exchanges and writes
// nothing, whatever the pointer passes over later.
bool EditorMouseUp(Workspace& ws, EditorCanvas& canvas, const EditorOptions& options, int x, int y);

// What a key without modifier asks of the other windows.
enum class EditorKeyAction {
    None,
    FocusEditorControl, // Space
    CopyToAddress, // A: fbnCopyToAddress
    CopySelTile, // C: fbnCopySelTile
    DeleteTile, // D: fbnDeleteSprite
    ReloadTile, // R: fbnReloadTile
    SaveTile, // S: fbnSaveTile
    Rotate, // keypad 9: fbnRotate
    FlipY, // keypad *: fbnFlipY
    FlipX, // keypad /: fbnFlipX
    ZoomIn, // keypad +: fbnEditZoomOut
    ZoomOut, // keypad -: fbnEditZoomIn
};

// A key without modifier, by its classic code. The selection keys (keypad 2,
// 4, 6, 7, 8) move EditorSelection here; every other key is handed back. After
// running the action the window calls FinishEditorKeyReturnSlot, for every key.
EditorKeyAction EditorKey(Workspace& ws, int keyCode);

// The follow-up of every key without modifier: draws grid and selection and
// gives the slot for the tile tool's LoadTile. The previously selected slot is
// not redrawn; with the grid on, the grid lines cover the old box.
int16_t FinishEditorKeyReturnSlot(
    const Workspace& ws, EditorCanvas& canvas, const EditorOptions& options);

enum class EditorCtrlKeyAction {
    None,
    FocusBrowser, // Ctrl+B, if the Browser window is visible
    ToggleGrid, // Ctrl+G: fbnEditorGrid turned over
    ToggleNonCopied, // Ctrl+N: fbnNonCopied turned over
    Copy, // Ctrl+C: the selected slot, or the canvas, to the system clipboard
    Paste, // Ctrl+V: the clipboard's picture into the selected slot and on
};

// A key with Ctrl alone held.
EditorCtrlKeyAction EditorCtrlKey(int keyCode);

// What one key press asks of the windows.
struct EditorKeyCommand {
    EditorKeyAction Action = EditorKeyAction::None;
    EditorCtrlKeyAction CtrlAction = EditorCtrlKeyAction::None;
    // A key without modifier: after its action the window calls
    // FinishEditorKeyReturnSlot, whatever the key was.
    bool Finish = false;
};

// A key with the modifier bits held (kShiftMask, kCtrlMask, kAltMask): Ctrl
// alone gives a Ctrl command (EditorCtrlKey), no modifier a plain key
// (EditorKey); any other combination does nothing.
EditorKeyCommand HandleEditorKey(Workspace& ws, int keyCode, int modifiers);

// A browser tile dropped at (x, y) of the Editor's drawing area: the slot
// under the point takes the tile at selectedTileAddress (CopyTileToSlot),
// then the editor is redrawn. Selection and tile tool stay. True when loaded;
// false beside the canvas or when the address is already in the editor, and
// then the slot keeps what it held.
bool DragToEditor(Workspace& ws, Prompter& prompter, EditorCanvas& canvas,
    const EditorOptions& options, int x, int y, int32_t selectedTileAddress);

// Double-click or Enter in the browser: the selected tile goes into the
// editor's selected slot (LoadSlotFromFile), and the editor selection moves on
// as TakeEditorCopyTarget says. A refused copy leaves the slot as it was. The
// editor is to be redrawn afterwards.
bool CopyToEditor(Workspace& ws, Prompter& prompter);

// A slot bound to another address or none (a tile loaded or dropped into it,
// a slot exchange, a paint on a slot whose tile is not shown as copied): the
// tile tool follows its slot.
inline constexpr Redraws kSlotsRebound = Redraws::TileTool;

// What CopyToEditor leaves: the editor shows the slot, the tile tool follows.
inline constexpr Redraws kAfterCopyToEditor = kSlotsRebound | Redraws::Editor;

// The selected slot dropped at (x, y) of the Browser's drawing area, of
// browserWidth x browserHeight pixels: after ConfirmWrite it is written over
// the tile of the cell under the point. Unless NotWritten the browser is to
// be reloaded (ReloadBrowser), so that it shows what the file holds:
// RedrawsAfter(outcome).
WriteOutcome DragToBrowser(Workspace& ws, Prompter& prompter, bool saveWarningOn, int x, int y,
    int browserWidth, int browserHeight);

} // namespace mosak
