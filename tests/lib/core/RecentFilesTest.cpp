/*
 * Checks the list of recent files, the mode guessed from a path's extension and the texts shown on
 * opening and closing. The list tests work on plain values: a list and a path go into
 * AddRecentFile, and the updated list comes out with flags for the entries that were written.
 * Small helpers turn path lists into the fixed entries and back. The mode tests select the guessed
 * position in a real mode table, so a position that no longer fits its mode is noticed.
 */
#include "lib/core/RecentFiles.h"

#include "lib/core/Workspace.h"
#include "lib/tiles/ModeTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace mosak {
namespace {

// Fills the entries from the top and enables them. There may be at most kRecentCount paths, as
// nothing here checks the index; the entries after them keep their default state.
RecentFiles ListOf(const std::vector<std::string>& paths)
{
    RecentFiles files;
    for (size_t i = 0; i < paths.size(); ++i) {
        files.Paths[i] = paths[i];
        files.Enabled[i] = true;
    }
    return files;
}

// Gaps left by disabled entries close up in the result, so it shows the order of the entries in
// use but not their positions. Tests that care about positions look at Paths directly.
std::vector<std::string> InUse(const RecentFiles& files)
{
    std::vector<std::string> paths;
    for (int i = 0; i < kRecentCount; ++i) {
        if (files.Enabled[i])
            paths.push_back(files.Paths[i]);
    }
    return paths;
}

using Paths = std::vector<std::string>;

// Name also becomes part of the test's name, where GoogleTest allows no blanks or punctuation.
struct AddCase {
    const char* Name;
    Paths Before;
    const char* Opened;
    Paths After;
    // How many entries from the top are rewritten; the rest keep their values.
    int Written;
};

// GoogleTest finds this function by its argument type and prints the name where it would otherwise
// dump the bytes of the struct.
void PrintTo(const AddCase& c, std::ostream* out)
{
    *out << c.Name;
}

class AddRecentFileTable : public ::testing::TestWithParam<AddCase> { };

TEST_P(AddRecentFileTable, PutsThePathOnTopAndMovesTheEntriesAboveItsOldPlace)
{
    const AddCase& c = GetParam();
    const RecentFilesUpdate update = AddRecentFile(ListOf(c.Before), c.Opened);
    EXPECT_EQ(InUse(update.Files), c.After);
    // The written entries must be an unbroken run from the top. Opening "b" in a, b, c puts "b" in
    // entry 1 and "a" in entry 2, so Written is 2 and "c" is not touched.
    for (int k = 0; k < kRecentCount; ++k)
        EXPECT_EQ(update.Written[k], k < c.Written) << "entry " << k + 1;
}

// With all nine entries in use, a path that is not found has to push one out.
const Paths kNine = { "1", "2", "3", "4", "5", "6", "7", "8", "9" };

// Two rows are easy to misread. "/r/a.GB" differs from both stored paths in case alone, so it
// counts as new and moves both down. With "a" in entries 1 and 3 the search ends at entry 1, so
// only that one is rewritten and the duplicate stays.
INSTANTIATE_TEST_SUITE_P(RecentFiles, AddRecentFileTable,
    ::testing::Values(
        AddCase { "OpenedEntryMovesToTheTop", { "a", "b", "c" }, "b", { "b", "a", "c" }, 2 },
        AddCase { "TopEntryStaysAlone", { "a", "b", "c" }, "a", { "a", "b", "c" }, 1 },
        AddCase { "NewPathOnAFullListDropsTheNinth", kNine, "new",
            { "new", "1", "2", "3", "4", "5", "6", "7", "8" }, 9 },
        // Only entries 1 to 8 are searched: the ninth is treated as a new
        // path and comes out once, at the top.
        AddCase {
            "NinthEntryReopened", kNine, "9", { "9", "1", "2", "3", "4", "5", "6", "7", "8" }, 9 },
        AddCase { "EmptyListTakesTheFirstEntry", {}, "/roms/game.gb", { "/roms/game.gb" }, 1 },
        AddCase { "PathsCompareExactly", { "/r/A.gb", "/r/a.gb" }, "/r/a.GB",
            { "/r/a.GB", "/r/A.gb", "/r/a.gb" }, 3 },
        AddCase {
            "FirstOfTwoEqualEntriesWins", { "a", "b", "a", "c" }, "a", { "a", "b", "a", "c" }, 1 }),
    [](const ::testing::TestParamInfo<AddCase>& info) { return info.param.Name; });

TEST(RecentFiles, TheNewRomPathIsTheOpenedFilesFolder)
{
    EXPECT_EQ(AddRecentFile(RecentFiles {}, "/roms/game.gb").RomPath, "/roms");
}

// Disabled entries are neither read nor moved: entry 2 keeps its value and
// its state, entry 3 is not overwritten from it, and a disabled entry equal to
// the path is not found.
TEST(RecentFiles, DisabledEntriesAreUntouched)
{
    RecentFiles files = ListOf({ "a", "x", "c" });
    files.Enabled[1] = false;
    // The entries move one by one: "a" goes from entry 1 to entry 2, which thereby becomes
    // enabled; entry 3 would take from the disabled entry 2 and so keeps "c"; entry 4 takes "c"
    // from entry 3. That is why "c" appears twice.
    const RecentFilesUpdate update = AddRecentFile(files, "new");
    EXPECT_EQ(update.Files.Paths[0], "new");
    EXPECT_EQ(update.Files.Paths[1], "a");
    EXPECT_EQ(update.Files.Paths[2], "c");
    EXPECT_EQ(update.Files.Paths[3], "c");
    EXPECT_EQ(update.Files.Enabled[1], true);
    EXPECT_EQ(update.Files.Enabled[3], true);
    EXPECT_FALSE(update.Written[2]);

    RecentFiles hidden = ListOf({ "a", "b" });
    hidden.Enabled[1] = false;
    // The disabled "b" is not found, so the path counts as new. "a" then moves over the old "b",
    // which leaves "b" in the list just once.
    const RecentFilesUpdate reopened = AddRecentFile(hidden, "b");
    EXPECT_EQ(InUse(reopened.Files), (Paths { "b", "a" }));
}

TEST(RecentFiles, EntriesInUse)
{
    // An entry is in use when its value is neither empty nor "-". Gaps are allowed: the ninth
    // value counts although those before it are empty.
    const RecentFiles files
        = RecentFilesFromValues({ "/r/a.gb", "", "-", "/r/b.nes", "", "", "", "", "x" });
    const std::array<bool, kRecentCount> expected
        = { true, false, false, true, false, false, false, false, true };
    EXPECT_EQ(files.Enabled, expected);
    EXPECT_EQ(files.Paths[3], "/r/b.nes");
}

TEST(RecentFiles, RecentRequestTakesOnlyEnabledEntries)
{
    RecentFiles files = ListOf({ "a", "b" });
    files.Enabled[1] = false;
    // Requests count from 1, so request 1 takes Paths[0]. Entry 3 was not filled, and 0 and 10 lie
    // outside the list, so they must be turned down before they are used as an index.
    EXPECT_EQ(RecentPathFor(files, 1), "a");
    EXPECT_EQ(RecentPathFor(files, 2), std::nullopt);
    EXPECT_EQ(RecentPathFor(files, 3), std::nullopt);
    EXPECT_EQ(RecentPathFor(files, 0), std::nullopt);
    EXPECT_EQ(RecentPathFor(files, 10), std::nullopt);
}

TEST(RecentFiles, RomPathIsTheFolderWithoutTrailingSeparator)
{
    EXPECT_EQ(RomPathOf("/home/u/roms/game.gb"), "/home/u/roms");
    // The result is the text before the last slash, which is empty for a file in the root. A bare
    // name has no folder and gives the same.
    EXPECT_EQ(RomPathOf("/game.gb"), "");
    EXPECT_EQ(RomPathOf("game.gb"), "");
}

TEST(ModeFromExtension, ListedExtensionsSelectTheirMode)
{
    auto ws = std::make_unique<Workspace>();
    // The table has to be built first, because SelectMode below picks from it.
    BuildModeTable(*ws);
    const std::pair<const char*, const char*> cases[] = {
        { "nes", "Nes" },
        { "fds", "Nes" },
        { "gb", "Gameboy" },
        { "gbc", "Gameboy" },
        { "gba", "GBA 4bpp" },
        { "agb", "GBA 4bpp" },
        { "vb", "Virtual Boy" },
        { "bin", "Sega Mega Drive" },
        { "pce", "PC Engine 8x8 char" },
        { "gg", "GG, MS, WSC" },
        { "sms", "GG, MS, WSC" },
        { "ws", "GG, MS, WSC" },
        { "wsc", "GG, MS, WSC" },
        { "ngp", "Neo Geo Pocket" },
        { "npc", "Neo Geo Pocket" },
    };
    // The guessed position selected as the mode list does it.
    for (const auto& [extension, mode] : cases) {
        const auto position = ModeListPositionForPath(std::string("/roms/game.") + extension);
        ASSERT_TRUE(position.has_value()) << extension;
        SelectMode(*ws, *position, 8, 8, 0);
        EXPECT_EQ(ws->CurrentMode().Name, mode) << extension;
    }
    // Only the text after the last dot counts, so neither "old.v1" nor ".tar" affects the result.
    EXPECT_EQ(ModeListPositionForPath("/roms/game.gb"), 4);
    EXPECT_EQ(ModeListPositionForPath("/roms/old.v1/game.tar.pce"), 9);
}

TEST(ModeFromExtension, OtherExtensionsKeepTheMode)
{
    // Extensions compare with their case, so "GB" and "Nes" are unknown. A dot in a folder name
    // must not select a mode either, as in "/roms.gb/game".
    for (const char* path : { "/roms/game.GB", "/roms/game.Nes", "/roms/game.smc", "/roms/game",
             "/roms/game.", "/roms.gb/game", "/roms/gb" })
        EXPECT_EQ(ModeListPositionForPath(path), std::nullopt) << path;
}

// Without a dot the whole path is the extension.
TEST(ModeFromExtension, NameWithoutDotIsComparedWhole)
{
    EXPECT_EQ(ModeListPositionForPath("gb"), 4);
}

TEST(OpenRomTexts, InformationLine)
{
    EXPECT_EQ(OpenedMessage("/roms/game.gb", 32768), "Opened /roms/game.gb (32768 bytes)");
    EXPECT_EQ(ClosedMessage("/roms/game.gb"), "Closed file /roms/game.gb");
}

} // namespace
} // namespace mosak
