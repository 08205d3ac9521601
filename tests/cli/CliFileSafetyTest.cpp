/*
 * Runs the command-line program on files in a test folder and checks what is on disk after a
 * success, a refusal, a kill or a lost output. The fixture lays down a ROM of random bytes and a
 * small sheet; the tests hand argument lists to Run and compare exit status, error text, file
 * bytes and folder names with what they expect. Status 0 means done, 1 a failure, and 3 a write
 * that was done but not reported. Order matters: reference bytes and names are taken before the
 * run they judge, and loops that write to the ROM restore it first.
 */
#include "cli/SafeFiles.h"
#include "lib/core/FileBytes.h"
#include "lib/palette/ColorSetText.h"
#include "tests/cli/CliTestSupport.h"

#include <fstream>

#include <QImage>

#include <chrono>
#include <random>
#include <set>
#include <sys/stat.h>

namespace mosak::cli {
namespace {

using namespace mosak::cli::testing;

// m_original is the reference copy in memory: tests overwrite the file at m_rom but leave
// m_original alone, so it can restore the ROM or show that nothing changed.
class CliFileSafety : public CliRun {
protected:
    void SetUp() override
    {
        // GoogleTest calls just the most derived SetUp, so the base's has to be called by hand,
        // before the folder is used.
        CliRun::SetUp();
        m_rom = Path("rom.bin");
        // At 16 bytes a Game Boy tile this holds 65536 / 16 = 4,096 tiles, the most a decode from
        // offset 0 can cut from it.
        m_original = RandomBytes(65536, 31);
        WriteFile(m_rom, m_original);
        // 32 tiles in two colours of the start-up palette (entries 0 and 1).
        m_sheet = Path("sheet.png");
        // 128 x 16 pixels are 16 tiles across and 2 down. Each pixel has index 1, so the encoded
        // tiles are uniform and stand out against the random ROM.
        QImage sheet(128, 16, QImage::Format_Indexed8);
        sheet.setColorTable({ qRgb(255, 128, 0), qRgb(192, 64, 0) });
        sheet.fill(1);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // its sheet.
        ASSERT_TRUE(sheet.save(QString::fromStdString(m_sheet.string()), "PNG"));
    }

    // Builds the arguments without running anything, so a test can add a RunSetup or start the
    // process itself. Offset 0 and mode gb are fixed: count tiles cover the first count * 16 bytes
    // of the ROM.
    std::vector<std::string> Decode(const std::string& rom, const std::string& out, int count) const
    {
        return { "decode", rom, "--mode", "gb", "--offset", "0", "--count", std::to_string(count),
            "--out", out };
    }

    // The files of the folder but the captured output.
    std::set<std::string> Names() const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_dir))
            names.insert(entry.path().filename().string());
        // A run adds these two files, which would make a set taken before the first run differ
        // from one taken after it. Erasing a name that is absent does nothing, so Names() also
        // works before any run.
        names.erase("stdout.txt");
        names.erase("stderr.txt");
        return names;
    }

    fs::path m_rom;
    Bytes m_original;
    fs::path m_sheet;
};

TEST_F(CliFileSafety, EncodeWritesOnlyTilesThatLieWhollyInsideTheFile)
{
    // Rows sit on both sides of each limit. With 16-byte tiles, 65520 + 2 * 16 = 65552 passes the
    // end of a 65536-byte file, while 65504 + 32 = 65536 just fits. 0x7ffffff0 + 16 is exactly 2
    // GiB and is refused even with --extend; 0x7fffff00 + 16 stays below, so there the message
    // points to --extend.
    const struct {
        const char* What;
        const char* Mode;
        const char* Offset;
        const char* Count;
        // Taken as a prefix of m_original, so it must not exceed 65536. The sprite rows need 65408
        // + 32 + 80 = 65520 bytes: a file of 65440 ends after the 32-byte step and is refused, one
        // of 65520 is just long enough.
        size_t RomSize;
        bool Extend;
        bool Written;
        // A refused write must leave the size as it was. The grown file ends where the last tile
        // does: 100000 + 32 * 16 = 100512.
        size_t SizeAfter;
        // Text the error must contain; it is looked at for refused rows alone, so written rows
        // leave it empty.
        const char* Says;
    } cases[] = {
        { "far past the end", "gb", "100000", "32", 65536, false, false, 65536, "--extend" },
        { "last tile across the end", "gb", "65520", "2", 65536, false, false, 65536, "--extend" },
        { "last tile ends at the end", "gb", "65504", "2", 65536, false, true, 65536, "" },
        { "below 2 GiB without --extend", "gb", "0x7fffff00", "1", 65536, false, false, 65536,
            "--extend" },
        { "reaching 2 GiB without --extend", "gb", "0x7ffffff0", "1", 65536, false, false, 65536,
            "2 GiB" },
        { "grown with --extend", "gb", "100000", "32", 65536, true, true, 100512, "" },
        { "reaching 2 GiB even with --extend", "gb", "0x7ffffff0", "1", 65536, true, false, 65536,
            "2 GiB" },
        // A sprite cell's bytes reach 80 bytes past where its 32-byte step ends.
        { "sprite quadrant past the end", "pce-sprite", "65408", "1", 65440, false, false, 65440,
            "--extend" },
        { "sprite quadrant inside", "pce-sprite", "65408", "1", 65520, false, true, 65520, "" },
    };
    for (const auto& c : cases) {
        // The file is rewritten for each row, since an earlier row may have changed its bytes or
        // its length.
        const Bytes rom(m_original.begin(), m_original.begin() + c.RomSize);
        WriteFile(m_rom, rom);
        std::vector<std::string> args = { "encode", m_rom.string(), "--mode", c.Mode, "--offset",
            c.Offset, "--count", c.Count, "--in", m_sheet.string() };
        if (c.Extend)
            args.push_back("--extend");
        const RunResult result = Run(args);
        EXPECT_EQ(result.Status, c.Written ? 0 : 1) << c.What << ": " << result.Err;
        EXPECT_EQ(fs::file_size(m_rom), c.SizeAfter) << c.What;
        if (c.Written) {
            EXPECT_NE(ReadFile(m_rom), rom) << c.What;
        } else {
            // FirstDifference gives an empty string for equal contents, so a failure prints where
            // they part instead of two whole ROMs.
            EXPECT_EQ(FirstDifference(ReadFile(m_rom), rom), "") << c.What;
            EXPECT_EQ(result.Out, "") << c.What;
            EXPECT_NE(result.Err.find(c.Says), std::string::npos) << c.What << ": " << result.Err;
        }
    }
}

TEST_F(CliFileSafety, AFailedDecodeKeepsTheImageThatWasThere)
{
    const fs::path out = Path("tiles.png");
    // Puts a good image in place first; without it there would be nothing for the failed decode to
    // damage.
    ASSERT_EQ(Run(Decode(m_rom.string(), out.string(), 4)).Status, 0);
    const Bytes before = ReadFile(out);
    // Taken after the first decode, so tiles.png belongs to the set and any further name is a
    // leftover.
    const auto namesBefore = Names();
    // Random tiles do not compress: 4,096 of them cannot fit 16 KiB.
    const RunResult result = Run(Decode(m_rom.string(), out.string(), 4096), LimitFileSize(16384));
    EXPECT_EQ(result.Status, 1);
    EXPECT_NE(result.Err.find("could not write " + out.string()), std::string::npos) << result.Err;
    EXPECT_EQ(FirstDifference(ReadFile(out), before), "");
    EXPECT_EQ(Names(), namesBefore) << "a temporary file was left behind";
}

// A decode killed while it writes leaves at most a temporary named after its
// output, never a hidden one; the next decode into the same file removes it
// once it is too old to belong to a write in progress.
TEST_F(CliFileSafety, WhatAKilledDecodeLeavesTheNextDecodeRemoves)
{
    // 1 << 19 bytes are 32,768 tiles of 16 bytes, the count decoded below. The size gives the
    // decode a running time within which the random kills can land.
    const fs::path rom = Path("big.bin");
    WriteFile(rom, RandomBytes(1 << 19, 32));
    const fs::path out = Path("tiles.png");
    // tiles.png does not exist yet, so it is missing from this set and is added by hand to the
    // expected names at the end.
    const auto namesBefore = Names();
    // Killed halfway through the write, which the real program's short
    // write window seldom shows.
    const pid_t writer = ::fork();
    if (writer == 0) {
        // The child calls the write function directly, with a callback that kills the process at
        // the Write step. SIGKILL cannot be caught, so no cleanup code or destructor gets to run.
        WriteOutputFile(out.string(), Bytes(100000, 0x42), [](ReplaceStep step) {
            if (step == ReplaceStep::Write)
                ::raise(SIGKILL);
            return false;
        });
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    // If the callback never met the Write step, the child would leave through _exit(0) and this
    // check would stop the test, instead of letting it go on without a leftover.
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(Names().size(), namesBefore.size() + 1) << "the killed write left nothing";
    // The real program killed at random moments.
    const std::vector<std::string> args = Decode(rom.string(), out.string(), 32768);
    // One full decode is timed so that the delays below spread over the real running time on this
    // machine. It must also succeed with the leftover of the killed write still in the folder.
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(Run(args).Status, 0);
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - started);
    // The fixed seed repeats the same random numbers, but the delays still vary with the measured
    // time.
    std::mt19937 random(7);
    for (int run = 0; run < 10; ++run) {
        // The argument strings and pointers are made before the fork, which leaves the child
        // nothing to do but execv, or _exit if that fails.
        std::vector<std::string> words = ProgramWords(args);
        std::vector<char*> argv = ArgvOf(words);
        // The delay runs from 0 to the measured time inclusive, so a kill may come before the
        // program starts or after it has ended. A child that has ended keeps its process id until
        // waitpid collects it, so the signal cannot reach another process.
        const pid_t child = ::fork();
        if (child == 0) {
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::usleep(static_cast<useconds_t>(random() % static_cast<uint32_t>(took.count() + 1)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
    for (const std::string& name : Names()) {
        // The output itself may be there, from the timed decode or from a run that finished before
        // its kill.
        if (namesBefore.count(name) != 0 || name == out.filename())
            continue;
        EXPECT_TRUE(IsTemporaryOf(out.filename().string(), name)) << name << " was left behind";
        // Sets the leftover's time back by an hour, so that the next decode takes it for abandoned
        // and not for a write in progress; the test need not wait.
        fs::last_write_time(Path(name), fs::file_time_type::clock::now() - std::chrono::hours(1));
    }
    ASSERT_EQ(Run(args).Status, 0);
    auto expected = namesBefore;
    expected.insert(out.filename().string());
    EXPECT_EQ(Names(), expected);
    // The sheet is 16 tiles wide, so 32768 / 16 = 2048 rows of 8 pixels give a height of 16384.
    // This shows that the last decode wrote a whole image.
    EXPECT_EQ(QImage(QString::fromStdString(out.string())).height(), 32768 / 16 * 8);
}

TEST_F(CliFileSafety, DecodeReplacesAnImageKeepingItsPermissionsButNotAReadOnlyOne)
{
    const fs::path out = Path("tiles.png");
    ASSERT_EQ(Run(Decode(m_rom.string(), out.string(), 1)).Status, 0);
    // Mode 0640 differs from the 0644 that a new file gets under the common umask of 022, so
    // permissions that were not carried over would show.
    fs::permissions(out, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_EQ(Run(Decode(m_rom.string(), out.string(), 8)).Status, 0);
    // Eight tiles in one row are 64 pixels wide, where the first image had a single tile: the file
    // really was replaced.
    EXPECT_EQ(QImage(QString::fromStdString(out.string())).width(), 64);
    EXPECT_EQ(fs::status(out).permissions(),
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    // Renaming a file over another needs write permission on the folder, not on the file replaced.
    // A read-only image is therefore kept only if the program looks at its permissions itself.
    fs::permissions(out, fs::perms::owner_read | fs::perms::group_read);
    const Bytes before = ReadFile(out);
    const RunResult result = Run(Decode(m_rom.string(), out.string(), 1));
    EXPECT_EQ(result.Status, 1);
    EXPECT_NE(result.Err.find("read-only"), std::string::npos) << result.Err;
    EXPECT_EQ(FirstDifference(ReadFile(out), before), "");
}

TEST_F(CliFileSafety, FileNamesAreTheBytesTheUserGave)
{
    // Neither name is valid UTF-8: 0xE9 would need continuation bytes after it, and 0xFF and 0xFE
    // never occur. A name passed through a Unicode string could come out changed, and the file
    // would be missed or created under another name. The dot ends each hex escape, since it is no
    // hex digit.
    const std::string rom = Path("rom\xe9.bin").string();
    const std::string out = Path("out\xff\xfe.png").string();
    WriteFile(rom, m_original);
    const auto namesBefore = Names();
    RunResult result = Run(Decode(rom, out, 4));
    ASSERT_EQ(result.Status, 0) << result.Err;
    ASSERT_TRUE(fs::is_regular_file(out));
    auto expected = namesBefore;
    expected.insert(fs::path(out).filename().string());
    // The exact set also rules out a second file under a converted spelling of the name.
    EXPECT_EQ(Names(), expected);

    // The ROM is blanked before the image is encoded back, so the four tiles compared below, 4 *
    // 16 = 64 bytes, can come only from the PNG with the odd name.
    WriteFile(rom, Bytes(1024));
    result = Run({ "encode", rom, "--mode", "gb", "--offset", "0", "--in", out });
    ASSERT_EQ(result.Status, 0) << result.Err;
    const Bytes written = ReadFile(rom);
    EXPECT_EQ(FirstDifference(Bytes(written.begin(), written.begin() + 64),
                  Bytes(m_original.begin(), m_original.begin() + 64)),
        "");
}

TEST_F(CliFileSafety, OutputThatCannotBeWrittenIsAFailure)
{
    // In these commands standard output carries the result itself, so losing it is a plain failure
    // with status 1, unlike the lost reports of the next test.
    const std::vector<std::vector<std::string>> commands = {
        { "modes" },
        { "--help" },
        { "decode", m_rom.string(), "--mode", "gb", "--offset", "0", "--count", "3", "--text" },
        { "palette", m_rom.string(), "--format", "snes", "--offset", "0" },
    };
    // /dev/full can be opened but fails each write with "no space left", an error that buffered
    // output may show only when flushed. The closed setup leaves no standard output at all.
    for (const RunSetup& setup : { OutputTo("/dev/full"), OutputClosed() })
        for (const auto& args : commands) {
            const RunResult result = Run(args, setup);
            EXPECT_EQ(result.Status, 1) << args[0];
            EXPECT_EQ(result.Err, "mosak-cli: could not write the output\n") << args[0];
        }
}

// The file was written; only the report of it is lost, and a script must be
// able to tell that from a failure. With standard output closed the report
// must not land in the file the command has open either.
TEST_F(CliFileSafety, AWriteWhoseReportCannotBeWrittenHasAStatusOfItsOwn)
{
    const Bytes gameboy = [] {
        Bytes rom(32768, 0);
        rom[0x14D] = 0x42; // a wrong header checksum
        return rom;
    }();
    const fs::path gb = Path("game.gb");
    const fs::path sets = Path("sets.palette");
    const fs::path header = Path("sheet.h");
    // Written names the file the command changes or creates, which is compared before and after
    // the run.
    const struct {
        const char* What;
        std::vector<std::string> Args;
        fs::path Written;
    } cases[] = {
        { "encode",
            { "encode", m_rom.string(), "--mode", "gb", "--offset", "0", "--in", m_sheet.string() },
            m_rom },
        { "gb-checksum --fix", { "gb-checksum", gb.string(), "--fix" }, gb },
        { "palette-import",
            { "palette-import", sets.string(), "--out", Path("copy.palette").string() },
            Path("copy.palette") },
        { "csource",
            { "csource", Path("sheet128.png").string(), "--size", "8", "--shape", "square",
                "--rows", "1", "--lines", "1", "--depth", "4", "--name", "tile", "--out",
                header.string() },
            header },
    };
    WriteFile(sets, ColorSetTextBytes(std::vector<ColorSetRecord> { { {}, "one" } }));
    QImage sheet(128, 128, QImage::Format_Indexed8);
    sheet.setColorTable({ qRgb(0, 0, 0), qRgb(255, 255, 255) });
    sheet.fill(1);
    ASSERT_TRUE(sheet.save(QString::fromStdString(Path("sheet128.png").string()), "PNG"));
    // POSIX open takes the lowest free descriptor, so with standard output closed a file the
    // command opens can become descriptor 1 and receive whatever is printed. The checks after the
    // inner loop look for that.
    for (const RunSetup& setup : { OutputTo("/dev/full"), OutputClosed() }) {
        const char* how = setup.StandardOutputClosed ? "closed" : "full";
        // Both ROMs are restored for each setup; otherwise the second round would write the bytes
        // already there and the "nothing written" check would fail.
        WriteFile(m_rom, m_original);
        WriteFile(gb, gameboy);
        for (const auto& c : cases) {
            // The other outputs are removed, so their earlier contents count as empty and any
            // bytes written show as a change.
            if (c.Written != m_rom && c.Written != gb)
                fs::remove(c.Written);
            const Bytes before = fs::exists(c.Written) ? ReadFile(c.Written) : Bytes();
            const RunResult result = Run(c.Args, setup);
            EXPECT_EQ(result.Status, 3) << c.What << ", " << how << ": " << result.Err;
            EXPECT_EQ(result.Err,
                "mosak-cli: done, but its report could not be written to standard output\n")
                << c.What << ", " << how;
            EXPECT_NE(ReadFile(c.Written), before) << c.What << ", " << how << ": nothing written";
        }
        // What the writes put there, and no report text beside it: the
        // checksums alone changed, and the 32 tiles of the sheet.
        Bytes fixed = ReadFile(gb);
        // Equal sizes rule out text appended to the ROM, and keep the copy below inside the
        // buffer.
        ASSERT_EQ(fixed.size(), gameboy.size()) << how;
        // The header checksum is at 0x14D and the global one at 0x14E and 0x14F. Putting the three
        // old bytes back must give the original ROM again.
        std::copy_n(gameboy.begin() + 0x14D, 3, fixed.begin() + 0x14D);
        EXPECT_EQ(FirstDifference(fixed, gameboy), "") << how;
        const Bytes encoded = ReadFile(m_rom);
        ASSERT_EQ(encoded.size(), m_original.size()) << how;
        // The 32 tiles fill the first 32 * 16 = 512 bytes; everything after them has to be
        // untouched.
        EXPECT_EQ(FirstDifference(Bytes(encoded.begin() + 32 * 16, encoded.end()),
                      Bytes(m_original.begin() + 32 * 16, m_original.end())),
            "")
            << how;
        EXPECT_EQ(ReadText(header).find("wrote"), std::string::npos) << how;
    }
}

TEST_F(CliFileSafety, EncodeWithADefinitionWritesOnlyTilesInsideTheFile)
{
    const std::string gameboy = Path("gb.tileformat").string();
    // The temporary stream is closed at the end of the statement, so the definition is complete on
    // disk before a run reads it. It describes 16-byte cells with the second plane 8 bits after
    // the first and rows 16 bits apart.
    std::ofstream(gameboy) << "name: Gameboy\ncell: 8 8\nbpp: 2\nbytes: 16\nplanes: 0 8\n"
                              "x: 0+1*8\ny: 0+16*8\n";
    const struct {
        const char* What;
        const char* Offset;
        bool Extend;
        bool Written;
        // Two tiles are written in each row, so the grown file ends at 100000 + 2 * 16 = 100032.
        size_t SizeAfter;
        const char* Says;
    } cases[] = {
        { "last tile across the end", "65520", false, false, 65536, "--extend" },
        { "last tile ends at the end", "65504", false, true, 65536, "" },
        { "grown with --extend", "100000", true, true, 100032, "" },
        { "reaching 2 GiB even with --extend", "0x7ffffff0", true, false, 65536, "2 GiB" },
    };
    for (const auto& c : cases) {
        WriteFile(m_rom, m_original);
        std::vector<std::string> args = { "encode", m_rom.string(), "--format", gameboy, "--offset",
            c.Offset, "--count", "2", "--in", m_sheet.string() };
        if (c.Extend)
            args.push_back("--extend");
        const RunResult result = Run(args);
        EXPECT_EQ(result.Status, c.Written ? 0 : 1) << c.What << ": " << result.Err;
        EXPECT_EQ(fs::file_size(m_rom), c.SizeAfter) << c.What;
        if (c.Written) {
            EXPECT_NE(ReadFile(m_rom), m_original) << c.What;
        } else {
            EXPECT_EQ(FirstDifference(ReadFile(m_rom), m_original), "") << c.What;
            EXPECT_EQ(result.Out, "") << c.What;
            EXPECT_NE(result.Err.find(c.Says), std::string::npos) << c.What << ": " << result.Err;
        }
    }
    // A definition that is no regular file is not opened; nor a ROM that is none.
    const std::string fifo = Path("definition-pipe").string();
    // Opening a pipe for reading normally blocks until a writer appears, and here none does: a
    // program that opened before checking would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    WriteFile(m_rom, m_original);
    const RunResult pipe = Run(
        { "encode", m_rom.string(), "--format", fifo, "--offset", "0", "--in", m_sheet.string() });
    EXPECT_EQ(pipe.Status, 1);
    EXPECT_NE(pipe.Err.find("is not a file"), std::string::npos) << pipe.Err;
    // /dev/zero has no end, so reading it as a ROM to its end would never finish.
    const RunResult device = Run(
        { "encode", "/dev/zero", "--format", gameboy, "--offset", "0", "--in", m_sheet.string() });
    EXPECT_EQ(device.Status, 1);
    EXPECT_NE(device.Err.find("not a regular file"), std::string::npos) << device.Err;
    EXPECT_EQ(FirstDifference(ReadFile(m_rom), m_original), "");
}

TEST_F(CliFileSafety, OnlyRegularFilesAreOpened)
{
    const std::string fifo = Path("pipe").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = Path("folder").string();
    fs::create_directory(folder);
    const std::string rom = m_rom.string();
    const std::string sheet = m_sheet.string();
    // Each row puts a pipe, folder or device in one input or output position. All must give the
    // same message, whichever command and direction is involved.
    const struct {
        const char* What;
        std::vector<std::string> Args;
    } cases[] = {
        { "decode from a pipe", Decode(fifo, Path("a.png").string(), 1) },
        { "decode text from a pipe",
            { "decode", fifo, "--mode", "gb", "--offset", "0", "--text" } },
        { "decode into a pipe", Decode(rom, fifo, 1) },
        { "decode into a folder", Decode(rom, folder, 1) },
        { "encode into a pipe",
            { "encode", fifo, "--mode", "gb", "--offset", "0", "--in", sheet } },
        { "encode from a pipe", { "encode", rom, "--mode", "gb", "--offset", "0", "--in", fifo } },
        { "encode into a device",
            { "encode", "/dev/zero", "--mode", "gb", "--offset", "0", "--in", sheet } },
        { "encode from a folder",
            { "encode", rom, "--mode", "gb", "--offset", "0", "--in", folder } },
    };
    for (const auto& c : cases) {
        const RunResult result = Run(c.Args);
        EXPECT_EQ(result.Status, 1) << c.What;
        EXPECT_NE(result.Err.find("not a regular file"), std::string::npos)
            << c.What << ": " << result.Err;
        EXPECT_EQ(result.Out, "") << c.What;
    }
    struct stat info { };
    ASSERT_EQ(::stat(fifo.c_str(), &info), 0);
    // Replacing the output by renaming a new file over it would turn the pipe into a regular file,
    // so its type is checked as well as the error.
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_EQ(FirstDifference(ReadFile(m_rom), m_original), "");
}

} // namespace
} // namespace mosak::cli
