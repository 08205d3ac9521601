// The settings store is the program's own file: a link planted at its name
// is replaced, never written through, whichever writer saves (a setting, the
// recent list, the layout), and the store is used only in folders of the
// user's own that no other account may write to.
#include "lib/core/RomFile.h"
#include "lib/shell/Layout.h"
#include "lib/shell/SettingsStore.h"
#include "tests/lib/shell/TempConfigDir.h"
#include "tests/support/SharedGroup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sys/stat.h>

namespace mosak {
namespace {

namespace fs = std::filesystem;
using testing::ScopedEnvironment;
using testing::TempConfigDir;

// Reads through a symbolic link, so for a linked name this is the target's text. A file that
// cannot be opened gives an empty string, not an error.
std::string FileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), {} };
}

// The mask 07777 keeps the permission bits with setuid, setgid and sticky, and drops the file
// type. If stat fails, the check is recorded and the zeroed struct makes the result 0.
mode_t ModeOf(const fs::path& path)
{
    struct stat info { };
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// One way of saving, paired with a value that proves the save reached the store. Without that
// pair, a writer that did nothing would also leave a linked file untouched.
struct Writer {
    const char* what;
    std::function<void(const SettingsStore&)> save;
    const char* name; // a value the save stores
    const char* text; // and its text
};

// The layout and clearing entries ignore the store they are given and find it through the
// environment. They fit the same checks only because the fixture's environment store and m_store
// share one folder.
const Writer kWriters[] = {
    { "a setting",
        [](const SettingsStore& store) {
            store.Write(kSettingsRoot, kSettingsKey, "RomPath", "/roms");
        },
        "RomPath", "/roms" },
    { "the recent list",
        [](const SettingsStore& store) { StoreRecentFile(store, {}, "/roms/game.gb"); },
        "LastOpen1", "/roms/game.gb" },
    { "the layout",
        [](const SettingsStore&) {
            LayoutValues values;
            values.MainRows = 12;
            StoreLayout(values);
        },
        "MainRows", "12" },
    { "clearing the recent list", [](const SettingsStore&) { ClearRecentFiles(); }, "LastOpen9",
        "-" },
};

class SettingsStoreOwnFilesTest : public ::testing::Test {
protected:
    TempConfigDir m_config; // also the store of the environment
    // Must stay below m_config: members are built in order of declaration, and this one takes its
    // folder from there.
    const SettingsStore m_store { m_config.Folder() };
};

TEST_F(SettingsStoreOwnFilesTest, ALinkAtTheStoresNameIsReplacedNotWrittenThrough)
{
    const fs::path victim = m_config.Folder() / "victim.txt";
    const fs::path store = m_config.KeyFile();
    for (const Writer& writer : kWriters) {
        // Written afresh for each writer, so damage done by one would not be blamed on the next.
        std::ofstream(victim) << "root's file";
        ::chmod(victim.c_str(), 0644);
        fs::create_directories(store.parent_path());
        // Removes the link or the regular file left by the round before, not a link's target.
        // create_symlink throws if the name is still taken.
        fs::remove(store);
        fs::create_symlink(victim, store);

        writer.save(m_store);
        EXPECT_EQ(FileText(victim), "root's file") << writer.what;
        // symlink_status looks at the name itself. Plain status would follow a surviving link to
        // the victim, itself a regular file, and the check would pass wrongly.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(store))) << writer.what;
        EXPECT_EQ(m_store.Read(kSettingsRoot, kSettingsKey, writer.name), writer.text)
            << writer.what;
    }
}

TEST_F(SettingsStoreOwnFilesTest, AFolderOthersMayWriteIsNotUsedAndSaysWhy)
{
    // A value saved while the folders are still private. The empty reads below then come from the
    // refusal, not from a missing value.
    ASSERT_TRUE(m_store.Write(kSettingsRoot, kSettingsKey, "RomPath", "/roms"));
    const std::string before = FileText(m_config.KeyFile());
    const fs::path software = m_config.Folder() / "SOFTWARE";
    const fs::path key = m_config.KeyFile().parent_path();
    // The store's own folder, one on the way to the key file, the key's.
    for (const fs::path& shared : { m_config.Folder(), software, key }) {
        const bool givenAway = testing::GiveToNoOnesGroup(shared);
        // 0777 opens the folder to group and others, 0770 to the group alone. 01777 adds the
        // sticky bit, which limits deleting but still lets others create files, so it is refused
        // too.
        for (const mode_t mode : { mode_t(0777), mode_t(0770), mode_t(01777) }) {
            if (!testing::GroupWriteCaseApplies(mode, givenAway))
                continue;
            ASSERT_EQ(::chmod(shared.c_str(), mode), 0);
            EXPECT_EQ(m_store.Problem(),
                "the settings folder " + shared.string() + " can be written by other users")
                << shared << " " << std::oct << mode;
            EXPECT_EQ(m_store.Read(kSettingsRoot, kSettingsKey, "RomPath"), "") << shared;
            // ReadSetting takes no store and goes through the environment, so this covers the
            // second way to the same file.
            EXPECT_EQ(ReadSetting(kSettingsRoot, kSettingsKey, "RomPath"), "") << shared;
            EXPECT_FALSE(m_store.Write(kSettingsRoot, kSettingsKey, "RomPath", "/other"));
            // The results of these saves are not looked at; the byte comparison after the loop
            // shows that none of them changed the key file.
            for (const Writer& writer : kWriters)
                writer.save(m_store);
            EXPECT_EQ(FileText(m_config.KeyFile()), before) << shared;
            // Closed again before the next round, so that one folder at a time is shared and
            // Problem has just that one to name.
            ASSERT_EQ(::chmod(shared.c_str(), 0755), 0);
        }
    }
    // The same store object works again once the modes are restored, so a refusal must not be
    // remembered.
    EXPECT_EQ(m_store.Problem(), "");
    EXPECT_EQ(m_store.Read(kSettingsRoot, kSettingsKey, "RomPath"), "/roms");

    // Nothing is made in such a folder either.
    const fs::path fresh = m_config.Folder() / "fresh";
    fs::create_directory(fresh);
    // create_directory applies the process's umask, so the open mode has to be set separately.
    ASSERT_EQ(::chmod(fresh.c_str(), 0777), 0);
    EXPECT_FALSE(SettingsStore(fresh).Write(kSettingsRoot, kSettingsKey, "RomPath", "/other"));
    EXPECT_TRUE(fs::is_empty(fresh));
}

TEST_F(SettingsStoreOwnFilesTest, AStoreOfAnotherAccountIsNotUsed)
{
    // Saved first by the real owner, so there is a value that the other user's store could wrongly
    // return.
    ASSERT_TRUE(m_store.Write(kSettingsRoot, kSettingsKey, "RomPath", "/roms"));
    // As root run with the user's environment sees the user's folders.
    const SettingsStore someoneElses(m_config.Folder(), {}, ProcessUser() + 1);
    // Nothing on disk differs here. Only the expected user id does, one above the process's own,
    // so the case needs no second account.
    EXPECT_EQ(someoneElses.Problem(),
        "the settings folder " + m_config.Folder().string() + " belongs to another user");
    EXPECT_EQ(someoneElses.Read(kSettingsRoot, kSettingsKey, "RomPath"), "");
    EXPECT_FALSE(someoneElses.Write(kSettingsRoot, kSettingsKey, "RomPath", "/other"));
    EXPECT_EQ(m_store.Read(kSettingsRoot, kSettingsKey, "RomPath"), "/roms");
}

TEST_F(SettingsStoreOwnFilesTest, MissingFoldersAreMadeOwnerOnly)
{
    const fs::path folder = m_config.Folder() / "home" / ".config";
    const SettingsStore store(folder);
    // A folder that does not exist yet is no problem; two levels are missing here.
    EXPECT_EQ(store.Problem(), "");
    // With no mask, the modes are exactly those the store asks for. A mask of 0077 would turn a
    // request for 0777 into 0700 and hide the difference.
    const mode_t old = ::umask(0);
    const bool written = store.Write(kSettingsRoot, kSettingsKey, "RomPath", "/roms");
    ::umask(old);
    // Asserted only after the mask is restored, because a failed ASSERT leaves the test at once
    // and would keep the mask at 0 for later tests.
    ASSERT_TRUE(written);
    // Climbs from the key's folder to the fixture's folder, which is left out because the store
    // did not make it.
    for (fs::path at = store.KeyFile(kSettingsKey).parent_path(); at != m_config.Folder();
         at = at.parent_path())
        EXPECT_EQ(ModeOf(at), 0700u) << at;
}

} // namespace
} // namespace mosak
