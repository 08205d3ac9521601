/*
 * Moves pictures between PNG files and cells of palette indices, holding one band of pixel rows in
 * memory at a time. For reading, the image is opened and measured, the number of tiles settled,
 * and CutTiles then turns each band into tiles that it hands to a visitor. For writing,
 * WriteSheetPng asks a painter for one row of cells after another and streams the PNG into the
 * output file. The tile count it stores there is what EncodeCountOf falls back on when no count is
 * given.
 */
#include "cli/SheetImage.h"

#include "cli/SafeFiles.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <new>

namespace mosak::cli {

// The cell's pixels are packed without gaps, while a step down in the band is the whole sheet's
// width. With a sheet 32 pixels wide and 8 x 8 cells, pixel row 3 of column 2 starts at 16 + 3 *
// 32 = 112.
void PaintCell(uint8_t* band, const SheetLayout& layout, int64_t column, const uint8_t* cell)
{
    const int64_t width = layout.Width();
    uint8_t* at = band + column * layout.CellWidth;
    for (int y = 0; y < layout.CellHeight; ++y)
        std::copy_n(cell + y * layout.CellWidth, layout.CellWidth, at + y * width);
}

// Blanks at the ends and one plus sign are removed by hand because from_chars accepts neither. "
// +12 " gives 12, while "12x", "0", an empty text and a number too large for 64 bits give nothing.
std::optional<int64_t> TileCountOfText(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    if (text.starts_with('+'))
        text.remove_prefix(1);
    int64_t count = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || count < 1)
        return std::nullopt;
    return count;
}

std::string ForeignPixelText(const ForeignPixel& pixel)
{
    char color[8];
    std::snprintf(color, sizeof color, "#%02x%02x%02x", RedOf(pixel.Rgb), GreenOf(pixel.Rgb),
        BlueOf(pixel.Rgb));
    return "pixel (" + std::to_string(pixel.X) + ", " + std::to_string(pixel.Y)
        + ") has the colour " + color + ", which is not in the palette";
}

SheetColors::SheetColors(const PngRowReader& image, const std::array<Color, 256>& palette)
    : m_indexed(image.Indexed())
    , m_indexer(palette)
{
    if (!m_indexed)
        return;
    // An indexed image has its palette entries matched once, so that pixels need only table
    // lookups later. An entry that is not in the palette is just marked: it refuses the image when
    // a pixel that is cut uses it.
    for (int entry = 0; entry < 256; ++entry) {
        const auto i = static_cast<size_t>(entry);
        m_entryColor[i] = image.EntryColors()[i];
        const auto index = m_indexer.IndexOf(m_entryColor[i], entry);
        m_entryIndex[i] = index ? *index : kNotInPalette;
    }
}

int SheetColors::IndexAt(const uint8_t* row, int x, Color& color) const
{
    if (m_indexed) {
        color = m_entryColor[row[x]];
        return m_entryIndex[row[x]];
    }
    const uint8_t* rgb = row + 3 * static_cast<size_t>(x);
    color = MakeColor(rgb[0], rgb[1], rgb[2]);
    const auto index = m_indexer.IndexOf(color);
    return index ? *index : kNotInPalette;
}

// Stops at the first foreign pixel or read error, by which time earlier bands have already gone to
// visit, so a caller must be ready to drop what it received. The tiles vector is refilled for each
// band, so the span is good only during the call.
CutOutcome CutTiles(PngRowReader& image, const std::array<Color, 256>& palette, int64_t count,
    const BandVisitor& visit)
{
    const SheetColors colors(image, palette);
    const SheetLayout layout = SheetOfImage(image.Width(), image.Height());
    count = std::clamp<int64_t>(count, 0, layout.Columns * layout.Rows);
    std::vector<uint8_t> band;
    std::vector<TilePixels> tiles;
    try {
        band.resize(image.RowBytes() * 8);
        tiles.resize(static_cast<size_t>(std::min(layout.Columns, count)));
    } catch (const std::bad_alloc&) {
        return { {}, std::string("not enough memory for a band of the image") };
    }
    for (int64_t firstTile = 0; firstTile < count; firstTile += layout.Columns) {
        if (!image.ReadRows(band.data(), 8))
            return { {}, image.Problem() };
        // The last band may be partly used: 20 tiles on 16 columns leave 4 here, and pixels to the
        // right of them are not checked against the palette.
        const int64_t inBand = std::min(layout.Columns, count - firstTile);
        const int top = static_cast<int>(firstTile / layout.Columns * 8);
        for (int y = 0; y < 8; ++y) {
            const uint8_t* row = band.data() + static_cast<size_t>(y) * image.RowBytes();
            for (int x = 0; x < inBand * 8; ++x) {
                Color color = 0;
                const int index = colors.IndexAt(row, x, color);
                if (index == SheetColors::kNotInPalette)
                    return { ForeignPixel { x, top + y, color }, {} };
                // For x = 19, y = 3 this is tile 2 of the band, pixel 3 * 8 + 3 = 27.
                tiles[static_cast<size_t>(x / 8)][static_cast<size_t>(y * 8 + x % 8)]
                    = static_cast<uint8_t>(index);
            }
        }
        visit(firstTile, std::span<const TilePixels>(tiles.data(), static_cast<size_t>(inBand)));
    }
    return {};
}

std::optional<std::string> CutRefusal(const CutOutcome& cut, const std::string& path)
{
    if (cut.Foreign)
        return ForeignPixelText(*cut.Foreign);
    if (cut.Problem)
        return "could not read " + path + ": " + *cut.Problem;
    return std::nullopt;
}

std::optional<std::string> OpenEncodeImage(
    const std::string& path, PngRowReader& image, SheetLayout& sheet)
{
    if (auto refusal = image.Open(path))
        return refusal;
    if (auto refusal = EncodeImageRefusal(image.Width(), image.Height()))
        return refusal;
    sheet = SheetOfImage(image.Width(), image.Height());
    return std::nullopt;
}

int64_t EncodeCountOf(const PngRowReader& image, std::optional<int64_t> count, int64_t available)
{
    const std::optional<std::string> stored = image.Text(kTileCountKey);
    return count.value_or(
        DefaultEncodeCount(available, stored ? TileCountOfText(*stored) : std::nullopt));
}

std::optional<std::string> ReadEncodeTiles(const std::string& path, std::optional<int64_t> count,
    const std::array<Color, 256>& palette, const BandVisitor& visit)
{
    PngRowReader image;
    SheetLayout sheet;
    if (auto refusal = OpenEncodeImage(path, image, sheet))
        return refusal;
    const int64_t available = sheet.Columns * sheet.Rows;
    const int64_t tiles = EncodeCountOf(image, count, available);
    // CutTiles would clamp a larger count without a word, so it has to be refused before the cut.
    if (tiles > available)
        return "the image holds " + std::to_string(available) + " tiles, not "
            + std::to_string(tiles);
    return CutRefusal(CutTiles(image, palette, tiles, visit), path);
}

std::optional<std::string> ReadOneTile(
    const std::string& path, const std::array<Color, 256>& palette, TilePixels& tile)
{
    PngRowReader image;
    if (auto refusal = image.Open(path))
        return refusal;
    if (image.Width() != 8 || image.Height() != 8)
        return path + " is " + std::to_string(image.Width()) + " x "
            + std::to_string(image.Height()) + " pixels, not one 8 x 8 tile";
    return CutRefusal(CutTiles(image, palette, 1,
                          [&](int64_t, std::span<const TilePixels> tiles) { tile = tiles[0]; }),
        path);
}

std::optional<std::string> WriteSheetPng(const std::string& path, const SheetLayout& layout,
    const std::array<Color, 256>& palette, int64_t tileCount, const BandPainter& paintRow)
{
    // A PNG that could not be made is told apart from a file that could not
    // be written.
    bool unmade = false;
    const auto failure = WriteOutputFileFrom(path, [&](const ByteSink& sink) {
        bool sinkFailed = false;
        const ByteSink watched = [&](ByteView piece) {
            sinkFailed = !sink(piece);
            return !sinkFailed;
        };
        PngRowWriter png(watched, static_cast<int>(layout.Width()),
            static_cast<int>(layout.Height()), palette, kTileCountKey, std::to_string(tileCount));
        std::vector<uint8_t> band(static_cast<size_t>(layout.Width() * layout.CellHeight));
        bool written = true;
        for (int64_t row = 0; row < layout.Rows && written; ++row) {
            // The band is reused, so it is cleared first: what paintRow leaves alone becomes index
            // 0 instead of the previous row's pixels.
            std::fill(band.begin(), band.end(), uint8_t { 0 });
            paintRow(row, band.data());
            written = png.WriteRows(band.data(), layout.CellHeight);
        }
        // A failed write to the file is not counted as a PNG failure: unmade stays false and the
        // reason from WriteOutputFileFrom is reported. Finish is skipped once a row has failed.
        unmade = !(written && png.Finish()) && !sinkFailed;
        return !unmade && !sinkFailed;
    });
    if (!failure)
        return std::nullopt;
    return unmade ? "could not write " + path + ": the image could not be made into a PNG"
                  : *failure;
}

} // namespace mosak::cli
