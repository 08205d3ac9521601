// An old bookmark file comes from another program: any content must read
// without undefined behaviour and give at most 256 favorites, each from a
// complete record of the file, and the list must save in the text format and
// read back with the same addresses.
#include "lib/navigation/FavoriteFiles.h"

#include "lib/core/TextCodePage.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const mosak::ReadResult<std::vector<mosak::Favorite>> read
        = mosak::ReadBookmarkFile(mosak::ByteView(data, size));
    if (!read)
        return 0;
    const std::vector<mosak::Favorite>& favorites = read.Value();
    if (favorites.size() > static_cast<size_t>(mosak::kFavoriteLimit))
        std::abort();
    // "MOB", then each record's name, its zero byte and four address bytes.
    size_t recordBytes = 3;
    for (const mosak::Favorite& favorite : favorites)
        recordBytes += mosak::TextToCodePage(favorite.Name).size() + 5;
    if (recordBytes > size)
        std::abort();
    const mosak::ReadResult<std::vector<mosak::Favorite>> saved
        = mosak::ReadFavoritesFile(mosak::FavoritesFileBytes(favorites));
    if (!saved || saved.Value().size() != favorites.size())
        std::abort();
    for (size_t k = 0; k < favorites.size(); ++k)
        if (saved.Value()[k].Address != favorites[k].Address)
            std::abort();
    return 0;
}
