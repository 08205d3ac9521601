#pragma once

#include "lib/core/Colour.h"
#include "lib/core/ReadResult.h"
#include "lib/palette/ColorSetFiles.h"
#include "lib/palette/ColorSetRecord.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mosak::cli {

// A palette file and how it is read: as one kind of the colour-set window's
// load dialog, or, with no kind, as a ".pal" file whose contents decide
// between RIFF, JASC and Tile Layer (ReadPalFile).
struct PaletteSource {
    std::string Path;
    std::optional<ColorSetFileKind> Kind;
    bool operator==(const PaletteSource&) const = default;
};

// The --kind words, each naming one kind, savestates by their emulator.
std::optional<ColorSetFileKind> PaletteKindNamed(std::string_view name);

// The --kind words, separated by "|", for usage and error texts.
std::string PaletteKindNames();

// The source a path and its --kind word (nothing when not given) make: the
// kind comes from the word, else from the extension in any letter case, as
// the load dialog's patterns name them (".sta" is VGBA's, any other ".st?"
// NESticle's). The reason for standard error when neither tells the kind.
std::optional<std::string> ChoosePaletteSource(
    const std::string& path, const std::string* kindName, PaletteSource& source);

// The sets reading the file adds to an empty colour-set list, in order, with
// the names that import gives them; or the message of its refusal.
ReadResult<std::vector<ColorSetRecord>> ReadPaletteSource(
    const PaletteSource& source, const std::array<Colour, 64>& nesPalette);

// The colours of the first set of the file, or the reason, for standard
// error, why there are none.
std::optional<std::string> ReadFirstSet(
    const PaletteSource& source, const std::array<Colour, 64>& nesPalette, SetColours& colours);

// A refusal's prompt for standard error: its line breaks (CR LF or CR alone,
// as the message box takes them) become the terminal's.
std::string RefusalText(const UserMessage& refusal);

// Writes the sets as the list's own file through a temporary file renamed over
// path; the reason when it could not.
std::optional<std::string> WriteColorSetFile(
    const std::string& path, std::span<const ColorSetRecord> sets);

} // namespace mosak::cli
