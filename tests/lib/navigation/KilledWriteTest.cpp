// Steps of writes killed at every kind of moment: a child process makes the
// step and dies (SIGKILL) after a chosen number of bytes reached the file, or
// when a real kill after a random delay finds it; then the start-up recovery
// runs, answering Yes or No, and the file must be exactly as it was before
// the step or as the step leaves it, never a mix.
#include "lib/core/FileAccess.h"
#include "lib/core/RomWrite.h"
#include "lib/core/Workspace.h"
#include "lib/core/WriteAheadLog.h"
#include "lib/editor/EditHistory.h"
#include "lib/editor/EditorCommands.h"
#include "lib/editor/TileWrite.h"
#include "lib/navigation/ChecksumRepair.h"
#include "lib/shell/InterruptedChanges.h"
#include "lib/shell/ProgramSettings.h"
#include "lib/shell/Prompter.h"
#include "lib/tiles/ModeTable.h"
#include "tests/support/TempBackupFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace mosak::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kRunsPerWay = 50;

// Says Yes to whatever a step asks (the extension of the file).
class YesPrompter : public Prompter {
public:
    int ShowMessage(const std::string&, int flags, const std::string&) override
    {
        return (flags & kMbYesNo) == kMbYesNo ? kAnswerYes : kAnswerOk;
    }
    FileDialogResult OpenFileDialog(const FileDialogRequest&) override { return {}; }
    FileDialogResult SaveFileDialog(const FileDialogRequest&) override { return {}; }
    std::optional<Colour> ChooseColor(Colour) override { return std::nullopt; }
    bool OpenDocument(const std::string&) override { return false; }
};

// The start-up's questions, answered as told; any other message is a fault.
class RecoveryPrompter : public YesPrompter {
public:
    explicit RecoveryPrompter(int answer)
        : m_answer(answer)
    {
    }
    int ShowMessage(const std::string& prompt, int flags, const std::string& title) override
    {
        if (title != kInterruptedTitle || flags != (kMbExclamation | kMbYesNo))
            ADD_FAILURE() << "unexpected message: [" << title << "] " << prompt;
        ++Questions;
        return m_answer;
    }
    int Questions = 0;

private:
    int m_answer;
};

std::string Contents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), {} };
}

// In place, as the same file: the open handle still reaches it.
void Overwrite(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::in | std::ios::out)
        .write(bytes.data(), static_cast<long>(bytes.size()));
    fs::resize_file(path, bytes.size());
}

enum class Kill { AfterBytes, BySignal };

// The step in a child: killed by itself after bytes, or by us after delay.
// True when the child died of a kill.
bool RunInChild(
    const std::function<void()>& step, Kill kill, int64_t bytes, std::chrono::microseconds delay)
{
    const pid_t child = ::fork();
    if (child == 0) {
        if (kill == Kill::AfterBytes)
            KillDuringRomWriteAfter(bytes);
        step();
        ::_exit(0);
    }
    EXPECT_GT(child, 0);
    if (kill == Kill::BySignal) {
        ::usleep(static_cast<useconds_t>(delay.count()));
        ::kill(child, SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status);
}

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

    // The step killed at kRunsPerWay moments counted in bytes (0 to the
    // step's bytes and one past, the step complete) and at as many random
    // moments by a real kill; each followed by the recovery. No run may
    // leave the file in any state but before or after.
    void KillAtEveryKindOfMoment(const std::function<void()>& step, int64_t stepBytes)
    {
        const std::string before = Contents(m_rom);
        const auto started = std::chrono::steady_clock::now();
        ASSERT_FALSE(RunInChild(step, Kill::AfterBytes, -1, {}));
        const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::steady_clock::now() - started);
        const std::string after = Contents(m_rom);
        ASSERT_NE(after, before);

        std::mt19937 random(20020); // fixed: the same moments every run
        int mixed = 0;
        int recovered = 0;
        for (const Kill kill : { Kill::AfterBytes, Kill::BySignal }) {
            for (int run = 0; run < kRunsPerWay; ++run) {
                Overwrite(m_rom, before);
                const int64_t bytes
                    = std::uniform_int_distribution<int64_t>(0, stepBytes + 1)(random);
                const auto delay = std::chrono::microseconds(
                    std::uniform_int_distribution<int64_t>(0, took.count() * 3 / 2)(random));
                const bool back = random() % 2 == 0;
                RunInChild(step, kill, bytes, delay);
                RecoveryPrompter prompter(back ? kAnswerYes : kAnswerNo);
                const RecoveryCount count = RecoverInterruptedChanges(prompter);
                EXPECT_EQ(count.Changed + count.Failed, 0);
                const std::string now = Contents(m_rom);
                if (now != before && now != after)
                    ++mixed;
                else if (prompter.Questions > 0)
                    EXPECT_EQ(now, back ? before : after)
                        << (kill == Kill::AfterBytes ? "after bytes " : "after us ")
                        << (kill == Kill::AfterBytes ? bytes : delay.count());
                recovered += prompter.Questions;
                EXPECT_TRUE(FindInterruptedChanges(JournalFolder()).empty());
            }
        }
        EXPECT_EQ(mixed, 0);
        // Most moments fall inside the writes: the recovery had work to do.
        EXPECT_GT(recovered, kRunsPerWay / 2);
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

TEST_F(KilledWriteTest, ChecksumRepairWithAStaleGlobalChecksum)
{
    std::string rom(1 << 15, '\0');
    std::mt19937 random(7);
    for (char& byte : rom)
        byte = static_cast<char>(random());
    OpenRom(rom, "game.gb");
    KillAtEveryKindOfMoment([&] { RepairChecksums(m_ws, m_yes, {}, RepairBackup::NoBackup); }, 3);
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
