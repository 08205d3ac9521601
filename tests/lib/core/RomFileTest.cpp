/*
 * Drives the choosing, opening and closing of a ROM against real files in a temporary folder, with
 * a scripted prompter in place of dialogs and message boxes. ChooseRom settles on a path and
 * stores it in the settings, OpenChosenRom opens that path into the workspace, and CloseRom asks
 * before it lets the file go. Answers are queued on the prompter before the call that needs them,
 * and the requests and messages it recorded are checked afterwards.
 */
#include "lib/core/RomFile.h"

#include "lib/core/FileAccess.h"
#include "lib/core/Workspace.h"
#include "lib/shell/ProgramSettings.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace mosak {
namespace {

namespace fs = std::filesystem;

class RomFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings folder is made and named before anything reads or writes a setting, so the
        // tests work on a fresh one and leave the user's settings alone.
        fs::create_directories(m_dir / "config");
        ::setenv("MOSAK_CONFIG_DIR", (m_dir / "config").c_str(), 1);
        m_ws = std::make_unique<Workspace>();
        InitDefaults(*m_ws);
    }
    void TearDown() override
    {
        // Also covers a test that a failed ASSERT ended early with its file still open. RomOpen is
        // asked first because the handle counts only while a file is open.
        if (m_ws->RomOpen)
            CloseFile(m_ws->RomHandle);
    }
    std::string Make(const std::string& name, size_t size)
    {
        const fs::path path = m_dir / name;
        // The stream is a temporary and closes with the statement, so the full size is on disk
        // when the path is returned.
        std::ofstream(path, std::ios::binary) << std::string(size, 'x');
        return path.string();
    }
    // Declared before the other members: m_dir refers into it, and as members are destroyed in
    // reverse order the folder outlives the workspace.
    testing::TempFolder m_folder;
    const std::filesystem::path& m_dir = m_folder.Path();
    std::unique_ptr<Workspace> m_ws;
    testing::ScriptedPrompter m_ask;
};

TEST_F(RomFileTest, DialogChoiceUpdatesRecentListAndFolder)
{
    const std::string rom = Make("game.gbc", 100);
    m_ask.ChooseFile(rom);
    // Position 0 brings up the dialog, while 1 means the first recent entry, Enabled[0] and
    // Paths[0]: the number is one above the array index.
    const OpenChoice choice = ChooseRom(*m_ws, m_ask, 0, {});
    EXPECT_EQ(choice.Path, rom);
    EXPECT_EQ(choice.ModeListPosition, 4);
    ASSERT_TRUE(choice.RecentChanged);
    EXPECT_TRUE(choice.Recent.Enabled[0]);
    EXPECT_EQ(ReadProgramSetting("LastOpen1"), rom);
    EXPECT_EQ(ReadProgramSetting("RomPath"), m_dir.string());
    ASSERT_EQ(m_ask.FileRequests.size(), 1u);
    // The request was recorded before the choice came back, so the folder stored from that choice
    // cannot appear in it.
    EXPECT_EQ(m_ask.FileRequests[0].InitialDir, "");
    EXPECT_EQ(m_ask.FileRequests[0].Filter.substr(0, 20), "All compatible Roms|");
}

TEST_F(RomFileTest, TheOpenDialogOffersEveryKindOfRomInItsOrder)
{
    m_ask.CancelFile();
    EXPECT_TRUE(ChooseRom(*m_ws, m_ask, 0, {}).Path.empty());
    ASSERT_EQ(m_ask.FileRequests.size(), 1u);
    EXPECT_TRUE(m_ask.FileRequests[0].MustExist);
    // Labels and patterns alternate, separated by bars, and the patterns of one label are
    // separated by semicolons. The whole string is compared, so moving an entry fails the test as
    // well as dropping one.
    EXPECT_EQ(m_ask.FileRequests[0].Filter,
        "All compatible Roms|*.gb;*.gbc;*.ngp;*.npc;*.smc;*.swc;*.fig;*.nes;*.fds;*.vb;"
        "*.bin;*.gg;*.sms;*.ws;*.wsc;*.hdf;*pce;*.gba;*.agb"
        "|Super Nintendo Roms (*.smc,*.swc,*.fig)|*.smc;*.swc;*.fig"
        "|NES Roms (*.nes,*.fds)|*.nes;*.fds"
        "|Gameboy Roms (*.gb,*.gbc)|*.gb;*.gbc"
        "|Gameboy Advance Roms (*.gba,*.agb,*.bin)|*.gba;*.agb;*.bin"
        "|Virtual Boy Roms (*.vb)|*.vb"
        "|Sega Mega Drive Roms (*.bin)|*.bin"
        "|Master System Roms (*.sms)|*.sms"
        "|Game Gear Roms (*.gg)|*.gg"
        "|Neo Geo Pocket Roms (*.ngp,*.npc)|*.ngp;*.npc"
        "|x68000 Harddisk Images (*.hdf)|*.hdf"
        "|PC Engine Roms (*.pce)|*.pce"
        "|Wonder Swan Color Roms (*.ws,*.wsc)|*.ws;*.wsc"
        "|IntelliVision Roms (*.bin)|*.bin"
        "|All files (*.*)|*.*");
}

TEST_F(RomFileTest, DisabledRecentEntryFallsBackToTheDialog)
{
    // The file exists and is stored in the settings, but the menu passed below is empty. What the
    // menu enables decides, not the stored path.
    WriteProgramSetting("LastOpen1", Make("old.gb", 10));
    m_ask.CancelFile();
    const OpenChoice choice = ChooseRom(*m_ws, m_ask, 1, {});
    EXPECT_TRUE(choice.Path.empty());
    EXPECT_FALSE(choice.RecentChanged);
}

TEST_F(RomFileTest, EnabledRecentEntryOpensWithoutDialog)
{
    const std::string rom = Make("old.gb", 10);
    WriteProgramSetting("LastOpen1", rom);
    RecentFiles menu;
    menu.Enabled[0] = true;
    menu.Paths[0] = rom;
    const OpenChoice choice = ChooseRom(*m_ws, m_ask, 1, menu);
    EXPECT_EQ(choice.Path, rom);
    // Choosing only names the file; this second call opens it and sets the size and browser
    // address checked below.
    EXPECT_TRUE(OpenChosenRom(*m_ws, choice.Path));
    EXPECT_EQ(m_ws->RomSize, 10);
    EXPECT_EQ(m_ws->BrowserAddress, 0);
}

TEST_F(RomFileTest, OpeningUnbindsSlotsThatHoldTiles)
{
    // Slot 0 is bound to an address and slot 1 carries a marker instead. Opening unbinds only the
    // first, and its pixels survive, so an edited tile is not lost with its address.
    m_ws->EditorSlots[0].Address = 64;
    m_ws->EditorSlots[1].Address = SlotNonCopied;
    m_ws->EditorSlots[0].Pixels[5] = 9;
    EXPECT_TRUE(OpenChosenRom(*m_ws, Make("a.gb", 32)));
    EXPECT_EQ(m_ws->EditorSlots[0].Address, SlotUnbound);
    EXPECT_EQ(m_ws->EditorSlots[0].Pixels[5], 9);
    EXPECT_EQ(m_ws->EditorSlots[1].Address, SlotNonCopied);
}

TEST_F(RomFileTest, FilesOf2GiBAreRefusedWithAMessage)
{
    const fs::path big = m_dir / "huge.bin";
    std::ofstream(big, std::ios::binary).put('x');
    std::error_code error;
    // The size is 2147483648, one above the largest signed 32-bit value; the shift is done in
    // uintmax_t because it would overflow an int. Extending the file this way need not write the
    // data, and the error code lets a file system that cannot do it skip the test.
    fs::resize_file(big, (uintmax_t { 1 } << 31), error);
    if (error)
        GTEST_SKIP() << "no room for a sparse file here";
    m_ask.Answer(kAnswerOk);
    const OpenChoice choice = ChooseRom(*m_ws, m_ask, 0, {}, big.string());
    EXPECT_TRUE(choice.Path.empty());
    EXPECT_FALSE(m_ws->RomOpen);
    ASSERT_EQ(m_ask.Messages.size(), 1u);
    EXPECT_EQ(m_ask.Messages[0].Title, kCannotOpenTitle);
    // A refused file must not reach the recent list.
    EXPECT_EQ(ReadProgramSetting("LastOpen1"), "");
}

// A named pipe would block the program inside the open until another
// process wrote to it: it is refused at once, however it was chosen.
TEST_F(RomFileTest, ANamedPipeIsRefusedWithAMessageFromEveryWay)
{
    const fs::path pipe = m_dir / "pipe.gb";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    WriteProgramSetting("LastOpen1", pipe.string());
    RecentFiles menu;
    menu.Enabled[0] = true;
    menu.Paths[0] = pipe.string();
    // Way 0 picks the pipe in the dialog, way 1 takes it from the recent entry, and way 2 hands
    // the path straight to ChooseRom.
    for (int way = 0; way < 3; ++way) {
        // A new prompter for each way keeps the count at one message per refusal.
        testing::ScriptedPrompter ask;
        if (way == 0)
            ask.ChooseFile(pipe.string());
        ask.Answer(kAnswerOk);
        const OpenChoice choice = way == 2 ? ChooseRom(*m_ws, ask, 0, menu, pipe.string())
                                           : ChooseRom(*m_ws, ask, way, menu);
        EXPECT_TRUE(choice.Path.empty()) << "way " << way;
        EXPECT_FALSE(m_ws->RomOpen);
        ASSERT_EQ(ask.Messages.size(), 1u) << "way " << way;
        EXPECT_EQ(ask.Messages[0].Prompt,
            pipe.string()
                + " is not a file.\r\rFolders, named pipes and devices cannot be opened.");
        EXPECT_EQ(ask.Messages[0].Title, "Could not open file");
        EXPECT_EQ(ask.Messages[0].Flags, kMbExclamation);
    }
    // The open itself refuses the pipe too, so a caller that skips ChooseRom does not block
    // either.
    EXPECT_FALSE(OpenChosenRom(*m_ws, pipe.string()));
}

TEST_F(RomFileTest, AGivenPathThatCannotBeOpenedIsAnswered)
{
    const std::string missing = (m_dir / "missing.gb").string();
    m_ask.Answer(kAnswerOk);
    EXPECT_TRUE(ChooseRom(*m_ws, m_ask, 0, {}, missing).Path.empty());
    ASSERT_EQ(m_ask.Messages.size(), 1u);
    EXPECT_EQ(m_ask.Messages[0].Prompt,
        "The file " + missing + " could not be opened.\r\rIt does not exist.");
    EXPECT_EQ(ReadProgramSetting("LastOpen1"), "");

    // A missing recent entry is passed over without a word, as before.
    WriteProgramSetting("LastOpen1", missing);
    // The entry is enabled, so only the file's absence can be what leaves the path empty.
    RecentFiles menu;
    menu.Enabled[0] = true;
    menu.Paths[0] = missing;
    testing::ScriptedPrompter quiet;
    EXPECT_TRUE(ChooseRom(*m_ws, quiet, 1, menu).Path.empty());
}

TEST_F(RomFileTest, AGivenRelativePathIsKeptAsAnAbsolutePath)
{
    Make("rel.gb", 32);
    const fs::path before = fs::current_path();
    // A relative path is resolved against the working folder, which the whole process shares. It
    // is put back straight after the call, before the checks.
    fs::current_path(m_dir);
    const OpenChoice choice = ChooseRom(*m_ws, m_ask, 0, {}, "rel.gb");
    fs::current_path(before);
    EXPECT_EQ(choice.Path, (m_dir / "rel.gb").string());
    EXPECT_EQ(ReadProgramSetting("LastOpen1"), (m_dir / "rel.gb").string());
    EXPECT_EQ(ReadProgramSetting("RomPath"), m_dir.string());
}

TEST_F(RomFileTest, CloseAsksAndForgetsTheName)
{
    const std::string rom = Make("a.gb", 32);
    ASSERT_TRUE(OpenChosenRom(*m_ws, rom));
    m_ask.Answer(kAnswerNo);
    EXPECT_FALSE(CloseRom(*m_ws, m_ask).Closed);
    EXPECT_TRUE(m_ws->RomOpen);
    m_ask.Answer(kAnswerYes);
    const CloseOutcome outcome = CloseRom(*m_ws, m_ask);
    EXPECT_TRUE(outcome.Closed);
    // The outcome carries the name because the workspace has already forgotten it by the time the
    // caller shows the text.
    EXPECT_EQ(outcome.InfoText, "Closed file " + rom);
    EXPECT_FALSE(m_ws->RomOpen);
    EXPECT_TRUE(m_ws->RomFileName.empty());
    // Nothing open: nothing asked.
    EXPECT_FALSE(CloseRom(*m_ws, m_ask).Closed);
}

// A close that happened leaves the browser and the file report to show no
// file; one answered No leaves nothing to redraw.
TEST_F(RomFileTest, ADoneCloseAsksForTheBrowserAndTheFileReport)
{
    ASSERT_TRUE(OpenChosenRom(*m_ws, Make("a.gb", 32)));
    m_ask.Answer(kAnswerNo);
    EXPECT_TRUE(CloseRom(*m_ws, m_ask).Redraw().None());
    m_ask.Answer(kAnswerYes);
    EXPECT_EQ(CloseRom(*m_ws, m_ask).Redraw(), Redraws::BrowserReload | Redraws::FileReport);
}

// The window's check before closing runs after the Yes only, and a false
// from it keeps the file open, for a close and for an open over the file.
TEST_F(RomFileTest, TheCheckBeforeClosingCanKeepTheFileOpen)
{
    const std::string rom = Make("a.gb", 32);
    ASSERT_TRUE(OpenChosenRom(*m_ws, rom));
    int checks = 0;
    bool allow = false;
    // Captures by reference, so the test can change the answer between calls and read the count.
    const CloseCheck check = [&] {
        ++checks;
        return allow;
    };

    m_ask.Answer(kAnswerNo);
    EXPECT_FALSE(CloseRom(*m_ws, m_ask, check).Closed);
    m_ask.Answer(kAnswerNo);
    EXPECT_TRUE(ChooseRom(*m_ws, m_ask, 0, {}, std::nullopt, check).Stopped);
    // Two questions were answered No, one for each way of closing, and neither got as far as the
    // check.
    EXPECT_EQ(checks, 0);

    m_ask.Answer(kAnswerYes);
    EXPECT_FALSE(CloseRom(*m_ws, m_ask, check).Closed);
    EXPECT_TRUE(m_ws->RomOpen);
    m_ask.Answer(kAnswerYes);
    EXPECT_TRUE(ChooseRom(*m_ws, m_ask, 0, {}, std::nullopt, check).Stopped);
    EXPECT_TRUE(m_ws->RomOpen);
    EXPECT_EQ(checks, 2);
    char first = 0;
    // RomOpen alone would not show a handle closed too early; reading one byte through it does.
    EXPECT_EQ(ReadAt(m_ws->RomHandle, 0, &first, 1), 1) << "the handle stays open";

    allow = true;
    m_ask.Answer(kAnswerYes);
    EXPECT_TRUE(CloseRom(*m_ws, m_ask, check).Closed);
    EXPECT_FALSE(m_ws->RomOpen);
    EXPECT_EQ(checks, 3);
}

// Opening over an open file and closing it ask the same way: a question
// icon with Yes and No under "Close file?", and only Yes goes on.
TEST_F(RomFileTest, BothCloseQuestionsAskYesOrNo)
{
    const std::string rom = Make("a.gb", 32);
    ASSERT_TRUE(OpenChosenRom(*m_ws, rom));

    m_ask.Answer(kAnswerNo);
    EXPECT_TRUE(ChooseRom(*m_ws, m_ask, 0, {}).Stopped);
    EXPECT_TRUE(m_ws->RomOpen);
    m_ask.Answer(kAnswerNo);
    EXPECT_FALSE(CloseRom(*m_ws, m_ask).Closed);
    EXPECT_TRUE(m_ws->RomOpen);
    // Stops here on a wrong count, since the lines below index both messages: the one for opening
    // over a file comes first, the one for closing second.
    ASSERT_EQ(m_ask.Messages.size(), 2u);
    EXPECT_EQ(m_ask.Messages[0].Prompt,
        "Before you can open a new file, you have to close the opened file.\r\r"
        "Are you sure you want to close the opened file?");
    EXPECT_EQ(m_ask.Messages[1].Prompt, "Are you sure you want to close the opened file?");
    for (const testing::AskedMessage& message : m_ask.Messages) {
        EXPECT_EQ(message.Flags, kMbQuestion | kMbYesNo) << message.Prompt;
        EXPECT_EQ(message.Title, "Close file?") << message.Prompt;
    }

    // Yes to the first closes the file before the dialog opens.
    m_ask.Answer(kAnswerYes);
    m_ask.CancelFile();
    const OpenChoice choice = ChooseRom(*m_ws, m_ask, 0, {});
    // Stopped tells the two empty results apart: it is true when the old file was kept open, and
    // false here, where the old file is closed and only the dialog was cancelled.
    EXPECT_FALSE(choice.Stopped);
    EXPECT_TRUE(choice.Path.empty());
    EXPECT_FALSE(m_ws->RomOpen);
}

} // namespace
} // namespace mosak
