/*
 * Carries out the commands that act on the whole editor: saving, reloading and clearing the slots,
 * and stepping the zoom. SaveAllTiles gets consent, settles slots that share an address, then
 * hands over to WriteBoundSlots, which journals, writes and commits. SaveAllWritesSlot is the one
 * test of which slots a save touches; the journal plan, the write loop and the comparison before
 * closing all go through it, so the question asked at closing covers the same slots a save would
 * write.
 */
#include "lib/editor/EditorCommands.h"

#include "lib/core/Workspace.h"
#include "lib/editor/EditorDrawing.h"
#include "lib/editor/EditorMap.h"
#include "lib/editor/EditorSlots.h"
#include "lib/editor/TileTool.h"
#include "lib/editor/TileWrite.h"
#include "lib/shell/Prompter.h"
#include "lib/shell/WriteGate.h"
#include "lib/tiles/TileCodec.h"
#include "lib/tiles/TileSource.h"

#include <algorithm>
#include <array>
#include <memory>

namespace mosak {
namespace {

bool AskYes(Prompter& prompter, const std::string& prompt, const std::string& title)
{
    return prompter.ShowMessage(prompt, kMbQuestion | kMbYesNo, title) == kAnswerYes;
}

// Works in two passes over the same slots: the first gathers the planned writes for the journal,
// the second makes them through the source. The log is a local, so it lives until the commit is
// over.
void WriteBoundSlots(Workspace& ws, Prompter& prompter, SaveAllResult& result)
{
    // Every tile is journaled before the first is written, so that a save
    // killed halfway can be put back or finished.
    const std::unique_ptr<TileSource> source = WorkspaceSource(ws);
    std::vector<PlannedWrite> writes;
    for (int slot = 0; slot < kSlotCount; ++slot)
        if (SaveAllWritesSlot(ws, slot))
            AddTileWrites(ws, ws.EditorSlots[slot].Pixels, ws.EditorSlots[slot].Address, writes);
    WriteAheadLog log(ws.RomHandle);
    if (!log.Plan(source->FileWrites(std::move(writes)))) {
        prompter.Show(JournalFailedMessage(ws.RomFileName, log.Problem()));
        result.NotJournaled = true;
        return;
    }
    source->Hold();
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (!SaveAllWritesSlot(ws, slot))
            continue;
        if (WriteTile(ws, *source, ws.EditorSlots[slot].Address, slot))
            ++result.Saved;
        else
            ++result.Failed;
    }
    // A refusal concerns the tiles as a whole, so the counts gathered in the loop are dropped even
    // where WriteTile reported success.
    if (const std::optional<UserMessage> refusal = source->Commit()) {
        prompter.Show(*refusal);
        result.Saved = 0;
        result.Failed = 0;
        result.Refused = true;
    }
}

// The callers check the limit first; the fixed true lets them chain this call behind that check
// with &&.
bool ChangeZoom(Workspace& ws, EditorCanvas& canvas, const EditorOptions& options, int step)
{
    ws.MainEdZoom = static_cast<int16_t>(ws.MainEdZoom + step);
    RedrawEditor(ws, canvas, options);
    return true;
}

// Whether the source holds the encoded bytes of slot at its address.
bool SourceHoldsSlot(const Workspace& ws, const TileSource& source, int slot)
{
    const EditorSlot& bound = ws.EditorSlots[static_cast<size_t>(slot)];
    const EncodedTile tile = EncodeTile(ws, bound.Pixels, bound.Address);
    std::array<uint8_t, kMaxEncodedTileBytes> held {};
    // One read per run of adjacent offsets: the whole tile in every mode but
    // the PC Engine sprite.
    int start = 0;
    // Offsets 100, 101, 102, 200, 201 give two reads: three bytes into held[0], then two into
    // held[3]. The bytes thus keep the order of tile.Bytes, whatever gaps lie between them in the
    // file.
    while (start < tile.Count) {
        int end = start + 1;
        while (end < tile.Count && tile.Offsets[end] == tile.Offsets[end - 1] + 1)
            ++end;
        // A short read counts as a difference, so the user is asked about saving rather than the
        // file being closed without a word.
        if (source.ReadAt(tile.Offsets[start], &held[start], end - start) != end - start)
            return false;
        start = end;
    }
    return std::equal(tile.Bytes.begin(), tile.Bytes.begin() + tile.Count, held.begin());
}

} // namespace

// The range check on slot stands before the array access and must stay there, since && stops at
// the first false.
bool SaveAllWritesSlot(const Workspace& ws, int slot)
{
    // Bitmap Mode cells, and a format's cells that are not 8 x 8 tiles, are
    // never written back: nothing there counts as saved.
    // Unbound (-1) and non-copied (-2) slots lie inside no file.
    return ws.RomOpen != VbFalse && TilesAreWritten(ws) && slot >= 0 && slot < kSlotCount
        && TileInsideFile(ws, ws.EditorSlots[static_cast<size_t>(slot)].Address);
}

bool SlotsDifferFromFile(const Workspace& ws)
{
    const std::unique_ptr<TileSource> source = WorkspaceSource(ws);
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (SaveAllWritesSlot(ws, slot) && !SourceHoldsSlot(ws, *source, slot))
            return true;
    }
    return false;
}

SaveBeforeClose AskSaveBeforeClose(const Workspace& ws, Prompter& prompter)
{
    if (!SlotsDifferFromFile(ws))
        return SaveBeforeClose::NothingToSave;
    switch (prompter.ShowMessage(
        "Save all tiles before closing?", kMbQuestion | kMbYesNoCancel, "Close file?")) {
    case kAnswerYes:
        return SaveBeforeClose::Save;
    case kAnswerNo:
        return SaveBeforeClose::Discard;
    // Any answer other than Yes or No keeps the file open.
    default:
        return SaveBeforeClose::Cancel;
    }
}

SaveAllResult SaveAllTiles(Workspace& ws, Prompter& prompter, bool saveWarningOn)
{
    SaveAllResult result;
    // Without an open file ConfirmWrite is not asked. Unconfirmed, the counts stay 0 and the text
    // reads "Saved 0 tiles to file".
    result.Confirmed = ws.RomOpen && ConfirmWrite(ws, prompter, saveWarningOn);
    if (result.Confirmed) {
        // Must come before the writes are planned: the journal takes its bytes from the slots'
        // pixels, which settling may change.
        result.Settled = SettleSharedAddresses(ws, prompter);
        WriteBoundSlots(ws, prompter, result);
    }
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
        // Unbound and non-copied slots have negative addresses and keep what they hold.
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
    // From 29 the zoom goes to 30 and the result is true; at 30 the && stops before ChangeZoom, so
    // nothing is drawn.
    return ws.MainEdZoom < kEditorZoomMax && ChangeZoom(ws, canvas, options, +1);
}

bool EditorZoomOut(Workspace& ws, EditorCanvas& canvas, const EditorOptions& options)
{
    return ws.MainEdZoom > kEditorZoomMin && ChangeZoom(ws, canvas, options, -1);
}

} // namespace mosak
