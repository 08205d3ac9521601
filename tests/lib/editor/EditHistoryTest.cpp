#include "lib/editor/EditHistory.h"

#include "lib/editor/EditorCommands.h"
#include "lib/editor/TileWrite.h"
#include "tests/lib/editor/EditorFixture.h"

#include <fstream>

namespace mosak::testing {
namespace {

// Everything a step can change: the file, the slots and the palette.
struct Snapshot {
    std::string File;
    std::vector<SlotState> Slots;
    std::array<Color, 256> Palette {};
    int32_t RomSize = 0;
    bool operator==(const Snapshot&) const = default;
};

class EditHistoryTest : public EditorFixture {
protected:
    // Reads the file from disk anew, so a snapshot shows what was written and not what the
    // workspace believes. A test must call OpenTestRom first, as m_path is empty before that.
    Snapshot Take() const
    {
        Snapshot snapshot;
        snapshot.File = FileBytes(m_path);
        for (const EditorSlot& slot : m_ws.EditorSlots)
            snapshot.Slots.push_back({ slot.Address, slot.Pixels });
        snapshot.Palette = m_ws.Palette;
        snapshot.RomSize = m_ws.RomSize;
        return snapshot;
    }

    void OpenTestRom(int size)
    {
        m_path = MakeRom(size);
        OpenRom(m_path);
    }

    // The bytes of the file changed behind the program's back.
    void ChangeFileElsewhere(int64_t offset, char byte)
    {
        // Opened for reading as well as writing, since writing alone would empty the file first.
        // The stream closes on return, so the byte is in place before the next call.
        std::fstream file(m_path, std::ios::binary | std::ios::in | std::ios::out);
        file.seekp(offset);
        file.put(byte);
    }

    HistoryOutcome Undo() { return m_history.Undo(m_ws, m_prompter, false); }
    HistoryOutcome Redo() { return m_history.Redo(m_ws, m_prompter, false); }

    std::string m_path;
    EditHistory m_history;
};

TEST_F(EditHistoryTest, MixedEditsAndWritesUndoToTheStartAndRedoToTheEnd)
{
    OpenTestRom(4096);
    std::vector<Snapshot> states { Take() };
    const auto step = [&](const std::string& name, const std::function<void()>& change) {
        m_history.Begin(m_ws, name);
        change();
        EXPECT_TRUE(m_history.End(m_ws)) << name;
        states.push_back(Take());
    };

    step("load into slot 0", [&] { BindSlot(0, 64, 7); });
    step("paint in slot 0", [&] { m_ws.EditorSlots[0].Pixels[9] = 200; });
    step("save all", [&] {
        BindSlot(5, 128, 3);
        EXPECT_EQ(SaveAllTiles(m_ws, m_prompter, false).Saved, 2);
    });
    step("colour 4", [&] { m_ws.Palette[4] = MakeColor(1, 2, 3); });
    step("save all", [&] {
        m_ws.EditorSlots[0].Pixels.fill(9);
        EXPECT_EQ(SaveAllTiles(m_ws, m_prompter, false).Saved, 2);
    });
    step("drop past the end", [&] {
        BindSlot(6, 4096 - 32, 1);
        m_prompter.Answer(kAnswerYes); // extend the file
        EXPECT_EQ(WriteSlotTile(m_ws, m_prompter, 4096 - 32, 6), WriteOutcome::Written);
    });
    ASSERT_EQ(states.back().File.size(), 4096u + 32u);

    for (size_t i = states.size() - 1; i-- > 0;) {
        const HistoryOutcome outcome = Undo();
        ASSERT_TRUE(outcome.Done) << "undo to state " << i;
        ASSERT_TRUE(Take() == states[i]) << "after undoing to state " << i;
    }
    EXPECT_FALSE(m_history.CanUndo());
    for (size_t i = 1; i < states.size(); ++i) {
        ASSERT_TRUE(Redo().Done) << "redo to state " << i;
        ASSERT_TRUE(Take() == states[i]) << "after redoing to state " << i;
    }
    EXPECT_FALSE(m_history.CanRedo());
}

// Two slots bound to one address are both written: the step must take the
// file back to the bytes before the first write and forward to the last.
TEST_F(EditHistoryTest, OverlappingWritesOfOneStepUndoAndRedoExactly)
{
    OpenTestRom(4096);
    // Slots 9 and 71 cover bytes 128 to 191 and slot 70 covers 160 to 223. Byte 170 is therefore
    // written by all three, last with 3, and the undo must bring back its value from before the
    // first write. The slots are bound before the step begins, so undoing leaves them bound.
    BindSlot(9, 128, 1);
    BindSlot(70, 160, 2); // overlaps the second half of slot 9's tile
    BindSlot(71, 128, 3);
    const Snapshot start = Take();
    m_history.Begin(m_ws, "save all");
    EXPECT_EQ(SaveAllTiles(m_ws, m_prompter, false).Saved, 3);
    m_history.End(m_ws);
    const Snapshot saved = Take();
    ASSERT_TRUE(Undo().Done);
    EXPECT_TRUE(Take() == start);
    ASSERT_TRUE(Redo().Done);
    EXPECT_TRUE(Take() == saved);
    EXPECT_EQ(saved.File.substr(128, 64), std::string(64, '\x03'));
}

TEST_F(EditHistoryTest, OutcomeNamesTheStepAndWhatToRedraw)
{
    OpenTestRom(1024);
    m_history.Begin(m_ws, "paint in slot 17");
    m_ws.EditorSlots[17].Pixels[0] = 1;
    m_history.End(m_ws);
    m_history.Begin(m_ws, "rotate palette");
    m_ws.Palette[1] ^= 77;
    m_history.End(m_ws);
    m_history.Begin(m_ws, "save all");
    BindSlot(2, 0, 4);
    SaveAllTiles(m_ws, m_prompter, false);
    m_history.End(m_ws);

    struct Case {
        const char* Text;
        Redraws Redraw;
    };
    // Newest first, the order in which they are undone. A step asks only for what it touched to be
    // redrawn: the browser and its scroll range appear just for the one that wrote to the file.
    const Case undos[] = {
        { "Undone: save all",
            Redraws::SlotImages | Redraws::TileTool | Redraws::BrowserReload
                | Redraws::ScrollRange },
        { "Undone: rotate palette", kPaletteChanged },
        { "Undone: paint in slot 17", Redraws::SlotImages | Redraws::TileTool },
    };
    for (const Case& expected : undos) {
        const HistoryOutcome outcome = Undo();
        EXPECT_EQ(outcome.StatusText, expected.Text);
        EXPECT_EQ(outcome.Redraw, expected.Redraw) << expected.Text;
    }
    EXPECT_EQ(m_history.RedoName(), "paint in slot 17");
    EXPECT_EQ(Redo().StatusText, "Redone: paint in slot 17");
}

TEST_F(EditHistoryTest, AChangeThatChangedNothingLeavesNoStep)
{
    m_history.Begin(m_ws, "fill");
    m_ws.EditorSlots[3].Pixels[0] = 5;
    m_ws.EditorSlots[3].Pixels[0] = 0; // back as it was
    // End weighs the state as it is now against the state at Begin, so two assignments that cancel
    // out make no step.
    EXPECT_FALSE(m_history.End(m_ws));
    EXPECT_FALSE(m_history.CanUndo());
}

TEST_F(EditHistoryTest, ABeginInsideAChangeBelongsToIt)
{
    const Color first = m_ws.Palette[0];
    m_history.Begin(m_ws, "exchange of slot 0");
    m_ws.Palette[0] = first + 1;
    m_history.Begin(m_ws, "drop on the browser");
    m_ws.EditorSlots[0].Pixels[0] = 2;
    EXPECT_FALSE(m_history.End(m_ws));
    EXPECT_FALSE(m_history.CanUndo()); // still open
    EXPECT_TRUE(m_history.End(m_ws));
    EXPECT_EQ(m_history.UndoCount(), 1u);
    EXPECT_EQ(m_history.UndoName(), "drop on the browser");
    EXPECT_TRUE(Undo().Done);
    EXPECT_EQ(m_ws.Palette[0], first);
    EXPECT_EQ(m_ws.EditorSlots[0].Pixels[0], 0);
}

TEST_F(EditHistoryTest, ANewChangeEndsWhatCouldBeRedone)
{
    for (uint8_t value : { 1, 2 }) {
        m_history.Begin(m_ws, "paint");
        m_ws.EditorSlots[0].Pixels[0] = value;
        m_history.End(m_ws);
    }
    Undo();
    ASSERT_TRUE(m_history.CanRedo());
    m_history.Begin(m_ws, "paint");
    m_ws.EditorSlots[1].Pixels[0] = 3;
    m_history.End(m_ws);
    EXPECT_FALSE(m_history.CanRedo());
    EXPECT_EQ(m_history.UndoCount(), 2u);
}

TEST_F(EditHistoryTest, TheOldestStepsGoWhenTheBoundIsReached)
{
    OpenTestRom(1 << 16);
    const size_t limit = 64 * 1024;
    EditHistory history(limit);
    // Each step writes 4 KiB: the bound holds about a handful.
    std::vector<std::string> before;
    for (int i = 0; i < 40; ++i) {
        history.Begin(m_ws, "write " + std::to_string(i));
        const std::vector<uint8_t> bytes(4096, static_cast<uint8_t>(i));
        ASSERT_TRUE(WriteRomBytes(m_ws.RomHandle, i * 1024, bytes));
        history.End(m_ws);
        EXPECT_LE(history.KeptBytes(), limit);
    }
    EXPECT_LT(history.UndoCount(), 40u);
    EXPECT_GT(history.UndoCount(), 5u);
    EXPECT_EQ(history.UndoName(), "write 39"); // the newest stay
    // What is kept still undoes exactly.
    while (history.CanUndo())
        ASSERT_TRUE(history.Undo(m_ws, m_prompter, false).Done);
    const std::string file = FileBytes(m_path);
    // The file is as the newest dropped step left it: its 4 KiB from
    // dropped * 1024 on, of which the oldest kept step overwrote all but 1 KiB.
    const int dropped = 40 - static_cast<int>(history.RedoCount()) - 1;
    // The kept steps are all undone by now, so RedoCount tells how many there were. If 7 were
    // kept, step 32 is the newest dropped one: the bytes from 32768 on hold 32 for 4 KiB, and the
    // KiB after them, first written by step 33, is back at its original values.
    for (int offset = 0; offset < 5 * 1024; ++offset) {
        const int at = dropped * 1024 + offset;
        ASSERT_EQ(static_cast<uint8_t>(file[static_cast<size_t>(at)]),
            offset < 4096 ? static_cast<uint8_t>(dropped) : RomByte(at))
            << offset;
    }
}

TEST_F(EditHistoryTest, ASingleStepLargerThanTheBoundIsKept)
{
    OpenTestRom(1 << 16);
    // The write below is eight times this bound, which gives way here: the newest step stays even
    // when it is too large by itself.
    EditHistory history(1024);
    history.Begin(m_ws, "big write");
    ASSERT_TRUE(WriteRomBytes(m_ws.RomHandle, 0, std::vector<uint8_t>(8192, 1)));
    history.End(m_ws);
    EXPECT_TRUE(history.CanUndo());
}

TEST_F(EditHistoryTest, AFileChangedElsewhereIsNotWrittenAndTheStepStays)
{
    OpenTestRom(1024);
    m_history.Begin(m_ws, "save all");
    BindSlot(0, 64, 5);
    SaveAllTiles(m_ws, m_prompter, false);
    m_history.End(m_ws);

    // Byte 70 lies in the tile at 64 to 127 that the step wrote. The undo finds a value other than
    // the one the step left and refuses, so that the change from outside is not overwritten.
    ChangeFileElsewhere(70, 'x');
    const Snapshot changed = Take();
    m_prompter.Answer(kAnswerOk);
    EXPECT_FALSE(Undo().Done);
    ASSERT_EQ(m_prompter.Messages.size(), 1u);
    EXPECT_EQ(m_prompter.Messages[0].Title, kUndoTitle);
    EXPECT_EQ(m_prompter.Messages[0].Flags, kMbExclamation);
    EXPECT_TRUE(Take() == changed);
    EXPECT_TRUE(m_history.CanUndo());

    // Put back as the step left it, the undo goes through; then a change
    // before the redo is refused in the same way.
    ChangeFileElsewhere(70, '\x05');
    ASSERT_EQ(FileBytes(m_path).substr(64, 64), std::string(64, '\x05'));
    EXPECT_TRUE(Undo().Done);
    ChangeFileElsewhere(64, 'y');
    m_prompter.Answer(kAnswerOk);
    EXPECT_FALSE(Redo().Done);
    EXPECT_EQ(m_prompter.Messages.back().Title, kRedoTitle);
    EXPECT_TRUE(m_history.CanRedo());
}

TEST_F(EditHistoryTest, AFileLengthenedElsewhereStillUndoesAWriteInside)
{
    OpenTestRom(1024);
    const Snapshot start = Take();
    m_history.Begin(m_ws, "save all");
    BindSlot(0, 0, 5);
    SaveAllTiles(m_ws, m_prompter, false);
    m_history.End(m_ws);
    // The step wrote inside the first 64 bytes and did not lengthen the file, so the four bytes
    // added behind do not stand in its way and survive the undo.
    std::ofstream(m_path, std::ios::binary | std::ios::app) << "tail";
    EXPECT_TRUE(Undo().Done);
    EXPECT_EQ(FileBytes(m_path), start.File + "tail");
}

TEST_F(EditHistoryTest, AnUndoOfAWriteAsksTheSaveWarningAndANoWritesNothing)
{
    OpenTestRom(1024);
    m_history.Begin(m_ws, "save all");
    BindSlot(0, 0, 5);
    SaveAllTiles(m_ws, m_prompter, false);
    m_history.End(m_ws);
    const Snapshot saved = Take();
    // The argument true makes Undo ask before it writes. After a No the step can be tried again,
    // and the second answer lets it through.
    m_prompter.Answer(kAnswerNo);
    EXPECT_FALSE(m_history.Undo(m_ws, m_prompter, true).Done);
    EXPECT_TRUE(Take() == saved);
    EXPECT_TRUE(m_history.CanUndo());
    m_prompter.Answer(kAnswerYes);
    EXPECT_TRUE(m_history.Undo(m_ws, m_prompter, true).Done);
    EXPECT_EQ(m_prompter.Messages.back().Title, "Save?");
}

// The file is looked at when the write is about to happen: a change another
// program makes while the save warning waits for its answer is not written
// over, whichever way the step goes.
TEST_F(EditHistoryTest, AChangeMadeWhileTheSaveWarningIsOpenIsNotWrittenOver)
{
    for (const bool back : { true, false }) {
        SCOPED_TRACE(back ? "undo" : "redo");
        OpenTestRom(1024);
        m_history.Begin(m_ws, "save all");
        BindSlot(0, 64, 5);
        SaveAllTiles(m_ws, m_prompter, false);
        m_history.End(m_ws);
        if (!back) {
            ASSERT_TRUE(Undo().Done);
        }
        Snapshot changed;
        m_prompter.Answer(kAnswerYes, [&] {
            ChangeFileElsewhere(70, 'x');
            changed = Take();
        });
        m_prompter.Answer(kAnswerOk);
        const HistoryOutcome outcome = back ? m_history.Undo(m_ws, m_prompter, true)
                                            : m_history.Redo(m_ws, m_prompter, true);
        EXPECT_FALSE(outcome.Done);
        ASSERT_EQ(m_prompter.Messages.size(), 2u);
        EXPECT_EQ(m_prompter.Messages[0].Title, "Save?");
        EXPECT_EQ(m_prompter.Messages[1].Title, back ? kUndoTitle : kRedoTitle);
        EXPECT_TRUE(m_prompter.Messages[1].Prompt.starts_with(
            "The file was changed by another program since this change was made."));
        EXPECT_TRUE(Take() == changed);
        EXPECT_TRUE(back ? m_history.CanUndo() : m_history.CanRedo());
        m_prompter.Messages.clear();
        CloseFile(m_ws.RomHandle);
        m_ws.RomOpen = VbFalse;
        m_history.ForgetFileWrites(m_ws);
    }
}

// Most programs save by writing a new file and renaming it over the old one:
// the open handle then holds a file no name leads to, and the step's bytes,
// even where the new file holds the same, are not the user's file any more.
TEST_F(EditHistoryTest, AFileReplacedByRenameIsNotUndoneIntoTheOldOne)
{
    OpenTestRom(1024);
    m_history.Begin(m_ws, "save all");
    BindSlot(0, 64, 5);
    SaveAllTiles(m_ws, m_prompter, false);
    m_history.End(m_ws);
    const std::string saved = FileBytes(m_path);
    const std::string replacement = m_path + ".new";
    std::ofstream(replacement, std::ios::binary) << saved;
    std::filesystem::rename(replacement, m_path);

    m_prompter.Answer(kAnswerOk);
    EXPECT_FALSE(Undo().Done);
    ASSERT_EQ(m_prompter.Messages.size(), 1u);
    EXPECT_EQ(m_prompter.Messages[0].Title, kUndoTitle);
    EXPECT_TRUE(m_prompter.Messages[0].Prompt.starts_with(
        "The file was changed by another program since this change was made."));
    EXPECT_EQ(FileBytes(m_path), saved);
    // Nor was the old file, still open, written.
    std::string orphan(saved.size(), '\0');
    ASSERT_EQ(ReadAt(m_ws.RomHandle, 0, orphan.data(), static_cast<int32_t>(orphan.size())),
        static_cast<int32_t>(orphan.size()));
    EXPECT_EQ(orphan, saved);
    EXPECT_TRUE(m_history.CanUndo());
}

// A change still open when its file closes ends there: its writes, and any
// made after it, are never taken back in the next file opened, even one
// that holds the same bytes.
TEST_F(EditHistoryTest, AChangeOpenWhenTheFileClosesDoesNotApplyToTheNextFile)
{
    OpenTestRom(1024);
    m_history.Begin(m_ws, "save all");
    BindSlot(0, 64, 5);
    SaveAllTiles(m_ws, m_prompter, false);
    const std::string saved = FileBytes(m_path);
    CloseFile(m_ws.RomHandle);
    m_ws.RomOpen = VbFalse;
    m_history.ForgetFileWrites(m_ws);
    EXPECT_FALSE(m_history.IsOpen());

    const std::string next = (m_dir / "next.bin").string();
    std::ofstream(next, std::ios::binary) << saved;
    OpenRom(next);
    ASSERT_TRUE(WriteRomBytes(m_ws.RomHandle, 512, std::vector<uint8_t>(4, 9)));
    m_history.End(m_ws); // the scope of the change ends after the open
    const std::string written = FileBytes(next);
    for (int step = 0; step < 4 && m_history.CanUndo(); ++step)
        m_history.Undo(m_ws, m_prompter, false);
    EXPECT_EQ(FileBytes(next), written);
}

TEST_F(EditHistoryTest, AWriteThatFailedHalfwayUndoesExactlyWhatChanged)
{
    OpenTestRom(4096);
    const Snapshot start = Take();
    for (int slot = 0; slot < 4; ++slot)
        BindSlot(slot, slot * 128, static_cast<uint8_t>(slot + 1));
    m_history.Begin(m_ws, "save all");
    // The third tile fails after 10 of its 64 bytes reached the file.
    m_ws.WriteFault.FailAfter = 2 * 64 + 10;
    m_prompter.Answer(kAnswerOk); // the failure is reported
    const SaveAllResult saved = SaveAllTiles(m_ws, m_prompter, false);
    m_ws.WriteFault.FailAfter = -1;
    ASSERT_TRUE(m_history.End(m_ws));
    EXPECT_EQ(saved.Saved, 3); // the fourth is written after the failed third
    const std::string file = FileBytes(m_path);
    EXPECT_EQ(file.substr(256, 10), std::string(10, '\x03'));
    EXPECT_EQ(file.substr(266, 54), start.File.substr(266, 54));

    ASSERT_TRUE(Undo().Done);
    EXPECT_EQ(FileBytes(m_path), start.File);
    ASSERT_TRUE(Redo().Done);
    EXPECT_EQ(FileBytes(m_path), file);
}

TEST_F(EditHistoryTest, AnUndoWhoseWriteFailsPutsTheFileBackAndKeepsTheStep)
{
    OpenTestRom(4096);
    m_history.Begin(m_ws, "save all");
    for (int slot = 0; slot < 3; ++slot)
        BindSlot(slot, slot * 64, 9);
    SaveAllTiles(m_ws, m_prompter, false);
    m_history.End(m_ws);
    const Snapshot saved = Take();
    m_ws.WriteFault.FailAfter = 64 + 5; // the second write back fails
    m_prompter.Answer(kAnswerOk);
    EXPECT_FALSE(Undo().Done);
    m_ws.WriteFault.FailAfter = -1;
    EXPECT_TRUE(Take() == saved);
    EXPECT_EQ(m_prompter.Messages.back().Title, kUndoTitle);
    EXPECT_TRUE(m_history.CanUndo());
    EXPECT_TRUE(Undo().Done);
}

TEST_F(EditHistoryTest, ClosingTheFileForgetsItsWritesButNotTheCanvas)
{
    OpenTestRom(1024);
    m_history.Begin(m_ws, "paint");
    m_ws.EditorSlots[0].Pixels[0] = 5;
    m_history.End(m_ws);
    m_history.Begin(m_ws, "save all");
    BindSlot(1, 0, 4);
    SaveAllTiles(m_ws, m_prompter, false);
    m_history.End(m_ws);
    m_history.Begin(m_ws, "tile tool save");
    ASSERT_TRUE(WriteRomBytes(m_ws.RomHandle, 512, std::vector<uint8_t>(4, 1)));
    m_history.End(m_ws);
    const size_t keptBefore = m_history.KeptBytes();

    m_history.ForgetFileWrites(m_ws);
    EXPECT_LT(m_history.KeptBytes(), keptBefore);
    EXPECT_EQ(m_history.UndoCount(), 2u); // the write-only step went
    const std::string file = FileBytes(m_path);
    // The save all's slot, bound to the closed file: kept unbound.
    EXPECT_TRUE(Undo().Done);
    EXPECT_EQ(m_ws.EditorSlots[1].Address, SlotNonCopied);
    EXPECT_TRUE(Redo().Done);
    EXPECT_EQ(m_ws.EditorSlots[1].Address, SlotUnbound);
    EXPECT_EQ(m_ws.EditorSlots[1].Pixels[0], 4);
    EXPECT_TRUE(Undo().Done);
    EXPECT_TRUE(Undo().Done);
    EXPECT_EQ(m_ws.EditorSlots[0].Pixels[0], 0);
    EXPECT_EQ(FileBytes(m_path), file);
}

TEST_F(EditHistoryTest, NothingIsUndoneWhileAChangeIsOpen)
{
    m_history.Begin(m_ws, "paint");
    m_ws.EditorSlots[0].Pixels[0] = 1;
    m_history.End(m_ws);
    m_history.Begin(m_ws, "paint");
    // The first paint could be undone, but not while the second change is open. That one ends with
    // nothing changed, so it leaves no step and the undo then takes back the first.
    EXPECT_FALSE(m_history.CanUndo());
    EXPECT_FALSE(Undo().Done);
    m_history.End(m_ws);
    EXPECT_TRUE(Undo().Done);
}

} // namespace
} // namespace mosak::testing
