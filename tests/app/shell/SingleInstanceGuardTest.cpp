/*
 * Checks who gets the lock when several SingleInstanceGuard objects use one folder, each object
 * standing for a copy of the program. TryAcquire() says whether the copy may run, while Held()
 * says whether it really owns the lock; the two differ when the folder is missing.
 */
#include "app/shell/SingleInstanceGuard.h"

#include <QCoreApplication>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace mosak {
namespace {

TEST(SingleInstanceGuard, SecondCopyIsRefusedWhileTheFirstRuns)
{
    QTemporaryDir folder;
    SingleInstanceGuard first(folder.path());
    ASSERT_TRUE(first.TryAcquire());
    EXPECT_TRUE(first.Held());
    // Asking again while holding the lock succeeds and does not count as a second copy.
    EXPECT_TRUE(first.TryAcquire());

    SingleInstanceGuard second(folder.path());
    EXPECT_FALSE(second.TryAcquire());
    EXPECT_FALSE(second.Held());
}

TEST(SingleInstanceGuard, LockIsFreeAgainWhenTheCopyEnds)
{
    QTemporaryDir folder;
    {
        // The guard gives up the lock when it is destroyed at the end of this scope.
        SingleInstanceGuard first(folder.path());
        ASSERT_TRUE(first.TryAcquire());
    }
    SingleInstanceGuard next(folder.path());
    EXPECT_TRUE(next.TryAcquire());
}

TEST(SingleInstanceGuard, DeadCopysLockIsTakenOver)
{
    QTemporaryDir folder;
    SingleInstanceGuard guard(folder.path());
    QFile lock(guard.LockPath());
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    // A process id far above any the kernel hands out.
    lock.write("2147480000\n" + QCoreApplication::applicationName().toUtf8() + "\n"
        + QSysInfo::machineHostName().toUtf8() + "\n");
    // Closing flushes the buffered text, so the guard meets the complete file.
    lock.close();

    EXPECT_TRUE(guard.TryAcquire());
    EXPECT_TRUE(guard.Held());
    SingleInstanceGuard second(folder.path());
    EXPECT_FALSE(second.TryAcquire());
}

TEST(SingleInstanceGuard, MissingFolderDoesNotLockTheUserOut)
{
    QTemporaryDir folder;
    SingleInstanceGuard guard(folder.filePath("no/such/folder"));
    // With no folder there can be no lock file, yet the copy may run; only Held() tells that it
    // runs without a lock.
    EXPECT_TRUE(guard.TryAcquire());
    EXPECT_FALSE(guard.Held());
}

} // namespace
} // namespace mosak
