#pragma once

#include <QString>

namespace mosak {

// The folder that holds the single-copy lock and the socket beside it. Both
// must be out of other users' reach: a lock another user can plant keeps the
// program from starting, and a socket another user can answer on learns the
// paths the user opens.

// $XDG_RUNTIME_DIR when it is an absolute path; otherwise mosak in the user's
// cache folder ($XDG_CACHE_HOME when absolute, else home/.cache). Empty when
// neither the cache folder nor the home folder is an absolute path: a relative
// one would put the lock in whatever the working folder happens to be.
QString LockFolderFor(const QString& runtimeDir, const QString& cacheHome, const QString& home);

// LockFolderFor on this process's environment; the cache folder is made, with
// mode 0700, when it is missing.
QString DefaultLockFolder();

// Creates folder and its missing parents with mode 0700 when it does not
// exist; an existing folder is left as it is.
void MakePrivateFolder(const QString& folder);

// Empty when folder is an absolute path to a folder owned by this user that no
// other user may write to; otherwise why it cannot hold the lock. The one
// check of every folder of the program's own files (OwnFolderProblem).
QString PrivateFolderProblem(const QString& folder);

} // namespace mosak
