#pragma once

#include "lib/core/Bytes.h"
#include "lib/core/ReadResult.h"
#include "lib/palette/ColorSetRecord.h"

#include <cstddef>

namespace mosak {

// The Adobe colour table (".act"): 256 entries of red, green and blue; newer
// files add two big-endian 16-bit numbers, the count of colours in use and
// the transparent entry.
constexpr size_t kAdobeColorTableSize = 768;
constexpr size_t kAdobeColorTableWithCountSize = 772;

// The refusal of a file of any other size.
UserMessage AdobeColorTableSizeMessage();

// The 256 colours. With a count of 1 to 255 the entries from the count on are
// black; any other count means all 256. The transparent entry is not kept.
ReadResult<SetColors> ReadAdobeColorTable(ByteView bytes);

// The plain 768-byte table, which every program reads.
Bytes AdobeColorTableBytes(const SetColors& colors);

} // namespace mosak
