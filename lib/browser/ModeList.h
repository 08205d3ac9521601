#pragma once

#include "lib/tiles/ModeTable.h"
#include "lib/tiles/TileFormat.h"

#include <string>
#include <vector>

namespace mosak {

struct Workspace;

// The Modes list: the fifteen built-in modes in their own order (list
// positions 0 to 14, as ModeListOrder gives them), then the tile formats of
// the user's own, sorted by name, from position kModeCount on.

// Why the list leaves a format out: its bytes per tile do not fit the mode
// record, or its browser cells are too large for the smallest browser (2 x 6
// cells) to fit its 256 x 256 surface; empty when it is listed.
std::string UnlistedReason(const TileFormat& format);

// The formats of a catalog the list shows, in the catalog's order.
std::vector<TileFormatFile> ListedTileFormats(const TileFormatCatalog& catalog);

// What the status line says of the definition files the list leaves out:
// the first refused or unlisted file with the reason (a refused one's line
// too), and how many more there are; empty when every file is listed.
std::string RefusedTileFormatsText(const TileFormatCatalog& catalog);

std::vector<std::string> ModeListNames(
    const Workspace& ws, const std::vector<TileFormatFile>& formats);

// The list position of what is current: a built-in mode's, or that of the
// format of the same name as the active one; -1 when the active format is not
// listed.
int CurrentModeListPosition(const Workspace& ws, const std::vector<TileFormatFile>& formats);

// Choosing the entry at position: a built-in mode as SelectMode does (the
// bitmap bars and depth list count only there), or a format as
// SelectTileFormat does. A position beyond the list chooses its last entry.
ModeSelection SelectModeListEntry(Workspace& ws, const std::vector<TileFormatFile>& formats,
    int position, int bitmapWidthBar, int bitmapHeightBar, int depthPosition);

} // namespace mosak
