/*
 * Wraps POSIX file calls for regular files. A handle from OpenForAccess is passed to the read,
 * write, seek and length functions and given back through CloseFile, while the functions that take
 * a path look at it afresh on each call. ReadBytes and Seek share the position the kernel keeps
 * for the descriptor; ReadAt and WriteAllAt carry their own offset and can be mixed with them
 * freely. Failures come back as return values, and nothing is kept here between calls.
 */
#include "lib/core/FileAccess.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mosak {
namespace {

bool IsRegularFile(int fd)
{
    struct stat info { };
    return fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

int OpenFlags(AccessMode mode)
{
    switch (mode) {
    case AccessMode::ExistTest:
    case AccessMode::Read:
        return O_RDONLY;
    case AccessMode::ReadWrite:
        return O_RDWR;
    }
    return O_RDONLY;
}

} // namespace

int16_t OpenForAccess(const std::string& path, AccessMode mode)
{
    if (path.empty())
        return -1;
    // Opening a named pipe would wait for a writer, and a device may wait
    // for anything: the open never blocks, and only a regular file is kept.
    int fd;
    do {
        fd = ::open(path.c_str(), OpenFlags(mode) | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return -1;
    // A directory opens for reading on Linux, but it is not a file.
    if (!IsRegularFile(fd) || fd > INT16_MAX) {
        ::close(fd);
        return -1;
    }
    // F_SETFL replaces the whole set of status flags, so the current ones are read first and only
    // O_NONBLOCK is taken out. It has done its work once the file is known to be regular.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return -1;
    }
    // The 0 is an answer, not a handle: passed to CloseFile, it would close descriptor 0.
    if (mode == AccessMode::ExistTest) {
        ::close(fd);
        return 0;
    }
    return static_cast<int16_t>(fd);
}

int32_t ReadBytes(int16_t handle, void* buffer, int32_t n)
{
    if (n <= 0)
        return 0;
    ssize_t got;
    do {
        got = ::read(handle, buffer, static_cast<size_t>(n));
    } while (got < 0 && errno == EINTR);
    return static_cast<int32_t>(got);
}

size_t WriteAllAt(int handle, int64_t offset, ByteView bytes)
{
    size_t done = 0;
    // A short write moves both the data pointer and the offset: if 6 of 10 bytes meant for offset
    // 100 are taken, the next round writes the last 4 at 106.
    while (done < bytes.size()) {
        const ssize_t put = ::pwrite(handle, bytes.data() + done, bytes.size() - done,
            static_cast<off_t>(offset + static_cast<int64_t>(done)));
        if (put < 0 && errno == EINTR)
            continue;
        // Stopping at 0 as well as on an error keeps a write that makes no progress from looping
        // forever.
        if (put <= 0)
            break;
        done += static_cast<size_t>(put);
    }
    return done;
}

int32_t ReadAt(int16_t handle, int64_t offset, void* buffer, int32_t n)
{
    if (n <= 0)
        return 0;
    if (offset < 0)
        return -1;
    auto* bytes = static_cast<unsigned char*>(buffer);
    int32_t done = 0;
    while (done < n) {
        const ssize_t got
            = ::pread(handle, bytes + done, static_cast<size_t>(n - done), offset + done);
        if (got < 0 && errno == EINTR)
            continue;
        // Bytes read before an error are still reported; -1 means that none were.
        if (got < 0)
            return done > 0 ? done : -1;
        if (got == 0)
            break;
        done += static_cast<int32_t>(got);
    }
    return done;
}

int64_t Seek(int16_t handle, int64_t offset, SeekOrigin origin)
{
    const off_t result = ::lseek(handle, offset, origin == SeekFromStart ? SEEK_SET : SEEK_CUR);
    return static_cast<int64_t>(result);
}

void CloseFile(int16_t handle)
{
    if (handle >= 0)
        ::close(handle);
}

bool HandleOpenForWriting(int16_t handle)
{
    if (handle < 0)
        return false;
    // The access mode is a field of its own within the flags, so it is masked out and compared,
    // not tested as a single bit.
    const int flags = ::fcntl(handle, F_GETFL);
    return flags != -1 && (flags & O_ACCMODE) != O_RDONLY;
}

PathKind KindOfPath(const std::string& path)
{
    struct stat info { };
    if (path.empty() || ::stat(path.c_str(), &info) != 0)
        return PathKind::Missing;
    return S_ISREG(info.st_mode) ? PathKind::RegularFile : PathKind::NotAFile;
}

int32_t FileLength(const std::string& path)
{
    struct stat info { };
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return -1;
    // The size is compared before the cast, which could otherwise turn a large file into a wrong
    // or negative length.
    if (info.st_size > INT32_MAX)
        return kFileTooLarge;
    return static_cast<int32_t>(info.st_size);
}

int64_t OpenFileLength(int16_t handle)
{
    struct stat info { };
    if (handle < 0 || ::fstat(handle, &info) != 0)
        return -1;
    return static_cast<int64_t>(info.st_size);
}

int FileAttributes(const std::string& path)
{
    struct stat info { };
    if (::stat(path.c_str(), &info) != 0)
        return 0;
    int attributes = 0;
    // A file whose owner may not write it counts as read-only even for a user
    // the system would let write it (root): that is the file's own flag.
    if ((info.st_mode & S_IWUSR) == 0 || ::access(path.c_str(), W_OK) != 0)
        attributes |= kAttributeReadOnly;
    const auto slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // A path ending in a slash leaves an empty name, and "." and ".." are folder references, so
    // none of these counts as hidden.
    if (!name.empty() && name[0] == '.' && name != "." && name != "..")
        attributes |= kAttributeHidden;
    return attributes;
}

} // namespace mosak
