// The program itself with a lock file left in its folder, and started a second
// time while it runs: it starts over any lock no running copy holds, and a
// second copy hands its file to the running one.
#include "app/shell/SingleInstanceGuard.h"
#include "lib/shell/SettingsStore.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

namespace mosak {
namespace {

// Generous: under a loaded test run a start-up can take seconds.
constexpr int kStartMs = 20000;

class RunningCopy : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_runtime.isValid() && m_config.isValid() && m_files.isValid());
        QFile::setPermissions(m_runtime.path(),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    void TearDown() override
    {
        First.kill();
        First.waitForFinished(10000);
    }

    QString Runtime() const { return m_runtime.path(); }
    QString Files() const { return m_files.path(); }
    QString Config() const { return m_config.path(); }

    void Start(QProcess& program, const QStringList& arguments, const QString& workingFolder = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("XDG_RUNTIME_DIR", m_runtime.path());
        environment.insert("MOSAK_CONFIG_DIR", m_config.path());
        program.setProcessEnvironment(environment);
        if (!workingFolder.isEmpty())
            program.setWorkingDirectory(workingFolder);
        program.start(MOSAK_APP_PATH, arguments);
        ASSERT_TRUE(program.waitForStarted(10000));
    }

    // True once the first copy answers on its socket and holds the lock. The
    // probe tries the lock only after the answer: taken any earlier, it could
    // turn the starting copy into a second one.
    bool FirstAnswers()
    {
        SingleInstanceGuard probe(m_runtime.path());
        for (const QDeadlineTimer deadline(kStartMs); !deadline.hasExpired();) {
            if (probe.HandOff("", 250))
                return !probe.TryAcquire() && First.state() == QProcess::Running;
            if (First.waitForFinished(50))
                return false;
        }
        return false;
    }

    std::string RecentFile()
    {
        return SettingsStore(m_config.path().toStdString())
            .Read(kSettingsRoot, kSettingsKey, "LastOpen1");
    }

    QProcess First;

private:
    QTemporaryDir m_runtime;
    QTemporaryDir m_config;
    QTemporaryDir m_files;
};

TEST_F(RunningCopy, StartsOverALockNoCopyHolds)
{
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    const Case cases[] = {
        { "planted", "2147480000\nMosak 2002\nfar-away-machine\n" },
        { "empty", "" },
        { "garbled", QByteArray("\x00\xff\xfe garbage\n", 13) },
    };
    for (const Case& c : cases) {
        QFile lock(QDir(Runtime()).filePath("Mosak2002.lock"));
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly | QIODevice::Truncate));
        lock.write(c.bytes);
        lock.close();

        Start(First, {});
        EXPECT_TRUE(FirstAnswers()) << c.what;
        First.kill();
        First.waitForFinished(10000);
    }
}

TEST_F(RunningCopy, SecondCopyHandsItsFileToTheRunningOne)
{
    Start(First, {});
    ASSERT_TRUE(FirstAnswers());
    const QString rom = QDir(Files()).filePath("game.gb");
    QFile file(rom);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(8192, '\x5a'));
    file.close();

    // Relative to its own working folder, which the running copy does not share.
    QProcess second;
    Start(second, { "game.gb" }, Files());
    ASSERT_TRUE(second.waitForFinished(kStartMs));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(second.readAllStandardError().trimmed(),
        ("Mosak 2002 is already running; it opens " + rom + ".").toUtf8());

    for (int i = 0; i < 400 && RecentFile() != rom.toStdString(); ++i)
        QThread::msleep(50);
    EXPECT_EQ(RecentFile(), rom.toStdString());
    EXPECT_EQ(First.state(), QProcess::Running);
}

TEST_F(RunningCopy, SecondCopyWithoutAFileSaysWhyItEnds)
{
    Start(First, {});
    ASSERT_TRUE(FirstAnswers());
    QProcess second;
    Start(second, {});
    ASSERT_TRUE(second.waitForFinished(kStartMs));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(
        second.readAllStandardError().trimmed(), QByteArray("Mosak 2002 is already running."));
    EXPECT_EQ(First.state(), QProcess::Running);
    EXPECT_EQ(RecentFile(), "");
}

// A named pipe where the lock should be, and a settings folder anyone may
// write to: the program takes the lock's name over, runs without the store,
// and says both on standard error.
TEST_F(RunningCopy, SaysWhatItTookOverAndWhyItRunsWithoutTheStore)
{
    const QString lock = QDir(Runtime()).filePath("Mosak2002.lock");
    ASSERT_EQ(::mkfifo(QFile::encodeName(lock).constData(), 0600), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(Config()).constData(), 0777), 0);
    Start(First, {});
    ASSERT_TRUE(FirstAnswers());
    First.kill();
    First.waitForFinished(10000);
    const QList<QByteArray> lines = First.readAllStandardError().split('\n');
    EXPECT_TRUE(lines.contains(
        ("Mosak 2002: the lock file " + lock + " was a named pipe; it was removed.").toUtf8()))
        << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains(("Mosak 2002: the settings folder " + Config()
        + " can be written by other users; the settings, the recent files and the layout are "
          "neither read nor saved.")
                                   .toUtf8()))
        << lines.join('\n').toStdString();
    EXPECT_TRUE(QDir(Config()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

} // namespace
} // namespace mosak
