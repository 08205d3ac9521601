#pragma once

#include <cstdint>

namespace mosak {

struct Workspace;
class Prompter;

enum class WriteOutcome {
    NotWritten, // nothing was tried: off the target, out of bounds or refused
    Written,
    Failed, // the write failed; the user has been told
};

// Tells the user that count tiles could not be written; nothing when count is
// 0. A failed write is never reported as saved.
void ReportWriteFailures(Prompter& prompter, int count);

// WriteTile of the slot at address through the open file's handle; a failure
// is reported at once. The caller has asked ConfirmWrite.
WriteOutcome WriteSlotTile(Workspace& ws, Prompter& prompter, int32_t address, int slot);

} // namespace mosak
