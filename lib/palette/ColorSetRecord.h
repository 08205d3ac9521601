#pragma once

#include "lib/core/Color.h"

#include <array>
#include <string>

namespace mosak {

// Every palette file holds, or is widened to, the 256 entries of the working
// palette; entries a file does not give are black.
using SetColors = std::array<Color, 256>;

// One named colour set. Names are held as UTF-8, like every text of the
// program; the file formats turn them into 8-bit text and back.
struct ColorSetRecord {
    SetColors Colors {};
    std::string Name;
    bool operator==(const ColorSetRecord&) const = default;
};

// The list has 256 places but holds at most 255 sets: a count of sets must fit
// the one byte SetCount is.
constexpr int kColorSetPlaces = 256;
constexpr int kMaxSetCount = 255;

} // namespace mosak
