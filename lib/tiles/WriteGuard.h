#pragma once

namespace mosak {

struct Workspace;
class Prompter;

// Asked once per user command before anything is written into the open file.
// False when no file is open, when the file carries the read-only attribute
// (the user is told so), or when the save warning is on and the user does not
// answer Yes. After the consent the file gets its backup of this run
// (BackUpBeforeFirstWrite), and false follows when that failed.
bool ConfirmWrite(Workspace& ws, Prompter& prompter, bool saveWarningOn);

// With backups on (BackupsOn), the open file is backed up unless it already
// was in this run. False when the backup failed: the user has been told which
// file, why, and that nothing was written, and nothing may be written.
// Writers that do not ask ConfirmWrite call this before their first write.
bool BackUpBeforeFirstWrite(Workspace& ws, Prompter& prompter);

} // namespace mosak
