/*
 * Holds the command line's vocabulary as data: each command's word, operand, options and help
 * text, and the notes that end the usage. UsageText hands CommandRows and ClosingNotes to
 * MakeUsage, which lays them out, while FindCommandRow and FindOptionRow look up single rows by
 * their exact text. Both tables are built on first use and then stay unchanged, so callers share
 * the same rows through spans and pointers without copying them. Choice lists that depend on other
 * tables are turned into strings first, and the rows point into those strings.
 */
#include "cli/CommandTable.h"

#include "cli/CliChoices.h"
#include "cli/PaletteKinds.h"
#include "lib/navigation/RomSearch.h"

#include <algorithm>

namespace mosak::cli {
namespace {

// find-tile's and find-palette's note names the limit.
static_assert(kFoundLimit == 1000);

using enum OptionUse;

// Builds the table on the first call and gives the same vector afterwards. The rows keep bare
// character pointers from c_str(), so the strings behind them must be static too and must never
// change; a plain local string would leave its pointer dangling once the first call returned.
// Being declared before rows, the strings are also destroyed after it.
const std::vector<CommandRow>& Rows()
{
    // The choices the parser takes, from the tables it reads them by.
    static const std::string paletteFormats = ChoiceSynopsis(PaletteFormatNames());
    // Goes into csource's --size row as its value text. Because the list is derived from
    // kObjSizeItems, a size added there appears in the synopsis without an edit here.
    static const std::string sizes = ChoiceSynopsis(kObjSizeItems);
    // The shapes alone go through Lowered; the other lists are used just as ChoiceSynopsis gives
    // them. The usage therefore shows lower-case shape words however kObjShapeItems spells them.
    static const std::string shapes = Lowered(ChoiceSynopsis(kObjShapeItems));
    static const std::string depths = ChoiceSynopsis(kDepthWords);
    // Kept apart from paletteFormats: these words are for csource's --palette-format, the order of
    // colours in the C array, while paletteFormats serves --format of both palette and
    // find-palette, the way colours are stored in a ROM. The default named in csource's
    // description is typed by hand and does not follow this table.
    static const std::string cPaletteFormats = ChoiceSynopsis(kCPaletteFormatWords);
    static const std::string colorCounts = ChoiceSynopsis(kColorCountItems);
    // A description that is partly computed needs a string of its own, since a row holds only a
    // pointer to its text. The adjacent literals join into one before the first + is applied, and
    // the list of kinds is then put between them and the full stop.
    static const std::string importText
        = "reads a palette file as the colour-set window loads it and writes every set it gives, "
          "in order, to a colour-set file (.palette). The extension tells the kind; a .pal file "
          "is read as RIFF, JASC or Tile Layer by what it holds. --kind gives the kind instead: "
        + PaletteKindSentence() + ".";
    // The order here is the order of the usage, for commands and options alike. A null operand or
    // value prints nothing, and the last field of an option names the option it depends on; a name
    // missing from the same command would drop the option from the synopsis. OneOf rows must stay
    // adjacent to form one group. For decode, --text and --out give "(--text | --out FILE.png
    // [--columns N] [--layout RULE] [--palette FILE [--kind K]])": --columns placed between the
    // two would split them into separate parentheses. CliCommand::Help has no row.
    static const std::vector<CommandRow> rows = {
        { CliCommand::Modes, "modes", nullptr, { { "--bitmap", "WxH@BPP", Optional } },
            "lists the tile modes: list position, name, bytes per tile, bits per pixel and the "
            "short name --mode accepts besides the full name.",
            {} },
        { CliCommand::Decode, "decode", "ROM",
            {
                { "--mode", "M", Required },
                { "--offset", "N", Required },
                { "--count", "N", Optional },
                { "--bitmap", "WxH@BPP", Optional },
                { "--text", nullptr, OneOf },
                { "--out", "FILE.png", OneOf },
                { "--columns", "N", Optional, "--out" },
                { "--layout", "RULE", Optional, "--out" },
                { "--palette", "FILE", Optional, "--out" },
                { "--kind", "K", Optional, "--palette" },
                { "--compressed", "OFFSET", Optional },
            },
            "decodes --count tiles (1 when not given) from --offset: --text prints one line of "
            "pixel indices per tile, --out writes an 8-bit indexed PNG with --columns tiles to a "
            "row (16 when not given). With --compressed the tiles are those of the decompressed "
            "bytes of the stream at OFFSET of the ROM, and --offset counts in them.",
            {} },
        { CliCommand::Encode, "encode", "ROM",
            {
                { "--mode", "M", Required },
                { "--offset", "N", Required },
                { "--in", "FILE.png", Required },
                { "--count", "N", Optional },
                { "--extend", nullptr, Optional },
                { "--layout", "RULE", Optional },
                { "--palette", "FILE", Optional },
                { "--kind", "K", Optional, "--palette" },
                { "--compressed", "OFFSET", Optional },
            },
            "cuts a PNG whose sides are multiples of 8 into 8 x 8 tiles, row by row, and writes "
            "them from --offset on, one tile after the other: --count tiles, else as many as "
            "decode put into the image (its last row may hold unused cells), else every tile of "
            "it. Pixels are read by colour, so every colour must be one of the palette decode "
            "uses. The tiles must lie inside the ROM; --extend lets them grow it (never to 2 "
            "GiB). With --compressed they are written into the decompressed bytes of the stream "
            "at OFFSET (--offset counts in them, and they must lie inside them); the stream is "
            "then compressed again in its kind and written back in its place when it fits the "
            "room the old one took, and otherwise nothing is written.",
            { { "--layout RULE",
                "decode --out and encode: the tiles as the console assembles them, on a sheet of "
                "--columns tiles to a row (16 when not given; encode takes the image's): rows:N "
                "(rows of N tiles), pairs8x16 (tile n above n+1), snes16 (n, "
                "n+1 above n+16, n+17), gba1d:WxH and gba2d:WxH (GBA objects of W x H tiles in "
                "1-D mapping, or in 2-D mapping with rows 32 tiles apart, 16 at 8 bpp), md:WxH "
                "(Mega Drive sprites, column by column), columns:N (N tiles a column). Objects "
                "lie left to right, then top to bottom, each in its own box; --count counts "
                "tiles.",
                true } } },
        { CliCommand::GbChecksum, "gb-checksum", "ROM",
            {
                { "--fix", nullptr, Optional },
                { "--force", nullptr, Optional, "--fix" },
            },
            "prints the Game Boy header's title and its header and global checksums, stored and "
            "computed; exits 0 when both are right, 1 when not. --fix writes both as the File "
            "Info window does and prints what it wrote; a file that does not look like a Game Boy"
            " ROM (extension gb, gbc, cgb or sgb, or a right header checksum) is written only "
            "with --force.",
            {} },
        { CliCommand::Palette, "palette", "ROM",
            {
                { "--format", paletteFormats.c_str(), Required },
                { "--offset", "N", Required },
                { "--count", "N", Optional },
                { "--out", "FILE.palette", Optional },
            },
            "reads --count colours (16 when not given, 1 to 256) stored one after the other from "
            "--offset: snes as 15-bit BGR words, rgb15 as 15-bit RGB words (both low byte first),"
            " nes as bytes into the NES master palette. Prints one line per colour, red, green "
            "and blue in decimal; --out writes them as one set of a colour-set file instead. Past"
            " the end of the ROM a colour repeats the one before it; a first colour there reads "
            "as the stored value 0.",
            {} },
        { CliCommand::PaletteImport, "palette-import", "FILE",
            {
                { "--out", "SETS.palette", Required },
                { "--kind", "K", Optional },
            },
            importText.c_str(),
            // What decode, encode and find-tile share.
            { { "--palette FILE [--kind K]",
                "decode, encode and find-tile: the sheet's colours are the first set of a file "
                "palette-import reads. decode writes them as the PNG's colour table, encode and "
                "find-tile read pixels by them.",
                true } } },
        { CliCommand::Csource, "csource", "SHEET.png|SHEET.bmp",
            {
                { "--size", sizes.c_str(), Required },
                { "--shape", shapes.c_str(), Required },
                { "--rows", "N", Required },
                { "--lines", "N", Required },
                { "--depth", depths.c_str(), Required },
                { "--name", "NAME", Required },
                { "--out", "FILE.h", Required },
                { "--palette", "NAME", Optional },
                { "--palette-format", cPaletteFormats.c_str(), Optional, "--palette" },
                { "--colors", colorCounts.c_str(), Optional, "--palette" },
            },
            "writes a 128 x 128 indexed sheet (PNG, or BMP as the editor exports it) as C arrays "
            "for the Game Boy Advance, the text the editor's C converter writes: --rows objects "
            "across and --lines down of the --size and --shape given, from the top left, one "
            "array NAME0, NAME1, ... per object, numbered by its place in a grid as wide as the "
            "sheet holds objects; --depth bits a pixel. --palette adds the sheet's first 16 or "
            "256 colours (--colors, 16 when not given) as 15-bit values, red in the low bits "
            "(bgr, the default) or blue (rgb).",
            {} },
        { CliCommand::FindTile, "find-tile", "ROM",
            {
                { "--mode", "M", Required },
                { "--in", "TILE.png", Required },
                { "--flips", nullptr, Optional },
                { "--palette", "FILE", Optional },
                { "--kind", "K", Optional, "--palette" },
            },
            "prints every offset of the ROM where the 8 x 8 tile of TILE.png is stored in the "
            "mode, one line each: hexadecimal, decimal and \"as drawn\"; with --flips also where it"
            " is stored mirrored (left and right exchanged), flipped (top and bottom) or both, a "
            "tile equal to an earlier variant counted once, under it. Offsets need not be "
            "multiples of the tile size. Pixels are read by colour, as encode reads them. Not in "
            "Bitmap Mode.",
            {} },
        { CliCommand::FindPalette, "find-palette", "ROM",
            {
                { "--format", paletteFormats.c_str(), Required },
                { "--colors", "\"R,G,B R,G,B ...\"", Required },
            },
            "prints every offset where the colours (2 to 256) are stored one after the other as "
            "palette --format stores them; bit 15 of each word and the two top bits of an NES "
            "byte may hold anything, and an NES byte matches every master palette entry of the "
            "colour.",
            { { nullptr,
                "Both list at most the first 1000 offsets (saying so on standard error) and exit 0 "
                "when they found any, 1 when not or on an error." } } },
        { CliCommand::Map, "map", "ROM",
            {
                { "--mode", "M", Required },
                { "--map-format", "gb|gb8800|gbc|gbc8800|nes|snes|gba|md|sms|pce", Required },
                { "--map-offset", "N", Required },
                { "--tiles-offset", "N", Required },
                { "--width", "W", Required },
                { "--height", "H", Required },
                { "--attributes-offset", "N", Optional },
                { "--index-offset", "N", Optional },
                { "--out", "FILE.png", Required },
                { "--palette", "FILE", Optional },
                { "--kind", "K", Optional, "--palette" },
            },
            "renders a tilemap of W x H entries (1 to 4096 each way) stored row by row from "
            "--map-offset as the console shows it: each entry's tile of the mode, counted from "
            "--tiles-offset (plus --index-offset), flipped as the entry says, its pixel values "
            "raised by its palette row times the row's size (16 colours at 4 bpp, 4 at 2 bpp, "
            "none at 8 bpp) as the PNG's indices. gb8800 and gbc8800 read signed indices, "
            "--tiles-offset then being the 9000h tile's; gbc takes the attribute bytes at "
            "--attributes-offset, nes the attribute table there (3C0h after the map when not "
            "given).",
            {} },
        { CliCommand::CompressedFind, "compressed-find", "ROM",
            {
                { "--kinds", "lz10,lz11,rle,huff", Optional },
                { "--mode", "M", Optional },
            },
            "prints every stream of the GBA and DS BIOS compression kinds that starts at a "
            "multiple of 4 in the ROM, declares at least one tile of the mode (the first mode of "
            "the list when not given) and decodes whole, one line each: the offset in "
            "hexadecimal, the kind (lz10, lz11, rle, huff4 or huff8), the decompressed size and "
            "the compressed length in decimal; streams of whole tiles first, then by offset. "
            "--kinds names the kinds sought, apart by commas (huff: both Huffman kinds; all when "
            "not given). Exits 0 when it found any, 1 when not or on an error.",
            {} },
        { CliCommand::Decompress, "decompress", "ROM",
            {
                { "--offset", "N", Required },
                { "--out", "FILE", Required },
            },
            "writes the decompressed bytes of the stream at --offset, of any of the five kinds, "
            "to --out; a stream that does not decode whole is refused, saying why.",
            {} },
        { CliCommand::Compress, "compress", "FILE",
            {
                { "--kind", "lz10|lz11|rle|huff4|huff8", Required },
                { "--out", "FILE", Required },
            },
            "writes the file's bytes compressed in the kind as a stream the BIOS accepts (lz11 "
            "streams are for the DS's own decoders), padded to a multiple of 4 bytes; lz10 never "
            "copies from the byte just written, so it can be decompressed into video memory.",
            {} },
    };
    return rows;
}

// Works as Rows does: the notes are made once and point to text that lives as long as they do.
// They are kept out of the command rows because they apply across commands and are printed after
// the last command's paragraph.
const std::vector<UsageNote>& Closing()
{
    // Only the depths are computed, from BitmapDepthWords; the size limits, the example and the
    // default cell are literal text and have to be kept in step by hand.
    static const std::string bitmapText = "the Bitmap Mode cell: width and height 1 to 32, "
        + ChoiceSentence(BitmapDepthWords()) + " bits per pixel, for example 16x16@4 (8x8@1 when "
        + "not given).";
    // A label shorter than ten characters shares the first line with its text: "--bitmap" has
    // eight, so its text starts in column ten, counted from zero. A null label gives a paragraph
    // over the full width, and true as the last field puts a blank line above it. The commands
    // listed for status 3 are those for which WritesFile in the runner returns true, gb-checksum
    // only with --fix, so a change to one belongs in the other.
    static const std::vector<UsageNote> notes = {
        { "--bitmap", bitmapText.c_str(), true },
        { nullptr, "Numbers are decimal, 0x hexadecimal or &H hexadecimal." },
        { nullptr,
            "Exit status: 0 done; 1 a file could not be read or written, or was refused, a "
            "checksum is wrong or nothing was found; 2 the command line is wrong; 3 the file was "
            "written (encode, gb-checksum --fix, palette-import, csource), but what the command "
            "prints about it could not be written to standard output.",
            true },
    };
    return notes;
}

} // namespace

// The span refers to the static vector and owns nothing, so it may be kept or copied freely while
// the program runs. The first call, from here or through FindCommandRow, pays for building the
// table.
std::span<const CommandRow> CommandRows()
{
    return Rows();
}

// Gives the notes in printing order, as a view of static data like the one CommandRows returns.
std::span<const UsageNote> ClosingNotes()
{
    return Closing();
}

// Finds a command by its whole word, case included: "palette" does not match "palette-import", and
// "Decode" finds nothing. The result is null for an unknown word, which the caller must check
// before using it.
const CommandRow* FindCommandRow(std::string_view word)
{
    const auto rows = CommandRows();
    const auto found = std::find_if(
        rows.begin(), rows.end(), [&](const CommandRow& row) { return row.Word == word; });
    // The address is that of the row in the static table, not of anything in the local span, so it
    // stays valid after the return.
    return found == rows.end() ? nullptr : &*found;
}

// Searches one command's options, since a name can differ in meaning between commands: --palette
// takes a NAME in csource but a FILE in decode. The name includes its dashes. Dependent options
// are found like the others, so "--kind" in decode gives the row whose Under is "--palette";
// whether that option was given too is left to the caller.
const OptionRow* FindOptionRow(const CommandRow& command, std::string_view name)
{
    const auto found = std::find_if(command.Options.begin(), command.Options.end(),
        [&](const OptionRow& row) { return row.Name == name; });
    // The pointer leads into command.Options, so it lasts only as long as that row does; for rows
    // from CommandRows that is the life of the table.
    return found == command.Options.end() ? nullptr : &*found;
}

} // namespace mosak::cli
