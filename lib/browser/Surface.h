#pragma once

#include "lib/core/Color.h"

#include <cstdint>
#include <vector>

namespace mosak {

enum class FillStyle { Transparent, Solid };

// A persistent pixel image that windows draw into. Pixels are stored as
// 0xFFRRGGBB words so that a QImage of format RGB32 can wrap the same memory
// and a window's paint only blits it. Coordinates are pixels, origin top left;
// drawing outside the surface is clipped.
class Surface {
public:
    Surface() = default;
    Surface(int width, int height);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // Resizing keeps nothing of the old image: the surface becomes black.
    void Resize(int width, int height);

    const uint32_t* Bits() const { return m_pixels.data(); }
    uint32_t* Bits() { return m_pixels.data(); }
    int BytesPerLine() const { return m_width * 4; }

    void SetPixel(int x, int y, Color color);
    Color GetPixel(int x, int y) const;

    // Copies the source rectangle (sx, sy, sw, sh) onto (x, y, w, h) of this
    // surface, replicating pixels: target pixel (x + i, y + j) takes source
    // pixel (sx + i * sw / w, sy + j * sh / h). Target pixels whose source
    // pixel lies outside the source are left as they are; a size of 0 or less
    // copies nothing.
    void StretchCopy(
        int x, int y, int w, int h, const Surface& source, int sx, int sy, int sw, int sh);

    // A 1-pixel line in LineColor from the current point to (x, y), the end
    // point excluded; (x, y) becomes the current point.
    void MoveTo(int x, int y);
    void LineTo(int x, int y);

    // Outline in LineColor from (left, top) to (right, bottom), right and
    // bottom excluded; the interior is filled with FillColor when the fill
    // style is solid. An empty or inverted rectangle draws nothing.
    void Rectangle(int left, int top, int right, int bottom);

    // Fills (left, top) to (right, bottom), right and bottom excluded.
    void FillRect(int left, int top, int right, int bottom, Color color);

    Color LineColor = kBlack;
    Color FillColor = kBlack;
    FillStyle Fill = FillStyle::Transparent;

private:
    static uint32_t ToPixel(Color color);
    static Color FromPixel(uint32_t pixel);
    bool Contains(int x, int y) const;
    void DrawLine(int majorStart, int minorStart, int64_t major, int64_t minor, bool steep);

    int m_width = 0;
    int m_height = 0;
    int m_penX = 0;
    int m_penY = 0;
    std::vector<uint32_t> m_pixels;
};

} // namespace mosak
