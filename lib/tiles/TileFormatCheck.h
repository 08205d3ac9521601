#pragma once

#include "lib/tiles/TileFormat.h"

#include <optional>
#include <vector>

namespace mosak {

// The bounds of a definition: a cell's side, and its bytes.
constexpr int kMaxTileFormatSide = 64;
constexpr int kMaxTileFormatBytes = 65536;

// The lines the keys of a definition stood on, 0 where a key was not given
// (or the definition was built in code), so that a problem found only when
// the whole definition is known still names a line.
struct GroupLines {
    int Planes = 0;
    int X = 0;
    int Y = 0;
};

struct TileFormatLines {
    int Name = 0;
    int Cell = 0;
    int Bpp = 0;
    int Bytes = 0;
    int Subcells = 0;
    int Order = 0;
    std::vector<GroupLines> Groups;
};

// Every rule of a definition, the first that fails: the name, list lengths,
// plane count, subcells, order, and that every bit lies inside the cell's
// bytes and no bit is used twice.
std::optional<TileFormatProblem> CheckTileFormat(
    const TileFormatDefinition& definition, const TileFormatLines& lines);

} // namespace mosak
