/*
 * Decides whether a write to the open file may go ahead, in a fixed order: an open file, its
 * read-only attribute, the user's answer, then the backup. ConfirmWrite runs the whole chain and
 * ends in BackUpBeforeFirstWrite, which in turn asks OpenFileWritable whether a backup has any
 * point.
 */
#include "lib/shell/WriteGate.h"

#include "lib/core/Backup.h"
#include "lib/core/FileAccess.h"
#include "lib/core/Workspace.h"
#include "lib/shell/ProgramSettings.h"
#include "lib/shell/Prompter.h"

#include <ctime>
#include <memory>

namespace mosak {

bool OpenFileWritable(const Workspace& ws)
{
    return ws.RomOpen != VbFalse && (FileAttributes(ws.RomFileName) & kAttributeReadOnly) == 0
        && HandleOpenForWriting(ws.RomHandle);
}

bool ConfirmWrite(Workspace& ws, Prompter& prompter, bool saveWarningOn)
{
    if (ws.RomOpen == VbFalse)
        return false;
    if ((FileAttributes(ws.RomFileName) & kAttributeReadOnly) != 0) {
        prompter.ShowMessage(
            "The opened file is 'read only'.", kMbExclamation | kMbOk, "Could not write to file");
        return false;
    }
    if (!saveWarningOn)
        return BackUpBeforeFirstWrite(ws, prompter);
    const char* question = "You are about to save to file. This will change the\r"
                           "file permanently.\r"
                           "\r"
                           "You should always keep a backup\r"
                           "of the file you are altering.\r"
                           "\r"
                           "Do you want to save?";
    // The backup stands to the right of &&, so any answer but Yes returns before a copy is
    // started.
    return prompter.ShowMessage(question, kMbQuestion | kMbYesNo, "Save?") == kAnswerYes
        && BackUpBeforeFirstWrite(ws, prompter);
}

bool BackUpBeforeFirstWrite(Workspace& ws, Prompter& prompter)
{
    if (!BackupsOn() || !OpenFileWritable(ws))
        return true;
    const std::unique_ptr<Progress> progress
        = prompter.WatchProgress("Backing up " + ws.RomFileName + "...");
    const OpenFileBackup backup = BackUpOpenFile(ws, std::time(nullptr), *progress);
    if (backup.State == BackupState::Cancelled)
        return false;
    // Every state other than Cancelled and Failed lets the write proceed; only Failed goes on to
    // the message below, as a cancelling user already knows.
    if (backup.State != BackupState::Failed)
        return true;
    prompter.Show(BackupFailedMessage(ws.RomFileName, backup.Result.Reason));
    return false;
}

} // namespace mosak
