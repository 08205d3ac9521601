#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mosak {

// A bookmark of a file offset. Names are held as UTF-8 like every text of the
// program; the files keep them in the 8-bit code page.
struct Favorite {
    int32_t Address = 0;
    std::string Name;
    bool operator==(const Favorite&) const = default;
};

// 256 favorites, not 255: places 0 to 255 all hold one.
constexpr int16_t kFavoriteLimit = 256;

// The name Add gives when the name box is empty.
constexpr const char* kNoDescription = "No description";

// The FavoritesTool window's state. The list outlives the open file and
// lasts until the program ends. It is held sorted in place (every refresh
// sorts first), so a list position and a place number are the same.
struct FavoritesState {
    std::array<Favorite, kFavoriteLimit> FavoriteList {};
    int16_t FavoriteCount = 0;
    // Set by clicking an entry and to 0 by Add; used by Go to and Rename. It
    // is not moved by Remove, Clear or a load.
    int16_t SelectedFavorite = 0;
    // fbnOrder's pressed state; the window starts with it pressed.
    bool SortByAddress = true;

    // lstFavorites as RefreshFavorites leaves it: one line per favorite, and
    // the highlighted line (-1: none, as after every refresh).
    std::vector<std::string> ListLines;
    int ListIndex = -1;
};

// A number read from a text as a favorite's address: rounded half to even,
// and kept within the 32 bits an address has.
int32_t FavoriteAddress(double number);

// Sorts places 0 to FavoriteCount - 1 by the exchange sort (for i, for j
// from i: exchange when key(j) < key(i)), by address (signed) or by name
// (character code by character code, so "Z" before "a"); equal keys end
// where that procedure leaves them. Then rebuilds the list lines: "4096
// (Intro)" by address, "Intro (4096)" by name; nothing is highlighted.
void RefreshFavorites(FavoritesState& state);

// fbnAddFavorite Click: a new favorite at the address the browser control
// panel's address box shows (read as that box is read, rounded half to even),
// named by the name box or "No description" when it is empty; then
// SelectedFavorite = 0 and a refresh. False, and nothing changes, when the
// list already holds 256.
bool AddFavorite(FavoritesState& state, std::string_view addressBoxText, std::string_view nameText);

// lstFavorites Click on a position: it becomes SelectedFavorite and the
// highlighted line; the result is the name txtName is to show. Nothing for a
// position outside the list.
std::optional<std::string> SelectFavorite(FavoritesState& state, int position);

// fbnGotoFavorite Click and lstFavorites DblClick: the text the browser
// control panel's address box receives (the address of SelectedFavorite in
// decimal) before the window runs that panel's go-to-address action and
// takes the focus back. Nothing when the list is empty.
std::optional<std::string> GoToFavoriteText(const FavoritesState& state);

// fbnDelFavorite Click: the highlighted favorite changes places with the last
// one, the list shrinks by one and is refreshed. False, and nothing changes,
// when nothing is highlighted or the list is empty.
bool RemoveFavorite(FavoritesState& state);

// txtName DblClick: the name of SelectedFavorite becomes the box's text
// (empty too), then a refresh. False when the list is empty.
bool RenameFavorite(FavoritesState& state, std::string_view nameText);

// fbnNewList Click: the list is emptied without asking, then refreshed.
void ClearFavorites(FavoritesState& state);

// fbnOrder Click: SortByAddress = the button's pressed state, then a refresh.
void SetSortByAddress(FavoritesState& state, bool pressed);

// lblOrder Click: flips SortByAddress, then a refresh. The result is the
// pressed state fbnOrder is to show (setting it by code runs no handler).
bool ToggleSortByAddress(FavoritesState& state);

// txtName's key rule: a typed semicolon never reaches the box, since the
// text format ends the address at the first one. True for the character the
// window is to swallow.
bool SwallowedInName(char32_t typed);

} // namespace mosak
