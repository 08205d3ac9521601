/*
 * Exercises the window that keeps a list of up to 255 colour sets, without a real window or real
 * message boxes. Tests fill the list through AddColorSet, act on the selected place, and then
 * compare the public state: the places, the list entries, the name box and the pixels of the
 * display. A ScriptedPrompter supplies the answers to questions and records what was asked.
 * SelectedSet is a place number rather than a list entry, so it may point past SetCount, and
 * several tests depend on such places keeping their colours.
 */
#include "lib/palette/ColorSets.h"

#include "lib/core/Workspace.h"
#include "tests/lib/palette/ColorSetTestSupport.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/SurfaceChecks.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace mosak {
namespace {

using testing::NumberedColors;
using testing::ScriptedPrompter;

class ColorSetsTest : public ::testing::Test {
protected:
    void SetUp() override { InitDefaults(m_ws); }

    // Sets named "Set 0" ... in places 0 to count - 1.
    void Fill(int count)
    {
        // Starts at number 0 whatever the list holds, so the names match the places only if
        // SetCount is 0 before the call. A failed assertion here leaves Fill but not the test that
        // called it.
        for (int k = 0; k < count; ++k)
            ASSERT_TRUE(m_sets.AddColorSet(NumberedColors(k), "Set " + std::to_string(k)));
    }
    void ExpectDisplayShows(const SetColors& colors)
    {
        // Sixteen squares of 8 pixels lie in each row. Pixel (20, 9) is in column 2 of row 1 and
        // must show entry 1 * 16 + 2 = 18.
        testing::ExpectPixels(m_sets.Display,
            [&](int x, int y) { return colors[std::min(y / 8, 15) * 16 + std::min(x / 8, 15)]; });
    }

    // Members are initialised in the order they are declared, so each owner must stand before the
    // reference bound to its object.
    std::unique_ptr<Workspace> m_wsOwner = std::make_unique<Workspace>();
    Workspace& m_ws = *m_wsOwner;
    std::unique_ptr<ColorSets> m_setsOwner = std::make_unique<ColorSets>();
    ColorSets& m_sets = *m_setsOwner;
    ScriptedPrompter m_prompter;
};

TEST_F(ColorSetsTest, TheWindowStartsWithAnEmptyListAndPlace0Selected)
{
    EXPECT_EQ(m_sets.SetCount, 0);
    EXPECT_EQ(m_sets.SelectedSet, 0);
    EXPECT_TRUE(m_sets.ListEntries.empty());
    EXPECT_EQ(m_sets.Display.Width(), 128);
    EXPECT_EQ(m_sets.Display.Height(), 128);
}

TEST_F(ColorSetsTest, AnAddedSetGoesToTheEndAndTheListIsRefreshed)
{
    Fill(2);
    // Text typed but not used is lost: the refresh after an add puts the selected set's name back
    // in the box.
    m_sets.NameText = "typed";
    ASSERT_TRUE(m_sets.AddColorSet(NumberedColors(9), "Nine"));
    EXPECT_EQ(m_sets.SetCount, 3);
    EXPECT_EQ(m_sets.ColorSetList[2].Name, "Nine");
    EXPECT_EQ(m_sets.ColorSetList[2].Colors, NumberedColors(9));
    EXPECT_EQ(m_sets.ListEntries, (std::vector<std::string> { "Set 0", "Set 1", "Nine" }));
    // The display keeps showing the selected set, and txtName its name.
    EXPECT_EQ(m_sets.NameText, "Set 0");
    ExpectDisplayShows(NumberedColors(0));
}

TEST_F(ColorSetsTest, TheDisplayShowsTheSelectedSetAsSquaresOfEightPixels)
{
    Fill(3);
    m_sets.Select(2);
    EXPECT_EQ(m_sets.SelectedSet, 2);
    EXPECT_EQ(m_sets.NameText, "Set 2");
    ExpectDisplayShows(NumberedColors(2));

    // A click past the list's entries selects nothing.
    m_sets.Select(3);
    EXPECT_EQ(m_sets.SelectedSet, 2);
}

TEST_F(ColorSetsTest, AnEmptyListDrawsNothing)
{
    // White and "kept" differ from what a refresh would leave, so drawing or renaming by mistake
    // would show.
    m_sets.Display.FillRect(0, 0, 128, 128, kWhite);
    m_sets.NameText = "kept";
    m_sets.RefreshSetList();
    m_sets.RedrawSetDisplay();
    EXPECT_EQ(m_sets.NameText, "kept");
    testing::ExpectPixels(m_sets.Display, [](int, int) { return kWhite; });
}

TEST_F(ColorSetsTest, SquaresAreASixteenthOfTheDisplayRoundedHalvesToEven)
{
    struct Case {
        int width, side;
    };
    // 136 / 16 = 8.5 goes to 8 and 152 / 16 = 9.5 goes to 10. A width of 4 gives 0.25, which would
    // round to 0, but a side is at least 1.
    for (const Case& c : { Case { 128, 8 }, Case { 136, 8 }, Case { 152, 10 }, Case { 4, 1 } }) {
        m_sets.Display.Resize(c.width, c.width);
        EXPECT_EQ(m_sets.SquareSide(), c.side) << c.width;
    }
}

TEST_F(ColorSetsTest, SetColorChangesOneEntryAndRedrawsTheDisplay)
{
    Fill(2);
    m_sets.SetColor(0, 17, MakeColor(1, 2, 3));
    SetColors expected = NumberedColors(0);
    expected[17] = MakeColor(1, 2, 3);
    EXPECT_EQ(m_sets.ColorSetList[0].Colors, expected);
    ExpectDisplayShows(expected);
    // A set that is not shown changes without showing.
    m_sets.SetColor(1, 0, kWhite);
    EXPECT_EQ(m_sets.ColorSetList[1].Colors[0], kWhite);
    ExpectDisplayShows(expected);
}

TEST_F(ColorSetsTest, ApplyCopiesTheSelectedPlaceIntoThePaletteWhateverTheList)
{
    Fill(3);
    m_sets.Select(1);
    m_sets.Apply(m_ws);
    EXPECT_EQ(m_ws.Palette, NumberedColors(1));

    // A place past the end of the list still holds its colours.
    m_sets.Select(2);
    // Set 2 is the last one, so deleting it only lowers SetCount to 2. SelectedSet stays 2, now
    // outside the list, and Apply reads that place all the same.
    ASSERT_TRUE(m_sets.DeleteOrClear(m_prompter, kLeftButton));
    m_sets.Apply(m_ws);
    EXPECT_EQ(m_ws.Palette, NumberedColors(2));
}

TEST_F(ColorSetsTest, AddingTheWorkingPaletteTakesTheNameBoxOrEditorPalette)
{
    m_sets.AddWorkingPalette(m_ws);
    EXPECT_EQ(m_sets.ColorSetList[0].Name, "Editor palette");
    EXPECT_EQ(m_sets.ColorSetList[0].Colors, m_ws.Palette);
    // The first add has refreshed the list and with it the name box, so the new name has to be
    // typed after it.
    m_sets.NameText = "Mine";
    m_sets.AddWorkingPalette(m_ws);
    EXPECT_EQ(m_sets.ColorSetList[1].Name, "Mine");
    EXPECT_EQ(m_sets.SetCount, 2);
}

TEST_F(ColorSetsTest, ARandomPaletteDrawsRedGreenBlueForEachEntryInTurn)
{
    // A draw is multiplied by 256 and rounded. The first three give 0, 0.5 and 1.5, so entry 0
    // becomes 0, 0, 2; once the six are used up, 0.25 gives 64 for the remaining 762 draws.
    std::deque<double> draws = { 0.0, 0.5 / 256, 1.5 / 256, 0.999, 100.0 / 256, 2.5 / 256 };
    int calls = 0;
    const UniformSource draw = [&] {
        ++calls;
        if (draws.empty())
            return 0.25;
        const double next = draws.front();
        draws.pop_front();
        return next;
    };
    ASSERT_TRUE(m_sets.AddRandomPalette(draw));
    EXPECT_EQ(calls, 768);
    const ColorSetRecord& set = m_sets.ColorSetList[0];
    EXPECT_EQ(set.Name, "Random palette");
    // 0.5 and 2.5 go to the even neighbour; 255.7 is capped at 255.
    EXPECT_EQ(set.Colors[0], MakeColor(0, 0, 2));
    EXPECT_EQ(set.Colors[1], MakeColor(255, 100, 2));
    EXPECT_EQ(set.Colors[2], MakeColor(64, 64, 64));
    EXPECT_EQ(set.Colors[255], MakeColor(64, 64, 64));
}

TEST_F(ColorSetsTest, ATimeSeededSourceDrawsFromZeroUpToOne)
{
    const UniformSource draw = TimeSeededUniform();
    double lowest = 1.0, highest = 0.0;
    // With even draws the chance that none of 1000 falls below 0.1 is 0.9 to the power 1000, about
    // 10 to the power -46, so the two limits below do not fail by bad luck.
    for (int k = 0; k < 1000; ++k) {
        const double value = draw();
        ASSERT_GE(value, 0.0);
        ASSERT_LT(value, 1.0);
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    }
    EXPECT_LT(lowest, 0.1);
    EXPECT_GT(highest, 0.9);
}

TEST_F(ColorSetsTest, A256thSetIsNeverAdded)
{
    Fill(254);
    ASSERT_TRUE(m_sets.AddWorkingPalette(m_ws));
    EXPECT_EQ(m_sets.SetCount, 255);
    EXPECT_EQ(m_sets.ListEntries.size(), 255u);

    int calls = 0;
    EXPECT_FALSE(m_sets.AddRandomPalette([&] {
        ++calls;
        return 0.5;
    }));
    // The full list is noticed before any colour is drawn, so a refused add uses up no random
    // numbers.
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(m_sets.AddWorkingPalette(m_ws));
    EXPECT_FALSE(m_sets.AddColorSet(NumberedColors(1), "late"));
    EXPECT_EQ(m_sets.SetCount, 255);
    // Place 255 exists in the array, but no add may write to it.
    EXPECT_NE(m_sets.ColorSetList[255].Name, "late");
}

TEST_F(ColorSetsTest, RenameGivesTheSelectedSetTheNameBoxText)
{
    Fill(3);
    m_sets.Select(1);
    m_sets.NameText = "Renamed";
    m_sets.Rename();
    EXPECT_EQ(m_sets.ListEntries, (std::vector<std::string> { "Set 0", "Renamed", "Set 2" }));
}

TEST_F(ColorSetsTest, DeletingMovesTheLaterSetsUpAndKeepsTheSelection)
{
    Fill(5);
    m_sets.Select(2);
    // Sets 3 and 4 move to places 2 and 3. SelectedSet keeps its number and so now means the set
    // that followed the removed one.
    ASSERT_TRUE(m_sets.DeleteOrClear(m_prompter, kLeftButton));
    EXPECT_EQ(m_sets.SetCount, 4);
    EXPECT_EQ(
        m_sets.ListEntries, (std::vector<std::string> { "Set 0", "Set 1", "Set 3", "Set 4" }));
    EXPECT_EQ(m_sets.SelectedSet, 2);
    EXPECT_EQ(m_sets.NameText, "Set 3");
    ExpectDisplayShows(NumberedColors(3));
    // The removed set waits in the place after the list.
    EXPECT_EQ(m_sets.ColorSetList[4].Name, "Set 2");
}

TEST_F(ColorSetsTest, DeletingAtOrAfterTheLastSetRemovesTheLastSet)
{
    for (const int selected : { 4, 9 }) {
        // Empties the list for the second round, so that Fill starts again at place 0.
        m_sets.SetCount = 0;
        Fill(5);
        // Set directly because Select ignores places past the list's entries, and place 9 is one.
        m_sets.SelectedSet = static_cast<uint8_t>(selected);
        ASSERT_TRUE(m_sets.DeleteOrClear(m_prompter, kLeftButton));
        EXPECT_EQ(
            m_sets.ListEntries, (std::vector<std::string> { "Set 0", "Set 1", "Set 2", "Set 3" }));
        // The display still shows the selected place, outside the list.
        ExpectDisplayShows(m_sets.ColorSetList[selected].Colors);
    }
}

TEST_F(ColorSetsTest, DeletingTheOnlySetLeavesPlace0BlackAndTheNameBoxEmpty)
{
    Fill(1);
    ASSERT_TRUE(m_sets.DeleteOrClear(m_prompter, kLeftButton));
    EXPECT_EQ(m_sets.SetCount, 0);
    EXPECT_TRUE(m_sets.ListEntries.empty());
    // Unlike a set removed from a longer list, the only set does not keep its colours.
    EXPECT_EQ(m_sets.ColorSetList[0].Colors, SetColors {});
    EXPECT_EQ(m_sets.NameText, "");
    EXPECT_FALSE(m_sets.DeleteOrClear(m_prompter, kLeftButton));
    EXPECT_FALSE(m_sets.DeleteOrClear(m_prompter, 2)); // asks nothing either
}

TEST_F(ColorSetsTest, ClearAllAsksFirst)
{
    Fill(3);
    m_prompter.Answer(kAnswerNo);
    // The result is true even though the answer was no, so it does not tell whether anything was
    // cleared; SetCount does.
    ASSERT_TRUE(m_sets.DeleteOrClear(m_prompter, 2));
    ASSERT_EQ(m_prompter.Messages.size(), 1u);
    EXPECT_EQ(m_prompter.Messages[0].Prompt, "Really clear all entries?");
    EXPECT_EQ(m_prompter.Messages[0].Flags, kMbQuestion | kMbYesNo);
    EXPECT_EQ(m_prompter.Messages[0].Title, "Please confirm");
    EXPECT_EQ(m_sets.SetCount, 3);
    EXPECT_EQ(m_sets.ColorSetList[0].Colors, NumberedColors(0));

    m_prompter.Answer(kAnswerYes);
    ASSERT_TRUE(m_sets.DeleteOrClear(m_prompter, 2));
    EXPECT_EQ(m_sets.SetCount, 0);
    EXPECT_TRUE(m_sets.ListEntries.empty());
    EXPECT_EQ(m_sets.NameText, "");
    // Place 0 is still selected, so the palette turning black shows that clearing wiped the
    // colours and not just the count.
    m_sets.Apply(m_ws);
    EXPECT_EQ(m_ws.Palette, SetColors {});
}

TEST_F(ColorSetsTest, AClickOnTheDisplayEditsTheColorUnderIt)
{
    EXPECT_FALSE(m_sets.EditAt(10, 10).has_value());
    Fill(2);
    m_sets.Select(1);
    struct Case {
        double x, y;
        int16_t index;
    };
    // The position is rounded, divided by 8 and limited to the 16 columns and rows. For (-5, 200)
    // the column is limited to 0 and row 25 to 15, which gives 15 * 16 + 0 = 240.
    for (const Case& c : { Case { 0, 0, 0 }, Case { 127, 127, 255 }, Case { 12.6, 3, 1 },
             Case { 7.5, 0, 1 }, // rounded to 8
             Case { 6.5, 8, 16 }, // rounded to 6
             Case { -5, 200, 240 } }) {
        const auto edit = m_sets.EditAt(c.x, c.y);
        ASSERT_TRUE(edit.has_value());
        EXPECT_EQ(*edit, (ColorSetEdit { 1, c.index, NumberedColors(1)[c.index] }))
            << c.x << ", " << c.y;
    }
}

} // namespace
} // namespace mosak
