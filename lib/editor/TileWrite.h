#pragma once

#include "lib/core/Redraws.h"
#include "lib/core/UserMessage.h"

#include <cstdint>
#include <string>

namespace mosak {

struct Workspace;
class Prompter;

enum class WriteOutcome {
    NotWritten, // nothing was tried: off the target, out of bounds or refused
    Written,
    Failed, // the write failed; the user has been told
};

// The browser shows what the file holds after a tile write, which may have
// made the file longer.
inline constexpr Redraws kAfterTileWrite = Redraws::BrowserReload | Redraws::ScrollRange;

// What a tile write leaves for the windows: nothing when nothing was tried.
constexpr Redraws RedrawsAfter(WriteOutcome outcome)
{
    return outcome == WriteOutcome::NotWritten ? Redraws() : kAfterTileWrite;
}

// Tells the user that count tiles could not be written; nothing when count is
// 0. A failed write is never reported as saved.
void ReportWriteFailures(Prompter& prompter, int count);

// The question before a tile is written past the end of the file, which would
// grow it to newLength bytes.
constexpr int kExtendFileFlags = kMbQuestion | kMbYesNo;
constexpr const char* kExtendFileTitle = "Extend file?";
std::string ExtendFileQuestion(int64_t newLength);

// True when the tile at address lies wholly inside the workspace's tile
// source, so that writing it changes no length.
bool TileInsideFile(const Workspace& ws, int32_t address);

// WriteTile of the slot at address into the workspace's tile source; a
// failure is reported at once. The caller has asked ConfirmWrite. A tile that reaches
// past the end of the file is written only when the user agrees to extend the
// file, and then RomSize follows; none is written that would take the file to
// 2 GiB. The caller updates the browser's scroll range after a write.
WriteOutcome WriteSlotTile(Workspace& ws, Prompter& prompter, int32_t address, int slot);

} // namespace mosak
