#pragma once

#include "lib/core/Bytes.h"
#include "lib/core/ReadResult.h"

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>

namespace mosak {

// Every file other than the open ROM comes in and goes out through here, so
// that each reader of a format works on bytes in memory and each writer hands
// over complete bytes.

enum class FileReadState {
    Loaded,
    Absent, // nothing of that name
    NotAFile, // a folder, a named pipe or a device: never opened for reading
    TooLarge, // more bytes than the caller's limit
    Unreadable, // there, but it could not be read
};

struct FileContents {
    FileReadState State = FileReadState::Absent;
    Bytes Data; // the whole file when Loaded
};

// The whole file, when it is a regular file of at most limit bytes. The open
// never blocks, whatever the path names.
FileContents ReadFileBytes(const std::string& path, size_t limit);

// A file read in parts rather than whole, for readers that need only some of
// a large file: opened as ReadFileBytes opens it (never blocking, regular
// files only, at most limit bytes) and kept open while the value lives.
class FileParts {
public:
    FileParts(const std::string& path, size_t limit);
    ~FileParts();
    FileParts(const FileParts&) = delete;
    FileParts& operator=(const FileParts&) = delete;

    // Loaded when the file is open for reading.
    FileReadState State() const { return m_state; }
    // The file's length when it was opened.
    int64_t Size() const { return m_size; }
    // Up to length bytes from offset, fewer where the file ends; nothing when
    // a read fails.
    std::optional<Bytes> Read(int64_t offset, size_t length) const;

private:
    int m_fd = -1;
    FileReadState m_state = FileReadState::Absent;
    int64_t m_size = 0;
};

// length bytes from offset of the uncompressed data of a gzip file, read with
// zlib's gzip reader, handed over once the whole stream has been read and
// found sound. Fewer bytes (perhaps none) where the data ends early; nothing
// when the file cannot be opened, is not a regular file, is not gzip data
// (zlib would pass such a file through as it stands), is damaged or cut off,
// or holds more than dataLimit bytes of data (which bounds the time a read
// takes).
std::optional<Bytes> ReadGzipSpan(
    const std::string& path, int64_t offset, size_t length, size_t dataLimit);

// The steps of replacing a file. Tests make one fail, as a full disk, a lost
// device or a kill would, to see what such a failure leaves behind.
enum class ReplaceStep {
    Create, // the temporary file
    Write, // its content; a failure here leaves half of it written
    Sync,
    Rename, // over the target
};

// Asked before each step (after half the content, for Write); true makes the
// step fail. The program itself passes none.
using ReplaceFault = std::function<bool(ReplaceStep)>;

struct WriteStatus {
    bool Ok = false;
    std::string Reason; // for the user, when not Ok
    explicit operator bool() const { return Ok; }
};

// Writes bytes under path through a temporary file in the same folder,
// checking every write, and renames it over the target only when it is
// complete and on disk: a failed or interrupted save never leaves a
// half-written file where a good one was. A file that exists keeps its
// permissions; one that its owner may not write (read-only) is not replaced.
// A link is followed, so the file the user picked through it is replaced
// (the program's own files go through ReplaceOwnFileBytes). Temporaries that an
// interrupted replacement of the same file left behind are removed first.
WriteStatus ReplaceFileBytes(
    const std::string& path, ByteView bytes, const ReplaceFault& fault = {});

// Takes the next piece of a file's content; false when it could not be
// written, and the maker should stop.
using ByteSink = std::function<bool(ByteView)>;
// Makes a file's content piece by piece into the sink; false when the content
// could not be made.
using ContentMaker = std::function<bool(const ByteSink&)>;

// ReplaceFileBytes for content made while it is written, so that a file far
// larger than the memory it is made in can be written: the pieces are written
// in order, and the target is replaced only when make succeeded and every
// piece reached the disk. The Write fault is asked after the first piece.
WriteStatus ReplaceFileFrom(
    const std::string& path, const ContentMaker& make, const ReplaceFault& fault = {});

// ReplaceFileBytes for the program's own files (the settings store, the
// recent list and the layout in it), whose names the user never chooses: a
// link at path is replaced itself, never followed, so a link that someone
// planted cannot turn a save into a write to the file it names.
WriteStatus ReplaceOwnFileBytes(
    const std::string& path, ByteView bytes, const ReplaceFault& fault = {});

// What the user is told when a file could not be saved: its name and the
// reason, with an exclamation mark; no success text follows it.
UserMessage SaveFailedMessage(const std::string& path, const std::string& reason);

// The temporary files ReplaceFileBytes makes for path are named path + "." and
// six letters or digits; these are what an interrupted save left behind.
bool IsTemporaryOf(const std::string& path, const std::string& candidate);

// Whether name is one that mkostemp makes from prefix + "XXXXXX": prefix and
// six letters or digits.
bool IsTemporaryName(const std::string& prefix, const std::string& name);

// A write killed between making its temporary file and giving it its name
// leaves the temporary behind, and nothing else would ever remove it. This
// removes those in folder: the regular files (a link is never followed)
// whose names IsTemporaryName gives for prefix and whose modification time
// lies more than maxAge seconds from now, either way (the clock may have
// been set back). A young one may belong to a write still running; no other
// file of the folder is touched.
void RemoveStaleTemporaries(const std::string& folder, const std::string& prefix, time_t maxAge);

} // namespace mosak
