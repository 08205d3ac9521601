#include "cli/CliRunner.h"

#include "cli/CliOptions.h"
#include "cli/CliUsage.h"
#include "cli/Commands.h"
#include "lib/core/Workspace.h"
#include "lib/tiles/ModeTable.h"

#include <memory>

namespace mosak::cli {

std::string UsageText()
{
    return MakeUsage(CommandRows(), ClosingNotes());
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
    case CliCommand::Map:
    case CliCommand::CompressedFind:
    case CliCommand::Decompress:
    case CliCommand::Compress:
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
    case CliCommand::Map:
        return RunMap(options, out, err);
    case CliCommand::CompressedFind:
        return RunCompressedFind(options, out, err);
    case CliCommand::Decompress:
        return RunDecompress(options, out, err);
    case CliCommand::Compress:
        return RunCompress(options, out, err);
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
