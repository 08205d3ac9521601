/*
 * Checks the write that puts bytes into an open file and returns a record of the offset, the old
 * and new bytes and the former length. A journal that is alive during the writes collects their
 * records without being passed in, and a fault makes one write fail part way. Each test starts
 * from 0123456789, so every digit in the file stands at its own offset.
 */
#include "lib/core/RomWrite.h"

#include "lib/core/FileAccess.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace mosak {
namespace {

namespace fs = std::filesystem;

class RomWriteTest : public ::testing::Test {
protected:
    void SetUp() override { std::ofstream(m_path, std::ios::binary) << "0123456789"; }
    std::string Contents() const
    {
        std::ifstream in(m_path, std::ios::binary);
        return { std::istreambuf_iterator<char>(in), {} };
    }
    static std::vector<uint8_t> Bytes(const std::string& text)
    {
        return { text.begin(), text.end() };
    }

    testing::TempFolder m_folder;
    const fs::path m_path = m_folder.Path() / "rom.bin";
};

TEST_F(RomWriteTest, RecordsTheBytesItReplacedAndLeavesThePositionAlone)
{
    const int16_t handle = OpenForAccess(m_path.string(), AccessMode::ReadWrite);
    ASSERT_GE(handle, 0);
    // Position 2 is neither the start nor the end of the write at 4, so a write that moved the
    // position would show in the check below.
    ASSERT_EQ(Seek(handle, 2, SeekFromStart), 2);
    const std::vector<uint8_t> bytes = Bytes("abc");
    const std::optional<RomWrite> record = WriteRomBytes(handle, 4, bytes);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->Offset, 4);
    EXPECT_EQ(record->Old, Bytes("456"));
    EXPECT_EQ(record->New, bytes);
    EXPECT_EQ(record->OldLength, 10);
    EXPECT_EQ(Seek(handle, 0, SeekFromCurrent), 2);
    CloseFile(handle);
    EXPECT_EQ(Contents(), "0123abc789");
}

TEST_F(RomWriteTest, AWritePastTheEndRecordsOnlyTheBytesThatExisted)
{
    const int16_t handle = OpenForAccess(m_path.string(), AccessMode::ReadWrite);
    ASSERT_GE(handle, 0);
    // Four bytes from offset 8 end at 12, two past the end. Only 8 and 9 are replaced, and the old
    // length of 10 tells how much of the file is new.
    const std::optional<RomWrite> record = WriteRomBytes(handle, 8, Bytes("wxyz"));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->Old, Bytes("89"));
    EXPECT_EQ(record->OldLength, 10);
    CloseFile(handle);
    EXPECT_EQ(Contents(), "01234567wxyz");
}

TEST_F(RomWriteTest, AFailedWriteGivesNoRecordAndChangesNothing)
{
    // Three failures follow: a handle opened for reading only, a negative offset and an invalid
    // handle.
    const int16_t handle = OpenForAccess(m_path.string(), AccessMode::Read);
    ASSERT_GE(handle, 0);
    EXPECT_FALSE(WriteRomBytes(handle, 0, Bytes("zz")));
    EXPECT_FALSE(WriteRomBytes(handle, -1, Bytes("zz")));
    CloseFile(handle);
    EXPECT_FALSE(WriteRomBytes(-1, 0, Bytes("zz")));
    EXPECT_EQ(Contents(), "0123456789");
}

// A full disk in the middle of a command: the write that reaches the byte
// fails there with the bytes before it in the file and kept in the journal,
// and the writes after it succeed again.
TEST_F(RomWriteTest, AFaultFailsTheWriteThatReachesItsByteAndNoOther)
{
    const int16_t handle = OpenForAccess(m_path.string(), AccessMode::ReadWrite);
    ASSERT_GE(handle, 0);
    RomWriteJournal journal;
    // The first write uses two of the five bytes, which leaves three: the second puts down cde and
    // fails at f. The count is then -1, which lets later writes through.
    RomWriteFault fault { 5 };
    EXPECT_TRUE(WriteRomBytes(handle, 0, Bytes("ab"), &fault));
    EXPECT_FALSE(WriteRomBytes(handle, 4, Bytes("cdef"), &fault));
    EXPECT_EQ(fault.FailAfter, -1);
    EXPECT_TRUE(WriteRomBytes(handle, 8, Bytes("gh"), &fault));
    // Another write, without the fault, never counted against it.
    fault.FailAfter = 0;
    EXPECT_TRUE(WriteRomBytes(handle, 2, Bytes("x")));
    EXPECT_EQ(fault.FailAfter, 0);
    CloseFile(handle);
    EXPECT_EQ(Contents(), "abx3cde7gh");
    const std::vector<RomWrite> kept = journal.Take();
    // The failed write counts as well, with only the three bytes that reached the file.
    ASSERT_EQ(kept.size(), 4u);
    EXPECT_EQ(kept[1].Offset, 4);
    EXPECT_EQ(kept[1].Old, Bytes("456"));
    EXPECT_EQ(kept[1].New, Bytes("cde"));
}

} // namespace
} // namespace mosak
