/*
 * Clicks the image import and export buttons and follows the tiles between picture files, the
 * editor's slots, the palette and the opened file. Answers to dialogs are queued in Ask before
 * each click, because the click runs the whole action, questions included. Artwork supplies a
 * canvas with recognisable pixels and SlotOf cuts one slot out of it for comparison. What matters
 * throughout is each slot's address: a real one lets Save all write the tile, while SlotUnbound
 * and SlotNonCopied mark slots without a place in the file.
 */
#include "tests/app/editor/PatternWindowFixture.h"

#include "app/browser/Browser.h"
#include "app/core/SurfaceView.h"
#include "app/editor/EditorControl.h"
#include "app/palette/PaletteControl.h"
#include "lib/editor/CanvasBmp.h"
#include "lib/editor/CanvasPng.h"
#include "lib/editor/CanvasTransfer.h"
#include "lib/editor/EditorSlots.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

#include <set>

namespace mosak {
namespace {

using testing::PatternWindowFixture;
using BmpButtonsTest = PatternWindowFixture;

// Art as a paint program would leave it: slots 0, 1 and 17 drawn, slot 5
// drawn but meant to stay out of the file, the rest blank; every palette
// entry a colour of its own.
CanvasImage Artwork()
{
    // Drawn pixels are never 0 and fit a byte: slot 0 runs from 1 to 64, and slot 17 from 52 to 1
    // + 51 + 7 + 56 = 115. The step of 3 per slot makes the same spot differ between slots, so a
    // tile landing in the wrong slot is noticed.
    CanvasImage image;
    for (int y = 0; y < kCanvasSide; ++y)
        for (int x = 0; x < kCanvasSide; ++x) {
            const int slot = SlotPixelAt(x, y).Slot;
            if (slot == 0 || slot == 1 || slot == 17 || slot == 5)
                image.Pixels[static_cast<size_t>(y * kCanvasSide + x)]
                    = static_cast<uint8_t>(1 + slot * 3 + (x % 8) + 8 * (y % 8));
        }
    // Red and green alone make every entry unique; the blue value wraps at 256, for example entry
    // 60 gives 300 & 255 = 44.
    for (int i = 0; i < 256; ++i)
        image.Palette[static_cast<size_t>(i)] = MakeColor(255 - i, i, (i * 5) & 255);
    return image;
}

// Gathers a slot's 64 pixels in the order the editor keeps them, by asking SlotPixelAt for each
// canvas point which slot and which pixel in it the point belongs to. The result can be compared
// directly with EditorSlots[slot].Pixels.
std::array<uint8_t, 64> SlotOf(const CanvasImage& image, int slot)
{
    std::array<uint8_t, 64> pixels {};
    for (int y = 0; y < kCanvasSide; ++y)
        for (int x = 0; x < kCanvasSide; ++x) {
            const SlotPixel at = SlotPixelAt(x, y);
            if (at.Slot == slot)
                pixels[static_cast<size_t>(at.Pixel)]
                    = image.Pixels[static_cast<size_t>(y * kCanvasSide + x)];
        }
    return pixels;
}

TEST_F(BmpButtonsTest, ButtonsStandOnTheToolbar)
{
    // The buttons are 36 wide and start 40 apart, which leaves a gap of 4 pixels between them.
    const struct {
        const char* Name;
        int X;
        const char* Tip;
    } cases[] = {
        { "fbnBmpImport", 296, "Import a BMP or PNG file into the editor" },
        { "fbnBmpExport", 336, "Export the editor to a BMP or PNG file" },
    };
    Start();
    for (const auto& c : cases) {
        FlatButton* button = Find<FlatButton>(c.Name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->geometry(), QRect(c.X, 8, 36, 36)) << c.Name;
        EXPECT_EQ(button->toolTip().toStdString(), c.Tip);
        EXPECT_FALSE(button->isCheckable());
    }
}

// The way drawn art reaches the file: import it, give its slots the
// addresses of a pattern without reading the file, and save all tiles.
TEST_F(BmpButtonsTest, ImportedArtReachesTheFileThroughAPatternAndSaveAll)
{
    StartWithRom();
    // Tiles are 64 bytes, so these three ranges (0 to 63, 640 to 703, 4096 to 4159) do not overlap
    // and can be checked independently.
    const std::pair<int, int32_t> bound[] = { { 0, 0 }, { 1, 640 }, { 17, 4096 } };
    for (const auto& [slot, address] : bound)
        ASSERT_TRUE(LoadSlotFromFile(*Ws, Ask, address, slot));
    // The pattern has to be added while the slots are still bound: it is what remembers the three
    // addresses once the import has dropped them.
    OpenWindow();
    TypeDescription("Title screen");
    Click("fbnAddPat");

    const CanvasImage art = Artwork();
    Ask.ChooseFile(MakeFile("art.bmp", BmpBytes(art)));
    Ask.Answer(kAnswerNo); // the slots' addresses are not the art's
    QTest::mouseClick(Find<FlatButton>("fbnBmpImport"), Qt::LeftButton);
    ASSERT_EQ(Ask.Messages.size(), 1u);
    EXPECT_EQ(Ask.Messages[0].Title, "Importing image");
    EXPECT_EQ(Status("lblInfo")->text().toStdString(),
        "Imported 4 tiles, palette taken from the file; apply a pattern to save");
    EXPECT_EQ(Ask.FileRequests.back().Filter,
        "Bitmap file 128x128x256 colors (*.bmp)|*.bmp|Png file 128x128x256 colors (*.png)|*.png");
    EXPECT_EQ(Ws->Palette, art.Palette);
    // Slot 5 is imported like the others, which is why the message counts 4 tiles. With the
    // addresses declined, all four hold pixels but no place in the file.
    for (int slot : { 0, 1, 5, 17 }) {
        EXPECT_EQ(Ws->EditorSlots[slot].Pixels, SlotOf(art, slot)) << slot;
        EXPECT_EQ(Ws->EditorSlots[slot].Address, SlotUnbound) << slot;
    }
    // A slot that is blank in the picture is marked as not copied instead of unbound.
    EXPECT_EQ(Ws->EditorSlots[2].Address, SlotNonCopied);
    ExpectEditorShowsSlots();
    // The browser and the palette panel show the new palette at once.
    const Surface& browser = Form->Context().Browser->WindowSurface();
    // The browser still shows the file's first byte here, now coloured through the imported
    // palette.
    EXPECT_EQ(browser.GetPixel(1, 1), art.Palette[Original[0]]);
    const Surface& panel = Form->Context().PaletteControl->Grid()->DrawingSurface();
    // Since no two palette entries share a colour, finding an entry's colour anywhere on the panel
    // proves that the entry was drawn from the new palette.
    std::set<Color> shown;
    for (int y = 0; y < panel.Height(); ++y)
        for (int x = 0; x < panel.Width(); ++x)
            shown.insert(panel.GetPixel(x, y));
    EXPECT_TRUE(shown.count(art.Palette[1]) && shown.count(art.Palette[15]));

    Click("lblBmp");
    ClickRow(0);
    Ask.Answer(kAnswerYes);
    Click("fbnLoadPat");
    // Applying the pattern must bring back the addresses alone. Had it read the tiles from the
    // file as well, the art's pixels would be gone here.
    for (const auto& [slot, address] : bound) {
        EXPECT_EQ(Ws->EditorSlots[slot].Address, address) << slot;
        EXPECT_EQ(Ws->EditorSlots[slot].Pixels, SlotOf(art, slot)) << slot;
    }
    // The pattern has no address for slot 5, so its drawing is left out and the save below reports
    // 3 tiles instead of 4.
    EXPECT_EQ(Ws->EditorSlots[5].Address, SlotNonCopied);
    EXPECT_EQ(ReadFile(Rom), Original);

    Ask.Answer(kAnswerYes); // the save warning
    QTest::mouseClick(
        Form->Context().EditorControl->findChild<FlatButton*>("fbnSaveEdit"), Qt::LeftButton);
    EXPECT_EQ(Status("lblInfo")->text().toStdString(), "Saved 3 tiles to file");
    // The original with only the three tiles replaced: any byte written outside them fails the
    // comparison too.
    std::vector<uint8_t> expected = Original;
    for (const auto& [slot, address] : bound) {
        const auto pixels = SlotOf(art, slot);
        std::copy(pixels.begin(), pixels.end(), expected.begin() + address);
    }
    const std::vector<uint8_t> written = ReadFile(Rom);
    ASSERT_EQ(written.size(), expected.size());
    for (size_t i = 0; i < written.size(); ++i)
        ASSERT_EQ(written[i], expected[i]) << "file byte " << i;
}

// A round trip through a paint program that saves its own colour table:
// the tiles come back with the pixel values they had, to the addresses they
// came from, as one step of the history.
TEST_F(BmpButtonsTest, RepaintedTilesGoBackInPlaceWhenTheAddressesAreKept)
{
    StartWithRom();
    // Unique colours are needed because the import finds each pixel's entry again by its colour;
    // with duplicates the entry would be ambiguous.
    for (int i = 0; i < 256; ++i) // a colour names its entry
        Ws->Palette[static_cast<size_t>(i)] = MakeColor(i, 255 - i, 0);
    const std::pair<int, int32_t> bound[] = { { 0, 0 }, { 1, 640 }, { 17, 4096 } };
    for (const auto& [slot, address] : bound)
        ASSERT_TRUE(LoadSlotFromFile(*Ws, Ask, address, slot));
    const auto before = Ws->EditorSlots;
    const std::string path = MakeFile("tiles.png", {});
    Ask.ChooseFile(path);
    Ask.Answer(kAnswerYes); // the file exists already
    QTest::mouseClick(Find<FlatButton>("fbnBmpExport"), Qt::LeftButton);

    // Slot 17's first row painted with entry 200, the table saved reversed.
    CanvasImage painted = ReadCanvasImage(ReadFile(path)).Value();
    // Slot 17 is the second slot of the second row of 16, so its top-left pixel is at x 8, y 8,
    // index 8 * 128 + 8 = 1032.
    for (int x = 0; x < 8; ++x)
        painted.Pixels[static_cast<size_t>(8 * kCanvasSide + 8 + x)] = 200;
    // Taken before the table is reversed, so it holds the entry numbers that the import has to
    // arrive at.
    const auto slot17 = SlotOf(painted, 17);
    CanvasImage resaved;
    // Entry and pixel are reversed together, so the picture looks the same while its numbers
    // differ: a pixel of 200 is stored as 55, and entry 55 now holds the colour of old entry 200.
    // An import that copied the raw numbers would bring back 55.
    for (int i = 0; i < 256; ++i)
        resaved.Palette[static_cast<size_t>(255 - i)] = painted.Palette[static_cast<size_t>(i)];
    for (size_t i = 0; i < resaved.Pixels.size(); ++i)
        resaved.Pixels[i] = static_cast<uint8_t>(255 - painted.Pixels[i]);
    Ask.ChooseFile(MakeFile("tiles.png", *CanvasPngBytes(resaved)));
    Ask.Answer(kAnswerYes);
    QTest::mouseClick(Find<FlatButton>("fbnBmpImport"), Qt::LeftButton);

    // The first message was the export's question about overwriting, the second is the import's
    // about the addresses.
    ASSERT_EQ(Ask.Messages.size(), 2u);
    EXPECT_EQ(Ask.Messages[1].Prompt,
        "Keep the addresses the tiles came from, so that Save all writes the picture back in "
        "place?");
    EXPECT_EQ(Ask.Messages[1].Flags, kMbQuestion | kMbYesNo);
    EXPECT_EQ(Ask.Messages[1].Title, "Importing image");
    EXPECT_EQ(Status("lblInfo")->text().toStdString(),
        "Imported 3 tiles, colours matched to the palette, addresses kept");
    EXPECT_EQ(Ws->EditorSlots[17].Pixels, slot17);
    for (const auto& [slot, address] : bound)
        EXPECT_EQ(Ws->EditorSlots[slot].Address, address) << slot;
    // The editor's palette stays in force. Had the file's reversed table been taken over, entry
    // 200 would be the colour of old entry 55, (55, 200, 0).
    EXPECT_EQ(Ws->Palette[200], MakeColor(200, 55, 0));
    ExpectEditorShowsSlots();

    QAction* undo = Form->EditorMenu()->findChild<QAction*>("mnuUndo");
    undo->trigger();
    EXPECT_EQ(Status("lblInfo")->text().toStdString(), "Undone: import image");
    // One undo must restore pixels and addresses of every slot, not only of the painted one.
    for (int slot = 0; slot < kSlotCount; ++slot) {
        EXPECT_EQ(Ws->EditorSlots[slot].Pixels, before[static_cast<size_t>(slot)].Pixels) << slot;
        EXPECT_EQ(Ws->EditorSlots[slot].Address, before[static_cast<size_t>(slot)].Address) << slot;
    }
    // Redone before saving, since the save below has to write the painted tile.
    Form->EditorMenu()->findChild<QAction*>("mnuRedo")->trigger();
    EXPECT_EQ(Ws->EditorSlots[17].Pixels, slot17);

    Ask.Answer(kAnswerYes); // the save warning
    QTest::mouseClick(
        Form->Context().EditorControl->findChild<FlatButton*>("fbnSaveEdit"), Qt::LeftButton);
    // Only slot 17 was repainted; slots 0 and 1 are saved with the bytes they were loaded with, so
    // the rest of the file must equal the original.
    std::vector<uint8_t> expected = Original;
    std::copy(slot17.begin(), slot17.end(), expected.begin() + 4096);
    EXPECT_EQ(ReadFile(Rom), expected);
}

TEST_F(BmpButtonsTest, ExportedCanvasImportsBackAndAnExistingFileIsAskedFor)
{
    Start();
    const CanvasImage art = Artwork();
    Ws->Palette = art.Palette;
    for (int slot : { 0, 17 }) {
        Ws->EditorSlots[slot].Pixels = SlotOf(art, slot);
        // Gives slot 0 address 0 and slot 17 address 1700, the value checked after the export.
        Ws->EditorSlots[slot].Address = 100 * slot;
    }
    const std::string path = MakeFile("out.bmp", {});
    Ask.ChooseFile(path);
    Ask.Answer(kAnswerYes); // the file exists already
    QTest::mouseClick(Find<FlatButton>("fbnBmpExport"), Qt::LeftButton);
    ASSERT_EQ(Ask.Messages.size(), 1u);
    EXPECT_EQ(Ask.Messages[0].Prompt, "Overwrite existing file?");
    EXPECT_EQ(Ask.Messages[0].Title, "File already exists");
    const std::vector<uint8_t> bmp = ReadFile(path);
    // Headers of 14 and 40 bytes, 256 palette entries of 4 bytes and 128 * 128 pixels: 54 + 1024 +
    // 16384 = 17462. The last row therefore starts at 17462 - 128 = 17334.
    ASSERT_EQ(bmp.size(), 17462u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    // The top-left pixel opens the last row of the file, bottom row first.
    EXPECT_EQ(bmp[17334], Ws->EditorSlots[0].Pixels[0]);
    EXPECT_EQ(Ws->EditorSlots[17].Address, 1700); // exporting changes nothing

    // "No" keeps the file as it is.
    Ws->EditorSlots[0].Pixels[0] = 77;
    // The first pixel was 1 and is now 77, so an export that ignored the answer would change the
    // file and be caught.
    Ask.ChooseFile(path);
    Ask.Answer(kAnswerNo);
    QTest::mouseClick(Find<FlatButton>("fbnBmpExport"), Qt::LeftButton);
    EXPECT_EQ(ReadFile(path), bmp);

    // Slots and palette are wiped first, so whatever matches the art afterwards can only have come
    // from the file.
    Form->Context().Editor->ClearEditor();
    Ws->Palette.fill(kBlack);
    Ask.ChooseFile(path);
    // No answer is queued this time, in contrast to the imports above that met slots with
    // addresses.
    QTest::mouseClick(Find<FlatButton>("fbnBmpImport"), Qt::LeftButton);
    EXPECT_EQ(Ws->Palette, art.Palette);
    EXPECT_EQ(Ws->EditorSlots[0].Pixels, SlotOf(art, 0));
    EXPECT_EQ(Ws->EditorSlots[17].Pixels, SlotOf(art, 17));
    EXPECT_EQ(Ws->EditorSlots[17].Address, SlotUnbound);
    EXPECT_EQ(Ws->EditorSlots[1].Address, SlotNonCopied);
    ExpectEditorShowsSlots();
}

TEST_F(BmpButtonsTest, PngChosenByItsFilterImportsBack)
{
    Start();
    const CanvasImage art = Artwork();
    Ws->Palette = art.Palette;
    Ws->EditorSlots[1].Pixels = SlotOf(art, 1);
    // MakeFile serves only to get a path; the file is removed again so that the export meets no
    // existing file to ask about. The name has no extension, which leaves the second filter to
    // select PNG.
    const std::string path = MakeFile("sheet", {});
    ::remove(path.c_str());
    Ask.ChooseFile(path, 2);
    QTest::mouseClick(Find<FlatButton>("fbnBmpExport"), Qt::LeftButton);
    const std::vector<uint8_t> png = ReadFile(path);
    // Also guards the read of the first four bytes below.
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(std::vector<uint8_t>(png.begin(), png.begin() + 4),
        (std::vector<uint8_t> { 0x89, 'P', 'N', 'G' }));

    Form->Context().Editor->ClearEditor();
    // Neither the name nor a filter says PNG here, so the import has to recognise the format by
    // the file's content.
    Ask.ChooseFile(path);
    QTest::mouseClick(Find<FlatButton>("fbnBmpImport"), Qt::LeftButton);
    EXPECT_EQ(Ws->EditorSlots[1].Pixels, SlotOf(art, 1));
    EXPECT_EQ(Ws->Palette, art.Palette);
}

TEST_F(BmpButtonsTest, RefusedFileChangesNothing)
{
    Start();
    // Palette, pixels and address are given known values, because a refused import must leave all
    // three alone.
    const auto palette = Ws->Palette;
    Ws->EditorSlots[4].Pixels.fill(3);
    Ws->EditorSlots[4].Address = 256;
    // A single missing byte at the end is enough to be refused; the headers and palette are still
    // whole.
    std::vector<uint8_t> shortFile = BmpBytes(Artwork());
    shortFile.pop_back();
    Ask.ChooseFile(MakeFile("short.bmp", shortFile));
    Ask.Answer(kAnswerOk);
    QTest::mouseClick(Find<FlatButton>("fbnBmpImport"), Qt::LeftButton);
    ASSERT_EQ(Ask.Messages.size(), 1u);
    EXPECT_EQ(Ask.Messages[0].Prompt, "Only 128x128 pixel 256 colors Bmp files can be imported.");
    EXPECT_EQ(Ask.Messages[0].Title, "Invalid file size");
    EXPECT_EQ(Ask.Messages[0].Flags, kMbStop);
    EXPECT_EQ(Ws->Palette, palette);
    EXPECT_EQ(Ws->EditorSlots[4].Pixels[0], 3);
    EXPECT_EQ(Ws->EditorSlots[4].Address, 256);

    // One cancel is queued for each click. The message count stays at 1, so backing out of either
    // file dialog raises no message.
    Ask.CancelFile();
    QTest::mouseClick(Find<FlatButton>("fbnBmpImport"), Qt::LeftButton);
    Ask.CancelFile();
    QTest::mouseClick(Find<FlatButton>("fbnBmpExport"), Qt::LeftButton);
    EXPECT_EQ(Ask.Messages.size(), 1u);
}

} // namespace
} // namespace mosak
