/*
 * Checks how tilemap entries of several consoles are split into fields, put back together and read
 * from a file as whole maps. A table of cases drives decoding and the round trip through encoding,
 * while separate tests cover changed fields, NES attribute positions and the tile addresses a map
 * yields. Whole maps are read from a byte array in memory, so addresses can be checked without a
 * file on disk.
 */
#include "lib/editor/MapEntries.h"

#include "lib/tiles/TileSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace mosak {
namespace {

// One row of the decoding table. Attribute carries what lies outside the entry value: the
// attribute byte for Game Boy Color, the palette row itself for NES, and 0 for the other formats.
// Fields left out of Expected keep the defaults of MapEntry.
struct EntryCase {
    const char* Name;
    MapFormat Format;
    uint16_t Value;
    uint8_t Attribute;
    MapEntry Expected; // Index, FlipX, FlipY, PaletteRow, Bank, Priority
};

// Each field alone at its largest value, all at once, and the worked
// examples of the hardware documents.
const EntryCase kEntries[] = {
    { "GameboyIndex", MapFormat::Gameboy, 0xFF, 0, { 255 } },
    { "Gameboy8800Lowest", MapFormat::Gameboy8800, 0x80, 0, { -128 } },
    { "Gameboy8800Highest", MapFormat::Gameboy8800, 0x7F, 0, { 127 } },
    { "Gameboy8800Minus1", MapFormat::Gameboy8800, 0xFF, 0, { -1 } },
    { "GbcPalette", MapFormat::GameboyColor, 0x00, 0x07, { 0, false, false, 7 } },
    { "GbcBank", MapFormat::GameboyColor, 0x12, 0x08, { 0x12, false, false, 0, 1 } },
    { "GbcFlipX", MapFormat::GameboyColor, 0x00, 0x20, { 0, true, false } },
    { "GbcFlipY", MapFormat::GameboyColor, 0x00, 0x40, { 0, false, true } },
    { "GbcAll", MapFormat::GameboyColor8800, 0x80, 0xFF, { -128, true, true, 7, 1, true } },
    { "NesRow", MapFormat::Nes, 0xFF, 3, { 255, false, false, 3 } },
    { "SnesIndex", MapFormat::Snes, 0x03FF, 0, { 0x3FF } },
    { "SnesPalette", MapFormat::Snes, 0x1C00, 0, { 0, false, false, 7 } },
    { "SnesPriority", MapFormat::Snes, 0x2000, 0, { 0, false, false, 0, 0, true } },
    { "SnesFlipX", MapFormat::Snes, 0x4000, 0, { 0, true, false } },
    { "SnesFlipY", MapFormat::Snes, 0x8000, 0, { 0, false, true } },
    { "SnesWorked", MapFormat::Snes, 0xE534, 0, { 0x134, true, true, 1, 0, true } },
    { "GbaIndex", MapFormat::Gba, 0x03FF, 0, { 0x3FF } },
    { "GbaFlipX", MapFormat::Gba, 0x0400, 0, { 0, true, false } },
    { "GbaFlipY", MapFormat::Gba, 0x0800, 0, { 0, false, true } },
    { "GbaPalette", MapFormat::Gba, 0xF000, 0, { 0, false, false, 15 } },
    { "GbaWorked", MapFormat::Gba, 0xA534, 0, { 0x134, true, false, 10 } },
    { "MegaDriveIndex", MapFormat::MegaDrive, 0x07FF, 0, { 0x7FF } },
    { "MegaDriveFlipX", MapFormat::MegaDrive, 0x0800, 0, { 0, true, false } },
    { "MegaDriveFlipY", MapFormat::MegaDrive, 0x1000, 0, { 0, false, true } },
    { "MegaDrivePalette", MapFormat::MegaDrive, 0x6000, 0, { 0, false, false, 3 } },
    { "MegaDrivePriority", MapFormat::MegaDrive, 0x8000, 0, { 0, false, false, 0, 0, true } },
    { "MegaDriveWorked", MapFormat::MegaDrive, 0xB934, 0, { 0x134, true, true, 1, 0, true } },
    { "SmsIndex", MapFormat::MasterSystem, 0x01FF, 0, { 0x1FF } },
    { "SmsFlipX", MapFormat::MasterSystem, 0x0200, 0, { 0, true, false } },
    { "SmsFlipY", MapFormat::MasterSystem, 0x0400, 0, { 0, false, true } },
    { "SmsPalette", MapFormat::MasterSystem, 0x0800, 0, { 0, false, false, 1 } },
    { "SmsPriority", MapFormat::MasterSystem, 0x1000, 0, { 0, false, false, 0, 0, true } },
    { "SmsUnusedBits", MapFormat::MasterSystem, 0xE000, 0, {} },
    { "PceIndex", MapFormat::PcEngine, 0x0FFF, 0, { 0xFFF } },
    { "PcePalette", MapFormat::PcEngine, 0xF000, 0, { 0, false, false, 15 } },
    { "Zero", MapFormat::Snes, 0, 0, {} },
};

class MapEntryTable : public ::testing::TestWithParam<EntryCase> { };

// Compares field by field, so a failure names the field that was decoded wrongly.
TEST_P(MapEntryTable, DecodesEveryField)
{
    const EntryCase& c = GetParam();
    const MapEntry entry = DecodeMapEntry(c.Format, c.Value, c.Attribute);
    const MapEntry& e = c.Expected;
    EXPECT_EQ(entry.Index, e.Index);
    EXPECT_EQ(entry.FlipX, e.FlipX);
    EXPECT_EQ(entry.FlipY, e.FlipY);
    EXPECT_EQ(entry.PaletteRow, e.PaletteRow);
    EXPECT_EQ(entry.Bank, e.Bank);
    EXPECT_EQ(entry.Priority, e.Priority);
}

// The encoder gets the old value as well as the fields, which is how bits with no field survive:
// SmsUnusedBits decodes to an empty entry, yet 0xE000 must come back.
TEST_P(MapEntryTable, EncodingTheDecodedFieldsGivesTheValueBack)
{
    const EntryCase& c = GetParam();
    const MapEntry entry = DecodeMapEntry(c.Format, c.Value, c.Attribute);
    EXPECT_EQ(EncodeMapEntry(c.Format, c.Value, entry), c.Value);
    EXPECT_EQ(EncodeMapEntry(c.Format, c.Value, entry), c.Value);
    // Only these formats keep flips and palette row in a separate attribute byte that can be
    // encoded on its own. In GbcAll the byte 0xFF must return whole, including bit 4, which no
    // decoded field holds.
    if (c.Format == MapFormat::GameboyColor || c.Format == MapFormat::GameboyColor8800) {
        EXPECT_EQ(EncodeGbcAttribute(c.Attribute, entry), c.Attribute);
    }
}

// The case names become part of the test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Formats, MapEntryTable, ::testing::ValuesIn(kEntries),
    [](const auto& info) { return std::string(info.param.Name); });

// The entry passed in has index 0 and no priority, yet the results keep both from the old value.
// SNES 0xE534 has both flips, priority, row 1 and index 0x134; clearing the vertical flip and
// setting row 2 gives 0x6934.
TEST(MapEntries, EncodingChangesOnlyTheFlipsAndThePaletteRow)
{
    MapEntry changed;
    changed.FlipX = true;
    changed.PaletteRow = 2;
    // SNES 1 0 1 0 0 1 0 1 ... with priority and index kept.
    EXPECT_EQ(EncodeMapEntry(MapFormat::Snes, 0xE534, changed), 0x6934);
    EXPECT_EQ(EncodeMapEntry(MapFormat::Gba, 0xA534, changed), 0x2534);
    EXPECT_EQ(EncodeMapEntry(MapFormat::MegaDrive, 0xB934, changed), 0xC934);
    // The palette field is a single bit here, so row 2 is cut to 0 and bit 11 is cleared, while
    // the horizontal flip, bit 9, stays set.
    EXPECT_EQ(EncodeMapEntry(MapFormat::MasterSystem, 0x1FFF, changed), 0x13FF);
    // This format has no flip bits: only the top four bits change, from row 1 to row 2.
    EXPECT_EQ(EncodeMapEntry(MapFormat::PcEngine, 0x1234, changed), 0x2234);
    // Bits 7, 4 and 3 stay from the old byte, bit 5 is the horizontal flip and the low three bits
    // are row 2: 0x80 + 0x10 + 0x08 + 0x20 + 2 = 0xBA.
    EXPECT_EQ(EncodeGbcAttribute(0xFF, changed), 0xBA);
    // A plain Game Boy entry is all index, so neither the flip nor the row has anywhere to go.
    EXPECT_EQ(EncodeMapEntry(MapFormat::Gameboy, 0x12, changed), 0x12);
}

TEST(MapEntries, TheNesAttributeBitsFollowTheSixteenBySixteenAreas)
{
    // Entry (x, y) of a 32-entry nametable: byte y/4 * 8 + x/4, bits by
    // quadrant of its 4 x 4 block.
    EXPECT_EQ(NesAttributeByte(32, 0, 0), 0);
    EXPECT_EQ(NesAttributeByte(32, 31, 0), 7);
    // Block column 5 / 4 = 1 and block row 9 / 4 = 2 give 2 * 8 + 1 = 17.
    EXPECT_EQ(NesAttributeByte(32, 5, 9), 17);
    EXPECT_EQ(NesAttributeByte(32, 31, 29), 63);
    EXPECT_EQ(NesAttributeShift(0, 0), 0);
    EXPECT_EQ(NesAttributeShift(3, 1), 2);
    EXPECT_EQ(NesAttributeShift(1, 2), 4);
    // Within its block the entry is at (2, 3), the lower right quadrant: 2 for the right half plus
    // 4 for the lower half.
    EXPECT_EQ(NesAttributeShift(6, 7), 6);
}

// Bytes in memory, read as a tile source.
class MemorySource : public TileSource {
public:
    explicit MemorySource(Bytes bytes)
        : m_bytes(std::move(bytes))
    {
    }
    // Reads past the end are cut short and the count tells how much was copied; an offset outside
    // the bytes gives 0 and leaves the buffer alone.
    int32_t ReadAt(int64_t offset, uint8_t* buffer, int32_t n) const override
    {
        if (offset < 0 || offset >= static_cast<int64_t>(m_bytes.size()))
            return 0;
        const auto count = std::min<int64_t>(n, static_cast<int64_t>(m_bytes.size()) - offset);
        std::memcpy(buffer, m_bytes.data() + offset, static_cast<size_t>(count));
        return static_cast<int32_t>(count);
    }
    int64_t Length() const override { return static_cast<int64_t>(m_bytes.size()); }
    std::optional<RomWrite> Write(int64_t, std::span<const uint8_t>) override { return {}; }
    std::string Name() const override { return "memory"; }

private:
    Bytes m_bytes;
};

TEST(MapEntries, AMapIsReadRowByRowInItsByteOrder)
{
    Bytes bytes(0x500, 0);
    // A 2 x 2 Mega Drive map at 0x10, big-endian.
    const uint8_t md[] = { 0xB9, 0x34, 0x00, 0x01, 0x08, 0x02, 0x7F, 0xFF };
    std::copy(std::begin(md), std::end(md), bytes.begin() + 0x10);
    MemorySource source(bytes);
    MapSpec spec;
    spec.Format = MapFormat::MegaDrive;
    spec.MapAddress = 0x10;
    spec.Width = 2;
    spec.Height = 2;
    spec.TilesBase = 0x1000;
    spec.IndexOffset = 1;
    spec.BytesPerTile = 32;
    const auto cells = ReadMap(spec, source);
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(cells[0].Entry, (MapEntry { 0x134, true, true, 1, 0, true }));
    // IndexOffset moves the tile address but not the decoded entry, which still says 0x134. The
    // address lies beyond the 0x500 bytes of the source, so reading the map must not depend on the
    // tile being there.
    EXPECT_EQ(cells[0].TileAddress, 0x1000 + 0x135 * 32);
    EXPECT_EQ(cells[1].TileAddress, 0x1000 + 2 * 32);
    EXPECT_EQ(cells[2].Entry, (MapEntry { 2, true, false, 0 }));
    // 0x7FFF has every bit but the priority: row 3, both flips and the largest index.
    EXPECT_EQ(cells[3].Entry, (MapEntry { 0x7FF, true, true, 3 }));
}

TEST(MapEntries, TheGameboy8800ModeCountsFromTheNineThousandTile)
{
    // Index 80h is the tile at 8800h, 7Fh the one at 97F0h; the base is where
    // 9000h lies.
    Bytes bytes = { 0x80, 0x7F };
    MemorySource source(bytes);
    MapSpec spec;
    spec.Format = MapFormat::Gameboy8800;
    spec.Width = 2;
    spec.Height = 1;
    spec.TilesBase = 0x9000;
    spec.BytesPerTile = 16;
    const auto cells = ReadMap(spec, source);
    // The index is signed: 0x80 is -128, and 0x9000 - 128 * 16 = 0x8800. Likewise 127 * 16 = 0x7F0
    // above the base.
    EXPECT_EQ(cells[0].TileAddress, 0x8800);
    EXPECT_EQ(cells[1].TileAddress, 0x97F0);
}

TEST(MapEntries, SecondArraysGiveTheGbcAttributesAndTheNesPaletteRows)
{
    Bytes bytes(0x800, 0);
    bytes[0] = 5; // GBC index
    bytes[0x400] = 0x2B; // bank 1, palette 3, horizontal flip
    MemorySource gbcSource(bytes);
    MapSpec gbc;
    gbc.Format = MapFormat::GameboyColor;
    gbc.Width = 1;
    gbc.Height = 1;
    gbc.SecondAddress = 0x400;
    gbc.BytesPerTile = 16;
    const auto gbcCells = ReadMap(gbc, gbcSource);
    EXPECT_EQ(gbcCells[0].Entry, (MapEntry { 5, true, false, 3, 1 }));
    // Bank 1 follows the 384 tiles of bank 0, so the bank bit adds 384 to the index before it is
    // multiplied by the tile size.
    EXPECT_EQ(gbcCells[0].TileAddress, (5 + 384) * 16);

    // A 32 x 30 nametable: its attribute table follows it at 3C0h.
    Bytes nes(0x400, 0);
    // Byte 9 is block row 1, block column 1. Its bit pairs, lowest first, are upper left, upper
    // right, lower left and lower right, each with its own row so that a swapped quadrant shows.
    nes[0x3C0 + 9] = 0b11'10'01'00; // the block of entries 4 to 7, rows 4 to 7
    MemorySource nesSource(nes);
    MapSpec table;
    table.Format = MapFormat::Nes;
    table.Width = 32;
    table.Height = 30;
    table.BytesPerTile = 16;
    const auto cells = ReadMap(table, nesSource);
    ASSERT_EQ(cells.size(), 960u);
    const auto row
        = [&](int x, int y) { return cells[static_cast<size_t>(y * 32 + x)].Entry.PaletteRow; };
    EXPECT_EQ(row(4, 4), 0);
    EXPECT_EQ(row(7, 5), 1);
    EXPECT_EQ(row(5, 6), 2);
    EXPECT_EQ(row(6, 7), 3);
    // Column 8 already belongs to the next attribute byte, which is 0.
    EXPECT_EQ(row(8, 4), 0);
}

TEST(MapEntries, FormatsAreFoundByTheirWords)
{
    for (const MapFormatRow& row : MapFormatRows())
        EXPECT_EQ(FindMapFormat(row.Word), row.Format) << row.Word;
    // An unknown word gives no format rather than a default one.
    EXPECT_FALSE(FindMapFormat("n64"));
    EXPECT_EQ(PaletteRowSize(4), 16);
    EXPECT_EQ(PaletteRowSize(2), 4);
    // At 8 bits per pixel there are no palette rows to choose from, hence size 0.
    EXPECT_EQ(PaletteRowSize(8), 0);
}

} // namespace
} // namespace mosak
