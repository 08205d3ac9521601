#include "app/shell/SingleInstanceGuard.h"

#include "app/shell/LockFolder.h"
#include "lib/core/OwnFolder.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mosak {
namespace {

constexpr qsizetype kHelloSize = sizeof(SingleInstanceGuard::kHandOffHello) - 1;
constexpr qsizetype kHeaderSize = kHelloSize + 4;
constexpr qsizetype kAnswerSize = sizeof(SingleInstanceGuard::kHandOffAnswer) - 1;
// A peer that connects and then says nothing is let go after this long.
constexpr int kIdleConnectionMs = 5000;
// How often a path that waits for a modal window to close tries again.
constexpr int kModalRetryMs = 200;
// How long a second copy waits between attempts to reach a socket that is
// not there yet: the running copy takes the lock a moment before it listens.
constexpr int kConnectRetryMs = 50;

int Remaining(const QDeadlineTimer& deadline)
{
    return static_cast<int>(std::max<qint64>(0, deadline.remainingTime()));
}

bool SameFile(int fd, const QString& path)
{
    struct stat opened { };
    struct stat named { };
    return ::fstat(fd, &opened) == 0 && ::stat(QFile::encodeName(path).constData(), &named) == 0
        && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// Who holds the lock, for a person looking into the folder; the lock itself
// is the flock, not the text, so a failed write changes nothing.
bool WriteOwner(int fd)
{
    const std::string text = std::to_string(::getpid()) + "\n";
    return ::ftruncate(fd, 0) == 0
        && ::pwrite(fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size());
}

QByteArray HandOffMessage(const std::string& path)
{
    QByteArray message(SingleInstanceGuard::kHandOffHello, kHelloSize);
    uchar length[4];
    qToBigEndian<quint32>(static_cast<quint32>(path.size()), length);
    message.append(reinterpret_cast<const char*>(length), 4);
    message.append(path.data(), static_cast<qsizetype>(path.size()));
    return message;
}

} // namespace

SingleInstanceGuard::SingleInstanceGuard(const QString& folder)
    : m_folder(folder)
    , m_lockPath(QDir(folder).filePath("Mosak2002.lock"))
    , m_socketPath(QDir(folder).filePath("Mosak2002.socket"))
{
}

SingleInstanceGuard::~SingleInstanceGuard()
{
    m_server.reset();
    if (m_lockFd < 0)
        return;
    // Removed while still locked: a copy that opened the old file meanwhile
    // sees that the name no longer leads to it and makes a new one.
    ::unlink(QFile::encodeName(m_lockPath).constData());
    ::close(m_lockFd);
}

bool SingleInstanceGuard::TryAcquire()
{
    if (Held())
        return true;
    m_problem = PrivateFolderProblem(m_folder);
    if (!m_problem.isEmpty())
        return true;
    const QByteArray name = QFile::encodeName(m_lockPath);
    // Left alone, anything else at the lock's name would keep every copy from
    // making the lock, and so from noticing another, for good.
    if (!TakeOver(name.toStdString(), "lock file", m_problem))
        return true;
    // A copy that ends between our open and our flock removes the file we
    // opened; a few attempts are enough to see a file that stays.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int fd = ::open(
            name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        if (fd < 0) {
            m_problem = "the lock file " + m_lockPath + " cannot be opened ("
                + QString::fromLocal8Bit(std::strerror(errno)) + ")";
            return true;
        }
        struct stat info { };
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            ::close(fd);
            m_problem = "the lock file " + m_lockPath + " is not a regular file";
            return true;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK)
                return false;
            m_problem = "the lock file " + m_lockPath + " cannot be locked ("
                + QString::fromLocal8Bit(std::strerror(error)) + ")";
            return true;
        }
        if (SameFile(fd, m_lockPath)) {
            WriteOwner(fd);
            m_lockFd = fd;
            return true;
        }
        ::close(fd);
    }
    m_problem = "the lock file " + m_lockPath + " keeps changing";
    return true;
}

bool SingleInstanceGuard::Listen()
{
    if (!Held())
        return false;
    if (m_server)
        return true;
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket left by a copy that died; holding the lock makes the name ours.
    // It, or a plain file, goes without a word; anything else there (a folder
    // would stay in the way for good) is taken away with a notice.
    const std::string socketName = QFile::encodeName(m_socketPath).toStdString();
    if (struct stat info {}; ::lstat(socketName.c_str(), &info) == 0 && !S_ISSOCK(info.st_mode)) {
        QString failure;
        if (!TakeOver(socketName, "socket", failure)) {
            m_notices.append(failure);
            return false;
        }
    }
    QLocalServer::removeServer(m_socketPath);
    if (!server->listen(m_socketPath))
        return false;
    QObject::connect(server.get(), &QLocalServer::newConnection, &m_context, [this] { Accept(); });
    m_server = std::move(server);
    return true;
}

bool SingleInstanceGuard::TakeOver(const std::string& name, const char* noun, QString& failure)
{
    const NameTakeOver takeOver = TakeOverOwnName(name, noun);
    const QString notice = QFile::decodeName(takeOver.Notice.c_str());
    if (takeOver.Clear && !notice.isEmpty())
        m_notices.append(notice);
    if (!takeOver.Clear)
        failure = notice;
    return takeOver.Clear;
}

void SingleInstanceGuard::Accept()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(
            socket, &QLocalSocket::readyRead, socket, [this, socket] { Read(socket); });
        QTimer::singleShot(kIdleConnectionMs, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        Read(socket);
    }
}

void SingleInstanceGuard::Read(QLocalSocket* socket)
{
    if (!socket->isOpen())
        return;
    const QByteArray header = socket->peek(kHeaderSize);
    const quint32 length = header.size() == kHeaderSize
        ? qFromBigEndian<quint32>(header.constData() + kHelloSize)
        : 0;
    if (!header.startsWith(QByteArray(kHandOffHello, std::min(header.size(), kHelloSize)))
        || length > kMaxHandOffPath) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    if (header.size() < kHeaderSize || socket->bytesAvailable() < kHeaderSize + length)
        return;
    socket->skip(kHeaderSize);
    const QByteArray path = socket->read(length);
    // No path the system can open holds a zero byte.
    if (path.contains('\0')) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    // One message a connection: whatever follows is not read.
    QObject::disconnect(socket, &QLocalSocket::readyRead, socket, nullptr);
    socket->write(kHandOffAnswer, kAnswerSize);
    socket->disconnectFromServer();
    if (path.isEmpty())
        return;
    m_pending.push_back(path.toStdString());
    QTimer::singleShot(0, &m_context, [this] { Deliver(); });
}

void SingleInstanceGuard::SetReceiver(std::function<void(const std::string&)> receiver)
{
    m_receiver = std::move(receiver);
    QTimer::singleShot(0, &m_context, [this] { Deliver(); });
}

void SingleInstanceGuard::Deliver()
{
    if (m_delivering || !m_receiver || m_pending.empty())
        return;
    if (QApplication::activeModalWidget()) {
        QTimer::singleShot(kModalRetryMs, &m_context, [this] { Deliver(); });
        return;
    }
    const std::string path = m_pending.front();
    m_pending.pop_front();
    // Opening a file may ask a question, whose event loop may bring the next
    // path; that one waits until this one is through.
    m_delivering = true;
    m_receiver(path);
    m_delivering = false;
    if (!m_pending.empty())
        QTimer::singleShot(0, &m_context, [this] { Deliver(); });
}

bool SingleInstanceGuard::HandOff(const std::string& path, int timeoutMs) const
{
    if (path.size() > static_cast<size_t>(kMaxHandOffPath))
        return false;
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    for (;;) {
        socket.connectToServer(m_socketPath);
        if (socket.waitForConnected(Remaining(deadline)))
            break;
        socket.abort();
        if (deadline.hasExpired())
            return false;
        QThread::msleep(std::min(kConnectRetryMs, Remaining(deadline)));
    }
    socket.write(HandOffMessage(path));
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(Remaining(deadline)))
            return false;
    QByteArray answer;
    while (answer.size() < kAnswerSize
        && (socket.bytesAvailable() > 0 || socket.waitForReadyRead(Remaining(deadline))))
        answer += socket.read(kAnswerSize - answer.size());
    return answer == QByteArray(kHandOffAnswer, kAnswerSize);
}

} // namespace mosak
