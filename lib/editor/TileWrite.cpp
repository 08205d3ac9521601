/*
 * Writes one editor slot's pixels to the tile source at a given address, asking the user first
 * when the file would have to grow. WriteSlotTile finds where the tile ends, plans the change in a
 * WriteAheadLog, and only then writes through the source and commits. The returns before that
 * point give NotWritten with no tile data sent; later failures are shown to the user and give
 * Failed.
 */
#include "lib/editor/TileWrite.h"

#include "lib/core/FileAccess.h"
#include "lib/core/Workspace.h"
#include "lib/shell/Prompter.h"
#include "lib/tiles/TileCodec.h"
#include "lib/tiles/TileSource.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string>

namespace mosak {
namespace {

// One past the last byte the slot's tile occupies at address; address itself
// when the mode writes nothing.
int64_t TileEnd(const Workspace& ws, int32_t address, int slot)
{
    const EncodedTile tile = EncodeTile(ws, ws.EditorSlots[slot].Pixels, address);
    if (tile.Count == 0)
        return address;
    // Takes the highest offset, as a tile's bytes need not lie in one run: offsets 100, 101, 116
    // and 117 give 118. Only the first Count entries are looked at.
    return *std::max_element(tile.Offsets.begin(), tile.Offsets.begin() + tile.Count) + 1;
}

} // namespace

void ReportWriteFailures(Prompter& prompter, int count)
{
    if (count <= 0)
        return;
    const std::string tiles = count == 1 ? "1 tile" : std::to_string(count) + " tiles";
    prompter.ShowMessage(
        tiles + " could not be written to the file. The file may be read-only or the disk full.",
        kMbExclamation, "Could not write to file");
}

std::string ExtendFileQuestion(int64_t newLength)
{
    return "This tile lies past the end of the file. Extend the file to "
        + std::to_string(newLength) + " bytes?";
}

bool TileInsideFile(const Workspace& ws, int32_t address)
{
    // Widened before adding, so an address near the int32_t limit cannot overflow. In 100 bytes, a
    // 16-byte tile fits at 84 but not at 85.
    return address >= 0
        && int64_t { address } + ws.CurrentMode().BytesPerTile <= WorkspaceSource(ws)->Length();
}

WriteOutcome WriteSlotTile(Workspace& ws, Prompter& prompter, int32_t address, int slot)
{
    const std::unique_ptr<TileSource> source = WorkspaceSource(ws);
    const int64_t end = TileEnd(ws, address, slot);
    const bool extends = end > source->Length();
    if (extends && !source->Grows())
        return WriteOutcome::NotWritten;
    if (extends) {
        // Files of 2 GiB or more cannot be opened again.
        if (end > std::numeric_limits<int32_t>::max())
            return WriteOutcome::NotWritten;
        if (prompter.ShowMessage(ExtendFileQuestion(end), kExtendFileFlags, kExtendFileTitle)
            != kAnswerYes)
            return WriteOutcome::NotWritten;
    }
    std::vector<PlannedWrite> writes;
    AddTileWrites(ws, ws.EditorSlots[slot].Pixels, address, writes);
    // Planned before any tile byte goes out, and kept in scope until the function returns, past
    // the write and the commit.
    WriteAheadLog log(ws.RomHandle);
    if (!log.Plan(source->FileWrites(std::move(writes)))) {
        prompter.Show(JournalFailedMessage(ws.RomFileName, log.Problem()));
        return WriteOutcome::NotWritten;
    }
    // The runs of a sprite's tile reach a compressed stream as one write.
    source->Hold();
    // Kept for later rather than acted on: Commit still has to run after Hold, and its refusal
    // takes precedence over this result.
    const bool tileWritten = WriteTile(ws, *source, address, slot);
    if (const std::optional<UserMessage> refusal = source->Commit()) {
        prompter.Show(*refusal);
        return WriteOutcome::Failed;
    }
    const bool written = tileWritten;
    if (extends) {
        // What the file really holds now, even after a failed write.
        const int32_t length = FileLength(ws.RomFileName);
        // A negative length leaves RomSize as it was.
        if (length >= 0)
            ws.RomSize = length;
    }
    if (written)
        return WriteOutcome::Written;
    ReportWriteFailures(prompter, 1);
    return WriteOutcome::Failed;
}

} // namespace mosak
