#include "cli/SafeFiles.h"

#include <QFile>
#include <QImageReader>
#include <QImageWriter>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace mosak::cli {

FileHandle::FileHandle(FileHandle&& other) noexcept
    : m_descriptor(std::exchange(other.m_descriptor, -1))
{
}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept
{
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
        descriptor = ::open(path.c_str(), access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) {
        const int error = errno;
        if (use == FileUse::ReadWrite && (error == EACCES || error == EROFS))
            return ReadOnly(path);
        return "could not open " + path + ": " + Reason(error);
    }
    FileHandle opened(descriptor);
    struct stat info { };
    if (::fstat(descriptor, &info) != 0)
        return "could not open " + path + ": " + Reason(errno);
    if (!S_ISREG(info.st_mode))
        return NotRegular(path, info.st_mode);
    if (use == FileUse::ReadWrite && !OwnerMayWrite(info))
        return ReadOnly(path);
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags < 0 || ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0)
        return "could not open " + path + ": " + Reason(errno);
    if (descriptor > INT16_MAX)
        return "could not open " + path + ": too many files are open";
    file = std::move(opened);
    return std::nullopt;
}

namespace {

mode_t NewFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Where the new file goes and what it inherits, or why the target may not
// be replaced.
struct Target {
    std::string Path; // the file itself, past any symbolic link
    mode_t Mode = 0;
};

std::optional<std::string> ResolveTarget(const std::string& path, Target& target)
{
    if (path.empty())
        return "no output file was named";
    struct stat info { };
    if (::stat(path.c_str(), &info) != 0) {
        if (errno != ENOENT)
            return "could not write " + path + ": " + Reason(errno);
        target = { path, NewFileMode() };
    } else {
        if (!S_ISREG(info.st_mode))
            return NotRegular(path, info.st_mode);
        if (!OwnerMayWrite(info) || ::access(path.c_str(), W_OK) != 0)
            return ReadOnly(path);
        char* real = ::realpath(path.c_str(), nullptr);
        if (real == nullptr)
            return "could not write " + path + ": " + Reason(errno);
        target = { real, info.st_mode & 07777 };
        std::free(real);
    }
    if (target.Path.empty() || target.Path.back() == '/')
        return path + " names a folder, not a file";
    return std::nullopt;
}

// Fills the open temporary file and puts it on the disk; why not, when it
// could not.
std::optional<std::string> FillAndSync(
    int descriptor, mode_t mode, const std::function<bool(QIODevice&)>& write)
{
    if (::fchmod(descriptor, mode) != 0)
        return Reason(errno);
    QFile device;
    // Unbuffered, so that a failing write fails the writer at once.
    if (!device.open(
            descriptor, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle))
        return device.errorString().toStdString();
    const bool written = write(device);
    if (device.error() != QFileDevice::NoError)
        return device.errorString().toStdString();
    if (!written)
        return std::string("the data could not be written");
    device.close();
    if (::fsync(descriptor) != 0)
        return Reason(errno);
    return std::nullopt;
}

} // namespace

std::optional<std::string> ReplaceFile(
    const std::string& path, const std::function<bool(QIODevice&)>& write)
{
    Target target;
    if (auto refusal = ResolveTarget(path, target))
        return refusal;
    const size_t slash = target.Path.find_last_of('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    // Hidden and in the same folder: rename only replaces within one file system.
    std::string temporary
        = target.Path.substr(0, nameStart) + "." + target.Path.substr(nameStart) + ".XXXXXX";
    const int descriptor = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (descriptor < 0)
        return "could not write " + path + ": " + Reason(errno);
    FileHandle file(descriptor);
    auto failure = FillAndSync(descriptor, target.Mode, write);
    if (!file.Close() && !failure)
        failure = Reason(errno);
    if (!failure && ::rename(temporary.c_str(), target.Path.c_str()) != 0)
        failure = Reason(errno);
    if (!failure)
        return std::nullopt;
    ::unlink(temporary.c_str());
    return "could not write " + path + ": " + *failure;
}

std::optional<std::string> ReadPngFile(const std::string& path, QImage& image)
{
    FileHandle file;
    if (auto refusal = OpenRegularFile(path, FileUse::Read, file))
        return refusal;
    QFile device;
    if (device.open(file.Descriptor(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
        QImageReader reader(&device, "PNG");
        image = reader.read();
    }
    if (image.isNull())
        return "could not read " + path + " as a PNG image";
    return std::nullopt;
}

std::optional<std::string> WritePngFile(const std::string& path, const QImage& image)
{
    return ReplaceFile(path, [&](QIODevice& device) {
        QImageWriter writer(&device, "PNG");
        return writer.write(image);
    });
}

} // namespace mosak::cli
