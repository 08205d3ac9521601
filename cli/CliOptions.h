#pragma once

#include "cli/CliModes.h"
#include "cli/PaletteKinds.h"
#include "lib/compress/Compression.h"
#include "lib/core/Color.h"
#include "lib/editor/CConverter.h"
#include "lib/editor/MapEntries.h"
#include "lib/editor/SlotLayouts.h"
#include "lib/tiles/ModeRecord.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mosak::cli {

enum class CliCommand {
    Help,
    Modes,
    Decode,
    Encode,
    GbChecksum,
    Palette,
    PaletteImport,
    Csource,
    FindTile,
    FindPalette,
    Map,
    CompressedFind,
    Decompress,
    Compress,
};

// csource: a 128 x 128 sheet as the C converter writes the editor's canvas.
struct CsourceOptions {
    std::string SheetPath;
    std::string OutPath;
    // Object size, objects across and down, depth and names as the
    // converter's window holds them, FormatObjSize applied.
    COutPutState Converter;
    bool Palette = false; // the palette array follows the tiles' arrays
};

// A command line taken apart and checked; the values are in range, files are
// not looked at yet.
struct CliOptions {
    CliCommand Command = CliCommand::Help;
    std::string RomPath;
    uint8_t ModeIndex = 0;
    BitmapGeometry Bitmap;
    int32_t Offset = 0;
    // Decode: tiles to decode (1 when not given). Encode: tiles of the image
    // to write, all of them when not given. Palette: colours to read, 1 to
    // 256 (16 when not given).
    std::optional<int64_t> Count;
    bool Text = false;
    std::string OutPath;
    bool WritesOut = false; // palette: --out was given, even as an empty path
    int32_t Columns = 16;
    std::optional<LayoutRule> Layout; // decode --out and encode: the sheet laid out by this rule
    std::string InPath;
    bool Extend = false; // encode may write past the end of the file
    // decode, encode: the offset of the compressed stream whose decompressed
    // bytes the tiles are in.
    std::optional<int32_t> Compressed;
    bool Fix = false; // gb-checksum writes the checksums
    bool Force = false; // ... even into a file that does not look like a Game Boy ROM
    uint8_t PaletteFormat = 0; // palette, find-palette: the stored colour format's number
    bool Flips = false; // find-tile: the mirrored and flipped tile too
    std::vector<Color> Colors; // find-palette: the colours sought, 2 to 256
    // palette-import: the file to import; decode and encode: --palette.
    std::optional<PaletteSource> Palette;
    CsourceOptions Csource;
    MapSpec Map; // map: the entries and the tiles (BytesPerTile is the mode's, set later)
    // compressed-find: the kinds sought, every kind when not given; compress:
    // the one kind written.
    std::vector<CompressionKind> Kinds;
};

struct ParsedCommandLine {
    std::optional<CliOptions> Options; // no value when the line is wrong
    std::string Error; // what is wrong, for standard error
};

// args are the arguments after the program name. Mode names are looked up in
// modes.
ParsedCommandLine ParseCommandLine(
    const ModeTableArray& modes, const std::vector<std::string>& args);

} // namespace mosak::cli
