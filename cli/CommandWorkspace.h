#pragma once

#include <iosfwd>
#include <memory>

namespace mosak {
struct Workspace;
} // namespace mosak

namespace mosak::cli {

struct CliOptions;

// The workspace a tile command works in: the defaults, the colours of
// --palette and the mode of --mode (or --bitmap). None, with the reason on
// err, when the palette could not be read.
std::unique_ptr<Workspace> ModeWorkspace(const CliOptions& options, std::ostream& err);

// The same without a mode, for the commands with a tile format of the
// user's own.
std::unique_ptr<Workspace> PaletteWorkspace(const CliOptions& options, std::ostream& err);

} // namespace mosak::cli
