/*
 * Picks the folder for the lock, makes it private when it is the program's own, and says why a
 * folder is unfit. LockFolderFor works on its arguments alone; DefaultLockFolder feeds it the
 * environment and creates the result where needed.
 */
#include "app/shell/LockFolder.h"

#include "lib/core/OwnFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <pwd.h>
#include <unistd.h>

namespace mosak {
namespace {

constexpr const char* kNoun = "lock folder";

bool IsAbsolute(const QString& path)
{
    return path.startsWith('/');
}

// $HOME, or the password database's entry when it is unset.
QString HomeFolder()
{
    const QString home = qEnvironmentVariable("HOME");
    if (!home.isEmpty())
        return home;
    const passwd* entry = ::getpwuid(::geteuid());
    return entry && entry->pw_dir ? QFile::decodeName(entry->pw_dir) : QString();
}

} // namespace

QString LockFolderFor(const QString& runtimeDir, const QString& cacheHome, const QString& home)
{
    // The first absolute candidate wins: runtimeDir "run/me" with cacheHome "/c" gives "/c/mosak".
    if (IsAbsolute(runtimeDir))
        return runtimeDir;
    if (IsAbsolute(cacheHome))
        return QDir(cacheHome).filePath("mosak");
    if (IsAbsolute(home))
        return QDir(home).filePath(".cache/mosak");
    return {};
}

QString DefaultLockFolder()
{
    const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString folder
        = LockFolderFor(runtimeDir, qEnvironmentVariable("XDG_CACHE_HOME"), HomeFolder());
    // The runtime folder belongs to the session manager; only our own cache
    // folder is ours to make.
    if (!folder.isEmpty() && folder != runtimeDir)
        MakePrivateFolder(folder);
    return folder;
}

void MakePrivateFolder(const QString& folder)
{
    // An existing path is not judged here, whatever its owner or mode; PrivateFolderProblem does
    // that.
    if (folder.isEmpty() || QFileInfo::exists(folder))
        return;
    MakeOwnFolder(QFile::encodeName(folder).toStdString(), kNoun, ProcessUser());
}

QString PrivateFolderProblem(const QString& folder)
{
    // The path goes out and the reason comes back in the file system's encoding, so a folder name
    // inside the message stays readable.
    return QFile::decodeName(
        OwnFolderProblem(QFile::encodeName(folder).toStdString(), kNoun, ProcessUser()).c_str());
}

} // namespace mosak
