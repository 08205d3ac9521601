#include "lib/core/RomFile.h"

#include "lib/core/FileAccess.h"
#include "lib/core/Workspace.h"
#include "lib/shell/ProgramSettings.h"
#include "tests/support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace mosak {
namespace {

namespace fs = std::filesystem;

class RomFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path()
            / ("mosak-rom-" + std::to_string(::getpid()) + "-"
                + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_dir / "config");
        ::setenv("MOSAK_CONFIG_DIR", (m_dir / "config").c_str(), 1);
        m_ws = std::make_unique<Workspace>();
        InitDefaults(*m_ws);
    }
    void TearDown() override
    {
        if (m_ws->RomOpen)
            CloseFile(m_ws->RomHandle);
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }
    std::string Make(const std::string& name, size_t size)
    {
        const fs::path path = m_dir / name;
        std::ofstream(path, std::ios::binary) << std::string(size, 'x');
        return path.string();
    }
    fs::path m_dir;
    std::unique_ptr<Workspace> m_ws;
    testing::ScriptedPrompter m_ask;
};

TEST_F(RomFileTest, DialogChoiceUpdatesRecentListAndFolder)
{
    const std::string rom = Make("game.gbc", 100);
    m_ask.ChooseFile(rom);
    const OpenChoice choice = ChooseRom(*m_ws, m_ask, 0, {});
    EXPECT_EQ(choice.Path, rom);
    EXPECT_EQ(choice.ModeListPosition, 4);
    ASSERT_TRUE(choice.RecentChanged);
    EXPECT_TRUE(choice.Recent.Enabled[0]);
    EXPECT_EQ(ReadProgramSetting("LastOpen1"), rom);
    EXPECT_EQ(ReadProgramSetting("RomPath"), m_dir.string());
    ASSERT_EQ(m_ask.FileRequests.size(), 1u);
    EXPECT_EQ(m_ask.FileRequests[0].InitialDir, "");
    EXPECT_EQ(m_ask.FileRequests[0].Filter.substr(0, 20), "All compatible Roms|");
}

TEST_F(RomFileTest, DisabledRecentEntryFallsBackToTheDialog)
{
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
    EXPECT_TRUE(OpenChosenRom(*m_ws, choice.Path));
    EXPECT_EQ(m_ws->RomSize, 10);
    EXPECT_EQ(m_ws->BrowserAddress, 0);
}

TEST_F(RomFileTest, OpeningUnbindsSlotsThatHoldTiles)
{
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
    fs::resize_file(big, (uintmax_t { 1 } << 31), error);
    if (error)
        GTEST_SKIP() << "no room for a sparse file here";
    m_ask.Answer(kAnswerOk);
    const OpenChoice choice = ChooseRom(*m_ws, m_ask, 0, {}, big.string());
    EXPECT_TRUE(choice.Path.empty());
    EXPECT_FALSE(m_ws->RomOpen);
    ASSERT_EQ(m_ask.Messages.size(), 1u);
    EXPECT_EQ(m_ask.Messages[0].Title, kFileTooLargeTitle);
    EXPECT_EQ(ReadProgramSetting("LastOpen1"), "");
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
    EXPECT_EQ(outcome.InfoText, "Closed file " + rom);
    EXPECT_FALSE(m_ws->RomOpen);
    EXPECT_TRUE(m_ws->RomFileName.empty());
    // Nothing open: nothing asked.
    EXPECT_FALSE(CloseRom(*m_ws, m_ask).Closed);
}

} // namespace
} // namespace mosak
