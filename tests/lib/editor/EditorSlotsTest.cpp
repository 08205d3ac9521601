/*
 * Exercises the editor's slots through the fixture's workspace: loading a tile binds an address
 * and fills pixels, rendering turns those pixels into palette colours, clearing gives the address
 * up. The tests share the rule that an address sits in one slot at a time when loaded from the
 * file, so a second load is refused until the first slot is cleared.
 */
#include "lib/editor/EditorSlots.h"

#include "tests/lib/editor/EditorFixture.h"

namespace mosak {
namespace {

using EditorSlotsTest = testing::EditorFixture;

constexpr std::array<uint8_t, 64> kBlankTile {};

// Compares the surface with Pixels looked up in the current palette, so it proves the rendering
// and not the pixel values, which callers check themselves. A failed ASSERT here leaves only this
// helper; the calling test runs on.
void ExpectSlotShowsPixels(const Workspace& ws, int slot)
{
    const EditorSlot& target = ws.EditorSlots[slot];
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(target.SlotSurface.GetPixel(x, y), ws.Palette[target.Pixels[y * 8 + x]])
                << "slot " << slot << " pixel (" << x << ", " << y << ")";
}

TEST_F(EditorSlotsTest, LoadSlotFromFileBindsAndRendersTheTile)
{
    OpenNewRom(8192);
    ASSERT_TRUE(LoadSlotFromFile(m_ws, m_prompter, 4096, 5));
    const EditorSlot& slot = m_ws.EditorSlots[5];
    EXPECT_EQ(slot.Address, 4096);
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(slot.Pixels[i], testing::RomByte(4096 + i)) << "pixel " << i;
    ExpectSlotShowsPixels(m_ws, 5);
}

TEST_F(EditorSlotsTest, AnAddressAlreadyInTheEditorIsRefusedWithItsMessage)
{
    OpenNewRom(8192);
    BindSlot(200, 4096, 9);
    m_prompter.Answer(kAnswerOk);
    EXPECT_FALSE(LoadSlotFromFile(m_ws, m_prompter, 4096, 5));
    ASSERT_EQ(m_prompter.Messages.size(), 1u);
    EXPECT_EQ(m_prompter.Messages[0].Prompt,
        "There is already a tile with the same address in the editor.");
    EXPECT_EQ(m_prompter.Messages[0].Title, "Editor error");
    EXPECT_EQ(m_prompter.Messages[0].Flags, kMbExclamation);
    // A refused load must leave the target slot as it was, with neither address nor pixels taken
    // over.
    EXPECT_EQ(m_ws.EditorSlots[5].Address, SlotNonCopied);
    EXPECT_EQ(m_ws.EditorSlots[5].Pixels, kBlankTile);
    EXPECT_EQ(m_ws.EditorSlots[200].Address, 4096);
}

TEST_F(EditorSlotsTest, AClearedSlotNoLongerHoldsItsAddress)
{
    OpenNewRom(8192);
    ASSERT_TRUE(LoadSlotFromFile(m_ws, m_prompter, 640, 7));
    ClearSlot(m_ws, 7);
    EXPECT_EQ(m_ws.EditorSlots[7].Address, SlotNonCopied);
    EXPECT_EQ(m_ws.EditorSlots[7].Pixels, kBlankTile);
    ExpectSlotShowsPixels(m_ws, 7);
    // The same address loads again only because clearing released it; otherwise this would be
    // refused as a duplicate.
    EXPECT_TRUE(LoadSlotFromFile(m_ws, m_prompter, 640, 7));
}

TEST_F(EditorSlotsTest, ClearAllSlotsEmptiesEverySlot)
{
    BindSlot(0, 0, 3);
    BindSlot(255, SlotUnbound, 4);
    ClearAllSlots(m_ws);
    for (int slot = 0; slot < kSlotCount; ++slot) {
        ASSERT_EQ(m_ws.EditorSlots[slot].Address, SlotNonCopied) << "slot " << slot;
        ASSERT_EQ(m_ws.EditorSlots[slot].Pixels, kBlankTile) << "slot " << slot;
        ExpectSlotShowsPixels(m_ws, slot);
    }
}

TEST_F(EditorSlotsTest, RenderSlotPaintsEachPixelThroughThePalette)
{
    EditorSlot& slot = m_ws.EditorSlots[3];
    // Gives 64 distinct values from 1 to 253; pixel (1, 0) gets 1 * 4 + 1 = 5, the palette entry
    // changed below.
    for (int i = 0; i < 64; ++i)
        slot.Pixels[i] = static_cast<uint8_t>(i * 4 + 1);
    RenderSlot(m_ws, 3);
    ExpectSlotShowsPixels(m_ws, 3);
    m_ws.Palette[5] = MakeColor(1, 2, 3);
    RenderSlot(m_ws, 3);
    EXPECT_EQ(slot.SlotSurface.GetPixel(1, 0), MakeColor(1, 2, 3));
}

TEST_F(EditorSlotsTest, BitmapModeCellsGiveTheirFirst64PixelsInReadingOrder)
{
    OpenNewRom(4096);
    // 16 x 16 cells of 8 bits per pixel: 256 bytes a cell, one per pixel.
    m_ws.ModeIndex = kModeBitmap;
    m_ws.BitmapWidth = 16;
    m_ws.BitmapHeight = 16;
    m_ws.BitmapDepthPosition = 3;
    m_ws.ModeTable[kModeBitmap].BitsPerPixel = 8;
    m_ws.ModeTable[kModeBitmap].BytesPerTile = 256;
    ASSERT_TRUE(LoadSlotFromFile(m_ws, m_prompter, 512, 0));
    // Slot row 1 therefore holds pixels 8 to 15 of the cell's first row, not the start of its
    // second.
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(m_ws.EditorSlots[0].Pixels[i], testing::RomByte(512 + i)) << "pixel " << i;
}

TEST_F(EditorSlotsTest, TileToolSlotIsNoneForANonCopiedSlot)
{
    // An unbound slot holds a tile without a file address and still counts for the tools.
    BindSlot(4, SlotUnbound, 1);
    EXPECT_EQ(TileToolSlotFor(m_ws, 4), 4);
    EXPECT_EQ(TileToolSlotFor(m_ws, 5), -1);
    m_ws.EditorSelection = { 15, 15 };
    // Row 15 of 16 slots plus column 15: 15 * 16 + 15 = 255.
    EXPECT_EQ(SelectedSlot(m_ws), 255);
}

} // namespace
} // namespace mosak
