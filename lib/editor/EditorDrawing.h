#pragma once

#include "lib/browser/Surface.h"
#include "lib/core/Color.h"
#include "lib/core/Redraws.h"

namespace mosak {

struct Workspace;

// The two display options that live in the editor control panel's toggle
// buttons (down = true); the window reads the buttons when it calls.
struct EditorOptions {
    bool GridOn = true; // fbnEditorGrid
    bool ShowNonCopied = false; // fbnNonCopied: non-copied slots in EmptyColor
};

// Either toggle pressed: the canvas is drawn again with the options the
// buttons now hold.
inline constexpr Redraws kAfterEditorOptions = Redraws::Editor;

// What an operation that drew the canvas itself leaves (reload, clear, the
// zoom steps, a pattern applied with its tiles read, the tile tool's flips and
// turns of a slot): the editor window only shows it again.
inline constexpr Redraws kAfterCanvasDrawn = Redraws::EditorShown;

// The Editor window's own state. Window is its drawing area, sized to the
// window's inner area; the widget only blits it. ScrollX and ScrollY are the
// values of hsbEdit and vsbEdit: scroll offsets in window pixels.
struct SlotDragState {
    bool Pressed = false;
    int PressX = 0;
    int PressY = 0;
    bool Moved = false;
};

struct EditorCanvas {
    Surface Window;
    int ScrollX = 0;
    int ScrollY = 0;
    // Colour of non-copied slots, fixed at every RedrawEditor.
    Color NonCopiedDrawColor = kBlack;
    // A slot was picked with the select tool and the button is still down;
    // a point off the canvas clears it, which cancels an exchange.
    bool Dragging = false;
    // The press that may carry the selected slot onto another slot or out to
    // the browser: only a press on a slot followed by a move beyond the drag
    // distance ends in an exchange or a write.
    SlotDragState SlotDrag;
};

// Fills the window area right of and below the canvas.
constexpr Color kEditorBackground = MakeColor(172, 172, 172);

// Side of one slot and of the whole canvas in window pixels at MainEdZoom.
int SlotSide(const Workspace& ws);
int CanvasSide(const Workspace& ws);

// Grey boxes, all 256 slots at their places, grid and selection.
void RedrawEditor(const Workspace& ws, EditorCanvas& canvas, const EditorOptions& options);

// Draws the image of the slot at the grid position (column, row), which need
// not be its own. A non-copied slot is a square one pixel larger than the
// slot each way, so that it also covers the grid line positions around it.
void DrawSlot(const Workspace& ws, EditorCanvas& canvas, int slot, int column, int row);

// Copies the slot's pixels and surface into every slot bound to the same
// address (itself included) and draws its image at their grid positions, so
// that what they show and what saving writes stay one tile. Unbound and
// non-copied slots have no partners.
void SyncSameAddressSlots(Workspace& ws, EditorCanvas& canvas, int slot);

// The grid lines in GridColor when the grid is on, then the selection box in
// SelectionColor on the grid lines around the selected slot.
void DrawEditorGridAndSelection(
    const Workspace& ws, EditorCanvas& canvas, const EditorOptions& options);

// ClearAllSlots, then RedrawEditor.
void ClearEditor(Workspace& ws, EditorCanvas& canvas, const EditorOptions& options);

} // namespace mosak
