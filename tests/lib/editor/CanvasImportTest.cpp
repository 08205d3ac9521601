#include "lib/editor/CanvasImage.h"

#include "lib/core/FileBytes.h"
#include "lib/editor/CanvasTransfer.h"
#include "lib/editor/EditorCommands.h"
#include "tests/lib/editor/EditorFixture.h"

#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <vector>

namespace mosak {
namespace {

// An 8-bit picture as a paint program saves it: its own colour table, of any
// length and order, and pixels that are indices into it.
struct Resaved {
    std::vector<Color> Table;
    std::array<uint8_t, kCanvasPixels> Pixels {};
};

void PutLe(Bytes& out, uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void PutBe(Bytes& out, uint32_t value)
{
    for (int i = 3; i >= 0; --i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Written after the BMP documentation: BITMAPFILEHEADER, a BITMAPINFOHEADER
// that counts the table's entries in biClrUsed, the table as blue, green,
// red, 0, then the rows bottom-up (128 bytes need no padding). With 256
// entries the file has the length and the first 32 bytes of our own.
Bytes WriteBmp(const Resaved& picture)
{
    const auto entries = static_cast<uint32_t>(picture.Table.size());
    const uint32_t pixelOffset = 14 + 40 + 4 * entries;
    Bytes out { 'B', 'M' };
    PutLe(out, pixelOffset + kCanvasPixels, 4);
    PutLe(out, 0, 4); // reserved
    PutLe(out, pixelOffset, 4);
    PutLe(out, 40, 4);
    PutLe(out, kCanvasSide, 4);
    PutLe(out, kCanvasSide, 4);
    PutLe(out, 1, 2); // planes
    PutLe(out, 8, 2); // bits per pixel
    PutLe(out, 0, 4); // no compression
    PutLe(out, kCanvasPixels, 4);
    PutLe(out, 2835, 4); // 72 dpi, as paint programs write it
    PutLe(out, 2835, 4);
    PutLe(out, entries, 4);
    PutLe(out, 0, 4);
    for (const Color color : picture.Table)
        out.insert(out.end(),
            { static_cast<uint8_t>(BlueOf(color)), static_cast<uint8_t>(GreenOf(color)),
                static_cast<uint8_t>(RedOf(color)), 0 });
    for (int y = kCanvasSide - 1; y >= 0; --y)
        out.insert(out.end(), picture.Pixels.begin() + y * kCanvasSide,
            picture.Pixels.begin() + (y + 1) * kCanvasSide);
    return out;
}

void PutChunk(Bytes& out, const char* type, const Bytes& data)
{
    PutBe(out, static_cast<uint32_t>(data.size()));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    PutBe(out, static_cast<uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}

// Written after the PNG specification, without the PNG library: IHDR of an
// 8-bit indexed picture, PLTE with the table's entries, one IDAT of rows each
// with filter type 0 (none), IEND.
Bytes WritePng(const Resaved& picture)
{
    Bytes out { 137, 80, 78, 71, 13, 10, 26, 10 };
    Bytes header;
    PutBe(header, kCanvasSide);
    PutBe(header, kCanvasSide);
    header.insert(header.end(), { 8, 3, 0, 0, 0 }); // depth, indexed, deflate, filter, no interlace
    PutChunk(out, "IHDR", header);
    Bytes table;
    for (const Color color : picture.Table)
        table.insert(table.end(),
            { static_cast<uint8_t>(RedOf(color)), static_cast<uint8_t>(GreenOf(color)),
                static_cast<uint8_t>(BlueOf(color)) });
    PutChunk(out, "PLTE", table);
    Bytes rows;
    for (int y = 0; y < kCanvasSide; ++y) {
        rows.push_back(0);
        rows.insert(rows.end(), picture.Pixels.begin() + y * kCanvasSide,
            picture.Pixels.begin() + (y + 1) * kCanvasSide);
    }
    uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
    Bytes packed(packedSize);
    EXPECT_EQ(
        compress(packed.data(), &packedSize, rows.data(), static_cast<uLong>(rows.size())), Z_OK);
    packed.resize(packedSize);
    PutChunk(out, "IDAT", packed);
    PutChunk(out, "IEND", {});
    return out;
}

enum class Format { Bmp, Png };
Bytes Write(Format format, const Resaved& picture)
{
    return format == Format::Bmp ? WriteBmp(picture) : WritePng(picture);
}

// What paint programs do to a table when they save.
enum class TableChange {
    Permuted, // all 256 entries, in another order
    UsedColorsOnly, // only the colours the pixels use, last used first
};

Resaved Resave(const CanvasImage& canvas, TableChange change)
{
    Resaved out;
    std::array<int, 256> newIndex {};
    if (change == TableChange::Permuted) {
        out.Table.resize(256);
        for (int i = 0; i < 256; ++i) {
            newIndex[static_cast<size_t>(i)] = (i * 7 + 3) & 255; // 7 is odd: a permutation
            out.Table[static_cast<size_t>(newIndex[static_cast<size_t>(i)])]
                = canvas.Palette[static_cast<size_t>(i)];
        }
    } else {
        newIndex.fill(-1);
        for (size_t i = canvas.Pixels.size(); i-- > 0;) {
            const uint8_t old = canvas.Pixels[i];
            if (newIndex[old] < 0) {
                newIndex[old] = static_cast<int>(out.Table.size());
                out.Table.push_back(canvas.Palette[old]);
            }
        }
    }
    for (size_t i = 0; i < canvas.Pixels.size(); ++i)
        out.Pixels[i] = static_cast<uint8_t>(newIndex[canvas.Pixels[i]]);
    return out;
}

// The palette and canvas a picture of that table gives when taken as it is:
// its table, black past its end, and its indices.
CanvasImage AsInFile(const Resaved& picture)
{
    CanvasImage image;
    std::copy(picture.Table.begin(), picture.Table.end(), image.Palette.begin());
    image.Pixels = picture.Pixels;
    return image;
}

class CanvasImportTest : public testing::EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // Every entry a colour of its own: a colour names its entry.
        for (int i = 0; i < 256; ++i)
            m_ws.Palette[static_cast<size_t>(i)] = MakeColor(i, 255 - i, (i * 37) & 255);
        // Slots 0 to 99 drawn with indices 0 to 199 (never the 56 highest),
        // the rest left blank; unbound, so that nothing asks about addresses.
        for (int slot = 0; slot < 100; ++slot) {
            for (int i = 0; i < 64; ++i)
                m_ws.EditorSlots[slot].Pixels[static_cast<size_t>(i)]
                    = static_cast<uint8_t>((slot * 11 + i * 3) % 200);
            m_ws.EditorSlots[slot].Address = SlotUnbound;
            RenderSlot(m_ws, slot);
        }
    }

    std::optional<CanvasImportSummary> Import(const Bytes& file, const char* name)
    {
        const std::string path = m_folder.File(name);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()),
                static_cast<std::streamsize>(file.size()));
        m_prompter.ChooseFile(path);
        return ImportBmp(m_ws, m_prompter);
    }

    static const char* NameOf(Format format) { return format == Format::Bmp ? "a.bmp" : "a.png"; }

    void ExpectCanvas(const CanvasImage& expected, const std::string& what)
    {
        EXPECT_EQ(m_ws.Palette, expected.Palette) << what;
        EXPECT_EQ(CanvasFromEditor(m_ws).Pixels, expected.Pixels) << what;
    }
};

TEST_F(CanvasImportTest, ARepaintedPictureWithAnotherColorTableImportsByColor)
{
    struct Case {
        const char* Name;
        TableChange Change;
        bool ForeignUnusedEntry; // a colour the palette lacks, that no pixel uses
    };
    const Case cases[] = {
        { "permuted table", TableChange::Permuted, false },
        { "used colours only", TableChange::UsedColorsOnly, false },
        { "permuted, an unused entry foreign", TableChange::Permuted, true },
    };
    const CanvasImage original = CanvasFromEditor(m_ws);
    for (const Case& c : cases)
        for (const Format format : { Format::Bmp, Format::Png }) {
            const std::string what = std::string(c.Name) + " " + NameOf(format);
            Resaved picture = Resave(original, c.Change);
            if (c.ForeignUnusedEntry)
                picture.Table[(250 * 7 + 3) & 255] = MakeColor(1, 2, 3); // was entry 250
            ASSERT_NE(picture.Pixels, original.Pixels) << what;

            const auto summary = Import(Write(format, picture), NameOf(format));

            ASSERT_TRUE(summary) << what;
            ExpectCanvas(original, what);
            EXPECT_TRUE(summary->ColorsMatched) << what;
            EXPECT_FALSE(summary->AddressesKept) << what;
            EXPECT_EQ(summary->Tiles, 100) << what;
            // The palette stayed: only the editor shows something new.
            EXPECT_EQ(summary->Redraw, Redraws::Editor) << what;
            EXPECT_EQ(m_ws.EditorSlots[99].Address, SlotUnbound) << what;
            EXPECT_EQ(m_ws.EditorSlots[100].Address, SlotNonCopied) << what;
            EXPECT_EQ(CanvasImportText(*summary),
                "Imported 100 tiles, colours matched to the palette; apply a pattern to save")
                << what;
        }
}

TEST_F(CanvasImportTest, APictureWithAColorThePaletteLacksTakesTheFilesTableAndIndices)
{
    const CanvasImage original = CanvasFromEditor(m_ws);
    for (const TableChange change : { TableChange::Permuted, TableChange::UsedColorsOnly })
        for (const Format format : { Format::Bmp, Format::Png }) {
            const std::string what = std::string(NameOf(format))
                + (change == TableChange::Permuted ? " permuted" : " used colours only");
            Resaved picture = Resave(original, change);
            // The colour of the picture's top-left pixel is repainted.
            picture.Table[picture.Pixels[0]] = MakeColor(1, 2, 3);

            const auto summary = Import(Write(format, picture), NameOf(format));

            ASSERT_TRUE(summary) << what;
            ExpectCanvas(AsInFile(picture), what);
            EXPECT_FALSE(summary->ColorsMatched) << what;
            EXPECT_TRUE(summary->Redraw.Has(Redraws::BrowserReload)) << what;
            EXPECT_TRUE(summary->Redraw.Has(Redraws::SlotImages)) << what;
            EXPECT_TRUE(summary->Redraw.Has(Redraws::PalettePanel)) << what;
            // Taken as they are, blank slots of the permuted table hold index 3
            // (once 0) and count as tiles.
            const int tiles = change == TableChange::Permuted ? 256 : 100;
            EXPECT_EQ(CanvasImportText(*summary),
                "Imported " + std::to_string(tiles)
                    + " tiles, palette taken from the file; apply a pattern to save")
                << what;
            // Back to the working palette and canvas for the next case.
            ApplyCanvasImage(m_ws, original);
        }
}

// Entries 10 and 20 hold the same colour and both are drawn with: the
// picture's own indices decide, so none of the pixels of 20 becomes 10.
TEST_F(CanvasImportTest, AnExportedCanvasImportedUnchangedKeepsEveryIndexAndThePalette)
{
    m_ws.Palette[20] = m_ws.Palette[10];
    m_ws.EditorSlots[3].Pixels.fill(20);
    m_ws.EditorSlots[4].Pixels.fill(10);
    const CanvasImage original = CanvasFromEditor(m_ws);
    for (const char* name : { "out.bmp", "out.png" }) {
        m_prompter.ChooseFile(m_folder.File(name));
        ASSERT_TRUE(ExportBmp(m_ws, m_prompter)) << name;
        m_prompter.ChooseFile(m_folder.File(name));

        const auto summary = ImportBmp(m_ws, m_prompter);

        ASSERT_TRUE(summary) << name;
        ExpectCanvas(original, name);
        EXPECT_TRUE(summary->ColorsMatched) << name;
    }
}

TEST_F(CanvasImportTest, APixelKeepsItsOwnIndexWhenThatEntryHoldsItsColorElseTakesTheFirst)
{
    std::array<Color, 256> palette {};
    for (int i = 0; i < 256; ++i)
        palette[static_cast<size_t>(i)] = MakeColor(i, 0, 0);
    palette[30] = palette[5]; // a repeated colour
    struct Case {
        const char* Name;
        Color Entry0; // the picture's colour of entry 0, which most pixels use
        std::optional<uint8_t> Index;
    };
    const Case cases[] = {
        { "at another entry", MakeColor(9, 0, 0), 9 },
        { "the first of two entries", MakeColor(5, 0, 0), 5 },
        { "own entry", MakeColor(0, 0, 0), 0 },
        { "missing", MakeColor(0, 1, 0), std::nullopt },
    };
    for (const Case& c : cases) {
        CanvasImage image;
        image.Palette = palette;
        image.Palette[0] = c.Entry0;
        image.Pixels[77] = 30; // its own entry holds its colour: it stays 30
        const auto pixels = PixelsInPalette(image, palette);
        ASSERT_EQ(pixels.has_value(), c.Index.has_value()) << c.Name;
        if (!pixels)
            continue;
        EXPECT_EQ((*pixels)[0], *c.Index) << c.Name;
        EXPECT_EQ((*pixels)[77], 30) << c.Name;
    }
}

class ImportAddressesTest : public CanvasImportTest {
protected:
    void SetUp() override
    {
        CanvasImportTest::SetUp();
        ClearAllSlots(m_ws);
        m_rom = MakeRom(65536);
        OpenRom(m_rom);
        m_original = FileBytes(m_rom);
        for (const auto& [slot, address] : kBound)
            ASSERT_TRUE(LoadSlotFromFile(m_ws, m_prompter, address, slot));
    }

    // The canvas exported, then painted on and saved again by a paint
    // program: slot 1 gets other colours of the palette, the table another
    // order.
    Bytes RepaintedExport()
    {
        const std::string path = m_folder.File("export.bmp");
        m_prompter.ChooseFile(path);
        EXPECT_TRUE(ExportBmp(m_ws, m_prompter));
        CanvasImage canvas = ReadCanvasImage(ReadFileBytes(path, 1 << 20).Data).Value();
        for (int y = 0; y < 8; ++y)
            for (int x = 8; x < 16; ++x)
                canvas.Pixels[static_cast<size_t>(y * kCanvasSide + x)]
                    = static_cast<uint8_t>(255 - x - 8 * y);
        m_repainted = canvas.Pixels;
        return WritePng(Resave(canvas, TableChange::Permuted));
    }

    std::array<uint8_t, 64> RepaintedSlot(int slot) const
    {
        std::array<uint8_t, 64> pixels {};
        for (int y = 0; y < kCanvasSide; ++y)
            for (int x = 0; x < kCanvasSide; ++x)
                if (SlotPixelAt(x, y).Slot == slot)
                    pixels[static_cast<size_t>(SlotPixelAt(x, y).Pixel)]
                        = m_repainted[static_cast<size_t>(y * kCanvasSide + x)];
        return pixels;
    }

    void ExpectQuestion()
    {
        ASSERT_EQ(m_prompter.Messages.size(), 1u);
        EXPECT_EQ(m_prompter.Messages[0].Prompt,
            "Keep the addresses the tiles came from, so that Save all writes the picture back in "
            "place?");
        EXPECT_EQ(m_prompter.Messages[0].Flags, kMbQuestion | kMbYesNo);
        EXPECT_EQ(m_prompter.Messages[0].Title, "Importing image");
    }

    static constexpr std::pair<int, int32_t> kBound[] = { { 0, 0 }, { 1, 640 }, { 17, 4096 } };
    std::string m_rom;
    std::string m_original;
    std::array<uint8_t, kCanvasPixels> m_repainted {};
};

TEST_F(ImportAddressesTest, YesKeepsTheAddressesAndSaveAllWritesThePictureInPlace)
{
    const Bytes file = RepaintedExport();
    m_prompter.Answer(kAnswerYes);

    const auto summary = Import(file, "repainted.png");

    ASSERT_TRUE(summary);
    ExpectQuestion();
    EXPECT_TRUE(summary->AddressesKept);
    EXPECT_TRUE(summary->ColorsMatched);
    EXPECT_EQ(CanvasImportText(*summary),
        "Imported 3 tiles, colours matched to the palette, addresses kept");
    for (const auto& [slot, address] : kBound) {
        EXPECT_EQ(m_ws.EditorSlots[slot].Address, address) << slot;
        EXPECT_EQ(m_ws.EditorSlots[slot].Pixels, RepaintedSlot(slot)) << slot;
    }
    EXPECT_EQ(m_ws.EditorSlots[2].Address, SlotNonCopied);

    EXPECT_EQ(SaveAllTiles(m_ws, m_prompter, false).Saved, 3);
    // One byte a pixel: slot 1's new pixels at 640, everything else as it was.
    std::string expected = m_original;
    const auto slot1 = RepaintedSlot(1);
    std::copy(slot1.begin(), slot1.end(), expected.begin() + 640);
    ASSERT_NE(expected, m_original);
    EXPECT_EQ(FileBytes(m_rom), expected);
}

TEST_F(ImportAddressesTest, NoLeavesTheSlotsWithoutAddresses)
{
    const Bytes file = RepaintedExport();
    m_prompter.Answer(kAnswerNo);

    const auto summary = Import(file, "repainted.png");

    ASSERT_TRUE(summary);
    ExpectQuestion();
    EXPECT_FALSE(summary->AddressesKept);
    for (const auto& [slot, address] : kBound) {
        EXPECT_EQ(m_ws.EditorSlots[slot].Address, SlotUnbound) << slot;
        EXPECT_EQ(m_ws.EditorSlots[slot].Pixels, RepaintedSlot(slot)) << slot;
    }
    EXPECT_EQ(SaveAllTiles(m_ws, m_prompter, false).Saved, 0);
    EXPECT_EQ(FileBytes(m_rom), m_original);
}

} // namespace
} // namespace mosak
