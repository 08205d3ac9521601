#include "tests/app/editor/EditorWindowFixture.h"
#include "tests/support/TempBackupFolder.h"

#include <cstring>

namespace mosak {
namespace {

using testing::EditorWindowFixture;

// Saving the editor is the first write to the file in this run: the file is
// backed up as it was before it.
class EditorBackupTest : public EditorWindowFixture {
protected:
    // Slot 0 bound to the tile at 160 and changed there.
    void ChangedSlot()
    {
        Ws->EditorSlots[0].Address = 160;
        Ws->EditorSlots[0].Pixels.fill(3);
        ASSERT_NE(Decoded(160)[0], 3);
    }

    testing::TempBackupFolder Backups;
};

TEST_F(EditorBackupTest, SaveAllBacksUpTheOriginalOnceBeforeWriting)
{
    StartWithRom();
    ChangedSlot();
    Ask.Answer(kAnswerYes);
    ClickPanel("fbnSaveEdit");
    EXPECT_EQ(StatusText("lblInfo"), "Saved 1 tiles to file");
    ASSERT_NE(ReadFile(Rom), Original);
    const std::vector<std::string> names = Backups.Names();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].substr(0, 5), "game.");
    EXPECT_EQ(names[0].substr(names[0].size() - 3), ".gb");
    EXPECT_EQ(Backups.Contents(names[0]), Original);

    // The next save of the run writes over the file without a second backup.
    const std::vector<uint8_t> once = ReadFile(Rom);
    Ws->EditorSlots[0].Pixels.fill(1);
    Ask.Answer(kAnswerYes);
    ClickPanel("fbnSaveEdit");
    EXPECT_NE(ReadFile(Rom), once);
    EXPECT_EQ(Backups.Names(), names);
}

// Stopped while it runs, the backup leaves nothing behind and nothing is
// written; the next save backs the file up and writes.
TEST_F(EditorBackupTest, AStoppedBackupWritesNothing)
{
    StartWithRom();
    ChangedSlot();
    Ask.StopProgressAfter(0);
    Ask.Answer(kAnswerYes);
    ClickPanel("fbnSaveEdit");
    ASSERT_EQ(Ask.ProgressLabels.size(), 1u);
    EXPECT_EQ(Ask.ProgressLabels[0], "Backing up " + Rom + "...");
    EXPECT_EQ(Ask.Messages.size(), 1u); // the save warning alone
    EXPECT_EQ(StatusText("lblInfo"), "Saved 0 tiles to file");
    EXPECT_EQ(ReadFile(Rom), Original);
    EXPECT_EQ(Backups.Names(), std::vector<std::string> {});

    Ask.StopProgressAfter(1000);
    Ask.Answer(kAnswerYes);
    ClickPanel("fbnSaveEdit");
    EXPECT_EQ(StatusText("lblInfo"), "Saved 1 tiles to file");
    EXPECT_NE(ReadFile(Rom), Original);
    ASSERT_EQ(Backups.Names().size(), 1u);
    EXPECT_EQ(Backups.Contents(Backups.Names()[0]), Original);
}

TEST_F(EditorBackupTest, AFailedBackupStopsTheSaveWithAMessage)
{
    std::ofstream(Backups.StateHome() / "mosak") << "in the way";
    StartWithRom();
    ChangedSlot();
    Ask.Answer(kAnswerYes);
    Ask.Answer(kAnswerOk);
    ClickPanel("fbnSaveEdit");
    ASSERT_EQ(Ask.Messages.size(), 2u);
    EXPECT_EQ(Ask.Messages[1].Title, "Backup failed");
    EXPECT_EQ(Ask.Messages[1].Flags, kMbExclamation);
    EXPECT_EQ(Ask.Messages[1].Prompt,
        "The file " + Rom + " could not be backed up before its first change.\r\rThe backup folder "
            + Backups.Folder().string() + " could not be made: " + std::strerror(ENOTDIR)
            + ".\r\rNothing was written to the file.");
    EXPECT_EQ(StatusText("lblInfo"), "Saved 0 tiles to file");
    EXPECT_EQ(ReadFile(Rom), Original);
}

} // namespace
} // namespace mosak
