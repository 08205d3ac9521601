#pragma once

#include "lib/core/Color.h"

#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>

namespace mosak {

// Finds the entry of a 256-colour palette that holds a pixel's colour. A
// paint program may reorder, shorten or drop a picture's colour table, so the
// picture's own indices cannot be trusted, only its colours. A pixel keeps
// its own index when that entry holds its colour, so a picture the program
// wrote keeps its exact indices even where the palette repeats a colour; any
// other pixel takes the first entry that holds its colour. Colours compare by
// red, green and blue alone.
class PaletteIndexer {
public:
    // For a pixel that has no index of its own (a true-colour picture).
    static constexpr int kNoOwnIndex = -1;

    explicit PaletteIndexer(const std::array<Color, 256>& palette);

    // Nothing when no entry holds the colour.
    std::optional<uint8_t> IndexOf(Color color, int own = kNoOwnIndex) const;

private:
    std::array<Color, 256> m_palette {};
    std::unordered_map<Color, uint8_t> m_first;
};

} // namespace mosak
