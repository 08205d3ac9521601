#pragma once

#include "cli/SheetPng.h"
#include "cli/TileSheet.h"
#include "cli/TileTransfer.h"
#include "lib/core/Color.h"
#include "lib/core/PaletteIndexer.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mosak::cli {

// Copies one decoded cell (CellWidth x CellHeight indices, row-major) into
// column `column` of a band of the sheet: one row of cells, Width() indices
// a pixel row, CellHeight pixel rows.
void PaintCell(uint8_t* band, const SheetLayout& layout, int64_t column, const uint8_t* cell);

// Writes a sheet as an indexed PNG of palette to path (WriteOutputFileFrom),
// a row of cells at a time: paintRow fills row `row` of cells into a band
// (layout.Width() indices a pixel row, CellHeight pixel rows, zeros before
// it is called). The PNG's text chunk gives tileCount (kTileCountKey). The
// reason for standard error when the file could not be made.
using BandPainter = std::function<void(int64_t row, uint8_t* band)>;
std::optional<std::string> WriteSheetPng(const std::string& path, const SheetLayout& layout,
    const std::array<Color, 256>& palette, int64_t tileCount, const BandPainter& paintRow);

// A decoded sheet remembers how many of its cells are tiles: the cells after
// them only fill the last row and must not be written back over the bytes
// that follow the decoded run. The count is a PNG text chunk of this name.
constexpr const char* kTileCountKey = "Tiles";
// The count a text gives: decimal digits, perhaps signed and between blanks,
// of a count of at least 1.
std::optional<int64_t> TileCountOfText(std::string_view text);

// A pixel whose colour the palette lacks.
struct ForeignPixel {
    int X = 0;
    int Y = 0;
    Color Rgb = 0;
};

// The pixel and its colour (#rrggbb), for standard error.
std::string ForeignPixelText(const ForeignPixel& pixel);

// The palette entry of each pixel of an image's rows, chosen by its colour
// (PaletteIndexer, alpha does not count): a paint program may reorder,
// shorten or drop a sheet's colour table, so the image's own indices cannot
// be trusted. A pixel keeps its own index when that entry of palette holds
// its colour, so a sheet decode wrote keeps its exact indices even where
// palette repeats a colour; any other pixel takes the first entry that holds
// its colour.
class SheetColors {
public:
    SheetColors(const PngRowReader& image, const std::array<Color, 256>& palette);

    static constexpr int kNotInPalette = -1;
    // Pixel x of a row as the reader gives it, and its colour.
    int IndexAt(const uint8_t* row, int x, Color& color) const;

private:
    bool m_indexed;
    PaletteIndexer m_indexer;
    std::array<Color, 256> m_entryColor {};
    std::array<int, 256> m_entryIndex {};
};

// Tiles cut from one band of eight pixel rows, first their number.
using BandVisitor = std::function<void(int64_t firstTile, std::span<const TilePixels> tiles)>;

struct CutOutcome {
    std::optional<ForeignPixel> Foreign; // the first in reading order
    std::optional<std::string> Problem; // the image could not be read
    bool Cut() const { return !Foreign && !Problem; }
};

// Reads the first count 8 x 8 tiles of an image just opened (at most as many
// as it holds), a band of eight pixel rows at a time, row by row, as indices
// of palette (SheetColors), and hands each band's tiles to visit. Stops at
// the band whose tiles hold a pixel of a colour palette lacks, and names the
// first such pixel in reading order (rows top to bottom); the bands before it
// were visited.
CutOutcome CutTiles(PngRowReader& image, const std::array<Color, 256>& palette, int64_t count,
    const BandVisitor& visit);

// Why CutTiles did not cut the image read from path, for standard error; no
// value when it did.
std::optional<std::string> CutRefusal(const CutOutcome& cut, const std::string& path);

// Opens the image at path that encode cuts into 8 x 8 tiles and gives the
// sheet of them; the reason, for standard error, when it cannot be encoded.
std::optional<std::string> OpenEncodeImage(
    const std::string& path, PngRowReader& image, SheetLayout& sheet);

// The tiles encode writes of an image that holds available of them: count
// when given, else as DefaultEncodeCount says with the count the image stores.
int64_t EncodeCountOf(const PngRowReader& image, std::optional<int64_t> count, int64_t available);

// Reads the tiles of the image at path that encode writes, in sheet order, a
// band at a time (CutTiles), and only as far as the tiles written; the reason,
// for standard error, when there are none to write.
std::optional<std::string> ReadEncodeTiles(const std::string& path, std::optional<int64_t> count,
    const std::array<Color, 256>& palette, const BandVisitor& visit);

// The one 8 x 8 tile of the image at path, its pixels read by colour; the
// reason, for standard error, when the image is not one such tile.
std::optional<std::string> ReadOneTile(
    const std::string& path, const std::array<Color, 256>& palette, TilePixels& tile);

} // namespace mosak::cli
