#pragma once

#include <string>
#include <sys/types.h>

namespace mosak {

// The folders that hold the program's own files (the settings store, the
// backups, the single-copy lock and its socket) must be out of other
// accounts' reach: whoever may write such a folder can plant a file or a link
// at one of our names, and a program run with another account's rights (su
// without "-", sudo -E) would then read it as ours or write where it leads.
// A folder that fails the check is not used; the caller says why and carries
// on without it.

// The account the program runs as: its effective user.
uid_t ProcessUser();

// Empty when folder is an absolute path to a folder (or a link of user's to
// one) that user owns and that neither its group nor others may write to;
// otherwise why not, as a clause that names the folder by noun ("the backup
// folder /a/b can be written by other users").
std::string OwnFolderProblem(const std::string& folder, const std::string& noun, uid_t user);

// Makes the folders of that path that are missing, each owner-only (0700)
// whatever the umask, then checks folder as OwnFolderProblem does. A folder
// that someone else made first fails the check.
std::string MakeOwnFolder(const std::string& folder, const std::string& noun, uid_t user);

// In a folder of our own a name of ours holds only our own regular file, so
// whatever else stands there (a folder, a named pipe, a socket, a link, a
// device) is in the way of the file, left by a crash or put there by hand,
// and is taken away: removed, or, for a folder that holds something, moved
// aside to a free name beside it. A link goes itself; what it leads to is
// left alone.
struct NameTakeOver {
    bool Clear = true; // nothing but a regular file, or nothing, is left at the name
    std::string Notice; // what stood there and what became of it; empty when nothing did
};
NameTakeOver TakeOverOwnName(const std::string& path, const std::string& noun);

} // namespace mosak
