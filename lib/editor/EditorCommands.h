#pragma once

#include "lib/core/Redraws.h"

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
    bool Confirmed = false; // a file was open and ConfirmWrite agreed
    int Saved = 0; // tiles written
    int Failed = 0; // tiles whose write failed; the user has been told
    bool NotJournaled = false; // so nothing was written; the user has been told
    // The source refused the tiles as a whole (a compressed stream they no
    // longer fit), so nothing was written; the user has been told.
    bool Refused = false;
    // Slots bound to one address held different tiles, and the user chose
    // the one written: they all show it now.
    bool Settled = false;
    std::string InfoText; // lblInfo
    // Every tile to be written reached the file.
    bool Done() const { return Confirmed && Failed == 0 && !NotJournaled && !Refused; }
    // The browser shows what the file holds, whatever was written. The tiles
    // written lie inside the file, so its length stays.
    Redraws Redraw() const
    {
        Redraws redraws = Redraws::BrowserReload;
        if (Settled)
            redraws |= Redraws::Editor;
        return redraws;
    }
};

// Whether Save all writes slot: bound to a tile that lies wholly inside the
// open file, in a mode whose tiles are written back (not Bitmap Mode).
bool SaveAllWritesSlot(const Workspace& ws, int slot);

// fbnSaveEdit: with a file open and ConfirmWrite's consent (asked once), every
// slot SaveAllWritesSlot names is written, in slot order, the file's last
// tile included. Only tiles actually written count. The browser is to be
// reloaded afterwards in every case.
SaveAllResult SaveAllTiles(Workspace& ws, Prompter& prompter, bool saveWarningOn);

// True when Save all would change the open file: some slot it writes, encoded
// in the current mode, differs from the file's bytes at its address (or they
// cannot be read). Slots it does not write never count.
bool SlotsDifferFromFile(const Workspace& ws);

// The question asked before the open file closes (a close, the open of
// another file, the end of the program) while Save all would change it:
// "Save all tiles before closing?" with Yes, No and Cancel.
enum class SaveBeforeClose {
    NothingToSave, // asked nothing: close
    Save, // Yes: run Save all, and close only when it was done
    Discard, // No: close without saving
    Cancel, // keep the file open
};
SaveBeforeClose AskSaveBeforeClose(const Workspace& ws, Prompter& prompter);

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
