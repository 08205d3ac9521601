/*
 * Checks reading files whole under a size limit, reading a span of gzip data, and replacing files
 * so that a failure leaves the old content whole. Reads answer with a state or an empty result,
 * replacements with a status that tests false and carries a reason. Replacement tests often count
 * the folder's entries besides comparing content, because a temporary left behind would show only
 * there. Some tests change the current folder, the umask or the file size limit of the whole
 * process, and put these back before checking results.
 */
#include "lib/core/FileBytes.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sys/resource.h>
#include <sys/stat.h>
#include <zlib.h>

namespace mosak {
namespace {

namespace fs = std::filesystem;

class FileBytesTest : public ::testing::Test {
protected:
    // The mode is set after writing, by chmod, because the umask would cut the mode of a new file
    // and a read-only one could not be opened for the write.
    std::string Make(const std::string& name, const std::string& text, mode_t mode = 0644)
    {
        const fs::path path = m_folder.Path() / name;
        std::ofstream(path, std::ios::binary) << text;
        ::chmod(path.c_str(), mode);
        return path.string();
    }
    // A file that cannot be opened also gives an empty string, so compare with text that is not
    // empty.
    static std::string Contents(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return { std::istreambuf_iterator<char>(in), {} };
    }
    static Bytes BytesOf(const std::string& text) { return { text.begin(), text.end() }; }
    // Counts entries of every kind, links, pipes and folders included, but does not look inside
    // subfolders.
    size_t FilesInFolder() const
    {
        return static_cast<size_t>(
            std::distance(fs::directory_iterator(m_folder.Path()), fs::directory_iterator()));
    }

    testing::TempFolder m_folder;
};

TEST_F(FileBytesTest, ReadsAWholeFileWithinTheLimit)
{
    const std::string path = Make("a.bin", "hello");
    // The limit is inclusive: five bytes pass with a limit of 5 and are too large for 4. An empty
    // file passes even with 0 and counts as loaded, not absent.
    const FileContents read = ReadFileBytes(path, 5);
    EXPECT_EQ(read.State, FileReadState::Loaded);
    EXPECT_EQ(read.Data, BytesOf("hello"));
    EXPECT_EQ(ReadFileBytes(path, 4).State, FileReadState::TooLarge);
    EXPECT_EQ(ReadFileBytes(Make("empty.bin", ""), 0).State, FileReadState::Loaded);
}

TEST_F(FileBytesTest, RefusesWhatIsNotAFileWithoutBlocking)
{
    const fs::path pipe = m_folder.Path() / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(ReadFileBytes(pipe.string(), 100).State, FileReadState::NotAFile);
    EXPECT_EQ(ReadFileBytes(m_folder.Path().string(), 100).State, FileReadState::NotAFile);
    EXPECT_EQ(ReadFileBytes((m_folder.Path() / "none").string(), 100).State, FileReadState::Absent);
    // The gzip reader needs the same refusal, since opening a pipe without a writer would make it
    // wait too.
    EXPECT_FALSE(ReadGzipSpan(pipe.string(), 0, 10, 100));
}

TEST_F(FileBytesTest, ReadsASpanOfTheUncompressedData)
{
    const std::string path = (m_folder.Path() / "state.gz").string();
    gzFile out = gzopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    const std::string data = "0123456789abcdef";
    gzwrite(out, data.data(), static_cast<unsigned>(data.size()));
    // Closing writes out the remaining data and the gzip trailer; before that the file is not
    // whole.
    gzclose(out);
    EXPECT_EQ(ReadGzipSpan(path, 10, 4, 100), BytesOf("abcd"));
    EXPECT_EQ(ReadGzipSpan(path, 14, 10, 100), BytesOf("ef")); // the data ends early
    // The last argument bounds all the uncompressed data, not the span: 16 bytes pass with 16,
    // while a limit of 15 refuses them below even though only 4 are wanted.
    EXPECT_EQ(ReadGzipSpan(path, 0, 16, 16), BytesOf(data));
    EXPECT_FALSE(ReadGzipSpan(path, 0, 4, 15)); // more data than the limit
    EXPECT_FALSE(ReadGzipSpan(path, -1, 4, 100));
    EXPECT_FALSE(ReadGzipSpan((m_folder.Path() / "none.gz").string(), 0, 4, 100));
}

// zlib hands over what it inflated before a stream breaks off, and the bytes
// of a file that is not compressed as they stand: neither is the data of a
// gzip file.
TEST_F(FileBytesTest, AGzipFileThatIsNotWholeReadsAsNothing)
{
    const std::string path = (m_folder.Path() / "state.gz").string();
    gzFile out = gzopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::string data;
    // Both factors are primes and k stays below 10007, so the 5000 numbers all differ and the data
    // does not shrink to almost nothing. At five digits or fewer each, they stay under 25000
    // bytes, far below the limit of 1 << 20, which therefore cannot cause the refusals below.
    for (int k = 0; k < 5000; ++k)
        data += std::to_string(k * 7919 % 10007);
    gzwrite(out, data.data(), static_cast<unsigned>(data.size()));
    gzclose(out);
    std::ifstream in(path, std::ios::binary);
    const std::string packed { std::istreambuf_iterator<char>(in), {} };
    // The undamaged file must read first, or the refusals below would prove nothing.
    ASSERT_EQ(ReadGzipSpan(path, 0, 8, 1 << 20), BytesOf(data.substr(0, 8)));

    std::string badCheck = packed;
    badCheck[badCheck.size() - 8] ^= 1; // the CRC of the data, at the end
    const struct {
        const char* Name;
        std::string Contents;
    } cases[] = {
        { "empty.gz", "" },
        { "plain.gz", "plain bytes, not compressed" },
        { "half.gz", packed.substr(0, packed.size() / 2) },
        { "trailer.gz", packed.substr(0, packed.size() - 4) }, // the length is missing
        { "check.gz", badCheck },
    };
    // The span is only the first 8 bytes, and in trailer.gz and check.gz the damage comes after
    // all the compressed data. Refusing them takes reading on to the end of the stream, not
    // stopping once the span is filled.
    for (const auto& c : cases)
        EXPECT_FALSE(ReadGzipSpan(Make(c.Name, c.Contents), 0, 8, 1 << 20)) << c.Name;
}

TEST_F(FileBytesTest, ReplacesAFileKeepingItsPermissions)
{
    const std::string path = Make("set.palette", "old", 0640);
    ASSERT_TRUE(ReplaceFileBytes(path, BytesOf("new content")));
    EXPECT_EQ(Contents(path), "new content");
    struct stat info { };
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // st_mode also holds the file type, so it is masked down to the permission bits.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(FilesInFolder(), 1u); // no temporary left

    const std::string fresh = (m_folder.Path() / "fresh.bin").string();
    ASSERT_TRUE(ReplaceFileBytes(fresh, BytesOf("x")));
    EXPECT_EQ(Contents(fresh), "x");
}

TEST_F(FileBytesTest, AReadOnlyFileIsNotReplaced)
{
    const std::string path = Make("ro.bin", "keep", 0444);
    // Putting another file at a name needs write permission on the folder, not on the old file, so
    // the system would not object by itself; the file's own mode has to be looked at.
    const WriteStatus status = ReplaceFileBytes(path, BytesOf("lost"));
    EXPECT_FALSE(status);
    EXPECT_EQ(status.Reason, "The file is read-only.");
    EXPECT_EQ(Contents(path), "keep");
    EXPECT_FALSE(ReplaceFileBytes(m_folder.Path().string(), BytesOf("x")));
    EXPECT_FALSE(ReplaceFileBytes((m_folder.Path() / "no" / "folder.bin").string(), BytesOf("x")));
}

// An empty name names no file: nothing is written, and no temporary of the
// current folder is taken for one of its own and removed.
TEST_F(FileBytesTest, AnEmptyNameIsRefusedAndTouchesNothing)
{
    // A temporary is named after its target plus a dot and six characters. With an empty target,
    // ".abc123" fits that pattern exactly.
    const std::string stale = Make(".abc123", "someone's file");
    // Older than any temporary the sweep keeps.
    const timespec old[2] = { { 1, 0 }, { 1, 0 } };
    ASSERT_EQ(::utimensat(AT_FDCWD, stale.c_str(), old, 0), 0);
    const fs::path before = fs::current_path();
    // Relative names now resolve in the test folder, so a sweep for an empty name would come upon
    // the stale file. The old folder is restored before any check can end the test.
    fs::current_path(m_folder.Path());
    const WriteStatus plain = ReplaceFileBytes("", BytesOf("x"));
    const WriteStatus own = ReplaceOwnFileBytes("", BytesOf("x"));
    // A path that ends in a slash has no last name either, and is refused for the same reason
    // although the folder exists.
    const WriteStatus folder = ReplaceFileBytes(m_folder.Path().string() + "/", BytesOf("x"));
    fs::current_path(before);
    for (const WriteStatus& status : { plain, own, folder }) {
        EXPECT_FALSE(status);
        EXPECT_EQ(status.Reason, "No file name was given.");
    }
    EXPECT_EQ(Contents(stale), "someone's file");
    EXPECT_EQ(FilesInFolder(), 1u);
}

TEST_F(FileBytesTest, ALinkIsFollowedToTheFileItNames)
{
    const std::string real = Make("real.bin", "old");
    const fs::path link = m_folder.Path() / "link.bin";
    fs::create_symlink(real, link);
    ASSERT_TRUE(ReplaceFileBytes(link.string(), BytesOf("new")));
    // Moving the new file onto the link's own name would have turned the link into a regular file
    // and left real.bin old.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Contents(real), "new");
}

// The program's own files: a link at the name, whatever it leads to, is
// replaced by the file, and what it led to stays as it was.
TEST_F(FileBytesTest, AnOwnFileReplacesALinkAtItsNameNeverWhatItNames)
{
    const std::string victim = Make("victim.bin", "someone else's", 0644);
    fs::create_directory(m_folder.Path() / "folder");
    const std::pair<const char*, fs::path> targets[] = {
        { "a file", victim },
        { "a read-only file", Make("kept.bin", "read-only", 0444) },
        { "nothing", m_folder.Path() / "none" },
        { "a folder", m_folder.Path() / "folder" },
    };
    for (const auto& [what, target] : targets) {
        const fs::path link = m_folder.Path() / "own.reg";
        // From the second round on, the file written in the round before is still at this name,
        // and create_symlink fails on a name that is taken.
        fs::remove(link);
        fs::create_symlink(target, link);
        const WriteStatus status = ReplaceOwnFileBytes(link.string(), BytesOf("own text"));
        EXPECT_TRUE(status) << what << ": " << status.Reason;
        // symlink_status looks at the name itself. A plain status would follow a link that was
        // still there and report its target as a regular file.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(link))) << what;
        EXPECT_EQ(Contents(link.string()), "own text") << what;
    }
    EXPECT_EQ(Contents(victim), "someone else's");
    EXPECT_EQ(Contents((m_folder.Path() / "kept.bin").string()), "read-only");
    // Writing through the dangling link would have created this file.
    EXPECT_FALSE(fs::exists(m_folder.Path() / "none"));
    EXPECT_TRUE(fs::is_empty(m_folder.Path() / "folder"));
    // A file of our own takes the umask's permissions, not the victim's.
    struct stat info { };
    ASSERT_EQ(::stat((m_folder.Path() / "own.reg").c_str(), &info), 0);
    // The umask can only be read by setting it, so it is set to 0 and put back at once. With a
    // mask of 022 the expected mode is 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(info.st_mode & 07777, 0666u & ~mask);
}

TEST_F(FileBytesTest, AnOwnFileKeepsTheOtherRulesOfAReplacement)
{
    const std::string own = Make("own.reg", "old", 0600);
    ASSERT_TRUE(ReplaceOwnFileBytes(own, BytesOf("new")));
    EXPECT_EQ(Contents(own), "new");
    struct stat info { };
    ASSERT_EQ(::stat(own.c_str(), &info), 0);
    // With a regular file at the name, its mode carries over; the umask decides only when there is
    // none to keep.
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    const std::string kept = Make("kept.reg", "keep", 0444);
    EXPECT_EQ(ReplaceOwnFileBytes(kept, BytesOf("lost")).Reason, "The file is read-only.");
    EXPECT_EQ(Contents(kept), "keep");
    EXPECT_EQ(
        ReplaceOwnFileBytes(m_folder.Path().string(), BytesOf("x")).Reason, "It is not a file.");
    const fs::path pipe = m_folder.Path() / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(ReplaceOwnFileBytes(pipe.string(), BytesOf("x")).Reason, "It is not a file.");
    // The three are own.reg, kept.reg and the pipe, so neither the replacement nor the refusals
    // left a temporary.
    EXPECT_EQ(FilesInFolder(), 3u);
}

// A disk that fills up mid-write, made with the file size limit: the old file
// stays whole and the temporary goes.
TEST_F(FileBytesTest, AWriteThatFailsHalfwayLeavesTheOldFile)
{
    const std::string path = Make("big.bin", "the good old file");
    // By default this signal ends the process when a write passes the limit; ignored, it lets the
    // write fail with an error instead.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit before {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit small = before;
    // Only the soft limit is lowered, because an ordinary process may raise that again but not the
    // hard one. Of the 5000 bytes, 1000 fit before writing fails.
    small.rlim_cur = 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const WriteStatus status = ReplaceFileBytes(path, Bytes(5000, 'z'));
    ::setrlimit(RLIMIT_FSIZE, &before);
    EXPECT_FALSE(status);
    EXPECT_NE(status.Reason.find("Writing failed"), std::string::npos) << status.Reason;
    EXPECT_EQ(Contents(path), "the good old file");
    EXPECT_EQ(FilesInFolder(), 1u);
}

TEST_F(FileBytesTest, ContentMadeWhileWrittenReplacesTheFileOnlyWhenWhole)
{
    const std::string path = Make("sheet.bin", "the good old file");
    // Each piece goes on only if the sink took the one before. The empty piece in the middle must
    // count as taken, or "in pieces" would never be written.
    const ContentMaker pieces = [](const ByteSink& sink) {
        return sink(BytesOf("made ")) && sink(BytesOf("")) && sink(BytesOf("in pieces"));
    };
    ASSERT_TRUE(ReplaceFileFrom(path, pieces));
    EXPECT_EQ(Contents(path), "made in pieces");
    EXPECT_EQ(FilesInFolder(), 1u);

    // A maker that gives up, after writing or before, leaves the file as it was.
    const ContentMaker givesUp
        = [](const ByteSink& sink) { return sink(BytesOf("half")) && false; };
    // The sink accepted "half" here, so the maker's false result alone has to discard the
    // temporary.
    const WriteStatus failed = ReplaceFileFrom(path, givesUp);
    EXPECT_FALSE(failed);
    EXPECT_FALSE(failed.Reason.empty());
    EXPECT_EQ(Contents(path), "made in pieces");
    EXPECT_EQ(FilesInFolder(), 1u);

    // A failed write stops the maker: the sink refuses every later piece.
    int refused = 0;
    // Ignores the refusals and still returns true, so the failure has to be remembered by the
    // replacement and cannot be learned from the maker.
    const ContentMaker keepsOn = [&](const ByteSink& sink) {
        for (int i = 0; i < 3; ++i)
            refused += sink(BytesOf("piece")) ? 0 : 1;
        return true;
    };
    // The last argument is asked about a step and answers true to make it fail; here that is
    // writing alone.
    const WriteStatus faulted = ReplaceFileFrom(
        path, keepsOn, [](ReplaceStep step) { return step == ReplaceStep::Write; });
    EXPECT_FALSE(faulted);
    EXPECT_NE(faulted.Reason.find("Writing failed"), std::string::npos) << faulted.Reason;
    EXPECT_EQ(refused, 3);
    EXPECT_EQ(Contents(path), "made in pieces");
    EXPECT_EQ(FilesInFolder(), 1u);
}

TEST(FileBytes, TemporariesAreNamedAfterTheirTarget)
{
    // The paths are not created here, so the names alone must decide. After the full target come a
    // dot and six characters: "Ab12Cd" fits, "Ab12C" is one short, and an X in place of the dot
    // does not count.
    EXPECT_TRUE(IsTemporaryOf("/a/set.palette", "/a/set.palette.Ab12Cd"));
    EXPECT_FALSE(IsTemporaryOf("/a/set.palette", "/a/set.palette"));
    EXPECT_FALSE(IsTemporaryOf("/a/set.palette", "/a/set.palette.Ab12C"));
    EXPECT_FALSE(IsTemporaryOf("/a/set.palette", "/a/set.paletteXAb12Cd"));
    EXPECT_FALSE(IsTemporaryOf("/a/set.palette", "/a/other.palette.Ab12Cd"));
}

} // namespace
} // namespace mosak
