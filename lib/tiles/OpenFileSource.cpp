/*
 * Forwards a tile source's reads, writes and length queries to the file functions, using the
 * handle given at construction.
 */
#include "lib/tiles/OpenFileSource.h"

#include "lib/core/FileAccess.h"

#include <utility>

namespace mosak {

OpenFileSource::OpenFileSource(int16_t handle, std::string name)
    : m_handle(handle)
    , m_name(std::move(name))
{
}

OpenFileSource::OpenFileSource(int16_t handle, std::string name, int64_t length)
    : m_handle(handle)
    , m_name(std::move(name))
    , m_length(length)
{
}

int32_t OpenFileSource::ReadAt(int64_t offset, uint8_t* buffer, int32_t n) const
{
    // The qualifier is needed because the member ReadAt hides the free function.
    return mosak::ReadAt(m_handle, offset, buffer, n);
}

int64_t OpenFileSource::Length() const
{
    // Tests for presence, so a stored length of 0 still counts.
    return m_length ? *m_length : OpenFileLength(m_handle);
}

std::optional<RomWrite> OpenFileSource::Write(int64_t offset, std::span<const uint8_t> bytes)
{
    return WriteRomBytes(m_handle, offset, bytes, m_fault);
}

std::string OpenFileSource::Name() const
{
    return m_name;
}

} // namespace mosak
