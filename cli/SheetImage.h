#pragma once

#include "cli/TileSheet.h"
#include "cli/TileTransfer.h"
#include "lib/core/Colour.h"

#include <QImage>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace mosak::cli {

// An 8-bit indexed image of the layout's size with the 256 palette colours as
// its colour table, every pixel index 0. A null image when it cannot be made.
QImage MakeSheetImage(const SheetLayout& layout, const std::array<Colour, 256>& palette);

// Copies decoded cells (each CellWidth x CellHeight indices, row-major) into
// their places in the sheet.
void PaintCells(
    QImage& sheet, const SheetLayout& layout, int64_t firstCell, int cells, const uint8_t* pixels);

// A decoded sheet remembers how many of its cells are tiles: the cells after
// them only fill the last row and must not be written back over the bytes
// that follow the decoded run.
void StoreTileCount(QImage& sheet, int64_t count);
std::optional<int64_t> StoredTileCount(const QImage& image);

// Images whose pixels are palette indices.
bool IsIndexed(const QImage& image);

// The first count 8 x 8 tiles of an indexed image, row by row.
std::vector<TilePixels> CutTiles(const QImage& image, int64_t count);

} // namespace mosak::cli
