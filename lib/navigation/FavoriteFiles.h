#pragma once

#include "lib/core/Bytes.h"
#include "lib/core/ReadResult.h"
#include "lib/navigation/Favorites.h"

#include <string>
#include <vector>

namespace mosak {

// The two favorites formats: our own text file (".favorites", read and
// written) and the old binary bookmark file (".bmk", read only). Names are
// Windows-1252 in both.

enum class FavoritesFormat {
    Text,
    Bookmark,
};

// The format is chosen by the file name, not by the dialog's filter: the text
// after the last "." of the path must be "favorites" exactly (case matters);
// every other name is read as a bookmark file.
FavoritesFormat FavoritesFormatOf(const std::string& path);

// The text format, lines ended by CR LF:
//   Mosak 2002 favorites file
//   (empty)
//   3 favorites   <- update this number if you change the file manually!
//   (empty)
//   4096; Intro              one line per favorite: address, "; ", name
//
// The count line is read leniently and kept within 1 to 256; that many lines
// are read after the fourth. A file edited by hand may have fewer, and lines
// without ";": only the complete entries are kept. The address is the number
// before the first ";"; the name starts two characters after it, so a name
// may hold semicolons. Lines may also end with a lone CR or LF.
ReadResult<std::vector<Favorite>> ReadFavoritesFile(ByteView bytes);

// The text format of favorites in their order. A line break inside a name
// (a bookmark file may hold one) is written as a blank, since it would end
// the entry's line.
Bytes FavoritesFileBytes(const std::vector<Favorite>& favorites);

// The bookmark format: "MOB", then up to 256 records of a name ended by a
// zero byte and the address in 4 bytes, low byte first. A record cut short by
// the end of the file is dropped. Refused when the first three bytes are not
// "MOB"; the list is then emptied.
ReadResult<std::vector<Favorite>> ReadBookmarkFile(ByteView bytes);

// The favorites of places 0 to FavoriteCount - 1.
std::vector<Favorite> FavoritesInList(const FavoritesState& state);

// Replaces the list with favorites (at most 256 are taken).
void ReplaceFavorites(FavoritesState& state, const std::vector<Favorite>& favorites);

} // namespace mosak
