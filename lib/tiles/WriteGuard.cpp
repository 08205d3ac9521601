/*
 * Decides whether a command may write to the open file, testing for an open file first, then for
 * the read-only attribute, and putting the question to the user last.
 */
#include "lib/tiles/WriteGuard.h"

#include "lib/core/FileAccess.h"
#include "lib/core/Workspace.h"
#include "lib/shell/Prompter.h"

namespace mosak {

bool ConfirmWrite(const Workspace& ws, Prompter& prompter, bool saveWarningOn)
{
    if (ws.RomOpen == VbFalse)
        return false;
    if ((FileAttributes(ws.RomFileName) & kAttributeReadOnly) != 0) {
        prompter.ShowMessage(
            "The opened file is 'read only'.", kMbExclamation | kMbOk, "Could not write to file");
        return false;
    }
    // The checks above come first so that they still refuse when the warning is switched off.
    if (!saveWarningOn)
        return true;
    const char* question = "You are about to save to file. This will change the\r"
                           "file permanently.\r"
                           "\r"
                           "You should always keep a backup\r"
                           "of the file you are altering.\r"
                           "\r"
                           "Do you want to save?";
    return prompter.ShowMessage(question, kMbQuestion | kMbYesNo, "Save?") == kAnswerYes;
}

} // namespace mosak
