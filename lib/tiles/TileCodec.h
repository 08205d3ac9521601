#pragma once

#include <cstdint>

namespace mosak {

struct Workspace;

// Decodes count tiles of the current mode, starting at the file offset address
// of the open file, into PixelBuffer from entry 0 upwards (64 entries per 8 x 8
// tile, width * height per Bitmap Mode cell). A count of 0 or less decodes
// nothing. The bytes of the whole span are read at once; past the end of the
// file each working-buffer position keeps the last byte read into it during
// the call (0 when none was), exactly as reading one byte at a time would.
void ReadTiles(Workspace& ws, int16_t handle, int32_t address, int16_t count);

// The same decoding, fetching every byte with its own 1-byte read through the
// file primitives. The reference the fast path must equal; benchmarks measure
// it as the baseline.
void ReadTilesByteByByte(Workspace& ws, int16_t handle, int32_t address, int16_t count);

// Encodes the 64 pixels of an editor slot in the current mode and writes the
// tile's bytes at address with one write. Nothing is written in Bitmap Mode.
// True when every byte of the tile was written (and in Bitmap Mode, where
// there is nothing to write); false when the write failed or was short.
bool WriteTile(Workspace& ws, int16_t handle, int32_t address, int slot);

// Bytes WriteTile writes for the current mode: the encoding alone, no file.
// Empty in Bitmap Mode.
struct EncodedTile {
    uint8_t Bytes[128] = {};
    int Count = 0;
};
EncodedTile EncodeTile(const Workspace& ws, const uint8_t pixels[64], int32_t address);

} // namespace mosak
