#pragma once

#include "lib/core/OwnFolder.h"
#include "lib/core/Progress.h"
#include "lib/core/ReadResult.h"

#include <compare>
#include <ctime>
#include <optional>
#include <string>

namespace mosak {

struct Workspace;

// Before the first write to a file in each run the whole file is copied into
// the user's backup folder, and only the newest kKeptBackups copies of each
// file name stay there. A backup is complete or absent: the copy is made
// under a temporary name and renamed only when all of it is on disk.

constexpr int kKeptBackups = 10;

// $XDG_STATE_HOME/mosak/backups, or ~/.local/state/mosak/backups when
// XDG_STATE_HOME is unset, empty or relative (such a value is to be ignored,
// as the XDG base directory rules say). Read from the environment at each
// call; empty when there is no home folder either.
std::string BackupFolder();

// The name of a backup of fileName (a name without folders) taken at the
// local time when: NAME.YYYYMMDD-HHMMSS.EXT, where EXT follows the last dot;
// NAME.YYYYMMDD-HHMMSS for a name without a dot, or whose only dot begins it
// (".config" has no extension). Backups 2, 3, ... of the same second carry
// their number after the time: NAME.YYYYMMDD-HHMMSS-2.EXT.
std::string BackupName(const std::string& fileName, const std::tm& when, int number = 1);

// Where a backup stands among the backups of its file: by its time, then by
// its number within that second.
struct BackupStamp {
    std::string Time; // YYYYMMDD-HHMMSS
    int Number = 1;
    auto operator<=>(const BackupStamp&) const = default;
};

// The stamp of candidate when it is exactly a name BackupName gives for
// fileName; nothing otherwise ("game.gbc" and "game2.gb" have backups of
// their own, which are never those of "game.gb").
std::optional<BackupStamp> BackupStampOf(const std::string& fileName, const std::string& candidate);

// The ways of copying a file, fastest first. Each is tried in turn from the
// one asked for when the file system cannot do it.
enum class CopyWay {
    Clone, // the FICLONE ioctl: the copy shares the file's blocks (btrfs, XFS)
    CopyRange, // copy_file_range: the kernel copies, without a trip through us
    ReadWrite, // positioned reads and writes through a buffer
};

struct BackupResult {
    std::string Path; // the complete backup; empty when none was made
    std::string Reason; // for the user, when none was made
    bool Cancelled = false; // the user stopped the copy
    CopyWay Way = CopyWay::Clone; // how the backup was copied
    explicit operator bool() const { return !Path.empty(); }
};

// Copies all of the open file source (a descriptor open for reading, whose
// position is left alone) into folder as a backup of fileName taken at when,
// then removes the oldest backups of that name beyond kKeptBackups, never the
// new one. Holes of a sparse file stay holes in the copy. The folder and any
// missing folders above it are made, owner-only (0700); a folder that is not
// user's own or that other accounts may write to is refused (OwnFolder.h).
// Every step is checked; on failure nothing of the copy is left behind, and
// the partial copies of backups killed long ago are removed first. first is
// the way tried first (tests and benchmarks name the slower ones). The copy
// reports its progress in bytes and stops when asked to, leaving no copy.
BackupResult BackUpFile(int source, const std::string& fileName, const std::string& folder,
    std::time_t when, CopyWay first = CopyWay::Clone, uid_t user = ProcessUser(),
    Progress& progress = Unwatched());

constexpr const char* kBackupStopped = "The backup was stopped.";

// Removes the oldest backups of fileName in folder until keep are left
// (regular files only, matched by BackupStampOf), oldest by their files'
// modification times: the times in their names come from a clock that may
// have been set back, or from whoever named the file. The backup named
// spared stays, whatever its time, and counts among those kept. The number
// removed; a backup that cannot be removed stays.
int PruneBackups(const std::string& folder, const std::string& fileName, int keep = kKeptBackups,
    const std::string& spared = {});

enum class BackupState {
    AlreadyTaken, // the open file was backed up earlier in this run
    Taken,
    Failed,
    Cancelled, // the user stopped it: nothing may be written, nothing need be said
};

struct OpenFileBackup {
    BackupState State = BackupState::Failed;
    BackupResult Result; // of the copy, when one was tried
};

// The backup before the first write to the open file in this run: the file
// is known by its real path, which the workspace records once its backup is
// complete; the copy is read from RomHandle and named after the real path's
// file name.
OpenFileBackup BackUpOpenFile(Workspace& ws, std::time_t now, Progress& progress = Unwatched());

// The message that stops a write whose backup failed: the file, the reason,
// and that nothing was written; an exclamation mark and OK.
UserMessage BackupFailedMessage(const std::string& path, const std::string& reason);

} // namespace mosak
