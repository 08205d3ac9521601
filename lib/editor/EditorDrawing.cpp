#include "lib/editor/EditorDrawing.h"

#include "lib/core/Workspace.h"
#include "lib/editor/EditorSlots.h"

#include <algorithm>
#include <cstring>

namespace mosak {
namespace {

// Pixel replication by an integer factor, written straight into the window's
// pixels: target pixel (left + i, top + j) takes source pixel (i / zoom,
// j / zoom), the same as the surface's stretch copy of 8 x 8 onto 8z x 8z,
// without a division per pixel.
void CopyZoomed(Surface& window, int left, int top, const Surface& tile, int zoom)
{
    const int side = 8 * zoom;
    const int x0 = std::max(left, 0);
    const int x1 = std::min(left + side, window.Width());
    const int y0 = std::max(top, 0);
    const int y1 = std::min(top + side, window.Height());
    if (x1 <= x0 || y1 <= y0)
        return;
    uint32_t* bits = window.Bits();
    const size_t stride = window.Width();
    const size_t width = x1 - x0;
    for (int sourceRow = (y0 - top) / zoom; sourceRow <= (y1 - 1 - top) / zoom; ++sourceRow) {
        const int first = std::max(y0, top + sourceRow * zoom);
        const int last = std::min(y1, top + (sourceRow + 1) * zoom);
        uint32_t* line = bits + first * stride;
        const uint32_t* source = tile.Bits() + sourceRow * tile.Width();
        for (int column = 0; column < 8; ++column) {
            const int from = std::max(x0, left + column * zoom);
            const int to = std::min(x1, left + (column + 1) * zoom);
            if (from < to)
                std::fill(line + from, line + to, source[column]);
        }
        for (int y = first + 1; y < last; ++y)
            std::memcpy(bits + y * stride + x0, line + x0, width * sizeof(uint32_t));
    }
}

// A colour as the surface stores it: an opaque 0xFFRRGGBB word.
uint32_t SurfacePixel(Color color)
{
    return 0xFF000000u | static_cast<uint32_t>(RedOf(color)) << 16
        | static_cast<uint32_t>(GreenOf(color)) << 8 | static_cast<uint32_t>(BlueOf(color));
}

// The points 0 .. n - 1 that the surface's line operation covers from 0 to
// end, the end point excluded: a negative end draws towards the negative
// side, of which only point 0 is on the surface.
int LineLength(int end)
{
    return end < 0 ? 1 : end;
}

// The vertical lines go row by row, all of them in one pass, so that a tall
// canvas is walked through memory once rather than once per line.
void DrawGrid(const Workspace& ws, EditorCanvas& canvas)
{
    Surface& window = canvas.Window;
    const int side = SlotSide(ws);
    const int canvasSide = CanvasSide(ws);
    const int rows = std::min(LineLength(canvasSide - canvas.ScrollY), window.Height());
    const uint32_t ink = SurfacePixel(ws.GridColor);
    int columns[17];
    int count = 0;
    for (int i = 0; i <= 16; ++i) {
        const int x = i * side - canvas.ScrollX;
        if (x >= 0 && x < window.Width())
            columns[count++] = x;
    }
    for (int y = 0; y < rows; ++y) {
        uint32_t* line = window.Bits() + static_cast<size_t>(y) * window.Width();
        for (int k = 0; k < count; ++k)
            line[columns[k]] = ink;
    }
    const int across = LineLength(canvasSide - canvas.ScrollX);
    for (int i = 0; i <= 16; ++i) {
        const int y = i * side - canvas.ScrollY;
        window.FillRect(0, y, across, y + 1, ws.GridColor);
    }
}

} // namespace

int SlotSide(const Workspace& ws)
{
    return 8 * ws.MainEdZoom;
}

int CanvasSide(const Workspace& ws)
{
    return 128 * ws.MainEdZoom;
}

void RedrawEditor(const Workspace& ws, EditorCanvas& canvas, const EditorOptions& options)
{
    canvas.NonCopiedDrawColor = options.ShowNonCopied ? ws.EmptyColor : ws.Palette[0];
    Surface& window = canvas.Window;
    const int canvasSide = CanvasSide(ws);
    window.FillRect(canvasSide, 0, window.Width(), window.Height(), kEditorBackground);
    window.FillRect(0, canvasSide, window.Width(), window.Height(), kEditorBackground);
    for (int row = 0; row < 16; ++row)
        for (int column = 0; column < 16; ++column)
            DrawSlot(ws, canvas, kSlotsPerRow * row + column, column, row);
    DrawEditorGridAndSelection(ws, canvas, options);
}

void DrawSlot(const Workspace& ws, EditorCanvas& canvas, int slot, int column, int row)
{
    if (ws.MainEdZoom < 1)
        return;
    const int side = SlotSide(ws);
    const int left = side * column - canvas.ScrollX;
    const int top = side * row - canvas.ScrollY;
    const EditorSlot& source = ws.EditorSlots[slot];
    if (source.Address == SlotNonCopied)
        canvas.Window.FillRect(
            left, top, left + side + 1, top + side + 1, canvas.NonCopiedDrawColor);
    else
        CopyZoomed(canvas.Window, left, top, source.SlotSurface, ws.MainEdZoom);
}

void SyncSameAddressSlots(Workspace& ws, EditorCanvas& canvas, int slot)
{
    const EditorSlot& source = ws.EditorSlots[slot];
    if (source.Address < 0)
        return;
    for (int i = 0; i < kSlotCount; ++i) {
        EditorSlot& partner = ws.EditorSlots[i];
        if (partner.Address != source.Address)
            continue;
        if (i != slot) {
            partner.Pixels = source.Pixels;
            // A partner flipped otherwise, or in another palette row, shows
            // the same tile its own way.
            if (partner.Flip == source.Flip && partner.PaletteRow == source.PaletteRow)
                partner.SlotSurface = source.SlotSurface;
            else
                RenderSlot(ws, i);
        }
        DrawSlot(ws, canvas, i, i % kSlotsPerRow, i / kSlotsPerRow);
    }
}

void DrawEditorGridAndSelection(
    const Workspace& ws, EditorCanvas& canvas, const EditorOptions& options)
{
    if (options.GridOn)
        DrawGrid(ws, canvas);
    const int side = SlotSide(ws);
    const int left = ws.EditorSelection.Column * side - canvas.ScrollX;
    const int top = ws.EditorSelection.Row * side - canvas.ScrollY;
    // The right and bottom edges lie on the grid lines after the slot, so the
    // box reaches one pixel further than the surface's exclusive rectangle.
    canvas.Window.LineColor = ws.SelectionColor;
    canvas.Window.Fill = FillStyle::Transparent;
    canvas.Window.Rectangle(left, top, left + side + 1, top + side + 1);
}

void ClearEditor(Workspace& ws, EditorCanvas& canvas, const EditorOptions& options)
{
    ClearAllSlots(ws);
    RedrawEditor(ws, canvas, options);
}

} // namespace mosak
