#pragma once

#include "lib/core/Bytes.h"
#include "lib/palette/ColorSetFiles.h"

#include <cstddef>
#include <optional>
#include <string>

namespace mosak {

// The first bytes that can name a kind: enough for the longest mark.
constexpr size_t kKindMarkLength = 32;

// The kind of file the colour-set window reads that the first bytes name, for
// the kinds whose files begin with a mark of their own: the list's own file,
// the old one, RIFF, JASC and GIMP palettes, GIF and PNG images and No$gmb
// savestates. Nothing for a file that begins with no such mark (the Tile
// Layer palette, the Adobe table and most savestates have none).
std::optional<ColorSetFileKind> KindNamedByFirstBytes(ByteView bytes);

// The first kKindMarkLength bytes of the file, fewer when it is shorter;
// none when it cannot be opened or is not a regular file.
Bytes FirstBytesOf(const std::string& path);

} // namespace mosak
