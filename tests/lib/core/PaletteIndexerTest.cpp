/*
 * Checks how a colour becomes a palette index: the caller's own index wins if its entry holds the
 * colour, otherwise the lowest matching entry is taken, and a colour found nowhere gives no index.
 */
#include "lib/core/PaletteIndexer.h"

#include <gtest/gtest.h>

namespace mosak {
namespace {

TEST(PaletteIndexer, OwnEntryFirstThenTheFirstEntryOfTheColor)
{
    std::array<Color, 256> palette {};
    // The first argument follows the index, so all entries differ until the copies below put
    // MakeColor(4, 7, 0) at 4, 40 and 41.
    for (int i = 0; i < 256; ++i)
        palette[static_cast<size_t>(i)] = MakeColor(i, 7, 0);
    palette[40] = palette[4]; // entries 4 and 40 share a colour
    palette[41] = palette[4];
    const PaletteIndexer indexer(palette);
    struct Case {
        const char* Name;
        Color Rgb;
        int Own;
        std::optional<uint8_t> Index;
    };
    const Case cases[] = {
        { "own entry holds it", MakeColor(4, 7, 0), 40, 40 },
        { "own entry holds another", MakeColor(4, 7, 0), 3, 4 },
        { "no own index", MakeColor(4, 7, 0), PaletteIndexer::kNoOwnIndex, 4 },
        { "own index past the palette", MakeColor(9, 7, 0), 300, 9 },
        { "bits above the colour do not count", MakeColor(4, 7, 0) | 0x7F000000, 41, 41 },
        { "missing", MakeColor(4, 8, 0), 4, std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(indexer.IndexOf(c.Rgb, c.Own), c.Index) << c.Name;
}

} // namespace
} // namespace mosak
