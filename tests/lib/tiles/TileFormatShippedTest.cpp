/*
 * Holds every shipped tile format definition up to decoders written by hand. A table maps each
 * definition's file name to a function that computes one pixel straight from the cell's bytes. Two
 * helpers decode and encode a whole cell by walking its subcells and stitching or cutting the
 * pixels. The tests check that table and folder match, compare random cells and literal rows with
 * the loaded formats, then encode to see that bits land where they should and that uncovered bits
 * stay. The random generators have fixed seeds, so a failure repeats on the next run.
 */
#include "lib/tiles/TileFormat.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <random>

// The definitions shipped with the program, each against a decoder written
// here from its hardware document's description, bit by bit, and against the
// worked examples of those documents and of the built-in modes.

namespace mosak {
namespace {

using Bytes = std::vector<uint8_t>;
// Pixel (x, y) of the whole cell whose bytes start at t.
using Reference = std::function<int(const uint8_t* t, int x, int y)>;

// Column 0 is the top bit, so Bit(0x80, 0) and Bit(0x01, 7) are both 1. The column must be 0 to 7;
// wider formats pick the byte first and pass x % 8.
int Bit(uint8_t byte, int column)
{
    return (byte >> (7 - column)) & 1;
}

int Nibble(uint8_t byte, bool high)
{
    return high ? byte >> 4 : byte & 15;
}

// Also serves the 8 x 16 format: its second character follows the first directly, so rows 8 to 15
// simply read on from byte 16.
int NeoGeoPocket(const uint8_t* t, int x, int y)
{
    // The row is a little-endian word; its top two bits are pixel 0.
    const int word = t[2 * y] | t[2 * y + 1] << 8;
    // Pixel 0 shifts by 14 and pixel 7 by 0. Bytes 0x1B, 0xE4 make the word 0xE41B, which reads 3
    // 2 1 0 0 1 2 3.
    return (word >> (14 - 2 * x)) & 3;
}

// Planes 0 and 1 alternate byte by byte through the first 16 bytes, planes 2 and 3 through the
// second 16. Row 7 of plane 3 is therefore byte 31, the last of the cell.
int Snes4(const uint8_t* t, int x, int y)
{
    return Bit(t[2 * y], x) + 2 * Bit(t[2 * y + 1], x) + 4 * Bit(t[16 + 2 * y], x)
        + 8 * Bit(t[17 + 2 * y], x);
}

int LowNibbleFirst(const uint8_t* t, int x, int y)
{
    // An odd x takes the high nibble, so the byte 0x12 gives pixel 2 and then pixel 1.
    return Nibble(t[4 * y + x / 2], x % 2 == 1);
}

int HighNibbleFirst(const uint8_t* t, int x, int y)
{
    // The mirror of the function above: an even x takes the high nibble, so 0x12 gives 1 and then
    // 2.
    return Nibble(t[4 * y + x / 2], x % 2 == 0);
}

int OneBytePerPixel(const uint8_t* t, int x, int y)
{
    // The row stride is fixed at 8, so this fits only cells that are 8 pixels wide.
    return t[8 * y + x];
}

// The keys are bare file names, which the tests join to the shipped folder. A new definition needs
// an entry here, or the test that compares the folder with this table fails.
const std::map<std::string, Reference>& References()
{
    // Built once, on the first call. A std::map is walked in key order, which also keeps the
    // random bytes given to each file the same from run to run.
    static const std::map<std::string, Reference> references = {
        { "gameboy.tileformat",
            [](const uint8_t* t, int x, int y) {
                return Bit(t[2 * y], x) + 2 * Bit(t[2 * y + 1], x);
            } },
        { "nes.tileformat",
            [](const uint8_t* t, int x, int y) { return Bit(t[y], x) + 2 * Bit(t[8 + y], x); } },
        { "neo-geo-pocket.tileformat", NeoGeoPocket },
        { "neo-geo-pocket-8x16.tileformat", NeoGeoPocket },
        { "snes-4bpp.tileformat", Snes4 },
        { "pce-char-hardware.tileformat", Snes4 },
        { "1bpp.tileformat", [](const uint8_t* t, int x, int y) { return Bit(t[y], x); } },
        { "virtual-boy.tileformat",
            [](const uint8_t* t, int x, int y) {
                // A little-endian word; its bottom two bits are pixel 0.
                const int word = t[2 * y] | t[2 * y + 1] << 8;
                // Pixel 0 shifts by 0 and pixel 7 by 14. Bytes 0xE4, 0x1B make the word 0x1BE4,
                // which reads 0 1 2 3 3 2 1 0.
                return (word >> (2 * x)) & 3;
            } },
        { "mega-drive.tileformat", HighNibbleFirst },
        { "msx2-4bpp-packed.tileformat", HighNibbleFirst },
        { "gg-ms-wsc.tileformat",
            [](const uint8_t* t, int x, int y) {
                // The four plane bytes of a row stand side by side, plane p weighing 1 << p. For
                // 0xFF, 0x0F, 0x33, 0x55 pixel 3 has bits 1, 0, 1, 1, which make 1 + 4 + 8 = 13.
                int value = 0;
                for (int p = 0; p < 4; ++p)
                    value += Bit(t[4 * y + p], x) << p;
                return value;
            } },
        { "snes-3bpp.tileformat",
            [](const uint8_t* t, int x, int y) {
                // Planes 0 and 1 are interleaved, but plane 2 has a single byte per row from byte
                // 16 on, so the 8 rows end at byte 23.
                return Bit(t[2 * y], x) + 2 * Bit(t[2 * y + 1], x) + 4 * Bit(t[16 + y], x);
            } },
        { "gba-4bpp.tileformat", LowNibbleFirst },
        { "bitmap-4bpp.tileformat", LowNibbleFirst },
        { "playstation-4bpp.tileformat",
            [](const uint8_t* t, int x, int y) {
                // Four pixels a little-endian halfword, bits 0 to 3 the leftmost.
                const int half = t[4 * y + 2 * (x / 4)] | t[4 * y + 2 * (x / 4) + 1] << 8;
                // The first halfword of a row holds pixels 0 to 3, the second pixels 4 to 7. As
                // the low byte comes first, the result equals LowNibbleFirst.
                return (half >> (4 * (x % 4))) & 15;
            } },
        { "gba-8bpp.tileformat", OneBytePerPixel },
        { "bitmap-8bpp.tileformat", OneBytePerPixel },
        { "playstation-8bpp.tileformat", OneBytePerPixel },
        { "snes-8bpp.tileformat",
            [](const uint8_t* t, int x, int y) {
                // Four blocks of 16 bytes each hold two interleaved planes. Block q supplies bits
                // 2q and 2q + 1 of the pixel, so block 3 at byte 48 supplies bits 6 and 7.
                int value = 0;
                for (int q = 0; q < 4; ++q)
                    value += (Bit(t[16 * q + 2 * y], x) + 2 * Bit(t[16 * q + 2 * y + 1], x))
                        << (2 * q);
                return value;
            } },
        { "pce-char.tileformat",
            [](const uint8_t* t, int x, int y) {
                // Within each pair the weights are swapped against Snes4: the even byte counts 2
                // or 8, the odd one 1 or 4. For 0xFF, 0x0F, 0x33, 0x55 pixel 1 is 2 + 0 + 0 + 4 =
                // 6.
                return 2 * Bit(t[2 * y], x) + Bit(t[2 * y + 1], x) + 8 * Bit(t[16 + 2 * y], x)
                    + 4 * Bit(t[17 + 2 * y], x);
            } },
        { "pce-sprite.tileformat",
            [](const uint8_t* t, int x, int y) {
                // Each plane is a block of 16 words, 32 bytes, so the planes start at bytes 0, 32,
                // 64 and 96 and are not interleaved.
                int value = 0;
                for (int p = 0; p < 4; ++p) {
                    const int word = t[32 * p + 2 * y] | t[32 * p + 2 * y + 1] << 8;
                    // Bit 15 is the leftmost pixel, so pixels 0 to 7 come from the second byte of
                    // the pair and pixels 8 to 15 from the first.
                    value += ((word >> (15 - x)) & 1) << p;
                }
                return value;
            } },
        { "3bpp-packed.tileformat",
            [](const uint8_t* t, int x, int y) {
                // The three bytes join into one 24-bit number, the first byte on top, because
                // pixels straddle byte borders: pixel 2 takes the last two bits of byte 0 and the
                // first of byte 1.
                const int row = t[3 * y] << 16 | t[3 * y + 1] << 8 | t[3 * y + 2];
                return (row >> (21 - 3 * x)) & 7;
            } },
        { "snes-mode7.tileformat",
            [](const uint8_t* t, int x, int y) { return t[2 * (8 * y + x) + 1]; } },
        { "font-16x12.tileformat",
            [](const uint8_t* t, int x, int y) { return Bit(t[2 * y + x / 8], x % 8); } },
        { "arcade-16x16-4bpp.tileformat",
            [](const uint8_t* t, int x, int y) {
                // Cells column by column: top left, bottom left, top right, bottom right.
                const int cell = 2 * (x / 8) + y / 8;
                // Pixel (8, 0) lies in cell 2 and so starts at byte 64, while pixel (0, 8) lies in
                // cell 1 at byte 32. Inside a cell the layout is the plain 8 x 8 one.
                return HighNibbleFirst(t + 32 * cell, x % 8, y % 8);
            } },
    };
    return references;
}

std::string Folder()
{
    // The macro has to be defined as a string when this test is compiled.
    return MOSAK_TILE_FORMATS_DIR;
}

TileFormat Load(const std::string& file)
{
    const ReadResult<TileFormat> format = ReadTileFormatFile(Folder() + "/" + file);
    // EXPECT is used because ASSERT returns without a value and so only compiles in functions
    // returning void. The refusal is read only when the check fails.
    EXPECT_TRUE(format) << file << ": " << format.Refusal().Prompt;
    return format.Value();
}

// The generator is passed by reference so that each call goes on in the sequence; a copy would
// hand out the same bytes again.
Bytes RandomBytes(std::mt19937& random, size_t n)
{
    Bytes bytes(n);
    for (uint8_t& byte : bytes)
        byte = static_cast<uint8_t>(random());
    return bytes;
}

// The cell's pixels, browser cell by browser cell: browser cell q of a cell
// shows its subcell q, row-major.
std::vector<uint8_t> DecodeWholeCell(const TileFormat& format, const Bytes& cell)
{
    const TileFormatDefinition& d = format.Definition();
    std::vector<uint8_t> pixels(static_cast<size_t>(d.Width * d.Height));
    // One buffer serves all subcells: each pass copies its pixels into place before the next
    // decode overwrites them.
    std::vector<uint8_t> out(static_cast<size_t>(format.CellPixels()));
    for (int q = 0; q < format.SubcellCount(); ++q) {
        // Subcell q is addressed by its byte offset, q times the step, while its place in the
        // picture follows from q separately below.
        EXPECT_TRUE(format.DecodeCell(cell, 0, int64_t { q } * format.CellStep(), out.data()));
        // This groups as (q % SubcellsAcross) * CellWidth(). With 2 x 2 subcells of 8 x 8 pixels,
        // q = 3 gives x0 = 8 and, one line down, y0 = 8.
        const int x0 = q % d.SubcellsAcross * format.CellWidth();
        const int y0 = q / d.SubcellsAcross * format.CellHeight();
        for (int y = 0; y < format.CellHeight(); ++y)
            for (int x = 0; x < format.CellWidth(); ++x)
                pixels[static_cast<size_t>((y0 + y) * d.Width + x0 + x)]
                    = out[static_cast<size_t>(y * format.CellWidth() + x)];
    }
    return pixels;
}

// The inverse of DecodeWholeCell. The cell is input as well as output: it must already have the
// definition's size, and bits the definition does not cover are expected to keep their contents.
void EncodeWholeCell(const TileFormat& format, const std::vector<uint8_t>& pixels, Bytes& cell)
{
    const TileFormatDefinition& d = format.Definition();
    std::vector<uint8_t> in(static_cast<size_t>(format.CellPixels()));
    for (int q = 0; q < format.SubcellCount(); ++q) {
        const int x0 = q % d.SubcellsAcross * format.CellWidth();
        const int y0 = q / d.SubcellsAcross * format.CellHeight();
        for (int y = 0; y < format.CellHeight(); ++y)
            for (int x = 0; x < format.CellWidth(); ++x)
                in[static_cast<size_t>(y * format.CellWidth() + x)]
                    = pixels[static_cast<size_t>((y0 + y) * d.Width + x0 + x)];
        // All subcells go into the same bytes in turn, so encoding one must leave the pixels of
        // those before it intact.
        EXPECT_TRUE(format.EncodeCell(int64_t { q } * format.CellStep(), in.data(), cell, 0));
    }
}

TEST(ShippedTileFormats, EveryFileLoadsAndHasAReference)
{
    const TileFormatCatalog catalog = LoadTileFormats({ Folder() });
    EXPECT_TRUE(catalog.Refused.empty())
        << catalog.Refused.front().Path << ": " << catalog.Refused.front().Refusal.Prompt;
    // File names within a folder differ, so equal counts together with the lookup below show that
    // no table entry lacks its file either.
    EXPECT_EQ(catalog.Formats.size(), References().size());
    for (const TileFormatFile& file : catalog.Formats) {
        const std::string name = std::filesystem::path(file.Path).filename().string();
        EXPECT_TRUE(References().contains(name)) << name;
        // Notes are filled from the file's lines that start with "#", so a definition without such
        // a line fails here.
        EXPECT_FALSE(file.Format.Definition().Notes.empty()) << name << " names no document";
    }
    // The comparison is strict, so it proves both that the formats are sorted by name and that no
    // two share one.
    for (size_t i = 1; i < catalog.Formats.size(); ++i)
        EXPECT_LT(catalog.Formats[i - 1].Format.Name(), catalog.Formats[i].Format.Name());
}

TEST(ShippedTileFormats, EachDecodesAsItsDocumentSays)
{
    // The seed is fixed, but all files draw from one sequence: adding a definition changes the
    // bytes that the files after it are tested with.
    std::mt19937 random(7);
    for (const auto& [file, reference] : References()) {
        const TileFormat format = Load(file);
        const TileFormatDefinition& d = format.Definition();
        for (int round = 0; round < 20; ++round) {
            const Bytes cell = RandomBytes(random, static_cast<size_t>(d.Bytes));
            const std::vector<uint8_t> pixels = DecodeWholeCell(format, cell);
            // ASSERT ends the test at the first wrong pixel, since a wrong layout would otherwise
            // report hundreds of them.
            for (int y = 0; y < d.Height; ++y)
                for (int x = 0; x < d.Width; ++x)
                    ASSERT_EQ(
                        pixels[static_cast<size_t>(y * d.Width + x)], reference(cell.data(), x, y))
                        << file << " pixel (" << x << ", " << y << ")";
        }
    }
}

struct Example {
    const char* File;
    // Inside this struct Bytes means this sparse map from byte offset to value, not the vector
    // type of the same name above.
    std::map<int, uint8_t> Bytes; // the others are 0
    int Row; // of the whole cell
    std::vector<int> Pixels; // from the left
};

// A misreading shared by a definition and its reference would pass the random comparison; these
// rows are literal numbers and depend on neither. For the Game Boy row, 0x3C and 0x7E are 00111100
// and 01111110, so pixel 1 is 0 + 2 and pixel 2 is 1 + 2.
TEST(ShippedTileFormats, WorkedExamplesDecode)
{
    const Example examples[] = {
        // The built-in modes' documented rows.
        { "gameboy.tileformat", { { 0, 0x3C }, { 1, 0x7E } }, 0, { 0, 2, 3, 3, 3, 3, 2, 0 } },
        { "nes.tileformat", { { 0, 0x3C }, { 8, 0x7E } }, 0, { 0, 2, 3, 3, 3, 3, 2, 0 } },
        { "gba-4bpp.tileformat", { { 0, 0x12 }, { 1, 0x34 }, { 2, 0x56 }, { 3, 0x78 } }, 0,
            { 2, 1, 4, 3, 6, 5, 8, 7 } },
        { "gg-ms-wsc.tileformat", { { 0, 0xFF }, { 1, 0x0F }, { 2, 0x33 }, { 3, 0x55 } }, 0,
            { 1, 9, 5, 13, 3, 11, 7, 15 } },
        { "snes-4bpp.tileformat", { { 0, 0xFF }, { 1, 0x0F }, { 16, 0x33 }, { 17, 0x55 } }, 0,
            { 1, 9, 5, 13, 3, 11, 7, 15 } },
        { "pce-char.tileformat", { { 0, 0xFF }, { 1, 0x0F }, { 16, 0x33 }, { 17, 0x55 } }, 0,
            { 2, 6, 10, 14, 3, 7, 11, 15 } },
        { "snes-3bpp.tileformat", { { 0, 0xFF }, { 1, 0x0F }, { 16, 0x33 } }, 0,
            { 1, 1, 5, 5, 3, 3, 7, 7 } },
        { "1bpp.tileformat", { { 0, 0xA5 } }, 0, { 1, 0, 1, 0, 0, 1, 0, 1 } },
        { "bitmap-4bpp.tileformat", { { 0, 0x21 }, { 1, 0x43 } }, 0, { 1, 2, 3, 4, 0, 0, 0, 0 } },
        // The rows peers decode with each pixel's bits reversed.
        { "mega-drive.tileformat", { { 0, 0x10 }, { 1, 0x32 }, { 2, 0x54 }, { 3, 0x76 } }, 0,
            { 1, 0, 3, 2, 5, 4, 7, 6 } },
        { "msx2-4bpp-packed.tileformat", { { 0, 0x10 }, { 1, 0x32 }, { 2, 0x54 }, { 3, 0x76 } }, 0,
            { 1, 0, 3, 2, 5, 4, 7, 6 } },
        { "neo-geo-pocket.tileformat", { { 0, 0x1B }, { 1, 0xE4 } }, 0,
            { 3, 2, 1, 0, 0, 1, 2, 3 } },
        { "virtual-boy.tileformat", { { 0, 0xE4 }, { 1, 0x1B } }, 0, { 0, 1, 2, 3, 3, 2, 1, 0 } },
        // The second character of an 8 x 16 pair is its lower half.
        { "neo-geo-pocket-8x16.tileformat", { { 16, 0x1B }, { 17, 0xE4 } }, 8,
            { 3, 2, 1, 0, 0, 1, 2, 3 } },
        // The PC Engine's own weights: plane 0 first, as on the Snes.
        { "pce-char-hardware.tileformat", { { 0, 0xFF }, { 1, 0x0F }, { 16, 0x33 }, { 17, 0x55 } },
            0, { 1, 9, 5, 13, 3, 11, 7, 15 } },
        // Halfword 3412: pixels 2, 1, 4, 3 from bit 0 up.
        { "playstation-4bpp.tileformat", { { 0, 0x12 }, { 1, 0x34 }, { 2, 0x56 }, { 3, 0x78 } }, 0,
            { 2, 1, 4, 3, 6, 5, 8, 7 } },
        { "playstation-8bpp.tileformat", { { 0, 0x12 }, { 1, 0xFE }, { 7, 0x80 } }, 0,
            { 0x12, 0xFE, 0, 0, 0, 0, 0, 0x80 } },
        // 000 001 010 011 100 101 110 111.
        { "3bpp-packed.tileformat", { { 0, 0x05 }, { 1, 0x39 }, { 2, 0x77 } }, 0,
            { 0, 1, 2, 3, 4, 5, 6, 7 } },
        // Odd bytes are pixels, even bytes the map.
        { "snes-mode7.tileformat",
            { { 0, 0xAA }, { 1, 0x01 }, { 2, 0xBB }, { 3, 0x02 }, { 15, 0xFF } }, 0,
            { 1, 2, 0, 0, 0, 0, 0, 0xFF } },
        { "font-16x12.tileformat", { { 22, 0xA5 }, { 23, 0x0F } }, 11,
            { 1, 0, 1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 1, 1, 1 } },
        // Top left at 0, top right at 64.
        { "arcade-16x16-4bpp.tileformat", { { 0, 0x12 }, { 3, 0x9A }, { 64, 0x34 }, { 67, 0xBC } },
            0, { 1, 2, 0, 0, 0, 0, 9, 10, 3, 4, 0, 0, 0, 0, 11, 12 } },
        // Plane 0's word of row 0 is 8001: its top bit is pixel 0, bit 0 pixel 15.
        { "pce-sprite.tileformat", { { 0, 0x01 }, { 1, 0x80 }, { 33, 0x40 } }, 0,
            { 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1 } },
    };
    for (const Example& example : examples) {
        const TileFormat format = Load(example.File);
        const TileFormatDefinition& d = format.Definition();
        Bytes cell(static_cast<size_t>(d.Bytes), 0);
        // The checked access throws if an example names a byte outside the cell, so a slip in the
        // table cannot write past the buffer.
        for (const auto& [at, value] : example.Bytes)
            cell.at(static_cast<size_t>(at)) = value;
        const std::vector<uint8_t> pixels = DecodeWholeCell(format, cell);
        // The pixels are widened to int to match the table's type, and the row gets as many
        // entries as the cell is wide, 16 for the sprite.
        std::vector<int> row;
        for (int x = 0; x < d.Width; ++x)
            row.push_back(pixels[static_cast<size_t>(example.Row * d.Width + x)]);
        EXPECT_EQ(row, example.Pixels) << example.File;
    }
}

TEST(ShippedTileFormats, AnEightBitSnesPixelKeepsAllEightPlanes)
{
    const TileFormat format = Load("snes-8bpp.tileformat");
    // Only the leftmost pixel of row 0 is set, so each plane may set just the top bit of its first
    // byte. The eight bytes at 0x80 leave 56 of the 64 at zero.
    std::array<uint8_t, 64> pixels {};
    pixels[0] = 0xFF;
    Bytes cell(64, 0);
    ASSERT_TRUE(format.EncodeCell(0, pixels.data(), cell, 0));
    for (const int plane : { 0, 1, 16, 17, 32, 33, 48, 49 })
        EXPECT_EQ(cell[static_cast<size_t>(plane)], 0x80) << "byte " << plane;
    EXPECT_EQ(std::count(cell.begin(), cell.end(), 0), 56);
    // 0x30 needs only planes 4 and 5, in bytes 32 and 33. The cell still holds 0xFF's bits, so
    // this encode must clear the other six planes as well.
    pixels[0] = 0x30;
    ASSERT_TRUE(format.EncodeCell(0, pixels.data(), cell, 0));
    std::array<uint8_t, 64> back {};
    ASSERT_TRUE(format.DecodeCell(cell, 0, 0, back.data()));
    EXPECT_EQ(back, pixels);
}

TEST(ShippedTileFormats, ModeSevenKeepsTheMapBytes)
{
    const TileFormat format = Load("snes-mode7.tileformat");
    Bytes cell(128);
    // The multiplier is odd, so all 128 bytes differ and a moved map byte would show.
    for (size_t i = 0; i < cell.size(); ++i)
        cell[i] = static_cast<uint8_t>(i * 7 + 3);
    const Bytes before = cell;
    std::array<uint8_t, 64> pixels {};
    // No pixel equals the byte it replaces: offset 1 holds 10 and receives 255, for instance. All
    // 64 writes are therefore real changes.
    for (size_t i = 0; i < 64; ++i)
        pixels[i] = static_cast<uint8_t>(255 - i);
    const std::vector<PlannedWrite> writes = format.CellWrites(0, pixels.data(), cell, 0);
    // One write per pixel byte: the map bytes between them are not written.
    ASSERT_EQ(writes.size(), 64u);
    for (size_t i = 0; i < 64; ++i) {
        EXPECT_EQ(writes[i].Offset, static_cast<int64_t>(2 * i + 1));
        EXPECT_EQ(writes[i].New, Bytes { pixels[i] });
    }
    // The planned writes were only inspected; this applies the same pixels, and the even bytes are
    // then held against the copy taken beforehand.
    ASSERT_TRUE(format.EncodeCell(0, pixels.data(), cell, 0));
    for (size_t i = 0; i < 128; i += 2)
        EXPECT_EQ(cell[i], before[i]) << "map byte " << i;
}

// Which bits of the cell the definition covers, from its lists.
Bytes CoveredBits(const TileFormatDefinition& d)
{
    Bytes mask(static_cast<size_t>(d.Bytes), 0);
    for (const TileFormatGroup& group : d.Groups)
        for (const int plane : group.Planes)
            for (const int y : group.Y)
                for (const int x : group.X) {
                    // A pixel bit lies at the sum of its three offsets, and bit 0 is the top bit
                    // of byte 0. Bit 129 thus falls in byte 16 with the mask 0x40.
                    const int bit = plane + y + x;
                    mask[static_cast<size_t>(bit / 8)] |= static_cast<uint8_t>(0x80 >> (bit % 8));
                }
    return mask;
}

TEST(ShippedTileFormats, EncodingAndDecodingUndoEachOther)
{
    std::mt19937 random(11);
    for (const auto& [file, reference] : References()) {
        const TileFormat format = Load(file);
        const TileFormatDefinition& d = format.Definition();
        const Bytes covered = CoveredBits(d);
        for (int round = 0; round < 20; ++round) {
            // Pixels within the depth come back.
            std::vector<uint8_t> pixels(static_cast<size_t>(d.Width * d.Height));
            // The remainder keeps values below 2 to the power of the depth, 0 to 7 for 3 bits;
            // larger ones would be reduced and could not come back.
            for (uint8_t& pixel : pixels)
                pixel = static_cast<uint8_t>(random() % (1u << d.BitsPerPixel));
            // The cell starts with random bytes, not zeros, so encoding has to clear bits as well
            // as set them.
            Bytes cell = RandomBytes(random, static_cast<size_t>(d.Bytes));
            EncodeWholeCell(format, pixels, cell);
            ASSERT_EQ(DecodeWholeCell(format, cell), pixels) << file;
            // Bytes come back over the covered bits; the rest keeps what the
            // target held.
            const Bytes bytes = RandomBytes(random, static_cast<size_t>(d.Bytes));
            const Bytes target = RandomBytes(random, static_cast<size_t>(d.Bytes));
            Bytes written = target;
            EncodeWholeCell(format, DecodeWholeCell(format, bytes), written);
            // In the mode 7 format the even bytes have a mask of 0 and must equal the target,
            // while the odd ones have 0xFF and must equal the source bytes.
            for (size_t i = 0; i < written.size(); ++i)
                ASSERT_EQ(written[i], (bytes[i] & covered[i]) | (target[i] & ~covered[i]))
                    << file << " byte " << i;
        }
    }
}

TEST(ShippedTileFormats, ValuesBeyondTheDepthAreReducedAsTheDefinitionSays)
{
    struct Case {
        const char* File;
        uint8_t Value;
        uint8_t Becomes;
    };
    // Keeping the low bits turns 6 into 2 at 2 bits, 0x13 into 3 at 4 bits and 9 into 1 at 3 bits.
    // In the other rows the value ends at the largest the depth holds: 3, 1 and 15, where low bits
    // would have given 2, 0 and 4.
    const Case cases[] = {
        { "gameboy.tileformat", 6, 2 },
        { "neo-geo-pocket.tileformat", 6, 3 },
        { "1bpp.tileformat", 2, 1 },
        { "mega-drive.tileformat", 20, 15 },
        { "snes-4bpp.tileformat", 0x13, 3 },
        { "3bpp-packed.tileformat", 9, 1 },
    };
    for (const Case& c : cases) {
        const TileFormat format = Load(c.File);
        std::vector<uint8_t> pixels(static_cast<size_t>(format.CellPixels()), c.Value);
        Bytes cell(static_cast<size_t>(format.Definition().Bytes), 0);
        ASSERT_TRUE(format.EncodeCell(0, pixels.data(), cell, 0));
        // Decoding goes into the same vector, so the check below sees the stored value and not the
        // one put in.
        ASSERT_TRUE(format.DecodeCell(cell, 0, 0, pixels.data()));
        EXPECT_EQ(pixels[0], c.Becomes) << c.File;
    }
}

} // namespace
} // namespace mosak
