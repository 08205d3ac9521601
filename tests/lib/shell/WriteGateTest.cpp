/*
 * Checks the gate that a write to the open file must pass. ConfirmWrite refuses when no file is
 * open, then when the file is read-only, then asks if the save warning is on, and only after
 * consent has the file backed up. BackUpBeforeFirstWrite does that last step, is also called
 * alone, and records the file in the workspace so that later writes skip it. The scripted prompter
 * must be given its answers before the call and keeps the messages shown for checking.
 */
#include "lib/shell/WriteGate.h"

#include "lib/shell/ProgramSettings.h"
#include "tests/lib/tiles/TileFixture.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempBackupFolder.h"

#include <cstring>
#include <filesystem>

namespace mosak {
namespace {

using testing::ScriptedPrompter;

// Compared in full, with bare carriage returns as line breaks.
const char* const kSaveQuestion = "You are about to save to file. This will change the\r"
                                  "file permanently.\r\rYou should always keep a backup\r"
                                  "of the file you are altering.\r\rDo you want to save?";

class WriteGateTest : public testing::TileFixture {
protected:
    // Sets the three workspace fields the gate depends on: name, handle and open flag. The
    // read-only form limits both the file's permissions and the handle's mode, and the permissions
    // change only after MakeFile has written the contents.
    void OpenRom(bool readOnly)
    {
        Ws->RomFileName = MakeFile("rom.gb", Original);
        if (readOnly)
            std::filesystem::permissions(Ws->RomFileName,
                std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
        Ws->RomHandle = Open("rom.gb", readOnly ? AccessMode::Read : AccessMode::ReadWrite);
        Ws->RomOpen = VbTrue;
    }

    const testing::Bytes Original = testing::Bytes { 1, 2, 3, 4, 5, 6, 7, 8, 9 };
    testing::TempConfigDir Config;
    testing::TempBackupFolder Backups;
};

TEST_F(WriteGateTest, NoOpenFileRefusesSilently)
{
    ScriptedPrompter prompter;
    Ws->RomFileName = MakeFile("rom.gb", testing::Bytes(64, 0));
    // The file exists on disk and the save warning is on, so the refusal can only come from this
    // flag.
    Ws->RomOpen = VbFalse;
    EXPECT_FALSE(ConfirmWrite(*Ws, prompter, true));
    EXPECT_TRUE(prompter.Messages.empty());
}

TEST_F(WriteGateTest, ReadOnlyFileIsRefusedWithAMessage)
{
    OpenRom(true);
    ScriptedPrompter prompter;
    prompter.Answer(kAnswerOk);
    EXPECT_FALSE(ConfirmWrite(*Ws, prompter, true));
    // One message although the save warning is on: the read-only check comes first and the
    // question is not reached.
    ASSERT_EQ(prompter.Messages.size(), 1u);
    EXPECT_EQ(prompter.Messages[0].Prompt, "The opened file is 'read only'.");
    EXPECT_EQ(prompter.Messages[0].Flags, kMbExclamation);
    EXPECT_EQ(prompter.Messages[0].Title, "Could not write to file");
}

TEST_F(WriteGateTest, SaveWarningAsksAndFollowsTheAnswer)
{
    OpenRom(false);
    for (const auto& [answer, allowed] :
        { std::pair { kAnswerYes, true }, std::pair { kAnswerNo, false } }) {
        ScriptedPrompter prompter;
        prompter.Answer(answer);
        EXPECT_EQ(ConfirmWrite(*Ws, prompter, true), allowed);
        ASSERT_EQ(prompter.Messages.size(), 1u);
        EXPECT_EQ(prompter.Messages[0].Prompt, kSaveQuestion);
        EXPECT_EQ(prompter.Messages[0].Flags, kMbQuestion | kMbYesNo);
        EXPECT_EQ(prompter.Messages[0].Title, "Save?");
    }
}

TEST_F(WriteGateTest, WritableFileWithoutSaveWarningAsksNothing)
{
    OpenRom(false);
    ScriptedPrompter prompter;
    EXPECT_TRUE(ConfirmWrite(*Ws, prompter, false));
    EXPECT_TRUE(prompter.Messages.empty());
}

TEST_F(WriteGateTest, ConsentBacksTheFileUpOncePerRun)
{
    for (const bool saveWarningOn : { true, false }) {
        SCOPED_TRACE(saveWarningOn ? "save warning on" : "save warning off");
        OpenRom(false);
        // Both passes use the same path. Left in this list, the file would count as backed up and
        // the second pass would make no copy; the old copy, if not removed, would hide that.
        Ws->BackedUpFiles.clear();
        std::filesystem::remove_all(Backups.Folder());
        ScriptedPrompter prompter;
        // With the warning on, the second write asks again, but it adds no second backup.
        for (int write = 0; write < 2; ++write) {
            if (saveWarningOn)
                prompter.Answer(kAnswerYes);
            EXPECT_TRUE(ConfirmWrite(*Ws, prompter, saveWarningOn));
        }
        const std::vector<std::string> names = Backups.Names();
        ASSERT_EQ(names.size(), 1u);
        // The part between the stem and the extension is chosen by the backup, so only the two
        // ends are compared.
        EXPECT_EQ(names[0].substr(0, 4), "rom.");
        EXPECT_EQ(names[0].substr(names[0].size() - 3), ".gb");
        EXPECT_EQ(Backups.Contents(names[0]), Original);
    }
}

TEST_F(WriteGateTest, NoConsentMakesNoBackup)
{
    for (const bool readOnly : { true, false }) {
        OpenRom(readOnly);
        ScriptedPrompter prompter;
        prompter.Answer(readOnly ? kAnswerOk : kAnswerNo);
        EXPECT_FALSE(ConfirmWrite(*Ws, prompter, true));
        // Makes the file writable again, since the next pass writes it anew under the same name.
        std::filesystem::permissions(Ws->RomFileName, std::filesystem::perms::owner_all);
    }
    // Not even an empty folder is made when consent is missing.
    EXPECT_FALSE(std::filesystem::exists(Backups.Folder()));
}

// A write that must fail is not preceded by a backup: a file with the
// read-only attribute (the checksum repair backs up without ConfirmWrite), or
// a writable file behind a handle opened for reading only. The write then
// fails and is reported by its writer.
TEST_F(WriteGateTest, AFileThatCannotBeWrittenGetsNoBackup)
{
    for (const bool readOnly : { true, false }) {
        SCOPED_TRACE(readOnly ? "read-only attribute" : "read-only handle");
        Ws->RomFileName = MakeFile("rom.gb", Original);
        if (readOnly)
            std::filesystem::permissions(Ws->RomFileName, std::filesystem::perms::owner_read);
        Ws->RomHandle = Open("rom.gb", AccessMode::Read);
        Ws->RomOpen = VbTrue;
        EXPECT_FALSE(OpenFileWritable(*Ws));
        ScriptedPrompter prompter;
        // True means that the write may go on, not that a copy exists.
        EXPECT_TRUE(BackUpBeforeFirstWrite(*Ws, prompter));
        EXPECT_TRUE(prompter.Messages.empty());
        // Only the handle case passes ConfirmWrite; a file with the read-only attribute is refused
        // there with a message.
        if (!readOnly) {
            EXPECT_TRUE(ConfirmWrite(*Ws, prompter, false));
        }
        EXPECT_FALSE(std::filesystem::exists(Backups.Folder()));
        // A skipped file must not be recorded, or the backup expected at the end of this test,
        // after it is opened for writing, would be left out.
        EXPECT_TRUE(Ws->BackedUpFiles.empty());
        std::filesystem::permissions(Ws->RomFileName, std::filesystem::perms::owner_all);
        CloseFile(Ws->RomHandle);
    }
    // The same file opened for writing is writable, and is backed up.
    OpenRom(false);
    EXPECT_TRUE(OpenFileWritable(*Ws));
    ScriptedPrompter prompter;
    EXPECT_TRUE(BackUpBeforeFirstWrite(*Ws, prompter));
    EXPECT_EQ(Backups.Names().size(), 1u);
}

TEST_F(WriteGateTest, BackupsAreOnUnlessTheSettingSaysNo)
{
    // Nothing has been stored yet, so this is the default.
    EXPECT_TRUE(BackupsOn());
    // Only the exact text "No" turns backups off. Lower-case "no", an empty value and "Off" all
    // leave them on, so a mistyped setting errs towards keeping copies.
    const std::pair<const char*, bool> values[]
        = { { "Yes", true }, { "No", false }, { "no", true }, { "", true }, { "Off", true } };
    for (const auto& [text, on] : values) {
        WriteProgramSetting("Backups", text);
        EXPECT_EQ(BackupsOn(), on) << text;
    }
    SetBackupsOn(false);
    EXPECT_EQ(ReadProgramSetting("Backups"), "No");
    SetBackupsOn(true);
    EXPECT_EQ(ReadProgramSetting("Backups"), "Yes");
}

TEST_F(WriteGateTest, WithBackupsOffNoneIsMade)
{
    SetBackupsOn(false);
    OpenRom(false);
    ScriptedPrompter prompter;
    // Without backups the write is still allowed; a backup that is switched off does not count as
    // one that failed.
    EXPECT_TRUE(ConfirmWrite(*Ws, prompter, false));
    EXPECT_TRUE(BackUpBeforeFirstWrite(*Ws, prompter));
    EXPECT_FALSE(std::filesystem::exists(Backups.Folder()));
    EXPECT_TRUE(Ws->BackedUpFiles.empty());
}

TEST_F(WriteGateTest, AFailedBackupRefusesTheWriteWithAMessage)
{
    OpenRom(false);
    // A plain file stands where the backup path needs a folder, so making the folder fails with
    // ENOTDIR, the reason quoted in the message below.
    std::ofstream(Backups.StateHome() / "mosak") << "in the way";
    for (const bool saveWarningOn : { true, false }) {
        ScriptedPrompter prompter;
        if (saveWarningOn)
            prompter.Answer(kAnswerYes);
        // Answers the failure message. With the warning on, it comes second, after the Yes to the
        // save question, which is why the last message is the one examined.
        prompter.Answer(kAnswerOk);
        EXPECT_FALSE(ConfirmWrite(*Ws, prompter, saveWarningOn));
        const testing::AskedMessage& message = prompter.Messages.back();
        EXPECT_EQ(message.Prompt,
            "The file " + Ws->RomFileName
                + " could not be backed up before its first change.\r\rThe backup folder "
                + Backups.Folder().string() + " could not be made: " + std::strerror(ENOTDIR)
                + ".\r\rNothing was written to the file.");
        EXPECT_EQ(message.Flags, kMbExclamation);
        EXPECT_EQ(message.Title, "Backup failed");
    }
    EXPECT_EQ(FileBytes("rom.gb"), Original);
}

// Files another account could plant among the backups, or links where they
// are made: the folder is not used, and so the write does not happen.
TEST_F(WriteGateTest, ABackupFolderOthersMayWriteRefusesTheWrite)
{
    OpenRom(false);
    // Made beforehand, because the case needs an existing folder whose permissions can be opened
    // to everyone.
    std::filesystem::create_directories(Backups.Folder());
    std::filesystem::permissions(Backups.Folder(), std::filesystem::perms::all);
    ScriptedPrompter prompter;
    prompter.Answer(kAnswerOk);
    EXPECT_FALSE(ConfirmWrite(*Ws, prompter, false));
    ASSERT_EQ(prompter.Messages.size(), 1u);
    EXPECT_EQ(prompter.Messages[0].Prompt,
        "The file " + Ws->RomFileName
            + " could not be backed up before its first change.\r\rThe backup folder "
            + Backups.Folder().string()
            + " can be written by other users.\r\rNothing was written to the file.");
    EXPECT_EQ(prompter.Messages[0].Title, "Backup failed");
    // No copy is left in the shared folder, and the ROM keeps its bytes.
    EXPECT_TRUE(Backups.Names().empty());
    EXPECT_EQ(FileBytes("rom.gb"), Original);
}

} // namespace
} // namespace mosak
