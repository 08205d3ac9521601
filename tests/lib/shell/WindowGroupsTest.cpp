/*
 * Checks two pure layout rules of the main window. GroupsFromToggles turns three group toggles and
 * the open-file flag into a visibility for each of six windows. LayOutStatusLine divides a width
 * among four labels, each starting one gap after the last.
 */
#include "lib/shell/WindowGroups.h"

#include <gtest/gtest.h>

namespace mosak {
namespace {

constexpr Visibility K = Visibility::Keep;
constexpr Visibility S = Visibility::Show;
constexpr Visibility H = Visibility::Hide;

// Rows are filled by position: the four inputs, then the six expected results in the order the
// checks below read them.
struct GroupCase {
    bool Browser, Editor, Tile, RomOpen;
    Visibility BrowserWindow, Control, EditorWindow, EditorControl, Palette, TileControl;
};

TEST(WindowGroups, TogglesDecideEveryWindow)
{
    // The open file matters only to the browser window: with its toggle on, it gets Keep without a
    // file and Show with one. The palette panel is shown when the browser or the editor toggle is
    // on, and hidden when both are off.
    const GroupCase cases[] = {
        // No file: the browser group shows its panels but not the browser.
        { true, false, false, false, K, S, H, H, S, H },
        { true, false, false, true, S, S, H, H, S, H },
        // The palette panel stays while the editor group is shown...
        { false, true, false, true, H, H, S, S, S, H },
        // ...and goes when both groups are up.
        { false, false, false, true, H, H, H, H, H, H },
        { false, false, true, false, H, H, H, H, H, S },
        { true, true, true, true, S, S, S, S, S, S },
    };
    for (const GroupCase& c : cases) {
        const WindowGroups groups = GroupsFromToggles(c.Browser, c.Editor, c.Tile, c.RomOpen);
        SCOPED_TRACE(::testing::Message() << c.Browser << c.Editor << c.Tile << c.RomOpen);
        EXPECT_EQ(groups.Browser, c.BrowserWindow);
        EXPECT_EQ(groups.BrowserControl, c.Control);
        EXPECT_EQ(groups.Editor, c.EditorWindow);
        EXPECT_EQ(groups.EditorControl, c.EditorControl);
        EXPECT_EQ(groups.PaletteControl, c.Palette);
        EXPECT_EQ(groups.TileControl, c.TileControl);
    }
}

TEST(StatusLine, LabelsTakeSixtyTwentyTenAndTheRest)
{
    // Each start is the previous start plus width plus gap: 0 + 6000 + 15 = 6015, then 8030, then
    // 9045. The widths alone add up to 10,000; the gaps come on top.
    const StatusLineSpans spans = LayOutStatusLine(10000, 15);
    EXPECT_EQ(spans.Info, (StatusLabelSpan { 0, 6000 }));
    EXPECT_EQ(spans.Address, (StatusLabelSpan { 6015, 2000 }));
    EXPECT_EQ(spans.Position, (StatusLabelSpan { 8030, 1000 }));
    EXPECT_EQ(spans.Color, (StatusLabelSpan { 9045, 1000 }));
}

TEST(StatusLine, SharesRoundHalvesToEven)
{
    // 0.6 * 10,005 = 6,003; 0.2 * 10,005 = 2,001; 0.1 * 10,005 = 1,000.5 -> 1,000.
    const StatusLineSpans spans = LayOutStatusLine(10005, 15);
    EXPECT_EQ(spans.Info.Width, 6003);
    EXPECT_EQ(spans.Address.Width, 2001);
    EXPECT_EQ(spans.Position.Width, 1000);
    // The last label takes what the rounded shares leave, here 1001, so the widths always add up
    // to the whole.
    EXPECT_EQ(spans.Color.Width, 10005 - 6003 - 2001 - 1000);
}

} // namespace
} // namespace mosak
