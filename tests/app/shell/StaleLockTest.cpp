// A lock file that no running copy holds, whatever it says, never keeps the
// program from starting; a lock that a running copy holds always does.
#include "app/shell/SingleInstanceGuard.h"

#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <cstring>
#include <functional>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace mosak {
namespace {

// Creates the file or replaces its content. A failed ASSERT here leaves only this function; the
// calling test carries on.
void Plant(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Whether a lock counts depends on a running copy holding it, not on the file's text, so the cases
// range from no text to text that looks like a valid claim.
TEST(StaleLock, LockFileNoCopyHoldsIsTakenOver)
{
    const QByteArray host = QSysInfo::machineHostName().toUtf8();
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    // The garbled bytes carry an explicit length of 13 because a zero byte among them would
    // otherwise end the string early. Process 1 exists on a running Unix system, so a guard that
    // only asked whether the written process is alive would refuse to start. The huge case is 1 <<
    // 20, or 1,048,576, bytes.
    const Case cases[] = {
        { "empty", "" },
        { "garbled", QByteArray("\xff\xfe\x00 lock?\n\n\n\x01", 13) },
        { "another machine", "2147480000\nMosak 2002\nfar-away-machine\n" },
        { "a running process of this machine", "1\nMosak 2002\n" + host + "\n" },
        { "huge", QByteArray(1 << 20, '7') },
    };
    for (const Case& c : cases) {
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        SingleInstanceGuard guard(folder.path());
        // Building the guard takes no lock yet; it is made first because it knows the path to
        // plant at.
        Plant(guard.LockPath(), c.bytes);

        EXPECT_TRUE(guard.TryAcquire()) << c.what;
        EXPECT_TRUE(guard.Held()) << c.what;
        EXPECT_TRUE(guard.Problem().isEmpty()) << c.what;
        // Both guards live in this one process, yet the second must be refused. A lock owned by
        // the process, as fcntl record locks are, would let it through.
        SingleInstanceGuard second(folder.path());
        EXPECT_FALSE(second.TryAcquire()) << c.what;
    }
}

TEST(StaleLock, HolderWritesItsProcessAndRemovesTheFileWhenItEnds)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QString path;
    {
        SingleInstanceGuard guard(folder.path());
        // Longer than the process number that replaces it: if the old text were not cut off, its
        // tail would show in the exact comparison below.
        Plant(guard.LockPath(), "garbage that is longer than a process number");
        ASSERT_TRUE(guard.TryAcquire());
        // Copied out because the guard is gone by the time the file's absence is checked.
        path = guard.LockPath();
        QFile lock(path);
        ASSERT_TRUE(lock.open(QIODevice::ReadOnly));
        // The whole content is the process number and a line feed, read while the lock is still
        // held.
        EXPECT_EQ(lock.readAll(), QByteArray::number(QCoreApplication::applicationPid()) + "\n");
    }
    EXPECT_FALSE(QFile::exists(path));
}

// A socket bound at path, as a program that died leaves one.
void BindSocket(const QString& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    // Strictly less, which leaves room for the terminating zero that the zero-filled address
    // supplies.
    ASSERT_LT(size_t(name.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    // bind creates the name on disk, and closing the descriptor does not remove it; that leaves a
    // socket nobody listens on.
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

// Anything but a file at the lock's name would keep every copy from making
// the lock, and so turn the single-copy rule off for good: it is taken away
// and the copy says so.
TEST(StaleLock, WhateverElseStandsAtTheLocksNameIsTakenOver)
{
    // Holds the link's target away from the lock's folder, so that harm to it can be told apart
    // from the clearing of the lock's name.
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    const QString victim = QDir(outside.path()).filePath("victim");
    Plant(victim, "someone's file");
    // plant puts the obstacle at the path it is given, and was is the wording the notice must use
    // for it.
    struct Case {
        const char* what;
        std::function<void(const QString&)> plant;
        const char* was;
    };
    // A folder with files needs more than a plain rmdir, which fails unless the folder is empty.
    // The link to nothing is a trap for an existence check that follows links: it would report the
    // name as free.
    const Case cases[] = {
        { "folder", [](const QString& at) { ASSERT_TRUE(QDir().mkdir(at)); }, "a folder" },
        { "folder with files",
            [](const QString& at) {
                ASSERT_TRUE(QDir().mkdir(at));
                Plant(QDir(at).filePath("inside"), "x");
            },
            "a folder" },
        { "named pipe",
            [](const QString& at) {
                ASSERT_EQ(::mkfifo(QFile::encodeName(at).constData(), 0600), 0);
            },
            "a named pipe" },
        { "socket", BindSocket, "a socket" },
        { "link to a file", [&](const QString& at) { ASSERT_TRUE(QFile::link(victim, at)); },
            "a link" },
        { "link to nothing",
            [&](const QString& at) { ASSERT_TRUE(QFile::link(victim + ".none", at)); }, "a link" },
    };
    for (const Case& c : cases) {
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        SingleInstanceGuard guard(folder.path());
        c.plant(guard.LockPath());

        EXPECT_TRUE(guard.TryAcquire()) << c.what;
        EXPECT_TRUE(guard.Held()) << c.what;
        EXPECT_TRUE(guard.Problem().isEmpty()) << c.what << ": " << guard.Problem().toStdString();
        // ASSERT, since the next check reads the first notice and must not do so on an empty list.
        ASSERT_EQ(guard.Notices().size(), 1) << c.what;
        EXPECT_TRUE(guard.Notices()[0].startsWith(
            "the lock file " + guard.LockPath() + " was " + c.was + "; it was "))
            << guard.Notices()[0].toStdString();
        // isFile follows links, so a link to a file would pass here; the isSymLink check after it
        // rules that out.
        EXPECT_TRUE(QFileInfo(guard.LockPath()).isFile()) << c.what;
        EXPECT_FALSE(QFileInfo(guard.LockPath()).isSymLink()) << c.what;
        SingleInstanceGuard second(folder.path());
        EXPECT_FALSE(second.TryAcquire()) << c.what;
        EXPECT_TRUE(guard.Listen()) << c.what;
    }
    QFile file(victim);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The link itself has to go, not what it points to: the target is neither deleted nor
    // overwritten with a process number.
    EXPECT_EQ(file.readAll(), QByteArray("someone's file"));
}

TEST(StaleLock, AFolderAtTheSocketsNameIsTakenOver)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    SingleInstanceGuard guard(folder.path());
    ASSERT_TRUE(QDir().mkdir(guard.SocketPath()));
    ASSERT_TRUE(guard.TryAcquire());
    // Taking the lock does not touch the socket's name; the folder there is removed, and reported,
    // only by Listen.
    EXPECT_TRUE(guard.Notices().isEmpty());
    EXPECT_TRUE(guard.Listen());
    ASSERT_EQ(guard.Notices().size(), 1);
    EXPECT_EQ(
        guard.Notices()[0], "the socket " + guard.SocketPath() + " was a folder; it was removed");
}

TEST(StaleLock, SocketLeftByADeadCopyIsTakenOver)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    SingleInstanceGuard guard(folder.path());
    // The leftover is a plain file, which would make a bind to this name fail if it were not
    // cleared first.
    Plant(guard.SocketPath(), "left over");
    ASSERT_TRUE(guard.TryAcquire());
    EXPECT_TRUE(guard.Listen());
}

TEST(StaleLock, OnlyTheHolderTakesTheSocket)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    SingleInstanceGuard first(folder.path());
    ASSERT_TRUE(first.TryAcquire());
    ASSERT_TRUE(first.Listen());
    SingleInstanceGuard second(folder.path());
    EXPECT_FALSE(second.TryAcquire());
    // Without the lock, Listen must refuse before it clears the name, or it would cut off the
    // running copy's socket; the last check sees that the socket is still there.
    EXPECT_FALSE(second.Listen());
    EXPECT_TRUE(QFile::exists(first.SocketPath()));
}

} // namespace
} // namespace mosak
