#pragma once

// Which reader a palette file goes to, from a --kind word or its name; no Qt,
// so the option parser can be fuzzed without it.

#include "lib/palette/ColorSetFiles.h"

#include <optional>
#include <string>
#include <string_view>

namespace mosak::cli {

// A palette file and how it is read: as one kind of the colour-set window's
// load dialog, or, with no kind, as a ".pal" file whose first bytes decide
// (PalFileKind): the kind they name, else a Tile Layer palette.
struct PaletteSource {
    std::string Path;
    std::optional<ColorSetFileKind> Kind;
    bool operator==(const PaletteSource&) const = default;
};

// The --kind words, each naming one kind, savestates by their emulator.
std::optional<ColorSetFileKind> PaletteKindNamed(std::string_view name);

// The --kind words, separated by "|", for usage and error texts.
std::string PaletteKindNames();

// The --kind words for the usage's sentence: "palette, mop, ..., or the
// savestates nesticle, ...".
std::string PaletteKindSentence();

// The source a path and its --kind word (nothing when not given) make: the
// kind comes from the word, else from the load dialog's patterns that the
// name matches (ColorSetLoadKindsNamedBy): one kind, or, when several share
// the pattern (".pal"), the file's first bytes. The reason for standard error
// when neither tells the kind.
std::optional<std::string> ChoosePaletteSource(
    const std::string& path, const std::string* kindName, PaletteSource& source);

} // namespace mosak::cli
