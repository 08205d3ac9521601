#include "lib/editor/EditHistory.h"

#include "lib/core/FileAccess.h"
#include "lib/core/Workspace.h"
#include "lib/shell/Prompter.h"
#include "lib/tiles/WriteGuard.h"

#include <algorithm>
#include <climits>
#include <map>
#include <utility>

namespace mosak {

struct EditHistory::OpenStep {
    std::string Name;
    std::array<SlotState, kSlotCount> Slots;
    std::array<Colour, 256> Palette;
    RomWriteJournal Journal;
};

namespace {

SlotState StateOf(const EditorSlot& slot)
{
    return { slot.Address, slot.Pixels };
}

// What a step's writes leave in the file, or what was there before them: the
// bytes by offset and the file's length.
struct FileImage {
    int64_t Length = 0;
    std::map<int64_t, uint8_t> Bytes;
};

FileImage ImageAfter(const std::vector<RomWrite>& writes)
{
    FileImage image;
    image.Length = writes.front().OldLength;
    for (const RomWrite& write : writes) {
        for (size_t i = 0; i < write.New.size(); ++i)
            image.Bytes[write.Offset + static_cast<int64_t>(i)] = write.New[i];
        image.Length
            = std::max(image.Length, write.Offset + static_cast<int64_t>(write.New.size()));
    }
    return image;
}

FileImage ImageBefore(const std::vector<RomWrite>& writes)
{
    FileImage image;
    image.Length = writes.front().OldLength;
    // Backwards, so that where two writes overlap the first one's old bytes
    // are the ones that were there before the step.
    for (auto write = writes.rbegin(); write != writes.rend(); ++write) {
        for (size_t i = 0; i < write->Old.size(); ++i) {
            const int64_t offset = write->Offset + static_cast<int64_t>(i);
            if (offset < image.Length)
                image.Bytes[offset] = write->Old[i];
        }
    }
    return image;
}

// True when the file holds the image's bytes, and its length when the step
// changed the length (a file someone else lengthened keeps our bytes intact
// otherwise).
bool FileHolds(int16_t handle, const FileImage& image, bool lengthMatters)
{
    const int64_t length = OpenFileLength(handle);
    if (length < 0 || (lengthMatters && length != image.Length))
        return false;
    std::vector<uint8_t> run;
    auto it = image.Bytes.begin();
    while (it != image.Bytes.end()) {
        const int64_t start = it->first;
        run.clear();
        while (it != image.Bytes.end() && it->first == start + static_cast<int64_t>(run.size())
            && run.size() < INT32_MAX) {
            run.push_back(it->second);
            ++it;
        }
        std::vector<uint8_t> found(run.size());
        size_t got = 0;
        while (got < found.size()) {
            const int32_t n = ReadAt(handle, start + static_cast<int64_t>(got), found.data() + got,
                static_cast<int32_t>(found.size() - got));
            if (n <= 0)
                return false;
            got += static_cast<size_t>(n);
        }
        if (found != run)
            return false;
    }
    return true;
}

bool ChangesLength(const std::vector<RomWrite>& writes)
{
    return ImageAfter(writes).Length != writes.front().OldLength;
}

bool WriteBack(int16_t handle, const RomWrite& write)
{
    if (!write.Old.empty() && !WriteRomBytes(handle, write.Offset, write.Old))
        return false;
    if (write.Offset + static_cast<int64_t>(write.New.size()) > write.OldLength)
        return SetRomLength(handle, write.OldLength);
    return true;
}

bool WriteAgain(int16_t handle, const RomWrite& write)
{
    return WriteRomBytes(handle, write.Offset, write.New).has_value();
}

// Takes the writes back, last first. When one fails, those already taken
// back are written again, so that the file is left as the step left it.
bool TakeBackWrites(int16_t handle, const std::vector<RomWrite>& writes, bool& fileRestored)
{
    for (size_t i = writes.size(); i-- > 0;) {
        if (!WriteBack(handle, writes[i])) {
            fileRestored = true;
            for (size_t j = i; j < writes.size(); ++j)
                fileRestored = WriteAgain(handle, writes[j]) && fileRestored;
            return false;
        }
    }
    return true;
}

bool MakeWritesAgain(int16_t handle, const std::vector<RomWrite>& writes, bool& fileRestored)
{
    for (size_t i = 0; i < writes.size(); ++i) {
        if (!WriteAgain(handle, writes[i])) {
            fileRestored = true;
            for (size_t j = i + 1; j-- > 0;)
                fileRestored = WriteBack(handle, writes[j]) && fileRestored;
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

// The file part of an undo or redo: checked, asked, written. True when the
// step's writes (if any) were carried out.
bool CarryOutWrites(Workspace& ws, Prompter& prompter, bool saveWarningOn, const HistoryStep& step,
    Direction direction)
{
    if (step.Writes.empty())
        return true;
    const char* title = direction == Direction::Back ? kUndoTitle : kRedoTitle;
    const FileImage expected
        = direction == Direction::Back ? ImageAfter(step.Writes) : ImageBefore(step.Writes);
    if (ws.RomOpen == VbFalse || !FileHolds(ws.RomHandle, expected, ChangesLength(step.Writes))) {
        prompter.Show(ChangedElsewhereMessage(title));
        return false;
    }
    if (!ConfirmWrite(ws, prompter, saveWarningOn))
        return false;
    bool fileRestored = true;
    const bool written = direction == Direction::Back
        ? TakeBackWrites(ws.RomHandle, step.Writes, fileRestored)
        : MakeWritesAgain(ws.RomHandle, step.Writes, fileRestored);
    const int64_t length = OpenFileLength(ws.RomHandle);
    if (length >= 0 && length <= INT32_MAX)
        ws.RomSize = static_cast<int32_t>(length);
    if (!written)
        prompter.Show(WriteFailedMessage(title, fileRestored));
    return written;
}

void ApplyCanvas(Workspace& ws, const HistoryStep& step, Direction direction)
{
    for (const SlotChange& change : step.Slots) {
        const SlotState& state = direction == Direction::Back ? change.Before : change.After;
        EditorSlot& slot = ws.EditorSlots[static_cast<size_t>(change.Slot)];
        slot.Address = state.Address;
        slot.Pixels = state.Pixels;
    }
    for (const ColourChange& change : step.Colours)
        ws.Palette[change.Index] = direction == Direction::Back ? change.Before : change.After;
}

Redraws RedrawsOf(const HistoryStep& step)
{
    Redraws redraws;
    if (!step.Slots.empty())
        redraws |= Redraws::SlotImages | Redraws::TileTool;
    if (!step.Colours.empty())
        redraws |= kPaletteChanged;
    if (!step.Writes.empty())
        redraws |= Redraws::BrowserReload | Redraws::ScrollRange;
    return redraws;
}

const std::string kNoName;

} // namespace

size_t HistoryStep::KeptBytes() const
{
    size_t bytes = sizeof(HistoryStep) + Name.size() + Slots.size() * sizeof(SlotChange)
        + Colours.size() * sizeof(ColourChange);
    for (const RomWrite& write : Writes)
        bytes += sizeof(RomWrite) + write.Old.size() + write.New.size();
    return bytes;
}

EditHistory::EditHistory(size_t byteLimit)
    : m_byteLimit(byteLimit)
{
}

EditHistory::~EditHistory() = default;

void EditHistory::Begin(const Workspace& ws, std::string name)
{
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
    if (m_depth == 0 || --m_depth > 0)
        return false;
    const std::unique_ptr<OpenStep> open = std::move(m_open);
    HistoryStep step;
    step.Name = open->Name;
    for (size_t i = 0; i < open->Slots.size(); ++i) {
        const SlotState after = StateOf(ws.EditorSlots[i]);
        if (!(after == open->Slots[i]))
            step.Slots.push_back({ static_cast<int16_t>(i), open->Slots[i], after });
    }
    for (size_t i = 0; i < open->Palette.size(); ++i) {
        if (ws.Palette[i] != open->Palette[i])
            step.Colours.push_back({ static_cast<uint8_t>(i), open->Palette[i], ws.Palette[i] });
    }
    step.Writes = open->Journal.Take();
    if (step.Slots.empty() && step.Colours.empty() && step.Writes.empty())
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

void EditHistory::KeepWithinLimit()
{
    // The oldest steps go first; the newest one stays, however large.
    while (m_keptBytes > m_byteLimit && m_undo.size() + m_redo.size() > 1) {
        if (m_undo.size() > 1 || (m_undo.size() == 1 && m_redo.empty())) {
            m_keptBytes -= m_undo.front().KeptBytes();
            m_undo.pop_front();
        } else {
            m_keptBytes -= m_redo.front().KeptBytes();
            m_redo.erase(m_redo.begin());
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
    if (!CanUndo())
        return {};
    HistoryStep& step = m_undo.back();
    if (!CarryOutWrites(ws, prompter, saveWarningOn, step, Direction::Back))
        return {};
    ApplyCanvas(ws, step, Direction::Back);
    HistoryOutcome outcome { true, RedrawsOf(step), "Undone: " + step.Name };
    m_redo.push_back(std::move(step));
    m_undo.pop_back();
    return outcome;
}

HistoryOutcome EditHistory::Redo(Workspace& ws, Prompter& prompter, bool saveWarningOn)
{
    if (!CanRedo())
        return {};
    HistoryStep& step = m_redo.back();
    if (!CarryOutWrites(ws, prompter, saveWarningOn, step, Direction::Again))
        return {};
    ApplyCanvas(ws, step, Direction::Again);
    HistoryOutcome outcome { true, RedrawsOf(step), "Redone: " + step.Name };
    m_undo.push_back(std::move(step));
    m_redo.pop_back();
    return outcome;
}

void EditHistory::ForgetFileWrites()
{
    // Opening a file unbinds every slot from the old one: the kept states do
    // the same, so that no step binds a slot to an offset of another file.
    const auto unbind = [](SlotState& state) {
        if (state.Address >= 0)
            state.Address = SlotUnbound;
    };
    const auto forget = [this, &unbind](auto& steps) {
        for (HistoryStep& step : steps) {
            m_keptBytes -= step.KeptBytes();
            step.Writes.clear();
            for (SlotChange& change : step.Slots) {
                unbind(change.Before);
                unbind(change.After);
            }
            std::erase_if(
                step.Slots, [](const SlotChange& change) { return change.Before == change.After; });
            m_keptBytes += step.KeptBytes();
        }
        for (auto step = steps.begin(); step != steps.end();) {
            if (step->Slots.empty() && step->Colours.empty()) {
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
