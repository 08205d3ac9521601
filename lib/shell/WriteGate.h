#pragma once

namespace mosak {

struct Workspace;
class Prompter;

// The gate that every write the windows make to the open file passes,
// whatever it writes (tiles, palettes, checksums, undo and redo): the user's
// consent, and the backup of the file before its first write in this run. It
// asks through the Prompter and reads the backup setting, which is why it
// lives here and not in core/.

// Whether a write to the open file can succeed: a file is open, it does not
// carry the read-only attribute, and its handle was opened for writing (a file
// opened read-only stays so when its attribute is cleared afterwards).
bool OpenFileWritable(const Workspace& ws);

// Asked once per user command before anything is written into the open file.
// False when no file is open, when the file carries the read-only attribute
// (the user is told so), or when the save warning is on and the user does not
// answer Yes. After the consent the file gets its backup of this run
// (BackUpBeforeFirstWrite), and false follows when that failed.
bool ConfirmWrite(Workspace& ws, Prompter& prompter, bool saveWarningOn);

// With backups on (BackupsOn), the open file is backed up unless it already
// was in this run. False when the backup failed: the user has been told which
// file, why, and that nothing was written, and nothing may be written. The
// copy shows its progress (Prompter::WatchProgress); when the user stops it,
// false follows without a word and no backup is left.
// Writers that do not ask ConfirmWrite call this before their first write.
// A file that cannot be written (OpenFileWritable) gets no backup, since its
// bytes cannot change: the result is true, and the write that follows fails
// and is reported by its writer as any failed write is.
bool BackUpBeforeFirstWrite(Workspace& ws, Prompter& prompter);

} // namespace mosak
