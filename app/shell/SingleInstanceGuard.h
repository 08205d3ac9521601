#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>
#include <string>

class QLocalServer;
class QLocalSocket;

namespace mosak {

// Only one copy of the program runs at a time. The running copy holds an
// exclusive lock (flock) on a lock file in a folder of the user's own, and
// listens on a local socket beside it. The kernel drops the lock when its
// holder ends, however it ends, so a lock file that is left over, empty,
// garbled or written by someone else never keeps the program from starting:
// only a running copy can hold the lock.
//
// A second copy cannot take the lock; it hands the path it was given to the
// running copy over the socket and ends. The running copy acknowledges at once
// and passes the path on to its receiver when the program is ready for it.
//
// On the socket the second copy sends kHandOffHello, the path's length as four
// bytes (most significant first, 0 for no path) and the path's bytes as the
// user gave them; the running copy answers kHandOffAnswer.
class SingleInstanceGuard {
public:
    static constexpr char kHandOffHello[] = "Mosak2002 open";
    static constexpr char kHandOffAnswer[] = "Mosak2002 ok";
    // Longer than any path the system opens; a longer message is refused.
    static constexpr int kMaxHandOffPath = 65536;

    // The lock file and the socket in folder (see DefaultLockFolder).
    explicit SingleInstanceGuard(const QString& folder);
    ~SingleInstanceGuard();
    SingleInstanceGuard(const SingleInstanceGuard&) = delete;
    SingleInstanceGuard& operator=(const SingleInstanceGuard&) = delete;

    // False only when another running copy holds the lock; never waits.
    // When the folder is not private to the user or no lock can be made in
    // it, the copy may run unguarded (Held() stays false, Problem() says why)
    // rather than lock the user out of the program.
    // A folder, a named pipe, a socket or a link at the lock's name (or,
    // when listening, anything but a socket at the socket's) is taken away
    // first, and Notices() says so.
    bool TryAcquire();
    bool Held() const { return m_lockFd >= 0; }
    const QString& Problem() const { return m_problem; }
    const QStringList& Notices() const { return m_notices; }
    const QString& LockPath() const { return m_lockPath; }
    const QString& SocketPath() const { return m_socketPath; }

    // The running copy: answer on the socket. Only the holder of the lock may
    // take the socket's name over from a copy that died. False when the lock
    // is not held or the socket cannot be made.
    bool Listen();
    // Where handed-over paths go, in the order they came. Paths that came
    // before a receiver was set wait for it, and none is passed on while a
    // modal window runs: a dialog in progress must not be interrupted.
    void SetReceiver(std::function<void(const std::string&)> receiver);

    // The second copy: hands path (may be empty) to the running copy and
    // waits up to timeoutMs for it to answer. True when it answered.
    bool HandOff(const std::string& path, int timeoutMs) const;

private:
    // Takes what is in the way at name away (TakeOverOwnName); false, with
    // why in failure, when it stays.
    bool TakeOver(const std::string& name, const char* noun, QString& failure);
    void Accept();
    void Read(QLocalSocket* socket);
    void Deliver();

    QString m_folder;
    QString m_lockPath;
    QString m_socketPath;
    QString m_problem;
    QStringList m_notices;
    int m_lockFd = -1;
    QObject m_context;
    std::unique_ptr<QLocalServer> m_server;
    std::function<void(const std::string&)> m_receiver;
    std::deque<std::string> m_pending;
    bool m_delivering = false;
};

} // namespace mosak
