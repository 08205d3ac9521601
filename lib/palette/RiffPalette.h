#pragma once

#include "lib/core/Bytes.h"
#include "lib/core/ReadResult.h"
#include "lib/palette/ColorSetRecord.h"

#include <cstddef>

namespace mosak {

// The Microsoft RIFF palette of 256 entries: a fixed 24-byte header, 256
// entries of red, green, blue and a flags byte, and four zero bytes.
constexpr size_t kRiffPaletteSize = 1052;

// The refusals: a file of another size, and one whose header differs.
UserMessage RiffSizeMessage();
UserMessage RiffHeaderMessage();

// The 256 colours; the flags bytes and the four closing bytes are not looked at.
ReadResult<SetColors> ReadRiffPalette(ByteView bytes);

// The file for one set, every flags byte 0.
Bytes RiffPaletteBytes(const SetColors& colors);

} // namespace mosak
