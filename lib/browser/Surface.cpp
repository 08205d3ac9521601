/*
 * Holds an image as rows of 0xFFRRGGBB words, top row first, and draws lines, rectangles and
 * scaled copies into it. Drawing is clipped to the surface, so coordinates may lie outside it.
 * MoveTo sets a pen position that LineTo draws from and then moves on, with DrawLine doing the
 * work in either direction. Lines and borders take LineColor, and Rectangle builds its fill and
 * border from FillRect.
 */
#include "lib/browser/Surface.h"

#include <algorithm>
#include <cstdlib>

namespace mosak {
namespace {

constexpr uint32_t kOpaque = 0xFF000000u;

// The range [first, last) of steps k = 0 .. count - 1 for which
// start + step * k lies in [0, limit); step is +1 or -1.
struct StepRange {
    int64_t First = 0;
    int64_t Last = 0;
};

// Solves for k instead of testing each step. With start -3, step +1, count 10 and limit 5 the
// range is [3, 8), which covers positions 0 to 4; start 7 with step -1 also gives [3, 8), from 4
// down to 0. A run wholly outside gives an empty range, since Last is never below First.
StepRange ClipSteps(int64_t start, int step, int64_t count, int64_t limit)
{
    int64_t first = 0;
    int64_t last = count;
    if (step > 0) {
        first = std::max<int64_t>(first, -start);
        last = std::min<int64_t>(last, limit - start);
    } else {
        first = std::max<int64_t>(first, start - (limit - 1));
        last = std::min<int64_t>(last, start + 1);
    }
    return { first, std::max(first, last) };
}

int Sign(int64_t value)
{
    return value < 0 ? -1 : 1;
}

} // namespace

Surface::Surface(int width, int height)
{
    Resize(width, height);
}

void Surface::Resize(int width, int height)
{
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    // Discards the old picture even when the size stays the same: the whole surface becomes opaque
    // black. Pointers into the old pixels may no longer be valid.
    m_pixels.assign(static_cast<size_t>(m_width) * static_cast<size_t>(m_height), kOpaque);
}

uint32_t Surface::ToPixel(Color color)
{
    return kOpaque | static_cast<uint32_t>(RedOf(color)) << 16
        | static_cast<uint32_t>(GreenOf(color)) << 8 | static_cast<uint32_t>(BlueOf(color));
}

Color Surface::FromPixel(uint32_t pixel)
{
    return MakeColor(static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>((pixel >> 8) & 0xFF),
        static_cast<int>(pixel & 0xFF));
}

bool Surface::Contains(int x, int y) const
{
    return x >= 0 && y >= 0 && x < m_width && y < m_height;
}

void Surface::SetPixel(int x, int y, Color color)
{
    if (Contains(x, y))
        m_pixels[static_cast<size_t>(y) * m_width + x] = ToPixel(color);
}

Color Surface::GetPixel(int x, int y) const
{
    // Black outside the surface can't be told from a black pixel inside it.
    if (!Contains(x, y))
        return kBlack;
    return FromPixel(m_pixels[static_cast<size_t>(y) * m_width + x]);
}

void Surface::StretchCopy(
    int x, int y, int w, int h, const Surface& source, int sx, int sy, int sw, int sh)
{
    if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0)
        return;
    // Copying a surface onto itself must read the original pixels.
    const std::vector<uint32_t> copy = &source == this ? m_pixels : std::vector<uint32_t> {};
    const uint32_t* from = &source == this ? copy.data() : source.m_pixels.data();
    const StepRange rows = ClipSteps(y, 1, h, m_height);
    const StepRange columns = ClipSteps(x, 1, w, m_width);
    for (int64_t j = rows.First; j < rows.Last; ++j) {
        // Nearest pixel, rounded down: 3 source rows over 6 target rows are read as 0, 0, 1, 1, 2,
        // 2. The scale uses the full h even when rows are clipped, so a partly hidden copy doesn't
        // shift. Target pixels whose source lies outside keep their old value.
        const int64_t fromY = sy + j * sh / h;
        if (fromY < 0 || fromY >= source.m_height)
            continue;
        uint32_t* line = m_pixels.data() + (y + j) * m_width;
        const uint32_t* fromLine = from + fromY * source.m_width;
        for (int64_t i = columns.First; i < columns.Last; ++i) {
            const int64_t fromX = sx + i * sw / w;
            if (fromX >= 0 && fromX < source.m_width)
                line[x + i] = fromLine[fromX];
        }
    }
}

void Surface::MoveTo(int x, int y)
{
    m_penX = x;
    m_penY = y;
}

void Surface::LineTo(int x, int y)
{
    const int64_t dx = static_cast<int64_t>(x) - m_penX;
    const int64_t dy = static_cast<int64_t>(y) - m_penY;
    // The longer axis leads, so the line has no gaps; a tie counts as horizontal.
    if (std::llabs(dx) >= std::llabs(dy))
        DrawLine(m_penX, m_penY, dx, dy, false);
    else
        DrawLine(m_penY, m_penX, dy, dx, true);
    // DrawLine leaves out the end point, and the next LineTo starts by drawing it, so joined lines
    // set their shared pixel once.
    MoveTo(x, y);
}

// Bresenham along the major axis: the k-th pixel (k = 0 .. |major| - 1, the end
// point excluded) lies at minor offset round(k * |minor| / |major|), halves
// rounded away from the start. Steps outside the surface are skipped before
// the loop, so a line of any length costs at most one surface side.
void Surface::DrawLine(int majorStart, int minorStart, int64_t major, int64_t minor, bool steep)
{
    const int64_t count = std::llabs(major);
    const int64_t spread = std::llabs(minor);
    const int majorStep = Sign(major);
    const int minorStep = Sign(minor);
    const uint32_t pixel = ToPixel(LineColor);
    const StepRange steps = ClipSteps(majorStart, majorStep, count, steep ? m_height : m_width);
    // From (0, 0) to (4, 2), count is 4 and spread 2, which sets (0, 0), (1, 1), (2, 1) and (3,
    // 2). A zero-length line has an empty range, so the division by 2 * count is never reached
    // with count 0.
    for (int64_t k = steps.First; k < steps.Last; ++k) {
        const int64_t a = majorStart + majorStep * k;
        // 128 bits: k and spread each reach 2^32 for lines between far-apart points.
        const auto offset = (2 * static_cast<__int128>(k) * spread + count) / (2 * count);
        const int64_t b = minorStart + minorStep * static_cast<int64_t>(offset);
        const int64_t px = steep ? b : a;
        const int64_t py = steep ? a : b;
        if (px >= 0 && py >= 0 && px < m_width && py < m_height)
            m_pixels[static_cast<size_t>(py) * m_width + px] = pixel;
    }
}

void Surface::Rectangle(int left, int top, int right, int bottom)
{
    if (right <= left || bottom <= top)
        return;
    // The fill covers the edges too, so the border has to be drawn after it. Right and bottom are
    // exclusive: 0 to 3 covers pixels 0, 1 and 2, which is why the far edges lie at right - 1 and
    // bottom - 1.
    if (Fill == FillStyle::Solid)
        FillRect(left, top, right, bottom, FillColor);
    FillRect(left, top, right, top + 1, LineColor);
    FillRect(left, bottom - 1, right, bottom, LineColor);
    FillRect(left, top, left + 1, bottom, LineColor);
    FillRect(right - 1, top, right, bottom, LineColor);
}

void Surface::FillRect(int left, int top, int right, int bottom, Color color)
{
    const int x0 = std::max(left, 0);
    const int y0 = std::max(top, 0);
    const int x1 = std::min(right, m_width);
    const int y1 = std::min(bottom, m_height);
    // Also catches reversed corners, which would hand std::fill a range that runs backwards.
    if (x1 <= x0 || y1 <= y0)
        return;
    const uint32_t pixel = ToPixel(color);
    for (int row = y0; row < y1; ++row) {
        uint32_t* line = m_pixels.data() + static_cast<size_t>(row) * m_width;
        std::fill(line + x0, line + x1, pixel);
    }
}

} // namespace mosak
