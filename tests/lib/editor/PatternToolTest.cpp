/*
 * Exercises a list of named address patterns, each holding one file address per editor slot. A
 * pattern is taken from the workspace's slots by Add, picked by Select and put back by Apply,
 * which asks first and then either reloads the tiles or sets just the addresses, depending on the
 * Redraw and Bmp choice. Save and Load carry the list through a file. Dialog answers and file
 * choices are queued on m_prompter before the call that uses them, and its messages are read
 * afterwards. The second fixture works out addresses from a start and a layout rule instead of a
 * stored pattern.
 */
#include "lib/editor/PatternTool.h"

#include "lib/core/FileBytes.h"
#include "lib/editor/CanvasImage.h"
#include "tests/lib/editor/EditorFixture.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <fstream>

namespace mosak {
namespace {

class PatternToolTest : public testing::EditorFixture {
protected:
    // A pattern for every slot from the given addresses, added as the window
    // does.
    void AddPattern(const std::string& description, int32_t (*address)(int slot))
    {
        // The slots stay bound to these addresses afterwards. A test that wants to see Apply
        // change something must clear or rebind them first, or the addresses would already match.
        for (int slot = 0; slot < kSlotCount; ++slot)
            m_ws.EditorSlots[slot].Address = address(slot);
        m_tool.Add(m_ws, description);
    }

    // The stream is a temporary, so it is flushed and closed when the statement ends and a Load
    // that follows sees the whole file. An existing file is cut to the new length.
    void WriteFile(const std::string& path, const Bytes& bytes)
    {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
    }

    void ExpectOneMessage(const std::string& prompt, int flags, const std::string& title)
    {
        // A fatal assertion leaves this helper only, not the test that called it. It is needed
        // here to keep the lines below from indexing an empty list.
        ASSERT_EQ(m_prompter.Messages.size(), 1u);
        EXPECT_EQ(m_prompter.Messages[0].Prompt, prompt);
        EXPECT_EQ(m_prompter.Messages[0].Flags, flags);
        EXPECT_EQ(m_prompter.Messages[0].Title, title);
    }

    PatternTool m_tool;
    testing::TempFolder m_folder;
};

TEST_F(PatternToolTest, StartsEmptyWithReloadingChosen)
{
    EXPECT_EQ(m_tool.PatternCount, 0);
    EXPECT_TRUE(m_tool.ListItems().empty());
    EXPECT_EQ(m_tool.SelectedIndex(), -1);
    EXPECT_TRUE(m_tool.RedrawDown());
    EXPECT_FALSE(m_tool.BmpDown());
}

// Choosing the button that is already down keeps it down; it does not toggle back to the other
// one.
TEST_F(PatternToolTest, RedrawAndBmpAreAPairOfWhichOneIsDown)
{
    m_tool.ChooseBmp();
    EXPECT_TRUE(m_tool.BmpDown());
    EXPECT_FALSE(m_tool.RedrawDown());
    m_tool.ChooseBmp();
    EXPECT_TRUE(m_tool.BmpDown());
    m_tool.ChooseRedraw();
    EXPECT_TRUE(m_tool.RedrawDown());
    EXPECT_FALSE(m_tool.BmpDown());
}

TEST_F(PatternToolTest, AddTakesTheEditorsAddressesWithUnboundAsNone)
{
    m_ws.EditorSlots[0].Address = 4096;
    // Unbound and non-copied slots differ in the editor but not in a pattern: both must be stored
    // as SlotNonCopied.
    m_ws.EditorSlots[7].Address = SlotUnbound;
    m_ws.EditorSlots[8].Address = SlotNonCopied;
    m_ws.EditorSlots[255].Address = 70000;

    m_tool.Add(m_ws, "Title screen");

    ASSERT_EQ(m_tool.PatternCount, 1);
    const AddressPattern& added = m_tool.Patterns[0];
    EXPECT_EQ(added.Description, "Title screen");
    EXPECT_EQ(added.Addresses[0], 4096);
    EXPECT_EQ(added.Addresses[7], SlotNonCopied);
    EXPECT_EQ(added.Addresses[8], SlotNonCopied);
    EXPECT_EQ(added.Addresses[255], 70000);
    EXPECT_EQ(m_tool.ListItems(), std::vector<std::string> { "Title screen" });
    // The editor itself keeps its -1.
    EXPECT_EQ(m_ws.EditorSlots[7].Address, SlotUnbound);
}

TEST_F(PatternToolTest, AnEmptyDescriptionIsAddedAsNoDescription)
{
    m_tool.Add(m_ws, "");
    EXPECT_EQ(m_tool.ListItems(), std::vector<std::string> { "No description" });
}

// Add refuses the 64th pattern without a message but still rebuilds the list, and the rebuild
// drops the selection made at index 5.
TEST_F(PatternToolTest, AddingStopsAtSixtyThreeButRefillsTheList)
{
    for (int i = 0; i < 63; ++i)
        m_tool.Add(m_ws, "P" + std::to_string(i));
    ASSERT_EQ(m_tool.PatternCount, 63);
    m_tool.Select(5);

    m_tool.Add(m_ws, "One too many");

    EXPECT_EQ(m_tool.PatternCount, 63);
    EXPECT_EQ(m_tool.ListItems().size(), 63u);
    // The 63 accepted patterns are P0 to P62, so the refused one has not replaced the last.
    EXPECT_EQ(m_tool.ListItems().back(), "P62");
    EXPECT_EQ(m_tool.SelectedIndex(), -1);
}

TEST_F(PatternToolTest, SelectGivesTheDescriptionForTheTextBox)
{
    m_tool.Add(m_ws, "First");
    m_tool.Add(m_ws, "Second");

    // Select returns the description so that the caller can show it. With two patterns the valid
    // indices are 0 and 1; -1 clears the selection, and 2 gives no text.
    EXPECT_EQ(m_tool.Select(1), std::optional<std::string>("Second"));
    EXPECT_EQ(m_tool.SelectedIndex(), 1);
    EXPECT_EQ(m_tool.Select(-1), std::nullopt);
    EXPECT_EQ(m_tool.SelectedIndex(), -1);
    EXPECT_EQ(m_tool.Select(2), std::nullopt);
}

TEST_F(PatternToolTest, DeleteMovesTheLaterPatternsDown)
{
    AddPattern("A", [](int) { return 0; });
    AddPattern("B", [](int slot) { return slot * 64; });
    AddPattern("C", [](int slot) { return slot * 128; });
    m_tool.Select(1);

    m_tool.Delete();

    EXPECT_EQ(m_tool.PatternCount, 2);
    EXPECT_EQ(m_tool.ListItems(), (std::vector<std::string> { "A", "C" }));
    // C had index 2 and must arrive at index 1 with its addresses as well as its name. Slot 3
    // tells them apart: C has 3 * 128 = 384 there, B had 3 * 64 = 192.
    EXPECT_EQ(m_tool.Patterns[1].Addresses[3], 3 * 128);
    EXPECT_EQ(m_tool.SelectedIndex(), -1);
}

TEST_F(PatternToolTest, DeleteWithoutASelectionDoesNothing)
{
    m_tool.Add(m_ws, "A");
    m_tool.Delete();
    EXPECT_EQ(m_tool.PatternCount, 1);
}

// Rename keeps an empty text as it is, while Add turns one into "No description". Each rename also
// clears the selection, which is why the last call here changes nothing.
TEST_F(PatternToolTest, RenameGivesTheSelectedPatternTheTextEvenWhenEmpty)
{
    m_tool.Add(m_ws, "A");
    m_tool.Add(m_ws, "B");
    m_tool.Select(0);
    m_tool.Rename("Renamed");
    EXPECT_EQ(m_tool.ListItems(), (std::vector<std::string> { "Renamed", "B" }));
    EXPECT_EQ(m_tool.SelectedIndex(), -1);

    m_tool.Select(1);
    m_tool.Rename("");
    EXPECT_EQ(m_tool.ListItems(), (std::vector<std::string> { "Renamed", "" }));

    m_tool.Rename("Nothing selected");
    EXPECT_EQ(m_tool.ListItems(), (std::vector<std::string> { "Renamed", "" }));
}

TEST_F(PatternToolTest, ApplyNeedsASelectionAndAnOpenFile)
{
    AddPattern("A", [](int slot) { return slot * 64; });
    // AddPattern left slot 1 bound to 64, the very value that Apply would set. Clearing makes an
    // unwanted Apply visible.
    ClearAllSlots(m_ws);
    EXPECT_EQ(
        m_tool.Apply(m_ws, m_prompter, m_canvas, m_options), PatternTool::ApplyOutcome::NotApplied);
    // The first call has neither a selection nor a file; this one has a selection, so only the
    // missing file holds it back. Neither refusal shows a message.
    m_tool.Select(0);
    EXPECT_EQ(
        m_tool.Apply(m_ws, m_prompter, m_canvas, m_options), PatternTool::ApplyOutcome::NotApplied);
    EXPECT_TRUE(m_prompter.Messages.empty());
    EXPECT_EQ(m_ws.EditorSlots[1].Address, SlotNonCopied);
}

TEST_F(PatternToolTest, ApplyAsksAndNoChangesNothing)
{
    OpenNewRom(32768);
    AddPattern("A", [](int slot) { return slot * 64; });
    ClearAllSlots(m_ws);
    m_tool.Select(0);
    // The answer has to be queued before Apply runs, because the question is put inside the call.
    m_prompter.Answer(kAnswerNo);

    EXPECT_EQ(
        m_tool.Apply(m_ws, m_prompter, m_canvas, m_options), PatternTool::ApplyOutcome::NotApplied);

    ExpectOneMessage("Do you really want to apply the editor address pattern?",
        kMbQuestion | kMbYesNo, "Applying editor address pattern");
    EXPECT_EQ(m_ws.EditorSlots[1].Address, SlotNonCopied);
}

// The pattern binds even slots to slot * 64 and leaves odd ones without an address. Even slots
// must get the file's bytes, odd ones 64 zero pixels. The highest tile read is slot 254 at 16,256,
// well inside the 32,768 bytes.
TEST_F(PatternToolTest, ApplyWithReloadReadsEveryTileAndBlanksSlotsWithoutAddress)
{
    OpenNewRom(32768);
    AddPattern("A", [](int slot) { return slot % 2 == 0 ? slot * 64 : SlotNonCopied; });
    // The filler 9 stands in every pixel beforehand, so a slot that Apply failed to reload or
    // blank would still show it.
    for (int slot = 0; slot < kSlotCount; ++slot)
        BindSlot(slot, SlotUnbound, 9);
    m_tool.Select(0);
    m_prompter.Answer(kAnswerYes);

    EXPECT_EQ(
        m_tool.Apply(m_ws, m_prompter, m_canvas, m_options), PatternTool::ApplyOutcome::Reloaded);

    for (int slot = 0; slot < kSlotCount; ++slot) {
        const EditorSlot& target = m_ws.EditorSlots[slot];
        for (int i = 0; i < 64; ++i) {
            const uint8_t expected = slot % 2 == 0 ? testing::RomByte(slot * 64 + i) : 0;
            ASSERT_EQ(target.Pixels[i], expected) << "slot " << slot << " pixel " << i;
            // The slot's own surface must be rendered anew along with the pixels, since the editor
            // picture is checked separately below.
            ASSERT_EQ(target.SlotSurface.GetPixel(i % 8, i / 8), m_ws.Palette[expected]);
        }
        EXPECT_EQ(target.Address, slot % 2 == 0 ? slot * 64 : SlotNonCopied);
    }
    // Redrawn: slot 2 (pixel 1 of its tile at zoom 3) shows the file's tile.
    EXPECT_EQ(m_canvas.Window.GetPixel(2 * 24 + 4, 1), m_ws.Palette[testing::RomByte(128 + 1)]);
}

TEST_F(PatternToolTest, ApplyForBmpImportOnlySetsTheAddresses)
{
    OpenNewRom(32768);
    AddPattern("A", [](int slot) { return slot < 4 ? slot * 64 : SlotNonCopied; });
    // Every slot is filled with its own number, so the check after Apply can tell both a reload
    // and a blanking from untouched pixels.
    for (int slot = 0; slot < kSlotCount; ++slot)
        BindSlot(slot, SlotUnbound, static_cast<uint8_t>(slot));
    RedrawEditor(m_ws, m_canvas, m_options);
    // Kept after the redraw and before Apply. Slots from 4 on lose their address, and a redraw
    // would show them as empty squares, so the window would no longer match this picture.
    const Surface before = m_canvas.Window;
    m_tool.Select(0);
    m_tool.ChooseBmp();
    m_prompter.Answer(kAnswerYes);

    EXPECT_EQ(m_tool.Apply(m_ws, m_prompter, m_canvas, m_options),
        PatternTool::ApplyOutcome::AddressesOnly);

    for (int slot = 0; slot < kSlotCount; ++slot) {
        EXPECT_EQ(m_ws.EditorSlots[slot].Address, slot < 4 ? slot * 64 : SlotNonCopied);
        ASSERT_EQ(m_ws.EditorSlots[slot].Pixels[10], slot) << "slot " << slot;
    }
    const Surface& after = m_canvas.Window;
    EXPECT_TRUE(
        std::equal(before.Bits(), before.Bits() + before.Width() * before.Height(), after.Bits()))
        << "the editor was redrawn";
}

// Follows the import of a picture: ApplyCanvasImage fills all the slots, then the pattern gives
// the first two an address without reading the file over the imported pixels.
TEST_F(PatternToolTest, AfterABmpImportApplyingWithoutReloadBindsTheImportedSlots)
{
    OpenNewRom(32768);
    AddPattern("Sheet", [](int slot) { return slot < 2 ? slot * 64 : SlotNonCopied; });
    CanvasImage image;
    image.Pixels.fill(5);
    image.Palette[5] = MakeColor(1, 2, 3);
    ApplyCanvasImage(m_ws, image);
    m_tool.Select(0);
    m_tool.ChooseBmp();
    m_prompter.Answer(kAnswerYes);

    ASSERT_EQ(m_tool.Apply(m_ws, m_prompter, m_canvas, m_options),
        PatternTool::ApplyOutcome::AddressesOnly);
    // Apply returned AddressesOnly and drew nothing, so the window must be redrawn before its
    // pixels are looked at.
    RedrawEditor(m_ws, m_canvas, m_options);

    EXPECT_EQ(m_ws.EditorSlots[1].Address, 64);
    EXPECT_EQ(m_ws.EditorSlots[2].Address, SlotNonCopied);
    // A slot without an address keeps its imported pixels in memory; it is only drawn as empty.
    // Giving it an address later would bring them back into use.
    EXPECT_EQ(m_ws.EditorSlots[2].Pixels[0], 5);
    // At zoom 3: slot 1 from its pixels, slot 2 as an empty square.
    EXPECT_EQ(m_canvas.Window.GetPixel(24 + 4, 4), MakeColor(1, 2, 3));
    EXPECT_EQ(m_canvas.Window.GetPixel(48 + 4, 4), m_ws.Palette[0]);
}

TEST_F(PatternToolTest, SaveWritesThePatternsInUseAndLoadReadsThemBack)
{
    AddPattern("Title", [](int slot) { return slot * 64; });
    // Slot 7 tests that an unbound slot comes back as SlotNonCopied. The addresses from 70000 up
    // do not fit in 16 bits, so a narrower field in the file would spoil them.
    AddPattern("Map", [](int slot) { return slot == 7 ? SlotUnbound : 70000 + slot; });
    const std::string path = m_folder.File("set.eap");
    m_prompter.ChooseFile(path);

    ASSERT_TRUE(m_tool.Save(m_prompter));

    const FileContents written = ReadFileBytes(path, 1 << 20);
    ASSERT_EQ(written.State, FileReadState::Loaded);
    // Only the patterns in use are written, here the first two of the array, in list order.
    EXPECT_EQ(written.Data, PatternFileBytes(std::span(m_tool.Patterns.data(), 2)));
    // The header takes 3 bytes. Each pattern takes 256 addresses of 4 bytes, which is 1,024, plus
    // its description and one byte more: "Title" gives 1,024 + 5 + 1 = 1,030 and "Map" gives
    // 1,028.
    ASSERT_EQ(written.Data.size(), 3u + 1030u + 1028u);
    EXPECT_EQ(m_prompter.FileRequests[0].Filter,
        "Mosak editor patterns file (*.eap)|*.eap|All files (*.*)|*.*");
    EXPECT_EQ(m_prompter.FileRequests[0].FileName, "");

    // A fresh tool has an empty list, so whatever it shows after Load must have come from the
    // file.
    PatternTool other;
    m_prompter.ChooseFile(path);
    ASSERT_TRUE(other.Load(m_prompter));
    EXPECT_EQ(other.PatternCount, 2);
    EXPECT_EQ(other.ListItems(), (std::vector<std::string> { "Title", "Map" }));
    EXPECT_EQ(other.Patterns[1].Addresses[7], SlotNonCopied);
    EXPECT_EQ(other.Patterns[1].Addresses[8], 70008);
    EXPECT_TRUE(m_prompter.Messages.empty());
}

TEST_F(PatternToolTest, SaveReplacesAnExistingFileWithoutAQuestion)
{
    const std::string path = m_folder.File("old.eap");
    // The old file is longer than the new one. Any bytes left from it would show in the
    // comparison, which expects just the 3 header bytes that an empty list saves.
    WriteFile(path, Bytes(5000, 1));
    m_prompter.ChooseFile(path);
    ASSERT_TRUE(m_tool.Save(m_prompter));
    EXPECT_EQ(ReadFileBytes(path, 1 << 20).Data, (Bytes { 'M', 'O', 'A' }));
}

TEST_F(PatternToolTest, ACancelledDialogDoesNothing)
{
    m_tool.Add(m_ws, "Kept");
    // Each dialog uses up one queued outcome, so Save and Load both need their own.
    m_prompter.CancelFile();
    EXPECT_FALSE(m_tool.Save(m_prompter));
    m_prompter.CancelFile();
    EXPECT_FALSE(m_tool.Load(m_prompter));
    EXPECT_EQ(m_tool.PatternCount, 1);
}

TEST_F(PatternToolTest, AFailedSaveIsReportedWithTheFilesName)
{
    // The folder does not exist, so the file cannot be created and the save fails on any system.
    const std::string path = m_folder.File("missing-folder/set.eap");
    m_prompter.ChooseFile(path);
    m_prompter.Answer(kAnswerOk);

    EXPECT_FALSE(m_tool.Save(m_prompter));

    ASSERT_EQ(m_prompter.Messages.size(), 1u);
    EXPECT_EQ(m_prompter.Messages[0].Title, "Error while saving");
    EXPECT_EQ(m_prompter.Messages[0].Flags, kMbExclamation);
    // Searched for and not compared whole, so the prompt may hold more text around this sentence.
    EXPECT_NE(m_prompter.Messages[0].Prompt.find("The file " + path + " could not be saved."),
        std::string::npos);
}

// A file that cannot be found or opened leaves the current list alone; compare the wrong header
// below, which empties it.
TEST_F(PatternToolTest, LoadingAMissingFileKeepsTheList)
{
    m_tool.Add(m_ws, "Kept");
    m_prompter.ChooseFile(m_folder.File("none.eap"));
    m_prompter.Answer(kAnswerOk);

    EXPECT_FALSE(m_tool.Load(m_prompter));

    ExpectOneMessage(
        "Could not find the selected file.", kMbExclamation, "Loading process aborted");
    EXPECT_EQ(m_tool.ListItems(), std::vector<std::string> { "Kept" });
}

TEST_F(PatternToolTest, LoadingAFileWithoutTheMagicEmptiesTheList)
{
    m_tool.Add(m_ws, "Gone");
    const std::string path = m_folder.File("wrong.eap");
    // Differs from the header "MOA" in the third byte alone, so all three bytes have to be
    // compared for the file to be refused.
    WriteFile(path, Bytes { 'M', 'O', 'B', 0 });
    m_prompter.ChooseFile(path);
    m_prompter.Answer(kAnswerOk);

    EXPECT_FALSE(m_tool.Load(m_prompter));

    ExpectOneMessage("Wrong header bytes", kMbStop, "Not an editor address pattern file");
    // By the time the header is refused the old list is gone, so a caller must refresh its list
    // box even though Load returned false.
    EXPECT_EQ(m_tool.PatternCount, 0);
    EXPECT_TRUE(m_tool.ListItems().empty());
}

// A folder exists but cannot be read as a file. It gets a message of its own and, like a missing
// file, leaves the list as it was.
TEST_F(PatternToolTest, LoadingAFolderIsRefusedWithoutBlocking)
{
    m_tool.Add(m_ws, "Kept");
    m_prompter.ChooseFile(m_folder.Path().string());
    m_prompter.Answer(kAnswerOk);

    EXPECT_FALSE(m_tool.Load(m_prompter));

    ASSERT_EQ(m_prompter.Messages.size(), 1u);
    EXPECT_EQ(m_prompter.Messages[0].Title, "Could not open file");
    EXPECT_EQ(m_tool.PatternCount, 1);
}

// Load accepts one pattern more than Add does: 64 against 63. The storage must therefore hold 64,
// and Add must refuse at any count from 63 up, not just at exactly 63.
TEST_F(PatternToolTest, AFileOfSixtyFourPatternsLoadsAllAndRefusesAnotherAdd)
{
    std::vector<AddressPattern> patterns(64);
    for (size_t i = 0; i < patterns.size(); ++i)
        patterns[i].Description = "P" + std::to_string(i);
    const std::string path = m_folder.File("full.eap");
    WriteFile(path, PatternFileBytes(patterns));
    m_tool.Add(m_ws, "Replaced");
    m_tool.Add(m_ws, "Also replaced");
    m_prompter.ChooseFile(path);

    ASSERT_TRUE(m_tool.Load(m_prompter));
    EXPECT_EQ(m_tool.PatternCount, 64);
    EXPECT_EQ(m_tool.ListItems().front(), "P0");

    m_tool.Add(m_ws, "Refused");
    EXPECT_EQ(m_tool.PatternCount, 64);
    m_tool.Select(10);
    // Deleting from a full list moves entries 11 to 63 down by one. The move has to end at entry
    // 63, as there is no 65th pattern to fetch.
    m_tool.Delete();
    EXPECT_EQ(m_tool.PatternCount, 63);
    EXPECT_EQ(m_tool.ListItems()[10], "P11");
}

// The count comes from the file, so the three surplus old entries must vanish from the list. Empty
// descriptions in a file stay empty and do not become "No description".
TEST_F(PatternToolTest, ALoadedListReplacesALongerOne)
{
    for (int i = 0; i < 5; ++i)
        m_tool.Add(m_ws, "Old" + std::to_string(i));
    const std::string path = m_folder.File("short.eap");
    WriteFile(path, PatternFileBytes(std::vector<AddressPattern>(2)));
    m_prompter.ChooseFile(path);

    ASSERT_TRUE(m_tool.Load(m_prompter));

    EXPECT_EQ(m_tool.PatternCount, 2);
    EXPECT_EQ(m_tool.ListItems(), (std::vector<std::string> { "", "" }));
}

} // namespace
} // namespace mosak

namespace mosak {
namespace {

class FillFromAddressTest : public testing::EditorFixture {
protected:
    // The start and the sizes are passed as text, and the rule as an index into the captions, so
    // parsing and refusal are tested along with the filling.
    PatternTool::ApplyOutcome Fill(const char* start, int rule, const char* sizes)
    {
        return m_tool.FillFromAddress(
            m_ws, m_prompter, m_canvas, m_options, { start, rule, sizes });
    }

    PatternTool m_tool;
};

constexpr int kMegaDrive = 5; // in FillRuleCaptions
// The index of the rule whose objects are one tile wide and two high. It needs no sizes, so tests
// pass an empty text for them.
constexpr int kPairs = 1;

// The captions' order has to match the rule kinds, because Fill passes a bare index. The two
// indices used by these tests are pinned here.
TEST_F(FillFromAddressTest, ListsEveryRuleInTheOrderOfTheKinds)
{
    const auto& captions = PatternTool::FillRuleCaptions();
    ASSERT_EQ(captions.size(), 7u);
    EXPECT_EQ(captions[kPairs], "8 x 16 pairs");
    EXPECT_EQ(captions[kMegaDrive], "Mega Drive sprites");
}

TEST_F(FillFromAddressTest, ReloadsTheTilesTheRulePlaces)
{
    OpenNewRom(32768);
    m_prompter.Answer(kAnswerYes);

    // Mega Drive sprites of 2 x 2 tiles, 64 bytes a tile from 128 on:
    // sprite 0 is tiles 0, 1 in its first column and 2, 3 in its second.
    EXPECT_EQ(Fill("128", kMegaDrive, "2x2"), PatternTool::ApplyOutcome::Reloaded);

    // Slot 2 starts sprite 1, hence tile 4 at 128 + 4 * 64 = 384. Eight sprites of four tiles fill
    // two rows, so slot 32, at the start of the third row, shows tile 32 at 2,176.
    const std::pair<int, int32_t> expected[]
        = { { 0, 128 }, { 16, 192 }, { 1, 256 }, { 17, 320 }, { 2, 384 }, { 32, 128 + 32 * 64 } };
    for (const auto& [slot, address] : expected) {
        EXPECT_EQ(m_ws.EditorSlots[slot].Address, address) << slot;
        EXPECT_EQ(m_ws.EditorSlots[slot].Pixels[5], testing::RomByte(address + 5)) << slot;
    }
    ASSERT_EQ(m_prompter.Messages.size(), 1u);
    EXPECT_EQ(m_prompter.Messages[0].Title, "Applying editor address pattern");
}

TEST_F(FillFromAddressTest, WithBmpChosenOnlyTheAddressesChange)
{
    OpenNewRom(32768);
    for (int slot = 0; slot < kSlotCount; ++slot)
        BindSlot(slot, SlotUnbound, 7);
    m_tool.ChooseBmp();
    m_prompter.Answer(kAnswerYes);

    // The pairs run downwards first: slot 16 lies under slot 0 and gets tile 1 at 64, and slot 1
    // gets tile 2 at 128. The pixels keep their filler 7.
    EXPECT_EQ(Fill("0", kPairs, ""), PatternTool::ApplyOutcome::AddressesOnly);

    EXPECT_EQ(m_ws.EditorSlots[16].Address, 64);
    EXPECT_EQ(m_ws.EditorSlots[1].Address, 128);
    EXPECT_EQ(m_ws.EditorSlots[16].Pixels[0], 7);
}

TEST_F(FillFromAddressTest, RefusesSizesTheRuleCannotTakeAndANegativeStart)
{
    OpenNewRom(32768);
    // Each refusal shows one message, so two answers are queued. A refused fill never gets as far
    // as the question whether to apply.
    m_prompter.Answer(kAnswerOk);
    m_prompter.Answer(kAnswerOk);
    EXPECT_EQ(Fill("0", kMegaDrive, "5x1"), PatternTool::ApplyOutcome::NotApplied);
    EXPECT_EQ(Fill("-64", kMegaDrive, "2x2"), PatternTool::ApplyOutcome::NotApplied);
    ASSERT_EQ(m_prompter.Messages.size(), 2u);
    // The chosen rule and the typed sizes are joined into a layout word, md:5x1, and the parser's
    // own error text is passed on to the user.
    EXPECT_EQ(m_prompter.Messages[0].Prompt,
        "The sizes do not suit the rule: bad layout md:5x1: Mega Drive sprites are 1 to 4 tiles "
        "wide and high.");
    EXPECT_EQ(m_prompter.Messages[0].Flags, kMbExclamation);
    EXPECT_EQ(m_prompter.Messages[1].Prompt, "The start address must be 0 or more.");
    EXPECT_EQ(m_ws.EditorSlots[0].Address, SlotNonCopied);
}

// Without an open file the call returns before any message, even though the start and the rule are
// valid.
TEST_F(FillFromAddressTest, DoesNothingWithoutAFile)
{
    EXPECT_EQ(Fill("0", kPairs, ""), PatternTool::ApplyOutcome::NotApplied);
    EXPECT_TRUE(m_prompter.Messages.empty());
    EXPECT_EQ(m_ws.EditorSlots[0].Address, SlotNonCopied);
}

} // namespace
} // namespace mosak
