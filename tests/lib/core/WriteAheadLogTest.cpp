#include "lib/core/WriteAheadLog.h"

#include "lib/core/FileAccess.h"
#include "lib/core/RomWrite.h"
#include "lib/shell/InterruptedChanges.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempBackupFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace mosak::testing {
namespace {

namespace fs = std::filesystem;

Bytes Of(const std::string& text)
{
    return { text.begin(), text.end() };
}

std::string Contents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), {} };
}

void Replace(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Little-endian fields read the way the format's comment lays them out,
// without the reader under test.
uint64_t Field(const Bytes& bytes, size_t at, size_t width)
{
    uint64_t value = 0;
    for (size_t k = 0; k < width; ++k)
        value |= uint64_t { bytes.at(at + k) } << (8 * k);
    return value;
}

Journal Sample()
{
    Journal journal;
    journal.Path = "/some/where/game.gb";
    journal.Device = 0x0102030405060708;
    journal.Inode = 77;
    journal.LengthBefore = 4096;
    journal.Records = {
        { JournalRecord::Kind::Write, 16, Of("abcd"), Of("ABCD") },
        { JournalRecord::Kind::Write, 4094, Of("yz"), Of("YZ!!") },
        { JournalRecord::Kind::Length, 100, Of("tail"), {} },
    };
    return journal;
}

TEST(JournalFormat, ReadsBackWhatWasWrittenAndLaysItOutAsDocumented)
{
    const Journal journal = Sample();
    const Bytes bytes = JournalBytes(journal);
    const std::optional<Journal> read = ReadJournal(bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, journal);

    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), "MOSAKJNL");
    EXPECT_EQ(Field(bytes, 8, 4), kJournalVersion);
    EXPECT_EQ(Field(bytes, 12, 8), journal.Device);
    EXPECT_EQ(Field(bytes, 20, 8), journal.Inode);
    EXPECT_EQ(Field(bytes, 28, 8), 4096u);
    EXPECT_EQ(Field(bytes, 36, 4), journal.Path.size());
    const size_t headerEnd = 40 + journal.Path.size();
    EXPECT_EQ(std::string(bytes.begin() + 40, bytes.begin() + headerEnd), journal.Path);
    const uLong headerCrc = ::crc32(0, bytes.data(), static_cast<uInt>(headerEnd));
    EXPECT_EQ(Field(bytes, headerEnd, 4), headerCrc);
    // The first record: kind, offset, lengths, old, new, its CRC chained to
    // the header's.
    const size_t record = headerEnd + 4;
    EXPECT_EQ(bytes[record], 0);
    EXPECT_EQ(Field(bytes, record + 1, 8), 16u);
    EXPECT_EQ(Field(bytes, record + 9, 4), 4u);
    EXPECT_EQ(Field(bytes, record + 13, 4), 4u);
    EXPECT_EQ(std::string(bytes.begin() + record + 17, bytes.begin() + record + 25), "abcdABCD");
    EXPECT_EQ(Field(bytes, record + 25, 4), ::crc32(headerCrc, bytes.data() + record, 25));
    // The batch ends with a record of kind 2 that counts its records and has
    // no bytes.
    const size_t end = bytes.size() - 21;
    EXPECT_EQ(bytes[end], 2);
    EXPECT_EQ(Field(bytes, end + 1, 8), 3u);
    EXPECT_EQ(Field(bytes, end + 9, 4), 0u);
    EXPECT_EQ(Field(bytes, end + 13, 4), 0u);
    EXPECT_EQ(Field(bytes, end + 17, 4), ::crc32(headerCrc, bytes.data() + end, 17));
}

// A journal torn at any byte (killed while it was written) keeps exactly the
// records of the batches that were complete, end record and all: a batch cut
// short covers writes that never began, even where some of its records are
// whole. Torn in the header it is void. A byte changed anywhere is caught the
// same way.
TEST(JournalFormat, ATornOrDamagedJournalKeepsOnlyItsCompleteBatches)
{
    Journal journal = Sample();
    // A planned batch of two records, then one of a write the step had not
    // planned.
    const std::vector<JournalRecord> planned(journal.Records.begin(), journal.Records.begin() + 2);
    const std::vector<JournalRecord> unplanned(journal.Records.begin() + 2, journal.Records.end());
    Bytes bytes = JournalHeaderBytes(journal);
    const size_t headerEnd = bytes.size();
    for (const auto* batch : { &planned, &unplanned }) {
        const Bytes more = JournalBatchBytes(journal, *batch);
        bytes.insert(bytes.end(), more.begin(), more.end());
    }
    const size_t firstEnd = headerEnd + JournalBatchBytes(journal, planned).size();
    ASSERT_EQ(ReadJournal(bytes), journal);
    // Whole records of a batch that has no end yet do not count.
    ASSERT_LT(headerEnd + JournalRecordBytes(journal, planned[0]).size(), firstEnd);
    const auto completeBefore = [&](size_t end) -> size_t {
        return end >= bytes.size() ? 3 : end >= firstEnd ? 2 : 0;
    };

    for (size_t length = 0; length <= bytes.size(); ++length) {
        const std::optional<Journal> read = ReadJournal(ByteView(bytes).first(length));
        if (length < headerEnd) {
            EXPECT_FALSE(read) << "torn at " << length;
            continue;
        }
        ASSERT_TRUE(read) << "torn at " << length;
        EXPECT_EQ(read->Records.size(), completeBefore(length)) << "torn at " << length;
    }
    for (size_t at = 0; at < bytes.size(); ++at) {
        Bytes damaged = bytes;
        damaged[at] ^= 0x10;
        const std::optional<Journal> read = ReadJournal(damaged);
        if (at < headerEnd) {
            EXPECT_FALSE(read) << "byte " << at;
            continue;
        }
        ASSERT_TRUE(read) << "byte " << at;
        EXPECT_EQ(read->Records.size(), completeBefore(at)) << "byte " << at;
    }
}

class WriteAheadLogTest : public ::testing::Test {
protected:
    void SetUp() override { Replace(m_rom, m_before); }
    void TearDown() override
    {
        if (m_handle >= 0)
            CloseFile(m_handle);
    }

    int16_t Open()
    {
        m_handle = OpenForAccess(m_rom.string(), AccessMode::ReadWrite);
        EXPECT_GE(m_handle, 0);
        return m_handle;
    }

    std::vector<fs::path> Journals() const
    {
        std::vector<fs::path> found;
        std::error_code error;
        for (fs::directory_iterator entry(JournalFolder(), error), end; !error && entry != end;
             entry.increment(error))
            found.push_back(entry->path());
        return found;
    }

    // The journal a step killed at that moment would leave: the records as
    // the step wrote them, the file as far as the kill let it go.
    fs::path LeaveJournal(const Journal& journal)
    {
        fs::create_directories(JournalFolder());
        const fs::path path = fs::path(JournalFolder()) / "1-1-abcdef.journal";
        const Bytes bytes = JournalBytes(journal);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
        return path;
    }

    Journal JournalOfRom(std::vector<JournalRecord> records) const
    {
        struct stat info { };
        EXPECT_EQ(::stat(m_rom.c_str(), &info), 0);
        Journal journal;
        journal.Path = fs::canonical(m_rom).string();
        journal.Device = info.st_dev;
        journal.Inode = info.st_ino;
        journal.LengthBefore = static_cast<int64_t>(m_before.size());
        journal.Records = std::move(records);
        return journal;
    }

    TempBackupFolder m_state;
    TempFolder m_folder;
    const fs::path m_rom = m_folder.Path() / "game.gb";
    const std::string m_before = "0123456789abcdef";
    int16_t m_handle = -1;
};

TEST_F(WriteAheadLogTest, AStepIsJournaledBeforeItsFirstWriteAndTheJournalGoesWithIt)
{
    const int16_t handle = Open();
    {
        WriteAheadLog log(handle);
        ASSERT_TRUE(log.Plan({ { 2, Of("XY") }, { 14, Of("PQRS") } }));
        // Before anything was written the journal names the file and holds
        // every write with the bytes it replaces.
        const std::vector<fs::path> journals = Journals();
        ASSERT_EQ(journals.size(), 1u);
        EXPECT_EQ(Contents(m_rom), m_before);
        const std::string raw = Contents(journals[0]);
        const std::optional<Journal> journal = ReadJournal(Of(raw));
        ASSERT_TRUE(journal);
        EXPECT_EQ(journal->Path, fs::canonical(m_rom).string());
        EXPECT_EQ(journal->LengthBefore, 16);
        const std::vector<JournalRecord> expected {
            { JournalRecord::Kind::Write, 2, Of("23"), Of("XY") },
            { JournalRecord::Kind::Write, 14, Of("ef"), Of("PQRS") },
        };
        EXPECT_EQ(journal->Records, expected);
        struct stat folder { };
        ASSERT_EQ(::stat(JournalFolder().c_str(), &folder), 0);
        EXPECT_EQ(folder.st_mode & 0777, 0700u);
        // The planned writes need no record of their own; another one does.
        ASSERT_TRUE(WriteRomBytes(handle, 2, Of("XY")));
        ASSERT_TRUE(WriteRomBytes(handle, 15, Of("QR")));
        EXPECT_EQ(Contents(journals[0]), raw);
        ASSERT_TRUE(WriteRomBytes(handle, 8, Of("!")));
        const std::optional<Journal> grown = ReadJournal(Of(Contents(journals[0])));
        ASSERT_TRUE(grown);
        ASSERT_EQ(grown->Records.size(), 3u);
        EXPECT_EQ(
            grown->Records[2], (JournalRecord { JournalRecord::Kind::Write, 8, Of("8"), Of("!") }));
        // A running step's journal is not an interrupted one.
        EXPECT_TRUE(FindInterruptedChanges(JournalFolder()).empty());
    }
    EXPECT_TRUE(Journals().empty());
    EXPECT_EQ(Contents(m_rom), "01XY4567!9abcdeQR");
}

TEST_F(WriteAheadLogTest, AWriteOutsideAStepIsAStepOfItsOwn)
{
    const int16_t handle = Open();
    ASSERT_TRUE(WriteRomBytes(handle, 4, Of("zz")));
    EXPECT_TRUE(Journals().empty());
    EXPECT_EQ(Contents(m_rom), "0123zz6789abcdef");
}

TEST_F(WriteAheadLogTest, AWriteThatCannotBeJournaledIsNotMade)
{
    const int16_t handle = Open();
    // The state folder's place is taken by a file: no journal can be made.
    const fs::path state = fs::path(JournalFolder()).parent_path();
    fs::create_directories(state.parent_path());
    std::ofstream(state) << "in the way";
    WriteAheadLog log(handle);
    EXPECT_FALSE(log.Plan({ { 0, Of("A") } }));
    EXPECT_FALSE(log.Problem().empty());
    EXPECT_FALSE(WriteRomBytes(handle, 0, Of("A")));
    EXPECT_EQ(Contents(m_rom), m_before);
}

// The journals hold the bytes of the user's files: their folder is made
// owner-only, and one that another account may write, or another account's
// link, is not used.
TEST_F(WriteAheadLogTest, TheJournalFolderIsTheUsersOwn)
{
    const int16_t handle = Open();
    fs::create_directories(fs::path(JournalFolder()).parent_path());
    ASSERT_TRUE(WriteRomBytes(handle, 0, Of("A")));
    EXPECT_EQ(fs::status(JournalFolder()).permissions(), fs::perms::owner_all);

    fs::permissions(JournalFolder(), fs::perms::all);
    {
        WriteAheadLog log(handle);
        EXPECT_FALSE(log.Plan({ { 0, Of("B") } }));
        EXPECT_EQ(log.Problem(),
            "The journal folder " + JournalFolder() + " can be written by other users.");
    }
    EXPECT_EQ(Contents(m_rom), "A" + m_before.substr(1));
    fs::permissions(JournalFolder(), fs::perms::owner_all);

    // Only root can give a folder or a link away.
    if (::geteuid() != 0)
        return;
    const fs::path elsewhere = m_folder.Path() / "elsewhere";
    fs::rename(JournalFolder(), elsewhere);
    fs::create_directory_symlink(elsewhere, JournalFolder());
    ASSERT_EQ(::lchown(JournalFolder().c_str(), 65534, 65534), 0);
    {
        WriteAheadLog log(handle);
        EXPECT_FALSE(log.Plan({ { 0, Of("B") } }));
        EXPECT_NE(log.Problem().find("is a link of another user"), std::string::npos)
            << log.Problem();
    }
    EXPECT_TRUE(fs::is_empty(elsewhere));
    fs::remove(JournalFolder());
    fs::rename(elsewhere, JournalFolder());
    ASSERT_EQ(::chown(JournalFolder().c_str(), 65534, 65534), 0);
    {
        WriteAheadLog log(handle);
        EXPECT_FALSE(log.Plan({ { 0, Of("B") } }));
        EXPECT_NE(log.Problem().find("belongs to another user"), std::string::npos)
            << log.Problem();
    }
    EXPECT_EQ(Contents(m_rom), "A" + m_before.substr(1));
}

// The states a journal can meet its file in, each byte the step covers
// holding its old or one of its new values.
TEST_F(WriteAheadLogTest, MatchTellsTheStatesOfTheStepFromAChangedFile)
{
    const Journal journal = JournalOfRom({
        { JournalRecord::Kind::Write, 2, Of("23"), Of("XY") },
        { JournalRecord::Kind::Write, 14, Of("ef"), Of("PQRS") },
    });
    const struct {
        const char* Name;
        std::string File;
        JournalMatch Expected;
    } cases[] = {
        { "untouched", m_before, JournalMatch::Before },
        { "complete", "01XY456789abcdPQRS", JournalMatch::After },
        { "first write done", "01XY456789abcdef", JournalMatch::Mixed },
        { "first write half done", "01X3456789abcdef", JournalMatch::Mixed },
        { "second write half done, file grown", "01XY456789abcdPQR", JournalMatch::Mixed },
        { "a covered byte changed", "01XZ456789abcdef", JournalMatch::Changed },
        { "grown further than the step", "01XY456789abcdPQRS!", JournalMatch::Changed },
        { "shorter than before", "01XY456789abcde", JournalMatch::Changed },
    };
    for (const auto& c : cases) {
        Replace(m_rom, c.File);
        EXPECT_EQ(MatchJournal(journal), c.Expected) << c.Name;
    }
    // Bytes outside the step are not the journal's business.
    Replace(m_rom, "x123456789abcdef");
    EXPECT_EQ(MatchJournal(journal), JournalMatch::Before);
    // Another file under the name, even with the same bytes, is not the file.
    const fs::path other = m_folder.Path() / "other";
    Replace(other, m_before);
    fs::rename(other, m_rom);
    EXPECT_EQ(MatchJournal(journal), JournalMatch::Changed);
}

TEST_F(WriteAheadLogTest, RecoveryPutsTheFileBackOrFinishesTheStep)
{
    for (const bool back : { true, false }) {
        SCOPED_TRACE(back ? "Yes" : "No");
        Replace(m_rom, m_before);
        const Journal journal = JournalOfRom({
            { JournalRecord::Kind::Write, 2, Of("23"), Of("XY") },
            { JournalRecord::Kind::Write, 3, Of("Y4"), Of("ZZ") }, // over the first
            { JournalRecord::Kind::Write, 14, Of("ef"), Of("PQRS") },
        });
        const fs::path left = LeaveJournal(journal);
        Replace(m_rom, "01XZ456789abcdPQ"); // killed in the last write
        ScriptedPrompter prompter;
        prompter.Answer(back ? kAnswerYes : kAnswerNo);
        const RecoveryCount count = RecoverInterruptedChanges(prompter);
        ASSERT_EQ(prompter.Messages.size(), 1u);
        EXPECT_EQ(prompter.Messages[0].Prompt,
            "The last change to " + journal.Path
                + " was interrupted.\r\r"
                  "Yes puts the file back as it was before that change.\rNo finishes the change.");
        EXPECT_EQ(prompter.Messages[0].Flags, kMbExclamation | kMbYesNo);
        EXPECT_EQ(prompter.Messages[0].Title, "Interrupted change");
        EXPECT_EQ(Contents(m_rom), back ? m_before : "01XZZ56789abcdPQRS");
        EXPECT_EQ(back ? count.Restored : count.Finished, 1);
        EXPECT_FALSE(fs::exists(left));
    }
}

// A step that shortened the file (the undo of a tile written past the end)
// is put back to its full length with the tail it cut, or finished short.
TEST_F(WriteAheadLogTest, RecoveryOfAStepThatShortenedTheFile)
{
    for (const bool back : { true, false }) {
        SCOPED_TRACE(back ? "Yes" : "No");
        Replace(m_rom, m_before);
        const Journal journal = JournalOfRom({
            { JournalRecord::Kind::Write, 0, Of("01"), Of("ab") },
            { JournalRecord::Kind::Length, 10, Of("abcdef"), {} },
        });
        const fs::path left = LeaveJournal(journal);
        Replace(m_rom, "ab23456789"); // killed after the cut: complete but for the journal
        ScriptedPrompter prompter;
        prompter.Answer(back ? kAnswerYes : kAnswerNo);
        RecoverInterruptedChanges(prompter);
        EXPECT_EQ(Contents(m_rom), back ? m_before : "ab23456789");
        EXPECT_FALSE(fs::exists(left));
    }
}

TEST_F(WriteAheadLogTest, AFileThatMatchesNeitherStateIsLeftAloneAndTheUserTold)
{
    const Journal journal = JournalOfRom({ { JournalRecord::Kind::Write, 2, Of("23"), Of("XY") } });
    const fs::path left = LeaveJournal(journal);
    Replace(m_rom, "01QQ456789abcdef");
    ScriptedPrompter prompter;
    prompter.Answer(kAnswerOk);
    const RecoveryCount count = RecoverInterruptedChanges(prompter);
    ASSERT_EQ(prompter.Messages.size(), 1u);
    EXPECT_TRUE(prompter.Messages[0].Prompt.starts_with(
        "The last change to " + journal.Path + " was interrupted."));
    EXPECT_EQ(prompter.Messages[0].Flags, kMbExclamation);
    EXPECT_EQ(count.Changed, 1);
    EXPECT_EQ(Contents(m_rom), "01QQ456789abcdef");
    EXPECT_FALSE(fs::exists(left));
}

TEST_F(WriteAheadLogTest, ATornJournalIsRemovedWithoutAQuestion)
{
    const Journal journal = JournalOfRom({ { JournalRecord::Kind::Write, 2, Of("23"), Of("XY") } });
    const fs::path left = LeaveJournal(journal);
    fs::resize_file(left, JournalHeaderBytes(journal).size() - 3);
    ScriptedPrompter prompter;
    RecoverInterruptedChanges(prompter);
    EXPECT_FALSE(fs::exists(left));
    EXPECT_EQ(Contents(m_rom), m_before);
}

// Killed while its plan was journaled: the plan's first records are whole but
// its end record is missing, so none of its writes began, and neither putting
// back nor finishing a part of it is offered.
TEST_F(WriteAheadLogTest, AJournalKilledWhileItsPlanWasWrittenIsRemovedWithoutAQuestion)
{
    const Journal journal = JournalOfRom({
        { JournalRecord::Kind::Write, 2, Of("23"), Of("XY") },
        { JournalRecord::Kind::Write, 14, Of("ef"), Of("PQ") },
    });
    const fs::path left = LeaveJournal(journal);
    const size_t firstRecord = JournalHeaderBytes(journal).size()
        + JournalRecordBytes(journal, journal.Records[0]).size();
    fs::resize_file(left, firstRecord + 5);
    ScriptedPrompter prompter;
    const RecoveryCount count = RecoverInterruptedChanges(prompter);
    EXPECT_EQ(count.Restored + count.Finished + count.Changed + count.Failed, 0);
    EXPECT_FALSE(fs::exists(left));
    EXPECT_EQ(Contents(m_rom), m_before);
}

TEST_F(WriteAheadLogTest, AJournalAStepStillHoldsIsNotTouched)
{
    const Journal journal = JournalOfRom({ { JournalRecord::Kind::Write, 2, Of("23"), Of("XY") } });
    const fs::path left = LeaveJournal(journal);
    const int held = ::open(left.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    ScriptedPrompter prompter;
    EXPECT_EQ(RecoverInterruptedChanges(prompter).Restored, 0);
    EXPECT_TRUE(fs::exists(left));
    ::close(held);
}

TEST_F(WriteAheadLogTest, TheCommandLineIsToldOfAnInterruptedChangeToItsFile)
{
    const int16_t handle = Open();
    EXPECT_FALSE(InterruptedRefusal(handle));
    LeaveJournal(JournalOfRom({ { JournalRecord::Kind::Write, 2, Of("23"), Of("XY") } }));
    const std::optional<std::string> refusal = InterruptedRefusal(handle);
    ASSERT_TRUE(refusal);
    EXPECT_NE(refusal->find(fs::canonical(m_rom).string()), std::string::npos);
}

} // namespace
} // namespace mosak::testing
