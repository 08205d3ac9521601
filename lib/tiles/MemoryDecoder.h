#pragma once

#include "lib/tiles/TileLayout.h"

#include <cstdint>

namespace mosak {

// The instructions a decoding may use, each set including those before it:
// the 256-entry tables alone, SSE2 (part of every x86-64 processor), AVX2
// (most of them since 2013, checked when the program runs).
enum class Instructions : uint8_t { Tables, Sse2, Avx2 };

// The widest set this processor runs that the decoder has paths for.
Instructions AvailableInstructions();

// Decodes cells firstCell to endCell - 1 of a call at address from bytes
// already in memory: span holds the file bytes from offset spanFirst on and
// must cover every byte of those cells. Cell n goes to pixels + n * CellPixels.
void DecodeCellsFromMemory(const CellFormat& format, const uint8_t* span, int64_t spanFirst,
    int64_t address, int firstCell, int endCell, uint8_t* pixels);

// The same with no wider set than the one given (nor than the processor
// runs): every set decodes alike, and the tables are the reference the
// vector paths are tested against.
void DecodeCellsFromMemoryWith(Instructions instructions, const CellFormat& format,
    const uint8_t* span, int64_t spanFirst, int64_t address, int firstCell, int endCell,
    uint8_t* pixels);

} // namespace mosak
