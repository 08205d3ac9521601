#pragma once

#include "cli/TileSheet.h"
#include "cli/TileTransfer.h"
#include "lib/core/Color.h"

#include <QImage>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mosak::cli {

// An 8-bit indexed image of the layout's size with the 256 palette colours as
// its colour table, every pixel index 0. A null image when it cannot be made.
QImage MakeSheetImage(const SheetLayout& layout, const std::array<Color, 256>& palette);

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

// A pixel whose colour the palette lacks.
struct ForeignPixel {
    int X = 0;
    int Y = 0;
    QRgb Rgb = 0; // red, green and blue; alpha is 0
};

// The pixel and its colour (#rrggbb), for standard error.
std::string ForeignPixelText(const ForeignPixel& pixel);

struct CutTilesResult {
    std::vector<TilePixels> Tiles;
    std::optional<ForeignPixel> Foreign; // when set, there are no tiles
};

// The first count 8 x 8 tiles of an image (at most as many as it holds), row
// by row, as indices of palette chosen by each pixel's colour (alpha does not
// count): a paint program may reorder, shorten or drop a sheet's colour table,
// so the image's own indices cannot be trusted. A pixel keeps its own index
// when that entry of palette holds its colour, so a sheet decode wrote keeps
// its exact indices even where palette repeats a colour; any other pixel takes
// the first entry that holds its colour. When a pixel of those tiles has a
// colour palette lacks, the first such pixel in reading order (rows top to
// bottom) is given instead.
CutTilesResult CutTiles(const QImage& image, const std::array<Color, 256>& palette, int64_t count);

} // namespace mosak::cli
