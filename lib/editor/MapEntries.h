#pragma once

#include "lib/core/Bytes.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mosak {

class TileSource;

// The tilemap entry formats of the consoles, after their public hardware
// documents: which tile an entry names, its flips and its palette row.
enum class MapFormat {
    Gameboy, // one index byte, 0 to 255
    Gameboy8800, // one index byte, signed: the 8800h addressing mode
    GameboyColor, // the index byte, and an attribute byte from a second array
    GameboyColor8800,
    Nes, // the index byte; the palette from the attribute table
    Snes, // vhopppcc cccccccc, little-endian
    Gba, // text backgrounds: pppp vhtt tttttttt, little-endian
    MegaDrive, // pccvhttt tttttttt, big-endian
    MasterSystem, // ---pcvht tttttttt, little-endian (also the Game Gear)
    PcEngine, // pppptttt tttttttt, little-endian
};

struct MapFormatRow {
    MapFormat Format;
    const char* Word; // the command line's --map-format
    const char* Caption; // the Load a map dialog's
    int EntryBytes;
    bool Attributes; // entries take a second array (GBC attributes, NES attribute table)
};

// Every format, in the dialog's order.
std::span<const MapFormatRow> MapFormatRows();
const MapFormatRow& MapFormatRowOf(MapFormat format);
std::optional<MapFormat> FindMapFormat(std::string_view word);

// One entry's fields. Index is the tile's number as the entry gives it
// (negative in the 8800h mode); Bank the Game Boy Color's second 6 KiB.
struct MapEntry {
    int32_t Index = 0;
    bool FlipX = false; // horizontal: left and right exchanged
    bool FlipY = false; // vertical
    uint8_t PaletteRow = 0;
    uint8_t Bank = 0;
    bool Priority = false;
    bool operator==(const MapEntry&) const = default;
};

// The fields of one stored entry: value is its byte or 16-bit word (in the
// format's byte order already put together); attribute the GBC's attribute
// byte, or the NES's two palette bits for the entry's 16 x 16 area.
MapEntry DecodeMapEntry(MapFormat format, uint16_t value, uint8_t attribute);

// The entry's stored value with the flips and the palette row of entry put in
// and every other bit kept, for formats whose entry holds them. GBC keeps
// them in the attribute byte: see EncodeGbcAttribute.
uint16_t EncodeMapEntry(MapFormat format, uint16_t value, const MapEntry& entry);
uint8_t EncodeGbcAttribute(uint8_t attribute, const MapEntry& entry);

// A map stored row by row, Width entries to a row.
struct MapSpec {
    MapFormat Format = MapFormat::Snes;
    int64_t MapAddress = 0;
    int Width = 32;
    int Height = 32;
    int64_t TilesBase = 0; // the address of tile 0 (in the 8800h mode, of the 9000h tile)
    int64_t IndexOffset = 0; // added to every entry's index
    // GBC: the attribute array; NES: the attribute table (when not given,
    // 3C0h after the nametable, where the console keeps it).
    std::optional<int64_t> SecondAddress;
    int BytesPerTile = 32;
};

// The NES attribute byte covering entry (x, y) of a map of this width lies at
// this offset of the attribute table, and the entry's two bits at this shift.
int64_t NesAttributeByte(int width, int x, int y);
int NesAttributeShift(int x, int y);

// Where an entry of the map is stored and where the second byte for it lies.
int64_t MapEntryAddress(const MapSpec& spec, int x, int y);
int64_t MapAttributeAddress(const MapSpec& spec, int x, int y);

// One entry of a read map: its tile's address and how it is shown.
struct MapCell {
    MapEntry Entry;
    int64_t TileAddress = 0;
};

// The tile address an entry names: TilesBase + (Index + IndexOffset, plus
// 384 tiles for the GBC's second bank) x BytesPerTile.
int64_t MapTileAddress(const MapSpec& spec, const MapEntry& entry);

// The map's entries, row by row, read from source. What lies past the end of
// the source reads as 0.
std::vector<MapCell> ReadMap(const MapSpec& spec, const TileSource& source);

// A tile's 64 pixels (row-major) as an entry shows them: flipped as it says,
// each value raised by its palette row times rowSize (kept within 255).
std::array<uint8_t, 64> ShownPixels(
    const std::array<uint8_t, 64>& pixels, bool flipX, bool flipY, int paletteRow, int rowSize);

// Colours a palette row holds at a depth: 16 at 4 bpp, 4 at 2 bpp; 0 at 8 bpp,
// where the tile's own 256 colours leave no row to choose.
int PaletteRowSize(int bitsPerPixel);

} // namespace mosak
