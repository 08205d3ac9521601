/*
 * Checks the functions behind editing a tile format as text: the painted preview, the line that
 * reports a parse problem, saving, and the choice of the text to start from. The fixture gives
 * each test a fresh workspace and a temporary folder, which holds the ROM file and is also where
 * XDG_DATA_HOME points. A text saved by SaveTileFormatText therefore lands under FormatsFolder(),
 * where LoadTileFormats can read it back. Tests that need a refused or renamed format derive it
 * from kRowsText.
 */
#include "lib/browser/TileFormatEditing.h"

#include "lib/core/FileAccess.h"
#include "lib/core/Workspace.h"
#include "lib/tiles/ModeTable.h"
#include "tests/lib/shell/TempConfigDir.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace mosak {
namespace {

// 1 bit per pixel, one byte a row: a byte's bits are its row's pixels.
constexpr const char* kRowsText = "# The plainest layout there is.\n"
                                  "name: Test rows\n"
                                  "cell: 8 8\n"
                                  "bpp: 1\n"
                                  "bytes: 8\n"
                                  "planes: 0\n"
                                  "x: 0+1*8\n"
                                  "y: 0+8*8\n";

class TileFormatEditingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitDefaults(*Ws);
        Ws->Palette[0] = MakeColor(0, 0, 0);
        Ws->Palette[1] = MakeColor(250, 250, 250);
    }
    void TearDown() override
    {
        if (Ws->RomOpen)
            CloseFile(Ws->RomHandle);
    }

    // RomOpen is set last, after the handle has passed its check, because TearDown closes the
    // handle on the strength of that flag. A failed ASSERT in here leaves this method only, not
    // the test that called it.
    void OpenRom(const std::vector<uint8_t>& bytes)
    {
        const std::string path = (m_folder.Path() / "rom.bin").string();
        // The stream is a temporary, destroyed at the end of this statement, so the file is
        // flushed and closed before it is opened for reading and measured.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
        Ws->RomHandle = OpenForAccess(path, AccessMode::Read);
        ASSERT_GE(Ws->RomHandle, 0);
        Ws->RomFileName = path;
        Ws->RomSize = FileLength(path);
        Ws->RomOpen = VbTrue;
    }

    std::filesystem::path FormatsFolder() const { return m_folder.Path() / "data/mosak/formats"; }

    std::unique_ptr<Workspace> Ws = std::make_unique<Workspace>();
    testing::TempFolder m_folder;
    // Must stay below m_folder: members are built in declaration order, and this initialiser reads
    // the folder's path.
    testing::ScopedEnvironment m_data { "XDG_DATA_HOME", (m_folder.Path() / "data").string() };
};

// Row y of the cell at address n * 8 is byte n * 8 + y: with bytes 0x80 >> y
// the preview shows a diagonal in every cell, at twice its size, and the
// cells the file ends inside in the non-copied colour.
TEST_F(TileFormatEditingTest, ThePreviewShowsTheBrowsersAddressDecodedWithTheFormat)
{
    // 99 bytes: from address 8 that is 11 whole cells and 3 bytes of a twelfth. Cell 10 needs 8 +
    // 8 * 11 = 96 bytes and fits; cell 11 needs 104 and does not.
    std::vector<uint8_t> bytes(8 * 12 + 3);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(0x80 >> (i % 8));
    OpenRom(bytes);
    Ws->BrowserAddress = 8;
    const TileFormat format = ParseTileFormat(kRowsText).Value();
    Surface preview(64, 64); // 4 x 4 cells of 16 x 16 surface pixels
    PaintTileFormatPreview(*Ws, format, preview);
    const Color set = Ws->Palette[1];
    const Color clear = Ws->Palette[0];
    for (int cell = 0; cell < 16; ++cell) {
        const int left = (cell % 4) * 16;
        const int top = (cell / 4) * 16;
        // Cells at 8 to 88 lie in the file; the file ends inside the one at 96.
        const bool inside = 8 + 8 * (cell + 1) <= static_cast<int>(bytes.size());
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                const Color expected = !inside ? Ws->EmptyColor : x == y ? set : clear;
                // Samples the lower right of the 2 x 2 surface pixels each cell pixel covers, so x
                // = 7 is read at offset 15, the cell's last column.
                ASSERT_EQ(preview.GetPixel(left + 2 * x + 1, top + 2 * y + 1), expected)
                    << "cell " << cell << " pixel " << x << ", " << y;
            }
        }
    }
}

TEST_F(TileFormatEditingTest, WithNoFileOpenThePreviewIsEmpty)
{
    Surface preview(32, 32);
    PaintTileFormatPreview(*Ws, ParseTileFormat(kRowsText).Value(), preview);
    EXPECT_EQ(preview.GetPixel(0, 0), Ws->EmptyColor);
    EXPECT_EQ(preview.GetPixel(31, 31), Ws->EmptyColor);
}

TEST_F(TileFormatEditingTest, TheProblemLineNamesTheLineAndTheReason)
{
    EXPECT_EQ(TileFormatProblemLine(kRowsText), "");
    const std::string wrong = std::string(kRowsText) + "x: 0 1 2\n";
    const std::optional<TileFormatProblem> problem = ParseTileFormatProblem(wrong);
    ASSERT_TRUE(problem);
    EXPECT_EQ(TileFormatProblemLine(wrong), TileFormatMessage(*problem).Prompt);
    // The line number comes from the parsed problem, so the test holds wherever the parser places
    // the fault.
    EXPECT_NE(TileFormatProblemLine(wrong).find("Line " + std::to_string(problem->Line)),
        std::string::npos);
}

TEST_F(TileFormatEditingTest, SavingPutsTheTextInTheUsersFormatsFolder)
{
    const ReadResult<std::string> saved = SaveTileFormatText(kRowsText);
    ASSERT_TRUE(saved) << saved.Refusal().Prompt;
    const std::filesystem::path path = FormatsFolder() / "Test rows.tileformat";
    EXPECT_EQ(saved.Value(), path.string());
    std::ifstream in(path, std::ios::binary);
    // Binary mode and stream buffer iterators skip nothing, so the saved file must match byte for
    // byte, comment line and line ends included.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), kRowsText);
    const TileFormatCatalog catalog = LoadTileFormats({ FormatsFolder().string() });
    ASSERT_EQ(catalog.Formats.size(), 1u);
    EXPECT_EQ(catalog.Formats[0].Format.Name(), "Test rows");
}

TEST_F(TileFormatEditingTest, ARefusedTextIsNotSaved)
{
    // The name line is still "Test rows", so a wrongly saved file would have the very path checked
    // below.
    const std::string wrong = std::string(kRowsText) + "bpp: 9\n";
    const ReadResult<std::string> saved = SaveTileFormatText(wrong);
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.Refusal(), ParseTileFormat(wrong).Refusal());
    EXPECT_FALSE(std::filesystem::exists(FormatsFolder() / "Test rows.tileformat"));
}

// The window opens with the active format's own file, comments and all; for
// a built-in mode with the listed format of its name; else a text that
// loads.
TEST_F(TileFormatEditingTest, TheTextToEditIsTheCurrentFormatsFile)
{
    ASSERT_TRUE(SaveTileFormatText(kRowsText));
    std::string gameboyText = kRowsText;
    gameboyText.replace(gameboyText.find("Test rows"), 9, "Gameboy (definition)");
    ASSERT_TRUE(SaveTileFormatText(gameboyText));
    const std::vector<TileFormatFile> formats
        = LoadTileFormats({ FormatsFolder().string() }).Formats;
    // An ASSERT, because formats[1] is read further down.
    ASSERT_EQ(formats.size(), 2u);

    SelectMode(*Ws, ModeListPosition(kModeGameboy), 8, 8, 0);
    EXPECT_EQ(TileFormatTextToEdit(*Ws, formats), gameboyText);
    // No listed file has this mode's name, so the only demand on the text is that it parses.
    SelectMode(*Ws, ModeListPosition(kModeNes), 8, 8, 0);
    EXPECT_TRUE(ParseTileFormat(TileFormatTextToEdit(*Ws, formats)));
    // The NES mode is still selected here, so this also shows that an active format comes before
    // the mode. Index 1 relies on the list placing "Gameboy (definition)" ahead of "Test rows".
    Ws->ActiveFormat = std::make_shared<const TileFormat>(formats[1].Format);
    EXPECT_EQ(TileFormatTextToEdit(*Ws, formats), kRowsText);
}

} // namespace
} // namespace mosak
