/*
 * Runs tables of rectangles, given as left, top, width and height, through KeepWithin and
 * CentreWithin. KeepWithin cuts a window down to the area's size and then moves it the least
 * distance that brings it inside. CentreWithin places a window over another rectangle and then
 * applies the same limits, so its results build on the first function's rules.
 */
#include "lib/shell/WindowFit.h"

#include <gtest/gtest.h>

namespace mosak {
namespace {

// A work area that starts below a 24-pixel panel, as desktops have them.
constexpr PixelRect kArea { 0, 24, 1280, 776 };

struct FitCase {
    const char* What;
    PixelRect Window;
    PixelRect Kept;
};

TEST(WindowFit, KeepsTheWholeWindowInsideTheArea)
{
    // The area's right edge is 1280 and its bottom 24 + 776 = 800. A window 598 high that hangs
    // below gets top 800 - 598 = 202. One 2000 wide is cut to 1280 first, which leaves only left
    // 0.
    const FitCase cases[] = {
        { "inside stays", { 100, 100, 400, 300 }, { 100, 100, 400, 300 } },
        { "filling the area exactly stays", { 0, 24, 1280, 776 }, { 0, 24, 1280, 776 } },
        // The main window stored at twice the screen's scale: only its title
        // showed at the bottom edge.
        { "below the bottom moves up", { 0, 700, 813, 598 }, { 0, 202, 813, 598 } },
        { "right of the area moves left", { 2000, 100, 300, 200 }, { 980, 100, 300, 200 } },
        { "above the area moves down", { 50, -500, 300, 200 }, { 50, 24, 300, 200 } },
        { "left of the area moves right", { -900, 30, 300, 200 }, { 0, 30, 300, 200 } },
        { "under the panel moves below it", { 10, 0, 300, 200 }, { 10, 24, 300, 200 } },
        { "far off both ways", { 30000, 30000, 300, 200 }, { 980, 600, 300, 200 } },
        { "wider than the area shrinks first", { 300, 50, 2000, 200 }, { 0, 50, 1280, 200 } },
        { "taller than the area shrinks first", { 5, 500, 300, 900 }, { 5, 24, 300, 776 } },
        { "larger both ways fills the area", { -50, -50, 4000, 3000 }, { 0, 24, 1280, 776 } },
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(KeepWithin(c.Window, kArea), c.Kept);
    }
}

TEST(WindowFit, AnAreaAwayFromTheOriginKeepsItsOwnEdges)
{
    // A second screen to the left of the first, above its top.
    const PixelRect left { -1024, -200, 1024, 768 };
    // The right edge is -1024 + 1024 = 0, so left becomes 0 - 300 = -300. The bottom is -200 + 768
    // = 568, so top 0 already fits.
    EXPECT_EQ(KeepWithin({ 0, 0, 300, 200 }, left), (PixelRect { -300, 0, 300, 200 }));
    EXPECT_EQ(KeepWithin({ -2000, -400, 300, 200 }, left), (PixelRect { -1024, -200, 300, 200 }));
}

TEST(WindowFit, AnEmptyAreaLeavesTheWindowAlone)
{
    const PixelRect window { -40, 9000, 300, 200 };
    EXPECT_EQ(KeepWithin(window, { 0, 0, 0, 0 }), window);
    // One dimension that is not positive is enough to make the area empty, even with a width of
    // 800.
    EXPECT_EQ(KeepWithin(window, { 0, 0, 800, -1 }), window);
}

struct CentreCase {
    const char* What;
    PixelRect Window;
    PixelRect Over;
    PixelRect Placed;
};

TEST(WindowFit, CentresOverAnotherRectangleThenKeepsWithin)
{
    // Centred: 100 + (800 - 300) / 2 = 350. Halves round down, not towards zero: (1 - 100) / 2 =
    // -49.5 becomes -50, and -301 - 50 = -351. The converter's centred top, 600 + 140 = 740, is
    // pulled up to 800 - 320 = 480.
    const CentreCase cases[] = {
        { "centred", { 0, 0, 300, 320 }, { 100, 100, 800, 600 }, { 350, 240, 300, 320 } },
        { "odd difference goes left and up", { 0, 0, 301, 321 }, { 100, 100, 800, 600 },
            { 349, 239, 301, 321 } },
        { "over a rectangle at negative places", { 0, 0, 100, 100 }, { -301, -301, 1, 1 },
            { -351, -351, 100, 100 } },
        // The converter in a main window whose bottom is below the screen.
        { "kept within the area", { 0, 0, 300, 320 }, { 0, 600, 800, 600 },
            { 250, 480, 300, 320 } },
        { "larger than the area", { 0, 0, 1500, 320 }, { 0, 0, 800, 600 }, { 0, 140, 1280, 320 } },
    };
    for (const CentreCase& c : cases) {
        SCOPED_TRACE(c.What);
        // kArea would push the window at negative places back to its own edges and hide the
        // rounding; this larger area leaves the centred result as it is.
        const PixelRect area = c.Over.Left < 0 ? PixelRect { -1000, -1000, 3000, 3000 } : kArea;
        EXPECT_EQ(CentreWithin(c.Window, c.Over, area), c.Placed);
    }
}

} // namespace
} // namespace mosak
