#include "cli/CliRunner.h"

#include "cli/CliOptions.h"
#include "cli/Commands.h"
#include "lib/core/Workspace.h"
#include "lib/tiles/ModeTable.h"

#include <memory>

namespace mosak::cli {

const char* UsageText()
{
    return "usage:\n"
           "  mosak-cli modes [--bitmap WxH@BPP]\n"
           "  mosak-cli decode ROM --mode M --offset N [--count N] [--bitmap WxH@BPP]\n"
           "                   (--text | --out FILE.png [--columns N] [--palette FILE])\n"
           "  mosak-cli encode ROM --mode M --offset N --in FILE.png [--count N] [--extend]\n"
           "  mosak-cli gb-checksum ROM [--fix [--force]]\n"
           "                   [--palette FILE]\n"
           "  mosak-cli palette ROM --format snes|rgb15|nes --offset N [--count N]\n"
           "                    [--out FILE.palette]\n"
           "  mosak-cli palette-import FILE --out SETS.palette [--kind K]\n"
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
           "          decode and encode: the sheet's colours are the first set of a file\n"
           "          palette-import reads. decode writes them as the PNG's colour table,\n"
           "          encode reads pixels by them.\n"
           "\n"
           "--bitmap  the Bitmap Mode cell: width and height 1 to 32, 1, 2, 4 or 8 bits per\n"
           "          pixel, for example 16x16@4 (8x8@1 when not given).\n"
           "Numbers are decimal, 0x hexadecimal or &H hexadecimal.\n";
}

namespace {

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
    // written out: what could not be printed was not done.
    out.flush();
    if (!out) {
        err << "mosak-cli: could not write the output\n";
        return kExitFailure;
    }
    return status;
}

} // namespace mosak::cli
