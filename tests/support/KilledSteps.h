#pragma once

// Steps of writes killed at every kind of moment: the step runs in a child
// process that dies (SIGKILL) after a chosen number of bytes reached the file
// or when a real kill after a random delay finds it; then the start-up
// recovery runs, answering Yes or No, and the file must be exactly as it was
// before the step or as the step leaves it, never a mix.

#include "lib/core/RomWrite.h"
#include "lib/core/WriteAheadLog.h"
#include "lib/shell/InterruptedChanges.h"
#include "lib/shell/Prompter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace mosak::testing {

constexpr int kKillRunsPerWay = 50;

// Says Yes to whatever a step asks (the extension of the file).
class YesPrompter : public Prompter {
public:
    int ShowMessage(const std::string&, int flags, const std::string&) override
    {
        return (flags & kMbYesNo) == kMbYesNo ? kAnswerYes : kAnswerOk;
    }
    FileDialogResult OpenFileDialog(const FileDialogRequest&) override { return {}; }
    FileDialogResult SaveFileDialog(const FileDialogRequest&) override { return {}; }
    std::optional<Color> ChooseColor(Color) override { return std::nullopt; }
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

enum class Kill { Never, AfterBytes, BySignal };

// Waits for child, killed by us after delay when asked. True when it died of
// a signal.
inline bool AwaitChild(pid_t child, Kill kill, std::chrono::microseconds delay)
{
    EXPECT_GT(child, 0);
    if (kill == Kill::BySignal) {
        ::usleep(static_cast<useconds_t>(delay.count()));
        ::kill(child, SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status);
}

// The step in a forked child, which kills itself after bytes (AfterBytes).
inline bool RunInChild(
    const std::function<void()>& step, Kill kill, int64_t bytes, std::chrono::microseconds delay)
{
    const pid_t child = ::fork();
    if (child == 0) {
        if (kill == Kill::AfterBytes)
            KillDuringRomWriteAfter(bytes);
        step();
        ::_exit(0);
    }
    return AwaitChild(child, kill, delay);
}

inline std::string FileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), {} };
}

// In place, as the same file: an open handle still reaches it.
inline void Overwrite(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::in | std::ios::out)
        .write(bytes.data(), static_cast<long>(bytes.size()));
    std::filesystem::resize_file(path, bytes.size());
}

// Runs the step once to its end (Kill::Never) to learn its after state and
// time, then kKillRunsPerWay times killed after a random count of bytes (0
// to one past the step's bytes, the step complete) and as many times by a
// real kill after a random delay, each followed by the recovery. The moments
// are drawn from a fixed seed. No run may leave rom in any state but before
// or after, and a Yes must give before, a No after.
using KilledRun = std::function<void(Kill kill, int64_t bytes, std::chrono::microseconds delay)>;
inline void KillAtEveryKindOfMoment(
    const std::filesystem::path& rom, const KilledRun& run, int64_t stepBytes)
{
    const std::string before = FileText(rom);
    const auto started = std::chrono::steady_clock::now();
    run(Kill::Never, -1, {});
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - started);
    const std::string after = FileText(rom);
    ASSERT_NE(after, before);

    std::mt19937 random(20020);
    int mixed = 0;
    int recovered = 0;
    for (const Kill kill : { Kill::AfterBytes, Kill::BySignal }) {
        for (int k = 0; k < kKillRunsPerWay; ++k) {
            Overwrite(rom, before);
            const int64_t bytes = std::uniform_int_distribution<int64_t>(0, stepBytes + 1)(random);
            const auto delay = std::chrono::microseconds(
                std::uniform_int_distribution<int64_t>(0, took.count() * 3 / 2)(random));
            const bool back = random() % 2 == 0;
            run(kill, bytes, delay);
            RecoveryPrompter prompter(back ? kAnswerYes : kAnswerNo);
            const RecoveryCount count = RecoverInterruptedChanges(prompter);
            EXPECT_EQ(count.Changed + count.Failed, 0);
            const std::string now = FileText(rom);
            if (now != before && now != after) {
                ++mixed;
            } else if (prompter.Questions > 0) {
                EXPECT_EQ(now, back ? before : after)
                    << (kill == Kill::AfterBytes ? "killed after bytes " : "killed after us ")
                    << (kill == Kill::AfterBytes ? bytes : delay.count());
            }
            recovered += prompter.Questions;
            EXPECT_TRUE(FindInterruptedChanges(JournalFolder()).empty());
        }
    }
    EXPECT_EQ(mixed, 0);
    // Most moments fall inside the writes: the recovery had work to do.
    EXPECT_GT(recovered, kKillRunsPerWay / 2);
}

} // namespace mosak::testing
