/*
 * Checks the settings store from its text format up to its files. The free functions find their
 * folder through the environment, while a SettingsStore object is given one, and many cases write
 * one way and read the other to show that both reach the same file. Some cases lay down a file by
 * hand and see what is read from it, others compare the bytes that a write leaves. The failure
 * cases pass a callback that is asked before the steps of replacing the file and can make one of
 * them fail. Folder, permissions and file times are real, so the tests depend on POSIX calls.
 */
#include "lib/shell/SettingsStore.h"

#include "tests/lib/shell/ReplaceSteps.h"
#include "tests/lib/shell/TempConfigDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace mosak {
namespace {

namespace fs = std::filesystem;
using testing::kEveryReplaceStep;
using testing::ReplaceStepName;
using testing::ScopedEnvironment;
using testing::TempConfigDir;

std::string Read(std::string_view name)
{
    return ReadSetting(kSettingsRoot, kSettingsKey, name);
}
bool Write(std::string_view name, std::string_view text)
{
    return WriteSetting(kSettingsRoot, kSettingsKey, name, text);
}
int16_t ReadInt(std::string_view name)
{
    return ReadSettingInt(kSettingsRoot, kSettingsKey, name);
}

// Returns the bytes as they are, without translating line ends. A missing file gives an empty
// string, so a comparison with real content still fails.
std::string FileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void PutFile(const fs::path& path, const std::string& content)
{
    // Opening a stream does not create folders, so the parents have to exist first.
    fs::create_directories(path.parent_path());
    // The temporary stream is closed at the end of the statement, so the content is on disk before
    // the next call reads it. Existing content is replaced.
    std::ofstream(path, std::ios::binary) << content;
}

class SettingsStoreTest : public ::testing::Test {
protected:
    TempConfigDir m_config;
};

TEST_F(SettingsStoreTest, MissingKeyReadsEmptyAndFirstWriteCreatesIt)
{
    EXPECT_EQ(Read("LastOpen1"), "");
    EXPECT_EQ(ReadInt("MainRows"), 0);
    // Reading a missing value must not create the file as a side effect.
    EXPECT_FALSE(fs::exists(m_config.KeyFile()));

    EXPECT_TRUE(Write("LastOpen1", "/roms/a.gb"));
    EXPECT_EQ(m_config.KeyFile(), m_config.Folder() / "SOFTWARE/Quar/Mosak2002/Settings.reg");
    EXPECT_TRUE(fs::is_regular_file(m_config.KeyFile()));
    EXPECT_EQ(Read("LastOpen1"), "/roms/a.gb");
    EXPECT_EQ(Read("LastOpen2"), "");
}

// An empty text reads back as a blank, which keeps it apart from a value that does not exist and
// reads as "".
TEST_F(SettingsStoreTest, EmptyTextIsStoredAsOneBlank)
{
    Write("RomPath", "");
    EXPECT_EQ(Read("RomPath"), " ");
}

TEST_F(SettingsStoreTest, FileIsARegistryExport)
{
    Write("MainRows", "8");
    Write("Path", "C:\\roms");
    // Compares the whole file, so header, blank line, order and line ends are all fixed. The
    // backslash of C:\roms is doubled in the file and doubled again in the C++ literal.
    EXPECT_EQ(FileText(m_config.KeyFile()),
        "REGEDIT4\n"
        "\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quar\\Mosak2002\\Settings]\n"
        "\"MainRows\"=\"8\"\n"
        "\"Path\"=\"C:\\\\roms\"\n");
}

// The second write finds the value under another spelling and changes its text, but keeps the name
// as first written and adds no second line.
TEST_F(SettingsStoreTest, ValueNamesIgnoreLetterCase)
{
    Write("MainRows", "8");
    EXPECT_EQ(Read("mainrows"), "8");
    EXPECT_EQ(Read("MAINROWS"), "8");
    Write("MAINROWS", "12");
    EXPECT_EQ(Read("MainRows"), "12");
    const std::string text = FileText(m_config.KeyFile());
    EXPECT_EQ(text.find("MAINROWS"), std::string::npos) << "one value keeps its first name";
}

// The texts hold what the format itself uses: quotes, backslashes, line ends, equals signs and
// something that looks like a key header. Each must be escaped so that it cannot end the value
// early or start a new line. The last one holds a backslash typed by the user, which must not be
// taken for an escape on reading.
TEST_F(SettingsStoreTest, AnyTextReadsBackUnchanged)
{
    const std::string texts[] = {
        "say \"hi\"",
        "C:\\roms\\",
        "\\\\server\\share",
        "two\nlines",
        "crlf\r\nend",
        "tab\there",
        std::string("bell\x07 and \x1f and \x7f"),
        "/home/ann/Spiele/Pokémon (日本).gb",
        std::string("\xff\xfe not UTF-8"),
        "  padded  ",
        "\"",
        "\\",
        "a=b",
        "[HKEY_LOCAL_MACHINE\\Other]",
        "\\x41 stays as typed",
    };
    for (const std::string& text : texts) {
        Write("Text", text);
        EXPECT_EQ(Read("Text"), text);
    }
}

TEST_F(SettingsStoreTest, TextEndsAtAZeroByte)
{
    // The length is given because the constructor would otherwise stop at the zero byte itself and
    // the store would never see it.
    Write("Text", std::string("abc\0def", 7));
    EXPECT_EQ(Read("Text"), "abc");
}

TEST_F(SettingsStoreTest, NamesWithOddCharactersStaySeparate)
{
    Write("a\"b", "1");
    // Unless names are escaped like texts, a quote, backslash or equals sign inside a name would
    // shift where the name ends.
    Write("a\\b", "2");
    Write("a=b", "3");
    EXPECT_EQ(Read("a\"b"), "1");
    EXPECT_EQ(Read("a\\b"), "2");
    EXPECT_EQ(Read("a=b"), "3");
}

// The longest text that can be read has 1,023 bytes. Longer ones give an empty text and not a
// shortened one, and the number read from them is therefore 0.
TEST_F(SettingsStoreTest, TextsOfTheBufferSizeOrLongerReadAsEmpty)
{
    for (size_t length : { size_t { 1022 }, size_t { 1023 } }) {
        Write("Long", std::string(length, 'x'));
        EXPECT_EQ(Read("Long").size(), length);
    }
    for (size_t length : { size_t { 1024 }, size_t { 1025 }, size_t { 100000 } }) {
        Write("Long", std::string(length, 'x'));
        EXPECT_EQ(Read("Long"), "") << length;
        EXPECT_EQ(ReadInt("Long"), 0);
    }
    // The limit counts bytes, not characters.
    std::string wide;
    // Each letter takes two bytes in UTF-8, so the loop ends at 1,024 bytes with only 512
    // characters.
    while (wide.size() < 1024)
        wide += "é";
    Write("Long", wide);
    EXPECT_EQ(Read("Long"), "");
}

// The hex text has capital digits and no leading zeros: 264 is 0x108 and reads as &h108. Reading
// it as a number parses that text again, and 0xFFFFFFFF is clamped to 32,767 and does not become
// -1.
TEST_F(SettingsStoreTest, DwordReadsAsHexText)
{
    WriteSettingDword(kSettingsRoot, kSettingsKey, "Number", 264);
    EXPECT_EQ(Read("Number"), "&h108");
    EXPECT_EQ(ReadInt("Number"), 264);
    WriteSettingDword(kSettingsRoot, kSettingsKey, "Number", 0);
    EXPECT_EQ(Read("Number"), "&h0");
    WriteSettingDword(kSettingsRoot, kSettingsKey, "Number", 0xFFFFFFFF);
    EXPECT_EQ(Read("Number"), "&hFFFFFFFF");
    EXPECT_EQ(ReadInt("Number"), 32767);
}

TEST_F(SettingsStoreTest, ExpandableStringReadsUnexpanded)
{
    // "%HOME%/x" and its terminating zero.
    WriteSettingRawData(kSettingsRoot, kSettingsKey, "Dir", "hex(2):25,48,4f,4d,45,25,2f,78,00");
    EXPECT_EQ(Read("Dir"), "%HOME%/x");
}

TEST_F(SettingsStoreTest, ExpandableStringObeysTheBufferSize)
{
    // Builds count letters A followed by the terminating zero, which does not count towards the
    // limit: 1,023 letters are still read and 1,024 are not.
    auto bytes = [](size_t count) {
        std::string data = "hex(2):";
        for (size_t i = 0; i < count; ++i)
            data += "41,";
        return data + "00";
    };
    WriteSettingRawData(kSettingsRoot, kSettingsKey, "Dir", bytes(1023));
    EXPECT_EQ(Read("Dir"), std::string(1023, 'A'));
    WriteSettingRawData(kSettingsRoot, kSettingsKey, "Dir", bytes(1024));
    EXPECT_EQ(Read("Dir"), "");
}

// Holds types the reader does not turn into text as well as broken forms of those it does, such as
// nine digits in a dword, a single hex digit or text after the closing quote. Each reads like a
// missing value and not as the part that could be understood.
TEST_F(SettingsStoreTest, OtherTypesReadAsEmpty)
{
    for (const char* data : { "hex:01,02", "hex(7):41,00,00,00", "hex(b):01,00,00,00,00,00,00,00",
             "hex(0):", "-", "dword:", "dword:123456789", "dword:12x4", "\"unterminated",
             "\"bad \\q escape\"", "\"text\" trailing", "hex(2):4", "hex(2):41;42" }) {
        WriteSettingRawData(kSettingsRoot, kSettingsKey, "Odd", data);
        EXPECT_EQ(Read("Odd"), "") << data;
        EXPECT_EQ(ReadInt("Odd"), 0) << data;
    }
}

struct IntCase {
    const char* Stored;
    int16_t Expected;
};

// A fixture of its own, because TEST_P needs one that carries a parameter.
class ReadSettingIntTable : public ::testing::TestWithParam<IntCase> {
protected:
    TempConfigDir m_config;
};

TEST_P(ReadSettingIntTable, ReadsTheStoredText)
{
    Write("Value", GetParam().Stored);
    EXPECT_EQ(ReadInt("Value"), GetParam().Expected) << '"' << GetParam().Stored << '"';
}

// Reading takes the number at the start of the text, rounds halves to even and then clamps to 16
// bits. So 2.5 gives 2 and 3.5 gives 4, while 32767.6 would round to 32,768 and is held at 32,767.
// &H8000 is 32,768 and not a negative number. In 1.5e3 the exponent is not used: 1.5 is read and
// rounds to 2.
const IntCase kIntCases[] = {
    { "8", 8 },
    { "-120", -120 },
    { " 8", 8 },
    { "12abc", 12 },
    { "abc", 0 },
    { "", 0 },
    { "&h1F", 31 },
    { "2.5", 2 },
    { "3.5", 4 },
    { "-2.5", -2 },
    { "0.5000001", 1 },
    { "32767", 32767 },
    { "-32768", -32768 },
    { "32767.6", 32767 },
    { "99999", 32767 },
    { "-99999", -32768 },
    { "&H8000", 32767 },
    { "1.5e3", 2 },
};

INSTANTIATE_TEST_SUITE_P(SettingsStore, ReadSettingIntTable, ::testing::ValuesIn(kIntCases));

// Clamping also happens on writing, so 40,000 is already stored as 32767 and the file never holds
// the larger number.
TEST_F(SettingsStoreTest, IntegersAreStoredAsPlainDecimal)
{
    const std::pair<int, const char*> cases[] = {
        { 8, "8" },
        { -120, "-120" },
        { 0, "0" },
        { 32767, "32767" },
        { -32768, "-32768" },
        { 40000, "32767" },
        { -40000, "-32768" },
    };
    for (const auto& [value, text] : cases) {
        EXPECT_TRUE(WriteSettingInt(kSettingsRoot, kSettingsKey, "Value", value));
        EXPECT_EQ(Read("Value"), text);
    }
}

// The first object is gone before the second reads, so the values can only come from the file. The
// second write must also have kept what the first one stored.
TEST_F(SettingsStoreTest, ValuesOutliveTheStoreObject)
{
    {
        const SettingsStore first(m_config.Folder());
        first.Write(kSettingsRoot, kSettingsKey, "LastOpen1", "/a.gb");
        first.Write(kSettingsRoot, kSettingsKey, "LastOpen2", "/b.gb");
    }
    const SettingsStore second(m_config.Folder());
    EXPECT_EQ(second.Read(kSettingsRoot, kSettingsKey, "LastOpen1"), "/a.gb");
    EXPECT_EQ(second.Read(kSettingsRoot, kSettingsKey, "LastOpen2"), "/b.gb");
    EXPECT_EQ(Read("LastOpen2"), "/b.gb");
}

TEST_F(SettingsStoreTest, WritesLeaveNoTemporaryFiles)
{
    // Twenty writes go to five names in turn, so Value4 is last written when i is 19.
    for (int i = 0; i < 20; ++i)
        Write("Value" + std::to_string(i % 5), std::to_string(i));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_config.KeyFile().parent_path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string> { "Settings.reg" });
    EXPECT_EQ(Read("Value4"), "19");
}

// Several values go in with one call and follow the same rules as single writes, the blank for an
// empty text included.
TEST_F(SettingsStoreTest, WriteManyStoresEveryValueInOneFile)
{
    const SettingsStore store(m_config.Folder());
    EXPECT_TRUE(store.WriteMany(kSettingsRoot, kSettingsKey,
        { { "Grid", "Yes" }, { "Benchmark", "No" }, { "RomPath", "" } }));
    EXPECT_EQ(Read("Grid"), "Yes");
    EXPECT_EQ(Read("Benchmark"), "No");
    EXPECT_EQ(Read("RomPath"), " ");
}

// The same key path and name under two roots are two values, so the second write must not replace
// the first. Root names ignore letter case as value names do.
TEST_F(SettingsStoreTest, RootsKeepTheirOwnValues)
{
    const SettingsStore store(m_config.Folder());
    store.Write("HKEY_CURRENT_USER", kSettingsKey, "Grid", "No");
    Write("Grid", "Yes");
    EXPECT_EQ(store.Read("HKEY_CURRENT_USER", kSettingsKey, "Grid"), "No");
    EXPECT_EQ(Read("Grid"), "Yes");
    EXPECT_EQ(store.Read("hkey_local_machine", kSettingsKey, "Grid"), "Yes");
}

// Refused are an empty path, parts made of dots, empty parts in the middle or at the end, and a
// slash inside a part. KeyFile answers with an empty path and the read and write that follow give
// up.
TEST_F(SettingsStoreTest, KeyPathsCannotLeaveTheFolder)
{
    const SettingsStore store(m_config.Folder());
    for (const char* path :
        { "", "..\\x", "SOFTWARE\\..\\..\\x", "a\\\\b", "a/b", "a\\.", "a\\" }) {
        EXPECT_TRUE(store.KeyFile(path).empty()) << path;
        EXPECT_FALSE(store.Write(kSettingsRoot, path, "Name", "text")) << path;
        EXPECT_EQ(store.Read(kSettingsRoot, path, "Name"), "") << path;
    }
    // A refused write must not even have created folders on the way.
    EXPECT_TRUE(fs::is_empty(m_config.Folder()));
}

// Accepts what the store does not write itself: the other header, Windows line ends, a comment, a
// key in small letters, blanks after a value and hex data continued on the next line. The bytes
// 41, 42, 43 and the final zero come together as ABC. Grid belongs to another key and must not be
// found under this one.
TEST_F(SettingsStoreTest, HandWrittenExportIsRead)
{
    PutFile(m_config.KeyFile(),
        "Windows Registry Editor Version 5.00\r\n"
        "\r\n"
        "; written by hand\r\n"
        "[hkey_local_machine\\software\\quar\\mosak2002\\settings]\r\n"
        "\"RomPath\"=\"D:\\\\Roms\"   \r\n"
        "\"Number\"=dword:0000ABCD\r\n"
        "\"Dir\"=hex(2):41,42,\\\r\n"
        "  43,00\r\n"
        "\r\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other]\r\n"
        "\"Grid\"=\"No\"\r\n");
    EXPECT_EQ(Read("RomPath"), "D:\\Roms");
    EXPECT_EQ(Read("Number"), "&hABCD");
    EXPECT_EQ(Read("Dir"), "ABC");
    EXPECT_EQ(Read("Grid"), "");
}

TEST_F(SettingsStoreTest, CorruptLinesAreSkippedAndGoodOnesKept)
{
    std::string garbage = "REGEDIT4\n\"Orphan\"=\"before any key\"\n"
                          "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quar\\Mosak2002\\Settings]\n"
                          "\"Good\"=\"kept\"\n"
                          "\"NoEquals\" \"x\"\n"
                          "\"Unclosed=\"x\n"
                          "\"Bad\\escape\"=\"x\"\n"
                          "Naked=\"x\"\n"
                          "[\n"
                          "\"Number\"=dword:00000010\n";
    // The length of 8 keeps the leading zero byte, which would otherwise end the string at once,
    // and takes in the literal's own terminating zero.
    garbage += std::string("\0\x01\xff\"\\\n\"", 8);
    garbage += std::string(100000, '\\') + "\n";
    // Ends the file in the middle of a continued value, so the reader looks for a next line that
    // does not exist.
    garbage += "\"Tail\"=hex(2):41,\\";
    PutFile(m_config.KeyFile(), garbage);

    EXPECT_EQ(Read("Good"), "kept");
    EXPECT_EQ(Read("Number"), "&h10");
    EXPECT_EQ(Read("Orphan"), "");
    EXPECT_EQ(Read("Naked"), "");
    EXPECT_EQ(Read("Tail"), "");

    // A write reads the damaged file and writes it anew, so the good values have to survive that
    // as well.
    EXPECT_TRUE(Write("New", "value"));
    EXPECT_EQ(Read("Good"), "kept");
    EXPECT_EQ(Read("Number"), "&h10");
    EXPECT_EQ(Read("New"), "value");
}

TEST_F(SettingsStoreTest, BinaryNoiseNeitherCrashesNorBlocksWrites)
{
    std::string noise;
    // The fixed start value makes the noise the same on each run, so a failure can be repeated.
    // The unsigned multiplication simply wraps round.
    uint32_t state = 12345;
    for (int i = 0; i < 200000; ++i) {
        state = state * 1103515245 + 12345;
        // The literal has 22 characters, and index 22 picks its terminating zero, so zero bytes
        // turn up among the pieces of syntax.
        noise += "\"[]\\=\n\rdwordhex(2):,0x"[(state >> 16) % 23];
        if ((state >> 8) % 7 == 0)
            noise += static_cast<char>(state >> 24);
    }
    PutFile(m_config.KeyFile(), noise);
    // The result does not matter here, only that the read comes back.
    Read("Anything");
    EXPECT_TRUE(Write("After", "noise"));
    EXPECT_EQ(Read("After"), "noise");
}

// Opening a pipe for reading normally waits for a writer, so a store that simply opened its file
// would hang here. Nor may the write put a regular file in the pipe's place.
TEST_F(SettingsStoreTest, StoreInAPipeIsNeitherReadNorReplaced)
{
    fs::create_directories(m_config.KeyFile().parent_path());
    ASSERT_EQ(::mkfifo(m_config.KeyFile().c_str(), 0600), 0);
    EXPECT_EQ(Read("Grid"), "");
    EXPECT_FALSE(Write("Grid", "Yes"));
    EXPECT_TRUE(fs::is_fifo(m_config.KeyFile()));
}

// The nine megabytes of semicolons are only a comment line, and Grid before them is well formed,
// so it is the size alone that makes the read come back empty. The write is refused too, as
// replacing a file it could not read would lose the content.
TEST_F(SettingsStoreTest, OversizedFileCountsAsUnreadable)
{
    PutFile(m_config.KeyFile(),
        "REGEDIT4\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quar\\Mosak2002\\Settings]\n"
        "\"Grid\"=\"Yes\"\n"
            + std::string(9 << 20, ';'));
    EXPECT_EQ(Read("Grid"), "");
    EXPECT_FALSE(Write("Grid", "No"));
    EXPECT_GT(fs::file_size(m_config.KeyFile()), size_t { 9 << 20 });
}

TEST_F(SettingsStoreTest, FolderThatIsAFileMakesEveryWriteFail)
{
    const fs::path blocker = m_config.Folder() / "plain-file";
    PutFile(blocker, "not a folder");
    // Takes the place of the fixture's folder for the free functions until the test ends, while
    // FileText still reads the blocking file by its path.
    const ScopedEnvironment variable(kConfigDirVariable, blocker.string());
    EXPECT_FALSE(Write("Grid", "Yes"));
    EXPECT_FALSE(WriteSettingInt(kSettingsRoot, kSettingsKey, "MainRows", 8));
    EXPECT_EQ(Read("Grid"), "");
    EXPECT_EQ(FileText(blocker), "not a folder");
}

// Every entry of the key's folder but the key's file itself.
std::vector<std::string> OtherFiles(const fs::path& keyFile)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(keyFile.parent_path()))
        if (entry.path() != keyFile)
            names.push_back(entry.path().filename().string());
    // A directory is listed in no particular order, so the names are sorted to compare them with a
    // fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

// Sets a file's times (a link's own, not its target's) to now + seconds.
void SetAge(const fs::path& path, time_t seconds)
{
    // The age is subtracted: 3,600 sets the time an hour back and -3,600 an hour ahead.
    const timespec when { ::time(nullptr) - seconds, 0 };
    const timespec times[2] = { when, when };
    // A failed assertion leaves only this function, and the calling test goes on.
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// Runs its test once for each step of a replacement, with the step to fail as the parameter.
class SettingsStoreFailureTest : public ::testing::TestWithParam<ReplaceStep> {
protected:
    TempConfigDir m_config;
};

TEST_P(SettingsStoreFailureTest, FailedStepLeavesTheOldStoreAndNoTemporary)
{
    ASSERT_TRUE(Write("Grid", "Yes"));
    const std::string before = FileText(m_config.KeyFile());
    std::vector<ReplaceStep> asked;
    // Returning true makes the step fail. The list shows how far the write got before it gave up.
    const SettingsStore failing(m_config.Folder(), [&](ReplaceStep step) {
        asked.push_back(step);
        return step == GetParam();
    });
    EXPECT_FALSE(failing.WriteMany(kSettingsRoot, kSettingsKey,
        { { "Grid", "No" }, { "LastOpen1", std::string(5000, 'x') } }));
    EXPECT_EQ(asked.back(), GetParam()) << "no step after the failed one";
    // Comparing the bytes shows that neither of the two values reached the store, not even in
    // part.
    EXPECT_EQ(FileText(m_config.KeyFile()), before);
    EXPECT_EQ(OtherFiles(m_config.KeyFile()), std::vector<std::string> {});
    EXPECT_EQ(Read("Grid"), "Yes");
    EXPECT_EQ(Read("LastOpen1"), "");
}

INSTANTIATE_TEST_SUITE_P(
    SettingsStore, SettingsStoreFailureTest, kEveryReplaceStep, ReplaceStepName);

// Two values in one call cause a single replacement, so each step is asked once and not once per
// value. The order matters: the data must be written and synced before the rename makes it the
// store.
TEST_F(SettingsStoreTest, EveryStepIsAskedInOrderOncePerReplacement)
{
    std::vector<ReplaceStep> asked;
    const SettingsStore store(m_config.Folder(), [&](ReplaceStep step) {
        asked.push_back(step);
        return false;
    });
    EXPECT_TRUE(store.WriteMany(kSettingsRoot, kSettingsKey, { { "A", "1" }, { "B", "2" } }));
    const std::vector<ReplaceStep> once
        = { ReplaceStep::Create, ReplaceStep::Write, ReplaceStep::Sync, ReplaceStep::Rename };
    EXPECT_EQ(asked, once);
    EXPECT_EQ(Read("B"), "2");
}

// A leftover is removed when its name is the key file's name, a dot and exactly six letters or
// digits, and its time is either well past or in the future. A file of age 0 may belong to a write
// that is still running and stays. The spelling of the name counts here, so settings.reg is
// another file.
TEST_F(SettingsStoreTest, StaleTemporariesOfTheKeyGoAtItsNextWrite)
{
    ASSERT_TRUE(Write("Grid", "Yes"));
    const fs::path folder = m_config.KeyFile().parent_path();
    const fs::path outside = m_config.Folder() / "outside";
    PutFile(outside, "someone else's");
    const std::pair<const char*, time_t> files[] = {
        { "Settings.reg.Ab12Cd", 3600 }, // killed an hour ago
        { "Settings.reg.zzzzzz", 31 },
        { "Settings.reg.Fut9re", -3600 }, // the clock was set back since
        { "Settings.reg.Live01", 0 }, // as young as a write in progress
        { "Settings.reg.Ab12C", 3600 }, // not the six characters mkostemp makes
        { "Settings.reg.Ab12Cd7", 3600 },
        { "Settings.reg.Ab-2Cd", 3600 },
        { "Settings.reg.bak", 3600 },
        { "Other.reg.Ab12Cd", 3600 }, // another key's
        { "settings.reg.Ab12Cd", 3600 },
    };
    for (const auto& [name, age] : files) {
        PutFile(folder / name, "REGEDIT4\n");
        // Has to follow the writing, which sets the time to now.
        SetAge(folder / name, age);
    }
    // Folder and link have fitting names and are old enough, so only their kind protects them.
    fs::create_directory(folder / "Settings.reg.Dir123");
    SetAge(folder / "Settings.reg.Dir123", 3600);
    fs::create_symlink(outside, folder / "Settings.reg.Lnk123");
    SetAge(folder / "Settings.reg.Lnk123", 3600);

    EXPECT_TRUE(Write("Grid", "No"));
    // In the order std::sort gives by byte value: capitals before small letters and the hyphen
    // before digits.
    const std::vector<std::string> kept = { "Other.reg.Ab12Cd", "Settings.reg.Ab-2Cd",
        "Settings.reg.Ab12C", "Settings.reg.Ab12Cd7", "Settings.reg.Dir123", "Settings.reg.Live01",
        "Settings.reg.Lnk123", "Settings.reg.bak", "settings.reg.Ab12Cd" };
    EXPECT_EQ(OtherFiles(m_config.KeyFile()), kept);
    EXPECT_EQ(FileText(outside), "someone else's");
    EXPECT_EQ(Read("Grid"), "No");
}

// Clearing up does not depend on the outcome of the write. Here the rename fails, and both the old
// leftover and the temporary of this very attempt must be gone.
TEST_F(SettingsStoreTest, StaleTemporariesGoEvenWhenTheWriteFails)
{
    ASSERT_TRUE(Write("Grid", "Yes"));
    const fs::path stale = m_config.KeyFile().string() + ".Ab12Cd";
    PutFile(stale, "half a store");
    SetAge(stale, 3600);
    const SettingsStore failing(
        m_config.Folder(), [](ReplaceStep step) { return step == ReplaceStep::Rename; });
    EXPECT_FALSE(failing.Write(kSettingsRoot, kSettingsKey, "Grid", "No"));
    EXPECT_EQ(OtherFiles(m_config.KeyFile()), std::vector<std::string> {});
    EXPECT_EQ(Read("Grid"), "Yes");
}

// The owner's write bit is the file's read-only flag; tests run as root, for
// whom access() would allow the write anyway.
TEST_F(SettingsStoreTest, StoreWithoutItsOwnersWriteBitIsKept)
{
    // Mode 0464 lets the group write but not the owner, and is still refused, so only the owner's
    // bit decides.
    const std::pair<mode_t, bool> modes[] = {
        { 0444, false },
        { 0400, false },
        { 0464, false },
        { 0644, true },
        { 0600, true },
    };
    const SettingsStore store(m_config.Folder());
    for (const auto& [mode, writable] : modes) {
        // The file of the previous round may be read-only and would refuse the write below.
        // Removing it needs only the folder's permission.
        fs::remove(m_config.KeyFile());
        ASSERT_TRUE(Write("Grid", "Yes"));
        ASSERT_EQ(::chmod(m_config.KeyFile().c_str(), mode), 0);
        const std::string before = FileText(m_config.KeyFile());
        EXPECT_EQ(Write("Grid", "No"), writable) << std::oct << mode;
        EXPECT_EQ(store.WriteMany(kSettingsRoot, kSettingsKey, { { "A", "1" } }), writable);
        EXPECT_EQ(store.WriteDword(kSettingsRoot, kSettingsKey, "B", 2), writable);
        EXPECT_EQ(store.WriteRawData(kSettingsRoot, kSettingsKey, "C", "hex(2):41,00"), writable);
        // With a writable mode the calls above have changed the file, so the checks for an
        // untouched store apply to the refused modes only.
        if (writable)
            continue;
        EXPECT_EQ(FileText(m_config.KeyFile()), before);
        EXPECT_EQ(fs::status(m_config.KeyFile()).permissions(), static_cast<fs::perms>(mode));
        EXPECT_EQ(Read("Grid"), "Yes") << "a read-only store still reads";
        EXPECT_EQ(OtherFiles(m_config.KeyFile()), std::vector<std::string> {});
    }
}

// The same rules for reading and changing hold on a string alone: names ignore case, an empty text
// becomes a blank, and values that are not mentioned stay as they were.
TEST(SettingsText, ReadsAndWritesWithoutAFile)
{
    const std::string content = "REGEDIT4\r\n"
                                "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quar\\Mosak2002\\Settings]\r\n"
                                "\"RomPath\"=\"D:\\\\Roms\"\r\n"
                                "\"Number\"=dword:00000108\r\n";
    EXPECT_EQ(ReadSettingsText(content, kSettingsRoot, kSettingsKey, "rompath"), "D:\\Roms");
    EXPECT_EQ(ReadSettingsText(content, kSettingsRoot, kSettingsKey, "Number"), "&h108");
    EXPECT_EQ(ReadSettingsText(content, kSettingsRoot, "SOFTWARE\\Other", "RomPath"), "");
    EXPECT_EQ(ReadSettingsText("", kSettingsRoot, kSettingsKey, "RomPath"), "");

    const std::string changed = SettingsTextWith(
        content, kSettingsRoot, kSettingsKey, { { "ROMPATH", "/roms" }, { "Grid", "" } });
    EXPECT_EQ(ReadSettingsText(changed, kSettingsRoot, kSettingsKey, "RomPath"), "/roms");
    EXPECT_EQ(ReadSettingsText(changed, kSettingsRoot, kSettingsKey, "Grid"), " ");
    EXPECT_EQ(ReadSettingsText(changed, kSettingsRoot, kSettingsKey, "Number"), "&h108");
}

// The starting text has only another key, so the section for this one has to be added. Comparing
// the bytes ties SettingsTextWith to what WriteMany really leaves on disk.
TEST_F(SettingsStoreTest, TextWithValuesIsTheFileAWriteLeaves)
{
    const std::string start = "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other]\n\"A\"=\"1\"\n";
    PutFile(m_config.KeyFile(), start);
    const std::vector<std::pair<std::string, std::string>> values
        = { { "LastOpen1", "/roms/a \"b\".gb" }, { "RomPath", "/roms" } };
    ASSERT_TRUE(SettingsStore(m_config.Folder()).WriteMany(kSettingsRoot, kSettingsKey, values));
    EXPECT_EQ(
        FileText(m_config.KeyFile()), SettingsTextWith(start, kSettingsRoot, kSettingsKey, values));
}

// Joined to an empty folder, a key's path would be relative to the working directory, so such a
// store has to refuse to write.
TEST(SettingsStoreWithoutFolder, ReadsNothingAndWritesNothing)
{
    const SettingsStore store { fs::path() };
    EXPECT_FALSE(store.Write(kSettingsRoot, kSettingsKey, "Grid", "Yes"));
    EXPECT_EQ(store.Read(kSettingsRoot, kSettingsKey, "Grid"), "");
}

TEST(SettingsStoreEnvironment, FolderComesFromOverrideThenXdgThenHome)
{
    // Stays set for the whole test, so the earlier sources are shown to win although a home folder
    // is there.
    const ScopedEnvironment home("HOME", "/home/ann");
    {
        const ScopedEnvironment config(kConfigDirVariable, "/tmp/mosak-override");
        const ScopedEnvironment xdg("XDG_CONFIG_HOME", "/xdg");
        EXPECT_EQ(SettingsStore::FromEnvironment().Folder(), fs::path("/tmp/mosak-override"));
    }
    // The override would win over the other two, so it is unset for the rest of the test.
    const ScopedEnvironment config(kConfigDirVariable, std::nullopt);
    {
        const ScopedEnvironment xdg("XDG_CONFIG_HOME", "/xdg");
        EXPECT_EQ(SettingsStore::FromEnvironment().Folder(), fs::path("/xdg"));
    }
    {
        // A relative XDG folder is to be ignored.
        const ScopedEnvironment xdg("XDG_CONFIG_HOME", "relative");
        EXPECT_EQ(SettingsStore::FromEnvironment().Folder(), fs::path("/home/ann/.config"));
    }
    // With both variables unset only the home folder is left, and .config is added to it, whereas
    // the other two folders are taken as they stand.
    const ScopedEnvironment xdg("XDG_CONFIG_HOME", std::nullopt);
    EXPECT_EQ(SettingsStore::FromEnvironment().Folder(), fs::path("/home/ann/.config"));
}

} // namespace
} // namespace mosak
