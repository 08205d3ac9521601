#include "lib/core/Backup.h"

#include "lib/core/FileAccess.h"
#include "lib/core/FileBytes.h"
#include "lib/core/OwnFolder.h"
#include "lib/core/Workspace.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <linux/fs.h>
#include <pwd.h>
#include <string_view>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace mosak {
namespace {

namespace fs = std::filesystem;

// Not a backup name of any file: the stamp is missing.
constexpr std::string_view kPartialPrefix = ".partial-backup-";
constexpr const char* kPartialName = ".partial-backup-XXXXXX";
// A copy takes seconds at most; a partial copy this old belongs to a backup
// that was killed before it was complete.
constexpr std::time_t kStalePartialSeconds = 600;
constexpr size_t kStampLength = 15; // YYYYMMDD-HHMMSS
// Enough for any burst of writes within one second; beyond it something is wrong.
constexpr int kMostInOneSecond = 1000;
constexpr size_t kCopyBuffer = size_t(1) << 20;
// copy_file_range moves at most this much in one call, so that the copy
// reports its progress, and learns whether to stop, a few times a second.
constexpr int64_t kMostPerCall = int64_t(1) << 25;

std::string Because(const std::string& what, int error)
{
    return what + ": " + std::strerror(error) + ".";
}

// NAME and .EXT (with its dot, or empty) of a file name.
std::pair<std::string, std::string> SplitName(const std::string& fileName)
{
    const size_t dot = fileName.rfind('.');
    if (dot == std::string::npos || dot == 0)
        return { fileName, "" };
    return { fileName.substr(0, dot), fileName.substr(dot) };
}

bool IsDigits(std::string_view text)
{
    return !text.empty()
        && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string HomeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir)
        return user->pw_dir;
    return {};
}

// The folder, with the missing folders on the way made owner-only, when it
// is the user's own and out of other accounts' reach: otherwise another
// account could plant files among the backups, or links where they are made.
std::string PrepareFolder(const std::string& folder, uid_t user)
{
    if (folder.empty())
        return "There is no home folder to keep backups in.";
    std::string problem = MakeOwnFolder(folder, "backup folder", user);
    if (problem.empty())
        return {};
    problem[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(problem[0])));
    return problem + ".";
}

enum class CopyStatus { Done, Unsupported, Failed, Cancelled };

// Errors that mean the file system cannot copy this way, not that the copy
// went wrong: the next way is tried.
bool Unsupported(int error)
{
    return error == EOPNOTSUPP || error == ENOTTY || error == EXDEV || error == EINVAL
        || error == ENOSYS || error == EPERM;
}

CopyStatus Clone(int from, int to)
{
    if (::ioctl(to, FICLONE, from) == 0)
        return CopyStatus::Done;
    return Unsupported(errno) ? CopyStatus::Unsupported : CopyStatus::Failed;
}

// The next span of data in from at or after offset, below size: holes are
// not read. A file system that cannot tell holes from data gives all of it as
// data. False when only holes remain.
bool NextData(int from, int64_t offset, int64_t size, int64_t& start, int64_t& end)
{
    const off_t data = ::lseek(from, offset, SEEK_DATA);
    if (data < 0) {
        if (errno == ENXIO)
            return false;
        start = offset;
        end = size;
        return offset < size;
    }
    const off_t hole = ::lseek(from, data, SEEK_HOLE);
    start = data;
    end = hole < 0 ? size : std::min<int64_t>(hole, size);
    return start < end;
}

// The copies below are made into a new, empty file: it is given the source's
// size first and only the data is copied, so holes stay holes (a ROM padded
// with a sparse gigabyte backs up as the few blocks it holds).
template <typename CopySpan> CopyStatus CopyData(int from, int to, int64_t size, CopySpan copySpan)
{
    if (::ftruncate(to, size) != 0)
        return CopyStatus::Failed;
    int64_t start = 0;
    int64_t end = 0;
    for (int64_t offset = 0; NextData(from, offset, size, start, end); offset = end) {
        const CopyStatus status = copySpan(start, end);
        if (status != CopyStatus::Done)
            return status;
    }
    return CopyStatus::Done;
}

// A source that ends before size bytes were copied fails with ENODATA.
CopyStatus CopyRange(int from, int to, int64_t size, Progress& progress)
{
    bool copiedAny = false;
    return CopyData(from, to, size, [&](int64_t start, int64_t end) {
        loff_t in = start;
        loff_t out = start;
        while (in < end) {
            const ssize_t moved = ::copy_file_range(
                from, &in, to, &out, static_cast<size_t>(std::min(end - in, kMostPerCall)), 0);
            if (moved < 0 && errno == EINTR)
                continue;
            if (moved < 0)
                return !copiedAny && Unsupported(errno) ? CopyStatus::Unsupported
                                                        : CopyStatus::Failed;
            if (moved == 0) {
                errno = ENODATA;
                return CopyStatus::Failed;
            }
            copiedAny = true;
            if (!progress.Report(in, size))
                return CopyStatus::Cancelled;
        }
        return CopyStatus::Done;
    });
}

CopyStatus ReadWrite(int from, int to, int64_t size, Progress& progress)
{
    std::vector<uint8_t> buffer(kCopyBuffer);
    return CopyData(from, to, size, [&](int64_t start, int64_t end) {
        for (int64_t done = start; done < end;) {
            const size_t want = static_cast<size_t>(std::min<int64_t>(end - done, kCopyBuffer));
            const ssize_t got = ::pread(from, buffer.data(), want, done);
            if (got < 0 && errno == EINTR)
                continue;
            if (got == 0)
                errno = ENODATA;
            if (got <= 0
                || WriteAllAt(to, done, ByteView(buffer.data(), static_cast<size_t>(got)))
                    < static_cast<size_t>(got))
                return CopyStatus::Failed;
            done += got;
            if (!progress.Report(done, size))
                return CopyStatus::Cancelled;
        }
        return CopyStatus::Done;
    });
}

// The copy by the first way the file system can do, starting at first.
CopyStatus Copy(int from, int to, int64_t size, CopyWay first, CopyWay& used, Progress& progress)
{
    // Looking for holes moves the source's position, which its other readers
    // rely on.
    const off_t position = ::lseek(from, 0, SEEK_CUR);
    CopyStatus status = CopyStatus::Unsupported;
    for (int way = static_cast<int>(first); status == CopyStatus::Unsupported; ++way) {
        used = static_cast<CopyWay>(way);
        switch (used) {
        case CopyWay::Clone:
            status = Clone(from, to);
            break;
        case CopyWay::CopyRange:
            status = CopyRange(from, to, size, progress);
            break;
        case CopyWay::ReadWrite:
            status = ReadWrite(from, to, size, progress);
            break;
        }
    }
    const int error = errno;
    if (position >= 0)
        ::lseek(from, position, SEEK_SET);
    errno = error;
    return status;
}

// Gives the complete copy its name without ever replacing a backup that is
// already there: the next number of the same second is taken instead. A file
// system without RENAME_NOREPLACE gets a link, which never replaces either.
std::string NameCopy(const std::string& partial, const std::string& folder,
    const std::string& fileName, const std::tm& when, std::string& reason)
{
    for (int number = 1; number <= kMostInOneSecond; ++number) {
        const std::string path = folder + "/" + BackupName(fileName, when, number);
        if (::renameat2(AT_FDCWD, partial.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0)
            return path;
        if (errno == EINVAL && ::link(partial.c_str(), path.c_str()) == 0) {
            ::unlink(partial.c_str());
            return path;
        }
        if (errno != EEXIST) {
            reason = Because("The backup could not be named " + path, errno);
            return {};
        }
    }
    reason = "There are too many backups of " + fileName + " within one second.";
    return {};
}

} // namespace

std::string BackupFolder()
{
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && state[0] == '/')
        return std::string(state) + "/mosak/backups";
    const std::string home = HomeFolder();
    return home.empty() ? std::string() : home + "/.local/state/mosak/backups";
}

std::string BackupName(const std::string& fileName, const std::tm& when, int number)
{
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", when.tm_year + 1900,
        when.tm_mon + 1, when.tm_mday, when.tm_hour, when.tm_min, when.tm_sec);
    const auto [name, extension] = SplitName(fileName);
    return name + "." + stamp + (number > 1 ? "-" + std::to_string(number) : "") + extension;
}

std::optional<BackupStamp> BackupStampOf(const std::string& fileName, const std::string& candidate)
{
    const auto [name, extension] = SplitName(fileName);
    const size_t shortest = name.size() + 1 + kStampLength + extension.size();
    if (candidate.size() < shortest || candidate.compare(0, name.size(), name) != 0
        || candidate[name.size()] != '.'
        || candidate.compare(candidate.size() - extension.size(), extension.size(), extension) != 0)
        return std::nullopt;
    const std::string_view middle = std::string_view(candidate).substr(
        name.size() + 1, candidate.size() - name.size() - 1 - extension.size());
    const std::string_view time = middle.substr(0, kStampLength);
    if (!IsDigits(time.substr(0, 8)) || time[8] != '-' || !IsDigits(time.substr(9)))
        return std::nullopt;
    BackupStamp stamp { std::string(time), 1 };
    if (middle.size() == kStampLength)
        return stamp;
    // Only the numbers BackupName writes: 2 and up, without leading zeros.
    const std::string_view number = middle.substr(kStampLength + 1);
    if (middle[kStampLength] != '-' || !IsDigits(number) || number[0] == '0' || number.size() > 6)
        return std::nullopt;
    stamp.Number = std::stoi(std::string(number));
    if (stamp.Number < 2)
        return std::nullopt;
    return stamp;
}

BackupResult BackUpFile(int source, const std::string& fileName, const std::string& folder,
    std::time_t when, CopyWay first, uid_t user, Progress& progress)
{
    BackupResult result;
    if (std::string refusal = PrepareFolder(folder, user); !refusal.empty()) {
        result.Reason = refusal;
        return result;
    }
    struct stat info { };
    if (::fstat(source, &info) != 0) {
        result.Reason = Because("The file could not be looked at", errno);
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.Reason = "It is not a file.";
        return result;
    }
    std::tm local {};
    if (::localtime_r(&when, &local) == nullptr) {
        result.Reason = "The time of the backup is not known.";
        return result;
    }
    // The partial copies of killed backups: each may be as large as a ROM.
    RemoveStaleTemporaries(folder, std::string(kPartialPrefix), kStalePartialSeconds);
    std::string partial = folder + "/" + kPartialName;
    const int copy = ::mkostemp(partial.data(), O_CLOEXEC);
    if (copy < 0) {
        result.Reason = Because("No backup could be made in " + folder, errno);
        return result;
    }
    // A clone reports nothing on its way: the user may stop before it begins.
    const CopyStatus status = progress.Report(0, info.st_size)
        ? Copy(source, copy, info.st_size, first, result.Way, progress)
        : CopyStatus::Cancelled;
    bool copied = status == CopyStatus::Done;
    result.Cancelled = status == CopyStatus::Cancelled;
    if (result.Cancelled)
        result.Reason = kBackupStopped;
    else if (!copied)
        result.Reason = Because("Copying the file into " + folder + " failed", errno);
    // Backups are pruned by this time, whatever the clock said of the others.
    else if (::futimens(copy, nullptr) != 0 || ::fsync(copy) != 0) {
        copied = false;
        result.Reason = Because("The backup could not be written to disk", errno);
    }
    if (::close(copy) != 0 && copied) {
        copied = false;
        result.Reason = Because("The backup could not be written to disk", errno);
    }
    if (copied)
        result.Path = NameCopy(partial, folder, fileName, local, result.Reason);
    if (result.Path.empty()) {
        ::unlink(partial.c_str());
        return result;
    }
    PruneBackups(folder, fileName, kKeptBackups, fs::path(result.Path).filename().string());
    return result;
}

int PruneBackups(
    const std::string& folder, const std::string& fileName, int keep, const std::string& spared)
{
    struct Found {
        bool Spared;
        timespec Modified;
        BackupStamp Stamp;
        fs::path Path;
    };
    std::vector<Found> backups;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        const std::optional<BackupStamp> stamp = BackupStampOf(fileName, name);
        struct stat info { };
        if (stamp && ::lstat(entry->path().c_str(), &info) == 0 && S_ISREG(info.st_mode))
            backups.push_back({ name == spared, info.st_mtim, *stamp, entry->path() });
    }
    // The spared backup first, then the newest by the time each was written;
    // the names only settle ties.
    std::sort(backups.begin(), backups.end(), [](const Found& a, const Found& b) {
        const auto key = [](const Found& f) {
            return std::tuple(f.Spared, f.Modified.tv_sec, f.Modified.tv_nsec, f.Stamp);
        };
        return key(a) > key(b);
    });
    int removed = 0;
    for (size_t k = static_cast<size_t>(std::max(keep, 0)); k < backups.size(); ++k)
        if (!backups[k].Spared && ::unlink(backups[k].Path.c_str()) == 0)
            ++removed;
    return removed;
}

OpenFileBackup BackUpOpenFile(Workspace& ws, std::time_t now, Progress& progress)
{
    // A file whose name no longer leads to it is still written through its
    // handle: it is known by the name it was opened with.
    char* real = ::realpath(ws.RomFileName.c_str(), nullptr);
    const std::string path = real ? std::string(real) : ws.RomFileName;
    std::free(real);
    if (ws.BackedUpFiles.contains(path))
        return { BackupState::AlreadyTaken, {} };
    OpenFileBackup backup;
    backup.Result = BackUpFile(ws.RomHandle, fs::path(path).filename().string(), BackupFolder(),
        now, CopyWay::Clone, ProcessUser(), progress);
    backup.State = backup.Result  ? BackupState::Taken
        : backup.Result.Cancelled ? BackupState::Cancelled
                                  : BackupState::Failed;
    if (backup.Result)
        ws.BackedUpFiles.insert(path);
    return backup;
}

UserMessage BackupFailedMessage(const std::string& path, const std::string& reason)
{
    return { "The file " + path + " could not be backed up before its first change.\r\r" + reason
            + "\r\rNothing was written to the file.",
        kMbExclamation, "Backup failed" };
}

} // namespace mosak
