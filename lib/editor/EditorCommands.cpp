#include "lib/editor/EditorCommands.h"

#include "lib/core/Workspace.h"
#include "lib/editor/EditorDrawing.h"
#include "lib/editor/EditorSlots.h"
#include "lib/editor/TileTool.h"
#include "lib/editor/TileWrite.h"
#include "lib/shell/Prompter.h"
#include "lib/tiles/TileCodec.h"
#include "lib/tiles/WriteGuard.h"

namespace mosak {
namespace {

bool AskYes(Prompter& prompter, const std::string& prompt, const std::string& title)
{
    return prompter.ShowMessage(prompt, kMbQuestion | kMbYesNo, title) == kAnswerYes;
}

void WriteBoundSlots(Workspace& ws, SaveAllResult& result)
{
    // Bitmap Mode cells are never written back: nothing there counts as saved.
    if (ws.ModeIndex == kModeBitmap)
        return;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        // Unbound (-1) and non-copied (-2) slots fail this too.
        if (!TileInsideFile(ws, ws.EditorSlots[slot].Address))
            continue;
        if (WriteTile(ws, ws.RomHandle, ws.EditorSlots[slot].Address, slot))
            ++result.Saved;
        else
            ++result.Failed;
    }
}

bool ChangeZoom(Workspace& ws, EditorCanvas& canvas, const EditorOptions& options, int step)
{
    ws.MainEdZoom = static_cast<int16_t>(ws.MainEdZoom + step);
    RedrawEditor(ws, canvas, options);
    return true;
}

} // namespace

SaveAllResult SaveAllTiles(Workspace& ws, Prompter& prompter, bool saveWarningOn)
{
    SaveAllResult result;
    if (ws.RomOpen && ConfirmWrite(ws, prompter, saveWarningOn))
        WriteBoundSlots(ws, result);
    ReportWriteFailures(prompter, result.Failed);
    result.InfoText = "Saved " + std::to_string(result.Saved) + " tiles to file";
    return result;
}

bool ReloadAllTiles(
    Workspace& ws, Prompter& prompter, EditorCanvas& canvas, const EditorOptions& options)
{
    if (!AskYes(prompter, "Do you really want to reload all tiles?", "Reload") || !ws.RomOpen)
        return false;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const int32_t address = ws.EditorSlots[slot].Address;
        if (address >= 0)
            ReadSlotFromFile(ws, address, slot);
    }
    RedrawEditor(ws, canvas, options);
    return true;
}

bool ClearAllTiles(Workspace& ws, Prompter& prompter, EditorCanvas& canvas,
    const EditorOptions& options, TileTool& tileTool)
{
    if (!AskYes(prompter, "Really clear all tiles in the editor?", "Clear all tiles?"))
        return false;
    ClearEditor(ws, canvas, options);
    tileTool.LoadTile(ws, -1);
    RedrawEditor(ws, canvas, options);
    return true;
}

bool EditorZoomIn(Workspace& ws, EditorCanvas& canvas, const EditorOptions& options)
{
    return ws.MainEdZoom < kEditorZoomMax && ChangeZoom(ws, canvas, options, +1);
}

bool EditorZoomOut(Workspace& ws, EditorCanvas& canvas, const EditorOptions& options)
{
    return ws.MainEdZoom > kEditorZoomMin && ChangeZoom(ws, canvas, options, -1);
}

} // namespace mosak
