#pragma once

#include <cstddef>

namespace mosak {

struct FavoritesState;
class Prompter;

// The dialogs' filters, in the order their entries are offered.
constexpr const char* kLoadFavoritesFilter
    = "Mosak 2002 Favorites file (*.favorites)|*.favorites|old Mosak bookmark file "
      "(*.bmk)|*.bmk|All files (*.*)|*.*";
constexpr const char* kSaveFavoritesFilter = "Mosak 2002 Favorites file (*.favorites)|*.favorites";

// Larger files are not read: 256 entries never need as much.
constexpr size_t kFavoritesFileLimit = 16u << 20;

// fbnLoadFavorite Click: the open dialog (no preset name), then the file in
// the format its name gives. The list is replaced without asking, or kept
// when a text file is refused, or emptied when a bookmark file is refused
// (the user is told why); then RefreshFavorites. A cancelled dialog, a file
// that is not there (the user is told) or one too large changes nothing.
// True when the list was refreshed: the window then shows ListLines again.
bool LoadFavorites(FavoritesState& state, Prompter& prompter);

// fbnSaveFavorite Click: the save dialog (no preset name; a name typed
// without an extension gets ".favorites", which the loader needs), the
// question before an existing file is replaced, then the text format of the
// list in its place order, written whole through a temporary file. A failure
// is shown with the file's name and the reason. True when the file was
// written.
bool SaveFavorites(const FavoritesState& state, Prompter& prompter);

} // namespace mosak
