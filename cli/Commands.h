#pragma once

#include "cli/CliOptions.h"

#include <ostream>

namespace mosak::cli {

// Exit statuses of mosak-cli.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1; // a file could not be read or written, or was refused
constexpr int kExitUsage = 2; // the command line is wrong
// A command that writes a file wrote it, but its report to standard output
// could not be written.
constexpr int kExitReportLost = 3;

int RunModes(const CliOptions& options, std::ostream& out);
int RunDecode(const CliOptions& options, std::ostream& out, std::ostream& err);
int RunEncode(const CliOptions& options, std::ostream& out, std::ostream& err);
// Without --fix, kExitFailure also means that a checksum is wrong.
int RunGbChecksum(const CliOptions& options, std::ostream& out, std::ostream& err);
int RunPalette(const CliOptions& options, std::ostream& out, std::ostream& err);
int RunPaletteImport(const CliOptions& options, std::ostream& out, std::ostream& err);
int RunCsource(const CliOptions& options, std::ostream& out, std::ostream& err);
// kExitFailure also means that nothing was found.
int RunFindTile(const CliOptions& options, std::ostream& out, std::ostream& err);
int RunFindPalette(const CliOptions& options, std::ostream& out, std::ostream& err);
int RunMap(const CliOptions& options, std::ostream& out, std::ostream& err);
// kExitFailure also means that no stream was found.
int RunCompressedFind(const CliOptions& options, std::ostream& out, std::ostream& err);
int RunDecompress(const CliOptions& options, std::ostream& out, std::ostream& err);
int RunCompress(const CliOptions& options, std::ostream& out, std::ostream& err);

} // namespace mosak::cli
