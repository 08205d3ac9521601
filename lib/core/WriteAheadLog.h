#pragma once

#include "lib/core/Bytes.h"
#include "lib/core/ReadResult.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mosak {

// A write to the open file can be killed halfway (a crash, a kill, a pulled
// plug), and a step of many writes then leaves the file half old, half new.
// So before a step's first write its writes are kept on disk in a journal:
// where, what was there and what goes there. The journal is removed when the
// step is done; one left behind tells the next start that a step was
// interrupted, and holds what it takes to put the file back or to finish it.
//
// The journal file, all numbers little-endian:
//   header: "MOSAKJNL", version u32, device u64, inode u64, length before the
//           step i64, path length u32, the file's real path, CRC-32 of all
//           header bytes before it u32
//   record: kind u8 (0 a write, 1 a new length, 2 the end of a batch), offset
//           i64, old length u32, new length u32, old bytes, new bytes, CRC-32
//           u32 of the record's bytes before it, started from the header's CRC
// A write record's old bytes are those the file held there (fewer than its
// new bytes where the write went past the end); a length record's offset is
// the new length and its old bytes the tail it cuts off. Records are only ever
// appended, a batch at a time (all the writes a step plans, or the one write
// it did not plan), and each batch ends with an end record whose offset is
// the number of records it closes and which has no bytes. A batch is synced
// before the writes it covers begin, so a batch without its end record (a
// kill while the journal itself was written) covers writes that never
// started: it and anything after it are ignored, even where some of its
// records are whole. A torn header makes the whole journal void.

constexpr uint32_t kJournalVersion = 2;

struct JournalRecord {
    enum class Kind : uint8_t { Write = 0, Length = 1 };
    Kind Type = Kind::Write;
    int64_t Offset = 0;
    Bytes Old;
    Bytes New; // empty for a length record
    bool operator==(const JournalRecord&) const = default;
};

struct Journal {
    std::string Path; // the file's real path when the step began
    uint64_t Device = 0;
    uint64_t Inode = 0;
    int64_t LengthBefore = 0;
    std::vector<JournalRecord> Records;
    bool operator==(const Journal&) const = default;
};

Bytes JournalHeaderBytes(const Journal& journal);
Bytes JournalRecordBytes(const Journal& journal, const JournalRecord& record);
// The records and the end record that closes them.
Bytes JournalBatchBytes(const Journal& journal, const std::vector<JournalRecord>& records);
// Header and records, as one batch.
Bytes JournalBytes(const Journal& journal);
// Nothing when the header is torn or not ours; otherwise the records of the
// batches before the first that is torn or has no end record.
std::optional<Journal> ReadJournal(ByteView bytes);

// Where the journals are kept: "journal" beside the backup folder, in the
// user's state folder. Empty when there is no home folder.
std::string JournalFolder();

// One write of a step known before the step begins.
struct PlannedWrite {
    int64_t Offset = 0;
    Bytes New;
};

// The journal of one step on the open file: from construction to destruction
// every write through WriteRomBytes and SetRomLength belongs to it. A step's
// writes known up front are journaled at once (Plan) and the writes then find
// themselves covered; any other write is appended, synced, before it is made.
// At the end the file is synced and the journal removed. A log made while
// another is open joins the open one. While a step runs its journal is locked
// (flock), so that a start meanwhile leaves it alone.
class WriteAheadLog {
public:
    explicit WriteAheadLog(int16_t handle);
    ~WriteAheadLog();
    WriteAheadLog(const WriteAheadLog&) = delete;
    WriteAheadLog& operator=(const WriteAheadLog&) = delete;

    // Journals the writes, in the order they will be made, with the bytes the
    // file holds there now; newLength, when given, is the length the step
    // sets after them (its tail is journaled too). False when the journal
    // could not be written: nothing may be written then.
    bool Plan(const std::vector<PlannedWrite>& writes, std::optional<int64_t> newLength = {});

    // Why the journal could not be written, for the user.
    const std::string& Problem() const;

    // The log the writes go to now; nothing outside a step.
    static WriteAheadLog* Open();

    // Called by WriteRomBytes and SetRomLength before they touch the file:
    // false when the write is not covered and could not be journaled.
    bool CoverWrite(int64_t offset, ByteView old, ByteView bytes);
    bool CoverLength(int64_t length);

private:
    struct State;
    WriteAheadLog* m_outer = nullptr;
    State* m_state = nullptr;
};

// Stops a step whose journal could not be written: the file, the reason, and
// that nothing was written; an exclamation mark and OK.
UserMessage JournalFailedMessage(const std::string& path, const std::string& reason);

// What a journal left behind says of its file now.
enum class JournalMatch {
    Before, // the file is as it was before the step
    After, // the step is complete
    Mixed, // each byte the step touches holds its value before the step or
           // one the step wrote, and the length lies between
    Changed, // anything else: the file is gone, another file took its path,
             // or a byte or the length is one the step cannot have left
};

// Compares the file at journal.Path with the step's two states. Only the
// bytes the records cover are compared.
JournalMatch MatchJournal(const Journal& journal);

// Puts the file back as it was before the step (back) or finishes the step,
// and syncs it. The reason when it failed, nothing when done.
std::optional<std::string> ApplyJournal(const Journal& journal, bool back);

struct InterruptedChange {
    std::string JournalPath;
    Journal Contents;
};

// The journals whose steps were interrupted: those in folder that no running
// step holds. Journals with a torn header are removed on the way.
std::vector<InterruptedChange> FindInterruptedChanges(const std::string& folder);

// The path of the file whose interrupted change matches device and inode,
// when there is one: nothing may be written to that file before the user
// decided.
std::optional<std::string> InterruptedChangeOf(int handle, const std::string& folder);

// The refusal of a write from the command line into a file whose last change
// was interrupted: its recovery is left to the window, which asks at its
// next start. Nothing when there is no such change.
std::optional<std::string> InterruptedRefusal(int handle);

// Removes a journal whose change was dealt with, and syncs its folder.
void RemoveJournal(const std::string& journalPath);

} // namespace mosak
