// Scripts hand the command line any words at all. Numbers must read exactly
// as decimal or hexadecimal digits say, or not at all; a command line that is
// accepted must carry only values in their ranges, and one that is refused
// must say why.
#include "cli/CliModes.h"
#include "cli/CliNumber.h"
#include "cli/CliOptions.h"
#include "fuzz/FuzzSupport.h"
#include "lib/core/Workspace.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace {

using mosak::fuzz::Require;

// The first character must match exactly and only the second is folded, so "0x" matches "0X" and
// "&h" matches "&H". The second character of lower must itself be lower case. The cast keeps
// tolower defined for bytes above 127, which the fuzzer's words may hold.
bool HasPrefix(std::string_view text, std::string_view lower)
{
    return text.size() >= 2 && text[0] == lower[0]
        && std::tolower(static_cast<unsigned char>(text[1])) == lower[1];
}

// The same reading by the standard library's digit parser.
std::optional<int64_t> ReferenceNumber(std::string_view text)
{
    int base = 10;
    if (HasPrefix(text, "0x") || HasPrefix(text, "&h")) {
        base = 16;
        text.remove_prefix(2);
    }
    // Unsigned parsing accepts no sign, so "-1" gives no number. It also lets 9223372036854775808,
    // one past the int64_t maximum, parse here and be refused by the range test below instead of
    // wrapping to a negative value.
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // from_chars stops at the first character that is no digit and still reports success: "12z"
    // gives 12 with end at the z, so end must reach the end of the text. A bare "0x" is empty once
    // its prefix is removed and is refused too.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()
        || value > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
        return std::nullopt;
    return static_cast<int64_t>(value);
}

std::string WithCase(std::string text, int (*change)(int))
{
    for (char& c : text)
        c = static_cast<char>(change(static_cast<unsigned char>(c)));
    return text;
}

// DepthPosition is an exponent: 0 to 3 stand for depths of 1, 2, 4 and 8, as CheckWord writes them
// out.
bool GeometryInRange(const mosak::cli::BitmapGeometry& geometry)
{
    return geometry.Width >= 1 && geometry.Width <= 32 && geometry.Height >= 1
        && geometry.Height <= 32 && geometry.DepthPosition >= 0 && geometry.DepthPosition <= 3;
}

// Tries one word by itself as a number, a bitmap geometry and a mode name, so the three readers
// are exercised even when the command line as a whole is refused.
void CheckWord(const mosak::ModeTableArray& modes, const std::string& word)
{
    // Both sides are optionals, so a word refused by one reader must be refused by the other as
    // well.
    Require(mosak::cli::ParseCliNumber(word) == ReferenceNumber(word),
        "a number reads as the standard digit parser reads it");

    if (const auto geometry = mosak::cli::ParseBitmapGeometry(word)) {
        Require(GeometryInRange(*geometry), "a bitmap geometry is within its ranges");
        // Width 8, height 16 and DepthPosition 2 are written as "8x16@4". The range check before
        // this ends the run on a bad position, so the shift is by 0 to 3.
        const std::string written = std::to_string(geometry->Width) + "x"
            + std::to_string(geometry->Height) + "@" + std::to_string(1 << geometry->DepthPosition);
        Require(mosak::cli::ParseBitmapGeometry(written) == geometry,
            "a bitmap geometry written out reads back the same");
    }

    const auto mode = mosak::cli::FindMode(modes, word);
    Require(!mode || *mode < mosak::kModeCount, "a mode found is a mode of the table");
    // A word that names no mode must also stay unknown in both cases.
    Require(mosak::cli::FindMode(modes, WithCase(word, ::toupper)) == mode
            && mosak::cli::FindMode(modes, WithCase(word, ::tolower)) == mode,
        "mode names are found in any letter case");
}

// Checks first what holds for every accepted command line, then what the chosen command adds.
// Commands that return from the switch are done; decode and encode break out of it to the shared
// ROM checks.
void CheckCommandLine(const mosak::ModeTableArray& modes, const std::vector<std::string>& args)
{
    using mosak::cli::CliCommand;
    const mosak::cli::ParsedCommandLine parsed = mosak::cli::ParseCommandLine(modes, args);
    if (!parsed.Options) {
        Require(!parsed.Error.empty(), "a refused command line says why");
        return;
    }
    const mosak::cli::CliOptions& options = *parsed.Options;
    Require(parsed.Error.empty(), "an accepted command line has no error");
    Require(options.ModeIndex < mosak::kModeCount, "the mode is a mode of the table");
    Require(GeometryInRange(options.Bitmap), "the bitmap geometry is within its ranges");
    Require(options.Offset >= 0, "the offset is not negative");
    Require(!options.Count || (*options.Count >= 1 && *options.Count <= INT32_MAX),
        "a count is from 1 to the largest file offset");
    Require(options.Columns >= 1, "there is at least one column");
    Require(options.PaletteFormat <= 2, "the colour format is one of the three");
    // Finds a whole word equal to the path, which shows that the path was taken unchanged from the
    // arguments, though not from which position.
    const auto given = [&args](const std::string& word) {
        return std::find(args.begin(), args.end(), word) != args.end();
    };
    Require(!options.Palette || given(options.Palette->Path), "a palette file is one given");
    switch (options.Command) {
    case CliCommand::Palette:
        Require(options.Count && *options.Count >= 1 && *options.Count <= 256,
            "palette reads 1 to 256 colours");
        return;
    case CliCommand::PaletteImport:
        Require(options.Palette && given(options.OutPath),
            "palette-import reads the file given and writes the one given");
        return;
    case CliCommand::FindTile:
        Require(options.ModeIndex != mosak::kModeBitmap && given(options.InPath),
            "find-tile reads the tile given, never in Bitmap Mode");
        return;
    case CliCommand::FindPalette:
        Require(options.Colors.size() >= 2 && options.Colors.size() <= 256,
            "find-palette looks for 2 to 256 colours");
        return;
    case CliCommand::GbChecksum:
        // Fix without Force passes, and so does neither; only Force alone breaks the rule.
        Require(options.Fix || !options.Force, "--force goes with --fix only");
        return;
    case CliCommand::Map:
        Require(options.ModeIndex != mosak::kModeBitmap && given(options.OutPath)
                && options.Map.Width >= 1 && options.Map.Width <= 4096 && options.Map.Height >= 1
                && options.Map.Height <= 4096 && options.Map.MapAddress >= 0
                && options.Map.TilesBase >= 0,
            "map renders a map of 1 to 4096 entries each way from offsets given, to the file "
            "given, never in Bitmap Mode");
        return;
    case CliCommand::CompressedFind:
        Require(given(options.RomPath) && !options.Kinds.empty(),
            "compressed-find reads the ROM given, for one kind at least");
        return;
    case CliCommand::Decompress:
        Require(given(options.RomPath) && given(options.OutPath) && options.Offset >= 0,
            "decompress reads the ROM given and writes the file given");
        return;
    case CliCommand::Compress:
        Require(given(options.InPath) && given(options.OutPath) && options.Kinds.size() == 1,
            "compress reads the file given and writes one kind to the file given");
        return;
    case CliCommand::Decode:
    case CliCommand::Encode:
        Require(!options.Layout || mosak::LayoutBoxWidth(*options.Layout) <= options.Columns,
            "a layout's boxes fit the sheet's width");
        break;
    case CliCommand::Help:
    case CliCommand::Modes:
    case CliCommand::Csource:
        return;
    }
    // Outside Bitmap Mode the geometry must still equal a default-constructed one, so a geometry
    // given with another mode cannot be accepted and silently ignored.
    Require(
        options.ModeIndex == mosak::kModeBitmap || options.Bitmap == mosak::cli::BitmapGeometry {},
        "a bitmap geometry goes with Bitmap Mode only");
    Require(given(options.RomPath), "the ROM file is one of the words given");
    if (options.Command == CliCommand::Encode) {
        Require(given(options.InPath), "encode reads the image it was given");
        return;
    }
    // Encode has returned, so only decode gets here; encode may leave the count unset.
    Require(options.Count.has_value(), "decode always has a count");
    Require(options.Text || given(options.OutPath), "decode writes the image it was given");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Built on the first run and kept for later ones. The checks take the mode table by const
    // reference, so one input cannot affect the next.
    static const auto ws = [] {
        auto workspace = std::make_unique<mosak::Workspace>();
        mosak::InitDefaults(*workspace);
        return workspace;
    }();
    // Each zero byte ends a word: "a\0\0b" gives "a", an empty word and "b", while a zero at the
    // very end adds none. Empty input gives no words, and that empty command line is still
    // checked.
    const std::vector<std::string> args = mosak::fuzz::ZeroSeparatedWords(
        std::string_view(reinterpret_cast<const char*>(data), size));
    for (const std::string& word : args)
        CheckWord(ws->ModeTable, word);
    CheckCommandLine(ws->ModeTable, args);
    return 0;
}
