#include "lib/core/PaletteIndexer.h"

#include <gtest/gtest.h>

namespace mosak {
namespace {

TEST(PaletteIndexer, OwnEntryFirstThenTheFirstEntryOfTheColour)
{
    std::array<Colour, 256> palette {};
    for (int i = 0; i < 256; ++i)
        palette[static_cast<size_t>(i)] = MakeColour(i, 7, 0);
    palette[40] = palette[4]; // entries 4 and 40 share a colour
    palette[41] = palette[4];
    const PaletteIndexer indexer(palette);
    struct Case {
        const char* Name;
        Colour Rgb;
        int Own;
        std::optional<uint8_t> Index;
    };
    const Case cases[] = {
        { "own entry holds it", MakeColour(4, 7, 0), 40, 40 },
        { "own entry holds another", MakeColour(4, 7, 0), 3, 4 },
        { "no own index", MakeColour(4, 7, 0), PaletteIndexer::kNoOwnIndex, 4 },
        { "own index past the palette", MakeColour(9, 7, 0), 300, 9 },
        { "bits above the colour do not count", MakeColour(4, 7, 0) | 0x7F000000, 41, 41 },
        { "missing", MakeColour(4, 8, 0), 4, std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(indexer.IndexOf(c.Rgb, c.Own), c.Index) << c.Name;
}

} // namespace
} // namespace mosak
