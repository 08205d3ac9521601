#pragma once

#include "lib/core/Redraws.h"
#include "lib/core/RomWrite.h"
#include "lib/navigation/FileReport.h"
#include "lib/navigation/GameboyChecksum.h"

#include <optional>
#include <vector>

namespace mosak {

struct Workspace;
class Progress;
class Prompter;

struct ChecksumRepairResult {
    bool Repaired = false; // both checksums were written and the writes checked
    bool Stopped = false; // the user stopped the sum: nothing was written
    std::vector<RomWrite> Writes; // what reached the file, in order, for undo
    FileReport Report; // DoReport afterwards: the window shows it all again
    // The browser shows the header's bytes as they now are.
    Redraws Redraw() const { return Writes.empty() ? Redraws() : Redraws::BrowserReload; }
};

// fbnDoChecksum Click. With no file open the user is told so and nothing
// happens. A file shorter than the whole header (336 bytes) is refused with a
// message and nothing is written. A file that does not look
// like a Game Boy ROM (LooksLikeGameboyRom) is written only after a Yes.
// Then the header checksum at 0x14D is written when it is wrong, since the
// console refuses a cartridge whose header checksum is wrong, and the global
// checksum of the file with that byte corrected (it counts the byte) is
// written at 334, high byte first. Both are computed before either is
// written, and journaled together (WriteAheadLog). Progress goes to the callback:
// kCalculatingText first, then the 1 % steps of ChecksumProgress; the window
// repaints lblDoChecksum with each. Every write goes through WriteRomBytes
// and is checked; a failed write or read is reported and ends the repair,
// which then does not count as done. The save warning of ConfirmWrite is not
// asked: the button names what it writes. The backup is taken as before any
// write (BackUpBeforeFirstWrite), after the question and before the progress
// starts; when it fails nothing is written. A read-only file gets no backup
// and fails at the first write.
//
// The command line passes NoBackup: it changes only the file its caller
// names on the command line, and batch work keeps its own copies.
enum class RepairBackup { AsSet, NoBackup };
ChecksumRepairResult RepairChecksums(Workspace& ws, Prompter& prompter,
    const ChecksumProgressCallback& progress = {}, RepairBackup backup = RepairBackup::AsSet);

// The repair with its sum watched by work: when work asks to stop, the
// repair ends at once with nothing written, and its report has no computed
// global checksum. The file is read once: the sum gives both checksums to
// write and the report afterwards. A caller that summed the file just before
// (DoReport) passes knownSum, the global checksum its bytes gave, and the
// repair reads only the header.
ChecksumRepairResult RepairChecksums(Workspace& ws, Prompter& prompter, Progress& work,
    const ChecksumProgressCallback& progress, RepairBackup backup,
    std::optional<uint16_t> knownSum = {});

} // namespace mosak
