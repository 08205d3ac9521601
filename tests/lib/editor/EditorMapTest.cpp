#include "lib/editor/EditorMap.h"

#include "lib/core/KeyCodes.h"
#include "lib/editor/EditHistory.h"
#include "lib/editor/EditorCommands.h"
#include "lib/editor/EditorInteraction.h"
#include "tests/lib/editor/EditorFixture.h"

namespace mosak::testing {
namespace {

// GBA 4bpp: 32 bytes a tile, the left pixel of a pair in the low nibble.
class EditorMapTest : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        m_ws.ModeIndex = kModeGba4bpp;
        m_path = MakeRom(4096);
        // A 2 x 2 SNES map at 0x800: vhopppcc cccccccc, low byte first.
        const uint16_t entries[] = {
            0x4401, // tile 1, horizontal flip, palette row 1
            0x0001, // tile 1 again, as stored
            0x8002, // tile 2, vertical flip
            0x2803, // tile 3, palette row 2, priority
        };
        std::fstream file(m_path, std::ios::binary | std::ios::in | std::ios::out);
        file.seekp(0x800);
        for (const uint16_t entry : entries) {
            file.put(static_cast<char>(entry & 0xFF));
            file.put(static_cast<char>(entry >> 8));
        }
        file.close();
        OpenRom(m_path);
        m_spec.Format = MapFormat::Snes;
        m_spec.MapAddress = 0x800;
        m_spec.Width = 2;
        m_spec.Height = 2;
        m_spec.TilesBase = 0;
        m_spec.BytesPerTile = 32;
    }

    // Tile pixel (x, y) of the tile at address, by the published layout.
    static int OraclePixel(const std::string& file, int address, int x, int y)
    {
        const auto byte = static_cast<uint8_t>(file[static_cast<size_t>(address + y * 4 + x / 2)]);
        return x % 2 == 0 ? byte & 0x0F : byte >> 4;
    }

    // A paint press at pixel (x, y) of the slot.
    void Paint(int slot, int x, int y, uint8_t color)
    {
        m_ws.EditorTool = kPaintTool;
        m_ws.CurrentColor = color;
        const int z = m_ws.MainEdZoom;
        EditorMouse(m_ws, m_canvas, m_options, (slot % 16 * 8 + x) * z + 1,
            (slot / 16 * 8 + y) * z + 1, kLeftButton);
    }

    uint16_t StoredEntry(int n) const
    {
        const std::string file = FileBytes(m_path);
        return static_cast<uint16_t>(static_cast<uint8_t>(file[0x800 + 2 * n])
            | static_cast<uint8_t>(file[0x801 + 2 * n]) << 8);
    }

    std::string m_path;
    MapSpec m_spec;
};

TEST_F(EditorMapTest, EachEntryBindsItsSlotWithItsFlipsAndPaletteRow)
{
    LoadMapIntoEditor(m_ws, m_spec);
    const struct {
        int Slot;
        int32_t Address;
        uint8_t Flip;
        uint8_t Row;
    } expected[] = {
        { 0, 32, kFlipX, 1 },
        { 1, 32, kFlipNone, 0 },
        { 16, 64, kFlipY, 0 },
        { 17, 96, kFlipNone, 2 },
        { 2, SlotNonCopied, kFlipNone, 0 },
        { 32, SlotNonCopied, kFlipNone, 0 },
    };
    for (const auto& e : expected) {
        const EditorSlot& slot = m_ws.EditorSlots[e.Slot];
        EXPECT_EQ(slot.Address, e.Address) << e.Slot;
        EXPECT_EQ(slot.Flip, e.Flip) << e.Slot;
        EXPECT_EQ(slot.PaletteRow, e.Row) << e.Slot;
    }
    // Drawn flipped and in the row: slot 0 shows at (x, y) the tile's pixel
    // (7 - x, y) in the second row of 16 colours; slot 16 is upside down.
    const std::string file = FileBytes(m_path);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            ASSERT_EQ(m_ws.EditorSlots[0].SlotSurface.GetPixel(x, y),
                m_ws.Palette[16 + OraclePixel(file, 32, 7 - x, y)]);
            ASSERT_EQ(m_ws.EditorSlots[1].SlotSurface.GetPixel(x, y),
                m_ws.Palette[OraclePixel(file, 32, x, y)]);
            ASSERT_EQ(m_ws.EditorSlots[16].SlotSurface.GetPixel(x, y),
                m_ws.Palette[OraclePixel(file, 64, x, 7 - y)]);
            ASSERT_EQ(m_ws.EditorSlots[17].SlotSurface.GetPixel(x, y),
                m_ws.Palette[32 + OraclePixel(file, 96, x, y)]);
        }
}

TEST_F(EditorMapTest, PaintingAFlippedSlotChangesTheTilesOwnPixelAndSaveAllWritesIt)
{
    LoadMapIntoEditor(m_ws, m_spec);
    // Shown pixel (0, 2) of the flipped slot is the tile's (7, 2); colour 26
    // of the palette is value 10 of the slot's row of 16.
    Paint(0, 0, 2, 26);
    // And shown pixel (1, 5) of its unflipped partner is the tile's (1, 5).
    Paint(1, 1, 5, 3);
    for (const int slot : { 0, 1 }) {
        EXPECT_EQ(m_ws.EditorSlots[slot].Pixels[2 * 8 + 7], 10) << slot;
        EXPECT_EQ(m_ws.EditorSlots[slot].Pixels[5 * 8 + 1], 3) << slot;
    }
    // Each slot shows the change through its own flip and row.
    EXPECT_EQ(m_ws.EditorSlots[0].SlotSurface.GetPixel(0, 2), m_ws.Palette[26]);
    EXPECT_EQ(m_ws.EditorSlots[1].SlotSurface.GetPixel(7, 2), m_ws.Palette[10]);
    EXPECT_EQ(m_ws.EditorSlots[0].SlotSurface.GetPixel(6, 5), m_ws.Palette[16 + 3]);

    const std::string before = FileBytes(m_path);
    SaveAllTiles(m_ws, m_prompter, false);
    const std::string after = FileBytes(m_path);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            int expected = OraclePixel(before, 32, x, y);
            if (x == 7 && y == 2)
                expected = 10;
            if (x == 1 && y == 5)
                expected = 3;
            ASSERT_EQ(OraclePixel(after, 32, x, y), expected) << x << "," << y;
        }
}

TEST_F(EditorMapTest, SaveAllAsksWhichTileWinsWhenSlotsOfOneAddressDisagree)
{
    for (const int answer : { kAnswerYes, kAnswerNo }) {
        LoadMapIntoEditor(m_ws, m_spec);
        // As an import leaves them: slot 0 and slot 1 hold other pictures.
        m_ws.EditorSlots[0].Pixels.fill(4);
        m_ws.EditorSlots[1].Pixels.fill(9);
        m_prompter.Answer(answer);
        SaveAllTiles(m_ws, m_prompter, false);
        ASSERT_EQ(m_prompter.Messages.size(), 1u);
        EXPECT_EQ(m_prompter.Messages[0].Prompt,
            "Slots 0 and 1 hold different tiles for the same address, 00000020h. Write the tile "
            "of slot 0?");
        EXPECT_EQ(m_prompter.Messages[0].Flags, kMbQuestion | kMbYesNo);
        const int winner = answer == kAnswerYes ? 4 : 9;
        EXPECT_EQ(OraclePixel(FileBytes(m_path), 32, 3, 3), winner);
        EXPECT_EQ(m_ws.EditorSlots[0].Pixels[0], winner);
        EXPECT_EQ(m_ws.EditorSlots[1].Pixels[0], winner);
        m_prompter.Messages.clear();
    }
}

TEST_F(EditorMapTest, ChangedFlipsAndRowsAreWrittenIntoTheEntriesAndUndone)
{
    LoadMapIntoEditor(m_ws, m_spec);
    m_ws.EditorSlots[1].Flip = kFlipX | kFlipY;
    m_ws.EditorSlots[17].PaletteRow = 5;
    const std::string before = FileBytes(m_path);

    EditHistory history;
    history.Begin(m_ws, "write map entries");
    const MapWriteResult result = WriteMapEntries(m_ws, m_prompter, m_spec, false);
    history.End(m_ws);

    EXPECT_TRUE(result.Confirmed);
    EXPECT_EQ(result.Written, 2);
    EXPECT_EQ(StoredEntry(0), 0x4401);
    EXPECT_EQ(StoredEntry(1), 0xC001); // both flips set, the index kept
    EXPECT_EQ(StoredEntry(2), 0x8002);
    EXPECT_EQ(StoredEntry(3), 0x3403); // row 5, the priority kept
    const std::string written = FileBytes(m_path);
    EXPECT_EQ(written.substr(0, 0x800), before.substr(0, 0x800));
    EXPECT_EQ(written.substr(0x808), before.substr(0x808));

    ASSERT_TRUE(history.Undo(m_ws, m_prompter, false).Done);
    EXPECT_EQ(FileBytes(m_path), before);
    // Nothing left to write once the entries hold what the slots show.
    ASSERT_TRUE(history.Redo(m_ws, m_prompter, false).Done);
    EXPECT_EQ(WriteMapEntries(m_ws, m_prompter, m_spec, false).Written, 0);
}

TEST_F(EditorMapTest, AChangeOfFlipOrRowIsAStepOfItsOwnThatUndoes)
{
    LoadMapIntoEditor(m_ws, m_spec);
    EditHistory history;
    history.Begin(m_ws, "flip tile");
    m_ws.EditorSlots[1].Flip = kFlipY;
    m_ws.EditorSlots[1].PaletteRow = 4;
    ASSERT_TRUE(history.End(m_ws));
    ASSERT_TRUE(history.Undo(m_ws, m_prompter, false).Done);
    EXPECT_EQ(m_ws.EditorSlots[1].Flip, kFlipNone);
    EXPECT_EQ(m_ws.EditorSlots[1].PaletteRow, 0);
    ASSERT_TRUE(history.Redo(m_ws, m_prompter, false).Done);
    EXPECT_EQ(m_ws.EditorSlots[1].Flip, kFlipY);
    EXPECT_EQ(m_ws.EditorSlots[1].PaletteRow, 4);
}

TEST_F(EditorMapTest, TheFormIsReadWithItsLimits)
{
    MapForm form;
    form.MapAddress = "2048";
    form.FormatIndex = 5; // SNES
    form.Width = "2";
    form.Height = "16";
    form.TilesBase = "&H100";
    form.IndexOffset = "-1";
    const auto spec = ReadMapForm(m_ws, form);
    ASSERT_TRUE(spec) << spec.Refusal().Prompt;
    EXPECT_EQ(spec->Format, MapFormat::Snes);
    EXPECT_EQ(spec->MapAddress, 2048);
    EXPECT_EQ(spec->TilesBase, 256);
    EXPECT_EQ(spec->IndexOffset, -1);
    EXPECT_EQ(spec->Width, 2);
    EXPECT_EQ(spec->BytesPerTile, 32);
    EXPECT_FALSE(spec->SecondAddress);

    MapForm wide = form;
    wide.Width = "17";
    EXPECT_EQ(ReadMapForm(m_ws, wide).Refusal().Prompt,
        "A map in the editor is 1 to 16 entries wide and high.");
    MapForm gbc = form;
    gbc.FormatIndex = 2;
    EXPECT_EQ(ReadMapForm(m_ws, gbc).Refusal().Prompt,
        "A Game Boy Color map needs the address of its attribute bytes.");
    gbc.SecondAddress = "4096";
    EXPECT_EQ(ReadMapForm(m_ws, gbc)->SecondAddress, 4096);
}

} // namespace
} // namespace mosak::testing
