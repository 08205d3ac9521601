/*
 * Prints a Game Boy ROM's title and checksums, and with the fix option repairs them. RunGbChecksum
 * opens the file, fills a Workspace with its handle and size, and prints the report DoReport
 * makes. Without the fix, the exit code then says whether both checksums are right. With it, Fix
 * runs the repair with a CliPrompter in the user's place, and the exit code says whether the
 * repair was made and the file closed.
 */
#include "cli/Commands.h"

#include "cli/SafeFiles.h"
#include "lib/core/Workspace.h"
#include "lib/core/WriteAheadLog.h"
#include "lib/navigation/ChecksumRepair.h"
#include "lib/navigation/FileReport.h"
#include "lib/shell/Prompter.h"

#include <cstdio>
#include <limits>
#include <memory>
#include <string>

namespace mosak::cli {
namespace {

// Stands in for the user the repair would ask. The one question it asks,
// whether to write into a file that does not look like a Game Boy ROM, is
// answered by --force; a script cannot be asked. Its messages go to
// standard error on one line each.
class CliPrompter : public Prompter {
public:
    CliPrompter(bool force, std::ostream& err)
        : m_force(force)
        , m_err(err)
    {
    }

    int ShowMessage(const std::string& prompt, int flags, const std::string&) override
    {
        // Any yes/no prompt is taken for the one question, and a refusal is remembered so that Fix
        // can point to --force. The whole constant is compared, as it may have more than one bit.
        if ((flags & kMbYesNo) == kMbYesNo) {
            m_declined = !m_force;
            return m_force ? kAnswerYes : kAnswerNo;
        }
        std::string line = prompt;
        // Each line break character becomes its own space, so a carriage return with a line feed
        // leaves two.
        for (char& c : line)
            if (c == '\r' || c == '\n')
                c = ' ';
        m_err << "mosak-cli: " << line << '\n';
        return kAnswerOk;
    }
    // Nobody is there to choose, so the dialogs give empty answers and no document is opened.
    FileDialogResult OpenFileDialog(const FileDialogRequest&) override { return {}; }
    FileDialogResult SaveFileDialog(const FileDialogRequest&) override { return {}; }
    std::optional<Color> ChooseColor(Color) override { return std::nullopt; }
    bool OpenDocument(const std::string&) override { return false; }

    bool Declined() const { return m_declined; }

private:
    bool m_force;
    std::ostream& m_err;
    bool m_declined = false;
};

std::string PairText(const ChecksumPair& pair)
{
    // A sum that could not be computed shows as none, and ComputedText is then left unused.
    std::string text = "stored " + pair.StoredText + ", computed "
        + (pair.Computed ? pair.ComputedText : std::string("none"));
    if (pair.Differs)
        text += " (wrong)";
    return text;
}

void PrintReport(const FileReport& report, std::ostream& out)
{
    out << "title: " << report.RomName << '\n';
    out << "header checksum: "
        << (report.HeaderChecksum ? PairText(*report.HeaderChecksum) : std::string("none")) << '\n';
    out << "global checksum: " << PairText(report.GlobalChecksum) << '\n';
}

bool BothRight(const FileReport& report)
{
    // A checksum that is absent or could not be computed counts as not right, so a file too short
    // for a header fails.
    return report.HeaderChecksum && !report.HeaderChecksum->Differs
        && report.GlobalChecksum.Computed && !report.GlobalChecksum.Differs;
}

// digits is the least width, not a limit: 5 in 2 digits gives 05, and 0x14E in 2 digits still
// gives 14E.
std::string Hex(int64_t value, int digits)
{
    char text[24];
    std::snprintf(text, sizeof text, "%0*llX", digits, static_cast<unsigned long long>(value));
    return text;
}

std::string BytesText(const std::vector<uint8_t>& bytes)
{
    std::string text;
    for (uint8_t byte : bytes)
        text += (text.empty() ? "" : " ") + Hex(byte, 2);
    return text;
}

// The old bytes are shown too, so the change can be undone by hand: wrote 3C at 0x14D (it held
// 00).
void PrintWrites(const std::vector<RomWrite>& writes, std::ostream& out)
{
    for (const RomWrite& write : writes)
        out << "wrote " << BytesText(write.New) << " at 0x" << Hex(write.Offset, 3) << " (it held "
            << BytesText(write.Old) << ")\n";
}

// The repair as the window runs it, with the file already open for writing.
// The report just printed summed the file: the repair takes its sum rather
// than reading the whole file again.
int Fix(Workspace& ws, FileHandle& rom, const FileReport& report, const CliOptions& options,
    std::ostream& out, std::ostream& err)
{
    CliPrompter prompter(options.Force, err);
    NoProgress unwatched;
    const std::optional<uint32_t>& summed = report.GlobalChecksum.Computed;
    // Only the sum's low 16 bits are passed, so 0x12345 goes as 0x2345; without a computed sum the
    // repair gets none.
    const ChecksumRepairResult result
        = RepairChecksums(ws, prompter, unwatched, {}, RepairBackup::NoBackup,
            summed ? std::optional<uint16_t>(static_cast<uint16_t>(*summed)) : std::nullopt);
    // Printed whatever the outcome, since a repair that did not finish may still have made some
    // writes.
    PrintWrites(result.Writes, out);
    const bool closed = rom.Close();
    if (prompter.Declined())
        err << "mosak-cli: " << options.RomPath
            << " does not look like a Game Boy ROM (its extension is not gb, gbc, cgb or sgb, "
               "and its header checksum is wrong); --force writes the checksums anyway\n";
    if (!result.Repaired) {
        err << "mosak-cli: the checksums were not repaired"
            << (result.Writes.empty() ? "; nothing was written" : "") << '\n';
        return kExitFailure;
    }
    if (!closed) {
        err << "mosak-cli: closing " << options.RomPath
            << " failed: the checksums may not have reached the disk\n";
        return kExitFailure;
    }
    return kExitOk;
}

} // namespace

int RunGbChecksum(const CliOptions& options, std::ostream& out, std::ostream& err)
{
    FileHandle rom;
    // A plain check opens the file for reading only, so it does not need permission to write.
    const FileUse use = options.Fix ? FileUse::ReadWrite : FileUse::Read;
    if (const auto refusal = OpenRegularFile(options.RomPath, use, rom)) {
        err << "mosak-cli: " << *refusal << (options.Fix ? ": nothing was written" : "") << '\n';
        return kExitFailure;
    }
    const int64_t size = rom.Size();
    if (size < 0 || size > std::numeric_limits<int32_t>::max()) {
        err << "mosak-cli: " << options.RomPath
            << (size < 0 ? ": could not tell its length\n" : " is 2 GiB or larger\n");
        return kExitFailure;
    }
    const auto ws = std::make_unique<Workspace>();
    ws->RomHandle = rom.Handle();
    ws->RomFileName = options.RomPath;
    ws->RomSize = static_cast<int32_t>(size);
    ws->RomOpen = VbTrue;
    const FileReport report = DoReport(*ws);
    PrintReport(report, out);
    if (options.Fix) {
        // Asked only when the file is about to be written; a plain check goes on without it.
        if (const auto refusal = InterruptedRefusal(rom.Handle())) {
            err << "mosak-cli: " << *refusal << ": nothing was written\n";
            return kExitFailure;
        }
        return Fix(*ws, rom, report, options, out, err);
    }
    // Says why the report lacks a value; when the header is missing, the global checksum is not
    // mentioned as well.
    if (!report.HeaderChecksum)
        err << "mosak-cli: " << options.RomPath
            << " is shorter than a Game Boy cartridge header (336 bytes)\n";
    else if (!report.GlobalChecksum.Computed)
        err << "mosak-cli: could not read " << options.RomPath << '\n';
    return BothRight(report) ? kExitOk : kExitFailure;
}

} // namespace mosak::cli
