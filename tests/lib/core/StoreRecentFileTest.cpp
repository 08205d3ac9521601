/*
 * Checks that the recent list reaches the settings store as a whole, even when the program fails
 * or is killed on the way. StoreRecentFile reads the stored entries, moves them, writes them back
 * together with the folder and returns the menu to show. SettingsStore reports each step of a file
 * replacement to a hook, and the tests use that hook to count replacements, to make a step fail by
 * returning true, or to kill a forked child. The interruption tests are repeated over the replace
 * steps.
 */
#include "lib/core/RomFile.h"

#include "lib/shell/SettingsStore.h"
#include "tests/lib/shell/ReplaceSteps.h"
#include "tests/lib/shell/TempConfigDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace mosak {
namespace {

namespace fs = std::filesystem;
using testing::kEveryReplaceStep;
using testing::ReplaceStepName;
using testing::TempConfigDir;
using Entries = std::array<std::string, kRecentCount>;

// The index counts from 0 and the stored names from 1, so index 0 gives "LastOpen1".
std::string EntryName(size_t index)
{
    return "LastOpen" + std::to_string(index + 1);
}

// Returns nothing because ASSERT_TRUE needs a void function. A failure there leaves only this
// helper; the calling test goes on.
void StoreEntries(const SettingsStore& store, const Entries& entries, const std::string& romPath)
{
    std::vector<std::pair<std::string, std::string>> values;
    for (size_t k = 0; k < kRecentCount; ++k)
        values.emplace_back(EntryName(k), entries[k]);
    values.emplace_back("RomPath", romPath);
    ASSERT_TRUE(store.WriteMany(kSettingsRoot, kSettingsKey, values));
}

Entries StoredEntries(const SettingsStore& store)
{
    Entries entries;
    for (size_t k = 0; k < kRecentCount; ++k)
        entries[k] = store.Read(kSettingsRoot, kSettingsKey, EntryName(k));
    return entries;
}

std::string StoredRomPath(const SettingsStore& store)
{
    return store.Read(kSettingsRoot, kSettingsKey, "RomPath");
}

// The menu as the main window holds it. Its captions are stale on purpose:
// the entries in use are read from the store, never from the menu.
RecentFiles MenuOf(const std::array<bool, kRecentCount>& enabled)
{
    RecentFiles menu;
    menu.Enabled = enabled;
    menu.Paths.fill("stale caption");
    return menu;
}

// Whatever lies beside the key file counts as a temporary, so this works only while the folder
// holds nothing else.
std::vector<std::string> Temporaries(const fs::path& keyFile)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(keyFile.parent_path()))
        if (entry.path() != keyFile)
            names.push_back(entry.path().filename().string());
    return names;
}

// Enabled may be given with fewer values than there are entries; the rest are then false. In
// Stored, "-" fills the entries that hold no path.
struct RecentCase {
    const char* Name;
    Entries Stored;
    std::array<bool, kRecentCount> Enabled;
    std::string Opened;
    Entries Expected;
    std::string ExpectedRomPath;
};

// In the last row the file lies in the root, so its folder is empty and RomPath is expected to
// hold a single blank.
const RecentCase kRecentCases[] = {
    { "EntryMovesToTheTop", { "/r/a", "/r/b", "/r/c", "-", "-", "-", "-", "-", "-" },
        { true, true, true }, "/r/b", { "/r/b", "/r/a", "/r/c", "-", "-", "-", "-", "-", "-" },
        "/r" },
    { "TopEntryStays", { "/r/a", "/r/b", "-", "-", "-", "-", "-", "-", "-" }, { true, true },
        "/r/a", { "/r/a", "/r/b", "-", "-", "-", "-", "-", "-", "-" }, "/r" },
    { "NewPathDropsTheNinth",
        { "/r/1", "/r/2", "/r/3", "/r/4", "/r/5", "/r/6", "/r/7", "/r/8", "/r/9" },
        { true, true, true, true, true, true, true, true, true }, "/new/x.gb",
        { "/new/x.gb", "/r/1", "/r/2", "/r/3", "/r/4", "/r/5", "/r/6", "/r/7", "/r/8" }, "/new" },
    // Entry 2 is not in use: entry 1 moves over it, entry 3 is not taken
    // from it, and entry 5's leftover value is neither read nor moved.
    { "EntriesNotInUseAreNeitherReadNorMoved",
        { "/r/a", "/r/x", "/r/c", "-", "/r/left", "-", "-", "-", "-" }, { true, false, true },
        "/r/new", { "/r/new", "/r/a", "/r/c", "/r/c", "/r/left", "-", "-", "-", "-" }, "/r" },
    { "EmptyListAndAFileInTheRoot", { "-", "-", "-", "-", "-", "-", "-", "-", "-" }, {}, "/game.gb",
        { "/game.gb", "-", "-", "-", "-", "-", "-", "-", "-" }, " " },
};

void PrintTo(const RecentCase& c, std::ostream* out)
{
    *out << c.Name;
}

class StoreRecentFileTable : public ::testing::TestWithParam<RecentCase> {
protected:
    TempConfigDir m_config;
};

TEST_P(StoreRecentFileTable, StoresTheListTheRulesGiveInOneReplacement)
{
    const RecentCase& c = GetParam();
    int replacements = 0;
    const SettingsStore store(m_config.Folder(), [&replacements](ReplaceStep step) {
        // A replacement has one Rename step, so counting those counts the replacements. Returning
        // false lets the step go ahead.
        replacements += step == ReplaceStep::Rename;
        return false;
    });
    StoreEntries(store, c.Stored, "/before");
    // StoreEntries went through the same store and was counted too, so the count starts again
    // here.
    replacements = 0;

    const RecentFiles menu = StoreRecentFile(store, MenuOf(c.Enabled), c.Opened);

    EXPECT_EQ(replacements, 1);
    EXPECT_EQ(StoredEntries(store), c.Expected);
    EXPECT_EQ(StoredRomPath(store), c.ExpectedRomPath);
    for (size_t k = 0; k < kRecentCount; ++k) {
        // An enabled item must show what was stored for it. A disabled one must have been disabled
        // before, since opening a file never takes an entry out of use.
        if (menu.Enabled[k])
            EXPECT_EQ(menu.Paths[k], c.Expected[k]) << "menu item " << k + 1;
        else
            EXPECT_FALSE(c.Enabled[k]) << "menu item " << k + 1 << " lost its entry";
    }
}

INSTANTIATE_TEST_SUITE_P(RecentList, StoreRecentFileTable, ::testing::ValuesIn(kRecentCases),
    [](const auto& info) { return std::string(info.param.Name); });

const Entries kNine = { "/r/1", "/r/2", "/r/3", "/r/4", "/r/5", "/r/6", "/r/7", "/r/8", "/r/9" };
const std::array<bool, kRecentCount> kAllInUse
    = { true, true, true, true, true, true, true, true, true };
// Reopening entry 5 moves entries 1 to 4 down by one and leaves 6 to 9 alone. Five entries change,
// so a list stored only in part would equal neither kNine nor kReordered.
const std::string kReopened = "/r/5";
const Entries kReordered
    = { "/r/5", "/r/1", "/r/2", "/r/3", "/r/4", "/r/6", "/r/7", "/r/8", "/r/9" };

class InterruptedRecentUpdate : public ::testing::TestWithParam<ReplaceStep> {
protected:
    // This store has no hook, so the starting list is written without interruption.
    void SetUp() override { StoreEntries(SettingsStore(m_config.Folder()), kNine, "/r"); }
    TempConfigDir m_config;
};

// A store that fails from its n-th replacement on is a program stopped after
// n - 1 complete replacements: whatever n, the list is the old or the new one.
TEST_P(InterruptedRecentUpdate, FailingStoreKeepsTheOldListOrTheNew)
{
    // The last value is 11, one more than the ten values stored (nine entries and RomPath). Even a
    // store that replaced its file once per value would thus be stopped at every one of them.
    for (int failFrom = 1; failFrom <= kRecentCount + 2; ++failFrom) {
        StoreEntries(SettingsStore(m_config.Folder()), kNine, "/r");
        int replacement = 0;
        const SettingsStore store(m_config.Folder(), [&](ReplaceStep step) {
            // Create opens a replacement, so the number goes up there and holds for the steps that
            // follow.
            replacement += step == ReplaceStep::Create;
            return step == GetParam() && replacement >= failFrom;
        });
        const RecentFiles menu = StoreRecentFile(store, MenuOf(kAllInUse), kReopened);
        const Entries stored = StoredEntries(store);
        EXPECT_TRUE(stored == kNine || stored == kReordered) << "failing from " << failFrom;
        // The update takes a single replacement. Failing from the first one keeps the old list;
        // failing from the second or later is never reached, so the new list is stored.
        EXPECT_EQ(stored == kNine, failFrom == 1) << "failing from " << failFrom;
        EXPECT_EQ(menu.Paths, kReordered) << "the menu follows the open, stored or not";
        // A replacement that fails, unlike one that is killed, removes its own temporary.
        EXPECT_EQ(Temporaries(m_config.KeyFile()), std::vector<std::string> {});
    }
}

// A kill skips every clean-up: the store holds the old list and the killed
// write's temporary stays until a later write finds it stale.
TEST_P(InterruptedRecentUpdate, KilledUpdateKeepsTheOldListAndItsLeftoverGoesLater)
{
    const ReplaceStep killedAt = GetParam();
    // The update runs in a child process, so the kill ends that process and not the test program.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const SettingsStore dying(m_config.Folder(), [killedAt](ReplaceStep step) {
            if (step == killedAt)
                ::raise(SIGKILL);
            return false;
        });
        // If the hook never kills the child, _exit ends it before it can return into the test
        // runner and run the remaining tests a second time. The parent then reports that the step
        // was not reached.
        StoreRecentFile(dying, MenuOf(kAllInUse), kReopened);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "not killed at the step";

    const SettingsStore store(m_config.Folder());
    EXPECT_EQ(StoredEntries(store), kNine);
    const std::vector<std::string> leftovers = Temporaries(m_config.KeyFile());
    // The hook runs before its step is carried out: a kill at Create comes before the temporary
    // exists, and a kill at a later step leaves one.
    ASSERT_EQ(leftovers.size(), GetParam() == ReplaceStep::Create ? 0u : 1u);
    for (const std::string& name : leftovers) {
        // Setting the file's times back by an hour makes it stale at once, so the test need not
        // wait for it to age.
        const timespec anHourAgo { ::time(nullptr) - 3600, 0 };
        const timespec times[2] = { anHourAgo, anHourAgo };
        const fs::path path = m_config.KeyFile().parent_path() / name;
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }

    // One ordinary update then does both jobs: it stores the new order and removes the stale
    // leftover.
    StoreRecentFile(store, MenuOf(kAllInUse), kReopened);
    EXPECT_EQ(StoredEntries(store), kReordered);
    EXPECT_EQ(Temporaries(m_config.KeyFile()), std::vector<std::string> {});
}

INSTANTIATE_TEST_SUITE_P(RecentList, InterruptedRecentUpdate, kEveryReplaceStep, ReplaceStepName);

} // namespace
} // namespace mosak
