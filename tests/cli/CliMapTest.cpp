/*
 * Writes ROM files whose map entries are packed by hand, runs the map command on them and compares
 * the PNG it makes with the same bytes decoded here. TilePixel reads one pixel of a tile, and
 * ExpectShown uses it to work out the palette index that belongs at each place of the picture. The
 * two rendering tests differ in how entries are stored, and both end in that same comparison. The
 * last test gives lines that must be refused before any map is drawn.
 */
#include "tests/cli/CliTestSupport.h"

#include <QImage>

namespace mosak::cli {
namespace {

using namespace mosak::cli::testing;

class CliMap : public CliRun { };

// GBA 4bpp tiles, decoded here from their published layout: 4 bytes a row,
// the left pixel of each pair in the low nibble.
int TilePixel(const Bytes& rom, int64_t tileAddress, int x, int y)
{
    // Pixel (5, 2) lies in byte 2 * 4 + 5 / 2 = 10 of the tile, and being odd it takes the high
    // nibble.
    const uint8_t byte = rom[static_cast<size_t>(tileAddress + y * 4 + x / 2)];
    return x % 2 == 0 ? byte & 0x0F : byte >> 4;
}

// What the picture must show at one place of the map. Index counts tiles from the tiles offset
// with any index offset already added, so the list that is stored and the list that is expected
// can differ.
struct Entry {
    int Index;
    bool FlipX;
    bool FlipY;
    int Row;
};

// The map as the console shows it: each pixel from the entry's tile, flipped,
// plus 16 times its palette row.
void ExpectShown(const QImage& image, const Bytes& rom, const std::vector<Entry>& entries,
    int width, int64_t tilesBase)
{
    for (size_t n = 0; n < entries.size(); ++n) {
        const Entry& e = entries[n];
        // Entries run row by row: at width 3, entry 4 is in column 1 of row 1, so its top left
        // pixel is (8, 8).
        const int left = static_cast<int>(n) % width * 8;
        const int top = static_cast<int>(n) / width * 8;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                // A flipped tile is read from its far edge, so x = 0 shows pixel 7. A tile is 32
                // bytes, and the largest sum, 15 + 16 * 15 = 255, still fits an 8-bit index.
                const int expected = TilePixel(rom, tilesBase + e.Index * 32, e.FlipX ? 7 - x : x,
                                         e.FlipY ? 7 - y : y)
                    + 16 * e.Row;
                // A failed ASSERT leaves only this helper, which must return void for that, and
                // the calling test goes on.
                ASSERT_EQ(image.pixelIndex(left + x, top + y), expected)
                    << "entry " << n << " pixel " << x << "," << y;
            }
    }
}

TEST_F(CliMap, RendersEachEntryFlippedAndInItsPaletteRow)
{
    // Random pixels make it very unlikely that a wrong tile or a missed flip gives the right
    // picture.
    Bytes rom = RandomBytes(0x4000, 7);
    const std::vector<Entry> entries = {
        { 0, false, false, 0 },
        { 1, true, false, 3 },
        { 2, false, true, 15 },
        { 3, true, true, 1 },
        { 0x3F, false, false, 7 },
        { 5, true, true, 0 },
    };
    // GBA text entries, little-endian, at 0x100: pppp vhtt tttttttt.
    Bytes gba(rom);
    for (size_t n = 0; n < entries.size(); ++n) {
        const Entry& e = entries[n];
        // Entry 1 becomes 1 + 0x400 + 0x3000 = 0x3401, stored as the bytes 01 34.
        const int value = e.Index | (e.FlipX ? 0x400 : 0) | (e.FlipY ? 0x800 : 0) | e.Row << 12;
        gba[0x100 + 2 * n] = static_cast<uint8_t>(value);
        gba[0x101 + 2 * n] = static_cast<uint8_t>(value >> 8);
    }
    WriteFile(Path("game.gba"), gba);
    const RunResult result = Run({ "map", Path("game.gba").string(), "--mode", "gba4",
        "--map-format", "gba", "--map-offset", "0x100", "--tiles-offset", "0x1000", "--width", "3",
        "--height", "2", "--out", Path("map.png").string() });
    ASSERT_EQ(result.Status, 0) << result.Err;
    const QImage image(QString::fromStdString(Path("map.png").string()));
    // QImage::pixelIndex is meant for images with a colour table, so the format is settled before
    // pixels are compared.
    ASSERT_EQ(image.format(), QImage::Format_Indexed8);
    ASSERT_EQ(image.size(), QSize(24, 16));
    ExpectShown(image, gba, entries, 3, 0x1000);

    // The colour table is the working palette, as decode writes it.
    ASSERT_EQ(Run({ "decode", Path("game.gba").string(), "--mode", "gba4", "--offset", "0", "--out",
                      Path("tiles.png").string() })
                  .Status,
        0);
    EXPECT_EQ(image.colorTable(),
        QImage(QString::fromStdString(Path("tiles.png").string())).colorTable());
}

TEST_F(CliMap, MegaDriveEntriesAreBigEndianAndTheIndexOffsetCounts)
{
    Bytes rom = RandomBytes(0x4000, 9);
    // Palette rows of 16 at 4 bpp: pccvhttt tttttttt, high byte first.
    const std::vector<Entry> stored = { { 2, true, false, 3 }, { 6, false, true, 1 } };
    for (size_t n = 0; n < stored.size(); ++n) {
        const Entry& e = stored[n];
        // The first entry becomes 2 + 0x800 + 0x6000 = 0x6802, stored as the bytes 68 02.
        const int value = e.Index | (e.FlipX ? 0x800 : 0) | (e.FlipY ? 0x1000 : 0) | e.Row << 13;
        rom[2 * n] = static_cast<uint8_t>(value >> 8);
        rom[2 * n + 1] = static_cast<uint8_t>(value);
    }
    WriteFile(Path("game.md"), rom);
    // The tiles are GBA 4bpp here so that this test's decoder serves; the
    // entry format does not depend on the mode.
    const RunResult result = Run({ "map", Path("game.md").string(), "--mode", "gba4",
        "--map-format", "md", "--map-offset", "0", "--tiles-offset", "0x800", "--index-offset", "4",
        "--width", "1", "--height", "2", "--out", Path("map.png").string() });
    ASSERT_EQ(result.Status, 0) << result.Err;
    const QImage image(QString::fromStdString(Path("map.png").string()));
    ASSERT_EQ(image.size(), QSize(8, 16));
    // The index offset of 4 turns the stored tiles 2 and 6 into 6 and 10; tile 10 starts at 0x800
    // + 10 * 32 = 0x940.
    ExpectShown(image, rom, { { 6, true, false, 3 }, { 10, false, true, 1 } }, 1, 0x800);
}

TEST_F(CliMap, WrongMapLinesAreRefusedWithAReason)
{
    WriteFile(Path("rom.bin"), Bytes(64, 0));
    const std::string rom = Path("rom.bin").string();
    const std::string png = Path("m.png").string();
    const struct {
        std::vector<std::string> Args;
        const char* Error;
    } cases[] = {
        { { "map", rom, "--mode", "gb", "--map-format", "n64", "--map-offset", "0",
              "--tiles-offset", "0", "--width", "2", "--height", "2", "--out", png },
            "unknown --map-format n64" },
        { { "map", rom, "--mode", "gb", "--map-format", "gbc", "--map-offset", "0",
              "--tiles-offset", "0", "--width", "2", "--height", "2", "--out", png },
            "gbc maps need --attributes-offset" },
        { { "map", rom, "--mode", "gb", "--map-format", "snes", "--map-offset", "0",
              "--tiles-offset", "0", "--width", "2", "--height", "2", "--attributes-offset", "4",
              "--out", png },
            "--attributes-offset applies to gbc, gbc8800 and nes only" },
        { { "map", rom, "--mode", "gb", "--map-format", "snes", "--map-offset", "0",
              "--tiles-offset", "0", "--width", "0", "--height", "2", "--out", png },
            "--width must be from 1 to 4096" },
    };
    for (const auto& c : cases) {
        const RunResult result = Run(c.Args);
        // Status 2 stands for a line that was refused; the message is searched for its reason
        // only, so text around it may change.
        EXPECT_EQ(result.Status, 2) << c.Error;
        EXPECT_NE(result.Err.find(c.Error), std::string::npos) << result.Err;
    }
}

} // namespace
} // namespace mosak::cli
