#include "cli/SafeFiles.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace mosak::cli {

// The source is left at -1, so just one of the two handles closes the descriptor.
FileHandle::FileHandle(FileHandle&& other) noexcept
    : m_descriptor(std::exchange(other.m_descriptor, -1))
{
}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept
{
    // Without this test a self-move would close the handle's own descriptor and keep -1.
    if (this != &other) {
        Close();
        m_descriptor = std::exchange(other.m_descriptor, -1);
    }
    return *this;
}

FileHandle::~FileHandle()
{
    Close();
}

int64_t FileHandle::Size() const
{
    struct stat info { };
    if (m_descriptor < 0 || ::fstat(m_descriptor, &info) != 0)
        return -1;
    return static_cast<int64_t>(info.st_size);
}

// Only the first call can report an error: the member becomes -1 before close runs, and later
// calls, the destructor's included, find nothing to do and return true.
bool FileHandle::Close()
{
    if (m_descriptor < 0)
        return true;
    // Linux releases the descriptor even when close fails, EINTR included:
    // closing again could close a descriptor opened meanwhile.
    return ::close(std::exchange(m_descriptor, -1)) == 0;
}

namespace {

std::string Reason(int error)
{
    return std::strerror(error);
}

std::string NotRegular(const std::string& path, mode_t mode)
{
    const char* kind = S_ISDIR(mode)     ? "a folder"
        : S_ISFIFO(mode)                 ? "a named pipe"
        : S_ISCHR(mode) || S_ISBLK(mode) ? "a device"
        : S_ISSOCK(mode)                 ? "a socket"
                                         : "something else";
    return path + " is " + kind + ", not a regular file";
}

std::string ReadOnly(const std::string& path)
{
    return path + " is read-only";
}

// The file's own flag counts, not only what the system allows: root may
// write a file whose owner may not, and such a file is meant to stay as it is.
bool OwnerMayWrite(const struct stat& info)
{
    return (info.st_mode & S_IWUSR) != 0;
}

} // namespace

std::optional<std::string> OpenRegularFile(const std::string& path, FileUse use, FileHandle& file)
{
    struct stat info { };
    // stat follows symbolic links, so a link to a regular file passes.
    if (::stat(path.c_str(), &info) != 0)
        return "could not open " + path + ": " + Reason(errno);
    if (!S_ISREG(info.st_mode))
        return NotRegular(path, info.st_mode);
    return OpenWithoutBlocking(path, use, file);
}

std::optional<std::string> OpenWithoutBlocking(
    const std::string& path, FileUse use, FileHandle& file)
{
    const int access = use == FileUse::Read ? O_RDONLY : O_RDWR;
    int descriptor;
    do {
        // O_NOCTTY keeps a terminal swapped in at this path from becoming the controlling one, and
        // O_CLOEXEC keeps the descriptor out of programs started later.
        descriptor = ::open(path.c_str(), access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) {
        // Saved at once, because building the message could change errno.
        const int error = errno;
        if (use == FileUse::ReadWrite && (error == EACCES || error == EROFS))
            return ReadOnly(path);
        return "could not open " + path + ": " + Reason(error);
    }
    // From here every early return closes the descriptor, and the caller's handle changes only on
    // success.
    FileHandle opened(descriptor);
    struct stat info { };
    if (::fstat(descriptor, &info) != 0)
        return "could not open " + path + ": " + Reason(errno);
    if (!S_ISREG(info.st_mode))
        return NotRegular(path, info.st_mode);
    if (use == FileUse::ReadWrite && !OwnerMayWrite(info))
        return ReadOnly(path);
    // O_NONBLOCK was needed for the open alone. It is cleared and the other flags are kept.
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags < 0 || ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0)
        return "could not open " + path + ": " + Reason(errno);
    // FileHandle::Handle narrows to 16 bits: 32767 still fits, but 32768 would turn negative.
    if (descriptor > INT16_MAX)
        return "could not open " + path + ": too many files are open";
    file = std::move(opened);
    return std::nullopt;
}

namespace {

// lib's reasons are sentences of their own; here they follow "could not
// write PATH: " as the command line's other reasons do.
std::string AfterColon(std::string reason)
{
    if (!reason.empty() && reason.back() == '.')
        reason.pop_back();
    if (!reason.empty() && reason[0] >= 'A' && reason[0] <= 'Z')
        reason[0] = static_cast<char>(reason[0] - 'A' + 'a');
    return reason;
}

// What the user is told when lib did not replace path: what stands there
// when it is no file to write, else lib's reason.
std::string NotWritten(const std::string& path, const std::string& reason)
{
    struct stat info { };
    if (::stat(path.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode))
            return NotRegular(path, info.st_mode);
        if (!OwnerMayWrite(info) || ::access(path.c_str(), W_OK) != 0)
            return ReadOnly(path);
    }
    return "could not write " + path + ": " + AfterColon(reason);
}

} // namespace

namespace {

// Refused before lib sees them: lib names its temporaries after the last
// part of the path, and looks for stale ones by that name, which these paths
// lack.
std::optional<std::string> OutputPathRefusal(const std::string& path)
{
    if (path.empty())
        return "no output file was named";
    if (path.back() == '/') {
        struct stat info { };
        if (::stat(path.c_str(), &info) == 0)
            return NotRegular(path, info.st_mode);
        return path + " names a folder, not a file";
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> WriteOutputFile(
    const std::string& path, ByteView bytes, const ReplaceFault& fault)
{
    if (auto refusal = OutputPathRefusal(path))
        return refusal;
    const WriteStatus written = ReplaceFileBytes(path, bytes, fault);
    if (written)
        return std::nullopt;
    return NotWritten(path, written.Reason);
}

std::optional<std::string> WriteOutputFileFrom(
    const std::string& path, const ContentMaker& make, const ReplaceFault& fault)
{
    if (auto refusal = OutputPathRefusal(path))
        return refusal;
    const WriteStatus written = ReplaceFileFrom(path, make, fault);
    if (written)
        return std::nullopt;
    return NotWritten(path, written.Reason);
}

} // namespace mosak::cli
