/*
 * Checks a surface's pixel storage and its copying, line, rectangle and fill operations, mainly by
 * filling it with one colour, drawing, and comparing every pixel with a rule for what should be
 * there. Stray pixels therefore fail as surely as missing ones. Line and rectangle drawing take
 * their colours and fill style from fields set on the surface beforehand, and LineTo also depends
 * on the current point left by the call before it. Right and bottom limits, like the end point of
 * a line, are excluded, and anything outside the surface is clipped.
 */
#include "lib/browser/Surface.h"
#include "tests/support/SurfaceChecks.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <set>
#include <utility>

namespace mosak {
namespace {

// Three distinct colours tell untouched, outlined and filled pixels apart.
constexpr Color kSentinel = MakeColor(1, 2, 3);
constexpr Color kInk = MakeColor(200, 100, 50);
constexpr Color kPaint = MakeColor(10, 220, 30);

using Point = std::pair<int, int>;

// Many tests get their starting state from here, so a fault in FillRect would show up in them as
// well as in its own test.
Surface Filled(int width, int height, Color color)
{
    Surface surface(width, height);
    surface.FillRect(0, 0, width, height, color);
    return surface;
}

// A different colour for every source pixel, so a copy shows where each target
// pixel came from.
Color SourceColor(int x, int y)
{
    // Coordinates up to 255 fit in one component each, so colours stay unique even for the 256 x
    // 256 source. The fixed 77 keeps them different from the sentinel and from black.
    return MakeColor(x, y, 77);
}

Surface Numbered(int width, int height)
{
    Surface surface(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            surface.SetPixel(x, y, SourceColor(x, y));
    return surface;
}

using testing::ExpectPixels;

void ExpectInkExactlyAt(const Surface& surface, const std::set<Point>& points)
{
    // The whole surface is compared, so an empty set asserts that nothing was drawn.
    ExpectPixels(surface, [&](int x, int y) {
        return points.count({ x, y }) != 0 ? kInk : kSentinel;
    });
}

TEST(SurfaceStorage, NewAndResizedSurfacesAreBlack)
{
    Surface surface(3, 2);
    EXPECT_EQ(surface.Width(), 3);
    EXPECT_EQ(surface.Height(), 2);
    ExpectPixels(surface, [](int, int) { return kBlack; });
    surface.SetPixel(1, 1, kWhite);
    // Pixel (1, 1) was just made white and also lies within the new size, so finding it black
    // shows that resizing discards the old contents.
    surface.Resize(4, 5);
    EXPECT_EQ(surface.Width(), 4);
    EXPECT_EQ(surface.Height(), 5);
    ExpectPixels(surface, [](int, int) { return kBlack; });
}

TEST(SurfaceStorage, NegativeSizeGivesAnEmptySurfaceThatIgnoresDrawing)
{
    // Only the negative side becomes 0; the height stays 7. With no columns, every coordinate is
    // outside, so writes are dropped and reads give black.
    Surface surface(-4, 7);
    EXPECT_EQ(surface.Width(), 0);
    EXPECT_EQ(surface.Height(), 7);
    surface.SetPixel(0, 0, kWhite);
    surface.FillRect(0, 0, 5, 5, kWhite);
    surface.MoveTo(0, 0);
    surface.LineTo(5, 5);
    EXPECT_EQ(surface.GetPixel(0, 0), kBlack);
}

TEST(SurfaceStorage, PixelsAreOpaqueRgb32WordsInRowMajorOrder)
{
    Surface surface(5, 3);
    // 5 pixels of 4 bytes make 20, so lines follow each other without padding and pixel (x, y) is
    // word y * 5 + x.
    EXPECT_EQ(surface.BytesPerLine(), 20);
    surface.SetPixel(4, 2, MakeColor(0x12, 0x34, 0x56));
    surface.SetPixel(0, 1, kBlack);
    EXPECT_EQ(surface.Bits()[2 * 5 + 4], 0xFF123456u);
    // The top byte is 0xFF even for black, so a stored black pixel is not a zero word.
    EXPECT_EQ(surface.Bits()[1 * 5 + 0], 0xFF000000u);
    EXPECT_EQ(surface.GetPixel(4, 2), MakeColor(0x12, 0x34, 0x56));
}

TEST(SurfaceStorage, BitsAboveTheColorAreIgnored)
{
    Surface surface(1, 1);
    // The extra top byte 0x7F must not reach memory; the stored word has 0xFF there whatever the
    // colour value carried.
    surface.SetPixel(0, 0, static_cast<Color>(0x7F000000) | MakeColor(9, 8, 7));
    EXPECT_EQ(surface.Bits()[0], 0xFF090807u);
}

TEST(SurfaceSetPixel, ClipsAtEveryEdge)
{
    // The last pixel is (3, 2). The coordinates have to be tested separately, not just the
    // computed index: (4, 0) would give index 4, which is the valid pixel (0, 1).
    Surface surface = Filled(4, 3, kSentinel);
    const Point outside[]
        = { { -1, 0 }, { 0, -1 }, { 4, 0 }, { 0, 3 }, { 4, 3 }, { -1, -1 }, { 1 << 30, 1 } };
    for (const auto& [x, y] : outside)
        surface.SetPixel(x, y, kInk);
    ExpectInkExactlyAt(surface, {});
    // Reads outside return black and not the sentinel, which also shows that they do not pick up a
    // pixel from a neighbouring line.
    for (const auto& [x, y] : outside)
        EXPECT_EQ(surface.GetPixel(x, y), kBlack) << x << ", " << y;
    const std::set<Point> corners = { { 0, 0 }, { 3, 0 }, { 0, 2 }, { 3, 2 } };
    for (const auto& [x, y] : corners)
        surface.SetPixel(x, y, kInk);
    ExpectInkExactlyAt(surface, corners);
}

TEST(SurfaceStretchCopy, ZoomThreeOfA64By128AreaCovers192By384Pixels)
{
    const Surface source = Numbered(256, 256);
    Surface target = Filled(200, 400, kSentinel);
    // The last target pixel, (191, 383), comes from (63, 127), the last pixel of the source area.
    // The target is larger than the copy so that an overrun would be visible.
    target.StretchCopy(0, 0, 3 * 64, 3 * 128, source, 0, 0, 64, 128);
    ExpectPixels(target,
        [](int x, int y) { return x <= 191 && y <= 383 ? SourceColor(x / 3, y / 3) : kSentinel; });
}

TEST(SurfaceStretchCopy, IntegerZoomGivesSquareBlocksFromAnOffsetSource)
{
    const Surface source = Numbered(16, 16);
    Surface target = Filled(20, 20, kSentinel);
    // 2 x 3 source pixels onto 8 x 12 is zoom 4. The block is counted from the target's own
    // corner: target (9, 14) is 7 and 11 pixels in, so it takes source (5 + 1, 6 + 2).
    target.StretchCopy(2, 3, 8, 12, source, 5, 6, 2, 3);
    ExpectPixels(target, [](int x, int y) {
        const bool inside = x >= 2 && x < 10 && y >= 3 && y < 15;
        return inside ? SourceColor(5 + (x - 2) / 4, 6 + (y - 3) / 4) : kSentinel;
    });
}

TEST(SurfaceStretchCopy, UnevenScalesTakeTheTruncatedSourcePixel)
{
    const Surface source = Numbered(8, 8);
    Surface target = Filled(6, 4, kSentinel);
    // 3 source columns onto 5, 8 source rows onto 3 (shrinking).
    target.StretchCopy(0, 0, 5, 3, source, 1, 0, 3, 8);
    // One source pixel is picked for each target pixel, without blending. For i = 4, 4 * 3 / 5 =
    // 2, so the column is 3; when shrinking, source rows between the chosen ones are skipped.
    const int columns[] = { 1, 1, 2, 2, 3 }; // 1 + i * 3 / 5
    const int rows[] = { 0, 2, 5 }; // j * 8 / 3
    ExpectPixels(target, [&](int x, int y) {
        return x < 5 && y < 3 ? SourceColor(columns[x], rows[y]) : kSentinel;
    });
}

TEST(SurfaceStretchCopy, ClipsAtEveryTargetEdge)
{
    const Surface source = Numbered(8, 8);
    Surface target = Filled(10, 10, kSentinel);
    // Zoom 2 of the whole source, starting 3 pixels left of and above the
    // target and reaching past its right and bottom edges.
    target.StretchCopy(-3, -3, 16, 16, source, 0, 0, 8, 8);
    // The cut-off part still counts: target 0 is 3 pixels into the copy and shows source 3 / 2 =
    // 1, not source 0. The copy ends at -3 + 16 = 13, beyond the target, so no sentinel remains.
    ExpectPixels(target, [](int x, int y) {
        return x < 13 && y < 13 ? SourceColor((x + 3) / 2, (y + 3) / 2) : kSentinel;
    });
}

TEST(SurfaceStretchCopy, SourcePixelsOutsideTheSourceLeaveTheTargetUntouched)
{
    const Surface source = Numbered(4, 4);
    Surface target = Filled(8, 8, kSentinel);
    // The scale is 1 and the source area starts at -2, so source pixel 0 lands on target 2 and
    // only targets 2 to 5 have a source. The others are skipped, although reading such a source
    // pixel with GetPixel would give black.
    target.StretchCopy(0, 0, 8, 8, source, -2, -2, 8, 8);
    ExpectPixels(target, [](int x, int y) {
        const int sx = x - 2;
        const int sy = y - 2;
        return sx >= 0 && sx < 4 && sy >= 0 && sy < 4 ? SourceColor(sx, sy) : kSentinel;
    });
}

TEST(SurfaceStretchCopy, EmptyOrNegativeSizesCopyNothing)
{
    const Surface source = Numbered(4, 4);
    // In each case one of the four sizes is zero or, in the last, negative. A negative width does
    // not mirror the copy.
    const int sizes[][4]
        = { { 0, 4, 4, 4 }, { 4, 0, 4, 4 }, { 4, 4, 0, 4 }, { 4, 4, 4, 0 }, { -4, 4, 4, 4 } };
    for (const auto& size : sizes) {
        Surface target = Filled(4, 4, kSentinel);
        target.StretchCopy(0, 0, size[0], size[1], source, 0, 0, size[2], size[3]);
        ExpectPixels(target, [](int, int) { return kSentinel; });
    }
}

TEST(SurfaceStretchCopy, OntoItselfReadsTheOriginalPixels)
{
    Surface surface = Numbered(6, 1);
    // The areas overlap, shifted by one pixel. Copying in place from left to right would spread
    // pixel 0 over the whole row; the expected row takes pixels 0, 0, 1, 2, 3, 4.
    surface.StretchCopy(1, 0, 5, 1, surface, 0, 0, 5, 1);
    ExpectPixels(surface, [](int x, int y) { return SourceColor(x == 0 ? 0 : x - 1, y); });
}

// Returns the inked pixels on the surface and checks that the others kept the sentinel. A set has
// no drawing order and no duplicates, so those are not tested.
std::set<Point> DrawnLine(int x0, int y0, int x1, int y1, int width = 16, int height = 16)
{
    Surface surface = Filled(width, height, kSentinel);
    surface.LineColor = kInk;
    surface.MoveTo(x0, y0);
    surface.LineTo(x1, y1);
    std::set<Point> points;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (surface.GetPixel(x, y) == kInk)
                points.insert({ x, y });
            else
                EXPECT_EQ(surface.GetPixel(x, y), kSentinel);
    return points;
}

// Expected lists only points on the 16 x 16 surface that DrawnLine uses by default.
struct LineCase {
    const char* Name;
    int X0, Y0, X1, Y1;
    std::set<Point> Expected;
};

// GoogleTest finds this function by its name and argument type, and shows the case name in place
// of the raw bytes of the struct.
void PrintTo(const LineCase& c, std::ostream* os)
{
    *os << c.Name;
}

class SurfaceLine : public ::testing::TestWithParam<LineCase> { };

TEST_P(SurfaceLine, DrawsTheLineWithoutItsEndPoint)
{
    const LineCase& c = GetParam();
    EXPECT_EQ(DrawnLine(c.X0, c.Y0, c.X1, c.Y1), c.Expected);
}

// Along the longer axis there is one pixel per step, and the other coordinate is rounded to the
// nearest. For (0, 0) to (5, 2) it rises by 0.4: 0, 0.4, 0.8, 1.2, 1.6 become 0, 0, 1, 1, 2. The
// backward line keeps its own start (5, 2) and drops (0, 0), so the two directions do not cover
// the same pixels. Equal start and end points draw nothing.
INSTANTIATE_TEST_SUITE_P(
    Lines, SurfaceLine,
    ::testing::Values(
        LineCase{"Horizontal", 2, 5, 6, 5, {{2, 5}, {3, 5}, {4, 5}, {5, 5}}},
        LineCase{"HorizontalLeftward", 6, 5, 2, 5, {{6, 5}, {5, 5}, {4, 5}, {3, 5}}},
        LineCase{"Vertical", 7, 1, 7, 4, {{7, 1}, {7, 2}, {7, 3}}},
        LineCase{"VerticalUpward", 7, 4, 7, 1, {{7, 4}, {7, 3}, {7, 2}}},
        LineCase{"OnePixel", 3, 3, 4, 3, {{3, 3}}},
        LineCase{"ZeroLength", 3, 3, 3, 3, {}},
        LineCase{"Diagonal", 1, 1, 4, 4, {{1, 1}, {2, 2}, {3, 3}}},
        LineCase{"AntiDiagonal", 4, 1, 1, 4, {{4, 1}, {3, 2}, {2, 3}}},
        LineCase{"ShallowSlope", 0, 0, 5, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
        LineCase{"SteepSlope", 0, 0, 2, 5, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}}},
        LineCase{"ShallowSlopeBackwards", 5, 2, 0, 0, {{5, 2}, {4, 2}, {3, 1}, {2, 1}, {1, 0}}},
        LineCase{"ClippedAtLeftAndRight", -10, 3, 100, 3, [] {
                     // The line spans x -10 to 99, and of that the 16 columns of the surface are
                     // left.
                     std::set<Point> row;
                     for (int x = 0; x < 16; ++x)
                         row.insert({x, 3});
                     return row;
                 }()},
        LineCase{"ClippedAtTopAndBottom", 9, -10, 9, 100, [] {
                     std::set<Point> column;
                     for (int y = 0; y < 16; ++y)
                         column.insert({9, y});
                     return column;
                 }()},
        LineCase{"DiagonalThroughTheCorners", -5, -5, 20, 20, [] {
                     // Starting at (-5, -5) with slope 1, the line enters exactly at (0, 0), so
                     // clipping must not shift it.
                     std::set<Point> diagonal;
                     for (int i = 0; i < 16; ++i)
                         diagonal.insert({i, i});
                     return diagonal;
                 }()},
        LineCase{"EndsExactlyAtTheRightEdge", 12, 0, 16, 0, {{12, 0}, {13, 0}, {14, 0}, {15, 0}}},
        LineCase{"EntirelyOutside", -8, -1, 30, -1, {}},
        LineCase{"EntirelyBelow", 2, 16, 2, 40, {}}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return info.param.Name; });

TEST(SurfaceLineFar, LinesBetweenFarPointsAreExactAndClipped)
{
    // The value fits in 32 bits, but the distance between two such points, 4,000,000,000, does
    // not, so the line arithmetic needs a wider type.
    const int far = 2000000000;
    std::set<Point> diagonal;
    std::set<Point> halfSlope;
    for (int i = 0; i < 16; ++i) {
        diagonal.insert({ i, i });
        // Slope 1/2 through (0, 0); halves round away from the start.
        halfSlope.insert({ i, (i + 1) / 2 });
    }
    EXPECT_EQ(DrawnLine(-far, -far, far, far), diagonal);
    // Half of far is exact, so the line does pass through (0, 0). At x 3 the height is 1.5 and
    // becomes 2; at x 15 it is 7.5 and becomes 8.
    EXPECT_EQ(DrawnLine(-far, -far / 2, far, far / 2), halfSlope);
    std::set<Point> column;
    for (int y = 0; y < 16; ++y)
        column.insert({ 3, y });
    EXPECT_EQ(DrawnLine(3, -far, 3, far), column);
}

TEST(SurfaceLineFar, LineToMovesTheCurrentPointAndMoveToDrawsNothing)
{
    Surface surface = Filled(8, 8, kSentinel);
    surface.LineColor = kInk;
    surface.MoveTo(1, 1);
    ExpectInkExactlyAt(surface, {});
    // Each line starts where the one before it ended and draws the corner which that one left out.
    // The last one stops short of (1, 1), already drawn by the first, so the closed outline has no
    // gap.
    surface.LineTo(4, 1);
    surface.LineTo(4, 4);
    surface.LineTo(1, 4);
    surface.LineTo(1, 1);
    ExpectInkExactlyAt(surface,
        { { 1, 1 }, { 2, 1 }, { 3, 1 }, { 4, 1 }, { 4, 2 }, { 4, 3 }, { 4, 4 }, { 3, 4 }, { 2, 4 },
            { 1, 4 }, { 1, 3 }, { 1, 2 } });
}

// Takes the same limits as Rectangle, with right and bottom excluded, hence the - 1 for the far
// sides. Corners are inserted twice, which a set ignores. The rectangle must not be empty, or
// points outside it would be added.
std::set<Point> Outline(int left, int top, int right, int bottom)
{
    std::set<Point> points;
    for (int x = left; x < right; ++x) {
        points.insert({ x, top });
        points.insert({ x, bottom - 1 });
    }
    for (int y = top; y < bottom; ++y) {
        points.insert({ left, y });
        points.insert({ right - 1, y });
    }
    return points;
}

TEST(SurfaceRectangle, TransparentDrawsOnlyTheOutlineOfPixels0To24)
{
    Surface surface = Filled(32, 32, kSentinel);
    surface.LineColor = kInk;
    surface.FillColor = kPaint;
    // The limit 25 makes 24 the last row and column. Fill is left as a new surface has it, so the
    // fill colour set above must not appear inside.
    surface.Rectangle(0, 0, 25, 25);
    ExpectPixels(surface, [](int x, int y) {
        const bool onOutline = ((x == 0 || x == 24) && y <= 24) || ((y == 0 || y == 24) && x <= 24);
        return onOutline ? kInk : kSentinel;
    });
}

TEST(SurfaceRectangle, SolidFillsTheInteriorWithTheFillColor)
{
    Surface surface = Filled(12, 12, kSentinel);
    surface.LineColor = kInk;
    surface.FillColor = kPaint;
    // The style has to be set before the call. The outline keeps the line colour, and the fill
    // takes only what lies within it: x 3 to 7 and y 4 to 5.
    surface.Fill = FillStyle::Solid;
    surface.Rectangle(2, 3, 9, 7);
    const std::set<Point> outline = Outline(2, 3, 9, 7);
    ExpectPixels(surface, [&](int x, int y) {
        if (outline.count({ x, y }) != 0)
            return kInk;
        return x > 2 && x < 8 && y > 3 && y < 6 ? kPaint : kSentinel;
    });
}

TEST(SurfaceRectangle, ClipsAtEveryEdge)
{
    Surface surface = Filled(10, 8, kSentinel);
    surface.LineColor = kInk;
    // This one crosses the left and top edges and the next one the right and bottom. The cut sides
    // must vanish, not be drawn along the surface edge: here only column 4 and row 3 stay visible.
    surface.Rectangle(-3, -2, 5, 4);
    surface.Rectangle(6, 5, 14, 12);
    std::set<Point> visible;
    for (const Point& p : Outline(-3, -2, 5, 4))
        if (p.first >= 0 && p.second >= 0)
            visible.insert(p);
    for (const Point& p : Outline(6, 5, 14, 12))
        if (p.first < 10 && p.second < 8)
            visible.insert(p);
    // An empty set would let the final check pass even if no rectangle had been drawn.
    ASSERT_FALSE(visible.empty());
    ExpectInkExactlyAt(surface, visible);
}

TEST(SurfaceRectangle, ThinAndEmptyRectangles)
{
    Surface surface = Filled(8, 8, kSentinel);
    surface.LineColor = kInk;
    surface.Fill = FillStyle::Solid;
    surface.FillColor = kPaint;
    // One pixel wide or high leaves no interior, so these rectangles are all line colour in spite
    // of the solid fill. The zero-width one and the one with its limits reversed draw nothing; the
    // limits are not swapped.
    surface.Rectangle(1, 1, 2, 2);
    surface.Rectangle(4, 0, 5, 3);
    surface.Rectangle(6, 6, 6, 7);
    surface.Rectangle(7, 7, 5, 5);
    ExpectInkExactlyAt(surface, { { 1, 1 }, { 4, 0 }, { 4, 1 }, { 4, 2 } });
}

TEST(SurfaceFillRect, FillsRightAndBottomExcludedAndClipped)
{
    struct Case {
        int Left, Top, Right, Bottom;
    };
    // The cases cover a rectangle within the surface, ones past the top left and bottom right, a
    // full row wider than the surface, zero width, reversed limits and one wholly outside.
    const Case cases[] = { { 1, 2, 4, 5 }, { -5, -5, 2, 3 }, { 3, 4, 50, 50 }, { -9, 2, 99, 3 },
        { 3, 3, 3, 9 }, { 5, 5, 2, 2 }, { -9, -9, -1, -1 } };
    for (const Case& c : cases) {
        Surface surface = Filled(6, 7, kSentinel);
        surface.FillRect(c.Left, c.Top, c.Right, c.Bottom, kPaint);
        ExpectPixels(surface, [&](int x, int y) {
            // This range test is false everywhere for zero-width and reversed limits, so those
            // cases expect an untouched surface without special handling.
            const bool inside = x >= c.Left && x < c.Right && y >= c.Top && y < c.Bottom;
            return inside ? kPaint : kSentinel;
        });
    }
}

} // namespace
} // namespace mosak
