#include "lib/core/RomWrite.h"

#include "lib/core/FileAccess.h"

#include <cerrno>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace mosak {
namespace {

bool WriteAllAt(int16_t handle, int64_t offset, std::span<const uint8_t> bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::pwrite(handle, bytes.data() + done, bytes.size() - done,
            static_cast<off_t>(offset + static_cast<int64_t>(done)));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        done += static_cast<size_t>(put);
    }
    return true;
}

} // namespace

std::optional<RomWrite> WriteRomBytes(
    int16_t handle, int64_t offset, std::span<const uint8_t> bytes)
{
    struct stat info { };
    if (handle < 0 || offset < 0 || bytes.size() > INT32_MAX || ::fstat(handle, &info) != 0)
        return std::nullopt;
    RomWrite record;
    record.Offset = offset;
    record.OldLength = info.st_size;
    record.New.assign(bytes.begin(), bytes.end());
    record.Old.resize(bytes.size());
    const int32_t got
        = ReadAt(handle, offset, record.Old.data(), static_cast<int32_t>(bytes.size()));
    if (got < 0)
        return std::nullopt;
    record.Old.resize(static_cast<size_t>(got));
    if (!WriteAllAt(handle, offset, bytes))
        return std::nullopt;
    return record;
}

} // namespace mosak
