#include "cli/SheetImage.h"

#include "lib/core/PaletteIndexer.h"

#include <algorithm>
#include <cstdio>

namespace mosak::cli {

QImage MakeSheetImage(const SheetLayout& layout, const std::array<Color, 256>& palette)
{
    QImage sheet(static_cast<int>(layout.Width()), static_cast<int>(layout.Height()),
        QImage::Format_Indexed8);
    if (sheet.isNull())
        return sheet;
    QList<QRgb> colors;
    for (const Color color : palette)
        colors.append(qRgb(RedOf(color), GreenOf(color), BlueOf(color)));
    sheet.setColorTable(colors);
    sheet.fill(0);
    return sheet;
}

void PaintCells(
    QImage& sheet, const SheetLayout& layout, int64_t firstCell, int cells, const uint8_t* pixels)
{
    const int cellPixels = layout.CellWidth * layout.CellHeight;
    for (int n = 0; n < cells; ++n) {
        const CellOrigin origin = CellAt(layout, firstCell + n);
        const uint8_t* cell = pixels + static_cast<size_t>(n) * cellPixels;
        for (int y = 0; y < layout.CellHeight; ++y) {
            uchar* line = sheet.scanLine(static_cast<int>(origin.Y) + y) + origin.X;
            std::copy_n(cell + y * layout.CellWidth, layout.CellWidth, line);
        }
    }
}

namespace {

// A PNG text chunk keyword.
const char* const kTileCountKey = "Tiles";

} // namespace

void StoreTileCount(QImage& sheet, int64_t count)
{
    sheet.setText(kTileCountKey, QString::number(count));
}

std::optional<int64_t> StoredTileCount(const QImage& image)
{
    bool ok = false;
    const qlonglong count = image.text(kTileCountKey).toLongLong(&ok);
    if (!ok || count < 1)
        return std::nullopt;
    return count;
}

bool IsIndexed(const QImage& image)
{
    const QImage::Format format = image.format();
    return format == QImage::Format_Indexed8 || format == QImage::Format_Mono
        || format == QImage::Format_MonoLSB;
}

namespace {

constexpr int kNotInPalette = -1;

// The palette entry of a colour as QImage gives it (alpha does not count).
int IndexOf(const PaletteIndexer& indexer, QRgb rgb, int own)
{
    const auto index = indexer.IndexOf(MakeColor(qRed(rgb), qGreen(rgb), qBlue(rgb)), own);
    return index ? *index : kNotInPalette;
}

// Colours and palette indices of the pixels of one image, looked up per
// colour table entry when the image has one.
class PixelColors {
public:
    PixelColors(const QImage& image, const PaletteIndexer& indexer)
        : m_indexed(IsIndexed(image))
        , m_indexer(indexer)
        , m_image(
              image.convertToFormat(m_indexed ? QImage::Format_Indexed8 : QImage::Format_ARGB32))
    {
        if (!m_indexed)
            return;
        for (int entry = 0; entry < 256; ++entry) {
            // An index past a short table has no colour: black, as QImage::pixel gives it.
            m_entryRgb[entry] = entry < m_image.colorCount() ? m_image.color(entry) : qRgb(0, 0, 0);
            m_entryIndex[entry] = IndexOf(indexer, m_entryRgb[entry], entry);
        }
    }
    int IndexAt(int x, int y, QRgb& rgb) const
    {
        const uchar* line = m_image.constScanLine(y);
        if (m_indexed) {
            rgb = m_entryRgb[line[x]];
            return m_entryIndex[line[x]];
        }
        rgb = reinterpret_cast<const QRgb*>(line)[x];
        return IndexOf(m_indexer, rgb, PaletteIndexer::kNoOwnIndex);
    }

private:
    bool m_indexed;
    const PaletteIndexer& m_indexer;
    QImage m_image;
    std::array<QRgb, 256> m_entryRgb {};
    std::array<int, 256> m_entryIndex {};
};

} // namespace

std::string ForeignPixelText(const ForeignPixel& pixel)
{
    char color[8];
    std::snprintf(
        color, sizeof color, "#%02x%02x%02x", qRed(pixel.Rgb), qGreen(pixel.Rgb), qBlue(pixel.Rgb));
    return "pixel (" + std::to_string(pixel.X) + ", " + std::to_string(pixel.Y)
        + ") has the colour " + color + ", which is not in the palette";
}

CutTilesResult CutTiles(const QImage& image, const std::array<Color, 256>& palette, int64_t count)
{
    const PaletteIndexer indexer(palette);
    const PixelColors colors(image, indexer);
    const SheetLayout layout = SheetOfImage(image.width(), image.height());
    count = std::clamp<int64_t>(count, 0, layout.Columns * layout.Rows);
    CutTilesResult result;
    result.Tiles.resize(static_cast<size_t>(count));
    const int64_t height = (count + layout.Columns - 1) / layout.Columns * 8;
    for (int y = 0; y < height; ++y) {
        const int64_t firstTile = y / 8 * layout.Columns;
        const int64_t width = std::min(layout.Columns, count - firstTile) * 8;
        for (int x = 0; x < width; ++x) {
            QRgb rgb = 0;
            const int index = colors.IndexAt(x, y, rgb);
            if (index == kNotInPalette)
                return { {}, ForeignPixel { x, y, rgb & RGB_MASK } };
            result.Tiles[static_cast<size_t>(firstTile + x / 8)]
                        [static_cast<size_t>(y % 8 * 8 + x % 8)]
                = static_cast<uint8_t>(index);
        }
    }
    return result;
}

} // namespace mosak::cli
