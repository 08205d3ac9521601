#include "cli/SheetImage.h"

#include <algorithm>

namespace mosak::cli {

QImage MakeSheetImage(const SheetLayout& layout, const std::array<Colour, 256>& palette)
{
    QImage sheet(static_cast<int>(layout.Width()), static_cast<int>(layout.Height()),
        QImage::Format_Indexed8);
    if (sheet.isNull())
        return sheet;
    QList<QRgb> colours;
    for (const Colour colour : palette)
        colours.append(qRgb(RedOf(colour), GreenOf(colour), BlueOf(colour)));
    sheet.setColorTable(colours);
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

std::vector<TilePixels> CutTiles(const QImage& image, int64_t count)
{
    const SheetLayout layout = SheetOfImage(image.width(), image.height());
    std::vector<TilePixels> tiles(static_cast<size_t>(count));
    for (int64_t k = 0; k < count; ++k) {
        const CellOrigin origin = CellAt(layout, k);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                tiles[static_cast<size_t>(k)][static_cast<size_t>(y * 8 + x)]
                    = static_cast<uint8_t>(image.pixelIndex(
                        static_cast<int>(origin.X) + x, static_cast<int>(origin.Y) + y));
    }
    return tiles;
}

} // namespace mosak::cli
