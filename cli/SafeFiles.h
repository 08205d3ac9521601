#pragma once

#include "lib/core/Bytes.h"
#include "lib/core/FileBytes.h"

#include <cstdint>
#include <optional>
#include <string>

namespace mosak::cli {

// A file descriptor that closes itself. Paths stay the bytes the user typed
// throughout: a name that is not valid UTF-8 cannot survive a QString.
class FileHandle {
public:
    FileHandle() = default;
    explicit FileHandle(int descriptor)
        : m_descriptor(descriptor)
    {
    }
    FileHandle(FileHandle&& other) noexcept;
    FileHandle& operator=(FileHandle&& other) noexcept;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle();

    int Descriptor() const { return m_descriptor; }
    // The 16-bit handle ReadTiles and WriteTile take; opening refuses larger
    // descriptors.
    int16_t Handle() const { return static_cast<int16_t>(m_descriptor); }
    // Length of the open file; -1 when it cannot be told.
    int64_t Size() const;
    // False when closing reported an error, which can be the first sign that
    // written bytes did not reach the disk.
    bool Close();

private:
    int m_descriptor = -1;
};

enum class FileUse { Read, ReadWrite };

// Opens an existing regular file; the reason for the user when it does not.
// Anything else is refused before it is opened (a named pipe or a device
// blocks or never ends), and again on the opened descriptor, because the path
// can be swapped in between. For ReadWrite a file its owner may not write is
// refused as read-only, judged on the opened file too, so the file that
// passes the test is the file that is written.
std::optional<std::string> OpenRegularFile(const std::string& path, FileUse use, FileHandle& file);

// The second half of OpenRegularFile, without the look at the path: opens
// without waiting (a named pipe with no writer would block the open itself),
// then judges the opened descriptor.
std::optional<std::string> OpenWithoutBlocking(
    const std::string& path, FileUse use, FileHandle& file);

// Writes bytes as the file path names through lib's ReplaceFileBytes: the
// target stays as it was unless every byte reached the disk, and a temporary
// that an interrupted write left there is removed. The reason for standard
// error when the file was not written. fault is for tests, as lib's.
std::optional<std::string> WriteOutputFile(
    const std::string& path, ByteView bytes, const ReplaceFault& fault = {});

// WriteOutputFile for content made while it is written (ReplaceFileFrom):
// the target stays as it was unless make succeeded and every piece reached
// the disk.
std::optional<std::string> WriteOutputFileFrom(
    const std::string& path, const ContentMaker& make, const ReplaceFault& fault = {});

} // namespace mosak::cli
