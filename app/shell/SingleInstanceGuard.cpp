#include "app/shell/SingleInstanceGuard.h"

#include <QDir>
#include <QStandardPaths>

namespace mosak {

SingleInstanceGuard::SingleInstanceGuard(const QString& folder)
    : m_path(QDir(folder).filePath("Mosak2002.lock"))
    , m_lock(m_path)
{
    // Only a dead owner makes a lock stale, however long the program has been
    // running.
    m_lock.setStaleLockTime(0);
}

// Only a lock held by a running copy stops the program. A lock that cannot be
// made at all (no runtime folder, no room) is no sign of another copy, and
// refusing to start over it would lock the user out of the program.
bool SingleInstanceGuard::TryAcquire()
{
    if (m_lock.isLocked() || m_lock.tryLock(0))
        return true;
    return m_lock.error() != QLockFile::LockFailedError;
}

QString SingleInstanceGuard::DefaultFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty())
        return runtime;
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

} // namespace mosak
