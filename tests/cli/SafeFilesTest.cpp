/*
 * Checks how files are opened for work and how output files are replaced. Opening must give a
 * handle on a regular file or a refusal that names the path, and later writes follow that handle,
 * not the name. WriteOutputFile must leave either the whole new content or the old file, with no
 * temporary of its own beside it. The tests work on real files in a folder of their own and look
 * at contents, permissions and names afterwards.
 */
#include "cli/SafeFiles.h"
#include "tests/cli/CliTestSupport.h"

#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace mosak::cli {
namespace {

using namespace mosak::cli::testing;

class CliSafeFiles : public TempFolder {
protected:
    std::set<std::string> Names() const
    {
        // A set, because the order in which a folder is listed is not defined. Two results can
        // then be compared directly, and a leftover temporary shows up as an extra name.
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_dir))
            names.insert(entry.path().filename().string());
        return names;
    }
};

TEST_F(CliSafeFiles, OnlyRegularFilesOpen)
{
    const std::string fifo = Path("pipe").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(Path("folder"));
    const struct {
        std::string Path;
        const char* Says;
    } cases[] = {
        { fifo, "is a named pipe, not a regular file" },
        { Path("folder").string(), "is a folder, not a regular file" },
        { "/dev/null", "is a device, not a regular file" },
        { Path("missing").string(), "could not open" },
    };
    for (const auto& c : cases) {
        // Both uses must refuse alike, and a refusal must leave the handle empty, with a negative
        // descriptor.
        for (const FileUse use : { FileUse::Read, FileUse::ReadWrite }) {
            FileHandle file;
            const auto refusal = OpenRegularFile(c.Path, use, file);
            ASSERT_TRUE(refusal.has_value()) << c.Path;
            EXPECT_NE(refusal->find(c.Path), std::string::npos) << *refusal;
            EXPECT_NE(refusal->find(c.Says), std::string::npos) << *refusal;
            EXPECT_LT(file.Descriptor(), 0);
        }
    }
}

TEST_F(CliSafeFiles, APipeReachingTheOpenDoesNotBlockIt)
{
    // What a path swapped after the look at it gives: opening a pipe that no
    // one writes would wait for ever. The alarm ends the test if it does.
    const std::string fifo = Path("pipe").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ::alarm(20);
    // On Linux only the Read pass could hang, since a pipe opened for both reading and writing
    // does not wait for another end.
    for (const FileUse use : { FileUse::Read, FileUse::ReadWrite }) {
        FileHandle file;
        const auto refusal = OpenWithoutBlocking(fifo, use, file);
        ASSERT_TRUE(refusal.has_value());
        EXPECT_NE(refusal->find("not a regular file"), std::string::npos) << *refusal;
        EXPECT_LT(file.Descriptor(), 0);
    }
    ::alarm(0);
}

TEST_F(CliSafeFiles, AnOpenedFileBlocksAsUsualAndKnowsItsSize)
{
    const fs::path path = Path("rom.bin");
    WriteFile(path, RandomBytes(300, 41));
    FileHandle file;
    ASSERT_FALSE(OpenRegularFile(path.string(), FileUse::ReadWrite, file).has_value());
    ASSERT_GE(file.Descriptor(), 0);
    EXPECT_EQ(file.Handle(), file.Descriptor());
    // Equals O_RDWR only if the file is open for both reading and writing and O_NONBLOCK is clear;
    // the mask hides the other flags.
    EXPECT_EQ(::fcntl(file.Descriptor(), F_GETFL) & (O_NONBLOCK | O_ACCMODE), O_RDWR);
    EXPECT_EQ(file.Size(), 300);
    EXPECT_TRUE(file.Close());
    EXPECT_LT(file.Descriptor(), 0);
    EXPECT_EQ(file.Size(), -1);
}

TEST_F(CliSafeFiles, AFileItsOwnerMayNotWriteIsReadOnlyOnTheOpenedFile)
{
    // Root may open such a file for writing: the opened file's own flag decides.
    const fs::path path = Path("rom.bin");
    WriteFile(path, RandomBytes(16, 42));
    // The group's write bit must not count, as the owner's is missing. For a user other than root
    // the open for writing fails by itself, and the message has to be the same.
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_write);
    FileHandle file;
    const auto refusal = OpenRegularFile(path.string(), FileUse::ReadWrite, file);
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(*refusal, path.string() + " is read-only");
    EXPECT_LT(file.Descriptor(), 0);
    // A refused handle can be used again, and reading is still allowed.
    EXPECT_FALSE(OpenRegularFile(path.string(), FileUse::Read, file).has_value());
}

TEST_F(CliSafeFiles, WritesGoToTheFileThatWasOpened)
{
    const fs::path path = Path("rom.bin");
    const Bytes original = RandomBytes(64, 43);
    WriteFile(path, original);
    // A second name for the same file, so that its content can still be read once another file has
    // taken over path.
    fs::create_hard_link(path, Path("opened.bin"));
    FileHandle file;
    ASSERT_FALSE(OpenRegularFile(path.string(), FileUse::ReadWrite, file).has_value());
    // Another file takes the name, read-only as the user wants it kept.
    WriteFile(Path("other.bin"), original);
    fs::permissions(Path("other.bin"), fs::perms::owner_read);
    fs::rename(Path("other.bin"), path);
    // The descriptor still belongs to the first file, so bytes 10 and 11 change there and the file
    // now at path keeps its content.
    ASSERT_EQ(::pwrite(file.Descriptor(), "\x01\x02", 2, 10), 2);
    ASSERT_TRUE(file.Close());
    EXPECT_EQ(FirstDifference(ReadFile(path), original), "");
    Bytes expected = original;
    expected[10] = 1;
    expected[11] = 2;
    EXPECT_EQ(FirstDifference(ReadFile(Path("opened.bin")), expected), "");
}

Bytes Text(const char* text)
{
    return Bytes(text, text + std::strlen(text));
}

TEST_F(CliSafeFiles, ReplacingWritesTheWholeFileOrLeavesTheOldOne)
{
    const fs::path path = Path("out.txt");
    WriteFile(path, { 'o', 'l', 'd' });
    const auto namesBefore = Names();
    // Each step failing as a full disk or a lost device makes it fail; a
    // failed write stops after half of the bytes.
    for (const ReplaceStep step :
        { ReplaceStep::Create, ReplaceStep::Write, ReplaceStep::Sync, ReplaceStep::Rename }) {
        // The callback is given the step and returns true to make it fail, so each pass breaks
        // exactly one step.
        const auto failed = WriteOutputFile(
            path.string(), Text("new text"), [step](ReplaceStep at) { return at == step; });
        ASSERT_TRUE(failed.has_value());
        EXPECT_EQ(failed->rfind("could not write " + path.string() + ": ", 0), 0u) << *failed;
        EXPECT_EQ(ReadText(path), "old");
        EXPECT_EQ(Names(), namesBefore) << "a temporary file was left behind";
    }

    EXPECT_FALSE(WriteOutputFile(path.string(), Text("new text")).has_value());
    EXPECT_EQ(ReadText(path), "new text");
    EXPECT_EQ(Names(), namesBefore);
}

TEST_F(CliSafeFiles, ReplacingKeepsLinksAndGivesNewFilesTheUsualPermissions)
{
    const fs::path real = Path("real.txt");
    WriteFile(real, { 'o', 'l', 'd' });
    fs::create_symlink(real, Path("link.txt"));
    // A rename onto the link's own path would replace the link with a regular file; the new
    // content has to reach the file it points to.
    ASSERT_FALSE(WriteOutputFile(Path("link.txt").string(), Text("new")).has_value());
    EXPECT_TRUE(fs::is_symlink(Path("link.txt")));
    EXPECT_EQ(ReadText(real), "new");

    // The mask belongs to the whole process, so it is put back before an assertion can leave the
    // test. With 022 a new file usually gets 0666 less 022, which is 0644.
    const mode_t mask = ::umask(022);
    const auto made = WriteOutputFile(Path("made.txt").string(), Text("new"));
    ::umask(mask);
    ASSERT_FALSE(made.has_value()) << *made;
    EXPECT_EQ(fs::status(Path("made.txt")).permissions(),
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read
            | fs::perms::others_read);
}

TEST_F(CliSafeFiles, ReplacingRefusesWhatIsNoFileToWrite)
{
    const std::string fifo = Path("pipe").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(Path("folder"));
    const fs::path readOnly = Path("kept.txt");
    WriteFile(readOnly, { 'k', 'e', 'p', 't' });
    // Renaming over a file needs write permission on the folder, not on the file, so a read-only
    // target would be replaced unless its own permissions are looked at.
    fs::permissions(readOnly, fs::perms::owner_read);
    const struct {
        std::string Path;
        std::string Says;
    } cases[] = {
        { fifo, "is a named pipe, not a regular file" },
        { Path("folder").string(), "is a folder, not a regular file" },
        { Path("folder").string() + "/", "is a folder, not a regular file" },
        { Path("new-folder/").string(), "names a folder, not a file" },
        { Path("missing/out.txt").string(), "could not write " + Path("missing/out.txt").string() },
        { readOnly.string(), readOnly.string() + " is read-only" },
        { "", "no output file was named" },
    };
    for (const auto& c : cases) {
        const auto refusal = WriteOutputFile(c.Path, Text("new"));
        ASSERT_TRUE(refusal.has_value()) << c.Path;
        EXPECT_NE(refusal->find(c.Says), std::string::npos) << *refusal;
    }
    // The pipe must still be a pipe, not a regular file renamed over it.
    struct stat info { };
    ASSERT_EQ(::stat(fifo.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_EQ(ReadText(readOnly), "kept");
    // Neither "new-folder" nor "missing" was made, and no temporary stayed.
    EXPECT_EQ(Names(), (std::set<std::string> { "folder", "kept.txt", "pipe" }));
}

// What a write killed before its rename leaves: a temporary of lib's naming
// beside the target, which the next write of the same file removes once it is
// too old to belong to a write in progress. Other files of the folder stay.
TEST_F(CliSafeFiles, ATemporaryThatAKilledWriteLeftIsRemovedByTheNextWrite)
{
    const fs::path path = Path("out.txt");
    const fs::path stale = Path("out.txt.Ab12Cd");
    const fs::path young = Path("out.txt.Xy34Zw");
    const fs::path other = Path("other.txt.Ab12Cd");
    for (const fs::path& left : { stale, young, other })
        WriteFile(left, { 'h', 'a', 'l', 'f' });
    // stale has the target's name and is old, young has that name but is new, and other is old but
    // belongs to another target. Only stale may go, so neither name nor age alone is enough.
    for (const fs::path& old : { stale, other })
        fs::last_write_time(old, fs::file_time_type::clock::now() - std::chrono::hours(1));
    ASSERT_FALSE(WriteOutputFile(path.string(), Text("new")).has_value());
    EXPECT_EQ(ReadText(path), "new");
    EXPECT_EQ(Names(), (std::set<std::string> { "other.txt.Ab12Cd", "out.txt", "out.txt.Xy34Zw" }));
}

} // namespace
} // namespace mosak::cli
