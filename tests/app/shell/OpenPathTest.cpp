/*
 * Opens files by path through the main window and checks the workspace, the window and the
 * questions asked. Tests create their files, call Start, and only then use Form. An answer is
 * queued in Ask before the call that will ask for it, and Ask.Messages keeps what was asked.
 */
#include "tests/support/app/AppFixture.h"

#include <sys/stat.h>
#include <unistd.h>

namespace mosak {
namespace {

class OpenPathTest : public testing::AppFixture { };

TEST_F(OpenPathTest, PathFromCommandLineOpensAsIfChosen)
{
    const std::string rom = MakeRom("level.sms", 4096);
    Start();
    Form->OpenPath(rom);
    EXPECT_TRUE(Ws->RomOpen);
    EXPECT_EQ(Ws->RomFileName, rom);
    // The mode follows from the file's name: .sms here, .nes further down.
    EXPECT_EQ(Ws->ModeIndex, kModeGgMsWsc);
    EXPECT_EQ(Form->RecentMenu()->actions()[0]->text().toStdString(), rom);
}

TEST_F(OpenPathTest, AMissingPathOpensNothingAndSaysSo)
{
    Start();
    Ask.Answer(kAnswerOk);
    Form->OpenPath("/nonexistent/mosak/none.gb");
    EXPECT_FALSE(Ws->RomOpen);
    ASSERT_EQ(Ask.Messages.size(), 1u);
    EXPECT_EQ(Ask.Messages[0].Prompt,
        "The file /nonexistent/mosak/none.gb could not be opened.\r\rIt does not exist.");
    EXPECT_EQ(Ask.Messages[0].Title, "Could not open file");
}

TEST_F(OpenPathTest, GivenPathAsksBeforeReplacingTheOpenOne)
{
    const std::string first = MakeRom("a.gb", 4096);
    const std::string second = MakeRom("b.nes", 4096);
    Start();
    Form->OpenPath(first);
    Ask.Answer(kAnswerNo);
    Form->OpenPath(second);
    EXPECT_EQ(Ws->RomFileName, first);
    EXPECT_TRUE(Ws->RomOpen);

    Ask.Answer(kAnswerYes);
    Form->OpenPath(second);
    EXPECT_EQ(Ws->RomFileName, second);
    EXPECT_EQ(Ws->ModeIndex, kModeNes);
    // Opening the first file asked nothing, so both messages come from the two attempts to replace
    // it.
    ASSERT_EQ(Ask.Messages.size(), 2u);
    EXPECT_EQ(Ask.Messages[0].Title, "Close file?");
    EXPECT_EQ(Ask.Messages[0].Prompt,
        "Before you can open a new file, you have to close the "
        "opened file.\r\rAre you sure you want to close the "
        "opened file?");
}

TEST_F(OpenPathTest, ClosingForADialogThatIsCancelledHidesTheBrowser)
{
    Start();
    Form->OpenPath(MakeRom("a.gb", 4096));
    ASSERT_TRUE(Form->BrowserWindow()->isVisible());
    Ask.Answer(kAnswerYes);
    // The Yes closes the open file before the file dialog appears, so cancelling the dialog leaves
    // no file open.
    Ask.CancelFile();
    Form->OpenRom(0);
    EXPECT_FALSE(Ws->RomOpen);
    EXPECT_FALSE(Form->BrowserWindow()->isVisible());
}

TEST_F(OpenPathTest, ReadOnlyFileOpensForReadingOnly)
{
    const std::string rom = MakeRom("ro.gb", 4096);
    ASSERT_EQ(::chmod(rom.c_str(), 0444), 0);
    Start();
    Form->OpenPath(rom);
    ASSERT_TRUE(Ws->RomOpen);
    const char byte = 1;
    // Writes through the workspace's own handle, which fails when the file was opened for reading
    // only.
    EXPECT_LT(::pwrite(Ws->RomHandle, &byte, 1, 0), 0);
}

} // namespace
} // namespace mosak
