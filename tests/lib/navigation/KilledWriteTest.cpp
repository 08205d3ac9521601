// The steps of the window killed at every kind of moment (KilledSteps.h).
#include "lib/compress/Compression.h"
#include "lib/core/FileAccess.h"
#include "lib/core/Workspace.h"
#include "lib/editor/EditHistory.h"
#include "lib/editor/EditorCommands.h"
#include "lib/editor/TileWrite.h"
#include "lib/navigation/ChecksumRepair.h"
#include "lib/palette/RomPalette.h"
#include "lib/shell/ProgramSettings.h"
#include "lib/tiles/ModeTable.h"
#include "tests/support/KilledSteps.h"
#include "tests/support/Lz77Streams.h"
#include "tests/support/TempBackupFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

namespace mosak::testing {
namespace {

namespace fs = std::filesystem;

class KilledWriteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetBackupsOn(false);
        InitDefaults(m_ws);
        m_ws.ModeIndex = kModeGba8bpp;
    }
    void TearDown() override
    {
        if (m_ws.RomOpen)
            CloseFile(m_ws.RomHandle);
        SetBackupsOn(true);
    }

    void OpenRom(const std::string& bytes, const std::string& name = "rom.bin")
    {
        m_rom = m_folder.Path() / name;
        std::ofstream(m_rom, std::ios::binary) << bytes;
        m_ws.RomHandle = OpenForAccess(m_rom.string(), AccessMode::ReadWrite);
        ASSERT_GE(m_ws.RomHandle, 0);
        m_ws.RomFileName = m_rom.string();
        m_ws.RomSize = FileLength(m_rom.string());
        m_ws.RomOpen = VbTrue;
    }

    void BindSlots(int count, int32_t stride)
    {
        for (int slot = 0; slot < count; ++slot) {
            m_ws.EditorSlots[slot].Address = slot * stride;
            m_ws.EditorSlots[slot].Pixels.fill(static_cast<uint8_t>(slot + 1));
        }
    }

    void KillAtEveryKindOfMoment(const std::function<void()>& step, int64_t stepBytes)
    {
        testing::KillAtEveryKindOfMoment(
            m_rom,
            [&](Kill kill, int64_t bytes, std::chrono::microseconds delay) {
                RunInChild(step, kill, bytes, delay);
            },
            stepBytes);
    }

    TempBackupFolder m_state;
    TempFolder m_folder;
    fs::path m_rom;
    std::unique_ptr<Workspace> m_owner = std::make_unique<Workspace>();
    Workspace& m_ws = *m_owner;
    YesPrompter m_yes;
};

TEST_F(KilledWriteTest, SaveAllOfManyTiles)
{
    OpenRom(std::string(1 << 16, '\0'));
    BindSlots(128, 256);
    KillAtEveryKindOfMoment([&] { SaveAllTiles(m_ws, m_yes, false); }, 128 * 64);
}

// Save all into a compressed stream: the tiles reach the file as one write of
// the stream compressed again, journaled when it is made.
TEST_F(KilledWriteTest, SaveAllIntoACompressedStream)
{
    std::vector<uint8_t> data(1024);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i * 13 + 7);
    const std::vector<uint8_t> stream = Lz77OfLiterals(data);
    std::string rom(1 << 12, '\x55');
    std::copy(stream.begin(), stream.end(), rom.begin() + 0x100);
    OpenRom(rom);
    m_ws.CompressedAt = 0x100;
    BindSlots(16, 64);
    std::vector<uint8_t> saved = data;
    for (int slot = 0; slot < 16; ++slot)
        std::fill_n(saved.begin() + slot * 64, 64, static_cast<uint8_t>(slot + 1));
    const int64_t written = static_cast<int64_t>(Compress(CompressionKind::Lz10, saved).size());
    KillAtEveryKindOfMoment([&] { SaveAllTiles(m_ws, m_yes, false); }, written);
}

TEST_F(KilledWriteTest, ChecksumRepairWithAStaleGlobalChecksum)
{
    std::string rom(1 << 15, '\0');
    std::mt19937 random(7);
    for (char& byte : rom)
        byte = static_cast<char>(random());
    OpenRom(rom, "game.gb");
    KillAtEveryKindOfMoment([&] { RepairChecksums(m_ws, m_yes, {}, RepairBackup::NoBackup); }, 3);
}

// The tile tool's save of a PC Engine sprite quarter: its 32 bytes lie in
// four runs of 8 bytes, each a write of its own.
TEST_F(KilledWriteTest, TileToolSaveOfASpriteQuarter)
{
    OpenRom(std::string(1 << 12, '\0'));
    m_ws.ModeIndex = kModePceSprite;
    for (size_t pixel = 0; pixel < 64; ++pixel)
        m_ws.EditorSlots[3].Pixels[pixel] = static_cast<uint8_t>(pixel % 15 + 1);
    KillAtEveryKindOfMoment(
        [&] { EXPECT_EQ(WriteSlotTile(m_ws, m_yes, 256, 3), WriteOutcome::Written); }, 32);
}

// A palette of 256 colours written to the ROM: 512 bytes in one write, which
// a kill can cut anywhere.
TEST_F(KilledWriteTest, PaletteWriteOfAWholePalette)
{
    OpenRom(std::string(1 << 12, '\0'));
    std::array<Color, 256> colors {};
    for (size_t entry = 0; entry < colors.size(); ++entry)
        colors[entry] = MakeColor(static_cast<int>(entry), static_cast<int>(255 - entry),
            static_cast<int>(8 * (entry % 32)));
    PaletteTransferControls controls { "1024", 0, static_cast<int>(kColorCountEntries.size()) - 1 };
    ASSERT_EQ(ColorCountAt(controls.CountPosition), 256);
    KillAtEveryKindOfMoment(
        [&] {
            EXPECT_EQ(WriteRomPalette(m_ws, m_yes, false, controls, colors).Result,
                PaletteWriteResult::Written);
        },
        512);
}

// The undo of a Save all and of a tile written past the end: its writes and
// the cut of the file back to its length.
TEST_F(KilledWriteTest, UndoOfManyTilesAndAnExtension)
{
    OpenRom(std::string(1 << 16, '\0'));
    EditHistory history;
    history.Begin(m_ws, "save all");
    BindSlots(128, 256);
    SaveAllTiles(m_ws, m_yes, false);
    m_ws.EditorSlots[200].Pixels.fill(9);
    ASSERT_EQ(WriteSlotTile(m_ws, m_yes, (1 << 16) - 32, 200), WriteOutcome::Written);
    history.End(m_ws);
    ASSERT_EQ(fs::file_size(m_rom), (1u << 16) + 32);
    KillAtEveryKindOfMoment(
        [&] { EXPECT_TRUE(history.Undo(m_ws, m_yes, false).Done); }, 128 * 64 + 64);
}

} // namespace
} // namespace mosak::testing
