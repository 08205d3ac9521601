// The program itself, started twice: the second copy ends at once, without a
// window, while the first goes on.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace mosak {
namespace {

QProcessEnvironment ProgramEnvironment(const QString& runtime, const QString& config)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("XDG_RUNTIME_DIR", runtime);
    environment.insert("MOSAK_CONFIG_DIR", config);
    return environment;
}

TEST(SecondCopy, EndsAtOnceWhileTheFirstRuns)
{
    QTemporaryDir runtime;
    QTemporaryDir config;
    ASSERT_TRUE(runtime.isValid() && config.isValid());
    QFile::setPermissions(
        runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString lock = QDir(runtime.path()).filePath("Mosak2002.lock");

    QProcess first;
    first.setProcessEnvironment(ProgramEnvironment(runtime.path(), config.path()));
    first.start(MOSAK_APP_PATH, {});
    ASSERT_TRUE(first.waitForStarted(10000));
    // The first copy holds the lock once its start-up is through.
    for (int i = 0; i < 200 && !QFileInfo::exists(lock); ++i)
        QThread::msleep(50);
    ASSERT_TRUE(QFileInfo::exists(lock));

    QProcess second;
    second.setProcessEnvironment(ProgramEnvironment(runtime.path(), config.path()));
    second.start(MOSAK_APP_PATH, {});
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);

    first.kill();
    first.waitForFinished(10000);
}

} // namespace
} // namespace mosak
