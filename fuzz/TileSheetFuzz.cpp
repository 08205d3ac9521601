// Sheets come back to encode from paint programs and scripts: any size, any
// pixel format, and a "Tiles" text that may hold anything. The count taken
// from the text must never exceed the image, the tiles cut must be the image's
// own 8 x 8 blocks in reading order, in the colours Qt's own reader sees, and
// the sheet decode lays out must hold every cell it places.
#include "cli/SheetImage.h"
#include "cli/SheetPng.h"
#include "cli/TileSheet.h"
#include "fuzz/FuzzSupport.h"
#include "lib/core/Color.h"

#include <QBuffer>
#include <QImage>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

using mosak::fuzz::Require;

// The index is the whole flags byte modulo 5, so the bits read for other choices shift it too:
// 0x40 alone is 64, which gives entry 4, RGB32. The low five bits still reach each format whatever
// the upper three are.
constexpr std::array<QImage::Format, 5> kFormats = { QImage::Format_Indexed8, QImage::Format_Mono,
    QImage::Format_MonoLSB, QImage::Format_Grayscale8, QImage::Format_RGB32 };

// The palette the sheets are mapped through: the indexed images' own colour
// table with a repeated entry, so that both rules of the mapping are reached.
const std::array<mosak::Color, 256> kPalette = [] {
    std::array<mosak::Color, 256> palette {};
    // Red is the index, so no two entries match before the copy below. Red and green add up to
    // 255, an odd sum, so no entry is black, white or grey: mono and greyscale sheets end in
    // CheckEncode's foreign-pixel branch.
    for (int i = 0; i < 256; ++i)
        palette[static_cast<size_t>(i)] = mosak::MakeColor(i, 255 - i, i / 2);
    // An image pixel with index 200 keeps the colour (200, 55, 100), which this copy removes from
    // the palette, so it becomes foreign. Index 100 now shares its colour with 200 and tests which
    // of the two is chosen.
    palette[200] = palette[100];
    return palette;
}();

// Bytes per tile of the modes encode writes.
constexpr std::array<int, 5> kTileSizes = { 8, 16, 24, 32, 64 };

// What a digit parser reads from a text of decimal digits alone; nothing for
// anything else.
std::optional<int64_t> PlainCount(std::string_view text)
{
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The first character is tested because from_chars accepts a minus sign. "12a" fails as end
    // stops early, and a number beyond 64 bits sets error. The empty test must come before
    // text[0].
    if (text.empty() || text[0] < '0' || text[0] > '9' || error != std::errc()
        || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

bool HasDigit(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The image as another program writes it.
QByteArray PngOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Require(image.save(&buffer, "PNG"), "the sheet is written as a PNG");
    return bytes;
}

// Takes all the input that is left as pixel bytes, so it has to run after the last Take. Both
// sides must be above zero, since QImage makes a null image otherwise.
QImage MakeImage(mosak::fuzz::FuzzInput& input, int width, int height, QImage::Format format)
{
    QImage image(width, height, format);
    Require(!image.isNull(), "a small image can be made");
    if (format == QImage::Format_Indexed8) {
        QList<QRgb> colors;
        // All 256 entries are filled so that any pixel byte is a valid index.
        for (int i = 0; i < 256; ++i)
            colors.append(qRgb(i, 255 - i, i / 2));
        image.setColorTable(colors);
    } else if (format == QImage::Format_Mono || format == QImage::Format_MonoLSB) {
        image.setColorTable({ qRgb(0, 0, 0), qRgb(255, 255, 255) });
    }
    const std::string_view pixels = input.Rest();
    // QImage leaves new pixels uninitialised, so whole scan lines are filled, padding included.
    // The bytes repeat when they run out: at 16 bytes a line, y 2 and i 3 give 35, which with 20
    // pixel bytes reads byte 15. With none left the fill is zero, which also avoids a modulo by
    // zero.
    for (int y = 0; y < height; ++y) {
        uchar* line = image.scanLine(y);
        for (qsizetype i = 0; i < image.bytesPerLine(); ++i) {
            const size_t at = static_cast<size_t>(y) * static_cast<size_t>(image.bytesPerLine())
                + static_cast<size_t>(i);
            line[i] = pixels.empty() ? 0 : static_cast<uchar>(pixels[at % pixels.size()]);
        }
    }
    return image;
}

// What encode does with a sheet, up to the bytes it would write; image is
// the sheet as Qt reads the PNG.
void CheckEncode(const QByteArray& png, const QImage& image, std::optional<int64_t> givenCount,
    int32_t offset, int bytesPerTile, std::optional<std::string_view> tilesText)
{
    mosak::cli::PngRowReader reader;
    Require(!reader
                 .Open(mosak::ByteView(reinterpret_cast<const uint8_t*>(png.constData()),
                     static_cast<size_t>(png.size())))
                 .has_value(),
        "a PNG Qt wrote opens");
    Require(
        reader.Width() == image.width() && reader.Height() == image.height(), "the sides are Qt's");
    const auto refusal = mosak::cli::EncodeImageRefusal(image.width(), image.height());
    if (refusal) {
        Require(!refusal->empty(), "a refused sheet says why");
        return;
    }
    const mosak::cli::SheetLayout sheet = mosak::cli::SheetOfImage(image.width(), image.height());
    const int64_t available = sheet.Columns * sheet.Rows;
    Require(available >= 1 && sheet.Width() == image.width() && sheet.Height() == image.height(),
        "an accepted sheet is cut into whole tiles");

    const std::optional<std::string> storedText = reader.Text(mosak::cli::kTileCountKey);
    const std::optional<int64_t> stored
        = storedText ? mosak::cli::TileCountOfText(*storedText) : std::nullopt;
    Require(!stored || *stored >= 1, "a stored count is at least 1");
    // Set only when the fuzzer's own text was stored. Mixed texts such as "12 tiles" may read
    // either way, as long as a stored count is at least 1.
    if (tilesText) {
        const auto plain = PlainCount(*tilesText);
        if (plain && *plain >= 1)
            Require(stored == plain, "a count in plain digits reads as written");
        if (!HasDigit(*tilesText))
            Require(!stored, "a text without digits stores no count");
    }
    const int64_t count = givenCount.value_or(mosak::cli::DefaultEncodeCount(available, stored));
    // Only a count derived from the sheet is bound to it. A given count may be larger, and then
    // the check stops below: a 16 x 16 sheet has 4 tiles, so 5 goes no further.
    Require(givenCount || (count >= 1 && count <= available),
        "the count taken from the sheet lies within the sheet");
    if (count > available)
        return;

    const bool fits = mosak::cli::TileAddressesFit(offset, count, bytesPerTile);
    // Only the start of the last tile counts, not its end. With 3 tiles of 16 bytes, offset
    // 2147483615 puts it at 2147483647, which fits; one more does not.
    const __int128 lastStart = static_cast<__int128>(offset) + (count - 1) * bytesPerTile;
    Require(fits == (offset >= 0 && count >= 1 && lastStart <= std::numeric_limits<int32_t>::max()),
        "a run fits exactly when its last tile starts at a 32-bit offset");
    if (!fits)
        return;

    std::vector<mosak::cli::TilePixels> tiles;
    // Bands arrive through the callback and are copied into tiles, whose size so far must equal
    // the index of the next band's first tile.
    const mosak::cli::CutOutcome cut = mosak::cli::CutTiles(
        reader, kPalette, count, [&](int64_t first, std::span<const mosak::cli::TilePixels> band) {
            Require(first == static_cast<int64_t>(tiles.size()), "bands come in order");
            tiles.insert(tiles.end(), band.begin(), band.end());
        });
    Require(!cut.Problem, "a PNG Qt wrote reads to its end");
    const int columns = image.width() / 8;
    const auto colorAt = [&](int x, int y) {
        const QRgb rgb = image.pixel(x, y);
        return mosak::MakeColor(qRed(rgb), qGreen(rgb), qBlue(rgb));
    };
    // Cutting stops at the tile row with the foreign pixel. In a sheet 3 tiles wide, a pixel at X
    // 10, Y 9 leaves 3 tiles handed over (3 / 3 = 9 / 8 = 1) and lies in cell 1 * 3 + 1 = 4, so it
    // may be reported only when count is at least 5.
    if (cut.Foreign) {
        Require(tiles.size() % static_cast<size_t>(columns) == 0
                && static_cast<int>(tiles.size()) / columns == cut.Foreign->Y / 8,
            "the bands before the foreign pixel's were handed over");
        const int64_t cell = int64_t { cut.Foreign->Y / 8 } * columns + cut.Foreign->X / 8;
        Require(cell < count, "the foreign pixel lies in a tile asked for");
        const mosak::Color color = colorAt(cut.Foreign->X, cut.Foreign->Y);
        Require(std::find(kPalette.begin(), kPalette.end(), color) == kPalette.end(),
            "the foreign pixel's colour is not in the palette");
        return;
    }
    Require(tiles.size() == static_cast<size_t>(count), "every tile asked for is cut");
    const bool indexed = reader.Indexed();
    for (int64_t k = 0; k < count; ++k) {
        // With 3 columns, tile 4 starts at left 8, top 8.
        const int left = static_cast<int>(k % columns) * 8;
        const int top = static_cast<int>(k / columns) * 8;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                const uint8_t index = tiles[static_cast<size_t>(k)][static_cast<size_t>(y * 8 + x)];
                const mosak::Color color = colorAt(left + x, top + y);
                Require(kPalette[index] == color,
                    "tile k is the k-th 8 x 8 block in reading order, in the palette's colours");
                // pixelIndex has a meaning only for images with a colour table, so -1 switches the
                // rule off for others. Index 100 must stay 100 although entry 200 holds the same
                // colour; without an own index either would pass.
                const int own = indexed ? image.pixelIndex(left + x, top + y) : -1;
                if (own >= 0 && kPalette[static_cast<size_t>(own)] == color)
                    Require(index == own, "a pixel whose own index holds its colour keeps it");
            }
    }
}

// The sheet decode makes: every cell placed lies inside it, and a sheet it
// accepts stays within the largest side.
void CheckDecodeLayout(int64_t count, int64_t columns, int cellWidth, int cellHeight)
{
    const mosak::cli::SheetLayout layout
        = mosak::cli::LayoutSheet(count, columns, cellWidth, cellHeight);
    Require(layout.Columns >= 1 && layout.Columns <= std::max<int64_t>(columns, 1),
        "a sheet has from one column to the columns asked for");
    // For 7 cells in 3 columns this allows only 3 rows: 9 places are enough and 6 are not.
    Require(layout.Columns * layout.Rows >= count && (layout.Rows - 1) * layout.Columns < count,
        "a sheet has just the rows its cells need");
    if (mosak::cli::SheetSizeRefusal(layout))
        return;
    Require(
        layout.Width() <= mosak::cli::kMaxSheetSide && layout.Height() <= mosak::cli::kMaxSheetSide,
        "an accepted sheet is within the largest side");
    // The first, middle and last cells stand for the rest. The count must be at least 1, or count
    // - 1 would be no cell.
    for (const int64_t cell : { int64_t { 0 }, count / 2, count - 1 }) {
        const mosak::cli::CellOrigin origin = mosak::cli::CellAt(layout, cell);
        Require(origin.X >= 0 && origin.Y >= 0 && origin.X + cellWidth <= layout.Width()
                && origin.Y + cellHeight <= layout.Height(),
            "every cell lies inside the sheet");
    }
}

} // namespace

// The order and width of the Takes are the input's format. SheetParameters in the seed writer lays
// out the same fields, so a change here needs the same change there and new seeds.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    mosak::fuzz::FuzzInput input(data, size);
    const auto flags = input.Take<uint8_t>();
    const auto cellWidth = input.Take<uint8_t>() % 32 + 1;
    const auto cellHeight = input.Take<uint8_t>() % 32 + 1;
    const int bytesPerTile = kTileSizes[input.Take<uint8_t>() % kTileSizes.size()];
    // Whole tiles unless the flags ask for ragged sides, which encode refuses.
    const int ragged = (flags & 0x20) != 0 ? 1 : 8;
    // The remainder is at most 263 and is then rounded down to whole tiles: 20 becomes 16, or
    // stays 20 when ragged is 1. Values below 8 can become 0.
    const int width = input.Take<uint16_t>() % 264 / ragged * ragged;
    const int height = input.Take<uint16_t>() % 264 / ragged * ragged;
    const auto rawCount = input.Take<int64_t>();
    const auto offset = input.Take<int32_t>();
    const auto columns = input.Take<uint32_t>();
    const auto textLength = input.Take<uint8_t>() % 32;
    std::string text;
    for (int i = 0; i < textLength; ++i)
        text += input.Take<char>();

    // CheckDecodeLayout needs at least one cell, and the upper limit keeps its products within 64
    // bits.
    const int64_t decodeCount = std::clamp<int64_t>(rawCount, 1, INT32_MAX);
    CheckDecodeLayout(
        decodeCount, std::clamp<int64_t>(columns, 1, INT32_MAX), cellWidth, cellHeight);

    // The layout check above needs no image, so it has already run for these inputs.
    if (width == 0 || height == 0)
        return 0;
    QImage image = MakeImage(input, width, height, kFormats[flags % kFormats.size()]);
    std::optional<std::string_view> tilesText;
    const std::string countText = std::to_string(rawCount);
    // This bit wins over the raw text, whose bytes were taken all the same, so the pixels start at
    // the same place either way.
    if ((flags & 0x40) != 0) {
        // The count as decode writes it.
        image.setText("Tiles", QString::fromStdString(countText));
        if (rawCount >= 1)
            Require(mosak::cli::TileCountOfText(countText) == rawCount, "a count reads back");
    } else if (!text.empty()) {
        image.setText(
            "Tiles", QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
        tilesText = text;
    }
    const QByteArray png = PngOf(image);
    // The comparison uses the PNG as Qt reads it back, not the image made above, because the pixel
    // format may change on the way.
    QImage sheet;
    Require(sheet.loadFromData(png, "PNG"), "the PNG reads back in Qt");
    const std::optional<int64_t> givenCount
        = (flags & 0x80) != 0 ? std::optional<int64_t>(decodeCount) : std::nullopt;
    CheckEncode(png, sheet, givenCount, offset, bytesPerTile, tilesText);
    return 0;
}
