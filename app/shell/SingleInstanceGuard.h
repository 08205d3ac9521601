#pragma once

#include <QLockFile>
#include <QString>

namespace mosak {

// Only one copy of the program runs at a time. The running copy holds a lock
// file in the user's runtime folder; a second copy cannot take it and ends.
// The lock of a copy that died without releasing it names a process that no
// longer runs, and the next start takes it over.
class SingleInstanceGuard {
public:
    // The lock file in folder; by default $XDG_RUNTIME_DIR, or Qt's runtime
    // location where that is unset.
    explicit SingleInstanceGuard(const QString& folder = DefaultFolder());

    // False only when another running copy holds the lock; never waits.
    // When no lock can be made in the folder at all, the copy may run
    // unguarded (Held() stays false).
    bool TryAcquire();
    bool Held() const { return m_lock.isLocked(); }
    const QString& LockPath() const { return m_path; }

    static QString DefaultFolder();

private:
    QString m_path;
    QLockFile m_lock;
};

} // namespace mosak
