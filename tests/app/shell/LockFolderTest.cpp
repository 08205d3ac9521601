// Where the single-copy lock lives: a folder of the user's own, never the
// working folder or a folder other users can write to.
#include "app/shell/LockFolder.h"
#include "app/shell/SingleInstanceGuard.h"
#include "tests/support/SharedGroup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace mosak {
namespace {

// Sets environment variables (nullopt: unset) and puts the old values back.
class Environment {
public:
    // The old value is recorded before the change, and nullopt keeps an unset variable apart from
    // one set to an empty value.
    void Set(const char* name, std::optional<QByteArray> value)
    {
        m_saved.push_back({ name,
            qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name))
                                            : std::nullopt });
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    // Goes backwards so that a variable set twice ends with its first value. If HOME was x and was
    // set to a and then b, the list holds x, a; undoing puts back a and then x.
    ~Environment()
    {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->second)
                qputenv(it->first, *it->second);
            else
                qunsetenv(it->first);
        }
    }

private:
    // The names are kept as bare pointers and must outlive this object, as string literals do.
    std::vector<std::pair<const char*, std::optional<QByteArray>>> m_saved;
};

// Works from another folder for the length of a test.
class WorkingFolder {
public:
    // The old folder is read in the initializer, before the body changes it.
    explicit WorkingFolder(const QString& folder)
        : m_old(QDir::currentPath())
    {
        QDir::setCurrent(folder);
    }
    ~WorkingFolder() { QDir::setCurrent(m_old); }

private:
    QString m_old;
};

// The mask drops the file type and keeps the permission, set-id and sticky bits: a folder with
// st_mode 040700 gives 0700. If stat fails, the test is marked as failed and 0 is returned.
mode_t ModeOf(const QString& path)
{
    struct stat info { };
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return info.st_mode & 07777;
}

// chmod is not subject to the umask, so the folder gets exactly this mode. A failed ASSERT leaves
// only this helper; the calling test runs on.
void SetMode(const QString& path, mode_t mode)
{
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

TEST(LockFolder, ChosenFromTheEnvironment)
{
    struct Case {
        const char* runtime;
        const char* cache;
        const char* home;
        const char* folder;
    };
    // An absolute runtime folder is taken as it is, an absolute cache folder gets "mosak" added,
    // and the home folder gets ".cache/mosak".
    const Case cases[] = {
        { "/run/user/1000", "/home/ann/.cache", "/home/ann", "/run/user/1000" },
        { "", "/home/ann/cache", "/home/ann", "/home/ann/cache/mosak" },
        { "", "", "/home/ann", "/home/ann/.cache/mosak" },
        // Relative paths would lead into the working folder; they are passed over.
        { "run", "", "/home/ann", "/home/ann/.cache/mosak" },
        { "", "cache", "/home/ann", "/home/ann/.cache/mosak" },
        { "", "", "", "" },
        { "run", "cache", "home", "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(LockFolderFor(c.runtime, c.cache, c.home), QString(c.folder))
            << c.runtime << " | " << c.cache << " | " << c.home;
}

TEST(LockFolder, FallbackIsMadePrivateAndIsNotTheWorkingFolder)
{
    QTemporaryDir home;
    QTemporaryDir work;
    ASSERT_TRUE(home.isValid() && work.isValid());
    // Declared after the temporary folders and so destroyed before them: the process leaves the
    // work folder before that is removed.
    const WorkingFolder inWork(work.path());
    // The home folder outlives the rounds, so the first round makes the lock folder and the second
    // finds it there, still with mode 0700.
    for (const char* runtime : { "", "run" }) {
        Environment environment;
        environment.Set("XDG_RUNTIME_DIR", QByteArray(runtime));
        environment.Set("XDG_CACHE_HOME", std::nullopt);
        environment.Set("HOME", QFile::encodeName(home.path()));

        const QString folder = DefaultLockFolder();
        EXPECT_EQ(folder, QDir(home.path()).filePath(".cache/mosak")) << runtime;
        EXPECT_EQ(ModeOf(folder), 0700u);
        EXPECT_EQ(PrivateFolderProblem(folder), QString());

        SingleInstanceGuard guard(folder);
        EXPECT_TRUE(guard.TryAcquire());
        EXPECT_TRUE(guard.Held());
        EXPECT_TRUE(QFileInfo::exists(guard.LockPath()));
        // Checked while the lock is held, when its file exists. The relative "run" would have led
        // here.
        EXPECT_TRUE(QDir(work.path()).isEmpty()) << "something landed in the working folder";
    }
}

TEST(LockFolder, MadeWithModeSevenHundredEvenUnderAStrictUmask)
{
    QTemporaryDir parent;
    ASSERT_TRUE(parent.isValid());
    const QString folder = QDir(parent.path()).filePath("cache/deeper/mosak");
    // Under this umask a folder requested with 0700 comes out as 0500. Its owner could not write
    // to it, and an ordinary user could not make the next level inside it. The umask belongs to
    // the whole process, so it is put back right after the call.
    const mode_t old = ::umask(0277);
    MakePrivateFolder(folder);
    ::umask(old);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(ModeOf(folder), 0700u);
}

TEST(LockFolder, ExistingFolderIsLeftAsItIs)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Differs from the 0700 that a new folder gets, so a change of mode would show.
    SetMode(folder.path(), 0755);
    MakePrivateFolder(folder.path());
    EXPECT_EQ(ModeOf(folder.path()), 0755u);
}

TEST(LockFolder, OnlyTheUsersOwnUnsharedFolderHoldsTheLock)
{
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    const QDir dir(base.path());
    struct Case {
        const char* name;
        mode_t mode;
        bool usable;
    };
    // A write bit for the group or for others rules a folder out, while read bits do not: 0755 has
    // no such write bit, 0770 and 0777 do. The sticky bit in 01777 does not make up for it.
    const Case cases[] = {
        { "private", 0700, true },
        { "readable", 0755, true },
        { "shared", 0777, false },
        { "group", 0770, false },
        { "sticky", 01777, false },
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(c.name);
        ASSERT_TRUE(dir.mkdir(c.name));
        SetMode(path, c.mode);
        // The inner call runs for every case, so the folder's group is dealt with before the case
        // is judged or left out.
        if (!testing::GroupWriteCaseApplies(c.mode, testing::GiveToNoOnesGroup(path.toStdString())))
            continue;
        EXPECT_EQ(PrivateFolderProblem(path).isEmpty(), c.usable) << c.name;

        SingleInstanceGuard guard(path);
        // TryAcquire gives true even where the folder is refused and no lock is taken. Held()
        // tells whether there is a lock, and Problem() says why not.
        EXPECT_TRUE(guard.TryAcquire()) << c.name;
        EXPECT_EQ(guard.Held(), c.usable) << c.name;
        EXPECT_EQ(guard.Problem().isEmpty(), c.usable) << c.name;
        EXPECT_EQ(QFileInfo::exists(guard.LockPath()), c.usable) << c.name;
    }

    QFile file(dir.filePath("file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    for (const QString& path :
        { dir.filePath("file"), dir.filePath("missing"), QString("relative"), QString() })
        EXPECT_FALSE(PrivateFolderProblem(path).isEmpty()) << path.toStdString();
}

TEST(LockFolder, AnotherUsersFolderIsRefused)
{
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    QString foreign = "/";
    // Handing a folder to another user takes root's rights, so only root makes one here.
    if (::geteuid() == 0) {
        // Root owns "/"; a folder handed to the unprivileged "nobody" stands in.
        foreign = QDir(base.path()).filePath("foreign");
        ASSERT_TRUE(QDir().mkdir(foreign));
        SetMode(foreign, 0700);
        ASSERT_EQ(::chown(QFile::encodeName(foreign).constData(), 65534, 65534), 0);
    }
    // The exact text shows that the owner is the ground for the refusal. The folder made above has
    // mode 0700, which would pass if it were the user's own.
    EXPECT_EQ(
        PrivateFolderProblem(foreign), "the lock folder " + foreign + " belongs to another user");
    SingleInstanceGuard guard(foreign);
    EXPECT_TRUE(guard.TryAcquire());
    EXPECT_FALSE(guard.Held());
}

} // namespace
} // namespace mosak
