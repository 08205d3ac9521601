#include "lib/editor/TileWrite.h"

#include "lib/core/Workspace.h"
#include "lib/shell/Prompter.h"
#include "lib/tiles/TileCodec.h"

#include <string>

namespace mosak {

void ReportWriteFailures(Prompter& prompter, int count)
{
    if (count <= 0)
        return;
    const std::string tiles = count == 1 ? "1 tile" : std::to_string(count) + " tiles";
    prompter.ShowMessage(
        tiles + " could not be written to the file. The file may be read-only or the disk full.",
        kMbExclamation, "Could not write to file");
}

WriteOutcome WriteSlotTile(Workspace& ws, Prompter& prompter, int32_t address, int slot)
{
    if (WriteTile(ws, ws.RomHandle, address, slot))
        return WriteOutcome::Written;
    ReportWriteFailures(prompter, 1);
    return WriteOutcome::Failed;
}

} // namespace mosak
