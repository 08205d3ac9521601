#pragma once

#include "lib/core/Bytes.h"
#include "lib/core/ReadResult.h"
#include "lib/editor/CanvasImage.h"

#include <array>
#include <cstdint>

namespace mosak {

// The canvas as an uncompressed 8-bit Windows BMP of 128 x 128 pixels and 256
// colours, 17,462 bytes: 54 header bytes, 256 colour table entries (blue,
// green, red, 0), then 128 rows of 128 indices, bottom row first, unpadded.
constexpr size_t kBmpFileSize = 17462;
constexpr size_t kBmpColorTableOffset = 54;
constexpr size_t kBmpPixelOffset = 1078;

// The 54 header bytes we write, in the two pieces import tells apart: Start
// (offsets 0 to 31) is what a file must match byte for byte, Rest (32 to 53)
// is never looked at.
struct BmpHeader {
    std::array<uint8_t, 32> Start {};
    std::array<uint8_t, 22> Rest {};
};
BmpHeader BuildBmpHeader();

// The file's bytes.
Bytes BmpBytes(const CanvasImage& image);

// A file whose length is 17,462 and whose first 32 bytes match the header
// reads as written: 256 colours from offset 54, pixels from 1,078, whatever
// offsets 32 to 53 say. Every other uncompressed 128 x 128 image of 1, 4 or 8
// bits per pixel with an information header of 40, 108 or 124 bytes reads
// too, rows bottom-up or top-down; colours its table does not give are black.
// Anything else is refused with the size message when its length is not
// 17,462 bytes and with the header message when it is.
ReadResult<CanvasImage> ReadBmp(ByteView bytes);

constexpr const char* kBmpOnlyPrompt = "Only 128x128 pixel 256 colors Bmp files can be imported.";
UserMessage BmpSizeRefusal();
UserMessage BmpHeaderRefusal();

} // namespace mosak
