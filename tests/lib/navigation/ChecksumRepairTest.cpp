/*
 * Runs RepairChecksums on ROM files made for each test and compares the file's bytes, the writes
 * listed in the result, the messages shown and the report made afterwards. A repair sums the file
 * first, writes the header checksum where it is wrong, and then writes the global checksum, whose
 * sum takes in the header checksum byte. The tests open a file through the fixture, script the
 * user's answers in a ScriptedPrompter, and mostly go through Repair, which collects the progress
 * texts. A second fixture adds a temporary backup folder, to check that the copy is taken before
 * the first write.
 */
#include "lib/navigation/ChecksumRepair.h"
#include "lib/navigation/FileReport.h"

#include "tests/lib/navigation/NavigationFixture.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempBackupFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace mosak {
namespace {

using Bytes = std::vector<uint8_t>;
using testing::ScriptedPrompter;

constexpr const char* kNotAGameboyQuestion
    = "This file does not look like a Game Boy ROM. Write the checksums anyway?";

Bytes WithHeaderChecksum(Bytes bytes)
{
    // The checksum runs over the 25 bytes from the title on, taking each byte and 1 more away from
    // a start of 0, modulo 256. For 25 zero bytes that is -25, or 0xE7, the value expected for the
    // example file below.
    bytes[kHeaderChecksumOffset] = HeaderChecksum(ByteView(bytes.data() + kTitleOffset, 25));
    return bytes;
}

class ChecksumRepairTest : public testing::NavigationFixture {
protected:
    ChecksumRepairResult Repair(ScriptedPrompter& prompter)
    {
        // Without this a second Repair in one test would add its texts to those of the first, and
        // the checks for an empty list would depend on what ran before.
        Progress.clear();
        // No backup choice is passed here, so the default holds, and that one does take a backup,
        // as ChecksumRepairBackupTest shows.
        return RepairChecksums(
            *Ws, prompter, [this](const ChecksumProgress& step) { Progress.push_back(step.Text); });
    }

    // Needs a file of at least 336 bytes, as the two stored bytes are read without a check of the
    // size. The high byte comes first: 00 EC gives 0 * 256 + 236 = 0x00EC.
    uint16_t StoredGlobal() const
    {
        const Bytes bytes = RomBytes();
        return static_cast<uint16_t>(bytes[334] * 256 + bytes[335]);
    }

    // Inside the fixture and its tests this name hides the type mosak::Progress, so code there
    // that needs the type has to qualify it.
    std::vector<std::string> Progress;
};

TEST_F(ChecksumRepairTest, WritesTheGlobalChecksumHighByteFirst)
{
    // The example file with its header checksum right: the global checksum
    // is 5 plus what the header checksum byte adds.
    const Bytes before = WithHeaderChecksum(testing::ExampleRom());
    OpenRom("game.gb", before);
    ScriptedPrompter prompter;
    const ChecksumRepairResult result = Repair(prompter);
    EXPECT_TRUE(result.Repaired);
    Bytes expected = before;
    expected[334] = 0x00;
    // 5 + 231 = 236, or 0xEC, which fits the low byte, so the high byte stays 0. The old stored
    // bytes 00 12 take no part in the sum.
    expected[335] = 0x05 + 0xE7;
    EXPECT_EQ(RomBytes(), expected);
    // The header checksum was already right, so no write for it is listed.
    ASSERT_EQ(result.Writes.size(), 1u);
    EXPECT_EQ(result.Writes[0].Offset, 334);
    EXPECT_EQ(result.Writes[0].Old, (Bytes { 0x00, 0x12 }));
    EXPECT_EQ(result.Writes[0].New, (Bytes { 0x00, 0xEC }));
    EXPECT_EQ(result.Report.GlobalChecksum.StoredText, "EC");
    EXPECT_FALSE(result.Report.GlobalChecksum.Differs);
    EXPECT_EQ(result.Report.RepairText, "Repair checksum - Gameboy/GB Color only!");
}

TEST_F(ChecksumRepairTest, AWrongHeaderChecksumIsWrittenFirstAndCountsInTheGlobalOne)
{
    // The example file is opened as it is, with a header checksum byte of 0 where 0xE7 belongs, so
    // both checksums need a write.
    OpenRom("game.gb", testing::ExampleRom());
    ScriptedPrompter prompter;
    const ChecksumRepairResult result = Repair(prompter);
    EXPECT_TRUE(result.Repaired);
    const Bytes after = RomBytes();
    EXPECT_EQ(after[kHeaderChecksumOffset], 0xE7);
    // The stored value is 5 + 0xE7 and not 5: the global checksum has to count the new header
    // byte. Written from the old byte, it would be wrong as soon as the header was repaired.
    EXPECT_EQ(StoredGlobal(), 0x00EC);
    // The list keeps the order of the writes, so entry 0 is the header checksum and entry 1 the
    // global one.
    ASSERT_EQ(result.Writes.size(), 2u);
    EXPECT_EQ(result.Writes[0].Offset, kHeaderChecksumOffset);
    EXPECT_EQ(result.Writes[0].New, Bytes { 0xE7 });
    EXPECT_EQ(result.Writes[1].Offset, kGlobalChecksumOffset);
    ASSERT_TRUE(result.Report.HeaderChecksum);
    EXPECT_FALSE(result.Report.HeaderChecksum->Differs);
    EXPECT_FALSE(result.Report.GlobalChecksum.Differs);
}

TEST_F(ChecksumRepairTest, ASumPastTheLimitWraps)
{
    Bytes bytes(4096, 0);
    // 300 bytes of 255 add up to 76500, which is already more than 16 bits can hold.
    std::fill(bytes.begin() + 1000, bytes.begin() + 1300, 0xFF);
    // 25 bytes of FF have the header checksum 0, so only the global one is written.
    std::fill(bytes.begin() + kTitleOffset, bytes.begin() + kTitleOffset + 25, 0xFF);
    bytes[kHeaderChecksumOffset] = 0x00;
    OpenRom("wrap.gb", bytes);
    ScriptedPrompter prompter;
    const ChecksumRepairResult result = Repair(prompter);
    EXPECT_TRUE(result.Repaired);
    EXPECT_EQ(result.Writes.size(), 1u);
    // 76500 + 6375 = 82875, and less 65536 that leaves 17339, or 0x43BB. The header checksum byte
    // is 0 and adds nothing.
    EXPECT_EQ(StoredGlobal(), (76500 + 25 * 0xFF) % 65536);
}

TEST_F(ChecksumRepairTest, RepairingTwiceGivesTheSameBytes)
{
    Bytes bytes = testing::ExampleRom();
    bytes[200] = 0x77;
    // This changes the stored high byte, which is left out of the sum. If it were counted, the
    // second repair would sum different bytes than the first and store another value.
    bytes[334] = 0x99;
    OpenRom("twice.gbc", bytes);
    ScriptedPrompter prompter;
    ASSERT_TRUE(Repair(prompter).Repaired);
    const Bytes once = RomBytes();
    const ChecksumRepairResult again = Repair(prompter);
    EXPECT_TRUE(again.Repaired);
    EXPECT_EQ(RomBytes(), once);
    // The second repair finds the header right but still writes the global checksum, so one write
    // is listed whose old and new bytes are equal.
    ASSERT_EQ(again.Writes.size(), 1u);
    EXPECT_EQ(again.Writes[0].Old, again.Writes[0].New);
}

TEST_F(ChecksumRepairTest, ProgressStartsWithTheCalculatingLineAndMovesInSteps)
{
    OpenRom("game.gb", WithHeaderChecksum(testing::ExampleRom()));
    ScriptedPrompter prompter;
    Repair(prompter);
    // Step 327: the first mark lies before the stored bytes.
    ASSERT_EQ(Progress.size(), 101u);
    EXPECT_EQ(Progress[0], "Calculating, please wait...");
    // The mark at 327 comes before offset 334, and its text has no blank before the bracket. The
    // 2% mark, at 654, lies past the stored bytes and has one, as does the last.
    EXPECT_EQ(Progress[1], "Calculating, please wait...(1%)");
    EXPECT_EQ(Progress[2], "Calculating, please wait... (2%)");
    EXPECT_EQ(Progress[100], "Calculating, please wait... (100%)");
}

// Work that asks to stop after its first report; the reports it had.
class StopAtOnce : public mosak::Progress {
public:
    // The call is recorded before false is returned, so a test can see how far the work came
    // before it was told to stop.
    bool Report(int64_t done, int64_t total) override
    {
        Reports.emplace_back(done, total);
        return false;
    }
    std::vector<std::pair<int64_t, int64_t>> Reports;
};

TEST_F(ChecksumRepairTest, AStoppedSumWritesNothingAndLeavesTheFileAsItWas)
{
    Bytes before = testing::ExampleRom();
    // 3 << 20 is 3145728 bytes, summed in blocks of 1 << 20. More than one block is needed for the
    // stop to come before the end of the sum.
    before.resize(3 << 20, 0x11); // three blocks of the sum
    OpenRom("game.gb", before);
    ScriptedPrompter prompter;
    StopAtOnce work;
    // The empty braces stand for the progress text function, so the stop can come only from work.
    const ChecksumRepairResult result
        = RepairChecksums(*Ws, prompter, work, {}, RepairBackup::NoBackup);
    EXPECT_TRUE(result.Stopped);
    EXPECT_FALSE(result.Repaired);
    // The example file's header checksum is wrong and would be due for a write. That none is
    // listed shows that the sum is finished before the first write, so stopping it cannot leave a
    // half repaired file.
    EXPECT_TRUE(result.Writes.empty());
    EXPECT_EQ(result.Redraw(), Redraws());
    EXPECT_EQ(RomBytes(), before);
    // The sum stopped at its first block, and the report did not sum again.
    EXPECT_EQ(work.Reports, (std::vector<std::pair<int64_t, int64_t>> { { 1 << 20, 3 << 20 } }));
    // The sum was cut off, so the report leaves the computed value empty and does not give a
    // partial one.
    EXPECT_FALSE(result.Report.GlobalChecksum.Computed.has_value());
}

TEST_F(ChecksumRepairTest, ASumTheCallerMadeIsTakenAndTheReportAfterIsTheRepairs)
{
    OpenRom("game.gb", testing::ExampleRom());
    ScriptedPrompter prompter;
    // The sum DoReport gave just before; the file is then read no further
    // than its header, and no progress is shown.
    const std::optional<uint32_t> summed = DoReport(*Ws).GlobalChecksum.Computed;
    // This sum was taken while the header checksum byte was still 0. The repair must be handed the
    // sum of the file as it stands before the repair.
    ASSERT_EQ(summed, 0x0005u);
    StopAtOnce work;
    const ChecksumRepairResult result = RepairChecksums(
        *Ws, prompter, work,
        [this](const ChecksumProgress& step) { Progress.push_back(step.Text); },
        RepairBackup::NoBackup, static_cast<uint16_t>(*summed));
    EXPECT_TRUE(result.Repaired);
    EXPECT_TRUE(work.Reports.empty());
    EXPECT_TRUE(Progress.empty());
    // The handed sum is brought up to date for the header write without reading the file again: 5,
    // less the old byte 0, plus the new byte 0xE7, is 0xEC.
    EXPECT_EQ(StoredGlobal(), 0x00EC);
    // What the report after says is what summing the repaired file gives.
    const FileReport summedAgain = DoReport(*Ws);
    // A report built from the adjusted sum must agree with a fresh one, or the window would show a
    // difference that is not in the file.
    EXPECT_EQ(result.Report.GlobalChecksum.Computed, summedAgain.GlobalChecksum.Computed);
    EXPECT_EQ(result.Report.GlobalChecksum.StoredText, "EC");
    EXPECT_FALSE(result.Report.GlobalChecksum.Differs);
    ASSERT_TRUE(result.Report.HeaderChecksum.has_value());
    EXPECT_FALSE(result.Report.HeaderChecksum->Differs);
}

TEST_F(ChecksumRepairTest, AFileThatDoesNotLookLikeAGameboyRomIsWrittenOnlyAfterYes)
{
    const Bytes before = testing::ExampleRom();
    for (const auto& [answer, written] :
        { std::pair { kAnswerNo, false }, std::pair { kAnswerYes, true } }) {
        // The file is opened anew for each answer, so the Yes round does not start from what an
        // earlier round left. Neither the extension nor the wrong header checksum speaks for a
        // Game Boy ROM, which brings up the question.
        OpenRom("game.bin", before);
        ScriptedPrompter prompter;
        prompter.Answer(answer);
        const ChecksumRepairResult result = Repair(prompter);
        ASSERT_EQ(prompter.Messages.size(), 1u);
        EXPECT_EQ(prompter.Messages[0].Prompt, kNotAGameboyQuestion);
        EXPECT_EQ(prompter.Messages[0].Flags, kMbQuestion | kMbYesNo);
        EXPECT_EQ(result.Repaired, written);
        EXPECT_EQ(RomBytes() != before, written);
        // After No there is no progress text either: the question comes before the summing.
        EXPECT_EQ(Progress.empty(), !written);
    }
}

// The browser shows the header's bytes: it is reloaded when they changed.
TEST_F(ChecksumRepairTest, OnlyARepairThatWroteAsksForTheBrowserToBeReloaded)
{
    for (const auto& [answer, redraw] : { std::pair { kAnswerNo, Redraws() },
             std::pair { kAnswerYes, Redraws(Redraws::BrowserReload) } }) {
        OpenRom("game.bin", testing::ExampleRom());
        ScriptedPrompter prompter;
        prompter.Answer(answer);
        EXPECT_EQ(Repair(prompter).Redraw(), redraw) << answer;
    }
}

// One of the two signs is enough to skip the question. The first case has a foreign extension but
// a right header, the others a wrong header but a known extension, in which capitals and small
// letters count alike.
TEST_F(ChecksumRepairTest, ARightHeaderChecksumOrAGameboyExtensionAsksNothing)
{
    const struct {
        const char* Name;
        bool HeaderRight;
    } cases[] = { { "game.bin", true }, { "GAME.GB", false }, { "game.Sgb", false },
        { "game.cgb", false } };
    for (const auto& c : cases) {
        const Bytes bytes = testing::ExampleRom();
        OpenRom(c.Name, c.HeaderRight ? WithHeaderChecksum(bytes) : bytes);
        ScriptedPrompter prompter;
        EXPECT_TRUE(Repair(prompter).Repaired) << c.Name;
        EXPECT_TRUE(prompter.Messages.empty()) << c.Name;
    }
}

TEST_F(ChecksumRepairTest, AFileShorterThanTheHeaderIsRefusedAndNotTouched)
{
    // The global checksum fills offsets 334 and 335, so 336 bytes is the least a file can have.
    // 335 is the nearest size that must fail, and 0 is the empty file.
    for (const size_t size : { 0, 100, 335 }) {
        const Bytes before(size, 0x11);
        OpenRom("short.gb", before);
        ScriptedPrompter prompter;
        prompter.Answer(kAnswerOk);
        const ChecksumRepairResult result = Repair(prompter);
        EXPECT_FALSE(result.Repaired);
        EXPECT_TRUE(result.Writes.empty());
        ASSERT_EQ(prompter.Messages.size(), 1u);
        EXPECT_EQ(prompter.Messages[0].Prompt,
            "The file is shorter than a Game Boy cartridge header (336 bytes). No checksum was "
            "written.");
        EXPECT_EQ(prompter.Messages[0].Flags, kMbExclamation);
        EXPECT_EQ(prompter.Messages[0].Title, "Checksum not repaired");
        EXPECT_TRUE(Progress.empty());
        EXPECT_EQ(RomBytes(), before);
    }
    // The smallest size accepted. With 336 zero bytes the header checksum becomes 0xE7, and the
    // global one 0x00E7, as that byte is then all there is to sum.
    OpenRom("exact.gb", Bytes(336, 0));
    ScriptedPrompter prompter;
    EXPECT_TRUE(Repair(prompter).Repaired);
}

TEST_F(ChecksumRepairTest, AReadOnlyFileShowsTheFailureOnceAndChangesNothing)
{
    // With a wrong header the first write to fail is that of the header checksum, with a right one
    // that of the global checksum. Both must end the repair with a single message.
    for (const bool headerRight : { false, true }) {
        const Bytes before
            = headerRight ? WithHeaderChecksum(testing::ExampleRom()) : testing::ExampleRom();
        OpenRom("locked.gb", before, true);
        ScriptedPrompter prompter;
        prompter.Answer(kAnswerOk);
        const ChecksumRepairResult result = Repair(prompter);
        EXPECT_FALSE(result.Repaired);
        EXPECT_TRUE(result.Writes.empty());
        ASSERT_EQ(prompter.Messages.size(), 1u);
        EXPECT_EQ(prompter.Messages[0].Prompt, "Could not write checksum to file.");
        EXPECT_EQ(prompter.Messages[0].Flags, kMbExclamation);
        EXPECT_EQ(prompter.Messages[0].Title, "Error while saving");
        EXPECT_EQ(RomBytes(), before);
        // The report is still made after the failure and shows the value left in the file, 00 12,
        // without its leading zeros.
        EXPECT_EQ(result.Report.GlobalChecksum.StoredText, "12");
        EXPECT_EQ(result.Report.RepairText, "Repair checksum - Gameboy/GB Color only!");
    }
}

TEST_F(ChecksumRepairTest, WithNoFileOpenNothingHappensAndTheUserIsTold)
{
    OpenRom("game.gb", testing::ExampleRom());
    // The workspace stays in use but has no file open. RomBytes can still give the file's bytes,
    // so the last check can tell that they are unchanged.
    CloseRom();
    ScriptedPrompter prompter;
    prompter.Answer(kAnswerOk);
    const ChecksumRepairResult result = Repair(prompter);
    EXPECT_FALSE(result.Repaired);
    EXPECT_TRUE(result.Writes.empty());
    EXPECT_TRUE(Progress.empty());
    ASSERT_EQ(prompter.Messages.size(), 1u);
    EXPECT_EQ(prompter.Messages[0].Prompt, "No file is open. No checksum was written.");
    EXPECT_EQ(prompter.Messages[0].Flags, kMbExclamation);
    EXPECT_EQ(prompter.Messages[0].Title, "Checksum not repaired");
    EXPECT_EQ(RomBytes(), testing::ExampleRom());
}

// GoogleTest makes a new fixture object for each test, so each starts with its own configuration
// and backup folders and sees no backups from another.
class ChecksumRepairBackupTest : public ChecksumRepairTest {
protected:
    testing::TempConfigDir Config;
    testing::TempBackupFolder Backups;
};

TEST_F(ChecksumRepairBackupTest, TheFileIsBackedUpAsItWasBeforeTheFirstWrite)
{
    OpenRom("game.gb", testing::ExampleRom());
    ScriptedPrompter prompter;
    ASSERT_TRUE(Repair(prompter).Repaired);
    // Without this check a repair that changed nothing would also pass, as the backup would then
    // equal the file whether it was taken before or after the write.
    ASSERT_NE(RomBytes(), testing::ExampleRom());
    const std::vector<std::string> names = Backups.Names();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(Backups.Contents(names[0]), testing::ExampleRom());
    // The next repair of the same run writes without a second backup.
    ASSERT_TRUE(Repair(prompter).Repaired);
    EXPECT_EQ(Backups.Names(), names);
}

TEST_F(ChecksumRepairBackupTest, AFailedBackupWritesNothing)
{
    OpenRom("game.gb", testing::ExampleRom());
    // A plain file takes the name of a folder on the way to the backup folder, so making that
    // folder fails with ENOTDIR. The stream is a temporary, closed at the end of this line, so the
    // file is there before the repair runs.
    std::ofstream(Backups.StateHome() / "mosak") << "in the way";
    ScriptedPrompter prompter;
    prompter.Answer(kAnswerOk);
    const ChecksumRepairResult result = Repair(prompter);
    EXPECT_FALSE(result.Repaired);
    EXPECT_TRUE(result.Writes.empty());
    // The backup is tried before the summing starts, so its failure leaves no progress text.
    EXPECT_TRUE(Progress.empty());
    ASSERT_EQ(prompter.Messages.size(), 1u);
    EXPECT_EQ(prompter.Messages[0].Prompt,
        "The file " + Ws->RomFileName
            + " could not be backed up before its first change.\r\rThe backup folder "
            + Backups.Folder().string() + " could not be made: " + std::strerror(ENOTDIR)
            + ".\r\rNothing was written to the file.");
    EXPECT_EQ(prompter.Messages[0].Flags, kMbExclamation);
    EXPECT_EQ(prompter.Messages[0].Title, "Backup failed");
    EXPECT_EQ(RomBytes(), testing::ExampleRom());
}

// The write must fail: no backup is taken first, and the failure is told.
TEST_F(ChecksumRepairBackupTest, AReadOnlyFileIsNotBackedUp)
{
    OpenRom("locked.gb", testing::ExampleRom(), true);
    ScriptedPrompter prompter;
    prompter.Answer(kAnswerOk);
    EXPECT_FALSE(Repair(prompter).Repaired);
    ASSERT_EQ(prompter.Messages.size(), 1u);
    EXPECT_EQ(prompter.Messages[0].Prompt, "Could not write checksum to file.");
    // Not even the folder is made when the file cannot be written.
    EXPECT_FALSE(std::filesystem::exists(Backups.Folder()));
    EXPECT_EQ(RomBytes(), testing::ExampleRom());
}

TEST_F(ChecksumRepairBackupTest, TheCommandLineRepairTakesNoBackup)
{
    OpenRom("game.gb", testing::ExampleRom());
    ScriptedPrompter prompter;
    // The empty braces are a progress function that is not set, which the repair accepts.
    EXPECT_TRUE(RepairChecksums(*Ws, prompter, {}, RepairBackup::NoBackup).Repaired);
    EXPECT_FALSE(std::filesystem::exists(Backups.Folder()));
}

} // namespace
} // namespace mosak
