#pragma once

#include "lib/core/Bytes.h"
#include "lib/core/ReadResult.h"
#include "lib/editor/CanvasImage.h"

#include <optional>

namespace mosak {

// The canvas as an indexed PNG of 128 x 128 pixels, 8 bits per pixel, with
// all 256 palette colours; nothing only if the PNG library fails.
std::optional<Bytes> CanvasPngBytes(const CanvasImage& image);

// A picture of 1 to 128 pixels a side (one slot, the whole canvas) the same
// way: pixel (x, y) is pixels[y * width + x]. Nothing for a size out of range
// or a pixel count that does not match it.
std::optional<Bytes> IndexedPngBytes(
    ByteView pixels, int width, int height, const std::array<Color, 256>& palette);

// An indexed PNG of 128 x 128 pixels at any bit depth, interlaced or not:
// pixels and palette as in the file, colours its palette does not give black.
// Transparency and every other ancillary chunk are ignored. A file that is
// not a readable PNG, not 128 x 128 or not indexed is refused with a message.
ReadResult<CanvasImage> ReadCanvasPng(ByteView bytes);

// True when the bytes begin with the PNG signature.
bool LooksLikePng(ByteView bytes);

constexpr const char* kPngOnlyPrompt = "Only 128x128 pixel indexed Png files can be imported.";

} // namespace mosak
