#pragma once

#include "lib/core/Color.h"
#include "lib/core/Redraws.h"
#include "lib/core/RomWrite.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace mosak {

struct Workspace;
class Prompter;

// What a slot holds, as far as a change can alter it.
struct SlotState {
    int32_t Address = 0;
    std::array<uint8_t, 64> Pixels {};
    uint8_t Flip = 0;
    uint8_t PaletteRow = 0;
    bool operator==(const SlotState&) const = default;
};

struct SlotChange {
    int16_t Slot = 0;
    SlotState Before;
    SlotState After;
};

struct ColorChange {
    uint8_t Index = 0;
    Color Before = 0;
    Color After = 0;
};

// One change the user made, as it can be taken back and made again: the slots
// and palette entries it changed, before and after, and the writes it made to
// the open file, in order.
struct HistoryStep {
    std::string Name; // "paint in slot 17"
    std::vector<SlotChange> Slots;
    std::vector<ColorChange> Colors;
    std::vector<RomWrite> Writes;
    // The file the writes went to: undo and redo write only into that file,
    // still under its name.
    uint64_t Device = 0;
    uint64_t Inode = 0;

    // The memory the step keeps, for the history's bound.
    size_t KeptBytes() const;
};

struct HistoryOutcome {
    bool Done = false;
    Redraws Redraw;
    std::string StatusText; // "Undone: paint in slot 17"; empty when nothing was done
};

constexpr size_t kHistoryByteLimit = size_t { 64 } << 20;

constexpr const char* kUndoTitle = "Could not undo";
constexpr const char* kRedoTitle = "Could not redo";

// The workspace's one history of changes, in the order the user made them.
// The windows mark where a change begins and ends (a paint stroke is press to
// release); the step keeps only what differs between the two marks, and the
// file writes made in between. Undoing or redoing a step with file writes is
// itself a write: ConfirmWrite is asked, and then, just before the writes,
// the open file must still be the one the step wrote (same device and inode,
// and still the file under its name: a program that saves by renaming a new
// file over it leaves the old one behind) and hold exactly the bytes the
// step (or its undo) left; otherwise nothing is written and the step stays
// where it is. The writes are journaled (WriteAheadLog) before the first.
class EditHistory {
public:
    explicit EditHistory(size_t byteLimit = kHistoryByteLimit);
    ~EditHistory();
    EditHistory(const EditHistory&) = delete;
    EditHistory& operator=(const EditHistory&) = delete;

    // Marks the start of a change: the slots and the palette are noted, and
    // every file write from now to End belongs to it. A Begin while a change
    // is open makes the inner one part of the outer, and the step takes the
    // inner's name, which names what happened more closely (a drag of a slot
    // that ended as a drop on the browser); each Begin needs its End.
    void Begin(const Workspace& ws, std::string name);
    // Marks the end. A change that changed nothing leaves no step; one that
    // did clears what could be redone. True when a step was kept.
    bool End(const Workspace& ws);
    bool IsOpen() const { return m_depth > 0; }

    bool CanUndo() const { return !IsOpen() && !m_undo.empty(); }
    bool CanRedo() const { return !IsOpen() && !m_redo.empty(); }
    const std::string& UndoName() const;
    const std::string& RedoName() const;

    HistoryOutcome Undo(Workspace& ws, Prompter& prompter, bool saveWarningOn);
    HistoryOutcome Redo(Workspace& ws, Prompter& prompter, bool saveWarningOn);

    // The open file was closed: its writes can no longer be taken back, and
    // no slot is bound to its offsets any more. A change still open is ended
    // first, so that neither its writes nor those made after it to the next
    // file count as one step. The canvas and palette parts of the steps stay,
    // the slots unbound; a step left with nothing goes.
    void ForgetFileWrites(const Workspace& ws);

    size_t KeptBytes() const { return m_keptBytes; }
    size_t UndoCount() const { return m_undo.size(); }
    size_t RedoCount() const { return m_redo.size(); }

private:
    struct OpenStep;

    // Undo (back) or redo: the step moves to the other list when done.
    HistoryOutcome Move(Workspace& ws, Prompter& prompter, bool saveWarningOn, bool back);
    void Keep(HistoryStep step);
    void KeepWithinLimit();

    size_t m_byteLimit;
    size_t m_keptBytes = 0;
    int m_depth = 0;
    std::unique_ptr<OpenStep> m_open;
    std::deque<HistoryStep> m_undo; // newest last
    std::deque<HistoryStep> m_redo; // next to redo last
};

} // namespace mosak
