/*
 * Journals each change to the open file before it is made, so that a step cut short by a kill can
 * be put back or finished. A log is open for a scope: Plan, CoverWrite and CoverLength return true
 * only once the old and new bytes are synced to a journal file, and the outermost log's destructor
 * syncs the changed file and removes the journal. A journal left behind is found by
 * FindInterruptedChanges, compared with the file by MatchJournal, replayed either way by
 * ApplyJournal and deleted by RemoveJournal. The lock on a journal tells a running step from a
 * dead one.
 */
#include "lib/core/WriteAheadLog.h"

#include "lib/core/Backup.h"
#include "lib/core/FileAccess.h"
#include "lib/core/OwnFolder.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace mosak {
namespace {

namespace fs = std::filesystem;

// An array without a terminating zero, so that sizeof kMagic is exactly the 8 bytes written and
// compared.
constexpr char kMagic[8] = { 'M', 'O', 'S', 'A', 'K', 'J', 'N', 'L' };
// Must stay above the values of JournalRecord::Kind: ReadJournal refuses larger kinds and casts
// the smaller ones to that type.
constexpr uint8_t kEndOfBatch = 2; // the kind of the record that closes a batch
constexpr size_t kMostPathBytes = 4096;
// A journal holds a step's bytes twice; a step of the history is bounded far
// below this.
constexpr int64_t kMostJournalBytes = int64_t(1) << 30;
constexpr std::string_view kJournalSuffix = ".journal";
// mkostemp replaces the six X's, and Create reuses those six characters in the final name. The
// rest must stay equal to kPartialPrefix, by which FindInterruptedChanges knows a partial journal.
constexpr const char* kPartialName = ".partial-journal-XXXXXX";
constexpr std::string_view kPartialPrefix = ".partial-journal-";
// Positions at most this far apart are read in one piece by ReadClusters, which costs some
// unneeded bytes but saves a read for each.
constexpr int64_t kClusterGap = 4096;

WriteAheadLog* g_openLog = nullptr;

std::string Because(const std::string& what, int error)
{
    return what + ": " + std::strerror(error) + ".";
}

// Least significant byte first whatever the machine's own order: 0x01020304 is appended as 04 03
// 02 01. Cursor::Number is the inverse.
void PutU32(Bytes& out, uint32_t value)
{
    for (int k = 0; k < 4; ++k)
        out.push_back(static_cast<uint8_t>(value >> (8 * k)));
}

void PutU64(Bytes& out, uint64_t value)
{
    for (int k = 0; k < 8; ++k)
        out.push_back(static_cast<uint8_t>(value >> (8 * k)));
}

// Continues from start, so Crc(Crc(s, a), b) equals the CRC of a followed by b; Append relies on
// this. Empty bytes give start back, as the loop then makes no call to zlib.
uint32_t Crc(uint32_t start, ByteView bytes)
{
    uLong crc = start;
    // zlib takes at most a uInt per call.
    for (size_t done = 0; done < bytes.size();) {
        const size_t chunk = std::min<size_t>(bytes.size() - done, UINT_MAX);
        crc = ::crc32(crc, bytes.data() + done, static_cast<uInt>(chunk));
        done += chunk;
    }
    return static_cast<uint32_t>(crc);
}

// Reads little-endian fields; every read past the end fails.
class Cursor {
public:
    explicit Cursor(ByteView bytes)
        : m_bytes(bytes)
    {
    }
    size_t Position() const { return m_at; }
    // m_at never passes the end, so the subtraction cannot wrap, however large a count a damaged
    // file claims. A failed call leaves the position and out as they were.
    bool Take(size_t count, ByteView& out)
    {
        if (m_bytes.size() - m_at < count)
            return false;
        out = m_bytes.subspan(m_at, count);
        m_at += count;
        return true;
    }
    template <typename T> bool Number(T& value)
    {
        ByteView raw;
        if (!Take(sizeof(T), raw))
            return false;
        uint64_t result = 0;
        for (size_t k = 0; k < sizeof(T); ++k)
            result |= uint64_t { raw[k] } << (8 * k);
        value = static_cast<T>(result);
        return true;
    }

private:
    ByteView m_bytes;
    size_t m_at = 0;
};

// The header ends with its own CRC, least significant byte first, which is put together again
// here. Each record's CRC starts from this value, so a record copied from a journal with another
// header does not pass.
uint32_t HeaderCrc(const Journal& journal)
{
    const Bytes header = JournalHeaderBytes(journal);
    uint32_t crc = 0;
    for (int k = 0; k < 4; ++k)
        crc |= uint32_t { header[header.size() - 4 + static_cast<size_t>(k)] } << (8 * k);
    return crc;
}

// pread until count bytes or the end of the file; nothing on an error.
std::optional<Bytes> ReadRange(int fd, int64_t offset, size_t count)
{
    // A result shorter than count means that the file ended there; callers tell that apart from an
    // error, which gives nothing.
    Bytes bytes(count);
    size_t got = 0;
    while (got < count) {
        const ssize_t n = ::pread(fd, bytes.data() + got, count - got,
            static_cast<off_t>(offset + static_cast<int64_t>(got)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }
    bytes.resize(got);
    return bytes;
}

// Whether all of bytes reached the file.
bool WriteAll(int fd, int64_t offset, ByteView bytes)
{
    return WriteAllAt(fd, offset, bytes) == bytes.size();
}

// The bytes from `from` to the end of the file as the records will have left
// it: what a new length there cuts off.
std::optional<Bytes> TailAfter(int fd, const std::vector<JournalRecord>& records, int64_t from)
{
    // With a file of 100 bytes, a record of 20 new bytes at 90 and from = 95, the length becomes
    // 110 and the tail 15 bytes: 5 read from the file, 10 zeros, then all of them overlaid with
    // New[5] to New[19].
    struct stat info { };
    if (::fstat(fd, &info) != 0)
        return std::nullopt;
    int64_t length = info.st_size;
    for (const JournalRecord& record : records)
        length = std::max(length, record.Offset + static_cast<int64_t>(record.New.size()));
    if (from >= length)
        return Bytes {};
    // from can lie past the present end when the records extend the file; the count is then held
    // at 0 rather than going negative.
    std::optional<Bytes> tail
        = ReadRange(fd, from, static_cast<size_t>(std::max<int64_t>(info.st_size - from, 0)));
    if (!tail)
        return std::nullopt;
    tail->resize(static_cast<size_t>(length - from)); // a hole reads as zeros
    for (const JournalRecord& record : records)
        for (size_t k = 0; k < record.New.size(); ++k)
            if (const int64_t at = record.Offset + static_cast<int64_t>(k) - from; at >= 0)
                (*tail)[static_cast<size_t>(at)] = record.New[k];
    return tail;
}

// A new name or a removal is a change to the folder, and only a sync of the folder itself makes it
// last through a power cut.
bool SyncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// The journals hold the bytes of the user's files: their folder is one of the
// user's own that no other account may write, as the backups' is.
std::string MakeJournalFolder(const std::string& folder)
{
    // An empty result means success; otherwise it is a whole sentence that Create keeps as the
    // log's Problem.
    if (folder.empty())
        return "There is no home folder to keep the journal of the change in.";
    std::string problem = MakeOwnFolder(folder, "journal folder", ProcessUser());
    if (problem.empty())
        return {};
    // The cast matters because toupper is undefined for a negative char, as a byte above 127 can
    // be.
    problem[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(problem[0])));
    return problem + ".";
}

// Asks Linux for the name behind the descriptor. readlink adds no terminating zero, so its count
// sets the length; a failure gives an empty path.
std::string RealPathOf(int fd)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    std::string path(PATH_MAX, '\0');
    const ssize_t n = ::readlink(link, path.data(), path.size());
    if (n <= 0)
        return {};
    path.resize(static_cast<size_t>(n));
    return path;
}

} // namespace

// The fixed fields take 40 bytes, then come the path and a 4-byte CRC: a path of 20 bytes makes a
// header of 64. ReadJournal takes the fields in this same order, so the two must change together.
Bytes JournalHeaderBytes(const Journal& journal)
{
    Bytes out(std::begin(kMagic), std::end(kMagic));
    PutU32(out, kJournalVersion);
    PutU64(out, journal.Device);
    PutU64(out, journal.Inode);
    PutU64(out, static_cast<uint64_t>(journal.LengthBefore));
    PutU32(out, static_cast<uint32_t>(journal.Path.size()));
    out.insert(out.end(), journal.Path.begin(), journal.Path.end());
    PutU32(out, Crc(0, out));
    return out;
}

namespace {

// A record's kind, offset and two lengths, the bytes before its old ones.
Bytes RecordFieldBytes(const JournalRecord& record)
{
    // 17 bytes. Old and New have lengths of their own because a write past the end of the file
    // replaces fewer bytes than it writes.
    Bytes out;
    out.push_back(static_cast<uint8_t>(record.Type));
    PutU64(out, static_cast<uint64_t>(record.Offset));
    PutU32(out, static_cast<uint32_t>(record.Old.size()));
    PutU32(out, static_cast<uint32_t>(record.New.size()));
    return out;
}

// A record's fields, bytes and CRC, appended to out.
void AppendRecordBytes(uint32_t headerCrc, const JournalRecord& record, Bytes& out)
{
    // out may already hold earlier records; the CRC must cover only the bytes from here on.
    const size_t start = out.size();
    const Bytes fields = RecordFieldBytes(record);
    out.insert(out.end(), fields.begin(), fields.end());
    out.insert(out.end(), record.Old.begin(), record.Old.end());
    out.insert(out.end(), record.New.begin(), record.New.end());
    PutU32(out, Crc(headerCrc, ByteView(out).subspan(start)));
}

// A record's bytes besides its old and new ones: kind, offset, two lengths, CRC.
constexpr size_t kRecordFieldBytes = 1 + 8 + 4 + 4 + 4;

// The end record of a batch of count records: laid out as a record, though
// not one of the journal's.
Bytes EndOfBatchBytes(uint32_t headerCrc, size_t count)
{
    Bytes end;
    end.push_back(kEndOfBatch);
    // The offset field carries the number of records in the batch, which ReadJournal compares with
    // what it gathered.
    PutU64(end, static_cast<uint64_t>(count));
    PutU32(end, 0);
    PutU32(end, 0);
    PutU32(end, Crc(headerCrc, end));
    return end;
}

} // namespace

// One record without the end record of a batch; ReadJournal drops it unless an end record follows.
Bytes JournalRecordBytes(const Journal& journal, const JournalRecord& record)
{
    Bytes out;
    AppendRecordBytes(HeaderCrc(journal), record, out);
    return out;
}

Bytes JournalBatchBytes(const Journal& journal, const std::vector<JournalRecord>& records)
{
    // The whole batch is made in one buffer of its final size: a step of
    // many megabytes is copied once, not again at every record.
    size_t size = kRecordFieldBytes;
    for (const JournalRecord& record : records)
        size += kRecordFieldBytes + record.Old.size() + record.New.size();
    Bytes out;
    out.reserve(size);
    const uint32_t headerCrc = HeaderCrc(journal);
    for (const JournalRecord& record : records)
        AppendRecordBytes(headerCrc, record, out);
    const Bytes end = EndOfBatchBytes(headerCrc, records.size());
    out.insert(out.end(), end.begin(), end.end());
    return out;
}

// Writes all records as a single batch, even if they were journaled in several. Reading the result
// gives the same records in the same order.
Bytes JournalBytes(const Journal& journal)
{
    Bytes out = JournalHeaderBytes(journal);
    const Bytes batch = JournalBatchBytes(journal, journal.Records);
    out.insert(out.end(), batch.begin(), batch.end());
    return out;
}

// A fault in the header gives nothing at all, while a fault further on ends the reading and keeps
// the batches completed before it. A journal whose first batch is torn therefore comes back with
// no records.
std::optional<Journal> ReadJournal(ByteView bytes)
{
    Cursor in(bytes);
    ByteView magic;
    uint32_t version = 0;
    uint32_t pathLength = 0;
    uint64_t lengthBefore = 0;
    Journal journal;
    if (!in.Take(sizeof kMagic, magic) || !std::equal(magic.begin(), magic.end(), kMagic)
        || !in.Number(version) || version != kJournalVersion || !in.Number(journal.Device)
        || !in.Number(journal.Inode) || !in.Number(lengthBefore) || !in.Number(pathLength)
        || pathLength > kMostPathBytes)
        return std::nullopt;
    ByteView path;
    if (!in.Take(pathLength, path))
        return std::nullopt;
    // Taken before the stored CRC is read, while the position is still just behind the path.
    const uint32_t headerCrc = Crc(0, bytes.first(in.Position()));
    uint32_t storedCrc = 0;
    if (!in.Number(storedCrc) || storedCrc != headerCrc || static_cast<int64_t>(lengthBefore) < 0)
        return std::nullopt;
    journal.Path.assign(path.begin(), path.end());
    journal.LengthBefore = static_cast<int64_t>(lengthBefore);
    // The records of the batches up to the first torn one.
    std::vector<JournalRecord> batch;
    // The regular end of the journal also leaves through a failed read: no kind byte is left to
    // take.
    while (true) {
        const size_t start = in.Position();
        uint8_t kind = 0;
        uint64_t offset = 0;
        uint32_t oldLength = 0;
        uint32_t newLength = 0;
        ByteView old;
        ByteView fresh;
        uint32_t crc = 0;
        if (!in.Number(kind) || kind > kEndOfBatch || !in.Number(offset) || !in.Number(oldLength)
            || !in.Number(newLength) || !in.Take(oldLength, old) || !in.Take(newLength, fresh))
            break;
        // Must come before the stored CRC is taken, so that the range ends with the new bytes. The
        // order matches Append: fields, old bytes, new bytes.
        const uint32_t computed = Crc(headerCrc, bytes.subspan(start, in.Position() - start));
        if (!in.Number(crc) || crc != computed || static_cast<int64_t>(offset) < 0
            || (kind == 1 && newLength != 0))
            break;
        if (kind == kEndOfBatch) {
            // After three records the end record must say 3; another count means that records are
            // lost or left over, and the batch is not taken.
            if (offset != batch.size() || oldLength != 0 || newLength != 0)
                break;
            for (JournalRecord& record : batch)
                journal.Records.push_back(std::move(record));
            batch.clear();
            continue;
        }
        // Only held for now. Records still in batch when the loop ends are dropped: Append reports
        // success only after the end record is synced, so no write to the file was allowed on
        // their strength.
        batch.push_back({ static_cast<JournalRecord::Kind>(kind), static_cast<int64_t>(offset),
            Bytes(old.begin(), old.end()), Bytes(fresh.begin(), fresh.end()) });
    }
    return journal;
}

UserMessage JournalFailedMessage(const std::string& path, const std::string& reason)
{
    return { "The change to " + path + " could not be journaled before it was written.\r\r" + reason
            + "\r\rNothing was written to the file.",
        kMbExclamation, "Could not write to file" };
}

// A sibling of the backup folder: backups in /a/b/backups put the journals in /a/b/journal.
// Without a backup folder it is empty, which MakeJournalFolder refuses.
std::string JournalFolder()
{
    const std::string backups = BackupFolder();
    if (backups.empty())
        return {};
    return (fs::path(backups).parent_path() / "journal").string();
}

// Belongs to the outermost log alone; a log opened inside another has none and passes its calls
// on.
struct WriteAheadLog::State {
    // Borrowed from the caller: it is read, looked at and synced here, but not closed.
    int16_t Rom = -1;
    std::string Folder;
    std::string Path; // the journal, once made
    // Stays -1 until Create has succeeded; the destructor takes that as the sign that there is no
    // journal to remove.
    int Fd = -1;
    int64_t End = 0; // where the next record goes
    Journal Contents; // the records journaled so far
    // An index into Contents.Records, the record that covered the last write.
    size_t Next = 0; // where the search for a covering record starts
    // Once set it is not cleared, and Append refuses everything after it. A write that an earlier
    // record covers still passes.
    std::string Problem;

    bool Append(std::vector<JournalRecord> records);
    bool Create();
};

// Runs at the first Append, so a step that changes nothing leaves no trace on disk. The file's
// identity and length are taken here, before the step's first write, since LengthBefore is what
// putting the step back returns to.
bool WriteAheadLog::State::Create()
{
    struct stat info { };
    if (::fstat(Rom, &info) != 0) {
        Problem = Because("The file could not be looked at", errno);
        return false;
    }
    Contents.Device = static_cast<uint64_t>(info.st_dev);
    Contents.Inode = static_cast<uint64_t>(info.st_ino);
    Contents.LengthBefore = info.st_size;
    Contents.Path = RealPathOf(Rom);
    Folder = JournalFolder();
    if (std::string refusal = MakeJournalFolder(Folder); !refusal.empty()) {
        Problem = refusal;
        return false;
    }
    // Made under a name the start-up passes over, locked, and named as a
    // journal only once its header is on disk and the lock held.
    std::string partial = Folder + "/" + kPartialName;
    Fd = ::mkostemp(partial.data(), O_CLOEXEC);
    if (Fd < 0) {
        Problem = Because("The journal of the change could not be made in " + Folder, errno);
        return false;
    }
    const Bytes header = JournalHeaderBytes(Contents);
    // Seconds, process id and the six characters mkostemp chose, joined by dashes. With the time
    // in front, the sorted names in FindInterruptedChanges follow the order of the steps.
    const std::string stamp = std::to_string(std::time(nullptr)) + "-" + std::to_string(::getpid())
        + "-" + partial.substr(partial.size() - 6);
    std::string path = Folder + "/" + stamp + std::string(kJournalSuffix);
    // The lock comes first and belongs to the open file, not its name, so it is still held after
    // the rename. The sync before the rename means that a file with the journal suffix has a whole
    // header.
    const bool written = ::flock(Fd, LOCK_EX) == 0 && WriteAll(Fd, 0, header) && ::fsync(Fd) == 0;
    // RENAME_NOREPLACE makes the rename fail rather than replace a journal already under that
    // name.
    const bool named = written
        && ::renameat2(AT_FDCWD, partial.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0;
    if (!named || !SyncFolder(Folder)) {
        Problem = Because("The journal of the change could not be written in " + Folder, errno);
        ::unlink((named ? path : partial).c_str());
        ::close(Fd);
        // The destructor must not sync, unlink or close for a journal that was never finished.
        Fd = -1;
        return false;
    }
    Path = std::move(path);
    End = static_cast<int64_t>(header.size());
    return true;
}

// Writes the records as one batch, all or nothing: a kill before the end record is on disk makes
// ReadJournal drop the whole batch. True means that the batch is synced and the file may now be
// changed.
bool WriteAheadLog::State::Append(std::vector<JournalRecord> records)
{
    if (!Problem.empty())
        return false;
    if (Fd < 0 && !Create())
        return false;
    // Starts with the end record's 21 bytes. One record with 10 old and 10 new bytes makes 21 + 21
    // + 20 = 62.
    int64_t size = static_cast<int64_t>(kRecordFieldBytes);
    for (const JournalRecord& record : records)
        size += static_cast<int64_t>(kRecordFieldBytes + record.Old.size() + record.New.size());
    if (End + size > kMostJournalBytes) {
        Problem = "The change is too large to be journaled.";
        return false;
    }
    // Written record by record straight from the records' bytes, as
    // JournalBatchBytes lays them out: a step of many megabytes is not copied
    // into one buffer first.
    const uint32_t headerCrc = HeaderCrc(Contents);
    // A working copy: End moves only when the whole batch is on disk.
    int64_t at = End;
    const auto put = [&](ByteView bytes) {
        const bool whole = WriteAll(Fd, at, bytes);
        // Moves on even after a short write; that is harmless to End, because the false result
        // fails the batch.
        at += static_cast<int64_t>(bytes.size());
        return whole;
    };
    bool written = true;
    for (const JournalRecord& record : records) {
        const Bytes fields = RecordFieldBytes(record);
        // Chained over the three parts, this equals the CRC that AppendRecordBytes takes over them
        // in one piece.
        const uint32_t crc = Crc(Crc(Crc(headerCrc, fields), record.Old), record.New);
        Bytes tail;
        PutU32(tail, crc);
        written = written && put(fields) && put(record.Old) && put(record.New) && put(tail);
    }
    const Bytes end = EndOfBatchBytes(headerCrc, records.size());
    // The sync is what makes this a write-ahead log: without it the file's new bytes could reach
    // the disk before the old ones are kept anywhere.
    if (!written || !put(end) || ::fdatasync(Fd) != 0) {
        Problem = Because("The journal of the change could not be written in " + Folder, errno);
        return false;
    }
    End = at;
    // Only synced records get in here, since CoverWrite and CoverLength take a record in this list
    // as leave to write.
    for (JournalRecord& record : records)
        Contents.Records.push_back(std::move(record));
    return true;
}

// A log opened while another is open joins it: its own handle is ignored, and its changes go into
// the outer step's journal.
WriteAheadLog::WriteAheadLog(int16_t handle)
{
    if (g_openLog != nullptr) {
        m_outer = g_openLog;
        return;
    }
    m_state = new State;
    m_state->Rom = handle;
    g_openLog = this;
}

WriteAheadLog::~WriteAheadLog()
{
    if (m_state == nullptr)
        return;
    // Cleared first, and only by the log that set it; a joined log has returned above.
    g_openLog = nullptr;
    if (m_state->Fd >= 0) {
        // The step's bytes reach the disk before the journal that could take
        // them back goes.
        ::fdatasync(m_state->Rom);
        ::unlink(m_state->Path.c_str());
        // Makes the removal last, or a finished step could look interrupted after a power cut. The
        // descriptor, and the lock with it, goes only after the name, so a scan meanwhile does not
        // take this step for a dead one.
        SyncFolder(m_state->Folder);
        ::close(m_state->Fd);
    }
    delete m_state;
}

// Null when no step is open; WriteRomBytes and SetRomLength then open a log for their one change.
WriteAheadLog* WriteAheadLog::Open()
{
    return g_openLog;
}

const std::string& WriteAheadLog::Problem() const
{
    return m_outer ? m_outer->Problem() : m_state->Problem;
}

// Journals a whole step ahead in one batch, with one sync. The writes that follow are then found
// by CoverWrite and need no further journaling, and a kill can never leave only part of the plan
// in the journal.
bool WriteAheadLog::Plan(const std::vector<PlannedWrite>& writes, std::optional<int64_t> newLength)
{
    if (m_outer)
        return m_outer->Plan(writes, newLength);
    std::vector<JournalRecord> records;
    for (const PlannedWrite& write : writes) {
        // The bytes before any planned write is made, so two overlapping writes both keep the same
        // old bytes. At the end of the file Old comes out shorter than New.
        std::optional<Bytes> old = ReadRange(m_state->Rom, write.Offset, write.New.size());
        if (!old) {
            m_state->Problem = Because("The file could not be read", errno);
            return false;
        }
        records.push_back({ JournalRecord::Kind::Write, write.Offset, std::move(*old), write.New });
    }
    if (newLength) {
        // The planned writes are not in the file yet, so they are handed over to be laid over what
        // is read.
        std::optional<Bytes> tail = TailAfter(m_state->Rom, records, *newLength);
        if (!tail) {
            m_state->Problem = Because("The file could not be read", errno);
            return false;
        }
        // A length that cuts nothing off gets no record here; CoverLength makes one if that length
        // is then set.
        if (!tail->empty())
            records.push_back({ JournalRecord::Kind::Length, *newLength, std::move(*tail), {} });
    }
    return records.empty() || m_state->Append(std::move(records));
}

// Called before each write: true when a journaled record already holds these very bytes for this
// place, or once a new record for them is on disk.
bool WriteAheadLog::CoverWrite(int64_t offset, ByteView old, ByteView bytes)
{
    if (m_outer)
        return m_outer->CoverWrite(offset, old, bytes);
    const auto& records = m_state->Contents.Records;
    const auto covers = [&](const JournalRecord& record) {
        // For a record of 50 new bytes at 100 and a write of 10 at 120, inside is 20; 20 + 10 fits
        // in 50, and New[20] to New[29] must equal the bytes. One differing byte makes the write
        // need its own record.
        const int64_t inside = offset - record.Offset;
        return record.Type == JournalRecord::Kind::Write && inside >= 0
            && inside + static_cast<int64_t>(bytes.size())
            <= static_cast<int64_t>(record.New.size())
            && std::equal(bytes.begin(), bytes.end(), record.New.begin() + inside);
    };
    for (size_t k = 0; k < records.size(); ++k) {
        // Begins at the last match and wraps round: with 3 records and Next 2 the order is 2, 0,
        // 1. Writes made in the order of the plan are so found at once or one record on.
        const size_t at = (m_state->Next + k) % records.size();
        if (covers(records[at])) {
            m_state->Next = at;
            return true;
        }
    }
    if (!m_state->Append({ { JournalRecord::Kind::Write, offset, Bytes(old.begin(), old.end()),
            Bytes(bytes.begin(), bytes.end()) } }))
        return false;
    // records refers to the list itself, so it already includes the record just appended.
    m_state->Next = records.size() - 1;
    return true;
}

bool WriteAheadLog::CoverLength(int64_t length)
{
    if (m_outer)
        return m_outer->CoverLength(length);
    for (const JournalRecord& record : m_state->Contents.Records)
        if (record.Type == JournalRecord::Kind::Length && record.Offset == length)
            return true;
    // No records are passed: the step's earlier writes are in the file by now, so its present
    // bytes are the ones cut off.
    std::optional<Bytes> tail = TailAfter(m_state->Rom, {}, length);
    if (!tail) {
        m_state->Problem = Because("The file could not be read", errno);
        return false;
    }
    return m_state->Append({ { JournalRecord::Kind::Length, length, std::move(*tail), {} } });
}

namespace {

// What one record says of one byte of the file.
struct Event {
    int64_t Position = 0;
    uint32_t Record = 0;
    // The order of the names is the sort order within one record: the old byte has to come before
    // what the record did to it.
    enum Kind : uint8_t { Old, New, Cut } Type = Old;
    uint8_t Value = 0;
    auto Key() const { return std::tuple(Position, Record, Type); }
};

// Turns the records into single bytes sorted by position and, within a position, by the order of
// the step. A write at 5 of the byte 2 over 1 gives Old 1, then New 2; a cut there gives Old, then
// Cut.
std::vector<Event> EventsOf(const Journal& journal)
{
    std::vector<Event> events;
    for (size_t r = 0; r < journal.Records.size(); ++r) {
        const JournalRecord& record = journal.Records[r];
        const auto index = static_cast<uint32_t>(r);
        for (size_t k = 0; k < record.Old.size(); ++k)
            events.push_back(
                { record.Offset + static_cast<int64_t>(k), index, Event::Old, record.Old[k] });
        if (record.Type == JournalRecord::Kind::Length)
            for (size_t k = 0; k < record.Old.size(); ++k)
                events.push_back({ record.Offset + static_cast<int64_t>(k), index, Event::Cut, 0 });
        for (size_t k = 0; k < record.New.size(); ++k)
            events.push_back(
                { record.Offset + static_cast<int64_t>(k), index, Event::New, record.New[k] });
    }
    std::sort(events.begin(), events.end(),
        [](const Event& a, const Event& b) { return a.Key() < b.Key(); });
    return events;
}

// The file's bytes at the positions, read in clusters; nothing on an error.
std::optional<std::vector<std::pair<int64_t, Bytes>>> ReadClusters(
    int fd, const std::vector<Event>& events, int64_t length)
{
    // Half-open ranges, built in one pass because the events are sorted. Positions 10, 4000 and
    // 9000 give 10 to 4001 and 9000 to 9001: 4000 is within 11 + 4096, but 9000 is past 4001 +
    // 4096.
    std::vector<std::pair<int64_t, int64_t>> ranges;
    for (const Event& event : events) {
        if (event.Position >= length)
            continue;
        if (!ranges.empty() && event.Position <= ranges.back().second + kClusterGap)
            ranges.back().second = std::max(ranges.back().second, event.Position + 1);
        else
            ranges.emplace_back(event.Position, event.Position + 1);
    }
    std::vector<std::pair<int64_t, Bytes>> clusters;
    for (const auto& [start, end] : ranges) {
        std::optional<Bytes> bytes = ReadRange(fd, start, static_cast<size_t>(end - start));
        // Every range lies below length, so a short read means that the file shrank since it was
        // measured.
        if (!bytes || static_cast<int64_t>(bytes->size()) != end - start)
            return std::nullopt;
        clusters.emplace_back(start, std::move(*bytes));
    }
    return clusters;
}

} // namespace

// Compares the file, byte by byte where the journal knows it, with the states before and after the
// step. Mixed is a step stopped partway; Changed means that the file is gone, unreadable, another
// one, or holds something the step did not put there.
JournalMatch MatchJournal(const Journal& journal)
{
    struct stat byName { };
    if (::stat(journal.Path.c_str(), &byName) != 0 || !S_ISREG(byName.st_mode)
        || static_cast<uint64_t>(byName.st_dev) != journal.Device
        || static_cast<uint64_t>(byName.st_ino) != journal.Inode)
        return JournalMatch::Changed;
    // O_NONBLOCK keeps the open from hanging if a pipe has taken the name since the stat.
    const int fd = ::open(journal.Path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return JournalMatch::Changed;
    struct stat info { };
    if (::fstat(fd, &info) != 0 || static_cast<uint64_t>(info.st_ino) != journal.Inode) {
        ::close(fd);
        return JournalMatch::Changed;
    }
    const int64_t length = info.st_size;
    // The lengths the step passes through: a kill leaves one between two of
    // them.
    int64_t lengthAfter = journal.LengthBefore;
    int64_t shortest = lengthAfter;
    int64_t longest = lengthAfter;
    for (const JournalRecord& record : journal.Records) {
        // A write can only lengthen the file, while a Length record sets it. From 100 bytes, a
        // write ending at 120 and then a cut to 80 give shortest 80, longest 120 and lengthAfter
        // 80.
        lengthAfter = record.Type == JournalRecord::Kind::Length
            ? record.Offset
            : std::max(lengthAfter, record.Offset + static_cast<int64_t>(record.New.size()));
        shortest = std::min(shortest, lengthAfter);
        longest = std::max(longest, lengthAfter);
    }
    if (length < shortest || length > longest) {
        ::close(fd);
        return JournalMatch::Changed;
    }
    const std::vector<Event> events = EventsOf(journal);
    const auto clusters = ReadClusters(fd, events, length);
    ::close(fd);
    if (!clusters)
        return JournalMatch::Changed;

    // The lengths give the first answer; each position below can only turn before or after to
    // false.
    bool before = length == journal.LengthBefore;
    bool after = length == lengthAfter;
    size_t cluster = 0;
    for (size_t i = 0; i < events.size();) {
        const int64_t position = events[i].Position;
        // Before the step: the old byte of the first record that knew it.
        // After: the step replayed over it.
        // -1: the state has no byte there.
        int first = -1;
        int last = -1;
        // Every value the step gave this byte, as a kill may have left any of them.
        std::vector<int> written;
        bool firstSeen = false;
        for (; i < events.size() && events[i].Position == position; ++i) {
            const Event& event = events[i];
            // Old bytes of later records are values from within the step, so only the first one
            // tells what was there before it.
            if (event.Type == Event::Old && !firstSeen) {
                firstSeen = true;
                // An old byte at or past LengthBefore was added by the step itself and later cut
                // off; before the step there was none.
                if (position < journal.LengthBefore)
                    first = event.Value;
                last = first;
            } else if (event.Type == Event::New) {
                firstSeen = true;
                written.push_back(event.Value);
                last = event.Value;
            } else if (event.Type == Event::Cut) {
                last = -1;
            }
        }
        // The file has no byte here now, which fits only a state that had none either.
        if (position >= length) {
            before = before && first < 0;
            after = after && last < 0;
            continue;
        }
        // Positions rise, so the cluster index only moves forward. It stays in range because each
        // position below length was put in a cluster.
        while ((*clusters)[cluster].first + static_cast<int64_t>((*clusters)[cluster].second.size())
            <= position)
            ++cluster;
        const int found = (*clusters)[cluster]
                              .second[static_cast<size_t>(position - (*clusters)[cluster].first)];
        before = before && first == found;
        after = after && last == found;
        // With old byte 5 and writes of 7 and then 9, finding 5, 7 or 9 fits a step stopped
        // partway; finding 8 does not.
        if (first != found && std::find(written.begin(), written.end(), found) == written.end())
            return JournalMatch::Changed;
    }
    // Asked first, so a step whose two states are the same counts as not begun.
    if (before)
        return JournalMatch::Before;
    if (after)
        return JournalMatch::After;
    return JournalMatch::Mixed;
}

// Puts the step back when back is true, otherwise carries it through; an empty result is success.
// Every record is written whatever the file holds now, so a second run ends in the same state. The
// journal itself is left in place.
std::optional<std::string> ApplyJournal(const Journal& journal, bool back)
{
    // Written here, not through WriteRomBytes: these are the writes of the
    // journal itself. A kill while they run leaves every byte old or new and
    // the journal in place, and the next start applies it again.
    const int fd = ::open(journal.Path.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return Because("The file could not be opened for writing", errno);
    struct stat info { };
    // Checked on the opened descriptor, so the file compared with the journal is the very one
    // written to below.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)
        || static_cast<uint64_t>(info.st_dev) != journal.Device
        || static_cast<uint64_t>(info.st_ino) != journal.Inode) {
        ::close(fd);
        return std::string("Another file has taken its name.");
    }
    bool done = true;
    if (back) {
        // Every old byte is the one the file held before the record that
        // knew it; last record first, the first record's bytes win.
        for (size_t r = journal.Records.size(); done && r-- > 0;)
            done = WriteAll(fd, journal.Records[r].Offset, journal.Records[r].Old);
        // Comes last, as the old bytes of a cut may reach past LengthBefore and would lengthen the
        // file again.
        done = done && ::ftruncate(fd, static_cast<off_t>(journal.LengthBefore)) == 0;
    } else {
        // Forward order matters: a later record may overwrite or cut off what an earlier one
        // wrote.
        for (const JournalRecord& record : journal.Records) {
            done = record.Type == JournalRecord::Kind::Write
                ? WriteAll(fd, record.Offset, record.New)
                : ::ftruncate(fd, static_cast<off_t>(record.Offset)) == 0;
            if (!done)
                break;
        }
    }
    // Kept now because the close below can change errno.
    const int error = errno;
    const bool synced = done && ::fdatasync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!done)
        return Because("The file could not be written", error);
    if (!synced || !closed)
        return Because("The file could not be written to disk", errno);
    return std::nullopt;
}

// Lists this user's journals that no running step holds, and deletes on the way those that cannot
// matter: partial ones and ones without a complete batch. A missing or unreadable folder gives an
// empty list.
std::vector<InterruptedChange> FindInterruptedChanges(const std::string& folder)
{
    std::vector<InterruptedChange> found;
    std::error_code error;
    std::vector<fs::path> names;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error))
        names.push_back(entry->path());
    std::sort(names.begin(), names.end());
    for (const fs::path& path : names) {
        const std::string name = path.filename().string();
        const bool partial = name.starts_with(kPartialPrefix);
        if (!partial && !name.ends_with(kJournalSuffix))
            continue;
        struct stat byName { };
        // lstat does not follow a link, so links, folders and other users' files are passed over.
        if (::lstat(path.c_str(), &byName) != 0 || !S_ISREG(byName.st_mode)
            || byName.st_uid != ::geteuid())
            continue;
        // O_NOFOLLOW refuses a link put under the name since the lstat; the inode comparison below
        // catches any other exchange.
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        struct stat info { };
        // A running step holds its journal's lock; a removed one is no longer
        // under its name.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &info) != 0
            || info.st_ino != byName.st_ino || info.st_size > kMostJournalBytes) {
            ::close(fd);
            continue;
        }
        // A partial journal: its step was killed before its first write.
        if (partial) {
            ::unlink(path.c_str());
            ::close(fd);
            continue;
        }
        const std::optional<Bytes> bytes = ReadRange(fd, 0, static_cast<size_t>(info.st_size));
        ::close(fd);
        // A journal that could not be read stays on disk for a later try, unlike one read and
        // found to have no records.
        if (!bytes)
            continue;
        std::optional<Journal> journal = ReadJournal(*bytes);
        if (!journal || journal->Records.empty()) {
            // Torn before any record was complete: no write of it began.
            RemoveJournal(path.string());
            continue;
        }
        found.push_back({ path.string(), std::move(*journal) });
    }
    return found;
}

std::optional<std::string> InterruptedChangeOf(int handle, const std::string& folder)
{
    struct stat info { };
    if (::fstat(handle, &info) != 0)
        return std::nullopt;
    // Device and inode are compared, not names, so the file is recognised under another name too.
    // The journal of a step still running is locked and does not show up here.
    for (const InterruptedChange& change : FindInterruptedChanges(folder))
        if (change.Contents.Device == static_cast<uint64_t>(info.st_dev)
            && change.Contents.Inode == static_cast<uint64_t>(info.st_ino))
            return change.Contents.Path;
    return std::nullopt;
}

// Nothing means that no interrupted change stands in the way. The text has no capital and no full
// stop, so it can stand inside a longer sentence.
std::optional<std::string> InterruptedRefusal(int handle)
{
    const std::optional<std::string> path = InterruptedChangeOf(handle, JournalFolder());
    if (!path)
        return std::nullopt;
    return "the last change to " + *path
        + " was interrupted; start mosak, which asks whether to put it back or to finish it";
}

void RemoveJournal(const std::string& journalPath)
{
    ::unlink(journalPath.c_str());
    // Without this sync a power cut could bring the journal back, and a settled change would be
    // asked about again.
    SyncFolder(fs::path(journalPath).parent_path().string());
}

} // namespace mosak
