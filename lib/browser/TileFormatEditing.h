#pragma once

#include "lib/browser/Surface.h"
#include "lib/core/ReadResult.h"
#include "lib/tiles/TileFormat.h"

#include <string>
#include <string_view>
#include <vector>

namespace mosak {

struct Workspace;

// The Tile format window: a definition's text, a preview of the browser's
// address decoded with it, and saving it among the user's formats.

// The text the window opens with: the file of the active format; for a
// built-in mode, the file of the listed format named after the mode (the
// shipped definition "<mode> (definition)", or a format of the mode's name
// alone); else a plain 1 bpp definition to start from.
std::string TileFormatTextToEdit(const Workspace& ws, const std::vector<TileFormatFile>& formats);

// The preview's cells are shown at twice their size.
constexpr int kPreviewZoom = 2;

// Paints the cells at BrowserAddress of the workspace's tile source, decoded
// with format, into surface at kPreviewZoom: as many whole cells across and
// down as it holds, through Palette, those past the end of the file in the
// non-copied colour (EmptyColor); the rest of the surface, and all of it
// with no file open, in EmptyColor too. The browser's cells stay as they are.
void PaintTileFormatPreview(const Workspace& ws, const TileFormat& format, Surface& surface);

// The line that says why a text is refused ("Line 7: ..."); empty when it
// loads.
std::string TileFormatProblemLine(std::string_view text);

// Saves text as the definition file of its name in the user's formats folder
// (made when missing, owner-only), replacing the file safely: the path
// written. Refused, and nothing written, when the text does not load (the
// definition's message), when there is no formats folder or it cannot be
// made, or when the file cannot be written (the message naming it).
ReadResult<std::string> SaveTileFormatText(std::string_view text);

} // namespace mosak
