#include "cli/CliRunner.h"

#include "cli/CliOptions.h"
#include "cli/Commands.h"
#include "lib/core/Workspace.h"
#include "lib/navigation/RomSearch.h"
#include "lib/tiles/ModeTable.h"

#include <memory>

namespace mosak::cli {

// The usage text names the limit.
static_assert(kFoundLimit == 1000);

const char* UsageText()
{
    return "usage:\n"
           "  mosak-cli modes [--bitmap WxH@BPP]\n"
           "  mosak-cli decode ROM --mode M --offset N [--count N] [--bitmap WxH@BPP]\n"
           "                   (--text | --out FILE.png [--columns N]\n"
           "                    [--palette FILE [--kind K]])\n"
           "  mosak-cli encode ROM --mode M --offset N --in FILE.png [--count N] [--extend]\n"
           "                   [--palette FILE [--kind K]]\n"
           "  mosak-cli gb-checksum ROM [--fix [--force]]\n"
           "  mosak-cli palette ROM --format snes|rgb15|nes --offset N [--count N]\n"
           "                    [--out FILE.palette]\n"
           "  mosak-cli palette-import FILE --out SETS.palette [--kind K]\n"
           "  mosak-cli csource SHEET.png|SHEET.bmp --size 8|16|32|64 --shape square|wide|high\n"
           "                    --rows N --lines N --depth 4|8 --name NAME --out FILE.h\n"
           "                    [--palette NAME [--palette-format bgr|rgb] [--colors 16|256]]\n"
           "  mosak-cli find-tile ROM --mode M --in TILE.png [--flips]\n"
           "                      [--palette FILE [--kind K]]\n"
           "  mosak-cli find-palette ROM --format snes|rgb15|nes --colors \"R,G,B R,G,B ...\"\n"
           "\n"
           "modes     lists the tile modes: list position, name, bytes per tile, bits per\n"
           "          pixel and the short name --mode accepts besides the full name.\n"
           "decode    decodes --count tiles (1 when not given) from --offset: --text prints\n"
           "          one line of pixel indices per tile, --out writes an 8-bit indexed PNG\n"
           "          with --columns tiles to a row (16 when not given).\n"
           "encode    cuts a PNG whose sides are multiples of 8 into 8 x 8 tiles, row by\n"
           "          row, and writes them from --offset on, one tile after the other:\n"
           "          --count tiles, else as many as decode put into the image (its last\n"
           "          row may hold unused cells), else every tile of it. Pixels are read\n"
           "          by colour, so every colour must be one of the palette decode uses.\n"
           "          The tiles must lie inside the ROM; --extend lets them grow it (never\n"
           "          to 2 GiB).\n"
           "gb-checksum\n"
           "          prints the Game Boy header's title and its header and global checksums,\n"
           "          stored and computed; exits 0 when both are right, 1 when not. --fix\n"
           "          writes both as the File Info window does and prints what it wrote; a\n"
           "          file that does not look like a Game Boy ROM (extension gb, gbc, cgb or\n"
           "          sgb, or a right header checksum) is written only with --force.\n"
           "palette   reads --count colours (16 when not given, 1 to 256) stored one after\n"
           "          the other from --offset: snes as 15-bit BGR words, rgb15 as 15-bit RGB\n"
           "          words (both low byte first), nes as bytes into the NES master\n"
           "          palette. Prints one line per colour, red, green and blue in decimal;\n"
           "          --out writes them as one set of a colour-set file instead. Past the\n"
           "          end of the ROM a colour repeats the one before it; a first colour\n"
           "          there reads as the stored value 0.\n"
           "palette-import\n"
           "          reads a palette file as the colour-set window loads it and writes\n"
           "          every set it gives, in order, to a colour-set file (.palette). The\n"
           "          extension tells the kind; a .pal file is read as RIFF, JASC or Tile\n"
           "          Layer by what it holds. --kind gives the kind instead:\n"
           "          palette, mop, riff, tilelayer, jasc, gimp, act, gif, png, or the\n"
           "          savestates nesticle, vgba, nocash, zsnes, boycott, cygne, vba.\n"
           "\n"
           "--palette FILE [--kind K]\n"
           "          decode, encode and find-tile: the sheet's colours are the first set\n"
           "          of a file palette-import reads. decode writes them as the PNG's\n"
           "          colour table, encode and find-tile read pixels by them.\n"
           "csource   writes a 128 x 128 indexed sheet (PNG, or BMP as the editor exports\n"
           "          it) as C arrays for the Game Boy Advance, the text the editor's C\n"
           "          converter writes: --rows objects across and --lines down of the\n"
           "          --size and --shape given, from the top left, one array NAME0,\n"
           "          NAME1, ... per object, numbered by its place in a grid as wide as\n"
           "          the sheet holds objects; --depth bits a pixel. --palette adds the\n"
           "          sheet's first 16 or 256 colours (--colors, 16 when not given) as\n"
           "          15-bit values, red in the low bits (bgr, the default) or blue (rgb).\n"
           "find-tile prints every offset of the ROM where the 8 x 8 tile of TILE.png is\n"
           "          stored in the mode, one line each: hexadecimal, decimal and\n"
           "          \"as drawn\"; with --flips also where it is stored mirrored (left and\n"
           "          right exchanged), flipped (top and bottom) or both, a tile equal to\n"
           "          an earlier variant counted once, under it. Offsets need not be\n"
           "          multiples of the tile size. Pixels are read by colour, as encode\n"
           "          reads them. Not in Bitmap Mode.\n"
           "find-palette\n"
           "          prints every offset where the colours (2 to 256) are stored one\n"
           "          after the other as palette --format stores them; bit 15 of each\n"
           "          word and the two top bits of an NES byte may hold anything, and an\n"
           "          NES byte matches every master palette entry of the colour.\n"
           "Both list at most the first 1000 offsets (saying so on standard error) and\n"
           "exit 0 when they found any, 1 when not or on an error.\n"
           "\n"
           "--bitmap  the Bitmap Mode cell: width and height 1 to 32, 1, 2, 4 or 8 bits per\n"
           "          pixel, for example 16x16@4 (8x8@1 when not given).\n"
           "Numbers are decimal, 0x hexadecimal or &H hexadecimal.\n"
           "\n"
           "Exit status: 0 done; 1 a file could not be read or written, or was refused, a\n"
           "checksum is wrong or nothing was found; 2 the command line is wrong; 3 the\n"
           "file was written (encode, gb-checksum --fix, palette-import, csource), but\n"
           "what the command prints about it could not be written to standard output.\n";
}

namespace {

// The commands whose work is a file written and whose printing only reports
// it. (decode --out and palette --out print nothing.)
bool WritesFile(const CliOptions& options)
{
    switch (options.Command) {
    case CliCommand::Encode:
    case CliCommand::PaletteImport:
    case CliCommand::Csource:
        return true;
    case CliCommand::GbChecksum:
        return options.Fix;
    case CliCommand::Help:
    case CliCommand::Modes:
    case CliCommand::Decode:
    case CliCommand::Palette:
    case CliCommand::FindTile:
    case CliCommand::FindPalette:
        break;
    }
    return false;
}

int RunCommand(const CliOptions& options, std::ostream& out, std::ostream& err)
{
    switch (options.Command) {
    case CliCommand::Help:
        out << UsageText();
        return kExitOk;
    case CliCommand::Modes:
        return RunModes(options, out);
    case CliCommand::Decode:
        return RunDecode(options, out, err);
    case CliCommand::Encode:
        return RunEncode(options, out, err);
    case CliCommand::GbChecksum:
        return RunGbChecksum(options, out, err);
    case CliCommand::Palette:
        return RunPalette(options, out, err);
    case CliCommand::PaletteImport:
        return RunPaletteImport(options, out, err);
    case CliCommand::Csource:
        return RunCsource(options, out, err);
    case CliCommand::FindTile:
        return RunFindTile(options, out, err);
    case CliCommand::FindPalette:
        return RunFindPalette(options, out, err);
    }
    return kExitUsage;
}

} // namespace

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    const auto ws = std::make_unique<Workspace>();
    BuildModeTable(*ws);
    const ParsedCommandLine parsed = ParseCommandLine(ws->ModeTable, args);
    if (!parsed.Options) {
        err << "mosak-cli: " << parsed.Error << "\n(mosak-cli --help shows the usage)\n";
        return kExitUsage;
    }
    const int status = RunCommand(*parsed.Options, out, err);
    // A full disk or a closed pipe shows only when the buffered text is
    // written out. Where the printing is the result, it was not done; where a
    // file was written, it was, and a script must not take it for a failure
    // and run it again.
    out.flush();
    if (!out) {
        if (status == kExitOk && WritesFile(*parsed.Options)) {
            err << "mosak-cli: done, but its report could not be written to standard output\n";
            return kExitReportLost;
        }
        err << "mosak-cli: could not write the output\n";
        return kExitFailure;
    }
    return status;
}

} // namespace mosak::cli
