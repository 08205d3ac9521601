#include "lib/navigation/ChecksumRepair.h"

#include "lib/core/FileAccess.h"
#include "lib/core/Workspace.h"
#include "lib/core/WriteAheadLog.h"
#include "lib/shell/Prompter.h"
#include "lib/shell/WriteGate.h"

#include <array>

namespace mosak {
namespace {

constexpr const char* kWriteFailed = "Could not write checksum to file.";
constexpr const char* kWriteFailedTitle = "Error while saving";
constexpr const char* kNotRepairedTitle = "Checksum not repaired";
constexpr const char* kNoFileText = "No file is open. No checksum was written.";

bool WriteChecked(
    Workspace& ws, Prompter& prompter, int64_t offset, ByteView bytes, ChecksumRepairResult& result)
{
    std::optional<RomWrite> write = WriteRomBytes(ws.RomHandle, offset, bytes, &ws.WriteFault);
    if (!write) {
        prompter.ShowMessage(kWriteFailed, kMbExclamation, kWriteFailedTitle);
        return false;
    }
    result.Writes.push_back(std::move(*write));
    return true;
}

void ReportUnreadable(Prompter& prompter)
{
    prompter.ShowMessage("Could not read the file to calculate its checksum.", kMbExclamation,
        "Error while reading");
}

// The global checksum the file's bytes gave before the repair, once known,
// and the one they give after a repair that wrote what it planned.
struct Planned {
    std::optional<uint16_t> Before;
    std::optional<uint16_t> Global;
};

// Writes what is wrong; false when the repair stopped.
bool Repair(Workspace& ws, Prompter& prompter, Progress& work,
    const ChecksumProgressCallback& progress, RepairBackup backup, std::optional<uint16_t> knownSum,
    ChecksumRepairResult& result, Planned& planned)
{
    if (ws.RomSize < kGameboyHeaderEnd) {
        prompter.ShowMessage("The file is shorter than a Game Boy cartridge header (336 "
                             "bytes). No checksum was written.",
            kMbExclamation, kNotRepairedTitle);
        return false;
    }
    std::array<uint8_t, kGameboyHeaderEnd - kTitleOffset> header {};
    if (ReadAt(ws.RomHandle, kTitleOffset, header.data(), static_cast<int32_t>(header.size()))
        != static_cast<int32_t>(header.size())) {
        ReportUnreadable(prompter);
        return false;
    }
    const size_t headerByte = static_cast<size_t>(kHeaderChecksumOffset - kTitleOffset);
    const uint8_t headerChecksum = HeaderChecksum(ByteView(header.data(), headerByte));
    const bool headerRight = header[headerByte] == headerChecksum;
    if (!LooksLikeGameboyRom(ws.RomFileName, headerRight)
        && prompter.ShowMessage(
               "This file does not look like a Game Boy ROM. Write the checksums anyway?",
               kMbQuestion | kMbYesNo, "Repair checksum")
            != kAnswerYes)
        return false;
    if (backup == RepairBackup::AsSet && !BackUpBeforeFirstWrite(ws, prompter))
        return false;

    // Both checksums are known before either is written: the global one is
    // summed over the file as it is and moved by the change of the header
    // byte, which it counts. Journaled together, a repair killed between the
    // two writes can be finished or put back.
    std::optional<uint16_t>& sum = planned.Before;
    sum = knownSum;
    if (!sum) {
        if (progress)
            progress({ 0, -1, kCalculatingText });
        const FileChecksum summed = GlobalChecksumOfFile(ws.RomHandle, ws.RomSize, work, progress);
        if (summed.Stopped) {
            result.Stopped = true;
            return false;
        }
        if (!summed.Sum) {
            ReportUnreadable(prompter);
            return false;
        }
        sum = summed.Sum;
    }
    const auto global = static_cast<uint16_t>(*sum + headerChecksum - header[headerByte]);
    const std::array<uint8_t, 2> stored { static_cast<uint8_t>(global >> 8),
        static_cast<uint8_t>(global & 0xFF) };
    std::vector<PlannedWrite> writes;
    if (!headerRight)
        writes.push_back({ kHeaderChecksumOffset, { headerChecksum } });
    writes.push_back({ kGlobalChecksumOffset, Bytes(stored.begin(), stored.end()) });
    WriteAheadLog log(ws.RomHandle);
    if (!log.Plan(writes)) {
        prompter.Show(JournalFailedMessage(ws.RomFileName, log.Problem()));
        return false;
    }
    for (const PlannedWrite& write : writes)
        if (!WriteChecked(ws, prompter, write.Offset, write.New, result))
            return false;
    planned.Global = global;
    return true;
}

} // namespace

ChecksumRepairResult RepairChecksums(Workspace& ws, Prompter& prompter,
    const ChecksumProgressCallback& progress, RepairBackup backup)
{
    NoProgress unwatched;
    return RepairChecksums(ws, prompter, unwatched, progress, backup);
}

ChecksumRepairResult RepairChecksums(Workspace& ws, Prompter& prompter, Progress& work,
    const ChecksumProgressCallback& progress, RepairBackup backup, std::optional<uint16_t> knownSum)
{
    ChecksumRepairResult result;
    Planned planned;
    if (ws.RomOpen != VbFalse)
        result.Repaired = Repair(ws, prompter, work, progress, backup, knownSum, result, planned);
    else
        prompter.ShowMessage(kNoFileText, kMbExclamation, kNotRepairedTitle);
    // After a repair the bytes give the checksum it wrote; a repair that
    // wrote nothing leaves the sum it made, or none when it was stopped. Only
    // a repair that failed on its way, or never summed, sums again.
    if (result.Repaired)
        result.Report = ReportWithSum(ws, planned.Global);
    else if (result.Writes.empty() && (planned.Before || result.Stopped))
        result.Report = ReportWithSum(ws, planned.Before);
    else
        result.Report = DoReport(ws);
    return result;
}

} // namespace mosak
