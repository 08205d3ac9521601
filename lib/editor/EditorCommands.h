#pragma once

#include <string>

namespace mosak {

struct Workspace;
struct EditorCanvas;
struct EditorOptions;
class Prompter;
class TileTool;

// Editor zoom limits: screen pixels per tile pixel.
constexpr int kEditorZoomMin = 2;
constexpr int kEditorZoomMax = 30;

struct SaveAllResult {
    int Saved = 0; // tiles written
    int Failed = 0; // tiles whose write failed; the user has been told
    std::string InfoText; // lblInfo
};

// fbnSaveEdit: with a file open and ConfirmWrite's consent (asked once), every
// slot bound to a tile that lies wholly inside the file is written, in slot
// order, the file's last tile included. Only tiles actually written count. The browser is to be
// reloaded afterwards in every case.
SaveAllResult SaveAllTiles(Workspace& ws, Prompter& prompter, bool saveWarningOn);

// fbnReload: asks first; with Yes and a file open every bound slot is decoded
// again from its address, then the editor is redrawn. True when reloaded.
bool ReloadAllTiles(
    Workspace& ws, Prompter& prompter, EditorCanvas& canvas, const EditorOptions& options);

// fbnEditClear: asks first; with Yes the editor is cleared and redrawn and the
// tile tool goes idle. True when cleared: the window then refreshes the tile
// tool's controls and runs SyncWindowToggles.
bool ClearAllTiles(Workspace& ws, Prompter& prompter, EditorCanvas& canvas,
    const EditorOptions& options, TileTool& tileTool);

// fbnEditZoomOut, which enlarges despite its name: MainEdZoom + 1 up to 30,
// then a redraw. False when already at the limit: nothing changed or drawn.
// When true the window runs SyncWindowToggles and FormatEditScr.
bool EditorZoomIn(Workspace& ws, EditorCanvas& canvas, const EditorOptions& options);

// fbnEditZoomIn, which reduces: MainEdZoom - 1 down to 2, as above.
bool EditorZoomOut(Workspace& ws, EditorCanvas& canvas, const EditorOptions& options);

} // namespace mosak
