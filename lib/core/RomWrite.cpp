#include "lib/core/RomWrite.h"

#include "lib/core/FileAccess.h"
#include "lib/core/WriteAheadLog.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace mosak {
namespace {

RomWriteJournal* g_openJournal = nullptr;
int64_t g_killAfter = -1;

void KillWhenDue()
{
    if (g_killAfter == 0)
        std::raise(SIGKILL);
}

// Writes bytes at offset; the count of bytes that reached the file, all of
// them when it succeeded. A kill or a fault due within them cuts the bytes
// into pieces, so that it strikes at its exact byte.
size_t WriteWithFaults(
    int16_t handle, int64_t offset, std::span<const uint8_t> bytes, RomWriteFault* fault)
{
    int64_t noFault = -1;
    int64_t& failAfter = fault != nullptr ? fault->FailAfter : noFault;
    size_t done = 0;
    while (done < bytes.size()) {
        size_t chunk = bytes.size() - done;
        KillWhenDue();
        if (g_killAfter > 0)
            chunk = std::min(chunk, static_cast<size_t>(g_killAfter));
        if (failAfter >= 0) {
            const auto allowed = static_cast<size_t>(failAfter);
            if (allowed == 0) {
                failAfter = -1;
                return done;
            }
            chunk = std::min(chunk, allowed);
        }
        const size_t put
            = WriteAllAt(handle, offset + static_cast<int64_t>(done), bytes.subspan(done, chunk));
        if (failAfter >= 0)
            failAfter -= static_cast<int64_t>(put);
        if (g_killAfter > 0)
            g_killAfter -= static_cast<int64_t>(put);
        done += put;
        if (put < chunk)
            return done;
    }
    return done;
}

} // namespace

void KeepInJournal(RomWrite&& write)
{
    if (g_openJournal != nullptr)
        g_openJournal->m_writes.push_back(std::move(write));
}

RomWriteJournal::RomWriteJournal()
    : m_active(g_openJournal == nullptr)
{
    if (m_active)
        g_openJournal = this;
}

RomWriteJournal::~RomWriteJournal()
{
    // A journal that found another one open must not clear the pointer, which still belongs to the
    // first.
    if (m_active)
        g_openJournal = nullptr;
}

std::vector<RomWrite> RomWriteJournal::Take()
{
    return std::exchange(m_writes, {});
}

void KillDuringRomWriteAfter(int64_t bytes)
{
    g_killAfter = bytes;
}

std::optional<RomWrite> WriteRomBytes(
    int16_t handle, int64_t offset, std::span<const uint8_t> bytes, RomWriteFault* fault)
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
    // A write outside a step is a step of its own.
    std::optional<WriteAheadLog> own;
    if (WriteAheadLog::Open() == nullptr)
        own.emplace(handle);
    if (!WriteAheadLog::Open()->CoverWrite(offset, record.Old, bytes))
        return std::nullopt;
    const size_t done = WriteWithFaults(handle, offset, bytes, fault);
    if (done < bytes.size()) {
        if (done > 0) {
            // What did reach the file is kept, so that it can be taken back.
            record.New.resize(done);
            record.Old.resize(std::min(record.Old.size(), done));
            KeepInJournal(std::move(record));
        }
        return std::nullopt;
    }
    // A copy for the journal only when one keeps it: a write may be a MiB.
    if (g_openJournal != nullptr)
        KeepInJournal(RomWrite(record));
    return record;
}

bool SetRomLength(int16_t handle, int64_t length)
{
    if (handle < 0 || length < 0)
        return false;
    std::optional<WriteAheadLog> own;
    if (WriteAheadLog::Open() == nullptr)
        own.emplace(handle);
    if (!WriteAheadLog::Open()->CoverLength(length))
        return false;
    KillWhenDue();
    int result = 0;
    do
        result = ::ftruncate(handle, static_cast<off_t>(length));
    while (result != 0 && errno == EINTR);
    return result == 0;
}

} // namespace mosak
