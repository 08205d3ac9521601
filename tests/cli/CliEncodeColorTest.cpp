/*
 * Checks that encode finds a pixel's palette entry by its colour and not by the index stored in
 * the PNG. Decode makes a sheet from random ROM bytes, helper functions rearrange its colour table
 * without changing the picture, and EncodeOverBlankedCopy writes the result over zeroed tiles,
 * after which the ROM must equal the original again. A second test gives two pixels colours that
 * the palette lacks and expects the ROM to stay as it was.
 */
#include "tests/cli/CliTestSupport.h"

#include <QImage>

#include <numeric>

namespace mosak::cli {
namespace {

using namespace mosak::cli::testing;

// Sheets that decode wrote and another program saved again: same picture,
// other pixel values or no palette at all.
class CliEncodeByColor : public CliRun {
protected:
    void SetUp() override
    {
        CliRun::SetUp();
        m_rom = Path("rom.bin");
        m_original = RandomBytes(8192, 21);
        WriteFile(m_rom, m_original);
    }

    QImage Decode(const char* mode, int count) const
    {
        const fs::path png = Path(std::string(mode) + "-sheet.png");
        // With 4 columns, 12 tiles make a picture of 32x24 pixels.
        const RunResult result
            = Run({ "decode", m_rom.string(), "--mode", mode, "--offset", std::to_string(kOffset),
                "--count", std::to_string(count), "--columns", "4", "--out", png.string() });
        EXPECT_EQ(result.Status, 0) << result.Err;
        return QImage(QString::fromStdString(png.string()));
    }

    // Encodes the image over a copy of the ROM whose tiles were blanked first.
    RunResult EncodeOverBlankedCopy(const QImage& image, const char* mode, int bytes) const
    {
        const fs::path png = Path("edited.png");
        EXPECT_TRUE(image.save(QString::fromStdString(png.string()), "PNG"));
        // With the tiles zeroed first, a run that writes nothing cannot pass for a right result.
        Bytes blanked = m_original;
        std::fill_n(blanked.begin() + kOffset, bytes, uint8_t { 0 });
        WriteFile(m_rom, blanked);
        return Run({ "encode", m_rom.string(), "--mode", mode, "--offset", std::to_string(kOffset),
            "--in", png.string() });
    }

    // A multiple of 16 and 32 but not of 64, so the gba8 tiles do not start at a multiple of their
    // own size.
    static constexpr int kOffset = 96;
    fs::path m_rom;
    Bytes m_original;
};

// The colour table in the given order of the old entries, pixels moved along
// so that every pixel keeps its colour.
QImage WithColorTable(const QImage& sheet, const std::vector<int>& oldEntries)
{
    QImage reordered = sheet.copy();
    QList<QRgb> table;
    // Maps an old index to its new one; with 256 entries reversed, 0 becomes 255. Entries left out
    // stay at -1, so oldEntries has to name each index that the pixels use.
    std::vector<int> newIndex(256, -1);
    for (size_t j = 0; j < oldEntries.size(); ++j) {
        table.append(sheet.color(oldEntries[j]));
        newIndex[static_cast<size_t>(oldEntries[j])] = static_cast<int>(j);
    }
    // The new table goes in before the pixels, because setPixel checks an index against the table
    // in force.
    reordered.setColorTable(table);
    // Old indices are read from sheet, which stays unchanged, and not from the copy, whose pixels
    // are being replaced.
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = 0; x < sheet.width(); ++x)
            reordered.setPixel(x, y, static_cast<uint>(newIndex[sheet.pixelIndex(x, y)]));
    return reordered;
}

std::vector<int> Reversed(std::vector<int> entries)
{
    std::reverse(entries.begin(), entries.end());
    return entries;
}

std::vector<int> AllEntries()
{
    // WithColorTable looks up the colour of each entry named, so this list needs a sheet with 256
    // colours.
    std::vector<int> entries(256);
    std::iota(entries.begin(), entries.end(), 0);
    return entries;
}

// The entries the pixels use, most recently seen first: an "optimised" table.
std::vector<int> UsedEntries(const QImage& sheet)
{
    // Pixels 3, 5, 3, 7 give 7, 5, 3: an index seen again keeps its place.
    std::vector<int> used;
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = 0; x < sheet.width(); ++x)
            if (std::find(used.begin(), used.end(), sheet.pixelIndex(x, y)) == used.end())
                used.insert(used.begin(), sheet.pixelIndex(x, y));
    return used;
}

bool SomeIndexDiffers(const QImage& a, const QImage& b)
{
    // Both images must be indexed, and b must be at least as large as a.
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixelIndex(x, y) != b.pixelIndex(x, y))
                return true;
    return false;
}

TEST_F(CliEncodeByColor, ResavedSheetsWriteTheBytesTheyWereDecodedFrom)
{
    const struct {
        const char* Mode;
        int BytesPerTile;
    } modes[] = { { "gb", 16 }, { "snes4", 32 }, { "gba8", 64 } };
    for (const auto& mode : modes) {
        constexpr int kTiles = 12;
        const QImage sheet = Decode(mode.Mode, kTiles);
        // The helpers read pixelIndex, which needs an indexed image, so the test stops here for
        // any other format.
        ASSERT_EQ(sheet.format(), QImage::Format_Indexed8) << mode.Mode;
        const struct {
            const char* What;
            QImage Image;
        } variants[] = {
            { "reversed colour table", WithColorTable(sheet, Reversed(AllEntries())) },
            { "only the used colours", WithColorTable(sheet, UsedEntries(sheet)) },
            { "RGB", sheet.convertToFormat(QImage::Format_RGB32) },
            { "RGBA", sheet.convertToFormat(QImage::Format_ARGB32) },
        };
        for (const auto& variant : variants) {
            const std::string what = std::string(mode.Mode) + ", " + variant.What;
            // If no index had moved, an encoder that copied indices would pass as well. The RGB
            // variants have no indices to compare.
            if (variant.Image.format() == QImage::Format_Indexed8) {
                ASSERT_TRUE(SomeIndexDiffers(variant.Image, sheet)) << what;
            }
            const RunResult result
                = EncodeOverBlankedCopy(variant.Image, mode.Mode, kTiles * mode.BytesPerTile);
            ASSERT_EQ(result.Status, 0) << what << ": " << result.Err;
            EXPECT_EQ(FirstDifference(ReadFile(m_rom), m_original), "") << what;
        }
    }
}

TEST_F(CliEncodeByColor, AColorOutsideThePaletteRefusesTheWholeEncode)
{
    QImage edited = Decode("gb", 12).convertToFormat(QImage::Format_RGB32);
    // (20, 6) comes first in reading order although its tile comes later.
    edited.setPixel(3, 7, qRgb(0, 0, 1));
    // x = 20 is in the third tile and (3, 7) in the first, so a search tile by tile would name the
    // other pixel.
    edited.setPixel(20, 6, qRgb(255, 255, 255));
    const fs::path png = Path("edited.png");
    ASSERT_TRUE(edited.save(QString::fromStdString(png.string()), "PNG"));
    // The tiles were decoded from offset 96 and are aimed at 0, so tiles written before the
    // refusal would show as a difference from the original.
    const RunResult result
        = Run({ "encode", m_rom.string(), "--mode", "gb", "--offset", "0", "--in", png.string() });
    EXPECT_EQ(result.Status, 1);
    EXPECT_NE(result.Err.find("pixel (20, 6)"), std::string::npos) << result.Err;
    EXPECT_NE(result.Err.find("#ffffff"), std::string::npos) << result.Err;
    EXPECT_EQ(result.Out, "");
    EXPECT_EQ(FirstDifference(ReadFile(m_rom), m_original), "");
}

} // namespace
} // namespace mosak::cli
