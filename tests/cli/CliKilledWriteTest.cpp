// The command line's writes killed at every kind of moment (KilledSteps.h):
// in a forked child that runs the command line in-process and dies after a
// count of bytes, and as the real program killed after a random delay.
#include "tests/cli/CliTestSupport.h"

#include "cli/CliRunner.h"
#include "tests/support/KilledSteps.h"

#include <QImage>

#include <sstream>

namespace mosak::cli {
namespace {

using namespace mosak::cli::testing;
using mosak::testing::Kill;

class CliKilledWrite : public CliRun {
protected:
    void SetUp() override
    {
        CliRun::SetUp();
        // 256 tiles of random pixels in two colours of the start-up palette
        // (entries 0 and 1).
        m_sheet = Path("sheet.png");
        QImage sheet(128, 128, QImage::Format_Indexed8);
        sheet.setColorTable({ qRgb(255, 128, 0), qRgb(192, 64, 0) });
        std::mt19937 random(5);
        for (int y = 0; y < sheet.height(); ++y)
            for (int x = 0; x < sheet.width(); ++x)
                sheet.setPixel(x, y, random() % 2);
        ASSERT_TRUE(sheet.save(QString::fromStdString(m_sheet.string()), "PNG"));
    }

    // The program itself, its output thrown away.
    pid_t StartProgram(const std::vector<std::string>& args) const
    {
        std::vector<std::string> words = ProgramWords(args);
        std::vector<char*> argv = ArgvOf(words);
        const pid_t child = ::fork();
        if (child == 0) {
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        return child;
    }

    void KillAtEveryKindOfMoment(
        const fs::path& rom, const std::vector<std::string>& args, int64_t stepBytes)
    {
        mosak::testing::KillAtEveryKindOfMoment(
            rom,
            [&](Kill kill, int64_t bytes, std::chrono::microseconds delay) {
                if (kill == Kill::AfterBytes) {
                    mosak::testing::RunInChild(
                        [&] {
                            std::ostringstream out;
                            std::ostringstream err;
                            RunCli(args, out, err);
                        },
                        kill, bytes, delay);
                    return;
                }
                mosak::testing::AwaitChild(StartProgram(args), kill, delay);
            },
            stepBytes);
    }

    fs::path m_sheet;
};

TEST_F(CliKilledWrite, EncodeOfManyTiles)
{
    const fs::path rom = Path("rom.bin");
    WriteFile(rom, RandomBytes(65536, 3));
    KillAtEveryKindOfMoment(rom,
        { "encode", rom.string(), "--mode", "gb", "--offset", "0", "--in", m_sheet.string() },
        256 * 16);
}

TEST_F(CliKilledWrite, ChecksumFixWithAStaleGlobalChecksum)
{
    const fs::path rom = Path("game.gb");
    WriteFile(rom, RandomBytes(65536, 4));
    KillAtEveryKindOfMoment(rom, { "gb-checksum", rom.string(), "--fix" }, 3);
}

// The command line leaves an interrupted change to the window, and writes
// nothing into that file until it was dealt with.
TEST_F(CliKilledWrite, AFileWhoseChangeWasInterruptedIsNotWritten)
{
    const fs::path rom = Path("game.gb");
    WriteFile(rom, RandomBytes(65536, 4));
    const std::vector<std::string> encode
        = { "encode", rom.string(), "--mode", "gb", "--offset", "0", "--in", m_sheet.string() };
    ASSERT_TRUE(mosak::testing::RunInChild(
        [&] {
            std::ostringstream out;
            std::ostringstream err;
            RunCli(encode, out, err);
        },
        Kill::AfterBytes, 100, {}));
    const Bytes interrupted = ReadFile(rom);
    for (const auto& args :
        { encode, std::vector<std::string> { "gb-checksum", rom.string(), "--fix" } }) {
        const RunResult result = Run(args);
        EXPECT_EQ(result.Status, 1) << args[0];
        EXPECT_NE(result.Err.find("was interrupted"), std::string::npos) << result.Err;
        EXPECT_NE(result.Err.find("nothing was written"), std::string::npos) << result.Err;
        EXPECT_EQ(ReadFile(rom), interrupted) << args[0];
    }
    mosak::testing::RecoveryPrompter prompter(kAnswerNo);
    EXPECT_EQ(RecoverInterruptedChanges(prompter).Finished, 1);
    EXPECT_EQ(Run(encode).Status, 0);
}

} // namespace
} // namespace mosak::cli
