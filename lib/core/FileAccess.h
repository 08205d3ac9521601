#pragma once

#include "lib/core/Bytes.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace mosak {

// Byte-level file access on numeric handles. A handle is the system's own file
// descriptor, which always fits 16 bits here (a descriptor above 32,767 is
// refused); -1 means the file could not be opened.
enum class AccessMode {
    ExistTest, // opens and closes again at once: 0 when the file exists, -1 otherwise
    Read, // an existing file, reading only
    ReadWrite, // an existing file, reading and writing in place; nothing is truncated
};

enum SeekOrigin { SeekFromStart = 0, SeekFromCurrent = 1 };

// Attribute bits. Linux has no system or archive attribute: those are never set.
constexpr int kAttributeReadOnly = 1; // not writable by this user, or not by its owner
constexpr int kAttributeHidden = 2; // the name starts with a dot
constexpr int kAttributeSystem = 4;
constexpr int kAttributeArchive = 32;

// Never blocks: a named pipe, a device or a folder is refused (-1) without
// waiting for another process.
int16_t OpenForAccess(const std::string& path, AccessMode mode);

enum class PathKind {
    Missing, // nothing there, or it cannot be looked at
    RegularFile,
    NotAFile, // a folder, a named pipe, a device or a socket
};

// What the path names, following links; nothing is opened.
PathKind KindOfPath(const std::string& path);

// Reads n bytes at the current position: the count read, 0 at end of file,
// -1 on error. Bytes of the buffer that were not read keep their values.
int32_t ReadBytes(int16_t handle, void* buffer, int32_t n);

// Reads up to n bytes at an absolute offset in one system call, without moving
// the handle's position: the count read (short at end of file), -1 on error.
int32_t ReadAt(int16_t handle, int64_t offset, void* buffer, int32_t n);

// The one loop of writes to a file: all of bytes at offset, in positioned
// writes that leave the handle's position alone, a write an interrupt cut
// short carried on. The count of bytes that reached the file: all of them,
// or fewer when a write failed (errno then says why, unless the system wrote
// nothing without an error). A write beyond the end extends the file.
size_t WriteAllAt(int handle, int64_t offset, ByteView bytes);

// The new position, or -1 on error.
int64_t Seek(int16_t handle, int64_t offset, SeekOrigin origin);

void CloseFile(int16_t handle);

// Whether the handle was opened for writing: a file opened read-only stays so
// even when its permissions change afterwards.
bool HandleOpenForWriting(int16_t handle);

// Length by path; -1 when the file does not exist. Lengths of 2 GiB or more do
// not fit and give -2: callers refuse such files.
int32_t FileLength(const std::string& path);
constexpr int32_t kFileTooLarge = -2;

// Length of the open file behind handle; -1 on error.
int64_t OpenFileLength(int16_t handle);

// Attribute bits of the path; 0 when it does not exist.
int FileAttributes(const std::string& path);

} // namespace mosak
