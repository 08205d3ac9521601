// A lock file that no running copy holds, whatever it says, never keeps the
// program from starting; a lock that a running copy holds always does.
#include "app/shell/SingleInstanceGuard.h"

#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>

namespace mosak {
namespace {

// Replaces whatever the file held. A failed ASSERT here leaves only this helper, not the calling
// test, though the test is still marked as failed.
void Plant(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

TEST(StaleLock, LockFileNoCopyHoldsIsTakenOver)
{
    const QByteArray host = QSysInfo::machineHostName().toUtf8();
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    // The garbled bytes contain a zero, so their length of 13 is given; a plain C string would end
    // after two bytes. Process 1 exists on a running Unix system, so a live process number alone
    // must not count as a holder. The last case is 1 << 20 = 1,048,576 digits.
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
        Plant(guard.LockPath(), c.bytes);

        EXPECT_TRUE(guard.TryAcquire()) << c.what;
        EXPECT_TRUE(guard.Held()) << c.what;
        EXPECT_TRUE(guard.Problem().isEmpty()) << c.what;
        // Shows that the guard took a working lock over the planted file and did not merely report
        // success.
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
        // Longer than the process number that replaces it, so leftover bytes would show up if the
        // file were not cut.
        Plant(guard.LockPath(), "garbage that is longer than a process number");
        ASSERT_TRUE(guard.TryAcquire());
        // Kept outside the scope, because the guard is gone when the file's removal is checked.
        path = guard.LockPath();
        QFile lock(path);
        ASSERT_TRUE(lock.open(QIODevice::ReadOnly));
        EXPECT_EQ(lock.readAll(), QByteArray::number(QCoreApplication::applicationPid()) + "\n");
    }
    EXPECT_FALSE(QFile::exists(path));
}

TEST(StaleLock, LockThatIsNotAFileLetsTheCopyRunUnguarded)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    SingleInstanceGuard guard(folder.path());
    // A folder in the lock's place cannot be opened for writing as a file. The copy may still run,
    // but it holds nothing, reports a problem and must not listen.
    ASSERT_TRUE(QDir().mkdir(guard.LockPath()));
    EXPECT_TRUE(guard.TryAcquire());
    EXPECT_FALSE(guard.Held());
    EXPECT_FALSE(guard.Problem().isEmpty());
    EXPECT_FALSE(guard.Listen());
}

TEST(StaleLock, SocketLeftByADeadCopyIsTakenOver)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    SingleInstanceGuard guard(folder.path());
    // An ordinary file where the socket belongs must not stop the holder from listening.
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
    EXPECT_FALSE(second.Listen());
    // The refused Listen() must not have removed the socket file of the copy that is running.
    EXPECT_TRUE(QFile::exists(first.SocketPath()));
}

} // namespace
} // namespace mosak
