/*
 * Tests the load and save commands of the favorites list on real files in a temporary folder. A
 * ScriptedPrompter takes the place of the user: a test queues the chosen file and the answers
 * before the command runs, then checks the file requests and messages the prompter recorded. The
 * fixture starts each test with the same two favorites, so a test can tell a list that was kept
 * from one that was replaced or emptied. Loads are checked through the state, saves by reading the
 * bytes back.
 */
#include "lib/navigation/FavoritesCommands.h"

#include "lib/navigation/FavoriteFiles.h"
#include "lib/navigation/Favorites.h"
#include "lib/shell/SaveFileName.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace mosak {
namespace {

namespace fs = std::filesystem;
using testing::ScriptedPrompter;
using testing::TempFolder;
using Lines = std::vector<std::string>;

// The temporary stream closes at the end of the statement, so the bytes are written out before a
// command opens the file. Binary mode keeps line ends and zero bytes as given.
void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), {} };
}

// The text comes from FavoritesFileBytes itself, so the tests compare whole files without spelling
// out the layout.
std::string TextFileOf(const std::vector<Favorite>& favorites)
{
    const Bytes bytes = FavoritesFileBytes(favorites);
    return { bytes.begin(), bytes.end() };
}

class FavoritesCommandsTest : public ::testing::Test {
protected:
    FavoritesCommandsTest()
    {
        // 20 goes in before 10, so the ascending lines that ExpectOldList wants show that
        // RefreshFavorites sorted them.
        for (const Favorite& favorite : { Favorite { 20, "old b" }, Favorite { 10, "old a" } })
            State.FavoriteList[State.FavoriteCount++] = favorite;
        RefreshFavorites(State);
    }

    void ExpectOldList() const
    {
        EXPECT_EQ(State.FavoriteCount, 2);
        EXPECT_EQ(State.ListLines, (Lines { "10 (old a)", "20 (old b)" }));
    }

    TempFolder Folder;
    FavoritesState State;
};

TEST_F(FavoritesCommandsTest, LoadOffersBothFormatsAndACancelChangesNothing)
{
    ScriptedPrompter prompter;
    prompter.CancelFile();
    EXPECT_FALSE(LoadFavorites(State, prompter));
    ASSERT_EQ(prompter.FileRequests.size(), 1u);
    EXPECT_EQ(prompter.FileRequests[0].Filter,
        "Mosak 2002 Favorites file (*.favorites)|*.favorites|old Mosak bookmark file "
        "(*.bmk)|*.bmk|All files (*.*)|*.*");
    EXPECT_EQ(prompter.FileRequests[0].FileName, "");
    ExpectOldList();
}

TEST_F(FavoritesCommandsTest, LoadOfAMissingFileOrAFolderTellsTheUserAndKeepsTheList)
{
    // The folder exists but is no file, and it must end in the same message as the missing path.
    for (const std::string& path : { Folder.File("gone.favorites"), Folder.Path().string() }) {
        ScriptedPrompter prompter;
        prompter.ChooseFile(path);
        prompter.Answer(kAnswerOk);
        EXPECT_FALSE(LoadFavorites(State, prompter));
        ASSERT_EQ(prompter.Messages.size(), 1u);
        EXPECT_EQ(prompter.Messages[0].Prompt, "Could not find the selected file.");
        EXPECT_EQ(prompter.Messages[0].Flags, kMbStop);
        EXPECT_EQ(prompter.Messages[0].Title, "Loading process aborted");
        ExpectOldList();
    }
}

TEST_F(FavoritesCommandsTest, LoadReplacesTheListAndShowsItSorted)
{
    const std::string path = Folder.File("list.favorites");
    WriteFile(path, TextFileOf({ { 300, "c" }, { 100, "a" }, { 200, "b" } }));
    // With an entry selected first, the -1 below shows that loading clears the selection, which
    // would otherwise point into the old list.
    ASSERT_TRUE(SelectFavorite(State, 1));
    ScriptedPrompter prompter;
    prompter.ChooseFile(path);
    EXPECT_TRUE(LoadFavorites(State, prompter));
    EXPECT_EQ(State.FavoriteCount, 3);
    EXPECT_EQ(State.ListLines, (Lines { "100 (a)", "200 (b)", "300 (c)" }));
    EXPECT_EQ(State.ListIndex, -1);
}

TEST_F(FavoritesCommandsTest, LoadReadsABookmarkFileWhateverItsName)
{
    // After the letters MOB each entry is a name ended by a zero byte and a place of four bytes,
    // lowest first: 10 00 00 00 is 16 and 00 01 00 00 is 256. The length 4 is given because a
    // plain literal would end at its first zero.
    const std::string bookmarks = std::string("MOB") + "Boss" + '\0' + std::string("\x10\0\0\0", 4)
        + "Intro" + '\0' + std::string("\0\x01\0\0", 4);
    for (const char* name : { "old.bmk", "old.dat" }) {
        const std::string path = Folder.File(name);
        WriteFile(path, bookmarks);
        // A new state for each name, so the second load cannot pass on the lines of the first.
        FavoritesState state;
        ScriptedPrompter prompter;
        prompter.ChooseFile(path);
        EXPECT_TRUE(LoadFavorites(state, prompter));
        EXPECT_EQ(state.ListLines, (Lines { "16 (Boss)", "256 (Intro)" })) << name;
    }
}

TEST_F(FavoritesCommandsTest, ARefusedTextFileKeepsTheList)
{
    const std::string path = Folder.File("bad.favorites");
    WriteFile(path, "not a favorites file\r\n");
    ScriptedPrompter prompter;
    prompter.ChooseFile(path);
    prompter.Answer(kAnswerOk);
    // True although the text is refused, unlike for a missing file: only the message and the kept
    // list tell of the refusal.
    EXPECT_TRUE(LoadFavorites(State, prompter));
    ASSERT_EQ(prompter.Messages.size(), 1u);
    EXPECT_EQ(prompter.Messages[0].Prompt, "This is no valid Mosak 2002 favorites file.");
    EXPECT_EQ(prompter.Messages[0].Flags, kMbExclamation);
    EXPECT_EQ(prompter.Messages[0].Title, "Invalid favorites file");
    ExpectOldList();
}

TEST_F(FavoritesCommandsTest, ACapitalExtensionReadsAsABookmarkFileAndEmptiesTheList)
{
    const std::string path = Folder.File("list.FAVORITES");
    // The content is a good text file, so the capital extension alone sends it to the bookmark
    // reader.
    WriteFile(path, TextFileOf({ { 1, "a" } }));
    ScriptedPrompter prompter;
    prompter.ChooseFile(path);
    prompter.Answer(kAnswerOk);
    EXPECT_TRUE(LoadFavorites(State, prompter));
    ASSERT_EQ(prompter.Messages.size(), 1u);
    EXPECT_EQ(prompter.Messages[0].Prompt, "Wrong header bytes");
    EXPECT_EQ(prompter.Messages[0].Flags, kMbExclamation);
    EXPECT_EQ(prompter.Messages[0].Title, "Not a Favorite file");
    // Unlike a refused text file, a refused bookmark file leaves the list empty.
    EXPECT_EQ(State.FavoriteCount, 0);
    EXPECT_TRUE(State.ListLines.empty());
}

TEST_F(FavoritesCommandsTest, AFileTooLargeIsNotRead)
{
    const std::string path = Folder.File("huge.favorites");
    WriteFile(path, "");
    // Grows the empty file to one byte over the limit without building the content in memory.
    fs::resize_file(path, kFavoritesFileLimit + 1);
    ScriptedPrompter prompter;
    prompter.ChooseFile(path);
    prompter.Answer(kAnswerOk);
    EXPECT_FALSE(LoadFavorites(State, prompter));
    ASSERT_EQ(prompter.Messages.size(), 1u);
    EXPECT_EQ(prompter.Messages[0].Title, "Loading process aborted");
    EXPECT_NE(prompter.Messages[0].Prompt.find(path), std::string::npos);
    ExpectOldList();
}

TEST_F(FavoritesCommandsTest, SaveWritesTheListInItsPlaceOrder)
{
    const std::string path = Folder.File("saved.favorites");
    ScriptedPrompter prompter;
    prompter.ChooseFile(path);
    EXPECT_TRUE(SaveFavorites(State, prompter));
    ASSERT_EQ(prompter.FileRequests.size(), 1u);
    EXPECT_EQ(
        prompter.FileRequests[0].Filter, "Mosak 2002 Favorites file (*.favorites)|*.favorites");
    EXPECT_EQ(prompter.FileRequests[0].FileName, "");
    // A name typed without an extension is saved as a favorites file, and
    // the command, not the dialog, asks before a file is replaced.
    EXPECT_EQ(
        FilterExtension(prompter.FileRequests[0].Filter, prompter.FileRequests[0].FilterIndex),
        ".favorites");
    EXPECT_TRUE(prompter.FileRequests[0].CallerAsksToReplace);
    EXPECT_EQ(ReadFile(path), TextFileOf({ { 10, "old a" }, { 20, "old b" } }));

    // Nothing in a fresh state can come from State, so equal lists prove the round trip.
    FavoritesState loaded;
    prompter.ChooseFile(path);
    EXPECT_TRUE(LoadFavorites(loaded, prompter));
    EXPECT_EQ(FavoritesInList(loaded), FavoritesInList(State));
}

TEST_F(FavoritesCommandsTest, SaveCancelledWritesNothing)
{
    ScriptedPrompter prompter;
    prompter.CancelFile();
    EXPECT_FALSE(SaveFavorites(State, prompter));
    EXPECT_TRUE(fs::is_empty(Folder.Path()));
}

TEST_F(FavoritesCommandsTest, AnExistingFileIsReplacedOnlyAfterYes)
{
    const std::string path = Folder.File("there.favorites");
    for (const auto& [answer, replaced] :
        { std::pair { kAnswerNo, false }, std::pair { kAnswerYes, true } }) {
        // Written anew on each pass, so both answers start from the same content.
        WriteFile(path, "before");
        ScriptedPrompter prompter;
        prompter.ChooseFile(path);
        prompter.Answer(answer);
        EXPECT_EQ(SaveFavorites(State, prompter), replaced);
        // One message for both answers: a save that works says nothing after the question.
        ASSERT_EQ(prompter.Messages.size(), 1u);
        EXPECT_EQ(prompter.Messages[0].Prompt, "Overwrite existing file?");
        EXPECT_EQ(prompter.Messages[0].Flags, kMbQuestion | kMbYesNo);
        EXPECT_EQ(prompter.Messages[0].Title, "File exists");
        EXPECT_EQ(ReadFile(path), replaced ? TextFileOf(FavoritesInList(State)) : "before");
    }
}

TEST_F(FavoritesCommandsTest, AFailedSaveNamesTheFileAndTheReasonAndChangesNothing)
{
    const std::string readOnly = Folder.File("locked.favorites");
    WriteFile(readOnly, "before");
    fs::permissions(readOnly, fs::perms::owner_read);
    const std::string noFolder = Folder.File("missing/list.favorites");
    const struct {
        std::string Path;
        bool Exists;
        const char* Reason;
    } cases[] = {
        { readOnly, true, "The file is read-only." },
        { noFolder, false, "No file could be made in its folder" },
    };
    for (const auto& [path, exists, reason] : cases) {
        ScriptedPrompter prompter;
        prompter.ChooseFile(path);
        // Answers are used in order. The locked file exists, so the overwrite question takes the
        // Yes and the error takes the OK; the missing folder brings only the error.
        if (exists)
            prompter.Answer(kAnswerYes);
        prompter.Answer(kAnswerOk);
        EXPECT_FALSE(SaveFavorites(State, prompter));
        ASSERT_EQ(prompter.Messages.size(), exists ? 2u : 1u);
        const testing::AskedMessage& failure = prompter.Messages.back();
        EXPECT_EQ(failure.Title, "Error while saving");
        EXPECT_EQ(failure.Flags, kMbExclamation);
        // rfind with position 0 gives 0 only if the prompt starts with this text, so more detail
        // may follow the reason.
        EXPECT_EQ(
            failure.Prompt.rfind("Could not save the favorites file\r" + path + "\r\r" + reason, 0),
            0u)
            << failure.Prompt;
    }
    EXPECT_EQ(ReadFile(readOnly), "before");
    EXPECT_FALSE(fs::exists(noFolder));
}

} // namespace
} // namespace mosak
