#pragma once

#include "cli/CliOptions.h"
#include "lib/editor/SlotLayouts.h"

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace mosak {
struct Workspace;
class TileSource;
} // namespace mosak

namespace mosak::cli {

// The first count tiles of a layout's sequence from offset: where each is
// stored and where it lies on a sheet of columns tiles to a row.
struct LaidOutTile {
    int64_t Address = 0;
    int64_t Column = 0;
    int64_t Row = 0;
};
std::vector<LaidOutTile> LaidOutTiles(const LayoutRule& rule, int64_t offset, int64_t count,
    int step, int bitsPerPixel, int64_t columns);

// The tiles of the sequence, from the first, that lie inside a sheet of
// columns x rows tiles: those encode writes when no count says otherwise. None
// when a box of the rule is wider than the sheet.
int64_t LaidOutTilesInside(const LayoutRule& rule, int64_t columns, int64_t rows, int bitsPerPixel);

// decode --out --layout: --count tiles of the sequence, each at its place on a
// sheet --columns tiles wide (16 when not given, as the canvas).
int DecodeLaidOut(
    Workspace& ws, const TileSource& source, const CliOptions& options, std::ostream& err);

// encode --layout: the sheet's tiles at their places written where the
// sequence stores them; the sheet's width in tiles is the layout's.
int RunLaidOutEncode(const CliOptions& options, std::ostream& out, std::ostream& err);

} // namespace mosak::cli
