/*
 * Checks the commands that act on the whole tile editor: save, compare before closing, reload,
 * clear and zoom. A test opens a file with known contents, binds slots to addresses in it, queues
 * the answers the prompter will give and then calls the command. The result is judged by the
 * returned value, the messages the prompter recorded, the bytes read back from disk and, for
 * commands that redraw, pixels of the canvas window. Answers must be queued before the call that
 * asks for them, and the recorded messages add up within a test, so their order and number show
 * which call asked.
 */
#include "lib/editor/EditorCommands.h"

#include "lib/editor/TileTool.h"
#include "tests/lib/editor/EditorFixture.h"

#include <functional>

#include <sys/stat.h>

namespace mosak {
namespace {

// SlotBytes equals a tile in the file only in a mode that stores one byte per pixel; the tests in
// other modes spell out the encoded bytes or compare whole files.
class EditorCommandsTest : public testing::EditorFixture {
protected:
    // The bytes of the slot as one GBA 8bpp tile.
    std::string SlotBytes(int slot) const
    {
        const auto& pixels = m_ws.EditorSlots[slot].Pixels;
        return std::string(pixels.begin(), pixels.end());
    }
    // Builds a second file with the same contents under another name, so the file under test can
    // be compared with its starting state after it has been written.
    std::string OriginalBytes(int size) { return FileBytes(MakeRom(size, "original.bin")); }
};

TEST_F(EditorCommandsTest, SaveAllWritesEveryBoundSlotAndCountsThem)
{
    // A 32-byte mode, as in the worked example: 2 tiles of a 4,096-byte file.
    m_ws.ModeIndex = kModeSnes4bpp;
    const std::string path = MakeRom(4096);
    OpenRom(path);
    BindSlot(0, 0, 5);
    BindSlot(17, 512, 10);
    // An unbound slot holds pixels but has no place in the file, so the count below is 2 and not
    // 3.
    BindSlot(18, SlotUnbound, 3);
    const SaveAllResult result = SaveAllTiles(m_ws, m_prompter, false);
    EXPECT_EQ(result.Saved, 2);
    EXPECT_EQ(result.Failed, 0);
    EXPECT_EQ(result.InfoText, "Saved 2 tiles to file");
    const std::string bytes = FileBytes(path);
    const std::string original = OriginalBytes(4096);
    // Pixel 5 = planes 0 and 2 set in every row: bytes FF 00 ... then FF 00 ...
    EXPECT_EQ(bytes.substr(0, 2), std::string("\xFF\x00", 2));
    EXPECT_EQ(bytes.substr(16, 2), std::string("\xFF\x00", 2));
    // Pixel 10 is binary 1010, planes 1 and 3, so the second byte of each pair is set instead of
    // the first.
    EXPECT_EQ(bytes.substr(512, 2), std::string("\x00\xFF", 2));
    // The bytes between the two tiles, 32 to 511, and those from 544 (512 + 32) on must be
    // untouched; a write of 64 bytes per tile would show here.
    EXPECT_EQ(bytes.substr(32, 480), original.substr(32, 480));
    EXPECT_EQ(bytes.substr(544), original.substr(544));
}

TEST_F(EditorCommandsTest, SaveAllWritesTheLastTileButNoneReachingPastTheEnd)
{
    const std::string path = MakeRom(4096);
    OpenRom(path);
    // The tile covers bytes 4032 to 4095 and so ends exactly with the file. The next slot starts
    // one byte later, would need byte 4096, and is left out without being asked about or
    // lengthening the file.
    BindSlot(3, 4096 - 64, 1); // the file's last tile
    BindSlot(4, 4096 - 63, 2); // one byte past the end
    const SaveAllResult result = SaveAllTiles(m_ws, m_prompter, false);
    EXPECT_EQ(result.Saved, 1);
    const std::string bytes = FileBytes(path);
    ASSERT_EQ(bytes.size(), 4096u);
    EXPECT_EQ(bytes.substr(4096 - 64), SlotBytes(3));
}

TEST_F(EditorCommandsTest, SaveAllWritesTheOnlyTileOfAFileOfOneTile)
{
    const std::string path = MakeRom(64);
    OpenRom(path);
    BindSlot(0, 0, 5);
    EXPECT_EQ(SaveAllTiles(m_ws, m_prompter, false).Saved, 1);
    EXPECT_EQ(FileBytes(path), SlotBytes(0));
}

TEST_F(EditorCommandsTest, SaveAllWithEverySlotBoundWrites256Tiles)
{
    // One tile more than the 256 slots need, so no slot lies at the end of the file.
    const std::string path = MakeRom(256 * 64 + 64);
    OpenRom(path);
    // The addresses run against the slot numbers: slot 0 goes to 16320 and slot 255 to 0. Each
    // slot is filled with its own number, so a tile written to the wrong place is noticed.
    for (int slot = 0; slot < kSlotCount; ++slot)
        BindSlot(slot, (255 - slot) * 64, static_cast<uint8_t>(slot));
    const SaveAllResult result = SaveAllTiles(m_ws, m_prompter, false);
    EXPECT_EQ(result.Saved, 256);
    EXPECT_EQ(result.InfoText, "Saved 256 tiles to file");
    const std::string bytes = FileBytes(path);
    for (int slot = 0; slot < kSlotCount; ++slot)
        ASSERT_EQ(bytes.substr((255 - slot) * 64, 64), SlotBytes(slot)) << "slot " << slot;
}

TEST_F(EditorCommandsTest, WithSharedAddressesTheHighestSlotEndsUpInTheFile)
{
    const std::string path = MakeRom(4096);
    OpenRom(path);
    BindSlot(9, 128, 1);
    BindSlot(70, 128, 2);
    // Both writes count although they hit the same 64 bytes. Slots are written in rising order, so
    // slot 70 replaces what slot 9 wrote.
    EXPECT_EQ(SaveAllTiles(m_ws, m_prompter, false).Saved, 2);
    EXPECT_EQ(FileBytes(path).substr(128, 64), SlotBytes(70));
}

TEST_F(EditorCommandsTest, SaveAllWritesNothingWithoutAFileOrConsent)
{
    // With no file open the call returns before asking, even though the warning is switched on;
    // the single message counted further down includes this call.
    BindSlot(0, 0, 5);
    EXPECT_EQ(SaveAllTiles(m_ws, m_prompter, true).InfoText, "Saved 0 tiles to file");

    const std::string path = MakeRom(4096);
    OpenRom(path);
    m_prompter.Answer(kAnswerNo);
    const SaveAllResult refused = SaveAllTiles(m_ws, m_prompter, true);
    EXPECT_EQ(refused.Saved, 0);
    EXPECT_EQ(refused.InfoText, "Saved 0 tiles to file");
    EXPECT_EQ(m_prompter.Messages.size(), 1u);
    EXPECT_EQ(FileBytes(path), OriginalBytes(4096));

    // The refusal left the slot bound, so the same save succeeds once the answer is Yes.
    m_prompter.Answer(kAnswerYes);
    EXPECT_EQ(SaveAllTiles(m_ws, m_prompter, true).Saved, 1);
}

TEST_F(EditorCommandsTest, AFailedSaveIsReportedAndNotCounted)
{
    const std::string path = MakeRom(4096);
    // The file is writable, the handle is not: every write fails.
    OpenRom(path, AccessMode::Read);
    BindSlot(0, 0, 5);
    BindSlot(1, 64, 6);
    BindSlot(2, SlotUnbound, 6);
    // One answer is enough for two failed tiles: the failures are gathered into a single message
    // after the writes.
    m_prompter.Answer(kAnswerOk);
    const SaveAllResult result = SaveAllTiles(m_ws, m_prompter, false);
    EXPECT_EQ(result.Saved, 0);
    // The unbound slot 2 is neither saved nor failed, since no write is tried for it.
    EXPECT_EQ(result.Failed, 2);
    EXPECT_EQ(result.InfoText, "Saved 0 tiles to file");
    ASSERT_EQ(m_prompter.Messages.size(), 1u);
    EXPECT_EQ(m_prompter.Messages[0].Title, "Could not write to file");
    EXPECT_EQ(m_prompter.Messages[0].Flags, kMbExclamation);
    EXPECT_NE(
        m_prompter.Messages[0].Prompt.find("2 tiles could not be written"), std::string::npos);
    EXPECT_EQ(FileBytes(path), OriginalBytes(4096));
}

TEST_F(EditorCommandsTest, InBitmapModeNothingIsWrittenOrCountedAsSaved)
{
    const std::string path = MakeRom(4096);
    OpenRom(path);
    // The slot is bound to a valid address, so the mode alone keeps it from being written.
    m_ws.ModeIndex = kModeBitmap;
    BindSlot(0, 0, 5);
    EXPECT_EQ(SaveAllTiles(m_ws, m_prompter, false).InfoText, "Saved 0 tiles to file");
    EXPECT_EQ(FileBytes(path), OriginalBytes(4096));
}

// Whether closing must ask: a slot Save all would write holds other bytes
// than the file. The file is 4,096 bytes of GBA 8bpp, a pixel per byte, so a
// slot equals the file when its pixels are the file's bytes.
struct DifferCase {
    // Becomes the last part of the test's name, so it must consist of letters and digits without
    // spaces.
    const char* Name;
    // Runs after the 4,096-byte file is open, so it may bind slots to that file or close it again.
    std::function<void(Workspace&)> Arrange;
    // Also decides whether a question is expected, and with it whether an answer is queued.
    bool Differs;
};

class SlotsDifferCases : public testing::EditorFixture,
                         public ::testing::WithParamInterface<DifferCase> { };

// The slot holds the file's own tile at address, as a load leaves it.
void LoadFromFile(Workspace& ws, int slot, int32_t address)
{
    // The pixels come from RomByte, not from the disk, so this matches only files filled by that
    // function and read with one byte per pixel. The slot's image is not rendered, which a
    // comparison of bytes does not need.
    ws.EditorSlots[slot].Address = address;
    for (int i = 0; i < 64; ++i)
        ws.EditorSlots[slot].Pixels[i] = testing::RomByte(address + i);
}

TEST_P(SlotsDifferCases, FollowWhatSaveAllWouldWrite)
{
    OpenNewRom(4096);
    GetParam().Arrange(m_ws);
    EXPECT_EQ(SlotsDifferFromFile(m_ws), GetParam().Differs);
    // Asked exactly when it differs; nothing is written by asking.
    const std::string before = FileBytes(m_ws.RomFileName);
    // Cancel is queued only where a question must come; in the other cases the message count of 0
    // proves that nothing was asked.
    if (GetParam().Differs)
        m_prompter.Answer(kAnswerCancel);
    const SaveBeforeClose answer = AskSaveBeforeClose(m_ws, m_prompter);
    EXPECT_EQ(
        answer, GetParam().Differs ? SaveBeforeClose::Cancel : SaveBeforeClose::NothingToSave);
    EXPECT_EQ(m_prompter.Messages.size(), GetParam().Differs ? 1u : 0u);
    // The file is read by its name, which also works in the case that has closed the handle.
    EXPECT_EQ(FileBytes(m_ws.RomFileName), before);
}

INSTANTIATE_TEST_SUITE_P(Slots, SlotsDifferCases,
    ::testing::Values(DifferCase { "NothingBound", [](Workspace&) {}, false },
        DifferCase { "LoadedAndUntouched",
            [](Workspace& ws) {
                LoadFromFile(ws, 0, 0);
                LoadFromFile(ws, 9, 640);
            },
            false },
        DifferCase { "OnePixelPainted",
            [](Workspace& ws) {
                LoadFromFile(ws, 0, 0);
                LoadFromFile(ws, 9, 640);
                // A change in the very last pixel of the later of two slots is found only if the
                // comparison goes through all 64 bytes and does not stop at the equal slot 0.
                ++ws.EditorSlots[9].Pixels[63];
            },
            true },
        DifferCase { "PaintedUnboundAndNonCopiedSlots",
            [](Workspace& ws) {
                // Neither slot has an address in the file, so there is nothing to compare the
                // paint with, and closing would not ask about it.
                ws.EditorSlots[1].Address = SlotUnbound;
                ws.EditorSlots[1].Pixels.fill(7);
                ws.EditorSlots[2].Pixels.fill(7); // non-copied
            },
            false },
        DifferCase { "TheFilesLastTilePainted",
            [](Workspace& ws) {
                LoadFromFile(ws, 3, 4096 - 64);
                // Flipping the lowest bit gives a different value whatever byte the file holds
                // there.
                ws.EditorSlots[3].Pixels[0] ^= 1;
            },
            true },
        DifferCase { "ATileReachingPastTheEnd",
            [](Workspace& ws) {
                // The tile would end at 4097, one byte beyond the file. Saving skips it, so it
                // must not raise the question either.
                ws.EditorSlots[4].Address = 4096 - 63;
                ws.EditorSlots[4].Pixels.fill(1);
            },
            false },
        DifferCase { "PaintedInBitmapMode",
            [](Workspace& ws) {
                LoadFromFile(ws, 0, 0);
                ws.EditorSlots[0].Pixels[0] ^= 1;
                // The painted slot would count as different in the mode the file was opened with;
                // changing the mode last shows that bitmap mode rules it out.
                ws.ModeIndex = kModeBitmap;
            },
            false },
        DifferCase { "PaintedWithNoFileOpen",
            [](Workspace& ws) {
                ws.EditorSlots[0].Address = 0;
                ws.EditorSlots[0].Pixels.fill(200);
                // The slot stays bound and painted; the closed handle and the cleared flag
                // together are what make the answer false.
                CloseFile(ws.RomHandle);
                ws.RomOpen = VbFalse;
            },
            false }),
    [](const ::testing::TestParamInfo<DifferCase>& info) { return info.param.Name; });

// The slot is compared as the current mode encodes it: in "Gameboy" a pixel 4
// keeps its low two bits, 0, and so equals a tile of zero bytes.
TEST_F(EditorCommandsTest, SlotsAreComparedAsTheModeEncodesThem)
{
    const std::string path = (m_dir / "zeros.gb").string();
    // Four tiles of 16 zero bytes; the slot bound to 16 is compared with the second of them.
    std::ofstream(path, std::ios::binary) << std::string(64, '\0');
    OpenRom(path);
    m_ws.ModeIndex = kModeGameboy;
    BindSlot(0, 16, 4);
    EXPECT_FALSE(SlotsDifferFromFile(m_ws));
    // Pixel 1 keeps its low bit in this mode, so the encoded tile is no longer all zero.
    m_ws.EditorSlots[0].Pixels[9] = 1;
    EXPECT_TRUE(SlotsDifferFromFile(m_ws));
}

TEST_F(EditorCommandsTest, TheCloseQuestionOffersYesNoAndCancel)
{
    OpenNewRom(4096);
    BindSlot(0, 0, 200);
    const struct {
        int Answer;
        SaveBeforeClose Expected;
    } answers[] = {
        { kAnswerYes, SaveBeforeClose::Save },
        { kAnswerNo, SaveBeforeClose::Discard },
        { kAnswerCancel, SaveBeforeClose::Cancel },
    };
    // Asking returns the choice without acting on it. The slot therefore still differs after Yes
    // and after No, and the next round gets its question.
    for (const auto& a : answers) {
        m_prompter.Answer(a.Answer);
        EXPECT_EQ(AskSaveBeforeClose(m_ws, m_prompter), a.Expected);
        ASSERT_FALSE(m_prompter.Messages.empty());
        EXPECT_EQ(m_prompter.Messages.back().Prompt, "Save all tiles before closing?");
        EXPECT_EQ(m_prompter.Messages.back().Title, "Close file?");
        EXPECT_EQ(m_prompter.Messages.back().Flags, kMbQuestion | kMbYesNoCancel);
    }
    // After Save all nothing differs any more.
    const SaveAllResult saved = SaveAllTiles(m_ws, m_prompter, false);
    EXPECT_TRUE(saved.Done());
    EXPECT_FALSE(SlotsDifferFromFile(m_ws));
}

TEST_F(EditorCommandsTest, ReloadAllReadsBoundSlotsAgainUpToTheLastTile)
{
    OpenNewRom(4096);
    BindSlot(0, 4096 - 64, 1); // skipped by saving, reloaded all the same
    BindSlot(1, 64, 1);
    BindSlot(2, SlotUnbound, 7);
    m_prompter.Answer(kAnswerYes);
    EXPECT_TRUE(ReloadAllTiles(m_ws, m_prompter, m_canvas, m_options));
    EXPECT_EQ(m_prompter.Messages.at(0).Prompt, "Do you really want to reload all tiles?");
    EXPECT_EQ(m_prompter.Messages.at(0).Title, "Reload");
    EXPECT_EQ(m_prompter.Messages.at(0).Flags, kMbQuestion | kMbYesNo);
    for (int i = 0; i < 64; ++i) {
        ASSERT_EQ(m_ws.EditorSlots[0].Pixels[i], testing::RomByte(4096 - 64 + i));
        ASSERT_EQ(m_ws.EditorSlots[1].Pixels[i], testing::RomByte(64 + i));
        // The unbound slot has no address to read from and keeps its pixels.
        ASSERT_EQ(m_ws.EditorSlots[2].Pixels[i], 7);
    }
    // At zoom 3 slot 1 starts at column 24, which holds a line. Column 25 still shows the tile's
    // first pixel, so the reload has also redrawn the canvas.
    EXPECT_EQ(m_canvas.Window.GetPixel(25, 1), m_ws.Palette[testing::RomByte(64)]);
}

TEST_F(EditorCommandsTest, ReloadAllDoesNothingWithoutYesOrWithoutAFile)
{
    BindSlot(1, 64, 1);
    // With Yes at hand, the missing file is what stops the reload; further down the file is open
    // and the answer No stops it.
    m_prompter.Answer(kAnswerYes);
    EXPECT_FALSE(ReloadAllTiles(m_ws, m_prompter, m_canvas, m_options));
    OpenNewRom(4096);
    m_prompter.Answer(kAnswerNo);
    EXPECT_FALSE(ReloadAllTiles(m_ws, m_prompter, m_canvas, m_options));
    EXPECT_EQ(m_ws.EditorSlots[1].Pixels[0], 1);
}

TEST_F(EditorCommandsTest, ClearAllEmptiesTheEditorAndIdlesTheTileTool)
{
    TileTool tool;
    BindSlot(1, 64, 1);
    // The tool must hold a tile first, or finding it idle after the clear would prove nothing.
    tool.LoadTile(m_ws, 1);
    m_prompter.Answer(kAnswerNo);
    EXPECT_FALSE(ClearAllTiles(m_ws, m_prompter, m_canvas, m_options, tool));
    EXPECT_EQ(m_ws.EditorSlots[1].Address, 64);
    EXPECT_FALSE(tool.Idle());

    m_prompter.Answer(kAnswerYes);
    EXPECT_TRUE(ClearAllTiles(m_ws, m_prompter, m_canvas, m_options, tool));
    // Message 0 belongs to the refused call above.
    EXPECT_EQ(m_prompter.Messages.at(1).Prompt, "Really clear all tiles in the editor?");
    EXPECT_EQ(m_prompter.Messages.at(1).Title, "Clear all tiles?");
    EXPECT_EQ(m_ws.EditorSlots[1].Address, SlotNonCopied);
    EXPECT_TRUE(tool.Idle());
    EXPECT_EQ(m_canvas.Window.GetPixel(30, 1), m_ws.Palette[0]);
}

TEST_F(EditorCommandsTest, ZoomStaysBetween2And30)
{
    m_ws.MainEdZoom = 29;
    EXPECT_TRUE(EditorZoomIn(m_ws, m_canvas, m_options));
    EXPECT_EQ(m_ws.MainEdZoom, 30);
    // Paints over the editor so that a redraw by the refused zoom step would be seen.
    m_canvas.Window.FillRect(0, 0, 401, 401, kWhite);
    EXPECT_FALSE(EditorZoomIn(m_ws, m_canvas, m_options));
    EXPECT_EQ(m_ws.MainEdZoom, 30);
    EXPECT_EQ(m_canvas.Window.GetPixel(5, 5), kWhite); // nothing redrawn

    m_ws.MainEdZoom = 3;
    EXPECT_TRUE(EditorZoomOut(m_ws, m_canvas, m_options));
    EXPECT_EQ(m_ws.MainEdZoom, 2);
    // At zoom 2 the canvas is 16 * 8 * 2 = 256 pixels wide, so column 300, inside the 384 pixels
    // of zoom 3, has turned grey.
    EXPECT_EQ(m_canvas.Window.GetPixel(300, 5), testing::kCanvasGrey);
    EXPECT_FALSE(EditorZoomOut(m_ws, m_canvas, m_options));
    EXPECT_EQ(m_ws.MainEdZoom, 2);
}

} // namespace
} // namespace mosak
