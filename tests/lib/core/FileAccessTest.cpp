/*
 * Exercises calls that open, read, seek and write through small integer handles, using real files
 * in a temporary folder. A test writes known bytes, opens the path in one access mode, hands the
 * handle to the other calls and closes it; a refused open gives -1. Length, attributes and kind
 * are asked by path and need no handle.
 */
#include "lib/core/FileAccess.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace mosak {
namespace {

namespace fs = std::filesystem;

class FileAccessTest : public ::testing::Test {
protected:
    void SetUp() override { }
    std::string Make(const std::string& name, const std::string& bytes)
    {
        const fs::path path = m_dir / name;
        // The unnamed stream is closed at the end of this statement, so the bytes are in the file
        // before its path is handed out.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    static Bytes Of(const std::string& text) { return { text.begin(), text.end() }; }
    testing::TempFolder m_folder;
    // Refers into m_folder, so it must stay declared after it: members are initialised in order of
    // declaration.
    const std::filesystem::path& m_dir = m_folder.Path();
};

TEST_F(FileAccessTest, ExistTestAcceptsFilesOnly)
{
    const std::string file = Make("a.bin", "abc");
    // Success in this mode is exactly 0, and nothing is closed afterwards; the other modes give a
    // handle that has to be closed.
    EXPECT_EQ(OpenForAccess(file, AccessMode::ExistTest), 0);
    EXPECT_EQ(OpenForAccess((m_dir / "missing").string(), AccessMode::ExistTest), -1);
    EXPECT_EQ(OpenForAccess(m_dir.string(), AccessMode::ExistTest), -1);
    EXPECT_EQ(OpenForAccess("", AccessMode::ExistTest), -1);
}

// Without a writer on the other end, opening a named pipe for reading would
// wait for ever; it is refused at once in every mode, and so is a device.
TEST_F(FileAccessTest, NamedPipesAndDevicesAreRefusedWithoutBlocking)
{
    const fs::path pipe = m_dir / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Linux lets a pipe be opened for reading and writing at once, without a writer, so in that
    // mode a failing open cannot be relied on for the refusal.
    for (AccessMode mode : { AccessMode::ExistTest, AccessMode::Read, AccessMode::ReadWrite })
        EXPECT_EQ(OpenForAccess(pipe.string(), mode), -1);
    EXPECT_EQ(OpenForAccess("/dev/zero", AccessMode::Read), -1);
    EXPECT_EQ(KindOfPath(pipe.string()), PathKind::NotAFile);
    EXPECT_EQ(KindOfPath(m_dir.string()), PathKind::NotAFile);
    EXPECT_EQ(KindOfPath(Make("a.bin", "abc")), PathKind::RegularFile);
    EXPECT_EQ(KindOfPath((m_dir / "missing").string()), PathKind::Missing);
    EXPECT_EQ(KindOfPath(""), PathKind::Missing);
}

TEST_F(FileAccessTest, AnOpenedFileReadsAndWritesBlockingAsUsual)
{
    const int16_t h = OpenForAccess(Make("a.bin", "abc"), AccessMode::ReadWrite);
    ASSERT_GE(h, 0);
    // Opening without blocking is the usual way not to wait on a pipe; the flag must not stay on
    // the handle that callers get.
    EXPECT_EQ(::fcntl(h, F_GETFL) & O_NONBLOCK, 0);
    CloseFile(h);
}

TEST_F(FileAccessTest, ReadAtEndLeavesBufferByte)
{
    const int16_t h = OpenForAccess(Make("a.bin", "\x11"), AccessMode::Read);
    ASSERT_GE(h, 0);
    unsigned char byte = 0;
    EXPECT_EQ(ReadBytes(h, &byte, 1), 1);
    EXPECT_EQ(byte, 0x11);
    // A value that is neither the byte just read nor zero, so a read at the end that stores
    // anything shows.
    byte = 0x77;
    EXPECT_EQ(ReadBytes(h, &byte, 1), 0);
    EXPECT_EQ(byte, 0x77);
    CloseFile(h);
}

TEST_F(FileAccessTest, ReadsMoveThePositionAndWritesLeaveIt)
{
    const std::string path = Make("a.bin", "0123456789");
    const int16_t h = OpenForAccess(path, AccessMode::ReadWrite);
    ASSERT_GE(h, 0);
    char got[2] = {};
    EXPECT_EQ(Seek(h, 2, SeekFromStart), 2);
    EXPECT_EQ(ReadBytes(h, got, 2), 2);
    EXPECT_EQ(std::string(got, 2), "23");
    // The position is 4 here, after seeking to 2 and reading 2 bytes. It must still be 4 after the
    // write, so the next read returns the new "xy" and moves it to 6.
    EXPECT_EQ(WriteAllAt(h, 4, Of("xy")), 2u);
    EXPECT_EQ(Seek(h, 0, SeekFromCurrent), 4);
    EXPECT_EQ(ReadBytes(h, got, 2), 2);
    EXPECT_EQ(std::string(got, 2), "xy");
    // Two bytes past the end of the ten: the file grows to 12 + 1 = 13, and the position stays at
    // 6.
    EXPECT_EQ(WriteAllAt(h, 12, Of("z")), 1u);
    EXPECT_EQ(Seek(h, 0, SeekFromCurrent), 6);
    CloseFile(h);
    EXPECT_EQ(FileLength(path), 13);
}

TEST_F(FileAccessTest, ReadWriteNeitherTruncatesNorCreates)
{
    const std::string path = Make("a.bin", "0123456789");
    CloseFile(OpenForAccess(path, AccessMode::ReadWrite));
    EXPECT_EQ(FileLength(path), 10);
    const std::string fresh = (m_dir / "new.bin").string();
    EXPECT_EQ(OpenForAccess(fresh, AccessMode::ReadWrite), -1);
    EXPECT_FALSE(fs::exists(fresh));
}

TEST_F(FileAccessTest, ReadAtReadsSpanWithoutMovingPosition)
{
    const int16_t h = OpenForAccess(Make("a.bin", "0123456789"), AccessMode::Read);
    char span[8] = {};
    // Eight bytes are asked for at offset 6 of 10, so only four are left to give. The ordinary
    // read below must still start at '0'.
    EXPECT_EQ(ReadAt(h, 6, span, 8), 4);
    EXPECT_EQ(std::string(span, 4), "6789");
    char first = 0;
    EXPECT_EQ(ReadBytes(h, &first, 1), 1);
    EXPECT_EQ(first, '0');
    CloseFile(h);
}

TEST_F(FileAccessTest, AttributesReadOnlyAndHidden)
{
    const std::string plain = Make("a.bin", "x");
    const std::string hidden = Make(".hidden", "x");
    const std::string readOnly = Make("ro.bin", "x");
    // Replaces the whole mode, which leaves no write bit for anyone.
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read);
    EXPECT_EQ(FileAttributes(plain), 0);
    EXPECT_EQ(FileAttributes(hidden), kAttributeHidden);
    EXPECT_EQ(FileAttributes(readOnly), kAttributeReadOnly);
    EXPECT_EQ(FileLength((m_dir / "missing").string()), -1);
}

TEST_F(FileAccessTest, WriteThroughReadOnlyHandleFails)
{
    const int16_t h = OpenForAccess(Make("a.bin", "abc"), AccessMode::Read);
    ASSERT_GE(h, 0);
    // Failure shows as a count of 0 bytes written, not as a negative number.
    EXPECT_EQ(WriteAllAt(h, 0, Of("z")), 0u);
    CloseFile(h);
}

} // namespace
} // namespace mosak
