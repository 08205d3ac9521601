/*
 * Checks that the vector decoders produce the same pixels as the table-driven one. Selecting a
 * setup stores the mode and cell size in the workspace, and the cell format resolved from there
 * fixes which source bytes an address needs. Those bytes are filled at random and decoded by the
 * tables, by the entry point that takes no instruction set, and by the vector sets the processor
 * has; whole output buffers are then compared.
 */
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

using testing::DecodeSetup;
using testing::EveryModeAnd;

class MemoryDecoderTest : public testing::TileFixture { };

constexpr Instructions kVectorSets[] = { Instructions::Sse2, Instructions::Avx2 };

// Every vector path this processor runs against the table-driven one, each
// given a span holding exactly the bytes of the cells it decodes: a load
// reaching past either end of a span shows in the sanitizer build. Odd
// addresses put the cells off any alignment; the sprite's quadrants change
// with the address.
TEST_F(MemoryDecoderTest, VectorPathsEqualTablesOnExactSpans)
{
    // Depth positions 0, 2 and 3 mean 1, 4 and 8 bits per pixel, so 8x7 at position 2 has seven
    // rows of four bytes.
    const std::vector<DecodeSetup> setups
        = EveryModeAnd({ DecodeSetup { kModeBitmap, 8, 8, 2 }, DecodeSetup { kModeBitmap, 8, 7, 2 },
            DecodeSetup { kModeBitmap, 8, 13, 2 }, DecodeSetup { kModeBitmap, 8, 3, 3 },
            DecodeSetup { kModeBitmap, 8, 8, 3 }, DecodeSetup { kModeBitmap, 12, 3, 2 },
            DecodeSetup { kModeBitmap, 8, 8, 0 }, DecodeSetup { kModeBitmap, 8, 9, 0 } });

    std::mt19937 random(2002);
    for (const DecodeSetup& setup : setups) {
        UseMode(setup.Mode, setup.Width, setup.Height, setup.DepthPosition);
        const CellFormat format = ResolveCellFormat(*Ws);
        const int cells = CellsToDecode(format, 9);
        for (const int32_t address : { 0, 1, 33, 70, 161, 255 }) {
            SCOPED_TRACE(Ws->CurrentMode().Name + " " + std::to_string(setup.Width) + "x"
                + std::to_string(setup.Height) + " depth " + std::to_string(setup.DepthPosition)
                + " at " + std::to_string(address));
            for (const int firstCell : { 0, 1 }) {
                // The extent depends on the address and cell count but not on firstCell, so both
                // rounds get a span of the same size.
                const ByteRange span = CallSpan(format, address, cells);
                const auto size = static_cast<size_t>(span.End - span.First);
                const auto bytes = std::make_unique<uint8_t[]>(size);
                for (size_t i = 0; i < size; ++i)
                    bytes[i] = static_cast<uint8_t>(random());
                // All output buffers start with the same filler, so a pixel that only one path
                // writes shows as a difference unless its value happens to be 0xA7.
                std::vector<uint8_t> tables(static_cast<size_t>(cells * format.CellPixels), 0xA7);
                std::vector<uint8_t> best = tables;
                DecodeCellsFromMemoryWith(Instructions::Tables, format, bytes.get(), span.First,
                    address, firstCell, cells, tables.data());
                DecodeCellsFromMemory(
                    format, bytes.get(), span.First, address, firstCell, cells, best.data());
                EXPECT_EQ(best, tables) << "from cell " << firstCell;
                for (const Instructions set : kVectorSets) {
                    // The comparison relies on the enumerators being ordered by capability; a set
                    // the processor lacks would end the run with an illegal instruction.
                    if (set > AvailableInstructions())
                        continue;
                    std::vector<uint8_t> vector(tables.size(), 0xA7);
                    DecodeCellsFromMemoryWith(set, format, bytes.get(), span.First, address,
                        firstCell, cells, vector.data());
                    EXPECT_EQ(vector, tables)
                        << "from cell " << firstCell << ", instructions " << static_cast<int>(set);
                }
            }
        }
    }
}

} // namespace
} // namespace mosak
