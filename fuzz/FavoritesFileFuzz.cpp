// A favorites file may have been edited by hand: any content must read
// without undefined behaviour, give at most 256 favorites, and what it gives
// must survive being saved and read again unchanged.
#include "lib/navigation/FavoriteFiles.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const mosak::ReadResult<std::vector<mosak::Favorite>> read
        = mosak::ReadFavoritesFile(mosak::ByteView(data, size));
    if (!read)
        return 0;
    if (read.Value().size() > static_cast<size_t>(mosak::kFavoriteLimit))
        std::abort();
    const mosak::Bytes saved = mosak::FavoritesFileBytes(read.Value());
    const mosak::ReadResult<std::vector<mosak::Favorite>> again = mosak::ReadFavoritesFile(saved);
    if (!again || again.Value() != read.Value())
        std::abort();
    return 0;
}
