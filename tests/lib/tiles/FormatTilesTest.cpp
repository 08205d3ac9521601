#include "lib/tiles/FormatTiles.h"

#include "lib/browser/BrowserView.h"
#include "lib/browser/ModeList.h"
#include "lib/editor/EditorCommands.h"
#include "lib/navigation/RomSearch.h"
#include "lib/tiles/TileCodec.h"
#include "lib/tiles/TileSource.h"
#include "tests/lib/editor/EditorFixture.h"

#include <algorithm>
#include <random>

namespace mosak {
namespace {

using Pixels = std::array<uint8_t, 64>;
using FileImage = std::vector<uint8_t>;

// Two planes of a row in consecutive bytes, the row's third byte unused:
// row y has plane 0 in byte 3y and plane 1 in byte 3y + 1, the leftmost
// pixel in the top bit.
constexpr const char* kGapsText = "name: Test gaps\n"
                                  "cell: 8 8\n"
                                  "bpp: 2\n"
                                  "bytes: 24\n"
                                  "planes: 0 8\n"
                                  "x: 0+1*8\n"
                                  "y: 0+24*8\n";

// 16 x 8 pixels of 1 bit, rows of two bytes, the left half's pixels on the
// even bits and the right half's on the odd bits: the two browser cells of a
// cell (one every 8 bytes) share every byte.
constexpr const char* kSharedText = "name: Test shared bytes\n"
                                    "cell: 16 8\n"
                                    "bpp: 1\n"
                                    "bytes: 16\n"
                                    "planes: 0\n"
                                    "x: 0+2*8 1+2*8\n"
                                    "y: 0+16*8\n"
                                    "subcells: 2 1 step 8\n";

bool Bit(const FileImage& file, int64_t bit)
{
    return (file.at(static_cast<size_t>(bit / 8)) >> (7 - bit % 8)) & 1;
}

void SetBit(FileImage& file, int64_t bit, bool value)
{
    uint8_t& byte = file.at(static_cast<size_t>(bit / 8));
    const auto mask = static_cast<uint8_t>(0x80 >> (bit % 8));
    byte = static_cast<uint8_t>(value ? byte | mask : byte & ~mask);
}

// Where the bit of plane p of pixel (x, y) of the browser cell at address
// lies, as the formats' descriptions above say.
struct TestFormat {
    const char* Text;
    int Depth;
    int64_t (*BitOf)(int64_t address, int x, int y, int plane);
    int64_t (*CellEnd)(int64_t address); // one past the last byte of the cell
};

const TestFormat kGaps = { kGapsText, 2,
    [](int64_t address, int x, int y, int plane) { return 8 * (address + 3 * y + plane) + x; },
    [](int64_t address) { return address + 23; } };

const TestFormat kShared = { kSharedText, 1,
    [](int64_t address, int x, int y, int) {
        const int64_t half = (address / 8) % 2;
        const int64_t cell = address - 8 * half;
        return 8 * cell + 16 * y + 2 * x + half;
    },
    [](int64_t address) { return address - 8 * ((address / 8) % 2) + 16; } };

Pixels DecodeApart(const TestFormat& format, const FileImage& file, int64_t address)
{
    Pixels pixels {};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            for (int p = 0; p < format.Depth; ++p)
                pixels[static_cast<size_t>(8 * y + x)]
                    |= static_cast<uint8_t>(Bit(file, format.BitOf(address, x, y, p)) << p);
    return pixels;
}

void EncodeApart(const TestFormat& format, FileImage& file, int64_t address, const Pixels& pixels)
{
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            for (int p = 0; p < format.Depth; ++p)
                SetBit(file, format.BitOf(address, x, y, p),
                    (pixels[static_cast<size_t>(8 * y + x)] >> p) & 1);
}

FileImage RandomBytes(size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    FileImage bytes(size);
    for (uint8_t& byte : bytes)
        byte = static_cast<uint8_t>(random());
    return bytes;
}

Pixels RandomPixels(std::mt19937& random, int depth)
{
    Pixels pixels {};
    for (uint8_t& pixel : pixels)
        pixel = static_cast<uint8_t>(random() % (1u << depth));
    return pixels;
}

TileFormat Compiled(const char* text)
{
    const ReadResult<TileFormat> format = ParseTileFormat(text);
    EXPECT_TRUE(format) << format.Refusal().Prompt;
    return format.Value();
}

class FormatTilesTest : public testing::EditorFixture {
protected:
    std::string WriteRom(const FileImage& bytes)
    {
        const std::string path = (m_dir / "rom.bin").string();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    FileImage RomBytes() const
    {
        const std::string text = FileBytes(m_ws.RomFileName);
        return FileImage(text.begin(), text.end());
    }
    void Use(const TestFormat& format) { SelectTileFormat(m_ws, Compiled(format.Text)); }
};

TEST_F(FormatTilesTest, ChoosingAFormatTakesItsCellStepDepthAndName)
{
    m_ws.ShiftAmount = 5;
    const ModeSelection selection = SelectTileFormat(m_ws, Compiled(kSharedText));
    EXPECT_EQ(m_ws.CurrentMode().Name, "Test shared bytes");
    EXPECT_EQ(m_ws.CurrentMode().BytesPerTile, 8);
    EXPECT_EQ(m_ws.CurrentMode().BitsPerPixel, 1);
    EXPECT_EQ(m_ws.ShiftAmount, 0);
    EXPECT_EQ(selection.ShiftMax, 8);
    EXPECT_EQ(selection.PalShiftCaption, "2");
    EXPECT_EQ(m_ws.BrowserFac, 8 * m_ws.MainRows);
    EXPECT_FALSE(m_ws.BitmapModeCurrent());
    // A built-in mode again: nothing of the format is left.
    SelectMode(m_ws, ModeListPosition(kModeGameboy), 8, 8, 0);
    EXPECT_EQ(m_ws.ActiveFormat, nullptr);
    EXPECT_EQ(m_ws.CurrentMode().Name, "Gameboy");
    EXPECT_EQ(m_ws.BrowserFac, 16 * m_ws.MainRows);
}

// Every address, aligned or not, through to cells that the end of the file
// cuts: those are flagged incomplete, the others decode as the independent
// decoder says.
TEST_F(FormatTilesTest, CellsDecodeAsAnIndependentDecoderSays)
{
    const FileImage file = RandomBytes(301, 5);
    OpenRom(WriteRom(file));
    for (const TestFormat* format : { &kGaps, &kShared }) {
        Use(*format);
        const int32_t step = m_ws.CurrentMode().BytesPerTile;
        for (int32_t address = 0; address < 40; ++address) {
            constexpr int kCells = 40;
            ReadTiles(m_ws, *WorkspaceSource(m_ws), address, kCells);
            for (int cell = 0; cell < kCells; ++cell) {
                const int64_t at = address + int64_t { cell } * step;
                const bool inside = format->CellEnd(at) <= static_cast<int64_t>(file.size());
                ASSERT_EQ(m_ws.CellComplete[static_cast<size_t>(cell)], inside)
                    << format->Text << " cell at " << at;
                if (!inside)
                    continue;
                Pixels shown {};
                std::copy_n(m_ws.PixelBuffer.begin() + 64 * cell, 64, shown.begin());
                ASSERT_EQ(shown, DecodeApart(*format, file, at)) << format->Text << " at " << at;
            }
        }
    }
}

// Encoding touches only the bits the tile covers: the unused third byte of
// every row, and the bytes around the tile, keep what they held.
TEST_F(FormatTilesTest, WritingATileKeepsGapsAndReducesValuesToTheDepth)
{
    const FileImage file = RandomBytes(200, 9);
    OpenRom(WriteRom(file));
    Use(kGaps);
    std::mt19937 random(3);
    Pixels pixels = RandomPixels(random, 8);
    m_ws.EditorSlots[4].Pixels = pixels;
    constexpr int32_t kAt = 37;
    ASSERT_TRUE(WriteTile(m_ws, *WorkspaceSource(m_ws), kAt, 4));
    for (uint8_t& pixel : pixels)
        pixel &= 3; // reduce: lowbits, the default
    FileImage expected = file;
    EncodeApart(kGaps, expected, kAt, pixels);
    EXPECT_EQ(RomBytes(), expected);
    for (int y = 0; y < 8; ++y)
        EXPECT_EQ(RomBytes()[static_cast<size_t>(kAt + 3 * y + 2)],
            file[static_cast<size_t>(kAt + 3 * y + 2)]);
    ReadTiles(m_ws, *WorkspaceSource(m_ws), kAt, 1);
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), m_ws.PixelBuffer.begin()));
}

// Two slots holding the two halves of one cell write into the same bytes;
// the save journals the writes of every tile before its first write (a
// killed save is finished from them), and each half's planned bytes must
// hold the other's bits as the save leaves them.
TEST_F(FormatTilesTest, SaveAllKeepsBothHalvesOfACellThatShareBytes)
{
    const FileImage file = RandomBytes(256, 11);
    OpenRom(WriteRom(file));
    Use(kShared);
    std::mt19937 random(4);
    const Pixels left = RandomPixels(random, 1);
    const Pixels right = RandomPixels(random, 1);
    m_ws.EditorSlots[0].Address = 64;
    m_ws.EditorSlots[0].Pixels = left;
    m_ws.EditorSlots[1].Address = 72;
    m_ws.EditorSlots[1].Pixels = right;
    FileImage expected = file;
    EncodeApart(kShared, expected, 64, left);
    EncodeApart(kShared, expected, 72, right);

    std::vector<PlannedWrite> planned;
    AddTileWrites(m_ws, left, 64, planned);
    AddTileWrites(m_ws, right, 72, planned);
    FileImage replayed = file;
    for (const PlannedWrite& write : planned)
        std::copy(write.New.begin(), write.New.end(), replayed.begin() + write.Offset);
    EXPECT_EQ(replayed, expected);

    const SaveAllResult result = SaveAllTiles(m_ws, m_prompter, false);
    EXPECT_EQ(result.Saved, 2);
    EXPECT_EQ(RomBytes(), expected);
    EXPECT_FALSE(SlotsDifferFromFile(m_ws));
}

TEST_F(FormatTilesTest, FindTileFindsATilePlantedInEitherHalfOfACell)
{
    FileImage file = RandomBytes(4096, 12);
    std::mt19937 random(6);
    const Pixels tile = RandomPixels(random, 1);
    EncodeApart(kShared, file, 1008, tile); // the left half of the cell at 1008
    EncodeApart(kShared, file, 2056, tile); // the right half of the cell at 2048
    OpenRom(WriteRom(file));
    Use(kShared);
    const ReadResult<TileSearch> search = FindTileInRom(m_ws, tile, false);
    ASSERT_TRUE(search) << search.Refusal().Prompt;
    std::vector<int32_t> offsets;
    for (const TileFind& place : search->Found)
        offsets.push_back(place.Offset);
    EXPECT_EQ(offsets, (std::vector<int32_t> { 1008, 2056 }));
}

// Cells of another size than the editor's tiles are shown and never written.
TEST_F(FormatTilesTest, CellsThatAreNotTilesAreNeitherSavedNorSearched)
{
    OpenRom(WriteRom(RandomBytes(512, 13)));
    SelectTileFormat(m_ws,
        Compiled("name: Wide\ncell: 16 8\nbpp: 1\nbytes: 16\nplanes: 0\n"
                 "x: 0+1*16\ny: 0+16*8\n"));
    EXPECT_FALSE(TilesAreWritten(m_ws));
    EXPECT_EQ(m_ws.BitmapWidth, 16);
    m_ws.EditorSlots[0].Address = 0;
    m_ws.EditorSlots[0].Pixels.fill(1);
    const FileImage before = RomBytes();
    EXPECT_EQ(SaveAllTiles(m_ws, m_prompter, false).Saved, 0);
    EXPECT_EQ(RomBytes(), before);
    const ReadResult<TileSearch> search = FindTileInRom(m_ws, m_ws.EditorSlots[0].Pixels);
    ASSERT_FALSE(search);
    EXPECT_NE(search.Refusal().Prompt.find("16 x 8"), std::string::npos) << search.Refusal().Prompt;
}

// The browser paints a cell the file ends inside in the non-copied colour,
// not from the bits it could read.
TEST_F(FormatTilesTest, CellsPastTheEndShowTheNonCopiedColour)
{
    OpenRom(WriteRom(FileImage(100, 0xFF)));
    Use(kGaps);
    m_ws.MainRows = 8;
    m_ws.MainLines = 6;
    m_ws.BrowserAddress = 24;
    DecodeBrowserCells(m_ws);
    PaintBrowserSurface(m_ws);
    // Cells at 24, 48 and 72 end by byte 95; the cell at 96 does not.
    EXPECT_EQ(m_ws.BrowserSurface.GetPixel(2 * 8 + 3, 3), m_ws.Palette[3]);
    EXPECT_EQ(m_ws.BrowserSurface.GetPixel(3 * 8 + 3, 3), m_ws.EmptyColor);
    EXPECT_EQ(m_ws.BrowserSurface.GetPixel(7 * 8 + 7, 5 * 8 + 7), m_ws.EmptyColor);
}

TEST_F(FormatTilesTest, TheModesListShowsTheBuiltInModesThenTheFormats)
{
    TileFormatCatalog catalog;
    catalog.Formats.push_back({ "a.tileformat", Compiled(kGapsText) });
    catalog.Formats.push_back({ "b.tileformat", Compiled(kSharedText) });
    const std::vector<TileFormatFile> formats = ListedTileFormats(catalog);
    const std::vector<std::string> names = ModeListNames(m_ws, formats);
    ASSERT_EQ(names.size(), size_t { kModeCount + 2 });
    EXPECT_EQ(names[0], "Snes 4bpp");
    EXPECT_EQ(names[14], "Bitmap Mode");
    EXPECT_EQ(names[15], "Test gaps");
    EXPECT_EQ(names[16], "Test shared bytes");

    SelectModeListEntry(m_ws, formats, 16, 8, 8, 0);
    EXPECT_EQ(m_ws.CurrentMode().Name, "Test shared bytes");
    EXPECT_EQ(CurrentModeListPosition(m_ws, formats), 16);
    SelectModeListEntry(m_ws, formats, ModeListPosition(kModeNes), 8, 8, 0);
    EXPECT_EQ(m_ws.ModeIndex, kModeNes);
    EXPECT_EQ(m_ws.ActiveFormat, nullptr);
    EXPECT_EQ(CurrentModeListPosition(m_ws, formats), ModeListPosition(kModeNes));
}

TEST_F(FormatTilesTest, TheStatusLineNamesARefusedDefinitionFile)
{
    TileFormatCatalog catalog;
    EXPECT_EQ(RefusedTileFormatsText(catalog), "");
    catalog.Refused.push_back({ "a.tileformat", { "a.tileformat: Line 3: why.", kMbExclamation } });
    EXPECT_EQ(
        RefusedTileFormatsText(catalog), "Tile format not loaded: a.tileformat: Line 3: why.");
    catalog.Refused.push_back({ "b.tileformat", { "b", kMbExclamation } });
    catalog.Refused.push_back({ "c.tileformat", { "c", kMbExclamation } });
    EXPECT_EQ(RefusedTileFormatsText(catalog),
        "Tile format not loaded: a.tileformat: Line 3: why. (2 more files not loaded)");
}

// The smallest browser, 2 x 6 cells, must fit the 256 x 256 surface: a
// format of taller cells is left out, and said so, until it shows them as
// subcells.
TEST_F(FormatTilesTest, CellsTooLargeForTheBrowserAreLeftOutOfTheList)
{
    const std::string tall = "name: Tall\ncell: 8 48\nbpp: 1\nbytes: 48\nplanes: 0\n"
                             "x: 0+1*8\ny: 0+8*48\n";
    TileFormatCatalog catalog;
    catalog.Formats.push_back({ "tall.tileformat", Compiled(tall.c_str()) });
    catalog.Formats.push_back(
        { "halves.tileformat", Compiled((tall + "subcells: 1 2 step 24\n").c_str()) });
    const std::vector<TileFormatFile> listed = ListedTileFormats(catalog);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].Path, "halves.tileformat");
    EXPECT_EQ(RefusedTileFormatsText(catalog),
        "Tile format not loaded: tall.tileformat: Tall has cells larger than 128 x 42 pixels: "
        "show them as subcells.");
}

} // namespace
} // namespace mosak
