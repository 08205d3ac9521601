#pragma once

#include "lib/tiles/TileLayout.h"

#include <cstdint>

namespace mosak {

// Decodes cells firstCell to endCell - 1 of a call at address from bytes
// already in memory: span holds the file bytes from offset spanFirst on and
// must cover every byte of those cells. Cell n goes to pixels + n * CellPixels.
void DecodeCellsFromMemory(const CellFormat& format, const uint8_t* span, int64_t spanFirst,
    int64_t address, int firstCell, int endCell, uint8_t* pixels);

// The same from the 256-entry tables alone, never with vector instructions:
// the path of targets without them, and the reference the vector path is
// tested against.
void DecodeCellsFromMemoryByTables(const CellFormat& format, const uint8_t* span, int64_t spanFirst,
    int64_t address, int firstCell, int endCell, uint8_t* pixels);

} // namespace mosak
