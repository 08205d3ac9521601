/*
 * Manages the list of favorites and the lines the window shows for it. Add, remove, rename, clear
 * and a change of order alter FavoritesState and then call RefreshFavorites, which sorts the
 * places and rebuilds the lines. Sorting can move entries, so a place number found before a
 * refresh may mean another favorite after it. SelectedFavorite and ListIndex are separate: going
 * to and renaming use the first, removing uses the second.
 */
#include "lib/navigation/Favorites.h"

#include "lib/core/NumberText.h"
#include "lib/core/Rounding.h"

#include <limits>
#include <utility>

namespace mosak {
namespace {

bool KeyBefore(const Favorite& a, const Favorite& b, bool byAddress)
{
    // std::string compares as unsigned bytes, and UTF-8 keeps the order of
    // the character codes it encodes.
    return byAddress ? a.Address < b.Address : a.Name < b.Name;
}

void SortFavorites(FavoritesState& state)
{
    // Not a stable sort: favorites with equal keys end where these exchanges
    // leave them, and users see that order.
    const int n = state.FavoriteCount;
    // Addresses 5 (A), 5 (B), 3 (C) show the effect: C changes places with A in the first round,
    // which gives C, B, A, so the two equal entries end up reversed.
    for (int i = 0; i < n; ++i)
        for (int j = i; j < n; ++j)
            if (KeyBefore(state.FavoriteList[j], state.FavoriteList[i], state.SortByAddress))
                std::swap(state.FavoriteList[i], state.FavoriteList[j]);
}

std::string ListLine(const Favorite& favorite, bool byAddress)
{
    const std::string address = IntegerText(favorite.Address);
    return byAddress ? address + " (" + favorite.Name + ")" : favorite.Name + " (" + address + ")";
}

} // namespace

int32_t FavoriteAddress(double number)
{
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The limits are tested before
    // the cast, which is undefined for a value out of range.
    const double rounded = RoundHalfEven(number);
    if (rounded <= std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    if (rounded >= std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(rounded);
}

void RefreshFavorites(FavoritesState& state)
{
    // Sorting comes before the lines are built, so that line k describes place k.
    SortFavorites(state);
    state.ListLines.clear();
    for (int place = 0; place < state.FavoriteCount; ++place)
        state.ListLines.push_back(ListLine(state.FavoriteList[place], state.SortByAddress));
    state.ListIndex = -1;
}

bool AddFavorite(FavoritesState& state, std::string_view addressBoxText, std::string_view nameText)
{
    if (state.FavoriteCount >= kFavoriteLimit)
        return false;
    // The first free place is filled before the count includes it. The refresh may then move the
    // entry, so this reference must not be used for it afterwards.
    Favorite& favorite = state.FavoriteList[state.FavoriteCount];
    favorite.Address = FavoriteAddress(ReadTypedNumber(addressBoxText));
    favorite.Name = nameText.empty() ? std::string(kNoDescription) : std::string(nameText);
    ++state.FavoriteCount;
    // Place 0 is whichever favorite sorts first, not necessarily the one just added.
    state.SelectedFavorite = 0;
    RefreshFavorites(state);
    return true;
}

std::optional<std::string> SelectFavorite(FavoritesState& state, int position)
{
    // FavoriteCount is the bound, not the array size, since places past it can hold entries that
    // were removed.
    if (position < 0 || position >= state.FavoriteCount)
        return std::nullopt;
    state.SelectedFavorite = static_cast<int16_t>(position);
    state.ListIndex = position;
    return state.FavoriteList[position].Name;
}

std::optional<std::string> GoToFavoriteText(const FavoritesState& state)
{
    if (state.FavoriteCount == 0)
        return std::nullopt;
    return IntegerText(state.FavoriteList[state.SelectedFavorite].Address);
}

bool RemoveFavorite(FavoritesState& state)
{
    if (state.FavoriteCount == 0 || state.ListIndex < 0 || state.ListIndex >= state.FavoriteCount)
        return false;
    // The gap is filled from the end without shifting the rest, and the refresh restores the
    // order. The last favorite changes places with itself.
    std::swap(state.FavoriteList[state.ListIndex], state.FavoriteList[state.FavoriteCount - 1]);
    --state.FavoriteCount;
    RefreshFavorites(state);
    return true;
}

bool RenameFavorite(FavoritesState& state, std::string_view nameText)
{
    if (state.FavoriteCount == 0)
        return false;
    // An empty name is stored as it is; only AddFavorite puts in "No description". When sorted by
    // name, the refresh may move the entry while SelectedFavorite keeps its number.
    state.FavoriteList[state.SelectedFavorite].Name = std::string(nameText);
    RefreshFavorites(state);
    return true;
}

void ClearFavorites(FavoritesState& state)
{
    // Only the count is reset; the entries stay in the array until they are overwritten.
    state.FavoriteCount = 0;
    RefreshFavorites(state);
}

void SetSortByAddress(FavoritesState& state, bool pressed)
{
    state.SortByAddress = pressed;
    RefreshFavorites(state);
}

bool ToggleSortByAddress(FavoritesState& state)
{
    SetSortByAddress(state, !state.SortByAddress);
    return state.SortByAddress;
}

bool SwallowedInName(char32_t typed)
{
    return typed == U';';
}

} // namespace mosak
