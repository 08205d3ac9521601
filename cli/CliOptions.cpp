/*
 * Turns the words of a command line into a CliOptions or one error text. ParseCommandLine finds
 * the command's row, SplitWords sorts the words into options and positionals by that row, and
 * ReadCommand hands them to the reader for the command. The readers return an error text, or no
 * value when all is well, and the first error ends the parsing, so the order of the checks decides
 * which one the user sees. Some checks also need fields set by earlier ones, such as the mode
 * index before the Bitmap Mode tests.
 */
#include "cli/CliOptions.h"

#include "cli/CliChoices.h"
#include "cli/CliNumber.h"
#include "cli/CommandTable.h"
#include "lib/navigation/RomSearch.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <initializer_list>
#include <limits>
#include <map>

namespace mosak::cli {
namespace {

// The words after the command: options with their values, and positionals.
struct Words {
    // Keyed by the option as typed, dashes included. An option that takes no value is stored with
    // an empty one, so its presence is tested with count.
    std::map<std::string, std::string> Options;
    std::vector<std::string> Positionals;
};

std::optional<std::string> SplitWords(
    const CommandRow& command, const std::vector<std::string>& args, Words& words)
{
    // args[0] is the command itself.
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& word = args[i];
        // A lone "-" and an empty word count as positionals, not as options.
        if (word.size() < 2 || word[0] != '-') {
            words.Positionals.push_back(word);
            continue;
        }
        const OptionRow* option = FindOptionRow(command, word);
        if (option == nullptr)
            return "unknown option for " + std::string(command.Word) + ": " + word;
        // Without this test the later value would silently replace the earlier one.
        if (words.Options.count(word) != 0)
            return word + " is given twice";
        const bool takesValue = option->Value != nullptr;
        if (takesValue && i + 1 >= args.size())
            return word + " needs a value";
        // The next word is taken as the value whatever it looks like, so "--out --text" stores
        // "--text" as the value of --out. Moving i on keeps that word from being read again as an
        // option.
        words.Options[word] = takesValue ? args[++i] : std::string();
    }
    return std::nullopt;
}

std::optional<std::string> ReadNumber(
    const Words& words, const char* name, int64_t low, int64_t high, int64_t& value)
{
    // An option that is not given leaves value untouched and is no error, so what the caller put
    // there beforehand is the default.
    const auto found = words.Options.find(name);
    if (found == words.Options.end())
        return std::nullopt;
    const auto number = ParseCliNumber(found->second);
    if (!number)
        return std::string("bad number for ") + name + ": " + found->second;
    if (*number < low || *number > high)
        return std::string(name) + " must be from " + std::to_string(low) + " to "
            + std::to_string(high) + ": " + found->second;
    value = *number;
    return std::nullopt;
}

std::optional<std::string> ReadBitmap(const Words& words, CliOptions& options)
{
    const auto found = words.Options.find("--bitmap");
    if (found == words.Options.end())
        return std::nullopt;
    const auto geometry = ParseBitmapGeometry(found->second);
    if (!geometry)
        return "bad --bitmap (WxH@BPP, W and H 1 to 32, BPP 1, 2, 4 or 8): " + found->second;
    options.Bitmap = *geometry;
    return std::nullopt;
}

// The one ROM file and the options the command cannot do without.
std::optional<std::string> ReadRomAndRequired(
    const Words& words, std::initializer_list<const char*> required, CliOptions& options)
{
    if (words.Positionals.size() != 1)
        return words.Positionals.empty() ? "missing ROM file"
                                         : "one ROM file only: " + words.Positionals[1];
    options.RomPath = words.Positionals[0];
    // The readers fetch required options with at(), which throws for a missing key. This check
    // must therefore come before them and name each option they fetch that way.
    for (const char* name : required)
        if (words.Options.count(name) == 0)
            return std::string("missing ") + name;
    return std::nullopt;
}

std::optional<std::string> ReadMode(
    const ModeTableArray& modes, const Words& words, CliOptions& options)
{
    // The caller must have made sure that --mode is given.
    const std::string& modeName = words.Options.at("--mode");
    const auto mode = FindMode(modes, modeName);
    if (!mode)
        return "unknown mode: " + modeName + " (see mosak-cli modes)";
    options.ModeIndex = *mode;
    return std::nullopt;
}

std::optional<std::string> ReadTileOptions(
    const ModeTableArray& modes, const Words& words, CliOptions& options)
{
    if (auto error = ReadRomAndRequired(words, { "--mode", "--offset" }, options))
        return error;
    if (auto error = ReadMode(modes, words, options))
        return error;
    // This needs the mode index, so it comes after ReadMode.
    if (words.Options.count("--bitmap") != 0 && options.ModeIndex != kModeBitmap)
        return std::string("--bitmap applies to Bitmap Mode only");
    // Offsets are kept in 32 bits, so the limit of 2147483647 lets the casts below keep the value.
    constexpr int64_t kMaxOffset = std::numeric_limits<int32_t>::max();
    int64_t offset = 0;
    // 0 stands for a count that was not given, since ReadNumber refuses a typed 0. Count then
    // stays unset, and ReadDecodeOutput can tell and put in its own default.
    int64_t count = 0;
    if (auto error = ReadNumber(words, "--offset", 0, kMaxOffset, offset))
        return error;
    if (auto error = ReadNumber(words, "--count", 1, kMaxOffset, count))
        return error;
    options.Offset = static_cast<int32_t>(offset);
    if (count > 0)
        options.Count = count;
    return ReadBitmap(words, options);
}

std::optional<std::string> ReadDecodeOutput(const Words& words, CliOptions& options)
{
    options.Text = words.Options.count("--text") != 0;
    const auto out = words.Options.find("--out");
    // The two sides are equal when both options are given or neither is, and both cases are
    // errors. Exactly one of them passes.
    if (options.Text == (out != words.Options.end()))
        return std::string("give either --text or --out FILE.png");
    if (out != words.Options.end())
        options.OutPath = out->second;
    if (options.Text && words.Options.count("--columns") != 0)
        return std::string("--columns applies to --out only");
    // Starts from the default in CliOptions, which stays when --columns is absent.
    int64_t columns = options.Columns;
    if (auto error
        = ReadNumber(words, "--columns", 1, std::numeric_limits<int32_t>::max(), columns))
        return error;
    options.Columns = static_cast<int32_t>(columns);
    // Runs after ReadTileOptions, which has stored a given --count, so only a decode without one
    // falls back to a single tile.
    if (!options.Count)
        options.Count = 1;
    return std::nullopt;
}

std::optional<std::string> ReadGbChecksumOptions(const Words& words, CliOptions& options)
{
    if (words.Positionals.size() != 1)
        return words.Positionals.empty() ? "missing ROM file"
                                         : "one ROM file only: " + words.Positionals[1];
    options.RomPath = words.Positionals[0];
    options.Fix = words.Options.count("--fix") != 0;
    options.Force = words.Options.count("--force") != 0;
    // --force changes how --fix acts, so alone it is refused, not ignored.
    if (options.Force && !options.Fix)
        return std::string("--force applies to --fix only");
    return std::nullopt;
}

// The three stored colour formats by short names; the value is the format number.
std::optional<uint8_t> PaletteFormatNamed(const std::string& name)
{
    // The words of the table are in small letters, so lowering the typed name is enough for a
    // match in any letter case.
    const std::string lowered = Lowered(name);
    for (const PaletteFormatWord& entry : kPaletteFormatWords)
        if (lowered == entry.Word)
            return entry.Format;
    return std::nullopt;
}

const std::string* OptionValue(const Words& words, const char* name)
{
    // The pointer leads into the map of words and is good only as long as that is. Null means that
    // the option was not given, which differs from an empty value.
    const auto found = words.Options.find(name);
    return found == words.Options.end() ? nullptr : &found->second;
}

std::optional<std::string> ReadPaletteFormat(const Words& words, CliOptions& options)
{
    const std::string& formatName = words.Options.at("--format");
    const auto format = PaletteFormatNamed(formatName);
    if (!format)
        return "unknown --format: " + formatName + " (" + ChoiceSentence(PaletteFormatNames())
            + ")";
    options.PaletteFormat = *format;
    return std::nullopt;
}

std::optional<std::string> ReadPaletteOptions(const Words& words, CliOptions& options)
{
    if (auto error = ReadRomAndRequired(words, { "--format", "--offset" }, options))
        return error;
    if (auto error = ReadPaletteFormat(words, options))
        return error;
    int64_t offset = 0;
    // Without --count a palette of 16 colours is read.
    int64_t count = 16;
    if (auto error = ReadNumber(words, "--offset", 0, std::numeric_limits<int32_t>::max(), offset))
        return error;
    if (auto error = ReadNumber(words, "--count", 1, 256, count))
        return error;
    options.Offset = static_cast<int32_t>(offset);
    options.Count = count;
    if (const std::string* out = OptionValue(words, "--out")) {
        options.OutPath = *out;
        // Kept apart from the path, so that a given --out is known as such whatever its text.
        options.WritesOut = true;
    }
    return std::nullopt;
}

std::optional<std::string> ReadImportOptions(const Words& words, CliOptions& options)
{
    if (words.Positionals.size() != 1)
        return words.Positionals.empty() ? "missing palette file"
                                         : "one palette file only: " + words.Positionals[1];
    const std::string* out = OptionValue(words, "--out");
    if (out == nullptr)
        return std::string("missing --out SETS.palette");
    options.OutPath = *out;
    // Filled in a local first, so options takes the source only when the choice succeeded. Without
    // --kind a null pointer is passed on.
    PaletteSource source;
    if (auto error
        = ChoosePaletteSource(words.Positionals[0], OptionValue(words, "--kind"), source))
        return error;
    options.Palette = source;
    return std::nullopt;
}

// decode and encode: --palette FILE, perhaps with --kind.
std::optional<std::string> ReadPaletteFileOption(const Words& words, CliOptions& options)
{
    const std::string* path = OptionValue(words, "--palette");
    const std::string* kind = OptionValue(words, "--kind");
    // Without --palette there is nothing to read, but a --kind on its own is reported, not
    // dropped.
    if (path == nullptr)
        return kind == nullptr ? std::nullopt
                               : std::optional<std::string>("--kind applies to --palette only");
    // Colours play no part in text output, so the pair is refused.
    if (words.Options.count("--text") != 0)
        return std::string("--palette applies to --out only");
    PaletteSource source;
    if (auto error = ChoosePaletteSource(*path, kind, source))
        return error;
    options.Palette = source;
    return std::nullopt;
}

// The place of value among the items of a list, letter case aside.
template <size_t N>
std::optional<std::string> ReadChoice(
    const Words& words, const char* name, const std::array<const char*, N>& items, int& index)
{
    const std::string& value = words.Options.at(name);
    // The index found is the item's place in the list, so the items must stand in the order of the
    // list the index is meant for. With kDepthWords "4" gives 0 and "8" gives 1. On an error index
    // keeps its old value.
    for (size_t i = 0; i < N; ++i) {
        const std::string item = items[i];
        if (std::equal(item.begin(), item.end(), value.begin(), value.end(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a))
                    == std::tolower(static_cast<unsigned char>(b));
            })) {
            index = static_cast<int>(i);
            return std::nullopt;
        }
    }
    return std::string(name) + " must be " + Lowered(ChoiceSentence(items)) + ": " + value;
}

// Objects across or down: at least one, and no more than the sheet holds.
std::optional<std::string> ReadObjectCount(
    const Words& words, const char* name, int maximum, const COutPutState& state, int& value)
{
    const std::string& text = words.Options.at(name);
    // The maximum depends on the object's size, so the error names that size from state. A value
    // above it is refused, not cut down.
    const auto number = ParseCliNumber(text);
    if (!number || *number < 1 || *number > maximum)
        return std::string(name) + " must be from 1 to " + std::to_string(maximum)
            + " for objects of " + std::to_string(state.ObjWidth) + "x"
            + std::to_string(state.ObjHeight) + ": " + text;
    value = static_cast<int>(*number);
    return std::nullopt;
}

// The names become C array names, so they must be identifiers, and in plain
// ASCII, whatever the locale, so that they stay the same in the header's
// single-byte text.
std::optional<std::string> ReadCName(const Words& words, const char* name, std::string& value)
{
    const std::string& text = words.Options.at(name);
    const auto letter
        = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    const auto wordChar = [&](char c) { return letter(c) || (c >= '0' && c <= '9'); };
    // The empty text is tested first, as text[0] is looked at next. "2bpp" is refused for its
    // first digit, while "_2bpp" passes.
    if (text.empty() || !letter(text[0]) || !std::all_of(text.begin(), text.end(), wordChar))
        return std::string(name) + " must be a C identifier (letters, digits and _, not a digit "
            + "first): " + text;
    value = text;
    return std::nullopt;
}

std::optional<std::string> ReadCsourcePalette(const Words& words, CsourceOptions& csource)
{
    COutPutState& state = csource.Converter;
    csource.Palette = words.Options.count("--palette") != 0;
    if (!csource.Palette) {
        // These two only shape the palette's array, so without a palette they would have no effect
        // and are reported instead.
        for (const char* option : { "--palette-format", "--colors" })
            if (words.Options.count(option) != 0)
                return std::string(option) + " needs --palette NAME";
        return std::nullopt;
    }
    if (auto error = ReadCName(words, "--palette", state.PaletteName))
        return error;
    // When the option is absent the index keeps the converter's default, as it does for --colors
    // below.
    if (words.Options.count("--palette-format") != 0)
        if (auto error
            = ReadChoice(words, "--palette-format", kCPaletteFormatWords, state.PaletteTypeIndex))
            return error;
    if (words.Options.count("--colors") != 0)
        return ReadChoice(words, "--colors", kColorCountItems, state.ColorCountIndex);
    return std::nullopt;
}

std::optional<std::string> ReadCsourceOptions(const Words& words, CsourceOptions& csource)
{
    if (words.Positionals.size() != 1)
        return words.Positionals.empty() ? "missing sheet file"
                                         : "one sheet file only: " + words.Positionals[1];
    csource.SheetPath = words.Positionals[0];
    // All seven are checked here, as each is fetched with at() further down.
    for (const char* required :
        { "--size", "--shape", "--rows", "--lines", "--depth", "--name", "--out" })
        if (words.Options.count(required) == 0)
            return std::string("missing ") + required;
    csource.OutPath = words.Options.at("--out");
    COutPutState& state = csource.Converter;
    if (auto error = ReadChoice(words, "--size", kObjSizeItems, state.SizeIndex))
        return error;
    if (auto error = ReadChoice(words, "--shape", kObjShapeItems, state.ShapeIndex))
        return error;
    // The list order of the tile modes: 16 colours, then 256.
    if (auto error = ReadChoice(words, "--depth", kDepthWords, state.TileModeIndex))
        return error;
    // Size and shape must be set by now, since the object's width and height and the largest
    // counts follow from them. The two reads below test against those maxima.
    FormatObjSize(state);
    if (auto error = ReadObjectCount(words, "--rows", state.RowsMax, state, state.Rows))
        return error;
    if (auto error = ReadObjectCount(words, "--lines", state.LinesMax, state, state.Lines))
        return error;
    // Run again because the rows and lines have changed since the first call.
    FormatObjSize(state);
    if (auto error = ReadCName(words, "--name", state.SpriteName))
        return error;
    return ReadCsourcePalette(words, csource);
}

std::optional<std::string> ReadFindTileOptions(
    const ModeTableArray& modes, const Words& words, CliOptions& options)
{
    if (auto error = ReadRomAndRequired(words, { "--mode", "--in" }, options))
        return error;
    if (auto error = ReadMode(modes, words, options))
        return error;
    // Tested as soon as the mode is known, before the other options are looked at.
    if (options.ModeIndex == kModeBitmap)
        return std::string(kTileSearchInBitmapMode);
    options.InPath = words.Options.at("--in");
    options.Flips = words.Options.count("--flips") != 0;
    return ReadPaletteFileOption(words, options);
}

// "R,G,B R,G,B ...": components 0 to 255 in decimal, colours apart by blanks.
std::optional<std::vector<Color>> ParseColors(const std::string& text)
{
    std::vector<Color> colors;
    size_t at = 0;
    while (true) {
        // Blanks before a colour are skipped, however many there are. When nothing but blanks is
        // left the list is complete, so a blank text gives an empty list, which the caller refuses
        // by its count.
        at = text.find_first_not_of(' ', at);
        if (at == std::string::npos)
            return colors;
        // The last colour has no blank after it. find then gives npos, and the minimum makes that
        // the end of the text.
        const size_t end = std::min(text.find(' ', at), text.size());
        int components[3] = {};
        size_t part = at;
        for (int k = 0; k < 3; ++k) {
            // The first two components end at a comma and the third at the end of the colour. For
            // "255,0,16" the stops are 3, 5 and 8.
            const size_t stop = k < 2 ? text.find(',', part) : end;
            // A comma past end belongs to the next colour, so this one has too few components.
            // Empty parts are refused too, and the limit of three digits keeps the sum below at
            // 999 or less. In "1,2,3,4" the third part is "3,4", which passes here but fails the
            // digit test on its comma.
            if (stop == std::string::npos || stop > end || stop == part || stop - part > 3)
                return std::nullopt;
            for (size_t i = part; i < stop; ++i) {
                if (text[i] < '0' || text[i] > '9')
                    return std::nullopt;
                components[k] = components[k] * 10 + (text[i] - '0');
            }
            if (components[k] > 255)
                return std::nullopt;
            part = stop + 1;
        }
        colors.push_back(MakeColor(components[0], components[1], components[2]));
        at = end;
    }
}

std::optional<std::string> ReadFindPaletteOptions(const Words& words, CliOptions& options)
{
    if (auto error = ReadRomAndRequired(words, { "--format", "--colors" }, options))
        return error;
    if (auto error = ReadPaletteFormat(words, options))
        return error;
    const std::string& text = words.Options.at("--colors");
    const auto colors = ParseColors(text);
    if (!colors)
        return "bad --colors (R,G,B R,G,B ..., each 0 to 255): " + text;
    // ParseColors sets no bounds on the number of colours, so they are tested here.
    if (colors->size() < 2 || colors->size() > 256)
        return "--colors must give 2 to 256 colours: " + text;
    options.Colors = *colors;
    return std::nullopt;
}

std::optional<std::string> ReadCompressedOption(const Words& words, CliOptions& options)
{
    if (words.Options.count("--compressed") == 0)
        return std::nullopt;
    int64_t offset = 0;
    // 0 is a valid offset, so the option's absence is settled above by count and not by the value.
    if (auto error
        = ReadNumber(words, "--compressed", 0, std::numeric_limits<int32_t>::max(), offset))
        return error;
    options.Compressed = static_cast<int32_t>(offset);
    return std::nullopt;
}

// decode --out and encode: --layout RULE; its boxes must fit the sheet's width.
std::optional<std::string> ReadLayoutOption(
    const std::map<std::string, std::string>& given, CliOptions& options)
{
    const auto found = given.find("--layout");
    if (found == given.end())
        return std::nullopt;
    // Text output has no sheet to arrange, so the rule would have no effect.
    if (given.count("--text") != 0)
        return std::string("--layout applies to --out only");
    std::string error;
    options.Layout = ParseLayoutRule(found->second, error);
    if (!options.Layout)
        return error;
    // --columns is read after this, for decode alone.
    const auto columns = given.find("--columns");
    // Without --columns the sheet has the grid's own width. A --columns that is not a number gives
    // no width here and passes the next test; ReadDecodeOutput reports it afterwards.
    const auto width = columns == given.end() ? std::optional<int64_t>(kLayoutGridWidth)
                                              : ParseCliNumber(columns->second);
    // A box exactly as wide as the sheet still fits.
    if (width && *width < LayoutBoxWidth(*options.Layout))
        return "--layout " + found->second + " needs --columns "
            + std::to_string(LayoutBoxWidth(*options.Layout)) + " at least";
    return std::nullopt;
}

std::optional<std::string> ReadMapOptions(
    const ModeTableArray& modes, const Words& words, CliOptions& options)
{
    if (auto error = ReadRomAndRequired(words,
            { "--mode", "--map-format", "--map-offset", "--tiles-offset", "--width", "--height",
                "--out" },
            options))
        return error;
    if (auto error = ReadMode(modes, words, options))
        return error;
    if (options.ModeIndex == kModeBitmap)
        return std::string("maps are of 8 x 8 tiles, not in Bitmap Mode");
    const std::string& format = words.Options.at("--map-format");
    const auto found = FindMapFormat(format);
    if (!found)
        return "unknown --map-format " + format
            + " (gb, gb8800, gbc, gbc8800, nes, snes, gba, md, sms or pce)";
    MapSpec& map = options.Map;
    map.Format = *found;
    constexpr int64_t kMaxOffset = std::numeric_limits<int32_t>::max();
    int64_t width = 0;
    int64_t height = 0;
    // The three offsets share one range. --index-offset is not among the required options, so
    // without it the default of the map stays.
    for (const auto& [name, value] :
        { std::pair<const char*, int64_t*> { "--map-offset", &map.MapAddress },
            { "--tiles-offset", &map.TilesBase }, { "--index-offset", &map.IndexOffset } })
        if (auto error = ReadNumber(words, name, 0, kMaxOffset, *value))
            return error;
    // Width and height are held to 4096, well within an int, so the casts below keep the value.
    if (auto error = ReadNumber(words, "--width", 1, 4096, width))
        return error;
    if (auto error = ReadNumber(words, "--height", 1, 4096, height))
        return error;
    map.Width = static_cast<int>(width);
    map.Height = static_cast<int>(height);
    // Formats without separate attributes refuse the option, the two gbc formats demand it, and
    // nes may go without. SecondAddress is set only when the option is given.
    if (words.Options.count("--attributes-offset") != 0) {
        if (!MapFormatRowOf(map.Format).Attributes)
            return "--attributes-offset applies to gbc, gbc8800 and nes only";
        int64_t second = 0;
        if (auto error = ReadNumber(words, "--attributes-offset", 0, kMaxOffset, second))
            return error;
        map.SecondAddress = second;
    } else if (map.Format == MapFormat::GameboyColor || map.Format == MapFormat::GameboyColor8800) {
        return std::string("gbc maps need --attributes-offset");
    }
    options.OutPath = words.Options.at("--out");
    return ReadPaletteFileOption(words, options);
}

// Kind words are taken in any letter case, as the other choices of the line
// are.
std::string Lowered(std::string word)
{
    for (char& c : word)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return word;
}

// compressed-find's --kinds: kind words apart by commas, huff for both
// Huffman kinds.
std::optional<std::string> ReadKindList(const Words& words, CliOptions& options)
{
    const std::string* text = OptionValue(words, "--kinds");
    if (text == nullptr) {
        // Without --kinds the search covers all kinds of the table, in the table's order.
        options.Kinds.assign(kCompressionKinds.begin(), kCompressionKinds.end());
        return std::nullopt;
    }
    // Each kind is entered once, at its first mention: "huff,huff4" gives Huff4 and Huff8, with no
    // second Huff4.
    const auto add = [&](CompressionKind kind) {
        if (std::find(options.Kinds.begin(), options.Kinds.end(), kind) == options.Kinds.end())
            options.Kinds.push_back(kind);
    };
    size_t at = 0;
    while (true) {
        // The last word has no comma after it, so the minimum turns npos into the end of the text,
        // and that also ends the loop. After a final comma at equals the size, which substr still
        // takes, and one more, empty word is looked up.
        const size_t end = std::min(text->find(',', at), text->size());
        const std::string word = Lowered(text->substr(at, end - at));
        if (word == "huff") {
            add(CompressionKind::Huff4);
            add(CompressionKind::Huff8);
        } else if (const auto kind = CompressionKindFromWord(word)) {
            add(*kind);
        } else {
            return "bad --kinds (lz10, lz11, rle, huff, huff4, huff8, apart by commas): " + *text;
        }
        if (end == text->size())
            return std::nullopt;
        at = end + 1;
    }
}

std::optional<std::string> ReadCompressedFindOptions(
    const ModeTableArray& modes, const Words& words, CliOptions& options)
{
    if (auto error = ReadRomAndRequired(words, {}, options))
        return error;
    // The mode is optional here, so ReadMode may be called only when the option is present.
    if (words.Options.count("--mode") != 0)
        if (auto error = ReadMode(modes, words, options))
            return error;
    return ReadKindList(words, options);
}

std::optional<std::string> ReadDecompressOptions(const Words& words, CliOptions& options)
{
    if (auto error = ReadRomAndRequired(words, { "--offset", "--out" }, options))
        return error;
    int64_t offset = 0;
    if (auto error = ReadNumber(words, "--offset", 0, std::numeric_limits<int32_t>::max(), offset))
        return error;
    options.Offset = static_cast<int32_t>(offset);
    options.OutPath = words.Options.at("--out");
    return std::nullopt;
}

std::optional<std::string> ReadCompressOptions(const Words& words, CliOptions& options)
{
    if (words.Positionals.size() != 1)
        return words.Positionals.empty() ? "missing file"
                                         : "one file only: " + words.Positionals[1];
    options.InPath = words.Positionals[0];
    for (const char* required : { "--kind", "--out" })
        if (words.Options.count(required) == 0)
            return std::string("missing ") + required;
    const std::string& word = words.Options.at("--kind");
    const auto kind = CompressionKindFromWord(Lowered(word));
    if (!kind)
        return "unknown --kind: " + word + " (lz10, lz11, rle, huff4 or huff8)";
    // The file is packed in one kind, so the list holds just that one.
    options.Kinds = { *kind };
    options.OutPath = words.Options.at("--out");
    return std::nullopt;
}

std::optional<std::string> ReadCommand(
    const ModeTableArray& modes, const Words& words, CliOptions& options)
{
    // Each command tested here returns from its own reader. What falls through works on tiles at
    // an offset and shares the readers at the end.
    if (options.Command == CliCommand::Map)
        return ReadMapOptions(modes, words, options);
    if (options.Command == CliCommand::CompressedFind)
        return ReadCompressedFindOptions(modes, words, options);
    if (options.Command == CliCommand::Decompress)
        return ReadDecompressOptions(words, options);
    if (options.Command == CliCommand::Compress)
        return ReadCompressOptions(words, options);
    if (options.Command == CliCommand::FindTile)
        return ReadFindTileOptions(modes, words, options);
    if (options.Command == CliCommand::FindPalette)
        return ReadFindPaletteOptions(words, options);
    if (options.Command == CliCommand::GbChecksum)
        return ReadGbChecksumOptions(words, options);
    if (options.Command == CliCommand::Modes) {
        // The listing comes from the mode table alone, so a file name is refused, while --bitmap
        // may still set the cell geometry.
        if (!words.Positionals.empty())
            return "modes takes no file: " + words.Positionals[0];
        return ReadBitmap(words, options);
    }
    if (options.Command == CliCommand::Palette)
        return ReadPaletteOptions(words, options);
    if (options.Command == CliCommand::PaletteImport)
        return ReadImportOptions(words, options);
    if (options.Command == CliCommand::Csource)
        return ReadCsourceOptions(words, options.Csource);
    // These four run for decode and encode alike. The layout is checked before ReadDecodeOutput,
    // so a sheet too narrow for its boxes is reported ahead of errors in the output options.
    if (auto error = ReadTileOptions(modes, words, options))
        return error;
    if (auto error = ReadPaletteFileOption(words, options))
        return error;
    if (auto error = ReadLayoutOption(words.Options, options))
        return error;
    if (auto error = ReadCompressedOption(words, options))
        return error;
    if (options.Command == CliCommand::Decode)
        return ReadDecodeOutput(words, options);
    // Decode has returned by now, so an input picture is required of whatever is left.
    const auto in = words.Options.find("--in");
    if (in == words.Options.end())
        return std::string("missing --in FILE.png");
    options.InPath = in->second;
    options.Extend = words.Options.count("--extend") != 0;
    return std::nullopt;
}

} // namespace

ParsedCommandLine ParseCommandLine(
    const ModeTableArray& modes, const std::vector<std::string>& args)
{
    // Help is looked for before anything else and in any place, so it is answered even after an
    // unknown command or where an option's value would stand. The plain word "help" counts only as
    // the command.
    const auto wantsHelp = [](const std::string& word) { return word == "--help" || word == "-h"; };
    if (std::any_of(args.begin(), args.end(), wantsHelp) || (!args.empty() && args[0] == "help"))
        return { CliOptions {}, {} };
    if (args.empty())
        return { std::nullopt, "missing command" };
    const CommandRow* command = FindCommandRow(args[0]);
    if (command == nullptr)
        return { std::nullopt, "unknown command: " + args[0] };
    CliOptions options;
    // Set before ReadCommand, which chooses the reader by it.
    options.Command = command->Command;
    Words words;
    if (auto error = SplitWords(*command, args, words))
        return { std::nullopt, *error };
    if (auto error = ReadCommand(modes, words, options))
        return { std::nullopt, *error };
    // Options are handed back only when every check has passed; the error returns above carry no
    // options, so a half-filled set never gets out.
    return { options, {} };
}

} // namespace mosak::cli
