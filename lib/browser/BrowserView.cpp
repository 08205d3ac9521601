#include "lib/browser/BrowserView.h"

#include "lib/core/Workspace.h"
#include "lib/tiles/TileCodec.h"
#include "lib/tiles/TileSource.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace mosak {
namespace {

// The most cells one decode call takes: its count is 16 bits.
constexpr int32_t kMaxCellsPerDecode = 32767;

// The surface's pixel word for a colour: 0xFFRRGGBB.
uint32_t PixelWord(Color color)
{
    return 0xFF000000u | static_cast<uint32_t>(RedOf(color)) << 16
        | static_cast<uint32_t>(GreenOf(color)) << 8 | static_cast<uint32_t>(BlueOf(color));
}

std::array<uint32_t, 256> PaletteWords(const std::array<Color, 256>& palette)
{
    std::array<uint32_t, 256> words {};
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = PixelWord(palette[i]);
    return words;
}

// One pixel row of every cell in a cell row, written left to right into the
// surface line. A cell that a format of the user's own could not read whole
// is all in the non-copied colour.
void PaintCellRowLine(const Workspace& ws, const std::array<uint32_t, 256>& words, int cellRow,
    int pixelRow, uint32_t* line, int lineWidth)
{
    const bool* complete = ws.ActiveFormat ? ws.CellComplete.data() : nullptr;
    const uint32_t empty = PixelWord(ws.EmptyColor);
    const int64_t width = ws.BitmapWidth;
    const int64_t cellPixels = width * ws.BitmapHeight;
    for (int64_t column = 0; column < ws.MainRows; ++column) {
        const int64_t left = column * width;
        const int64_t entry = (int64_t { cellRow } * ws.MainRows + column) * cellPixels
            + int64_t { pixelRow } * width;
        const int64_t count = std::min(
            { width, int64_t { lineWidth } - left, int64_t { kPixelBufferSize } - entry });
        if (count <= 0)
            return;
        const uint8_t* from = ws.PixelBuffer.data() + entry;
        uint32_t* to = line + left;
        if (complete && !complete[int64_t { cellRow } * ws.MainRows + column]) {
            std::fill_n(to, count, empty);
            continue;
        }
        for (int64_t x = 0; x < count; ++x)
            to[x] = words[from[x]];
    }
}

} // namespace

void PaintBrowserSurface(Workspace& ws)
{
    if (ws.BitmapWidth <= 0 || ws.BitmapHeight <= 0)
        return;
    const std::array<uint32_t, 256> words = PaletteWords(ws.Palette);
    Surface& surface = ws.BrowserSurface;
    for (int cellRow = 0; cellRow < ws.MainLines; ++cellRow) {
        for (int pixelRow = 0; pixelRow < ws.BitmapHeight; ++pixelRow) {
            const int y = cellRow * ws.BitmapHeight + pixelRow;
            if (y >= surface.Height())
                return;
            PaintCellRowLine(ws, words, cellRow, pixelRow,
                surface.Bits() + static_cast<size_t>(y) * surface.Width(), surface.Width());
        }
    }
}

// Integer zoom: each source pixel is written zoom times into the first target
// line of its row, which is then copied to the row's other lines. The same
// pixels as Surface::StretchCopy of the rectangle, at memory speed.
void CopySurfaceToBrowser(const Workspace& ws, Surface& window)
{
    const Surface& source = ws.BrowserSurface;
    const int64_t zoom = ws.MainZoom;
    const int64_t sourceWidth
        = std::min<int64_t>(int64_t { ws.MainRows } * ws.BitmapWidth, source.Width());
    const int64_t sourceHeight
        = std::min<int64_t>(int64_t { ws.MainLines } * ws.BitmapHeight, source.Height());
    if (zoom <= 0 || sourceWidth <= 0 || sourceHeight <= 0)
        return;
    const int64_t width = std::min<int64_t>(zoom * sourceWidth, window.Width());
    const int64_t height = std::min<int64_t>(zoom * sourceHeight, window.Height());
    const size_t stride = static_cast<size_t>(window.Width());
    for (int64_t top = 0; top < height; top += zoom) {
        const uint32_t* from = source.Bits() + (top / zoom) * source.Width();
        uint32_t* first = window.Bits() + static_cast<size_t>(top) * stride;
        for (int64_t x = 0, column = 0; x < width; x += zoom, ++column)
            std::fill_n(first + x, std::min(zoom, width - x), from[column]);
        const int64_t last = std::min(top + zoom, height);
        for (int64_t y = top + 1; y < last; ++y)
            std::memcpy(window.Bits() + static_cast<size_t>(y) * stride, first,
                static_cast<size_t>(width) * sizeof(uint32_t));
    }
}

namespace {

// The grid lines are axis-parallel 1-pixel lines from one window edge to
// beyond the other, so they set exactly the pixels of their columns and rows
// within the window. The vertical ones are set line by line of the window,
// in memory order, not column by column.
void DrawGridLines(const Workspace& ws, Surface& window, int cellWidth, int cellHeight)
{
    window.LineColor = ws.GridColor;
    const uint32_t pixel = PixelWord(ws.GridColor);
    // Lines at or right of the window's right edge set nothing.
    int columns = std::min<int>(ws.MainRows, 1);
    if (cellWidth > 0)
        columns = std::min<int>(ws.MainRows, (window.Width() - 1) / cellWidth + 1);
    if (window.Width() <= 0)
        columns = 0;
    for (int y = 0; y < window.Height(); ++y) {
        uint32_t* line = window.Bits() + static_cast<size_t>(y) * window.Width();
        for (int i = 0; i < columns; ++i)
            line[cellWidth * i] = pixel;
    }
    for (int i = 0; i < ws.MainLines; ++i)
        window.FillRect(0, cellHeight * i, window.Width(), cellHeight * i + 1, ws.GridColor);
}

} // namespace

void DrawGridAndSelection(const Workspace& ws, Surface& window)
{
    const int cellWidth = ws.MainZoom * ws.BitmapWidth;
    const int cellHeight = ws.MainZoom * ws.BitmapHeight;
    if (ws.GridOn)
        DrawGridLines(ws, window, cellWidth, cellHeight);
    // The box is white whatever SelectionColor says: that colour is the
    // editor's.
    window.LineColor = kWhite;
    window.Fill = FillStyle::Transparent;
    const CellPosition cell = ws.BrowserSelection;
    window.Rectangle(cellWidth * cell.Column, cellHeight * cell.Row,
        cellWidth * (cell.Column + 1) + 1, cellHeight * (cell.Row + 1) + 1);
}

std::string BrowserTitle(const Workspace& ws)
{
    return "Browser - '" + WorkspaceSource(ws)->Name() + "' in " + ws.CurrentMode().Name + " mode";
}

// A Bitmap Mode browser of cells of one or two pixels holds more cells than
// one decode call takes. The decoder always fills PixelBuffer from entry 0, so
// the pieces are decoded from the last to the first and each is moved to its
// place before the next one overwrites the start of the buffer.
void DecodeBrowserCells(Workspace& ws)
{
    if (!ws.RomOpen)
        return;
    const int32_t cells = int32_t { ws.MainRows } * ws.MainLines;
    const std::unique_ptr<TileSource> source = WorkspaceSource(ws);
    if (cells <= kMaxCellsPerDecode) {
        ReadTiles(ws, *source, ws.BrowserAddress, static_cast<int16_t>(cells));
        return;
    }
    const int32_t cellPixels = int32_t { ws.BitmapWidth } * ws.BitmapHeight;
    const int32_t bytesPerCell = ws.CurrentMode().BytesPerTile;
    for (int32_t first = (cells - 1) / kMaxCellsPerDecode * kMaxCellsPerDecode; first >= 0;
         first -= kMaxCellsPerDecode) {
        const int32_t count = std::min(kMaxCellsPerDecode, cells - first);
        ReadTiles(
            ws, *source, ws.BrowserAddress + first * bytesPerCell, static_cast<int16_t>(count));
        if (first > 0) {
            std::memmove(ws.PixelBuffer.data() + static_cast<size_t>(first) * cellPixels,
                ws.PixelBuffer.data(), static_cast<size_t>(count) * cellPixels);
            std::memmove(ws.CellComplete.data() + first, ws.CellComplete.data(),
                static_cast<size_t>(count) * sizeof(bool));
        }
    }
}

BrowserRedraw RedrawBrowser(Workspace& ws, Surface& window)
{
    BrowserRedraw redraw;
    redraw.AddressText = std::to_string(ws.BrowserAddress);
    if (!ws.RomOpen)
        return redraw;
    PaintBrowserSurface(ws);
    CopySurfaceToBrowser(ws, window);
    DrawGridAndSelection(ws, window);
    redraw.Title = BrowserTitle(ws);
    redraw.Visible = true;
    return redraw;
}

BrowserLayout LayoutBrowser(const Workspace& ws, int twipsPerPixelX, int twipsPerPixelY)
{
    BrowserLayout layout;
    layout.GridWidth = ws.MainZoom * ws.BitmapWidth * ws.MainRows;
    layout.GridHeight = ws.MainZoom * ws.BitmapHeight * ws.MainLines;
    // 350 twips hold the scroll bar and the side borders; 26 pixels the
    // caption and the bottom border.
    layout.OuterWidthTwips = twipsPerPixelX * layout.GridWidth + 350;
    layout.OuterHeightTwips = twipsPerPixelY * (layout.GridHeight + 26);
    layout.AreaWidth = layout.GridWidth + kBrowserScrollBarWidth;
    layout.AreaHeight = layout.GridHeight;
    return layout;
}

ScrollBarPlacement PlaceScrollBar(int areaWidth, int areaHeight)
{
    return { areaWidth - kBrowserScrollBarWidth, 0, kBrowserScrollBarWidth, areaHeight };
}

} // namespace mosak
