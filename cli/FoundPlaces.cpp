/*
 * Turns found places into the text of one output line each: an offset, and for a tile its
 * variant's name after it.
 */
#include "cli/FoundPlaces.h"

#include <cinttypes>
#include <cstdio>

namespace mosak::cli {

std::string OffsetText(int32_t offset)
{
    char text[32];
    std::snprintf(
        text, sizeof text, "0x%08" PRIX32 " %" PRId32, static_cast<uint32_t>(offset), offset);
    return text;
}

std::string TileFindText(const TileFind& find)
{
    return OffsetText(find.Offset) + " " + kTileVariantNames[static_cast<size_t>(find.Variant)];
}

} // namespace mosak::cli
