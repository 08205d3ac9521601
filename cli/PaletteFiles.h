#pragma once

#include "cli/PaletteKinds.h"
#include "lib/core/Color.h"
#include "lib/core/ReadResult.h"
#include "lib/palette/ColorSetFiles.h"
#include "lib/palette/ColorSetRecord.h"

#include <array>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mosak {
struct Workspace;
}

namespace mosak::cli {

// The sets reading the file adds to an empty colour-set list, in order, with
// the names that import gives them; or the message of its refusal.
ReadResult<std::vector<ColorSetRecord>> ReadPaletteSource(
    const PaletteSource& source, const std::array<Color, 64>& nesPalette);

// The colours of the first set of the file, or the reason, for standard
// error, why there are none.
std::optional<std::string> ReadFirstSet(
    const PaletteSource& source, const std::array<Color, 64>& nesPalette, SetColors& colors);

// Colours the sheet of a command through the first set of its --palette
// file, when one was given. False, with the reason on err, when the file gives
// none.
bool ColorSheetFrom(const std::optional<PaletteSource>& source, Workspace& ws, std::ostream& err);

// A refusal's prompt for standard error: its line breaks (CR LF or CR alone,
// as the message box takes them) become the terminal's.
std::string RefusalText(const UserMessage& refusal);

// Writes the sets as the list's own file through a temporary file renamed over
// path; the reason when it could not.
std::optional<std::string> WriteColorSetFile(
    const std::string& path, std::span<const ColorSetRecord> sets);

} // namespace mosak::cli
