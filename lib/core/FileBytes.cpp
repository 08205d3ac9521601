#include "lib/core/FileBytes.h"

#include "lib/core/FileAccess.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <zlib.h>

namespace mosak {
namespace {

namespace fs = std::filesystem;

constexpr const char* kTemporarySuffix = ".XXXXXX";

// A replacement takes milliseconds; a temporary whose time is this far from
// now, either way (the clock may have been set back), belongs to no write in
// progress.
constexpr time_t kStaleTemporarySeconds = 30;

std::string Because(const char* what, int error)
{
    return std::string(what) + ": " + std::strerror(error) + ".";
}

// The permissions a new file of ours gets: what the user's umask allows.
mode_t NewFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Bytes already in memory, handed over in two halves: a fault of the Write
// step then strikes with half of the file written.
ContentMaker InTwoHalves(ByteView bytes)
{
    return [bytes](const ByteSink& sink) {
        const size_t half = bytes.size() / 2;
        return sink(bytes.first(half)) && sink(bytes.subspan(half));
    };
}

// Replaces the file at target. With replaceLink a link there is renamed over
// like a missing file, and what it leads to is never looked at; without it,
// target is where a link led.
WriteStatus Replace(
    const fs::path& target, const ContentMaker& make, const ReplaceFault& fault, bool replaceLink)
{
    const auto fails = [&fault](ReplaceStep step) { return fault && fault(step); };
    // An empty name, or one that ends in a folder, names no file; the sweep
    // of stale temporaries below would otherwise look for them in the
    // current folder.
    if (target.empty() || !target.has_filename())
        return { false, "No file name was given." };
    mode_t mode = NewFileMode();
    struct stat info { };
    const int found = replaceLink ? ::lstat(target.c_str(), &info) : ::stat(target.c_str(), &info);
    if (found == 0 && !(replaceLink && S_ISLNK(info.st_mode))) {
        if (!S_ISREG(info.st_mode))
            return { false, "It is not a file." };
        if ((info.st_mode & S_IWUSR) == 0 || ::access(target.c_str(), W_OK) != 0)
            return { false, "The file is read-only." };
        mode = info.st_mode & 07777;
    }
    // What interrupted replacements of this file left behind. A second running
    // copy is not expected, but should one write the same file, its young
    // temporary stays; and even removing a live one would only make that
    // write fail cleanly (its rename finds nothing).
    RemoveStaleTemporaries(target.parent_path().empty() ? "." : target.parent_path().string(),
        target.filename().string() + ".", kStaleTemporarySeconds);
    std::string temporary = target.string() + kTemporarySuffix;
    const int fd = fails(ReplaceStep::Create) ? -1 : ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return { false, Because("No file could be made in its folder", errno) };
    WriteStatus status { true, {} };
    int64_t written = 0;
    bool firstPiece = true;
    bool sinkFailed = false;
    int sinkError = 0;
    const ByteSink sink = [&](ByteView piece) {
        if (sinkFailed)
            return false;
        sinkFailed = WriteAllAt(fd, written, piece) < piece.size();
        written += static_cast<int64_t>(piece.size());
        if (!sinkFailed && std::exchange(firstPiece, false))
            sinkFailed = fails(ReplaceStep::Write);
        sinkError = errno;
        return !sinkFailed;
    };
    const bool made = make(sink);
    if (sinkFailed)
        status = { false, Because("Writing failed", sinkError) };
    else if (::fchmod(fd, mode) != 0 || fails(ReplaceStep::Sync) || ::fsync(fd) != 0)
        status = { false, Because("Writing failed", errno) };
    else if (!made)
        status = { false, "The content of the file could not be made." };
    if (::close(fd) != 0 && status.Ok)
        status = { false, Because("Writing failed", errno) };
    if (status.Ok
        && (fails(ReplaceStep::Rename) || ::rename(temporary.c_str(), target.c_str()) != 0))
        status = { false, Because("The file could not be replaced", errno) };
    if (!status.Ok)
        ::unlink(temporary.c_str());
    return status;
}

} // namespace

FileContents ReadFileBytes(const std::string& path, size_t limit)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return { FileReadState::Absent, {} };
        return { KindOfPath(path) == PathKind::NotAFile ? FileReadState::NotAFile
                                                        : FileReadState::Unreadable,
            {} };
    }
    FileContents contents { FileReadState::Unreadable, {} };
    struct stat info { };
    if (::fstat(fd, &info) != 0) {
        ::close(fd);
        return contents;
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return { FileReadState::NotAFile, {} };
    }
    if (static_cast<uintmax_t>(info.st_size) > limit) {
        ::close(fd);
        return { FileReadState::TooLarge, {} };
    }
    // The size is only a hint: the file may change while it is read, and it
    // never yields more than the limit.
    Bytes data(static_cast<size_t>(info.st_size));
    size_t done = 0;
    // Once the buffer is full, what more the file holds is read into a small
    // probe first: a file that ends where its size said is not copied into a
    // larger buffer only to learn that it ended.
    uint8_t probe[4096];
    for (;;) {
        const bool full = done == data.size();
        if (full && done >= limit)
            break;
        uint8_t* into = full ? probe : data.data() + done;
        const size_t room = full ? std::min(sizeof probe, limit - done) : data.size() - done;
        const ssize_t got = ::read(fd, into, room);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            ::close(fd);
            return contents;
        }
        if (got == 0)
            break;
        if (full)
            data.insert(data.end(), probe, probe + got);
        done += static_cast<size_t>(got);
    }
    ::close(fd);
    data.resize(done);
    return { FileReadState::Loaded, std::move(data) };
}

FileParts::FileParts(const std::string& path, size_t limit)
{
    m_fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0) {
        m_state = errno == ENOENT || errno == ENOTDIR ? FileReadState::Absent
            : KindOfPath(path) == PathKind::NotAFile  ? FileReadState::NotAFile
                                                      : FileReadState::Unreadable;
        return;
    }
    struct stat info { };
    if (::fstat(m_fd, &info) != 0)
        m_state = FileReadState::Unreadable;
    else if (!S_ISREG(info.st_mode))
        m_state = FileReadState::NotAFile;
    else if (static_cast<uintmax_t>(info.st_size) > limit)
        m_state = FileReadState::TooLarge;
    else
        m_state = FileReadState::Loaded;
    m_size = info.st_size;
    if (m_state != FileReadState::Loaded) {
        ::close(m_fd);
        m_fd = -1;
    }
}

FileParts::~FileParts()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::optional<Bytes> FileParts::Read(int64_t offset, size_t length) const
{
    if (m_fd < 0 || offset < 0)
        return std::nullopt;
    Bytes bytes(length);
    size_t done = 0;
    while (done < length) {
        const ssize_t got = ::pread(m_fd, bytes.data() + done, length - done,
            static_cast<off_t>(offset + static_cast<int64_t>(done)));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        done += static_cast<size_t>(got);
    }
    bytes.resize(done);
    return bytes;
}

namespace {

// Reads into buffer until it is full or the data ends; false when zlib
// reports an error.
bool ReadGzipInto(gzFile file, uint8_t* buffer, size_t length, size_t& done)
{
    done = 0;
    while (done < length) {
        const unsigned chunk = static_cast<unsigned>(std::min<size_t>(length - done, 1u << 30));
        const int got = gzread(file, buffer + done, chunk);
        if (got < 0)
            return false;
        if (got == 0)
            break;
        done += static_cast<size_t>(got);
    }
    return true;
}

// Reads the rest of the stream, at most limit bytes of it, and tells whether
// it ended there, whole: a stream cut off reads to its end and then reports
// an unexpected end, and a damaged one fails its check value.
bool GzipEndsSoundWithin(gzFile file, size_t limit)
{
    Bytes scratch(64 * 1024);
    size_t left = limit;
    for (;;) {
        size_t done = 0;
        if (!ReadGzipInto(file, scratch.data(), scratch.size(), done))
            return false;
        if (done == 0)
            break;
        if (done > left)
            return false;
        left -= done;
    }
    int error = Z_OK;
    gzerror(file, &error);
    return error == Z_OK && gzdirect(file) == 0;
}

} // namespace

std::optional<Bytes> ReadGzipSpan(
    const std::string& path, int64_t offset, size_t length, size_t dataLimit)
{
    // gzopen would wait on a named pipe like any open.
    if (offset < 0 || KindOfPath(path) != PathKind::RegularFile)
        return std::nullopt;
    gzFile file = gzopen(path.c_str(), "rb");
    if (!file)
        return std::nullopt;
    std::optional<Bytes> result;
    if (static_cast<uint64_t>(offset) <= dataLimit
        && gzseek(file, static_cast<z_off_t>(offset), SEEK_SET) == static_cast<z_off_t>(offset)) {
        Bytes data(std::min<size_t>(length, dataLimit - static_cast<size_t>(offset)));
        size_t done = 0;
        if (ReadGzipInto(file, data.data(), data.size(), done)
            && GzipEndsSoundWithin(file, dataLimit - static_cast<size_t>(offset) - done)) {
            data.resize(done);
            result = std::move(data);
        }
    }
    gzclose(file);
    return result;
}

WriteStatus ReplaceFileFrom(
    const std::string& path, const ContentMaker& make, const ReplaceFault& fault)
{
    std::error_code error;
    fs::path target(path);
    if (fs::is_symlink(target, error)) {
        const fs::path resolved = fs::weakly_canonical(target, error);
        if (error)
            return { false, Because("The link could not be followed", error.value()) };
        target = resolved;
    }
    return Replace(target, make, fault, false);
}

WriteStatus ReplaceFileBytes(const std::string& path, ByteView bytes, const ReplaceFault& fault)
{
    return ReplaceFileFrom(path, InTwoHalves(bytes), fault);
}

WriteStatus ReplaceOwnFileBytes(const std::string& path, ByteView bytes, const ReplaceFault& fault)
{
    return Replace(path, InTwoHalves(bytes), fault, true);
}

UserMessage SaveFailedMessage(const std::string& path, const std::string& reason)
{
    return { "The file " + path + " could not be saved.\r\r" + reason, kMbExclamation,
        "Error while saving" };
}

bool IsTemporaryOf(const std::string& path, const std::string& candidate)
{
    return IsTemporaryName(path + ".", candidate);
}

bool IsTemporaryName(const std::string& prefix, const std::string& name)
{
    return name.size() == prefix.size() + 6 && name.starts_with(prefix)
        && std::all_of(
            name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(), [](char c) {
                return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
            });
}

void RemoveStaleTemporaries(const std::string& folder, const std::string& prefix, time_t maxAge)
{
    const time_t now = ::time(nullptr);
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const fs::path& candidate = entry->path();
        struct stat info { };
        if (!IsTemporaryName(prefix, candidate.filename().string())
            || ::lstat(candidate.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        const time_t age = now - info.st_mtime;
        if (age > maxAge || age < -maxAge)
            ::unlink(candidate.c_str());
    }
}

} // namespace mosak
