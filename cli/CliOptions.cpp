#include "cli/CliOptions.h"

#include "cli/CliNumber.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <map>

namespace mosak::cli {
namespace {

struct OptionSpec {
    const char* Name;
    bool TakesValue;
    std::vector<CliCommand> Commands;
};

const std::vector<OptionSpec>& OptionSpecs()
{
    using C = CliCommand;
    static const std::vector<OptionSpec> specs = {
        { "--mode", true, { C::Decode, C::Encode } },
        { "--offset", true, { C::Decode, C::Encode, C::Palette } },
        { "--count", true, { C::Decode, C::Encode, C::Palette } },
        { "--bitmap", true, { C::Modes, C::Decode } },
        { "--text", false, { C::Decode } },
        { "--out", true, { C::Decode, C::Palette, C::PaletteImport } },
        { "--columns", true, { C::Decode } },
        { "--in", true, { C::Encode } },
        { "--extend", false, { C::Encode } },
        { "--fix", false, { C::GbChecksum } },
        { "--force", false, { C::GbChecksum } },
        { "--format", true, { C::Palette } },
        { "--palette", true, { C::Decode, C::Encode } },
        { "--kind", true, { C::Decode, C::Encode, C::PaletteImport } },
    };
    return specs;
}

const OptionSpec* FindSpec(const std::string& name)
{
    const auto& specs = OptionSpecs();
    const auto found = std::find_if(
        specs.begin(), specs.end(), [&](const OptionSpec& spec) { return name == spec.Name; });
    return found == specs.end() ? nullptr : &*found;
}

std::optional<CliCommand> FindCommand(const std::string& word)
{
    if (word == "modes")
        return CliCommand::Modes;
    if (word == "decode")
        return CliCommand::Decode;
    if (word == "encode")
        return CliCommand::Encode;
    if (word == "gb-checksum")
        return CliCommand::GbChecksum;
    if (word == "palette")
        return CliCommand::Palette;
    if (word == "palette-import")
        return CliCommand::PaletteImport;
    return std::nullopt;
}

const char* CommandWord(CliCommand command)
{
    switch (command) {
    case CliCommand::Modes:
        return "modes";
    case CliCommand::Decode:
        return "decode";
    case CliCommand::Encode:
        return "encode";
    case CliCommand::GbChecksum:
        return "gb-checksum";
    case CliCommand::Palette:
        return "palette";
    case CliCommand::PaletteImport:
        return "palette-import";
    case CliCommand::Help:
        break;
    }
    return "help";
}

// The words after the command: options with their values, and positionals.
struct Words {
    std::map<std::string, std::string> Options;
    std::vector<std::string> Positionals;
};

std::optional<std::string> SplitWords(
    CliCommand command, const std::vector<std::string>& args, Words& words)
{
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& word = args[i];
        if (word.size() < 2 || word[0] != '-') {
            words.Positionals.push_back(word);
            continue;
        }
        const OptionSpec* spec = FindSpec(word);
        if (spec == nullptr
            || std::find(spec->Commands.begin(), spec->Commands.end(), command)
                == spec->Commands.end())
            return "unknown option for " + std::string(CommandWord(command)) + ": " + word;
        if (words.Options.count(word) != 0)
            return word + " is given twice";
        if (spec->TakesValue && i + 1 >= args.size())
            return word + " needs a value";
        words.Options[word] = spec->TakesValue ? args[++i] : std::string();
    }
    return std::nullopt;
}

std::optional<std::string> ReadNumber(
    const Words& words, const char* name, int64_t low, int64_t high, int64_t& value)
{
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

std::optional<std::string> ReadTileOptions(
    const ModeTableArray& modes, const Words& words, CliOptions& options)
{
    if (words.Positionals.size() != 1)
        return words.Positionals.empty() ? "missing ROM file"
                                         : "one ROM file only: " + words.Positionals[1];
    options.RomPath = words.Positionals[0];
    for (const char* required : { "--mode", "--offset" })
        if (words.Options.count(required) == 0)
            return std::string("missing ") + required;
    const std::string& modeName = words.Options.at("--mode");
    const auto mode = FindMode(modes, modeName);
    if (!mode)
        return "unknown mode: " + modeName + " (see mosak-cli modes)";
    options.ModeIndex = *mode;
    if (words.Options.count("--bitmap") != 0 && options.ModeIndex != kModeBitmap)
        return std::string("--bitmap applies to Bitmap Mode only");
    constexpr int64_t kMaxOffset = std::numeric_limits<int32_t>::max();
    int64_t offset = 0;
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
    if (options.Text == (out != words.Options.end()))
        return std::string("give either --text or --out FILE.png");
    if (out != words.Options.end())
        options.OutPath = out->second;
    if (options.Text && words.Options.count("--columns") != 0)
        return std::string("--columns applies to --out only");
    int64_t columns = options.Columns;
    if (auto error
        = ReadNumber(words, "--columns", 1, std::numeric_limits<int32_t>::max(), columns))
        return error;
    options.Columns = static_cast<int32_t>(columns);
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
    if (options.Force && !options.Fix)
        return std::string("--force applies to --fix only");
    return std::nullopt;
}

// The three stored colour formats by short names; the value is the format number.
std::optional<uint8_t> PaletteFormatNamed(std::string name)
{
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name == "rgb15")
        return 0;
    if (name == "snes")
        return 1;
    if (name == "nes")
        return 2;
    return std::nullopt;
}

const std::string* OptionValue(const Words& words, const char* name)
{
    const auto found = words.Options.find(name);
    return found == words.Options.end() ? nullptr : &found->second;
}

std::optional<std::string> ReadPaletteOptions(const Words& words, CliOptions& options)
{
    if (words.Positionals.size() != 1)
        return words.Positionals.empty() ? "missing ROM file"
                                         : "one ROM file only: " + words.Positionals[1];
    options.RomPath = words.Positionals[0];
    for (const char* required : { "--format", "--offset" })
        if (words.Options.count(required) == 0)
            return std::string("missing ") + required;
    const std::string& formatName = words.Options.at("--format");
    const auto format = PaletteFormatNamed(formatName);
    if (!format)
        return "unknown --format: " + formatName + " (snes, rgb15 or nes)";
    options.PaletteFormat = *format;
    int64_t offset = 0;
    int64_t count = 16;
    if (auto error = ReadNumber(words, "--offset", 0, std::numeric_limits<int32_t>::max(), offset))
        return error;
    if (auto error = ReadNumber(words, "--count", 1, 256, count))
        return error;
    options.Offset = static_cast<int32_t>(offset);
    options.Count = count;
    if (const std::string* out = OptionValue(words, "--out"))
        options.OutPath = *out;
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
    if (path == nullptr)
        return kind == nullptr ? std::nullopt
                               : std::optional<std::string>("--kind applies to --palette only");
    if (words.Options.count("--text") != 0)
        return std::string("--palette applies to --out only");
    PaletteSource source;
    if (auto error = ChoosePaletteSource(*path, kind, source))
        return error;
    options.Palette = source;
    return std::nullopt;
}

std::optional<std::string> ReadCommand(
    const ModeTableArray& modes, const Words& words, CliOptions& options)
{
    if (options.Command == CliCommand::GbChecksum)
        return ReadGbChecksumOptions(words, options);
    if (options.Command == CliCommand::Modes) {
        if (!words.Positionals.empty())
            return "modes takes no file: " + words.Positionals[0];
        return ReadBitmap(words, options);
    }
    if (options.Command == CliCommand::Palette)
        return ReadPaletteOptions(words, options);
    if (options.Command == CliCommand::PaletteImport)
        return ReadImportOptions(words, options);
    if (auto error = ReadTileOptions(modes, words, options))
        return error;
    if (auto error = ReadPaletteFileOption(words, options))
        return error;
    if (options.Command == CliCommand::Decode)
        return ReadDecodeOutput(words, options);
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
    const auto wantsHelp = [](const std::string& word) { return word == "--help" || word == "-h"; };
    if (std::any_of(args.begin(), args.end(), wantsHelp) || (!args.empty() && args[0] == "help"))
        return { CliOptions {}, {} };
    if (args.empty())
        return { std::nullopt, "missing command" };
    const auto command = FindCommand(args[0]);
    if (!command)
        return { std::nullopt, "unknown command: " + args[0] };
    CliOptions options;
    options.Command = *command;
    Words words;
    if (auto error = SplitWords(*command, args, words))
        return { std::nullopt, *error };
    if (auto error = ReadCommand(modes, words, options))
        return { std::nullopt, *error };
    return { options, {} };
}

} // namespace mosak::cli
