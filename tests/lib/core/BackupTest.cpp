/*
 * Makes real backups in temporary folders and checks their bytes, names, permissions and pruning,
 * and what is left after a stop, a refusal or a failure. The first tests call the naming functions
 * alone. BackupTest then supplies a source descriptor, a backup folder and one fixed time, so that
 * expected names can be written out in full. OpenFileBackupTest adds a Workspace on top and goes
 * through BackUpOpenFile, which remembers in that workspace the files already backed up. Tests
 * that plant files do so before the backup call, because a successful backup also clears old
 * partial copies and prunes.
 */
#include "lib/core/Backup.h"

#include "lib/core/FileAccess.h"
#include "lib/core/Workspace.h"
#include "tests/support/ScriptedProgress.h"
#include "tests/support/SharedGroup.h"
#include "tests/support/TempBackupFolder.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace mosak {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using testing::ScopedEnvironment;

std::tm Time(int year, int month, int day, int hour, int minute, int second)
{
    // The fields not set below start at zero. Years count from 1900 and months from 0, so December
    // 2026 is stored as 126 and 11.
    std::tm when {};
    when.tm_year = year - 1900;
    when.tm_mon = month - 1;
    when.tm_mday = day;
    when.tm_hour = hour;
    when.tm_min = minute;
    when.tm_sec = second;
    return when;
}
// A time, and one with every field below ten.
const std::tm kEvening = Time(2026, 12, 18, 21, 39, 44);
const std::tm kMorning = Time(2027, 1, 5, 3, 4, 5);

struct NameCase {
    const char* File;
    std::tm When;
    // The place among backups of the same second. 1 adds nothing to the name; from 2 on it follows
    // the time, as in "-2".
    int Number;
    const char* Backup;
};

TEST(BackupName, IsTheNameTheLocalTimeAndTheExtension)
{
    // The time goes in before the last dot, so "archive.tar.gz" keeps ".tar" in front of it. A dot
    // that begins the name starts no extension (".hidden"), and a dot at the very end counts as
    // one ("trailing."). Single-digit fields are filled up with zeros, which keeps every stamp in
    // this table 15 characters long.
    const NameCase cases[] = {
        { "game.gb", kEvening, 1, "game.20261218-213944.gb" },
        { "game.gb", kMorning, 1, "game.20270105-030405.gb" },
        { "README", kEvening, 1, "README.20261218-213944" },
        { "game.v1.2.gb", kEvening, 1, "game.v1.2.20261218-213944.gb" },
        { "archive.tar.gz", kEvening, 1, "archive.tar.20261218-213944.gz" },
        { ".hidden", kEvening, 1, ".hidden.20261218-213944" },
        { ".hidden.sms", kEvening, 1, ".hidden.20261218-213944.sms" },
        { "trailing.", kEvening, 1, "trailing.20261218-213944." },
        { "game.gb", kEvening, 2, "game.20261218-213944-2.gb" },
        { "README", kEvening, 12, "README.20261218-213944-12" },
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(BackupName(c.File, c.When, c.Number), c.Backup) << c.File;
        // Every name given is recognised again as that file's, in its place.
        const std::optional<BackupStamp> stamp = BackupStampOf(c.File, c.Backup);
        // The stamp is read on the next line, and an empty optional must not be.
        ASSERT_TRUE(stamp) << c.Backup;
        EXPECT_EQ(stamp->Number, c.Number) << c.Backup;
    }
}

TEST(BackupStampOf, MatchesOnlyTheExactPatternOfThatFileName)
{
    // Between name and extension there must be eight digits, a hyphen and six digits, then nothing
    // or a number from 2 up without leading zeros. "-1" and "-02" are turned down because
    // BackupName does not write them. Pruning deletes by this match, so a looser pattern would
    // cost the user other files.
    const std::pair<const char*, const char*> others[] = {
        { "game.gb", "game.20261218-213944.gbc" },
        { "game.gb", "game2.20261218-213944.gb" },
        { "game.gb", "agame.20261218-213944.gb" },
        { "game.gbc", "game.20261218-213944.gb" },
        { "game2.gb", "game.20261218-213944.gb" },
        { "game.gb", "game.gb" },
        { "game.gb", "game.20261218-21394.gb" },
        { "game.gb", "game.20261218-2139444.gb" },
        { "game.gb", "game.20261218_213944.gb" },
        { "game.gb", "game.2026121x-213944.gb" },
        { "game.gb", "game.20261218-213944-1.gb" },
        { "game.gb", "game.20261218-213944-02.gb" },
        { "game.gb", "game.20261218-213944-.gb" },
        { "game.gb", "game.20261218-213944-2x.gb" },
        { "game.gb", "game.20261218-213944.gb.partial" },
        { "game.gb", ".partial-backup-a1B2c3" },
        { "README", "README.20261218-213944.txt" },
        { "README", "README.txt.20261218-213944" },
        // The backup of a file whose own name looks like a backup's.
        { "game.gb", "game.20261218-213944.20261218-213950.gb" },
    };
    for (const auto& [file, candidate] : others)
        EXPECT_FALSE(BackupStampOf(file, candidate)) << file << " / " << candidate;
    EXPECT_EQ(BackupStampOf("game.gb", "game.20261218-213944-37.gb"),
        (BackupStamp { "20261218-213944", 37 }));
}

// The time can be compared as text because its digits have fixed places. The number must be
// compared as a number: as text, "10" would come before "9".
TEST(BackupStamp, OrdersByTimeThenByNumber)
{
    EXPECT_LT((BackupStamp { "20261218-213944", 1 }), (BackupStamp { "20261218-213944", 2 }));
    EXPECT_LT((BackupStamp { "20261218-213944", 9 }), (BackupStamp { "20261218-213944", 10 }));
    EXPECT_LT((BackupStamp { "20261218-213944", 10 }), (BackupStamp { "20261218-213945", 1 }));
    EXPECT_LT((BackupStamp { "20261231-235959", 3 }), (BackupStamp { "20270101-000000", 1 }));
}

TEST(BackupFolder, FollowsXdgStateHomeWhenItIsAbsolute)
{
    // Gives HOME a known value, so that the fallback path can be spelled out in the table.
    ScopedEnvironment home("HOME", "/home/someone");
    // An unset variable, an empty one and a relative path all lead to the same fallback under
    // HOME; nullopt stands for unset.
    const std::pair<std::optional<std::string>, std::string> cases[] = {
        { "/var/state", "/var/state/mosak/backups" },
        { std::nullopt, "/home/someone/.local/state/mosak/backups" },
        { "", "/home/someone/.local/state/mosak/backups" },
        { "relative/state", "/home/someone/.local/state/mosak/backups" },
    };
    for (const auto& [state, folder] : cases) {
        ScopedEnvironment variable("XDG_STATE_HOME", state);
        EXPECT_EQ(BackupFolder(), folder) << state.value_or("(unset)");
    }
}

std::time_t LocalTime(std::tm when)
{
    // -1 lets mktime work out whether summer time applies; the zero left by Time() would claim
    // that it does not. The argument is a copy because mktime also rewrites the fields it is
    // given.
    when.tm_isdst = -1;
    return std::mktime(&when);
}

// Holds at most one source descriptor at a time, together with the folders for the source files
// and for the backups.
class BackupTest : public ::testing::Test {
protected:
    ~BackupTest() override
    {
        if (m_source >= 0)
            ::close(m_source);
    }

    // The file under name, open for reading as the backup reads it.
    int Source(const std::string& name, const Bytes& bytes)
    {
        const std::string path = m_files.File(name);
        // The stream is a temporary that closes at the end of this statement, so all bytes are in
        // the file before it is opened for reading below.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
        // A descriptor returned by an earlier call is closed here, so a test must not use it after
        // calling Source again.
        if (m_source >= 0)
            ::close(m_source);
        m_source = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        // Only an expectation: the assertions that return early need a function returning void.
        EXPECT_GE(m_source, 0);
        return m_source;
    }

    std::string Folder() const { return m_backups.Folder().string(); }

    // An empty file of that name in the backup folder.
    void Put(const std::string& name)
    {
        // Does nothing when the folder is there already, so Put can be called before or after the
        // first backup.
        fs::create_directories(m_backups.Folder());
        std::ofstream(m_backups.Folder() / name) << name;
    }

    static Bytes Pattern(size_t size)
    {
        Bytes bytes(size);
        // Without the second term all 4 KiB blocks would be alike, since i * 131 repeats every 256
        // bytes. With it byte 0 is 0 and byte 4096 is 1, so a block that takes its neighbour's
        // place shows up in the comparison.
        for (size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<uint8_t>((i * 131 + i / 4096) & 255);
        return bytes;
    }

    testing::TempFolder m_files;
    testing::TempBackupFolder m_backups;
    // Used in place of the current time, so names hold 20261218-213944 in whatever time zone the
    // tests run.
    const std::time_t m_when = LocalTime(kEvening);
    // -1 means that nothing is open; the destructor and Source both go by it.
    int m_source = -1;
};

// The copy must equal the file by every way: past the copy buffer (1 MiB)
// with a ragged end, and empty.
TEST_F(BackupTest, TheCopyEqualsTheFileByEveryWay)
{
    for (const CopyWay way : { CopyWay::Clone, CopyWay::CopyRange, CopyWay::ReadWrite }) {
        // 3 MiB + 17 bytes takes three full buffers and a short last one. A size of 0 gives the
        // copy loop nothing to do, and a backup must still appear.
        for (const size_t size : { size_t(3 << 20) + 17, size_t(0) }) {
            SCOPED_TRACE(::testing::Message() << "way " << int(way) << ", " << size << " bytes");
            const Bytes bytes = Pattern(size);
            const int source = Source("game.gb", bytes);
            // Moves the read position off the start. The backup must still hold byte 0 onwards,
            // and the position must still be 5 afterwards, because the descriptor belongs to the
            // caller.
            ASSERT_EQ(::lseek(source, 5, SEEK_SET), 5);
            const BackupResult result = BackUpFile(source, "game.gb", Folder(), m_when, way);
            ASSERT_TRUE(result) << result.Reason;
            // A way the file system lacks gives way to a slower one, never a faster.
            EXPECT_GE(int(result.Way), int(way));
            // Checks that the backup sits directly in the folder asked for.
            EXPECT_EQ(fs::path(result.Path).parent_path(), m_backups.Folder());
            EXPECT_EQ(m_backups.Contents(fs::path(result.Path).filename()), bytes);
            EXPECT_EQ(::lseek(source, 0, SEEK_CUR), 5);
            fs::remove(result.Path);
        }
    }
}

// The copy reports how far it got, from 0 to the file's length; stopped at
// any report it leaves no backup and no partial copy behind.
TEST_F(BackupTest, AStoppedBackupLeavesNothingBehind)
{
    const size_t size = (size_t(1) << 25) + (size_t(3) << 20) + 5; // more than one step a way
    const Bytes bytes = Pattern(size);
    for (const CopyWay way : { CopyWay::CopyRange, CopyWay::ReadWrite }) {
        SCOPED_TRACE(::testing::Message() << "way " << int(way));
        testing::ScriptedProgress watched;
        const BackupResult whole = BackUpFile(
            Source("game.gb", bytes), "game.gb", Folder(), m_when, way, ProcessUser(), watched);
        ASSERT_TRUE(whole) << whole.Reason;
        // At least the start, one point on the way and the end; with fewer, a stop in the middle
        // could not be tested.
        ASSERT_GE(watched.Reports.size(), 3u);
        EXPECT_EQ(watched.Reports.front(), std::make_pair(int64_t(0), int64_t(size)));
        EXPECT_EQ(watched.Reports.back(), std::make_pair(int64_t(size), int64_t(size)));
        // Strictly rising, so no position is reported twice and a progress display does not go
        // back.
        for (size_t i = 1; i < watched.Reports.size(); ++i)
            EXPECT_GT(watched.Reports[i].first, watched.Reports[i - 1].first);
        fs::remove(whole.Path);

        // 0 stops at the first report, before any byte is copied; 1 lets that one pass and stops
        // at the second, with part of the copy written.
        for (int goOnFor : { 0, 1 }) {
            testing::ScriptedProgress stopping(goOnFor);
            const BackupResult stopped = BackUpFile(Source("game.gb", bytes), "game.gb", Folder(),
                m_when, way, ProcessUser(), stopping);
            EXPECT_FALSE(stopped) << goOnFor;
            // Tells a stop the user asked for from a failure, as both results convert to false.
            EXPECT_TRUE(stopped.Cancelled) << goOnFor;
            EXPECT_EQ(stopped.Reason, kBackupStopped);
            // One report more than were let pass: after the answer to stop, the copy does not ask
            // again.
            EXPECT_EQ(stopping.Reports.size(), size_t(goOnFor + 1));
            // Names() lists the hidden partial copies too, so an empty list rules them out as
            // well.
            EXPECT_EQ(m_backups.Names(), std::vector<std::string> {}) << goOnFor;
        }
    }
}

TEST_F(BackupTest, TheFolderIsMadeOwnerOnlyWithTheFoldersAboveIt)
{
    // Makes sure the backup call creates both folders itself; otherwise the permissions below
    // would be those of a folder made elsewhere.
    ASSERT_FALSE(fs::exists(m_backups.Folder().parent_path()));
    const BackupResult result
        = BackUpFile(Source("game.gb", Pattern(100)), "game.gb", Folder(), m_when);
    ASSERT_TRUE(result) << result.Reason;
    EXPECT_EQ(m_backups.Names(), std::vector<std::string> { "game.20261218-213944.gb" });
    for (const fs::path& made : { m_backups.Folder(), m_backups.Folder().parent_path() })
        EXPECT_EQ(fs::status(made).permissions(), fs::perms::owner_all) << made;
    // The copy of a user's file is no more readable than the folder.
    EXPECT_EQ(
        fs::status(result.Path).permissions() & (fs::perms::group_all | fs::perms::others_all),
        fs::perms::none);
}

TEST_F(BackupTest, BackupsWithinOneSecondAreAllKept)
{
    // Three different contents, so that a backup overwriting an earlier one would show up as wrong
    // bytes and not just as a missing name.
    const Bytes first = Pattern(64);
    const Bytes second(64, 0xAA);
    const Bytes third(10, 0x55);
    ASSERT_TRUE(BackUpFile(Source("game.gb", first), "game.gb", Folder(), m_when));
    ASSERT_TRUE(BackUpFile(Source("game.gb", second), "game.gb", Folder(), m_when));
    const BackupResult result = BackUpFile(Source("game.gb", third), "game.gb", Folder(), m_when);
    ASSERT_TRUE(result);
    EXPECT_EQ(fs::path(result.Path).filename(), "game.20261218-213944-3.gb");
    // The numbered names come first in the sorted list because '-' sorts before '.'.
    EXPECT_EQ(m_backups.Names(),
        (std::vector<std::string> {
            "game.20261218-213944-2.gb", "game.20261218-213944-3.gb", "game.20261218-213944.gb" }));
    EXPECT_EQ(m_backups.Contents("game.20261218-213944.gb"), first);
    EXPECT_EQ(m_backups.Contents("game.20261218-213944-2.gb"), second);
    EXPECT_EQ(m_backups.Contents("game.20261218-213944-3.gb"), third);
}

TEST_F(BackupTest, AFolderThatCannotBeMadeFailsAndLeavesNothing)
{
    // A file where a folder on the way should be: no one can make a folder
    // below it, not even root.
    std::ofstream(m_backups.StateHome() / "mosak") << "in the way";
    const BackupResult result
        = BackUpFile(Source("game.gb", Pattern(100)), "game.gb", Folder(), m_when);
    EXPECT_FALSE(result);
    EXPECT_TRUE(result.Path.empty());
    // ENOTDIR is what the system reports when a part of a path is a file, and its text must reach
    // the user.
    EXPECT_EQ(result.Reason,
        "The backup folder " + Folder() + " could not be made: " + std::strerror(ENOTDIR) + ".");
    // Walks the whole state folder, since the backup folder itself does not exist here and
    // something could have been left further up.
    std::vector<std::string> left;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(m_backups.StateHome()))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string> { "mosak" });
}

TEST_F(BackupTest, ABackupFolderThatIsAFileIsRefused)
{
    // Makes only the folder above, so that the file written next can take the backup folder's own
    // name.
    fs::create_directories(m_backups.Folder().parent_path());
    std::ofstream(m_backups.Folder()) << "not a folder";
    const BackupResult result
        = BackUpFile(Source("game.gb", Pattern(100)), "game.gb", Folder(), m_when);
    EXPECT_FALSE(result);
    EXPECT_EQ(result.Reason, "The backup folder " + Folder() + " is not a folder.");
}

TEST_F(BackupTest, OnlyARegularFileIsCopied)
{
    // A device opens for reading like a file, so the refusal has to come from looking at what the
    // descriptor is.
    const int device = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(device, 0);
    const BackupResult result = BackUpFile(device, "game.gb", Folder(), m_when);
    ::close(device);
    EXPECT_FALSE(result);
    EXPECT_EQ(result.Reason, "It is not a file.");
    EXPECT_TRUE(m_backups.Names().empty());
}

TEST_F(BackupTest, PartialCopiesOfKilledBackupsAreRemoved)
{
    // One left long ago, one of a backup that may still be running, and
    // old files that only look like partial copies.
    const std::vector<std::string> kept
        = { ".partial-backup-Yo8ng1", ".partial-backup-Ab12C", "x.partial-backup-Ab12Cd" };
    for (const std::string& name : kept)
        Put(name);
    // The one entry that must go: it has the prefix at its start, exactly six characters after it,
    // an old time, and it is a regular file. Each of the others misses one of these: "Yo8ng1" is
    // new, "Ab12C" has five characters, and "x" stands before the third one's prefix.
    Put(".partial-backup-Ab12Cd");
    const auto hourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const char* name :
        { ".partial-backup-Ab12Cd", ".partial-backup-Ab12C", "x.partial-backup-Ab12Cd" })
        fs::last_write_time(m_backups.Folder() / name, hourAgo);
    // Has the right name and age but is a folder, so it must stay. Its time is set on its own
    // because Put makes only files.
    fs::create_directory(m_backups.Folder() / ".partial-backup-Fo1der");
    fs::last_write_time(m_backups.Folder() / ".partial-backup-Fo1der", hourAgo);

    ASSERT_TRUE(BackUpFile(Source("game.gb", Pattern(10)), "game.gb", Folder(), m_when));
    std::vector<std::string> expected = kept;
    expected.push_back(".partial-backup-Fo1der");
    expected.push_back("game.20261218-213944.gb");
    // Names() gives its list in sorted order, and the expected list has to match it.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(m_backups.Names(), expected);
}

TEST_F(BackupTest, PruningKeepsTheNewestTenOfThatNameOnly)
{
    // Eleven of game.gb, from 21:39:40 on, two of them within one second.
    for (int second = 40; second < 49; ++second)
        Put("game.20261218-2139" + std::to_string(second) + ".gb");
    // With the nine from the loop and the next line this makes eleven, one more than are kept, so
    // exactly one has to go.
    Put("game.20261218-213949-2.gb");
    Put("game.20261218-213949-10.gb");
    // Older backups of other names, and files that are no backups.
    const std::vector<std::string> others
        = { "game.20261218-213900.gbc", "game2.20261218-213900.gb", "game.gb.20261218-213900",
              "game.20261218-213900.gb.txt", "notes.txt", ".partial-backup-Ab12Cd" };
    for (const std::string& other : others)
        Put(other);
    // A folder named as the oldest backup would be is no backup either.
    fs::create_directory(m_backups.Folder() / "game.20261218-213900.gb");

    // The result is the number of files removed, not the number left.
    EXPECT_EQ(PruneBackups(Folder(), "game.gb"), 1);
    const std::vector<std::string> names = m_backups.Names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "game.20261218-213940.gb"), 0);
    for (const char* kept : { "game.20261218-213941.gb", "game.20261218-213949-2.gb",
             "game.20261218-213949-10.gb", "game.20261218-213900.gb" })
        EXPECT_EQ(std::count(names.begin(), names.end(), kept), 1) << kept;
    for (const std::string& other : others)
        EXPECT_EQ(std::count(names.begin(), names.end(), other), 1) << other;
    // 10 backups kept, 6 files of other names and the folder: 17 entries.
    EXPECT_EQ(names.size(), 10 + others.size() + 1);
    // A second run finds ten and removes nothing, so pruning can be repeated freely.
    EXPECT_EQ(PruneBackups(Folder(), "game.gb"), 0);
}

TEST_F(BackupTest, ANewBackupPrunesTheOldestOfItsName)
{
    // Ten backups, from 21:39:30 to 21:39:39. The new one makes eleven, and pruning inside
    // BackUpFile brings them back to ten.
    for (int second = 30; second < 40; ++second)
        Put("game.20261218-2139" + std::to_string(second) + ".gb");
    Put("game2.20261218-213930.gb");
    const BackupResult result
        = BackUpFile(Source("game.gb", Pattern(100)), "game.gb", Folder(), m_when);
    ASSERT_TRUE(result);
    const std::vector<std::string> names = m_backups.Names();
    // Ten backups of game.gb and the one of game2.gb, which does not count against them.
    EXPECT_EQ(names.size(), 11u);
    EXPECT_EQ(std::count(names.begin(), names.end(), "game.20261218-213930.gb"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "game.20261218-213944.gb"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "game2.20261218-213930.gb"), 1);
}

// Sets a file's modification time to now + seconds.
void SetModified(const fs::path& path, std::time_t seconds)
{
    const timespec when { std::time(nullptr) + seconds, 0 };
    // utimensat takes the access time first and the modification time second; both get the same
    // value here.
    const timespec times[2] = { when, when };
    // A failed assertion leaves only this helper and not the test that called it, which goes on
    // with the time unchanged.
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// Ten backups named after a later time and written later (a clock set back,
// the end of summer time, or files someone put there) must not push out the
// backup just made: the write it protects follows.
TEST_F(BackupTest, TheBackupJustMadeIsNeverPruned)
{
    for (int day = 1; day <= 10; ++day) {
        const std::string name
            = "game.203001" + std::string(day < 10 ? "0" : "") + std::to_string(day) + "-120000.gb";
        Put(name);
        // Day 1 is written one hour from now and day 10 ten hours from now. All ten are thus newer
        // than the backup about to be made, which would be the first to go by age alone.
        SetModified(m_backups.Folder() / name, 3600 * day);
    }
    const Bytes bytes = Pattern(100);
    const BackupResult result = BackUpFile(Source("game.gb", bytes), "game.gb", Folder(), m_when);
    ASSERT_TRUE(result) << result.Reason;
    EXPECT_EQ(m_backups.Contents(fs::path(result.Path).filename()), bytes);
    const std::vector<std::string> names = m_backups.Names();
    // Ten planted and one new make eleven, so one planted backup gives up its place.
    EXPECT_EQ(names.size(), size_t(kKeptBackups));
    // Of the planted ones, the one written first went.
    EXPECT_EQ(std::count(names.begin(), names.end(), "game.20300101-120000.gb"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "game.20300110-120000.gb"), 1);
}

TEST_F(BackupTest, PruningGoesByTheTimeEachBackupWasWrittenNotByItsName)
{
    // Named in one order, written in the other.
    const std::vector<std::string> names = { "game.20261218-213940.gb", "game.20261218-213941.gb",
        "game.20261218-213942.gb", "game.20261218-213943.gb", "game.20261218-213944.gb" };
    for (size_t k = 0; k < names.size(); ++k) {
        Put(names[k]);
        // The later the name, the older the file: names[0] is written now and names[4] 400 seconds
        // ago. Sorting by name would keep exactly the wrong ones.
        SetModified(m_backups.Folder() / names[k], -100 * static_cast<std::time_t>(k));
    }
    // Keeps the three written last, names[0] to names[2], though their names carry the earliest
    // times.
    EXPECT_EQ(PruneBackups(Folder(), "game.gb", 3), 2);
    EXPECT_EQ(m_backups.Names(), (std::vector<std::string> { names[0], names[1], names[2] }));
    // The spared one stays however old, and counts among those kept.
    SetModified(m_backups.Folder() / names[1], -10000);
    // The spared file fills one of the two places, which leaves one for the newest of the rest,
    // names[0]. So names[2] goes, although it was written long after names[1].
    EXPECT_EQ(PruneBackups(Folder(), "game.gb", 2, names[1]), 1);
    EXPECT_EQ(m_backups.Names(), (std::vector<std::string> { names[0], names[1] }));
}

TEST_F(BackupTest, ALinkAtABackupsNameIsNeverWrittenThrough)
{
    const std::string victim = m_files.File("victim.bin");
    std::ofstream(victim) << "someone's file";
    fs::create_directories(m_backups.Folder());
    // The link takes the name the backup would have had. Opening that name for writing in the
    // ordinary way would empty the file the link points to.
    fs::create_symlink(victim, m_backups.Folder() / "game.20261218-213944.gb");
    const Bytes bytes = Pattern(100);
    const BackupResult result = BackUpFile(Source("game.gb", bytes), "game.gb", Folder(), m_when);
    ASSERT_TRUE(result) << result.Reason;
    // A link counts as a name in use, so the backup moves on to number 2.
    EXPECT_EQ(fs::path(result.Path).filename(), "game.20261218-213944-2.gb");
    // symlink_status looks at the entry itself; status would follow a link and report on its
    // target.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(result.Path)));
    EXPECT_EQ(m_backups.Contents("game.20261218-213944-2.gb"), bytes);
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "someone's file");
}

TEST_F(BackupTest, AFolderThatIsNotTheUsersOwnIsRefused)
{
    const int source = Source("game.gb", Pattern(100));
    fs::create_directories(m_backups.Folder());
    const bool givenAway = testing::GiveToNoOnesGroup(Folder());
    // Writable by everyone, by the group, and by everyone with the sticky bit. The sticky bit
    // limits who may delete files but still lets others add them, so it is refused too.
    for (const mode_t mode : { mode_t(0777), mode_t(0770), mode_t(01777) }) {
        if (!testing::GroupWriteCaseApplies(mode, givenAway))
            continue;
        // chmod sets the mode exactly, whereas a mode given when the folder is made would be cut
        // down by the umask.
        ASSERT_EQ(::chmod(Folder().c_str(), mode), 0);
        const BackupResult result = BackUpFile(source, "game.gb", Folder(), m_when);
        EXPECT_FALSE(result) << std::oct << mode;
        EXPECT_EQ(
            result.Reason, "The backup folder " + Folder() + " can be written by other users.");
    }
    // Back to owner only, so that the refusal below comes from the owner check and not from the
    // mode.
    ASSERT_EQ(::chmod(Folder().c_str(), 0700), 0);
    const BackupResult foreign
        = BackUpFile(source, "game.gb", Folder(), m_when, CopyWay::Clone, ProcessUser() + 1);
    EXPECT_FALSE(foreign);
    EXPECT_EQ(foreign.Reason, "The backup folder " + Folder() + " belongs to another user.");
    // Every refusal above must come before a file is created, a partial copy included.
    EXPECT_TRUE(m_backups.Names().empty());
}

Bytes WholeFile(const std::string& path)
{
    // Sized first, as read fills only the room it is given. Holes read as zeros, so a sparse copy
    // and its original compare equal.
    Bytes bytes(fs::file_size(path));
    std::ifstream(path, std::ios::binary)
        .read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// 64 MiB with a few kibibytes of data at its start, in its middle and at its
// end: the copy holds the same bytes in about as few blocks.
TEST_F(BackupTest, TheHolesOfASparseFileStayHoles)
{
    const int64_t size = int64_t(64) << 20;
    const std::string path = m_files.File("sparse.gba");
    const int out = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(out, 0);
    const Bytes data = Pattern(3000);
    // The last write ends exactly at 64 MiB and so sets the file's length; the space between the
    // three is not written at all.
    for (const int64_t at : { int64_t(0), size / 2 + 123, size - 3000 })
        ASSERT_EQ(::pwrite(out, data.data(), data.size(), at), ssize_t(data.size()));
    ::close(out);
    struct stat original { };
    ASSERT_EQ(::stat(path.c_str(), &original), 0);
    // Without holes 64 MiB would take 131072 blocks of 512 bytes. If the file is not sparse to
    // begin with, the comparison below would prove nothing.
    ASSERT_LT(original.st_blocks, 1024) << "this file system keeps no holes";

    const Bytes expected = WholeFile(path);
    for (const CopyWay way : { CopyWay::Clone, CopyWay::CopyRange, CopyWay::ReadWrite }) {
        SCOPED_TRACE(::testing::Message() << "way " << int(way));
        // Kept in m_source so that the fixture's destructor closes it if an assertion ends the
        // test early.
        m_source = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(m_source, 0);
        const BackupResult result = BackUpFile(m_source, "sparse.gba", Folder(), m_when, way);
        ::close(m_source);
        // The descriptor is closed by now; leaving its number here would make the destructor close
        // it a second time.
        m_source = -1;
        ASSERT_TRUE(result) << result.Reason;
        struct stat copy { };
        ASSERT_EQ(::stat(result.Path.c_str(), &copy), 0);
        // The length is checked apart from the blocks, as a copy that skips holes must still reach
        // the full size.
        EXPECT_EQ(copy.st_size, size);
        // 512-byte blocks: a little more than the file's own for block rounding.
        EXPECT_LE(copy.st_blocks, original.st_blocks + 64);
        EXPECT_TRUE(WholeFile(result.Path) == expected);
        fs::remove(result.Path);
    }
}

class OpenFileBackupTest : public BackupTest {
protected:
    // Runs before the base class's destructor and before the temporary folders go, so the handle
    // is closed while its file is still there.
    ~OpenFileBackupTest() override
    {
        if (m_ws.RomOpen)
            CloseFile(m_ws.RomHandle);
    }

    void Open(const std::string& path)
    {
        // Lets one test open several files in turn without leaking the handle of the one before.
        if (m_ws.RomOpen)
            CloseFile(m_ws.RomHandle);
        m_ws.RomHandle = OpenForAccess(path, AccessMode::ReadWrite);
        ASSERT_GE(m_ws.RomHandle, 0);
        m_ws.RomFileName = path;
        m_ws.RomOpen = VbTrue;
    }
    std::string MakeFile(const std::string& name, const Bytes& bytes)
    {
        std::ofstream(m_files.File(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
        return m_files.File(name);
    }

    // One Workspace stands for one run of the program. Opening another file in it does not clear
    // its record of the files backed up.
    Workspace m_ws;
};

TEST_F(OpenFileBackupTest, EachFileIsBackedUpOncePerRunByItsRealPath)
{
    const Bytes bytes = Pattern(300);
    const std::string game = MakeFile("game.gb", bytes);
    Open(game);
    EXPECT_EQ(BackUpOpenFile(m_ws, m_when).State, BackupState::Taken);
    // Five seconds later the name would be free, so a second copy here could not be mistaken for
    // the first.
    EXPECT_EQ(BackUpOpenFile(m_ws, m_when + 5).State, BackupState::AlreadyTaken);
    // The same file by a link, and opened again: still backed up in this run.
    fs::create_symlink(game, m_files.Path() / "link.gb");
    Open(m_files.File("link.gb"));
    EXPECT_EQ(BackUpOpenFile(m_ws, m_when + 6).State, BackupState::AlreadyTaken);
    // A third spelling of the same path. Comparing the names as given would treat it as a new
    // file.
    Open(m_files.File("./game.gb"));
    EXPECT_EQ(BackUpOpenFile(m_ws, m_when + 7).State, BackupState::AlreadyTaken);
    // One backup, with the first call's time, after four calls for the same file.
    EXPECT_EQ(m_backups.Names(), std::vector<std::string> { "game.20261218-213944.gb" });
    EXPECT_EQ(m_backups.Contents("game.20261218-213944.gb"), bytes);

    Open(MakeFile("other.gb", Bytes(20, 1)));
    const OpenFileBackup other = BackUpOpenFile(m_ws, m_when + 8);
    EXPECT_EQ(other.State, BackupState::Taken);
    // The time is the fixed one plus 8 seconds: 44 + 8 = 52.
    EXPECT_EQ(fs::path(other.Result.Path).filename(), "other.20261218-213952.gb");
    // A new run knows no file yet.
    Workspace next;
    // Opened for reading only and without setting RomOpen: the backup needs just the handle and
    // the file name here.
    next.RomHandle = OpenForAccess(game, AccessMode::Read);
    next.RomFileName = game;
    EXPECT_EQ(BackUpOpenFile(next, m_when + 9).State, BackupState::Taken);
    // Closed by hand, because the fixture's destructor looks after m_ws alone.
    CloseFile(next.RomHandle);
    // Two of game.gb, from 21:39:44 and 21:39:53, and one of other.gb.
    EXPECT_EQ(m_backups.Names().size(), 3u);
}

TEST_F(OpenFileBackupTest, AFailedBackupIsTriedAgainAtTheNextWrite)
{
    Open(MakeFile("game.gb", Pattern(50)));
    // A file where the "mosak" folder belongs makes the first attempt fail.
    std::ofstream(m_backups.StateHome() / "mosak") << "in the way";
    const OpenFileBackup failed = BackUpOpenFile(m_ws, m_when);
    EXPECT_EQ(failed.State, BackupState::Failed);
    EXPECT_FALSE(failed.Result.Reason.empty());
    // The file is recorded only once its backup exists. Recorded any sooner, the next write would
    // go ahead with no backup behind it.
    EXPECT_TRUE(m_ws.BackedUpFiles.empty());
    fs::remove(m_backups.StateHome() / "mosak");
    // With the obstacle gone the same workspace tries again and gets Taken, not AlreadyTaken.
    EXPECT_EQ(BackUpOpenFile(m_ws, m_when).State, BackupState::Taken);
}

} // namespace
} // namespace mosak
