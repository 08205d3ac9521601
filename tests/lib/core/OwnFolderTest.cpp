// The one check of every folder that holds the program's own files, and the
// taking over of a name of ours that something other than our file holds.
#include "lib/core/OwnFolder.h"

#include "tests/support/SharedGroup.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace mosak {
namespace {

namespace fs = std::filesystem;

// The mask keeps the set-id and sticky bits beside the nine permission bits, so a comparison with
// 0700 also fails when one of those is set. A failed stat is recorded and yields 0 from the zeroed
// struct.
mode_t ModeOf(const fs::path& path)
{
    struct stat info { };
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// A file that cannot be opened reads as an empty string, so a missing one shows up as a mismatch
// with the expected text.
std::string Contents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), {} };
}

// A socket bound at path, as a running or dead program leaves one.
void BindSocket(const fs::path& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // sun_path is a fixed array and strcpy does not check its size. The strict less-than leaves
    // room for the closing zero byte.
    ASSERT_LT(path.string().size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, path.c_str());
    // bind creates the name in the file system, and closing the descriptor does not remove it, so
    // the socket stays at path for the code under test to find.
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

TEST(OwnFolder, OnlyTheUsersFolderThatNoOtherAccountMayWriteIsOwn)
{
    testing::TempFolder base;
    const uid_t me = ProcessUser();
    struct Case {
        const char* name;
        mode_t mode;
        const char* problem; // after "the backup folder PATH"; empty: usable
    };
    const Case cases[] = {
        { "private", 0700, "" },
        { "readable", 0755, "" },
        { "group-writable", 0770, " can be written by other users" },
        { "group-write-only", 0720, " can be written by other users" },
        { "others-writable", 0703, " can be written by other users" },
        { "shared", 0777, " can be written by other users" },
        { "sticky", 01777, " can be written by other users" },
    };
    for (const Case& c : cases) {
        const fs::path folder = base.Path() / c.name;
        fs::create_directory(folder);
        // create_directory is subject to the umask: under 022 the "shared" folder would come out
        // as 0755 and count as usable. chmod sets the exact mode of the case.
        ASSERT_EQ(::chmod(folder.c_str(), c.mode), 0);
        if (!testing::GroupWriteCaseApplies(c.mode, testing::GiveToNoOnesGroup(folder)))
            continue;
        // An empty problem means the folder is usable, and then the whole expected text is empty
        // too, not just its ending.
        const std::string expected
            = *c.problem ? "the backup folder " + folder.string() + c.problem : "";
        EXPECT_EQ(OwnFolderProblem(folder.string(), "backup folder", me), expected) << c.name;
    }
    // Root's group is root's private group (named after it, its primary
    // group, no other members), so a folder that only it may write is own.
    if (::geteuid() == 0) {
        const fs::path grouped = base.Path() / "private-group";
        fs::create_directory(grouped);
        ASSERT_EQ(::chown(grouped.c_str(), 0, 0), 0);
        // The same mode as the refused "group-writable" case above, so only the group can make the
        // difference.
        ASSERT_EQ(::chmod(grouped.c_str(), 0770), 0);
        EXPECT_EQ(OwnFolderProblem(grouped.string(), "backup folder", 0), "");
    }
    // The owner counts, not who runs the test: the same folder is refused
    // to any other account.
    const fs::path mine = base.Path() / "private";
    // User ids are plain numbers, so me + 1 needs no real account. The folder has mode 0700 from
    // the loop, which leaves the owner as the only ground for refusal.
    EXPECT_EQ(OwnFolderProblem(mine.string(), "lock folder", me + 1),
        "the lock folder " + mine.string() + " belongs to another user");
    // A link of the user's to an own folder leads to it; another account's
    // link does not, wherever it leads.
    const fs::path link = base.Path() / "link";
    fs::create_directory_symlink(mine, link);
    EXPECT_EQ(OwnFolderProblem(link.string(), "lock folder", me), "");
    // Only root can give a link away.
    if (::geteuid() == 0) {
        // lchown changes the link itself. chown would follow it and give away the folder it leads
        // to, and the link would still be the user's. A group of -1 leaves the group as it is.
        ASSERT_EQ(::lchown(link.c_str(), me + 1, static_cast<gid_t>(-1)), 0);
        EXPECT_EQ(OwnFolderProblem(link.string(), "lock folder", me),
            "the lock folder " + link.string() + " is a link of another user");
    }

    // The temporary stream is closed at the end of the statement, so the file is on disk before
    // the checks run.
    std::ofstream(base.Path() / "file") << "x";
    const std::pair<std::string, std::string> refused[] = {
        { (base.Path() / "file").string(), " is not a folder" },
        { (base.Path() / "missing").string(), " does not exist" },
        { "relative/folder", " is not an absolute path" },
    };
    for (const auto& [path, problem] : refused)
        EXPECT_EQ(
            OwnFolderProblem(path, "settings folder", me), "the settings folder " + path + problem);
    // With no path to name, the message takes another form than the refusals above.
    EXPECT_EQ(OwnFolderProblem("", "settings folder", me), "there is no settings folder");
}

TEST(OwnFolder, MissingFoldersAreMadeOwnerOnlyWhateverTheUmask)
{
    testing::TempFolder base;
    // Three levels are missing below the temporary folder, so the call has to make the parents as
    // well as the last folder.
    const fs::path folder = base.Path() / "state" / "mosak" / "backups";
    // The mask 0 takes nothing away, 0077 takes the rights of group and others, and 0277 the
    // owner's write right too: 0700 would become 0500, in which an ordinary user could not make
    // the next level. The result must be 0700 under each.
    for (const mode_t mask : { mode_t(0), mode_t(0077), mode_t(0277) }) {
        // Without this the second and third masks would meet the folders of the first round, and
        // nothing would be created under them.
        fs::remove_all(base.Path() / "state");
        // The umask belongs to the whole process, so it is put back right after the call, before a
        // check can fail or another file is made.
        const mode_t old = ::umask(mask);
        const std::string problem = MakeOwnFolder(folder.string(), "backup folder", ProcessUser());
        ::umask(old);
        EXPECT_EQ(problem, "") << mask;
        for (const fs::path& made :
            { folder, folder.parent_path(), folder.parent_path().parent_path() })
            EXPECT_EQ(ModeOf(made), 0700u) << made << " under umask " << mask;
    }
}

TEST(OwnFolder, AFolderThatIsThereIsJudgedNotChanged)
{
    testing::TempFolder base;
    const fs::path shared = base.Path() / "shared";
    fs::create_directory(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 0777), 0);
    // The parent is open to everyone, yet the folder below it is made and accepted: the answer
    // concerns the named folder and not the one above it.
    EXPECT_EQ(MakeOwnFolder((shared / "below").string(), "backup folder", ProcessUser()), "");
    EXPECT_EQ(MakeOwnFolder(shared.string(), "backup folder", ProcessUser()),
        "the backup folder " + shared.string() + " can be written by other users");
    // The refusal must not have tightened the folder's mode on the way.
    EXPECT_EQ(ModeOf(shared), 0777u);
    // Made by someone else first: refused.
    EXPECT_EQ(MakeOwnFolder(shared.string(), "backup folder", ProcessUser() + 1),
        "the backup folder " + shared.string() + " belongs to another user");
}

TEST(OwnFolder, WhateverIsNotOurFileIsTakenAwayFromOurName)
{
    testing::TempFolder base;
    // Target of the "link to a file" case. Its text is compared after the loop, to show that the
    // link was removed and not what it led to.
    const fs::path victim = base.Path() / "victim";
    std::ofstream(victim) << "someone's file";
    struct Case {
        const char* kind;
        std::function<void(const fs::path&)> plant;
        const char* notice; // after "the lock file PATH was "
    };
    const Case cases[] = {
        { "empty folder", [](const fs::path& at) { fs::create_directory(at); },
            "a folder; it was removed" },
        { "named pipe", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); },
            "a named pipe; it was removed" },
        { "socket", BindSocket, "a socket; it was removed" },
        { "link to a file", [&](const fs::path& at) { fs::create_symlink(victim, at); },
            "a link; it was removed" },
        { "link to nothing",
            [&](const fs::path& at) { fs::create_symlink(base.Path() / "none", at); },
            "a link; it was removed" },
        { "link to a folder",
            [&](const fs::path& at) { fs::create_directory_symlink(base.Path(), at); },
            "a link; it was removed" },
    };
    // Every case plants at the same name, so each one relies on the name having been cleared by
    // the case before.
    for (const Case& c : cases) {
        const fs::path name = base.Path() / "Mosak2002.lock";
        c.plant(name);
        const NameTakeOver takeOver = TakeOverOwnName(name.string(), "lock file");
        EXPECT_TRUE(takeOver.Clear) << c.kind;
        EXPECT_EQ(takeOver.Notice, "the lock file " + name.string() + " was " + c.notice) << c.kind;
        // symlink_status looks at the link itself. A plain exists follows it and would report the
        // "link to nothing" as absent even if it were still there.
        EXPECT_FALSE(fs::exists(fs::symlink_status(name))) << c.kind;
    }
    EXPECT_EQ(Contents(victim), "someone's file");
    // The "link to a folder" case pointed here, so a removal that followed the link would have hit
    // this folder.
    EXPECT_TRUE(fs::is_directory(base.Path()));

    // Nothing there, or our own file: nothing to say, nothing touched.
    const fs::path name = base.Path() / "Mosak2002.lock";
    EXPECT_TRUE(TakeOverOwnName(name.string(), "lock file").Clear);
    EXPECT_EQ(TakeOverOwnName(name.string(), "lock file").Notice, "");
    std::ofstream(name) << "1234\n";
    const NameTakeOver file = TakeOverOwnName(name.string(), "lock file");
    EXPECT_TRUE(file.Clear);
    EXPECT_EQ(file.Notice, "");
    EXPECT_EQ(Contents(name), "1234\n");
}

TEST(OwnFolder, AFolderThatHoldsSomethingIsMovedAsideWhole)
{
    testing::TempFolder base;
    const fs::path name = base.Path() / "Mosak2002.lock";
    // The inner file makes the folder non-empty. An empty one is removed, as in the test above,
    // but here that would lose the user's data.
    fs::create_directories(name / "inner");
    std::ofstream(name / "inner" / "notes.txt") << "kept";
    const NameTakeOver takeOver = TakeOverOwnName(name.string(), "lock file");
    ASSERT_TRUE(takeOver.Clear) << takeOver.Notice;
    EXPECT_FALSE(fs::exists(fs::symlink_status(name)));
    const std::string prefix = "the lock file " + name.string() + " was a folder; it was moved to ";
    // This has to stop the test on a mismatch, because the substr below throws when the notice is
    // shorter than the prefix.
    ASSERT_EQ(takeOver.Notice.substr(0, prefix.size()), prefix);
    // The new name is not fixed in advance; the notice is where the test, like the user, learns
    // it.
    const fs::path aside = takeOver.Notice.substr(prefix.size());
    EXPECT_EQ(aside.parent_path(), base.Path());
    EXPECT_EQ(Contents(aside / "inner" / "notes.txt"), "kept");
}

} // namespace
} // namespace mosak
