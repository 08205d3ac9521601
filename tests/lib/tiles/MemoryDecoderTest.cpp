#include "lib/tiles/MemoryDecoder.h"

#include "lib/tiles/ModeRecord.h"
#include "lib/tiles/TileLayout.h"
#include "tests/lib/tiles/TileFixture.h"

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace mosak {
namespace {

class MemoryDecoderTest : public testing::TileFixture { };

// The vector path against the table-driven one, each given a span holding
// exactly the bytes of the cells it decodes: a load reaching past either end
// of a span shows in the sanitizer build. Odd addresses put the cells off any
// alignment; the sprite's quadrants change with the address.
TEST_F(MemoryDecoderTest, VectorPathEqualsTablesOnExactSpans)
{
    struct Setup {
        uint8_t Mode;
        int Width = 8;
        int Height = 8;
        int DepthPosition = 0;
    };
    std::vector<Setup> setups;
    for (uint8_t mode = 0; mode < kModeCount; ++mode)
        if (mode != kModeBitmap)
            setups.push_back({ mode });
    for (const Setup bitmap : { Setup { kModeBitmap, 8, 8, 2 }, Setup { kModeBitmap, 8, 7, 2 },
             Setup { kModeBitmap, 8, 13, 2 }, Setup { kModeBitmap, 8, 3, 3 },
             Setup { kModeBitmap, 8, 8, 3 }, Setup { kModeBitmap, 12, 3, 2 } })
        setups.push_back(bitmap);

    std::mt19937 random(2002);
    for (const Setup& setup : setups) {
        UseMode(setup.Mode, setup.Width, setup.Height, setup.DepthPosition);
        const CellFormat format = ResolveCellFormat(*Ws);
        const int cells = CellsToDecode(format, 9);
        for (const int32_t address : { 0, 1, 33, 70, 161, 255 }) {
            SCOPED_TRACE(Ws->CurrentMode().Name + " " + std::to_string(setup.Width) + "x"
                + std::to_string(setup.Height) + " depth " + std::to_string(setup.DepthPosition)
                + " at " + std::to_string(address));
            for (const int firstCell : { 0, 1 }) {
                const ByteRange span = CallSpan(format, address, cells);
                const auto size = static_cast<size_t>(span.End - span.First);
                const auto bytes = std::make_unique<uint8_t[]>(size);
                for (size_t i = 0; i < size; ++i)
                    bytes[i] = static_cast<uint8_t>(random());
                std::vector<uint8_t> vector(static_cast<size_t>(cells * format.CellPixels), 0xA7);
                std::vector<uint8_t> tables = vector;
                DecodeCellsFromMemory(
                    format, bytes.get(), span.First, address, firstCell, cells, vector.data());
                DecodeCellsFromMemoryByTables(
                    format, bytes.get(), span.First, address, firstCell, cells, tables.data());
                EXPECT_EQ(vector, tables) << "from cell " << firstCell;
            }
        }
    }
}

} // namespace
} // namespace mosak
