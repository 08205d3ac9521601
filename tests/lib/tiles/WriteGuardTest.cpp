/*
 * Checks ConfirmWrite by its result and by the messages it sends to a ScriptedPrompter. Each test
 * prepares the workspace's file and open flag, scripts an answer where a message is expected, then
 * compares what was recorded. The prompter itself fails a test on an unscripted message or, when
 * destroyed, on an unused answer.
 */
#include "lib/tiles/WriteGuard.h"

#include "tests/lib/tiles/TileFixture.h"
#include "tests/support/ScriptedPrompter.h"

#include <filesystem>

namespace mosak {
namespace {

using testing::ScriptedPrompter;

// Compared as a whole string, so each \r counts.
const char* const kSaveQuestion = "You are about to save to file. This will change the\r"
                                  "file permanently.\r\rYou should always keep a backup\r"
                                  "of the file you are altering.\r\rDo you want to save?";

class WriteGuardTest : public testing::TileFixture {
protected:
    void OpenRom(bool readOnly)
    {
        Ws->RomFileName = MakeFile("rom.gb", testing::Bytes(64, 0));
        // Replaces the whole mode, so the owner loses write permission too.
        if (readOnly)
            std::filesystem::permissions(Ws->RomFileName,
                std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
        Ws->RomOpen = VbTrue;
    }
};

TEST_F(WriteGuardTest, NoOpenFileRefusesSilently)
{
    ScriptedPrompter prompter;
    // The file exists and stays writable, leaving RomOpen as the reason for the refusal.
    Ws->RomFileName = MakeFile("rom.gb", testing::Bytes(64, 0));
    Ws->RomOpen = VbFalse;
    EXPECT_FALSE(ConfirmWrite(*Ws, prompter, true));
    EXPECT_TRUE(prompter.Messages.empty());
}

TEST_F(WriteGuardTest, ReadOnlyFileIsRefusedWithAMessage)
{
    OpenRom(true);
    ScriptedPrompter prompter;
    // Even a plain notice takes a scripted answer.
    prompter.Answer(kAnswerOk);
    EXPECT_FALSE(ConfirmWrite(*Ws, prompter, true));
    // Stops here if nothing was recorded, before Messages[0] is read.
    ASSERT_EQ(prompter.Messages.size(), 1u);
    EXPECT_EQ(prompter.Messages[0].Prompt, "The opened file is 'read only'.");
    EXPECT_EQ(prompter.Messages[0].Flags, 48);
    EXPECT_EQ(prompter.Messages[0].Title, "Could not write to file");
}

TEST_F(WriteGuardTest, SaveWarningAsksAndFollowsTheAnswer)
{
    OpenRom(false);
    for (const auto& [answer, allowed] :
        { std::pair { kAnswerYes, true }, std::pair { kAnswerNo, false } }) {
        // A new prompter per answer restarts the message count at zero.
        ScriptedPrompter prompter;
        prompter.Answer(answer);
        EXPECT_EQ(ConfirmWrite(*Ws, prompter, true), allowed);
        ASSERT_EQ(prompter.Messages.size(), 1u);
        EXPECT_EQ(prompter.Messages[0].Prompt, kSaveQuestion);
        EXPECT_EQ(prompter.Messages[0].Flags, 36);
        EXPECT_EQ(prompter.Messages[0].Title, "Save?");
    }
}

TEST_F(WriteGuardTest, WritableFileWithoutSaveWarningAsksNothing)
{
    OpenRom(false);
    ScriptedPrompter prompter;
    EXPECT_TRUE(ConfirmWrite(*Ws, prompter, false));
    EXPECT_TRUE(prompter.Messages.empty());
}

} // namespace
} // namespace mosak
