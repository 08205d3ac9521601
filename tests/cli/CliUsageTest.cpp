/*
 * Checks that the usage text, the command table and the parser agree, and that the text is laid
 * out as intended. The first fixture reads the synopsis back out of the finished text and asks the
 * parser about the options named there. The second goes the other way: it builds command lines
 * from the rows of CommandRows(), drops or adds options and looks at whether ParseCommandLine
 * refuses them. Both parse against a mode table that the fixture's constructor fills, and no
 * program is started. Apart from a width check of the real text, the layout tests use a made-up
 * command, so real commands can change without touching them.
 */
#include "cli/CliUsage.h"
#include "cli/CliOptions.h"
#include "cli/CliRunner.h"
#include "cli/CommandTable.h"
#include "lib/core/Workspace.h"
#include "lib/tiles/ModeTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace mosak::cli {
namespace {

// Keeps only lines that end in a newline: "a\nb" gives just "a". An empty line comes back as an
// empty string, by which SynopsisEntries sees the end of the synopsis.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// The synopsis at the top of the usage: an entry per command, its first line
// "  mosak-cli COMMAND ...", the lines after it up to the next command or the
// blank line that ends the synopsis.
std::map<std::string, std::string> SynopsisEntries(const std::string& usage)
{
    std::map<std::string, std::string> entries;
    // Null until the first command's line, so the heading goes into no entry. Later it points into
    // the map, whose elements stay in place as others are added.
    std::string* entry = nullptr;
    for (const std::string& line : Lines(usage)) {
        if (line.empty() && entry != nullptr)
            break;
        const std::string start = "  mosak-cli ";
        if (line.rfind(start, 0) == 0) {
            // The prefix is 12 characters long, so in "  mosak-cli toy FILE" the next space is at
            // 15 and the word is the 3 characters from 12. With no space after the command the
            // length comes out huge and substr stops at the end of the line.
            const std::string command
                = line.substr(start.size(), line.find(' ', start.size()) - start.size());
            EXPECT_EQ(entries.count(command), 0U) << command << " has two entries";
            entry = &entries[command];
        }
        if (entry != nullptr)
            *entry += line + '\n';
    }
    return entries;
}

std::set<std::string> OptionsNamed(const std::string& text)
{
    std::set<std::string> options;
    // Takes letters and hyphens as far as they go, so "--palette-format" does not also count as
    // "--palette"; a bracket or a space ends the name.
    const std::regex option("--[a-z][a-z-]*");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option);
         it != std::sregex_iterator(); ++it)
        options.insert(it->str());
    options.erase("--help");
    return options;
}

class CliUsage : public ::testing::Test {
protected:
    CliUsage() { BuildModeTable(*m_ws); }

    // Whether the parser knows the option for the command, whatever else the
    // line lacks.
    bool Accepts(const std::string& command, const std::string& option) const
    {
        // The "1" serves as a value and need not be a good one. Only an error that starts with
        // "unknown option for " counts as a no; a missing operand or a bad value still counts as a
        // yes.
        const ParsedCommandLine parsed
            = ParseCommandLine(m_ws->ModeTable, { command, option, "1" });
        return parsed.Error.rfind("unknown option for ", 0) != 0;
    }

    std::unique_ptr<Workspace> m_ws = std::make_unique<Workspace>();
};

TEST_F(CliUsage, EachCommandsEntryNamesExactlyTheOptionsItAccepts)
{
    const std::string usage = UsageText();
    const std::map<std::string, std::string> entries = SynopsisEntries(usage);
    // Written out by hand, since the loops below run over what was found in the text: a command
    // missing from the usage would otherwise just go untested. A new command has to be added here
    // too.
    const std::set<std::string> expectedCommands
        = { "modes", "decode", "encode", "gb-checksum", "palette", "palette-import", "csource",
              "find-tile", "find-palette", "map", "compressed-find", "decompress", "compress" };
    std::set<std::string> commands;
    for (const auto& [command, entry] : entries)
        commands.insert(command);
    EXPECT_EQ(commands, expectedCommands);
    // Every option the usage names anywhere is tried on every command.
    const std::set<std::string> allOptions = OptionsNamed(usage);
    for (const auto& [command, entry] : entries) {
        const std::set<std::string> named = OptionsNamed(entry);
        // Fails in both directions: for an option in the entry that the parser does not know, and
        // for one the parser knows that the entry leaves out.
        for (const std::string& option : allOptions)
            EXPECT_EQ(named.count(option) != 0, Accepts(command, option))
                << command << " " << option
                << (named.count(option) ? " is named but refused" : " is accepted but not named")
                << "\n"
                << entry;
    }
}

// The table and the parser agree on what the usage's brackets say: a line
// with every option the table gives a command parses; without a required
// option, or with an option but not the one it applies to, it is refused;
// without an optional one it still parses; of a OneOf group exactly one must
// be given. The lines are made from the table; only the values are the
// test's own.
class CliUsageTable : public CliUsage {
protected:
    // Puts the operand first, then the given options in the order of the table, not of the set.
    // Names that the command does not have are ignored.
    std::vector<std::string> Line(const CommandRow& command, const std::set<std::string>& given)
    {
        const std::map<std::string, std::map<std::string, std::string>> values = {
            { "modes", { { "--bitmap", "16x16@4" } } },
            { "decode",
                { { "--mode", "bitmap" }, { "--offset", "0" }, { "--count", "2" },
                    { "--bitmap", "16x16@4" }, { "--out", "a.png" }, { "--columns", "4" },
                    { "--layout", "rows:4" }, { "--palette", "p.palette" }, { "--kind", "palette" },
                    { "--compressed", "0x100" } } },
            { "encode",
                { { "--mode", "gb" }, { "--offset", "0" }, { "--in", "a.png" }, { "--count", "2" },
                    { "--layout", "md:2x2" }, { "--palette", "p.palette" }, { "--kind", "palette" },
                    { "--compressed", "256" } } },
            { "gb-checksum", {} },
            { "palette",
                { { "--format", "snes" }, { "--offset", "0" }, { "--count", "4" },
                    { "--out", "a.palette" } } },
            { "palette-import", { { "--out", "b.palette" }, { "--kind", "palette" } } },
            { "csource",
                { { "--size", "8" }, { "--shape", "square" }, { "--rows", "1" }, { "--lines", "1" },
                    { "--depth", "4" }, { "--name", "s" }, { "--out", "a.h" }, { "--palette", "p" },
                    { "--palette-format", "rgb" }, { "--colors", "256" } } },
            { "find-tile",
                { { "--mode", "gb" }, { "--in", "t.png" }, { "--palette", "p.palette" },
                    { "--kind", "palette" } } },
            { "find-palette", { { "--format", "snes" }, { "--colors", "1,2,3 4,5,6" } } },
            { "map",
                { { "--mode", "gb" }, { "--map-format", "nes" }, { "--map-offset", "0" },
                    { "--tiles-offset", "0" }, { "--width", "2" }, { "--height", "2" },
                    { "--attributes-offset", "0x3C0" }, { "--index-offset", "1" },
                    { "--out", "m.png" }, { "--palette", "p.palette" }, { "--kind", "palette" } } },
            { "compressed-find", { { "--kinds", "lz10,huff" }, { "--mode", "gba4" } } },
            { "decompress", { { "--offset", "0x10" }, { "--out", "a.bin" } } },
            { "compress", { { "--kind", "huff4" }, { "--out", "a.bin" } } },
        };
        std::vector<std::string> args = { command.Word };
        if (command.Operand != nullptr)
            args.push_back(
                std::string(command.Word) == "palette-import" ? "sets.palette" : "file.bin");
        for (const OptionRow& option : command.Options) {
            if (given.count(option.Name) == 0)
                continue;
            args.push_back(option.Name);
            // Throws std::out_of_range when the list above has no value for this option of the
            // command, so a new option that takes a value needs an entry there. A plain flag needs
            // none.
            if (option.Value != nullptr)
                args.push_back(values.at(command.Word).at(option.Name));
        }
        return args;
    }

    bool Parses(const std::vector<std::string>& args) const
    {
        // Any error counts as a refusal and its text is not looked at, so a line meant to be
        // refused should have only the fault under test.
        return ParseCommandLine(m_ws->ModeTable, args).Options.has_value();
    }

    static std::string Text(const std::vector<std::string>& args)
    {
        std::string text;
        for (const std::string& word : args)
            text += word + ' ';
        return text;
    }

    // The option and every option under it, however deep.
    static std::set<std::string> WithAllUnder(const CommandRow& command, const std::string& name)
    {
        std::set<std::string> names = { name };
        // Repeats until a pass adds nothing, so the order of the rows does not matter. With the
        // toy command below, --gamma brings in --eps, which brings in --zeta. It ends because an
        // insert succeeds only for a new name.
        for (bool grew = true; grew;) {
            grew = false;
            for (const OptionRow& option : command.Options)
                if (option.Under != nullptr && names.count(option.Under) != 0
                    && names.insert(option.Name).second)
                    grew = true;
        }
        return names;
    }

    static std::set<std::string> Without(
        std::set<std::string> names, const std::set<std::string>& gone)
    {
        for (const std::string& name : gone)
            names.erase(name);
        return names;
    }

    // Every option but the first of each OneOf group: the rest of a group
    // then has one alternative, with what it brings.
    static std::set<std::string> Full(const CommandRow& command)
    {
        std::set<std::string> names;
        for (const OptionRow& option : command.Options)
            names.insert(option.Name);
        // A group is a run of neighbouring OneOf rows, and this finds its first: the next row is
        // OneOf and the one before is not. For the toy command that is --gamma, which goes
        // together with --eps and --zeta and leaves --alpha, --beta and --delta. A single choice
        // remains only when the run has two rows.
        for (size_t i = 0; i < command.Options.size(); ++i)
            if (command.Options[i].Use == OptionUse::OneOf
                && (i + 1 < command.Options.size()
                    && command.Options[i + 1].Use == OptionUse::OneOf)
                && (i == 0 || command.Options[i - 1].Use != OptionUse::OneOf))
                names = Without(names, WithAllUnder(command, command.Options[i].Name));
        return names;
    }

    // Null for a name the command does not have. The test below uses the result unchecked, so a
    // row's Under has to name a row of the same command.
    static const OptionRow* Row(const CommandRow& command, const std::string& name)
    {
        for (const OptionRow& option : command.Options)
            if (name == option.Name)
                return &option;
        return nullptr;
    }

    // The first other option of the OneOf group of name.
    static std::string OtherChoice(const CommandRow& command, const std::string& name)
    {
        // Looks through all rows, not just the neighbours of name, and so presumes one group to a
        // command. For the toy command's --delta it gives --gamma.
        for (const OptionRow& option : command.Options)
            if (option.Use == OptionUse::OneOf && name != option.Name)
                return option.Name;
        ADD_FAILURE() << name << " has no other choice";
        return name;
    }
};

TEST_F(CliUsageTable, TheBracketsTellWhatTheParserAccepts)
{
    for (const CommandRow& command : CommandRows()) {
        const std::set<std::string> full = Full(command);
        // This line has to parse, or the refusals below would prove nothing.
        EXPECT_TRUE(Parses(Line(command, full))) << Text(Line(command, full));
        for (const OptionRow& option : command.Options) {
            // Full leaves out the first choice of a group and what is under it, so those get no
            // turn of their own here.
            if (full.count(option.Name) == 0)
                continue;
            // What is under the option goes with it. Otherwise a dependent option left without its
            // parent could get the line refused, and the check of an optional one would fail for
            // the wrong reason.
            const std::set<std::string> without = Without(full, WithAllUnder(command, option.Name));
            const auto args = Line(command, without);
            switch (option.Use) {
            case OptionUse::Required:
            case OptionUse::OneOf:
                EXPECT_FALSE(Parses(args)) << Text(args) << "lacks " << option.Name;
                break;
            case OptionUse::Optional:
                EXPECT_TRUE(Parses(args)) << Text(args) << "lacks " << option.Name;
                break;
            }
            if (option.Use == OptionUse::OneOf) {
                std::set<std::string> both = full;
                both.insert(OtherChoice(command, option.Name));
                EXPECT_FALSE(Parses(Line(command, both))) << Text(Line(command, both));
            }
            if (option.Under == nullptr)
                continue;
            // The option, but not the one it applies to; a choice is
            // replaced by another, so that the line lacks nothing else.
            std::set<std::string> alone = Without(full, WithAllUnder(command, option.Under));
            alone.insert(option.Name);
            if (Row(command, option.Under)->Use == OptionUse::OneOf)
                alone.insert(OtherChoice(command, option.Under));
            EXPECT_FALSE(Parses(Line(command, alone))) << Text(Line(command, alone)) << option.Name
                                                       << " is given without " << option.Under;
        }
    }
}

// An option whose value the usage shows as a choice ("snes|rgb15|nes") takes
// every word of it, in any letter case, and nothing else.
TEST_F(CliUsageTable, TheChoicesShownAreWhatTheParserTakes)
{
    std::set<std::string> choices;
    for (const CommandRow& command : CommandRows()) {
        for (const OptionRow& option : command.Options) {
            const std::string shown = option.Value == nullptr ? "" : option.Value;
            if (shown.find('|') == std::string::npos || shown.find(' ') != std::string::npos)
                continue;
            choices.insert(std::string(command.Word) + " " + option.Name);
            // Two lines: every option, and only what the command needs with the
            // option. Another option's own rules (one that applies to some of
            // the choices only) may refuse one of them, not both.
            std::set<std::string> needed = Full(command);
            // The option itself and the one directly above it are not removed in their own right.
            // Removing one further up may still take the option along, so it is put back after the
            // loop.
            for (const OptionRow& other : command.Options)
                if (other.Use == OptionUse::Optional && other.Name != option.Name
                    && (option.Under == nullptr || other.Name != std::string(option.Under)))
                    needed = Without(needed, WithAllUnder(command, other.Name));
            needed.insert(option.Name);
            std::vector<std::vector<std::string>> lines
                = { Line(command, Full(command)), Line(command, needed) };
            std::vector<std::string*> values;
            for (std::vector<std::string>& line : lines) {
                const auto at = std::find(line.begin(), line.end(), option.Name);
                // An option that Full leaves out, being the first choice of a group or under it,
                // would stop the test here.
                ASSERT_NE(at, line.end()) << option.Name;
                // The value is the word right after the name. The pointers go into the strings of
                // lines, so lines must not change its size from here on.
                values.push_back(&line[static_cast<size_t>(at - line.begin()) + 1]);
            }
            const auto parsesWith = [&](const std::string& word) {
                bool parses = false;
                for (size_t n = 0; n < lines.size(); ++n) {
                    *values[n] = word;
                    parses = Parses(lines[n]) || parses;
                }
                return parses;
            };
            // For "snes|rgb15|nes" the bars are at 4 and 10, so the words start at 0, 5 and 11.
            // For the last word bar is npos, which takes the rest of the string and then ends the
            // loop.
            for (size_t start = 0, bar = 0; bar != std::string::npos; start = bar + 1) {
                bar = shown.find('|', start);
                const std::string word = shown.substr(start, bar - start);
                std::string upper = word;
                std::transform(upper.begin(), upper.end(), upper.begin(),
                    [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
                EXPECT_TRUE(parsesWith(word)) << command.Word << " " << option.Name << " " << word;
                EXPECT_TRUE(parsesWith(upper))
                    << command.Word << " " << option.Name << " " << upper;
                // Both lines must refuse one letter too many, which catches a parser that compares
                // only the start of a word or stops reading a number at the first letter.
                EXPECT_FALSE(parsesWith(word + "x"))
                    << command.Word << " " << option.Name << " " << word << "x";
            }
        }
    }
    // Keeps the loop above from passing because it skipped everything: these options must be among
    // those tried.
    for (const char* expected : { "palette --format", "find-palette --format", "csource --size",
             "csource --shape", "csource --depth", "csource --palette-format", "csource --colors" })
        EXPECT_EQ(choices.count(expected), 1U) << expected;
}

TEST(CliUsageLayout, EveryLineFitsTheWidth)
{
    for (const std::string& line : Lines(UsageText()))
        EXPECT_LE(line.size(), kUsageWidth) << line;
}

// A command whose synopsis, written on one line, is 80 columns wide.
CommandRow ToyCommand()
{
    using enum OptionUse;
    // --eps and --zeta come after --delta in the rows but are printed inside the bracket of
    // --gamma: Under decides their place, not the order of the rows. --zeta under --eps gives a
    // second level of brackets to break and indent.
    return { CliCommand::Decode, "toy", "FILE",
        {
            { "--alpha", "A", Required },
            { "--beta", nullptr, Optional },
            { "--gamma", "G", OneOf },
            { "--delta", nullptr, OneOf },
            { "--eps", "E", Optional, "--gamma" },
            { "--zeta", nullptr, Optional, "--eps" },
        },
        "does a thing with many words here.", { { "--a-long-label", "a note.", true } } };
}

std::string Synopsis(const std::string& usage)
{
    // The + 1 keeps the newline of the last synopsis line but not that of the blank line. Without
    // a blank line npos + 1 wraps to 0 and the result is empty, so a comparison with it fails.
    return usage.substr(0, usage.find("\n\n") + 1);
}

TEST(CliUsageLayout, ASynopsisBreaksBetweenItsPiecesAndIndentsInsideBrackets)
{
    // The indent of 16 is two spaces, "mosak-cli", "toy" and the space after each. The round
    // bracket is 40 wide: it ends at column 80 on a single line and at 56 on its own line, too
    // much for a width of 40. Inside it, "[--eps E [--zeta]]" is 18 wide and ends at 35 when
    // indented by 17, which fits 40 but not 30.
    const struct {
        size_t Width;
        const char* Synopsis;
    } cases[] = {
        { 80,
            "usage:\n"
            "  mosak-cli toy FILE --alpha A [--beta] (--gamma G [--eps E [--zeta]] | --delta)\n" },
        // What does not fit the line goes whole to the next one when it fits
        // there, under the first word after the command's.
        { 79,
            "usage:\n"
            "  mosak-cli toy FILE --alpha A [--beta]\n"
            "                (--gamma G [--eps E [--zeta]] | --delta)\n" },
        // Else its parts start on a line of their own, those after the first
        // indented inside its bracket.
        { 40,
            "usage:\n"
            "  mosak-cli toy FILE --alpha A [--beta]\n"
            "                (--gamma G\n"
            "                 [--eps E [--zeta]]\n"
            "                 | --delta)\n" },
        { 30,
            "usage:\n"
            "  mosak-cli toy FILE --alpha A\n"
            "                [--beta]\n"
            "                (--gamma G\n"
            "                 [--eps E\n"
            "                  [--zeta]]\n"
            "                 | --delta)\n" },
    };
    const CommandRow toy = ToyCommand();
    for (const auto& c : cases)
        EXPECT_EQ(Synopsis(MakeUsage({ &toy, 1 }, {}, c.Width)), c.Synopsis) << c.Width;
}

TEST(CliUsageLayout, ParagraphsAreFilledBesideTheirLabels)
{
    const CommandRow toy = ToyCommand();
    const UsageNote closing[]
        = { { nullptr, "Ends with a text that starts in the margin.", true } };
    const std::string usage = MakeUsage({ &toy, 1 }, closing, 30);
    // Labels are padded to 10 characters and the text fills up to 30: "with" ends at 27 and "many"
    // would end at 32. "--a-long-label" is 14 long, so its text begins on the next line. The note
    // with a null label has the whole width.
    EXPECT_EQ(usage.substr(Synopsis(usage).size()),
        "\n"
        "toy       does a thing with\n"
        "          many words here.\n"
        "\n"
        "--a-long-label\n"
        "          a note.\n"
        "\n"
        "Ends with a text that starts\n"
        "in the margin.\n");
}

} // namespace
} // namespace mosak::cli
