#include "app/shell/LockFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mosak {
namespace {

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
    if (folder.isEmpty() || QFileInfo::exists(folder))
        return;
    QDir().mkpath(QFileInfo(folder).absolutePath());
    const QByteArray name = QFile::encodeName(folder);
    // The mode given to mkdir passes through the umask, which may take the
    // owner's bits away too.
    if (::mkdir(name.constData(), 0700) == 0)
        ::chmod(name.constData(), 0700);
}

QString PrivateFolderProblem(const QString& folder)
{
    if (folder.isEmpty())
        return "there is no folder for the lock";
    if (!IsAbsolute(folder))
        return "the lock folder " + folder + " is not an absolute path";
    struct stat info { };
    if (::stat(QFile::encodeName(folder).constData(), &info) != 0)
        return "the lock folder " + folder + " does not exist";
    if (!S_ISDIR(info.st_mode))
        return "the lock folder " + folder + " is not a folder";
    if (info.st_uid != ::geteuid())
        return "the lock folder " + folder + " belongs to another user";
    if (info.st_mode & (S_IWGRP | S_IWOTH))
        return "the lock folder " + folder + " can be written by other users";
    return {};
}

} // namespace mosak
