/*
 * Translates tilemap entries between their stored bits and the fields of MapEntry, and turns those
 * fields into tile addresses and shown pixels. ReadMap drives the reading: it fetches a row of
 * entries, finds the attribute of an entry where the format has one, decodes both with
 * DecodeMapEntry and locates the tile with MapTileAddress. The two encoders go the other way but
 * replace only flips and palette row, so they need the old stored value. Formats with 16-bit
 * entries share one path steered by BitsOf, while one-byte formats are handled apart. No state is
 * kept between calls.
 */
#include "lib/editor/MapEntries.h"

#include "lib/tiles/TileSource.h"

#include <algorithm>
#include <cctype>

namespace mosak {
namespace {

// MapFormatRowOf dereferences its search result unchecked, so every MapFormat value needs a row
// here.
const MapFormatRow kFormats[] = {
    { MapFormat::Gameboy, "gb", "Game Boy", 1, false },
    { MapFormat::Gameboy8800, "gb8800", "Game Boy, 8800h mode", 1, false },
    { MapFormat::GameboyColor, "gbc", "Game Boy Color", 1, true },
    { MapFormat::GameboyColor8800, "gbc8800", "Game Boy Color, 8800h mode", 1, true },
    { MapFormat::Nes, "nes", "NES", 1, true },
    { MapFormat::Snes, "snes", "SNES", 2, false },
    { MapFormat::Gba, "gba", "GBA text background", 2, false },
    { MapFormat::MegaDrive, "md", "Mega Drive", 2, false },
    { MapFormat::MasterSystem, "sms", "Master System / Game Gear", 2, false },
    { MapFormat::PcEngine, "pce", "PC Engine", 2, false },
};

// Where the fields of a 16-bit entry lie; -1 where the format has none.
struct EntryBits {
    int IndexBits;
    int FlipX;
    int FlipY;
    int PaletteShift;
    int PaletteBits;
    int Priority;
};

// Columns are index width, X flip bit, Y flip bit, palette shift, palette width and priority bit.
// An index always starts at bit 0, so its width is enough to mask it out. The default describes a
// plain 8-bit index; the one-byte formats return before asking for it.
EntryBits BitsOf(MapFormat format)
{
    switch (format) {
    case MapFormat::Snes:
        return { 10, 14, 15, 10, 3, 13 };
    case MapFormat::Gba:
        return { 10, 10, 11, 12, 4, -1 };
    case MapFormat::MegaDrive:
        return { 11, 11, 12, 13, 2, 15 };
    case MapFormat::MasterSystem:
        return { 9, 9, 10, 11, 1, 12 };
    case MapFormat::PcEngine:
        return { 12, -1, -1, 12, 4, -1 };
    default:
        return { 8, -1, -1, 0, 0, -1 };
    }
}

// A bit number of -1 reads as false, which lets the decoder treat absent flips and priority like
// present ones; shifting by -1 would be undefined.
bool Bit(uint32_t value, int bit)
{
    return bit >= 0 && ((value >> bit) & 1) != 0;
}

// The counterpart of Bit for writing: an absent field gives an empty mask, so clearing or setting
// it changes nothing.
uint32_t Mask(int bit)
{
    return bit >= 0 ? 1u << bit : 0;
}

bool IsGameboyColor(MapFormat format)
{
    return format == MapFormat::GameboyColor || format == MapFormat::GameboyColor8800;
}

bool IsSigned(MapFormat format)
{
    return format == MapFormat::Gameboy8800 || format == MapFormat::GameboyColor8800;
}

// The Game Boy Color's attribute byte: bits 0-2 palette, 3 bank, 5 and 6 the
// flips, 7 priority.
constexpr int kGbcBank = 3;
constexpr int kGbcFlipX = 5;
constexpr int kGbcFlipY = 6;
constexpr int kGbcPriority = 7;

// Tiles of one Game Boy Color bank: 6 KiB of 16-byte tiles.
constexpr int kGbcBankTiles = 384;

// The NES keeps the attribute table after the 960 bytes of a 32 x 30
// nametable.
constexpr int64_t kNesAttributeDistance = 0x3C0;

// The byte starts at 0 so that a read past the end of the source yields 0.
uint8_t ReadByte(const TileSource& source, int64_t address)
{
    uint8_t byte = 0;
    source.ReadAt(address, &byte, 1);
    return byte;
}

} // namespace

std::span<const MapFormatRow> MapFormatRows()
{
    return kFormats;
}

const MapFormatRow& MapFormatRowOf(MapFormat format)
{
    return *std::find_if(std::begin(kFormats), std::end(kFormats),
        [format](const MapFormatRow& row) { return row.Format == format; });
}

std::optional<MapFormat> FindMapFormat(std::string_view word)
{
    // Any letter case, as every other word the command line takes.
    const auto same = [](std::string_view a, std::string_view b) {
        return a.size() == b.size()
            && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
                   // tolower is defined only for EOF and values an unsigned char can hold, hence
                   // the unsigned parameters; a negative plain char would be undefined.
                   return std::tolower(x) == std::tolower(y);
               });
    };
    for (const MapFormatRow& row : kFormats)
        if (same(word, row.Word))
            return row.Format;
    return std::nullopt;
}

MapEntry DecodeMapEntry(MapFormat format, uint16_t value, uint8_t attribute)
{
    MapEntry entry;
    if (MapFormatRowOf(format).EntryBytes == 1) {
        const uint8_t index = static_cast<uint8_t>(value);
        // In the signed mode, byte 7Fh is tile 127 and byte 80h is tile -128, which lies before
        // TilesBase.
        entry.Index = IsSigned(format) ? static_cast<int8_t>(index) : index;
        if (IsGameboyColor(format)) {
            entry.PaletteRow = attribute & 7;
            entry.Bank = Bit(attribute, kGbcBank) ? 1 : 0;
            entry.FlipX = Bit(attribute, kGbcFlipX);
            entry.FlipY = Bit(attribute, kGbcFlipY);
            entry.Priority = Bit(attribute, kGbcPriority);
        } else if (format == MapFormat::Nes) {
            entry.PaletteRow = attribute & 3;
        }
        return entry;
    }
    const EntryBits bits = BitsOf(format);
    // For SNES, the word 4C01h gives index 1, X flip from bit 14 and palette row 3 from bits 10 to
    // 12.
    entry.Index = value & ((1 << bits.IndexBits) - 1);
    entry.FlipX = Bit(value, bits.FlipX);
    entry.FlipY = Bit(value, bits.FlipY);
    entry.PaletteRow
        = static_cast<uint8_t>((value >> bits.PaletteShift) & ((1 << bits.PaletteBits) - 1));
    entry.Priority = Bit(value, bits.Priority);
    return entry;
}

uint16_t EncodeMapEntry(MapFormat format, uint16_t value, const MapEntry& entry)
{
    if (MapFormatRowOf(format).EntryBytes == 1)
        return value;
    const EntryBits bits = BitsOf(format);
    // The palette field in place: for SNES, 7 << 10 = 1C00h. It serves both to clear the old row
    // and to cut the new one to size.
    const uint32_t rowMask = ((1u << bits.PaletteBits) - 1) << bits.PaletteShift;
    uint32_t result = value & ~(Mask(bits.FlipX) | Mask(bits.FlipY) | rowMask);
    if (entry.FlipX)
        result |= Mask(bits.FlipX);
    if (entry.FlipY)
        result |= Mask(bits.FlipY);
    // Masking after the shift keeps a row too large for the format from spilling into neighbouring
    // bits: on SNES, row 9 is stored as row 1.
    result |= (static_cast<uint32_t>(entry.PaletteRow) << bits.PaletteShift) & rowMask;
    return static_cast<uint16_t>(result);
}

uint8_t EncodeGbcAttribute(uint8_t attribute, const MapEntry& entry)
{
    // Bank, priority and bit 4 survive, so changing how a tile is shown never changes which tile
    // the entry names.
    uint32_t result = attribute & ~(7u | Mask(kGbcFlipX) | Mask(kGbcFlipY));
    result |= entry.PaletteRow & 7u;
    if (entry.FlipX)
        result |= Mask(kGbcFlipX);
    if (entry.FlipY)
        result |= Mask(kGbcFlipY);
    return static_cast<uint8_t>(result);
}

int64_t NesAttributeByte(int width, int x, int y)
{
    // A byte covers 4 x 4 entries (32 x 32 pixels): 8 bytes a row of a
    // 32-entry nametable.
    const int64_t bytesPerRow = (width + 3) / 4;
    // Entry (5, 6) of a 32-wide map lies in byte 1 * 8 + 1 = 9 of the table, and NesAttributeShift
    // then gives 4 for its two bits.
    return y / 4 * bytesPerRow + x / 4;
}

int NesAttributeShift(int x, int y)
{
    // Top left, top right, bottom left, bottom right 16 x 16 area: bits 0-1,
    // 2-3, 4-5, 6-7.
    return (y % 4 / 2) * 4 + (x % 4 / 2) * 2;
}

int64_t MapEntryAddress(const MapSpec& spec, int x, int y)
{
    const int bytes = MapFormatRowOf(spec.Format).EntryBytes;
    // The row product is widened to 64 bits before multiplying, so a large map cannot overflow
    // int.
    return spec.MapAddress + (static_cast<int64_t>(y) * spec.Width + x) * bytes;
}

int64_t MapAttributeAddress(const MapSpec& spec, int x, int y)
{
    if (spec.Format == MapFormat::Nes)
        return spec.SecondAddress.value_or(spec.MapAddress + kNesAttributeDistance)
            + NesAttributeByte(spec.Width, x, y);
    return spec.SecondAddress.value_or(spec.MapAddress) + static_cast<int64_t>(y) * spec.Width + x;
}

int64_t MapTileAddress(const MapSpec& spec, const MapEntry& entry)
{
    // The bank adds 384 tiles, or 6144 bytes at 16 bytes a tile. Bank is 0 for formats other than
    // Game Boy Color, so the term drops out for them.
    const int64_t tile = entry.Index + spec.IndexOffset + entry.Bank * kGbcBankTiles;
    return spec.TilesBase + tile * spec.BytesPerTile;
}

std::vector<MapCell> ReadMap(const MapSpec& spec, const TileSource& source)
{
    const MapFormatRow& row = MapFormatRowOf(spec.Format);
    const bool bigEndian = spec.Format == MapFormat::MegaDrive;
    std::vector<MapCell> cells;
    // Negative sizes count as 0 here; converted to size_t they would ask for an enormous
    // allocation. The loops then do nothing and the map is empty.
    cells.reserve(static_cast<size_t>(std::max(spec.Width, 0)) * std::max(spec.Height, 0));
    // One read a row of entries: a large map is read in as many calls as it
    // has rows.
    std::vector<uint8_t> line(static_cast<size_t>(std::max(spec.Width, 0)) * row.EntryBytes);
    for (int y = 0; y < spec.Height; ++y) {
        // The buffer is reused, so without this a row cut short by the end of the source would
        // show entries of the row before.
        std::fill(line.begin(), line.end(), 0);
        source.ReadAt(MapEntryAddress(spec, 0, y), line.data(), static_cast<int32_t>(line.size()));
        for (int x = 0; x < spec.Width; ++x) {
            const uint8_t* stored = line.data() + static_cast<size_t>(x) * row.EntryBytes;
            uint16_t value = stored[0];
            // Bytes 12h 34h become 1234h for Mega Drive and 3412h for the little-endian formats.
            if (row.EntryBytes == 2)
                value = static_cast<uint16_t>(
                    bigEndian ? stored[0] << 8 | stored[1] : stored[1] << 8 | stored[0]);
            uint8_t attribute = 0;
            if (row.Attributes) {
                attribute = ReadByte(source, MapAttributeAddress(spec, x, y));
                // The shift binds tighter than the &, so the area's two bits come down first and
                // the rest are dropped; DecodeMapEntry expects them already at bits 0 and 1.
                if (spec.Format == MapFormat::Nes)
                    attribute = static_cast<uint8_t>(attribute >> NesAttributeShift(x, y) & 3);
            }
            MapCell cell;
            cell.Entry = DecodeMapEntry(spec.Format, value, attribute);
            cell.TileAddress = MapTileAddress(spec, cell.Entry);
            cells.push_back(cell);
        }
    }
    return cells;
}

std::array<uint8_t, 64> ShownPixels(
    const std::array<uint8_t, 64>& pixels, bool flipX, bool flipY, int paletteRow, int rowSize)
{
    std::array<uint8_t, 64> shown {};
    const int raise = paletteRow * rowSize;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // Works from the shown position back to the tile's own, so each output pixel is
            // written exactly once.
            const int from = (flipY ? 7 - y : y) * 8 + (flipX ? 7 - x : x);
            // At 4 bpp, row 3 raises by 48 and pixel 5 becomes 53. The sum is made in int and
            // capped before narrowing, as a uint8_t would wrap round to low colours.
            shown[static_cast<size_t>(y * 8 + x)]
                = static_cast<uint8_t>(std::min(255, pixels[static_cast<size_t>(from)] + raise));
        }
    return shown;
}

int PaletteRowSize(int bitsPerPixel)
{
    // Size 0 makes ShownPixels add nothing whatever the row, so a palette row left from another
    // depth has no effect at 8 bpp.
    return bitsPerPixel >= 8 ? 0 : 1 << bitsPerPixel;
}

} // namespace mosak
