#pragma once

#include "lib/core/WriteAheadLog.h"

#include <array>
#include <cstdint>

namespace mosak {

struct Workspace;
class TileSource;

// Decodes count tiles of the current mode, starting at the offset address of
// the source, into PixelBuffer from entry 0 upwards (64 entries per 8 x 8
// tile, width * height per Bitmap Mode cell). A count of 0 or less decodes
// nothing; tiles that would pass the end of PixelBuffer are not decoded. The
// bytes of the whole span are read with one ReadAt of the source; past the end
// of the source each working-buffer position keeps the last byte read into it
// during the call (0 when none was), exactly as reading one byte at a time
// would. A format of the user's own decodes its browser cells instead
// (ReadFormatTiles): a cell the source ends inside is marked in CellComplete.
void ReadTiles(Workspace& ws, const TileSource& source, int32_t address, int16_t count);

// ReadTiles from the open file behind handle (an OpenFileSource); the handle's
// position is left as it was.
void ReadTiles(Workspace& ws, int16_t handle, int32_t address, int16_t count);

// The same decoding, fetching every byte with its own 1-byte read through the
// file primitives (seeking where the reading order skips bytes). The reference
// the fast path must equal; benchmarks measure it as the baseline. A read past
// the end of the file still consumes its byte's place in the reading order.
// A format of the user's own has no such reading order and decodes as
// ReadTiles does.
void ReadTilesByteByByte(Workspace& ws, int16_t handle, int32_t address, int16_t count);

// At most one byte for each bit of 64 pixels of 8 bits: a tile format of the
// user's own may spread a tile's bits that far.
constexpr int kMaxEncodedTileBytes = 512;

// The bytes of one tile as the current mode encodes them, each with its file
// offset, in ascending offset order. Contiguous for every built-in mode but
// the PC Engine sprite, whose cell owns 32 separate bytes of its 128-byte
// sprite; a format of the user's own may leave gaps anywhere.
struct EncodedTile {
    std::array<uint8_t, kMaxEncodedTileBytes> Bytes {};
    std::array<int64_t, kMaxEncodedTileBytes> Offsets {};
    int Count = 0; // 0 in Bitmap Mode: its tiles are not written
};

// Whether tiles of the current mode are written: not in Bitmap Mode, nor in
// a format of the user's own whose browser cells are not 8 x 8 tiles.
bool TilesAreWritten(const Workspace& ws);

// Encodes 64 pixels (row-major) for the tile at address in the current mode,
// pixel values beyond the mode's depth reduced as the mode does. A format of
// the user's own changes only the bits its cell covers: the other bits of
// the bytes it touches are those the workspace's tile source holds.
EncodedTile EncodeTile(const Workspace& ws, const std::array<uint8_t, 64>& pixels, int32_t address);

// The writes WriteTile makes for these pixels at address: one per contiguous
// run of the tile's bytes, in order, appended to writes. A step that knows
// its tiles up front journals them all before its first write. A format of
// the user's own puts its bits into the bytes the workspace's tile source
// holds, as the writes already in writes will leave them.
void AddTileWrites(const Workspace& ws, const std::array<uint8_t, 64>& pixels, int32_t address,
    std::vector<PlannedWrite>& writes);

// Encodes the 64 pixels of an editor slot in the current mode and writes the
// tile's bytes at address of the source: one write per contiguous run (one for
// the whole tile in every mode but the PC Engine sprite). Bytes outside the
// tile are never touched. Nothing is written in Bitmap Mode. True when every
// byte of the tile was written (and in Bitmap Mode, where there is nothing to
// write); false when a write failed or was short, or the slot does not exist.
bool WriteTile(Workspace& ws, TileSource& source, int32_t address, int slot);

// WriteTile into the open file behind handle (an OpenFileSource), with
// positioned writes through WriteRomBytes.
bool WriteTile(Workspace& ws, int16_t handle, int32_t address, int slot);

} // namespace mosak
