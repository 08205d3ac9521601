#pragma once

#include "lib/browser/Surface.h"
#include "lib/core/Colour.h"

namespace mosak {

struct Workspace;

// The two display options that live in the editor control panel's toggle
// buttons (down = true); the window reads the buttons when it calls.
struct EditorOptions {
    bool GridOn = true; // fbnEditorGrid
    bool ShowNonCopied = false; // fbnNonCopied: non-copied slots in EmptyColor
};

// The Editor window's own state. Window is its drawing area, sized to the
// window's inner area; the widget only blits it. ScrollX and ScrollY are the
// values of hsbEdit and vsbEdit: scroll offsets in window pixels.
struct EditorCanvas {
    Surface Window;
    int ScrollX = 0;
    int ScrollY = 0;
    // Colour of non-copied slots, fixed at every RedrawEditor.
    Colour NonCopiedDrawColor = kBlack;
    // A slot picked with the select tool is being dragged.
    bool Dragging = false;
};

// Fills the window area right of and below the canvas.
constexpr Colour kEditorBackground = MakeColour(172, 172, 172);

// Side of one slot and of the whole canvas in window pixels at MainEdZoom.
int SlotSide(const Workspace& ws);
int CanvasSide(const Workspace& ws);

// Grey boxes, all 256 slots at their places, grid and selection.
void RedrawEditor(const Workspace& ws, EditorCanvas& canvas, const EditorOptions& options);

// Draws the image of the slot at the grid position (column, row), which need
// not be its own. A non-copied slot is a square one pixel larger than the
// slot each way, so that it also covers the grid line positions around it.
void DrawSlot(const Workspace& ws, EditorCanvas& canvas, int slot, int column, int row);

// The grid lines in GridColor when the grid is on, then the selection box in
// SelectionColor on the grid lines around the selected slot.
void DrawEditorGridAndSelection(
    const Workspace& ws, EditorCanvas& canvas, const EditorOptions& options);

// ClearAllSlots, then RedrawEditor.
void ClearEditor(Workspace& ws, EditorCanvas& canvas, const EditorOptions& options);

} // namespace mosak
