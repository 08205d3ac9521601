/*
 * Tests the logic of the color dialog without a window. SetColor gives it a target and a starting
 * color, SetBar changes a component, and Confirm carries the result out. The target is a set
 * number and an entry, where -1 in place of the set means the working palette; Confirm writes to
 * the palette itself but changes a color set only when it is handed the sets.
 */
#include "lib/palette/ColorDialogLogic.h"

#include "lib/core/Workspace.h"
#include "lib/palette/ColorSets.h"

#include <gtest/gtest.h>

#include <memory>

namespace mosak {
namespace {

TEST(ColorDialogLogic, ShowsTheColorAsBarsAndLabels)
{
    ColorDialogLogic dialog;
    dialog.SetColor(-1, 5, MakeColor(200, 100, 37));
    EXPECT_EQ(dialog.Bar(0), 200);
    EXPECT_EQ(dialog.Bar(1), 100);
    EXPECT_EQ(dialog.Bar(2), 37);
    // Labels 0 to 2 show the components, and 3 to 5 show them divided by 8 and rounded down: 200 /
    // 8 = 25, 100 / 8 = 12 and 37 / 8 = 4.
    const char* texts[] = { "200", "100", "37", "25", "12", "4" };
    for (int label = 0; label < 6; ++label)
        EXPECT_EQ(dialog.ValueText(label), texts[label]) << label;
    EXPECT_EQ(dialog.PreviewColor(), MakeColor(200, 100, 37));
    // Red and green are inverted, 255 - 200 = 55 and 255 - 100 = 155, but blue is expected as 0
    // and not as 255 - 37.
    EXPECT_EQ(dialog.PreviewTextColor(), MakeColor(55, 155, 0));
}

TEST(ColorDialogLogic, BarsChangeLabelsAndPreview)
{
    ColorDialogLogic dialog;
    dialog.SetColor(-1, 0, kBlack);
    dialog.SetBar(1, 255);
    // 300 is above the range of a bar and is held at 255.
    dialog.SetBar(2, 300);
    EXPECT_EQ(dialog.ValueText(1), "255");
    EXPECT_EQ(dialog.ValueText(4), "31");
    EXPECT_EQ(dialog.Bar(2), 255);
    EXPECT_EQ(dialog.PreviewColor(), MakeColor(0, 255, 255));
    EXPECT_EQ(dialog.PreviewTextColor(), MakeColor(255, 0, 0));
}

TEST(ColorDialogLogic, ConfirmingForThePaletteChangesThatEntryOnly)
{
    auto ws = std::make_unique<Workspace>();
    InitDefaults(*ws);
    const auto before = ws->Palette;
    ColorDialogLogic dialog;
    dialog.SetColor(-1, 5, ws->Palette[5]);
    dialog.SetBar(0, 10);
    const ColorConfirmation result = dialog.Confirm(*ws);
    EXPECT_EQ(result.Redraw, kPaletteChanged);
    EXPECT_EQ(result.TargetIndex, 5);
    EXPECT_EQ(ws->Palette[5], MakeColor(10, GreenOf(before[5]), BlueOf(before[5])));
    // A copy with just entry 5 exchanged, so the comparison also covers the 255 entries that must
    // stay as they were.
    auto expected = before;
    expected[5] = ws->Palette[5];
    EXPECT_EQ(ws->Palette, expected);
}

TEST(ColorDialogLogic, ConfirmingForAColorSetLeavesThePaletteAlone)
{
    auto ws = std::make_unique<Workspace>();
    InitDefaults(*ws);
    const auto before = ws->Palette;
    ColorDialogLogic dialog;
    dialog.SetColor(3, 17, MakeColor(1, 2, 3));
    // Without the sets Confirm has nowhere to put the color. It returns the set, the entry and the
    // color for the caller to apply, and asks for no redraw.
    const ColorConfirmation result = dialog.Confirm(*ws);
    EXPECT_TRUE(result.Redraw.None());
    EXPECT_EQ(result.TargetSet, 3);
    EXPECT_EQ(result.TargetIndex, 17);
    EXPECT_EQ(result.Chosen, MakeColor(1, 2, 3));
    EXPECT_EQ(ws->Palette, before);
}

// Handed the colour sets, the confirmation puts a set's colour there and asks
// for the list to be shown again; the working palette's confirmation leaves
// the sets alone.
TEST(ColorDialogLogic, ConfirmingWithTheSetsPutsTheColorIntoTheTargetSet)
{
    auto ws = std::make_unique<Workspace>();
    InitDefaults(*ws);
    const auto before = ws->Palette;
    auto sets = std::make_unique<ColorSets>();
    const auto setBefore = sets->ColorSetList[3].Colors;
    ColorDialogLogic dialog;
    dialog.SetColor(3, 17, MakeColor(1, 2, 3));
    const ColorConfirmation result = dialog.Confirm(*ws, *sets);
    EXPECT_EQ(result.Redraw, Redraws::ColorSetList);
    auto expected = setBefore;
    expected[17] = MakeColor(1, 2, 3);
    EXPECT_EQ(sets->ColorSetList[3].Colors, expected);
    EXPECT_EQ(ws->Palette, before);

    // The same dialog is aimed at the palette, and the color set written before must not change
    // again.
    dialog.SetColor(-1, 5, MakeColor(4, 5, 6));
    const ColorConfirmation palette = dialog.Confirm(*ws, *sets);
    EXPECT_EQ(palette.Redraw, kPaletteChanged);
    EXPECT_EQ(ws->Palette[5], MakeColor(4, 5, 6));
    EXPECT_EQ(sets->ColorSetList[3].Colors, expected);
}

} // namespace
} // namespace mosak
