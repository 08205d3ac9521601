/*
 * Records an edit as the difference between two states of the workspace, together with the ROM
 * writes made in between, and can take it back or make it again. Begin keeps the first state; End
 * compares it with the workspace and puts the resulting step on the undo stack. Undo and redo
 * share one path, which handles the file first and touches the canvas only if that succeeded, then
 * moves the step to the other stack. Both stacks share one byte count, so a kept step may change
 * only together with that count.
 */
#include "lib/editor/EditHistory.h"

#include "lib/core/FileAccess.h"
#include "lib/core/Workspace.h"
#include "lib/core/WriteAheadLog.h"
#include "lib/shell/Prompter.h"
#include "lib/shell/WriteGate.h"

#include <algorithm>
#include <climits>
#include <span>
#include <sys/stat.h>
#include <utility>

namespace mosak {

// The state at the outermost Begin and the writes journaled since. It exists only while a step is
// open.
struct EditHistory::OpenStep {
    std::string Name;
    std::array<SlotState, kSlotCount> Slots;
    std::array<Color, 256> Palette;
    RomWriteJournal Journal;
};

namespace {

// Takes exactly the fields that undo restores; a difference in any other part of a slot makes no
// step.
SlotState StateOf(const EditorSlot& slot)
{
    return { slot.Address, slot.Pixels, slot.Flip, slot.PaletteRow };
}

// The bytes a step's writes leave in the file (after), or the bytes that were
// there before them (before), checked against the file. The ranges the writes
// cover are read in clusters, so that tiles close together cost one read; the
// writes are then laid over a copy of what was read in the order that gives
// the state asked for, and any byte that differs from the copy is one that
// someone else changed.
enum class Side { Before, After };

// Half open: End is the offset just past the last byte.
struct Range {
    int64_t Start = 0;
    int64_t End = 0;
};

// Ranges at most this many bytes apart are read together: [0, 32) and [4000, 4032) become one
// cluster, while a range starting at 8192 begins a new one, since 4032 + 4096 = 8128.
constexpr int64_t kClusterGap = 4096;

// The first write's OldLength is the length before the whole step, so the list must not be empty.
// A file of 1000 bytes with 32 bytes written at 990 ends at 1022.
int64_t LengthAfter(const std::vector<RomWrite>& writes)
{
    int64_t length = writes.front().OldLength;
    for (const RomWrite& write : writes)
        length = std::max(length, write.Offset + static_cast<int64_t>(write.New.size()));
    return length;
}

// The part of a write that the state on that side holds.
std::span<const uint8_t> BytesOn(Side side, const RomWrite& write, int64_t lengthBefore)
{
    if (side == Side::After)
        return write.New;
    // Old bytes past the length before the step were written by the step
    // itself: they were not there before it.
    const int64_t inside = std::clamp<int64_t>(
        lengthBefore - write.Offset, 0, static_cast<int64_t>(write.Old.size()));
    // With a length of 1000 before the step, 16 old bytes at 990 give only the first 10; a write
    // that began at or past 1000 gives none.
    return std::span<const uint8_t>(write.Old).first(static_cast<size_t>(inside));
}

// Needs at least one write, as the lengths are taken from the list. A failed read counts as a
// mismatch, so the caller writes nothing when in doubt.
bool FileHolds(int16_t handle, const std::vector<RomWrite>& writes, Side side)
{
    const int64_t lengthBefore = writes.front().OldLength;
    const int64_t lengthAfter = LengthAfter(writes);
    const int64_t length = OpenFileLength(handle);
    // A file someone else lengthened keeps our bytes intact, unless the step
    // changed the length itself.
    const int64_t expected = side == Side::After ? lengthAfter : lengthBefore;
    // A step that kept the length accepts a longer file; one cut short inside a range that matters
    // is caught below, where a cluster would pass the end.
    if (length < 0 || (lengthAfter != lengthBefore && length != expected))
        return false;

    std::vector<Range> clusters;
    for (const RomWrite& write : writes) {
        const auto bytes = BytesOn(side, write, lengthBefore);
        if (!bytes.empty())
            clusters.push_back({ write.Offset, write.Offset + static_cast<int64_t>(bytes.size()) });
    }
    std::sort(clusters.begin(), clusters.end(),
        [](const Range& a, const Range& b) { return a.Start < b.Start; });
    // Merges in place: the first kept entries are finished clusters, and kept never overtakes the
    // range being read, so no unread range is overwritten.
    size_t kept = 0;
    for (const Range& range : clusters) {
        // The larger end is kept because a range can lie inside an earlier one: [10, 20) after [0,
        // 100) must not shorten it.
        if (kept > 0 && range.Start <= clusters[kept - 1].End + kClusterGap)
            clusters[kept - 1].End = std::max(clusters[kept - 1].End, range.End);
        else
            clusters[kept++] = range;
    }
    clusters.resize(kept);

    std::vector<std::vector<uint8_t>> found(clusters.size());
    std::vector<std::vector<uint8_t>> wanted(clusters.size());
    for (size_t c = 0; c < clusters.size(); ++c) {
        const Range& range = clusters[c];
        // ReadAt takes its count as 32 bits, so a larger cluster cannot be asked for.
        if (range.End > length || range.End - range.Start > INT32_MAX)
            return false;
        found[c].resize(static_cast<size_t>(range.End - range.Start));
        size_t got = 0;
        // A read may return fewer bytes than asked for, so it goes on from where it stopped; zero
        // or an error ends the check.
        while (got < found[c].size()) {
            const int32_t n = ReadAt(handle, range.Start + static_cast<int64_t>(got),
                found[c].data() + got, static_cast<int32_t>(found[c].size() - got));
            if (n <= 0)
                return false;
            got += static_cast<size_t>(n);
        }
        // Starting from what was read makes the gaps between writes compare equal; only bytes
        // covered by a write can differ.
        wanted[c] = found[c];
    }
    const auto layOver = [&](const RomWrite& write) {
        const auto bytes = BytesOn(side, write, lengthBefore);
        if (bytes.empty())
            return;
        // The first cluster that starts after the offset follows the one holding the write. With
        // clusters at 0 and 10000, offset 10020 gives the second, at byte 20. Stepping back is
        // valid because every write with bytes was put into a cluster above.
        const auto cluster = std::upper_bound(clusters.begin(), clusters.end(), write.Offset,
                                 [](int64_t offset, const Range& r) { return offset < r.Start; })
            - 1;
        const auto c = static_cast<size_t>(cluster - clusters.begin());
        std::copy(bytes.begin(), bytes.end(),
            wanted[c].begin() + static_cast<ptrdiff_t>(write.Offset - cluster->Start));
    };
    // After: the last write to a byte decides it. Before: the first one's old
    // bytes are the ones that were there.
    if (side == Side::After)
        std::for_each(writes.begin(), writes.end(), layOver);
    else
        std::for_each(writes.rbegin(), writes.rend(), layOver);
    return wanted == found;
}

// Undoes a single write: first the old bytes, then the length.
bool WriteBack(int16_t handle, const RomWrite& write, RomWriteFault* fault)
{
    if (!write.Old.empty() && !WriteRomBytes(handle, write.Offset, write.Old, fault))
        return false;
    // The write ran past the end the file had then, so the file is cut back: 32 bytes written at
    // 990 into 1000 bytes are cut at 1000.
    if (write.Offset + static_cast<int64_t>(write.New.size()) > write.OldLength)
        return SetRomLength(handle, write.OldLength);
    return true;
}

bool WriteAgain(int16_t handle, const RomWrite& write, RomWriteFault* fault)
{
    return WriteRomBytes(handle, write.Offset, write.New, fault).has_value();
}

// Takes the writes back, last first. When one fails, those already taken
// back are written again, so that the file is left as the step left it.
bool TakeBackWrites(
    int16_t handle, const std::vector<RomWrite>& writes, RomWriteFault* fault, bool& fileRestored)
{
    // Last first, because writes may overlap and each OldLength belongs to the moment before its
    // own write.
    for (size_t i = writes.size(); i-- > 0;) {
        if (!WriteBack(handle, writes[i], fault)) {
            fileRestored = true;
            // Starts with the write that failed, since it may have been taken back in part. The
            // call stands before the && so that the remaining writes are tried even after one
            // fails.
            for (size_t j = i; j < writes.size(); ++j)
                fileRestored = WriteAgain(handle, writes[j], fault) && fileRestored;
            return false;
        }
    }
    return true;
}

// The mirror of TakeBackWrites: makes the writes first to last and, when one fails, takes back
// what was done. The flag is set only on failure, so the caller gives it a starting value.
bool MakeWritesAgain(
    int16_t handle, const std::vector<RomWrite>& writes, RomWriteFault* fault, bool& fileRestored)
{
    for (size_t i = 0; i < writes.size(); ++i) {
        if (!WriteAgain(handle, writes[i], fault)) {
            fileRestored = true;
            // Begins at the failed write itself, which may have reached the file in part, and runs
            // down to the first.
            for (size_t j = i + 1; j-- > 0;)
                fileRestored = WriteBack(handle, writes[j], fault) && fileRestored;
            return false;
        }
    }
    return true;
}

UserMessage ChangedElsewhereMessage(const char* title)
{
    return { "The file was changed by another program since this change was made.\r"
             "\r"
             "Nothing was written; the change stays in the history.",
        kMbExclamation, title };
}

UserMessage WriteFailedMessage(const char* title, bool fileRestored)
{
    if (fileRestored)
        return { "The file could not be written.\r"
                 "\r"
                 "It holds what it held before; the change stays in the history.",
            kMbExclamation, title };
    return { "The file could not be written, and what had been written could not be put back.\r"
             "\r"
             "Check the file before you go on.",
        kMbStop, title };
}

enum class Direction { Back, Again };

// The open file is the one the step wrote, and its name still leads to it.
bool SameFile(const Workspace& ws, const HistoryStep& step)
{
    // A link count of zero means the open file was deleted. The name is looked up as well because
    // a file renamed over the old one leaves the handle on the old inode.
    struct stat open { };
    struct stat named { };
    return ::fstat(ws.RomHandle, &open) == 0 && open.st_nlink > 0
        && static_cast<uint64_t>(open.st_dev) == step.Device
        && static_cast<uint64_t>(open.st_ino) == step.Inode
        && ::stat(ws.RomFileName.c_str(), &named) == 0 && named.st_dev == open.st_dev
        && named.st_ino == open.st_ino;
}

// The writes an undo or redo makes, in order, for the journal.
std::vector<PlannedWrite> PlannedWrites(const HistoryStep& step, Direction direction)
{
    std::vector<PlannedWrite> writes;
    // The order matches the one in which the writes are carried out: forward for redo, backward
    // for undo. Undo leaves out writes without old bytes, which have nothing to put back but the
    // length.
    if (direction == Direction::Again) {
        for (const RomWrite& write : step.Writes)
            writes.push_back({ write.Offset, write.New });
        return writes;
    }
    for (auto write = step.Writes.rbegin(); write != step.Writes.rend(); ++write)
        if (!write->Old.empty())
            writes.push_back({ write->Offset, write->Old });
    return writes;
}

// The file part of an undo or redo: asked, checked, journaled, written. True
// when the step's writes (if any) were carried out. The check comes after
// the question: what another program did while it was open counts.
bool CarryOutWrites(Workspace& ws, Prompter& prompter, bool saveWarningOn, const HistoryStep& step,
    Direction direction)
{
    // A step that changed only the canvas needs neither an open file nor a question.
    if (step.Writes.empty())
        return true;
    const char* title = direction == Direction::Back ? kUndoTitle : kRedoTitle;
    // Before an undo the file must hold what the step left; before a redo, what was there before
    // the step.
    const Side expected = direction == Direction::Back ? Side::After : Side::Before;
    if (ws.RomOpen == VbFalse) {
        prompter.Show(ChangedElsewhereMessage(title));
        return false;
    }
    if (!ConfirmWrite(ws, prompter, saveWarningOn))
        return false;
    if (!SameFile(ws, step) || !FileHolds(ws.RomHandle, step.Writes, expected)) {
        prompter.Show(ChangedElsewhereMessage(title));
        return false;
    }
    WriteAheadLog log(ws.RomHandle);
    const int64_t lengthBefore = step.Writes.front().OldLength;
    // The length goes into the plan only when the undo has to shorten the file. Planning comes
    // before the first write, and if it fails nothing is written.
    const bool planned = direction == Direction::Back && LengthAfter(step.Writes) != lengthBefore
        ? log.Plan(PlannedWrites(step, direction), lengthBefore)
        : log.Plan(PlannedWrites(step, direction));
    if (!planned) {
        prompter.Show(JournalFailedMessage(ws.RomFileName, log.Problem()));
        return false;
    }
    bool fileRestored = true;
    const bool written = direction == Direction::Back
        ? TakeBackWrites(ws.RomHandle, step.Writes, &ws.WriteFault, fileRestored)
        : MakeWritesAgain(ws.RomHandle, step.Writes, &ws.WriteFault, fileRestored);
    // Read again even after a failure, since a file that could not be fully restored may have
    // another length. A length that is unknown or does not fit leaves RomSize alone.
    const int64_t length = OpenFileLength(ws.RomHandle);
    if (length >= 0 && length <= INT32_MAX)
        ws.RomSize = static_cast<int32_t>(length);
    if (!written)
        prompter.Show(WriteFailedMessage(title, fileRestored));
    return written;
}

// Sets recorded states instead of reversing operations, so slots and colours outside the step stay
// as they are. It renders nothing; RedrawsOf names what must be drawn.
void ApplyCanvas(Workspace& ws, const HistoryStep& step, Direction direction)
{
    for (const SlotChange& change : step.Slots) {
        const SlotState& state = direction == Direction::Back ? change.Before : change.After;
        EditorSlot& slot = ws.EditorSlots[static_cast<size_t>(change.Slot)];
        slot.Address = state.Address;
        slot.Pixels = state.Pixels;
        slot.Flip = state.Flip;
        slot.PaletteRow = state.PaletteRow;
    }
    for (const ColorChange& change : step.Colors)
        ws.Palette[change.Index] = direction == Direction::Back ? change.Before : change.After;
}

Redraws RedrawsOf(const HistoryStep& step)
{
    Redraws redraws;
    if (!step.Slots.empty())
        redraws |= Redraws::SlotImages | Redraws::TileTool;
    if (!step.Colors.empty())
        redraws |= kPaletteChanged;
    if (!step.Writes.empty())
        redraws |= Redraws::BrowserReload | Redraws::ScrollRange;
    return redraws;
}

// The name getters return references, so the empty answer needs an object that outlives the call.
const std::string kNoName;

} // namespace

// Counts sizes, not capacities, so moving a step between the stacks leaves its count unchanged.
// The value must be subtracted before a kept step is altered and added again afterwards.
size_t HistoryStep::KeptBytes() const
{
    size_t bytes = sizeof(HistoryStep) + Name.size() + Slots.size() * sizeof(SlotChange)
        + Colors.size() * sizeof(ColorChange);
    for (const RomWrite& write : Writes)
        bytes += sizeof(RomWrite) + write.Old.size() + write.New.size();
    return bytes;
}

EditHistory::EditHistory(size_t byteLimit)
    : m_byteLimit(byteLimit)
{
}

// Defined here because OpenStep is complete only in this file, and the unique_ptr holding it needs
// the complete type to delete it.
EditHistory::~EditHistory() = default;

void EditHistory::Begin(const Workspace& ws, std::string name)
{
    // A nested Begin keeps the outer snapshot and only renames the step, so the edits become one
    // step under the name given last. Each Begin needs its own End.
    if (m_depth++ > 0) {
        m_open->Name = std::move(name);
        return;
    }
    m_open = std::make_unique<OpenStep>();
    m_open->Name = std::move(name);
    for (size_t i = 0; i < m_open->Slots.size(); ++i)
        m_open->Slots[i] = StateOf(ws.EditorSlots[i]);
    m_open->Palette = ws.Palette;
}

bool EditHistory::End(const Workspace& ws)
{
    // An End without a Begin does nothing, and an inner End only lowers the depth.
    if (m_depth == 0 || --m_depth > 0)
        return false;
    const std::unique_ptr<OpenStep> open = std::move(m_open);
    HistoryStep step;
    step.Name = open->Name;
    for (size_t i = 0; i < open->Slots.size(); ++i) {
        const SlotState after = StateOf(ws.EditorSlots[i]);
        // Compares end states only: a slot that was changed and then changed back leaves no entry.
        if (!(after == open->Slots[i]))
            step.Slots.push_back({ static_cast<int16_t>(i), open->Slots[i], after });
    }
    for (size_t i = 0; i < open->Palette.size(); ++i) {
        if (ws.Palette[i] != open->Palette[i])
            step.Colors.push_back({ static_cast<uint8_t>(i), open->Palette[i], ws.Palette[i] });
    }
    step.Writes = open->Journal.Take();
    struct stat file { };
    // Remembers which file was written, by device and inode, for the check in SameFile before a
    // later undo or redo.
    if (!step.Writes.empty() && ws.RomOpen != VbFalse && ::fstat(ws.RomHandle, &file) == 0) {
        step.Device = static_cast<uint64_t>(file.st_dev);
        step.Inode = static_cast<uint64_t>(file.st_ino);
    }
    // Leaves before the redo stack is cleared, so an edit without effect does not cost the user
    // the redo steps.
    if (step.Slots.empty() && step.Colors.empty() && step.Writes.empty())
        return false;
    for (const HistoryStep& dropped : m_redo)
        m_keptBytes -= dropped.KeptBytes();
    m_redo.clear();
    Keep(std::move(step));
    return true;
}

void EditHistory::Keep(HistoryStep step)
{
    m_keptBytes += step.KeptBytes();
    m_undo.push_back(std::move(step));
    KeepWithinLimit();
}

// With a limit of 100 and steps of 40, 40 and 50 bytes, the total of 130 drops the first step and
// ends at 90.
void EditHistory::KeepWithinLimit()
{
    // The oldest steps go first; the newest one stays, however large.
    while (m_keptBytes > m_byteLimit && m_undo.size() + m_redo.size() > 1) {
        if (m_undo.size() > 1 || (m_undo.size() == 1 && m_redo.empty())) {
            m_keptBytes -= m_undo.front().KeptBytes();
            m_undo.pop_front();
        } else {
            // The front of the redo stack is the step undone first, which a redo would reach last.
            m_keptBytes -= m_redo.front().KeptBytes();
            m_redo.pop_front();
        }
    }
}

const std::string& EditHistory::UndoName() const
{
    return m_undo.empty() ? kNoName : m_undo.back().Name;
}

const std::string& EditHistory::RedoName() const
{
    return m_redo.empty() ? kNoName : m_redo.back().Name;
}

HistoryOutcome EditHistory::Undo(Workspace& ws, Prompter& prompter, bool saveWarningOn)
{
    return Move(ws, prompter, saveWarningOn, true);
}

HistoryOutcome EditHistory::Redo(Workspace& ws, Prompter& prompter, bool saveWarningOn)
{
    return Move(ws, prompter, saveWarningOn, false);
}

HistoryOutcome EditHistory::Move(Workspace& ws, Prompter& prompter, bool saveWarningOn, bool back)
{
    std::deque<HistoryStep>& from = back ? m_undo : m_redo;
    std::deque<HistoryStep>& to = back ? m_redo : m_undo;
    // While a step is open its edits are not yet on a stack, so moving another step would mix the
    // two.
    if (IsOpen() || from.empty())
        return {};
    const Direction direction = back ? Direction::Back : Direction::Again;
    HistoryStep& step = from.back();
    // A refusal or failure leaves the step on its stack and the canvas untouched, so the user can
    // try again.
    if (!CarryOutWrites(ws, prompter, saveWarningOn, step, direction))
        return {};
    ApplyCanvas(ws, step, direction);
    // Built before the step is moved away, since it reads the step's name. The byte count needs no
    // change, as it covers both stacks.
    HistoryOutcome outcome { true, RedrawsOf(step), (back ? "Undone: " : "Redone: ") + step.Name };
    to.push_back(std::move(step));
    from.pop_back();
    return outcome;
}

void EditHistory::ForgetFileWrites(const Workspace& ws)
{
    // The depth is set to 1 so that a single End closes the step however deeply it is nested; the
    // Ends still to come then find depth 0 and do nothing.
    if (IsOpen()) {
        m_depth = 1;
        End(ws);
    }
    // Opening a file unbinds every slot from the old one: the kept states do
    // the same, so that no step binds a slot to an offset of another file.
    const auto unbind = [](SlotState& state) {
        if (state.Address >= 0)
            state.Address = SlotUnbound;
    };
    const auto forget = [this, &unbind](auto& steps) {
        for (HistoryStep& step : steps) {
            // The step is taken out of the count with its old size and put back below with its new
            // one.
            m_keptBytes -= step.KeptBytes();
            step.Writes.clear();
            for (SlotChange& change : step.Slots) {
                unbind(change.Before);
                unbind(change.After);
            }
            // A change that was only a binding, such as from offset 4096 to unbound, now has equal
            // sides and is dropped.
            std::erase_if(
                step.Slots, [](const SlotChange& change) { return change.Before == change.After; });
            m_keptBytes += step.KeptBytes();
        }
        for (auto step = steps.begin(); step != steps.end();) {
            // Steps left without any change are removed, since undoing them would do nothing
            // visible. The iterator advances only when nothing was erased, because erase already
            // returns the next step.
            if (step->Slots.empty() && step->Colors.empty()) {
                m_keptBytes -= step->KeptBytes();
                step = steps.erase(step);
            } else {
                ++step;
            }
        }
    };
    forget(m_undo);
    forget(m_redo);
}

} // namespace mosak
