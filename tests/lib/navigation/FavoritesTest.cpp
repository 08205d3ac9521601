/*
 * Checks the operations on the favorites list in memory: sorting, adding, selecting, removing,
 * renaming and clearing. The state keeps the favorites in numbered places, of which the first
 * FavoriteCount are in use, and the refresh sorts these places themselves and writes ListLines
 * from them. An index given to SelectFavorite is therefore a position after the last sort, not the
 * order of entry. The highlight (ListIndex) and SelectedFavorite are separate: a refresh drops the
 * first and keeps the second, and the operations differ in which one they go by.
 */
#include "lib/navigation/Favorites.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace mosak {
namespace {

using Lines = std::vector<std::string>;

// A list holding favorites in their places, then refreshed.
FavoritesState ListOf(const std::vector<Favorite>& favorites, bool byAddress = true)
{
    FavoritesState state;
    // Has to be set before the refresh below, which sorts by it and words the lines to match.
    state.SortByAddress = byAddress;
    // Writes to the places directly and not through AddFavorite, so the sort meets the favorites
    // in exactly the order given. The tests on equal keys depend on that.
    for (const Favorite& favorite : favorites)
        state.FavoriteList[state.FavoriteCount++] = favorite;
    RefreshFavorites(state);
    return state;
}

// Copies only the places in use; what stands behind FavoriteCount does not belong to the list.
std::vector<Favorite> Places(const FavoritesState& state)
{
    return { state.FavoriteList.begin(), state.FavoriteList.begin() + state.FavoriteCount };
}

TEST(FavoritesSort, ListLinesShowAddressAndNameInTheOrderOfTheSort)
{
    FavoritesState state = ListOf({ { 4096, "Intro" } });
    EXPECT_EQ(state.ListLines, Lines { "4096 (Intro)" });
    // The switch alone must rewrite the lines, with the sort key in front; the test does not call
    // a refresh itself.
    SetSortByAddress(state, false);
    EXPECT_EQ(state.ListLines, Lines { "Intro (4096)" });
}

TEST(FavoritesSort, EqualKeysEndWhereTheExchangesLeaveThem)
{
    // Place 2 changes places with place 0, which takes "first" behind
    // "second": a stable sort would keep first before second.
    const FavoritesState byAddress = ListOf({ { 2, "first" }, { 2, "second" }, { 1, "third" } });
    EXPECT_EQ(byAddress.ListLines, (Lines { "1 (third)", "2 (second)", "2 (first)" }));

    // The same happens by name: "a" changes places with the first "b", which gives a 10, b 20, b
    // 30. The two equal names are not put in order of address; 30 is last only because it was
    // moved there.
    const FavoritesState byName = ListOf({ { 30, "b" }, { 20, "b" }, { 10, "a" } }, false);
    EXPECT_EQ(byName.ListLines, (Lines { "a (10)", "b (20)", "b (30)" }));
}

TEST(FavoritesSort, NamesCompareCharacterCodeByCharacterCode)
{
    // Capitals come before all small letters, since Z is 90 and a is 97, and a name comes before a
    // longer one that starts with it.
    const struct {
        std::vector<std::string> Names;
        Lines Sorted;
    } cases[] = {
        { { "b", "A", "a" }, { "A", "a", "b" } },
        { { "a", "Z" }, { "Z", "a" } },
        { { "ab", "a", "" }, { "", "a", "ab" } },
        // é is 233 and € is 8364: the order of their codes, not of their bytes in the file.
        { { "\u20AC", "\u00E9", "z" }, { "z", "\u00E9", "\u20AC" } },
    };
    for (const auto& c : cases) {
        std::vector<Favorite> favorites;
        // All favorites share one address, so only the names can decide the order.
        for (const std::string& name : c.Names)
            favorites.push_back({ 7, name });
        const FavoritesState state = ListOf(favorites, false);
        Lines names;
        for (const Favorite& favorite : Places(state))
            names.push_back(favorite.Name);
        EXPECT_EQ(names, c.Sorted);
    }
}

TEST(FavoritesSort, AddressesCompareSigned)
{
    // Compared as unsigned numbers, -3 would be 4294967293 and come last.
    const FavoritesState state = ListOf({ { 5, "five" }, { -3, "minus" }, { 0, "zero" } });
    EXPECT_EQ(state.ListLines, (Lines { "-3 (minus)", "0 (zero)", "5 (five)" }));
}

TEST(FavoritesAdd, TakesTheAddressBoxAsTypedAndTheNameOrItsStandIn)
{
    // The box is read up to the first character that does not fit, so "1 000" gives 1; blanks in
    // front are skipped. &H400 is 4 times 256, which is 1024. Halves go to the even neighbour
    // (12.5 to 12, 13.5 to 14), text without a number is 0, and a number that is too large becomes
    // the largest 32-bit value.
    const struct {
        const char* Box;
        const char* Name;
        Favorite Added;
    } cases[] = {
        { "1000", "Boss", { 1000, "Boss" } },
        { "&H400", "", { 1024, "No description" } },
        { "  12.5", "x", { 12, "x" } },
        { "13.5", "x", { 14, "x" } },
        { "-7", "x", { -7, "x" } },
        { "1 000", "x", { 1, "x" } },
        { "abc", "x", { 0, "x" } },
        { "99999999999", "x", { std::numeric_limits<int32_t>::max(), "x" } },
    };
    for (const auto& c : cases) {
        FavoritesState state;
        ASSERT_TRUE(AddFavorite(state, c.Box, c.Name)) << c.Box;
        EXPECT_EQ(Places(state), std::vector<Favorite> { c.Added }) << c.Box;
    }
}

TEST(FavoritesAdd, SelectsPlaceZeroAndClearsTheHighlight)
{
    FavoritesState state = ListOf({ { 10, "a" }, { 20, "b" } });
    // Selects another entry first, so that both the selection of 0 and the lost highlight must
    // come from the add.
    ASSERT_TRUE(SelectFavorite(state, 1));
    ASSERT_TRUE(AddFavorite(state, "5", "c"));
    EXPECT_EQ(state.SelectedFavorite, 0);
    EXPECT_EQ(state.ListIndex, -1);
    // The new 5 sorts in front of 10 and 20, so place 0 is the favorite just added.
    EXPECT_EQ(GoToFavoriteText(state), "5");
}

TEST(FavoritesAdd, TheListHolds256AndThe257thAddDoesNothing)
{
    FavoritesState state;
    // The addresses fall from 1000 to 745, so each add has to sort its favorite to the front of
    // the list.
    for (int k = 0; k < 256; ++k)
        ASSERT_TRUE(AddFavorite(state, std::to_string(1000 - k), "n"));
    // A successful add would set the selection to 0, so 3 shows afterwards whether the refused add
    // touched it.
    ASSERT_TRUE(SelectFavorite(state, 3));
    const FavoritesState before = state;

    EXPECT_FALSE(AddFavorite(state, "1", "late"));
    EXPECT_EQ(state.FavoriteCount, 256);
    EXPECT_EQ(Places(state), Places(before));
    EXPECT_EQ(state.SelectedFavorite, 3);
    EXPECT_EQ(state.ListLines.size(), 256u);
    EXPECT_EQ(state.ListLines.front(), "745 (n)");
}

TEST(FavoritesSelect, TheClickedEntryIsSelectedHighlightedAndNamed)
{
    FavoritesState state = ListOf({ { 30, "c" }, { 10, "a" }, { 20, "b" } });
    // Position 2 is "c" only after the sort to 10, 20, 30; it was entered first.
    EXPECT_EQ(SelectFavorite(state, 2), "c");
    EXPECT_EQ(state.SelectedFavorite, 2);
    EXPECT_EQ(state.ListIndex, 2);
    EXPECT_EQ(GoToFavoriteText(state), "30");

    // 3 is one past the last entry and -1 is in front of the first. Both give no name and must
    // leave the earlier selection and highlight as they were.
    EXPECT_EQ(SelectFavorite(state, 3), std::nullopt);
    EXPECT_EQ(SelectFavorite(state, -1), std::nullopt);
    EXPECT_EQ(state.SelectedFavorite, 2);
    EXPECT_EQ(state.ListIndex, 2);
}

TEST(FavoritesGoTo, AnEmptyListGoesNowhere)
{
    FavoritesState state;
    EXPECT_EQ(GoToFavoriteText(state), std::nullopt);
    state = ListOf({ { -12, "negative" } });
    EXPECT_EQ(GoToFavoriteText(state), "-12");
    ClearFavorites(state);
    EXPECT_EQ(GoToFavoriteText(state), std::nullopt);
}

TEST(FavoritesRemove, TheHighlightedEntryGoesAndTheRestIsSortedAgain)
{
    FavoritesState state = ListOf({ { 10, "a" }, { 20, "b" }, { 30, "c" } });
    ASSERT_TRUE(SelectFavorite(state, 0));
    // The removal refreshes the list, so the highlight is gone afterwards and a second removal
    // needs a new selection.
    EXPECT_TRUE(RemoveFavorite(state));
    EXPECT_EQ(state.FavoriteCount, 2);
    EXPECT_EQ(state.ListLines, (Lines { "20 (b)", "30 (c)" }));
    EXPECT_EQ(state.ListIndex, -1);
}

TEST(FavoritesRemove, NothingHappensWithoutAHighlightOrWithAnEmptyList)
{
    FavoritesState state = ListOf({ { 10, "a" }, { 20, "b" } });
    ASSERT_TRUE(SelectFavorite(state, 1));
    // Every refresh takes the highlight away, while SelectedFavorite stays.
    SetSortByAddress(state, true);
    // SelectedFavorite still points at an entry here, so the refusal shows that the removal goes
    // by the highlight.
    EXPECT_FALSE(RemoveFavorite(state));
    EXPECT_EQ(state.FavoriteCount, 2);

    FavoritesState empty;
    // Set by hand so that only the empty list can stop the removal, not a missing highlight.
    empty.ListIndex = 0;
    EXPECT_FALSE(RemoveFavorite(empty));
}

TEST(FavoritesRename, TheSelectedFavoriteTakesTheBoxTextAndTheListIsSortedAgain)
{
    FavoritesState state = ListOf({ { 10, "a" }, { 20, "b" } }, false);
    // Under the sort by name the renamed favorite moves from place 0 to place 1, so the next
    // selection asks for 1 to get the same favorite again.
    ASSERT_TRUE(SelectFavorite(state, 0));
    EXPECT_TRUE(RenameFavorite(state, "z"));
    EXPECT_EQ(state.ListLines, (Lines { "b (20)", "z (10)" }));
    // Renaming to nothing keeps the empty name; only Add stands in for it.
    ASSERT_TRUE(SelectFavorite(state, 1));
    EXPECT_TRUE(RenameFavorite(state, ""));
    EXPECT_EQ(state.ListLines, (Lines { " (10)", "b (20)" }));

    FavoritesState empty;
    EXPECT_FALSE(RenameFavorite(empty, "x"));
    // With nothing in the list, place 0 must not take the name either, or it would hold text that
    // belongs to no favorite.
    EXPECT_EQ(empty.FavoriteList[0].Name, "");
}

TEST(FavoritesOrder, TheButtonSetsAndTheLabelFlipsTheSorting)
{
    // Address and name give opposite orders here, so every change of the sorting shows in the
    // lines. The toggle returns the new setting: false after the first flip, true after the
    // second.
    FavoritesState state = ListOf({ { 20, "a" }, { 10, "b" } });
    EXPECT_EQ(state.ListLines, (Lines { "10 (b)", "20 (a)" }));
    EXPECT_FALSE(ToggleSortByAddress(state));
    EXPECT_EQ(state.ListLines, (Lines { "a (20)", "b (10)" }));
    EXPECT_TRUE(ToggleSortByAddress(state));
    EXPECT_EQ(state.ListLines, (Lines { "10 (b)", "20 (a)" }));
    SetSortByAddress(state, false);
    EXPECT_FALSE(state.SortByAddress);
    EXPECT_EQ(state.ListLines, (Lines { "a (20)", "b (10)" }));
}

TEST(FavoritesClear, EmptiesTheListWithoutAsking)
{
    FavoritesState state = ListOf({ { 1, "a" }, { 2, "b" } });
    ClearFavorites(state);
    EXPECT_EQ(state.FavoriteCount, 0);
    EXPECT_TRUE(state.ListLines.empty());
}

TEST(FavoritesNameBox, OnlyATypedSemicolonIsSwallowed)
{
    EXPECT_TRUE(SwallowedInName(U';'));
    // U+037E is the Greek question mark, which looks like a semicolon but has another code, and
    // must be let through. The cast prints that code as a number when a check fails.
    for (const char32_t typed : { U'a', U',', U':', U' ', U'\u037E' })
        EXPECT_FALSE(SwallowedInName(typed)) << static_cast<uint32_t>(typed);
}

} // namespace
} // namespace mosak
