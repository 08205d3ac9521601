#pragma once

#include "lib/core/Color.h"
#include "lib/core/ReadResult.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace mosak {

// A palette as an importer hands it over: the 256 colours and the name of the
// colour set it becomes. Entries the source does not fill are black.
struct NamedPalette {
    std::string Name;
    std::array<Color, 256> Colors {};
    bool operator==(const NamedPalette&) const = default;
};

// The colour-set list holds at most this many sets; the image imports and the
// ROM read add nothing to a full list.
constexpr int kSetListFull = 255;

// What one import command leaves for the colour-set window: the message to
// show first (when the file was refused), then the sets to append with
// AddColorSet in this order, then RefreshSetList when RefreshList is set.
struct PaletteImport {
    std::optional<UserMessage> Message;
    std::vector<NamedPalette> Sets;
    bool RefreshList = true;
};

} // namespace mosak
