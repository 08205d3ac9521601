#pragma once

// Temporary folders, files and runs of the program for the command-line tests.

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace mosak::cli::testing {

namespace fs = std::filesystem;

using Bytes = std::vector<uint8_t>;

// The program's command line with these arguments.
inline std::vector<std::string> ProgramWords(const std::vector<std::string>& args)
{
    std::vector<std::string> words = { MOSAK_CLI_PATH };
    words.insert(words.end(), args.begin(), args.end());
    return words;
}

// The words as execv takes them, ended by a null; they must outlive it.
inline std::vector<char*> ArgvOf(std::vector<std::string>& words)
{
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    return argv;
}

// The C++ standard fixes the numbers mt19937 gives for a seed, so the same bytes come out on each
// platform. Just the low byte of each number is used.
inline Bytes RandomBytes(size_t size, uint32_t seed)
{
    std::mt19937 random(seed);
    Bytes bytes(size);
    for (uint8_t& byte : bytes)
        byte = static_cast<uint8_t>(random());
    return bytes;
}

inline void WriteFile(const fs::path& path, const Bytes& bytes)
{
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the program is started.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

inline Bytes ReadFile(const fs::path& path)
{
    // A file that cannot be opened gives an empty result, not an error.
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// "" for equal contents, else where they first differ.
inline std::string FirstDifference(const Bytes& got, const Bytes& expected)
{
    const size_t common = std::min(got.size(), expected.size());
    for (size_t i = 0; i < common; ++i)
        if (got[i] != expected[i])
            return "byte " + std::to_string(i) + " is " + std::to_string(got[i]) + ", expected "
                + std::to_string(expected[i]);
    if (got.size() != expected.size())
        return std::to_string(got.size()) + " bytes, expected " + std::to_string(expected.size());
    return "";
}

inline std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A final newline adds no empty line, but empty lines in between are kept: "a\n\nb\n" gives a, an
// empty line and b.
inline std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// A private folder per test, removed afterwards.
class TempFolder : public ::testing::Test {
protected:
    fs::path Path(const std::string& name) const { return m_dir / name; }

    // Must be declared before m_dir, which is initialised from it.
    mosak::testing::TempFolder m_folder;
    const std::filesystem::path& m_dir = m_folder.Path();
};

struct RunResult {
    int Status = -1; // -1 when the program did not exit by itself
    std::string Out;
    std::string Err;
};

struct RunSetup {
    // Bytes, 0 for none: writes beyond it fail the way they do on a full disk.
    rlim_t FileSizeLimit = 0;
    // Where standard output goes instead of the captured file, e.g. /dev/full.
    std::string StandardOutput;
    bool StandardOutputClosed = false; // started with no standard output at all
};

inline RunSetup LimitFileSize(rlim_t bytes)
{
    RunSetup setup;
    setup.FileSizeLimit = bytes;
    return setup;
}

inline RunSetup OutputTo(const std::string& path)
{
    RunSetup setup;
    setup.StandardOutput = path;
    return setup;
}

inline RunSetup OutputClosed()
{
    RunSetup setup;
    setup.StandardOutputClosed = true;
    return setup;
}

// Runs the built program in a private folder. A run that has not ended after a
// minute is killed: a program that blocks must fail its test, not hang it.
class CliRun : public TempFolder {
protected:
    RunResult Run(const std::vector<std::string>& args, const RunSetup& setup = {}) const
    {
        const std::string outPath
            = setup.StandardOutput.empty() ? Path("stdout.txt").string() : setup.StandardOutput;
        const std::string errPath = Path("stderr.txt").string();
        std::vector<std::string> words = ProgramWords(args);
        std::vector<char*> argv = ArgvOf(words);
        const pid_t child = ::fork();
        if (child == 0) {
            const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(out, 1);
            ::dup2(err, 2);
            if (setup.StandardOutputClosed)
                ::close(1);
            if (setup.FileSizeLimit != 0) {
                std::signal(SIGXFSZ, SIG_IGN);
                const rlimit limit = { setup.FileSizeLimit, setup.FileSizeLimit };
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        RunResult result;
        result.Status = WaitForExit(child);
        result.Out
            = setup.StandardOutput.empty() && !setup.StandardOutputClosed ? ReadText(outPath) : "";
        result.Err = ReadText(errPath);
        return result;
    }

private:
    static int WaitForExit(pid_t child)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        int status = 0;
        // Zero means that the child is still running. After the kill, the second waitpid blocks
        // until the child is gone, so no zombie remains.
        while (::waitpid(child, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(child, SIGKILL);
                ::waitpid(child, &status, 0);
                ADD_FAILURE() << "the program was still running after a minute";
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

} // namespace mosak::cli::testing
