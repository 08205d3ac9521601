#pragma once

#include "lib/core/Bytes.h"
#include "lib/core/Color.h"
#include "lib/core/ReadResult.h"
#include "lib/palette/PaletteImport.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mosak {

// The emulator savestates whose palettes the colour-set window imports, in
// the order of their entries in its load dialog's filter (7 to 13).
enum class SavestateKind : uint8_t {
    Nesticle,
    Vgba,
    NocashGmb,
    Zsnes,
    BoycottAdvance,
    Cygne,
    VisualBoyAdvance,
};
constexpr int kSavestateKindCount = 7;

// How one stored palette value becomes a colour.
enum class StoredColor : uint8_t {
    NesIndex, // a byte, NesPalette[byte mod 64]
    Rgb15, // 16-bit word, palette format 0; bit 15 ignored
    Bgr15, // 16-bit word, palette format 1; bit 15 ignored
    Rgb12, // 16-bit word: red bits 8-11, green 4-7, blue 0-3, each times 16
};

// Where the palette blocks lie and the names of the sets they become; one
// block per name, each right after the one before.
struct SavestateBlocks {
    uint32_t Offset = 0;
    std::array<std::string_view, 2> Names {}; // the second empty for a single set
};

// The number of sets the blocks become: 1 or 2.
size_t SetsIn(const SavestateBlocks& blocks);

// A layout that holds instead when the (uncompressed) data begins with this
// 32-bit little-endian version number.
struct VersionedBlocks {
    uint32_t Version = 0;
    SavestateBlocks Blocks;
};

// One savestate kind. The program reads only the bytes named here, at fixed
// offsets, after checking the file's length or header text; the rest of the
// file is the emulator's business.
struct SavestateFormat {
    SavestateKind Kind;
    bool Compressed
        = false; // gzip: offsets are in the uncompressed data; no length or header check
    int64_t ExactLength = 0; // 0: any length
    int64_t LengthAbove = 0; // 0: no lower bound
    std::string_view Header; // the text the file starts with; empty: none
    std::string_view LengthMessage;
    std::string_view HeaderMessage;
    uint8_t ValueBytes = 2;
    uint16_t ValuesPerSet = 256;
    StoredColor Conversion = StoredColor::Rgb15;
    SavestateBlocks Blocks;
    std::optional<VersionedBlocks> Versioned;
    // The import is refused silently from this many sets in the list on.
    int Limit = kSetListFull;
};

const std::array<SavestateFormat, kSavestateKindCount>& SavestateFormats();
const SavestateFormat& SavestateFormatOf(SavestateKind kind);

// How many leading bytes of the (uncompressed) data the format can read:
// enough to hand ReadSavestatePalettes for every layout the format has.
size_t SavestateBytesRead(const SavestateFormat& format);

// Every refusal of a savestate has this title and the stop icon.
constexpr const char* kSavestateRefusalTitle = "Wrong file format";

// The sets of a savestate, in the order they are to be added. data holds the
// leading bytes of the file (of its uncompressed data for the compressed
// kinds), at least SavestateBytesRead of them where the file has them;
// fileLength is the length of the whole file, which the checks examine. Values
// past the end of data read as black.
ReadResult<std::vector<NamedPalette>> ReadSavestatePalettes(const SavestateFormat& format,
    ByteView data, const std::array<Color, 64>& nesPalette, int64_t fileLength);
// The same for data that is the whole file.
ReadResult<std::vector<NamedPalette>> ReadSavestatePalettes(
    const SavestateFormat& format, ByteView data, const std::array<Color, 64>& nesPalette);

// Reads the savestate at path: only the bytes the format needs, the
// compressed kinds through zlib's gzip reader. A file that cannot be read, and
// for the compressed kinds one that is not gzip data, is empty, damaged or
// cut off, or whose data ends before its palette blocks, is refused with "The
// savestate could not be read.".
ReadResult<std::vector<NamedPalette>> LoadSavestatePalettes(const SavestateFormat& format,
    const std::string& path, const std::array<Color, 64>& nesPalette);

// The load dialog's savestate entries: nothing but a refreshed list when the
// list has no room for the kind; otherwise the refusal or the sets.
PaletteImport ImportSavestate(SavestateKind kind, const std::string& path, int setCount,
    const std::array<Color, 64>& nesPalette);

} // namespace mosak
