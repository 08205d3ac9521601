#include "cli/CliOptions.h"
#include "cli/CliRunner.h"
#include "lib/core/Workspace.h"
#include "lib/tiles/ModeTable.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace mosak::cli {
namespace {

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
    std::string* entry = nullptr;
    for (const std::string& line : Lines(usage)) {
        if (line.empty() && entry != nullptr)
            break;
        const std::string start = "  mosak-cli ";
        if (line.rfind(start, 0) == 0) {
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
    const std::set<std::string> expectedCommands = { "modes", "decode", "encode", "gb-checksum",
        "palette", "palette-import", "csource", "find-tile", "find-palette" };
    std::set<std::string> commands;
    for (const auto& [command, entry] : entries)
        commands.insert(command);
    EXPECT_EQ(commands, expectedCommands);
    // Every option the usage names anywhere is tried on every command.
    const std::set<std::string> allOptions = OptionsNamed(usage);
    for (const auto& [command, entry] : entries) {
        const std::set<std::string> named = OptionsNamed(entry);
        for (const std::string& option : allOptions)
            EXPECT_EQ(named.count(option) != 0, Accepts(command, option))
                << command << " " << option
                << (named.count(option) ? " is named but refused" : " is accepted but not named")
                << "\n"
                << entry;
    }
}

} // namespace
} // namespace mosak::cli
