/*
 * Exercises the tool that edits the one tile loaded into it from an editor slot. LoadTile takes
 * over the slot's number and address, and typing changes the tool's address without touching the
 * slot's. Flipping, rotating, reloading and clearing act on the slots and redraw the canvas;
 * saving and copying write to the file and return what was written and what the window must
 * redraw. A slot with no usable address leaves the tool idle, and nearly every command then does
 * nothing. Files on disk are compared with fresh ones from MakeRom, whose bytes depend on the size
 * alone.
 */
#include "lib/editor/TileTool.h"

#include "tests/lib/editor/EditorFixture.h"

#include <limits>
#include <utility>

namespace mosak {
namespace {

class TileToolTest : public testing::EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // Draws the whole editor once, after the base class has set up the workspace, so later
        // checks of the window see changes made by a command on top of a finished picture.
        RedrawEditor(m_ws, m_canvas, m_options);
    }
    // Slot with pixel i = base + i, bound to address.
    void BindNumbered(int slot, int32_t address, int base = 0)
    {
        m_ws.EditorSlots[slot].Address = address;
        for (int i = 0; i < 64; ++i)
            m_ws.EditorSlots[slot].Pixels[i] = static_cast<uint8_t>(base + i);
        // The surface is not tied to the pixels; without this it would keep its old picture, and
        // tests that read a slot's surface would see stale colours.
        RenderSlot(m_ws, slot);
    }
    // Turns the pixels into a string that can be compared with file contents. This fits the modes
    // with one byte per pixel, where a tile is stored as its 64 pixel values.
    std::string SlotBytes(int slot) const
    {
        const auto& pixels = m_ws.EditorSlots[slot].Pixels;
        return std::string(pixels.begin(), pixels.end());
    }
    uint8_t PixelAt(int slot, int x, int y) const
    {
        return m_ws.EditorSlots[slot].Pixels[y * 8 + x];
    }

    TileTool m_tool;
};

// Negative addresses are shown as zero, not in two's complement. 1000 is 3 * 256 + 14 * 16 + 8,
// which gives 3E8.
TEST(FormatHexAddress, GivesEightUpperCaseDigitsAndH)
{
    EXPECT_EQ(FormatHexAddress(4096), "00001000h");
    EXPECT_EQ(FormatHexAddress(1000), "000003E8h");
    EXPECT_EQ(FormatHexAddress(0), "00000000h");
    EXPECT_EQ(FormatHexAddress(-5), "00000000h");
    EXPECT_EQ(FormatHexAddress(0x7FFFFFFF), "7FFFFFFFh");
    EXPECT_EQ(FormatHexAddress(0xABCDEF), "00ABCDEFh");
}

TEST_F(TileToolTest, ANonCopiedSlotShowsNotAvailableInADisabledBox)
{
    m_tool.LoadTile(m_ws, 4);
    EXPECT_EQ(m_tool.AddressText(), "n/a");
    EXPECT_EQ(m_tool.HexText(), "n/a");
    EXPECT_FALSE(m_tool.AddressEnabled());
    EXPECT_TRUE(m_tool.Idle());
    // -1 stands for no slot at all and must leave the tool idle just as a slot without a copy
    // does, without reading the slot array.
    m_tool.LoadTile(m_ws, -1);
    EXPECT_TRUE(m_tool.Idle());
    EXPECT_EQ(m_tool.ToolAddress(), SlotNonCopied);
}

// An unbound slot has pixels but no address yet. It differs from a non-copied one only in that its
// box accepts typing; the tool is idle in both cases.
TEST_F(TileToolTest, AnUnboundSlotShowsNotAvailableInAnEnabledBox)
{
    BindSlot(4, SlotUnbound, 1);
    m_tool.LoadTile(m_ws, 4);
    EXPECT_EQ(m_tool.AddressText(), "n/a");
    EXPECT_EQ(m_tool.HexText(), "n/a");
    EXPECT_TRUE(m_tool.AddressEnabled());
    EXPECT_TRUE(m_tool.Idle());
}

TEST_F(TileToolTest, ABoundSlotShowsItsAddressInDecimalAndHex)
{
    OpenNewRom(65536);
    BindSlot(4, 1000, 1);
    m_tool.LoadTile(m_ws, 4);
    EXPECT_EQ(m_tool.AddressText(), "1000");
    EXPECT_EQ(m_tool.HexText(), "000003E8h");
    EXPECT_TRUE(m_tool.AddressEnabled());
    EXPECT_FALSE(m_tool.Idle());
    EXPECT_EQ(m_tool.ToolSlot(), 4);
    EXPECT_EQ(m_tool.ToolAddress(), 1000);
}

// Shown is the text that stays in the box, Hex the label beside it. They may disagree on purpose:
// "-5" is left as typed while the label reads zero.
struct TypedCase {
    const char* Typed;
    const char* Shown;
    const char* Hex;
};

class TileToolTyping : public TileToolTest, public ::testing::WithParamInterface<TypedCase> { };

TEST_P(TileToolTyping, CorrectsAndConvertsTheTypedAddress)
{
    // A 32-byte mode and a 65,536-byte file: the last tile starts at 65,504.
    m_ws.ModeIndex = kModeSnes4bpp;
    OpenNewRom(65536);
    BindSlot(0, 32, 1);
    m_tool.LoadTile(m_ws, 0);
    // A tile must fit in the file, so 65505 is set back to 65504, since 65505 + 32 passes 65536.
    // Only addresses that are too high rewrite the text; others stay exactly as typed.
    m_tool.AddressTextChanged(m_ws, GetParam().Typed);
    EXPECT_EQ(m_tool.AddressText(), GetParam().Shown);
    EXPECT_EQ(m_tool.HexText(), GetParam().Hex);
    const std::string shown = m_tool.AddressText();
    // Feeding the shown text back must change nothing, so a text box that reports its own
    // correction settles after one step.
    m_tool.AddressTextChanged(m_ws, shown);
    EXPECT_EQ(m_tool.AddressText(), shown);
}

// The number is read from the front of the text, after any spaces, and halves go to the even
// neighbour: 12.5 becomes 12 (0Ch) and 13.5 becomes 14 (0Eh). The prefix &H marks hexadecimal, and
// "n/a" is kept in both places.
INSTANTIATE_TEST_SUITE_P(Texts, TileToolTyping,
    ::testing::Values(TypedCase { "99999999", "65504", "0000FFE0h" },
        TypedCase { "65505", "65504", "0000FFE0h" }, TypedCase { "65504", "65504", "0000FFE0h" },
        TypedCase { "-5", "-5", "00000000h" }, TypedCase { "", "", "00000000h" },
        TypedCase { "  12.5abc", "  12.5abc", "0000000Ch" },
        TypedCase { "13.5", "13.5", "0000000Eh" }, TypedCase { "&H100", "&H100", "00000100h" },
        TypedCase { "n/a", "n/a", "n/a" }));

TEST_F(TileToolTest, FlippingMovesPixelsAcrossTheTile)
{
    OpenNewRom(4096);
    BindNumbered(9, 128);
    m_tool.LoadTile(m_ws, 9);
    ASSERT_TRUE(m_tool.FlipX(m_ws, m_canvas, m_options));
    EXPECT_EQ(PixelAt(9, 7, 0), 0);
    // The pixels are numbered 0 to 63, so each value tells where it came from. Column 0 of row 2
    // now holds the old column 7, which is 2 * 8 + 7 = 23.
    EXPECT_EQ(PixelAt(9, 0, 2), 2 * 8 + 7);
    ASSERT_TRUE(m_tool.FlipY(m_ws, m_canvas, m_options));
    EXPECT_EQ(PixelAt(9, 7, 7), 0);
    // Both flips together turn the tile by half, so the last pixel arrives at the first place. The
    // slot's surface and the window have to follow.
    EXPECT_EQ(PixelAt(9, 0, 0), 63);
    EXPECT_EQ(m_ws.EditorSlots[9].SlotSurface.GetPixel(0, 0), m_ws.Palette[63]);
    EXPECT_EQ(m_canvas.Window.GetPixel(9 * 24 + 1, 1), m_ws.Palette[63]);
}

// In this mode a flip sets a flag on the slot and changes how it is drawn. The stored pixels stay
// as they are, and so do the other slots that show the same address.
TEST_F(TileToolTest, WithFlipSlotDownTheFlipsTurnTheSlotAndLeaveTheTile)
{
    OpenNewRom(4096);
    BindNumbered(9, 128);
    BindNumbered(10, 128);
    const auto pixels = m_ws.EditorSlots[9].Pixels;
    m_tool.LoadTile(m_ws, 9);
    m_tool.ChooseFlipSlot(true);
    ASSERT_TRUE(m_tool.FlipX(m_ws, m_canvas, m_options));
    ASSERT_TRUE(m_tool.FlipY(m_ws, m_canvas, m_options));
    EXPECT_EQ(m_ws.EditorSlots[9].Flip, kFlipX | kFlipY);
    EXPECT_EQ(m_ws.EditorSlots[9].Pixels, pixels);
    // Shown turned half round: the picture's top left is the tile's last pixel.
    EXPECT_EQ(m_ws.EditorSlots[9].SlotSurface.GetPixel(0, 0), m_ws.Palette[63]);
    EXPECT_EQ(m_canvas.Window.GetPixel(9 * 24 + 1, 1), m_ws.Palette[63]);
    // The partner keeps its own way of showing the tile.
    EXPECT_EQ(m_ws.EditorSlots[10].Flip, kFlipNone);
    EXPECT_EQ(m_ws.EditorSlots[10].SlotSurface.GetPixel(0, 0), m_ws.Palette[0]);
    m_tool.ChooseFlipSlot(false);
    ASSERT_TRUE(m_tool.FlipX(m_ws, m_canvas, m_options));
    // Leaving the mode does not undo the slot's flags. The next flip changes the pixels instead,
    // and the two work independently.
    EXPECT_EQ(m_ws.EditorSlots[9].Flip, kFlipX | kFlipY);
    EXPECT_NE(m_ws.EditorSlots[9].Pixels, pixels);
}

TEST_F(TileToolTest, RotationTurnsAQuarterAnticlockwiseAndFourRestore)
{
    OpenNewRom(4096);
    BindSlot(9, 128, 0);
    m_ws.EditorSlots[9].Pixels[7] = 200; // only (7, 0) set
    m_tool.LoadTile(m_ws, 9);
    ASSERT_TRUE(m_tool.Rotate(m_ws, m_canvas, m_options));
    EXPECT_EQ(PixelAt(9, 0, 0), 200);
    EXPECT_EQ(PixelAt(9, 7, 0), 0);
    EXPECT_EQ(m_canvas.Window.GetPixel(9 * 24 + 1, 1), m_ws.Palette[200]);

    // The single pixel above would also reach (0, 0) by a plain horizontal flip. A numbered tile
    // tells the two apart and shows where every pixel goes.
    BindNumbered(9, 128);
    const auto original = m_ws.EditorSlots[9].Pixels;
    ASSERT_TRUE(m_tool.Rotate(m_ws, m_canvas, m_options));
    // (x, y) moves to (y, 7 - x): old (1, 0) is now at (0, 6).
    EXPECT_EQ(PixelAt(9, 0, 6), 1);
    EXPECT_NE(m_ws.EditorSlots[9].Pixels, original);
    // Starts at 1 because one turn has already been made; three more bring the tile back.
    for (int turn = 1; turn < 4; ++turn)
        m_tool.Rotate(m_ws, m_canvas, m_options);
    EXPECT_EQ(m_ws.EditorSlots[9].Pixels, original);
}

TEST_F(TileToolTest, ReshapingAlsoChangesEverySlotOfTheSameAddress)
{
    OpenNewRom(4096);
    BindNumbered(9, 128);
    // Begins with other pixels than slot 9 even though the address is the same. After the flip it
    // must equal slot 9, so the result is passed on and slot 100 is not just flipped in place.
    BindNumbered(100, 128, 50);
    BindNumbered(101, 192);
    m_tool.LoadTile(m_ws, 9);
    ASSERT_TRUE(m_tool.FlipX(m_ws, m_canvas, m_options));
    EXPECT_EQ(m_ws.EditorSlots[100].Pixels, m_ws.EditorSlots[9].Pixels);
    // Slot 101 has another address and must keep its first pixel, 0.
    EXPECT_EQ(m_ws.EditorSlots[101].Pixels[0], 0);
    // Slot 100 is column 4, row 6.
    EXPECT_EQ(m_canvas.Window.GetPixel(4 * 24 + 1, 6 * 24 + 1), m_ws.Palette[7]);

    // Reloading one slot leaves its partners flipped.
    ASSERT_TRUE(m_tool.ReloadTile(m_ws, m_canvas, m_options));
    // Reloading brings back the file's tile for the loaded slot alone. Slots that share an address
    // can therefore differ until the next reshaping.
    EXPECT_EQ(m_ws.EditorSlots[9].Pixels[0], testing::RomByte(128));
    EXPECT_EQ(m_ws.EditorSlots[100].Pixels[0], 7);
}

TEST_F(TileToolTest, AnIdleToolDoesNothing)
{
    const std::string path = MakeRom(4096);
    OpenRom(path);
    BindSlot(4, SlotUnbound, 1);
    // Makes the tile uneven. On a plain tile a flip or a turn would leave the pixels equal and go
    // unnoticed.
    m_ws.EditorSlots[4].Pixels[7] = 9;
    m_tool.LoadTile(m_ws, 4);
    ASSERT_TRUE(m_tool.Idle());
    const auto pixels = m_ws.EditorSlots[4].Pixels;
    EXPECT_FALSE(m_tool.FlipX(m_ws, m_canvas, m_options));
    EXPECT_FALSE(m_tool.FlipY(m_ws, m_canvas, m_options));
    EXPECT_FALSE(m_tool.Rotate(m_ws, m_canvas, m_options));
    EXPECT_FALSE(m_tool.ReloadTile(m_ws, m_canvas, m_options));
    EXPECT_FALSE(m_tool.DeleteTile(m_ws, m_canvas, m_options));
    // None means that the window has nothing to refresh. CopyToAddress, below, is the exception
    // and still asks for the browser to be reloaded.
    EXPECT_TRUE(m_tool.SaveTile(m_ws, m_prompter, true).Redraw.None());
    EXPECT_TRUE(m_tool.CopySelTile(m_ws, m_prompter, true, 0).Redraw.None());
    // Copy to address reloads the browser even when idle.
    const TileCommandResult copied = m_tool.CopyToAddress(m_ws, m_prompter, true);
    EXPECT_TRUE(copied.Redraw.Has(Redraws::BrowserReload));
    EXPECT_EQ(copied.Write, WriteOutcome::NotWritten);
    EXPECT_EQ(m_ws.EditorSlots[4].Pixels, pixels);
    EXPECT_EQ(m_ws.EditorSlots[4].Address, SlotUnbound);
    EXPECT_EQ(FileBytes(path), FileBytes(MakeRom(4096, "same.bin")));
}

TEST_F(TileToolTest, SaveWritesTheSlotToItsOwnAddressInsideTheFile)
{
    const std::string path = MakeRom(4096);
    OpenRom(path);
    BindNumbered(9, 256, 100);
    m_tool.LoadTile(m_ws, 9);
    // The last argument says whether to ask before writing. With false no answer has to be queued.
    const TileCommandResult saved = m_tool.SaveTile(m_ws, m_prompter, false);
    EXPECT_EQ(saved.Write, WriteOutcome::Written);
    EXPECT_TRUE(saved.Redraw.Has(Redraws::BrowserReload));
    EXPECT_EQ(FileBytes(path).substr(256, 64), SlotBytes(9));

    // The file's last tile is saved too.
    BindNumbered(10, 4096 - 64, 30);
    m_tool.LoadTile(m_ws, 10);
    EXPECT_EQ(m_tool.SaveTile(m_ws, m_prompter, false).Write, WriteOutcome::Written);
    EXPECT_EQ(FileBytes(path).substr(4096 - 64), SlotBytes(10));
}

TEST_F(TileToolTest, SaveSkipsATileReachingPastTheEnd)
{
    const std::string path = MakeRom(4096);
    OpenRom(path);
    // One byte further on the tile would end at 4,097. Save gives it up without offering to extend
    // the file, which only the copy commands do.
    BindNumbered(10, 4096 - 63, 30);
    m_tool.LoadTile(m_ws, 10);
    const TileCommandResult skipped = m_tool.SaveTile(m_ws, m_prompter, true);
    EXPECT_EQ(skipped.Write, WriteOutcome::NotWritten); // and nothing asked
    EXPECT_TRUE(skipped.Redraw.Has(Redraws::BrowserReload));
    EXPECT_EQ(FileBytes(path), FileBytes(MakeRom(4096, "o.bin")));
}

TEST_F(TileToolTest, AFailedSaveIsReported)
{
    const std::string path = MakeRom(4096);
    // Opened for reading only, so the write itself fails. That is Failed with a message, unlike
    // NotWritten, where no write was tried.
    OpenRom(path, AccessMode::Read);
    BindNumbered(9, 256, 100);
    m_tool.LoadTile(m_ws, 9);
    m_prompter.Answer(kAnswerOk);
    EXPECT_EQ(m_tool.SaveTile(m_ws, m_prompter, false).Write, WriteOutcome::Failed);
    EXPECT_EQ(m_prompter.Messages.at(0).Title, "Could not write to file");
    EXPECT_EQ(FileBytes(path), FileBytes(MakeRom(4096, "same.bin")));
}

TEST_F(TileToolTest, CopiesGoToTheBrowserSelectionOrTheTypedAddressAndKeepTheSlotsOwn)
{
    const std::string path = MakeRom(8192);
    OpenRom(path);
    BindNumbered(9, 256, 100);
    m_tool.LoadTile(m_ws, 9);
    EXPECT_EQ(m_tool.CopySelTile(m_ws, m_prompter, false, 1024).Write, WriteOutcome::Written);
    // Changes the tool's address only. The copy goes to 2048, while the slot stays bound to 256
    // and the file's bytes there are left alone.
    m_tool.AddressTextChanged(m_ws, "2048");
    EXPECT_EQ(m_tool.CopyToAddress(m_ws, m_prompter, false).Write, WriteOutcome::Written);
    const std::string bytes = FileBytes(path);
    EXPECT_EQ(bytes.substr(1024, 64), SlotBytes(9));
    EXPECT_EQ(bytes.substr(2048, 64), SlotBytes(9));
    EXPECT_EQ(bytes.substr(256, 64), FileBytes(MakeRom(8192, "o.bin")).substr(256, 64));
    EXPECT_EQ(m_ws.EditorSlots[9].Address, 256);
}

struct ExtendCase {
    const char* Name;
    int Answer; // to the question whether to extend
    size_t Length; // of the file afterwards
};

class TileToolExtendTest : public TileToolTest,
                           public ::testing::WithParamInterface<ExtendCase> { };

// A 100-byte file of 64-byte tiles: the tile at 128 lies past its end.
TEST_P(TileToolExtendTest, ACopyPastTheEndAsksBeforeTheFileGrows)
{
    const ExtendCase& c = GetParam();
    const std::string path = MakeRom(100);
    OpenRom(path);
    BindNumbered(9, 0, 100);
    m_tool.LoadTile(m_ws, 9);
    m_prompter.Answer(c.Answer);
    // The tile would cover 128 to 191, so the file has to grow from 100 to 192 bytes. That
    // question comes even though asking before a write is switched off here.
    const TileCommandResult result = m_tool.CopySelTile(m_ws, m_prompter, false, 128);
    ASSERT_EQ(m_prompter.Messages.size(), 1u);
    EXPECT_EQ(m_prompter.Messages[0].Prompt,
        "This tile lies past the end of the file. Extend the file to 192 bytes?");
    EXPECT_EQ(m_prompter.Messages[0].Flags, kMbQuestion | kMbYesNo);
    EXPECT_EQ(m_prompter.Messages[0].Title, "Extend file?");
    const std::string bytes = FileBytes(path);
    ASSERT_EQ(bytes.size(), c.Length);
    // The workspace keeps its own copy of the length, which must follow the file: later limits are
    // worked out from it.
    EXPECT_EQ(m_ws.RomSize, static_cast<int32_t>(c.Length));
    EXPECT_EQ(bytes.substr(0, 100), FileBytes(MakeRom(100, "o.bin")));
    if (c.Length == 192) {
        EXPECT_EQ(result.Write, WriteOutcome::Written);
        // The gap between the old end at 100 and the tile at 128 is filled with 28 zero bytes.
        EXPECT_EQ(bytes.substr(100, 28), std::string(28, '\0'));
        EXPECT_EQ(bytes.substr(128), SlotBytes(9));
    } else {
        EXPECT_EQ(result.Write, WriteOutcome::NotWritten);
    }
}

INSTANTIATE_TEST_SUITE_P(TileTool, TileToolExtendTest,
    ::testing::Values(ExtendCase { "Yes", kAnswerYes, 192 }, ExtendCase { "No", kAnswerNo, 100 }),
    [](const ::testing::TestParamInfo<ExtendCase>& info) { return info.param.Name; });

TEST_F(TileToolTest, NoCopyTakesTheFileTo2GiB)
{
    const std::string path = MakeRom(100);
    OpenRom(path);
    BindNumbered(9, 0, 100);
    m_tool.LoadTile(m_ws, 9);
    // The tile would start at 2,147,483,584 and end at 2,147,483,648, one more than int32_t can
    // hold. The copy must be refused before the new length is calculated in 32 bits, and the file
    // must not grow.
    const TileCommandResult result
        = m_tool.CopySelTile(m_ws, m_prompter, false, std::numeric_limits<int32_t>::max() - 63);
    EXPECT_EQ(result.Write, WriteOutcome::NotWritten);
    EXPECT_EQ(FileBytes(path).size(), 100u);
}

TEST_F(TileToolTest, CommandsActOnTheSlotsCurrentAddressAfterAnExchange)
{
    const std::string path = MakeRom(4096);
    OpenRom(path);
    BindNumbered(9, 256, 100);
    BindNumbered(10, 512, 10);
    m_tool.LoadTile(m_ws, 9);
    // The two slots exchange pixels and addresses, as a drag in the editor does.
    std::swap(m_ws.EditorSlots[9].Pixels, m_ws.EditorSlots[10].Pixels);
    std::swap(m_ws.EditorSlots[9].Address, m_ws.EditorSlots[10].Address);
    // Returns true when the slot's address had changed and the tool took it over, and false when
    // there was nothing to follow, as in the second call.
    EXPECT_TRUE(m_tool.FollowSlot(m_ws));
    EXPECT_EQ(m_tool.AddressText(), "512");
    EXPECT_FALSE(m_tool.FollowSlot(m_ws));

    // Without the window's call the commands still follow the slot.
    std::swap(m_ws.EditorSlots[9].Address, m_ws.EditorSlots[10].Address);
    // The filler makes the reload visible. The tool last knew address 512, so reading the bytes at
    // 256 proves that the command looked at the slot again first.
    m_ws.EditorSlots[9].Pixels.fill(3);
    ASSERT_TRUE(m_tool.ReloadTile(m_ws, m_canvas, m_options));
    EXPECT_EQ(SlotBytes(9), FileBytes(path).substr(256, 64));
    EXPECT_EQ(m_tool.ToolAddress(), 256);
}

TEST_F(TileToolTest, ANegativeTypedAddressIsAskedForButNotWritten)
{
    const std::string path = MakeRom(4096);
    OpenRom(path);
    BindNumbered(9, 256, 100);
    m_tool.LoadTile(m_ws, 9);
    // A negative address is not corrected while typing, so the copy command itself has to turn it
    // down. It does so after the question has been answered with yes, and the browser is still
    // reloaded.
    m_tool.AddressTextChanged(m_ws, "-5");
    m_prompter.Answer(kAnswerYes);
    const TileCommandResult result = m_tool.CopyToAddress(m_ws, m_prompter, true);
    EXPECT_EQ(result.Write, WriteOutcome::NotWritten);
    EXPECT_TRUE(result.Redraw.Has(Redraws::BrowserReload));
    EXPECT_EQ(FileBytes(path), FileBytes(MakeRom(4096, "same.bin")));
}

TEST_F(TileToolTest, ClearingTheTileEmptiesItAndIdlesTheTool)
{
    OpenNewRom(4096);
    BindNumbered(9, 256, 100);
    m_tool.LoadTile(m_ws, 9);
    ASSERT_TRUE(m_tool.DeleteTile(m_ws, m_canvas, m_options));
    // The slot loses its address, which idles the tool; no further command can act on the cleared
    // tile until another is loaded.
    EXPECT_EQ(m_ws.EditorSlots[9].Address, SlotNonCopied);
    EXPECT_TRUE(m_tool.Idle());
    EXPECT_EQ(m_canvas.Window.GetPixel(9 * 24 + 5, 5), m_ws.Palette[0]);
}

TEST_F(TileToolTest, ReloadNeedsAnOpenFile)
{
    OpenNewRom(4096);
    BindNumbered(9, 256, 100);
    m_tool.LoadTile(m_ws, 9);
    // The tool was loaded while the file was open and is not idle, so the refusal can only come
    // from the closed file. The handle and the flag are changed together to match a workspace
    // without a file, and the slot keeps its pixels.
    CloseFile(m_ws.RomHandle);
    m_ws.RomOpen = VbFalse;
    EXPECT_FALSE(m_tool.ReloadTile(m_ws, m_canvas, m_options));
    EXPECT_EQ(m_ws.EditorSlots[9].Pixels[0], 100);
}

} // namespace
} // namespace mosak
