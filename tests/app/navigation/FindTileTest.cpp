/*
 * These tests drive the find-tile window through real clicks and compare its list, the browser's
 * state and the drawn pixels. One known tile is encoded twice into a file of random bytes, the
 * file is opened, and the tile is decoded back into the editor slot that the search takes as its
 * pattern. The fixture has to run in that order: start, plant, open, select the slot, then show
 * the window, because showing it already runs a search. The later tests reuse the resulting
 * two-row list to see what a refused search, a search without hits or a closed file does to it.
 */
#include "app/navigation/FindTile.h"

#include "app/browser/Browser.h"
#include "app/browser/BrowserControl.h"
#include "app/core/FlatButton.h"
#include "app/editor/TileControl.h"
#include "lib/browser/BrowserScroll.h"
#include "lib/core/RecentFiles.h"
#include "lib/editor/EditorSlots.h"
#include "lib/shell/Prompter.h"
#include "lib/tiles/ModeTable.h"
#include "lib/tiles/TileCodec.h"
#include "tests/support/app/AppFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>

#include <random>

namespace mosak {
namespace {

using Pixels = std::array<uint8_t, 64>;

// A tile no reflection maps onto itself.
Pixels Corner()
{
    // The index is y * 8 + x and the pixels not set stay 0. For instance 6 * 8 + 5 = 53 is column
    // 5 of row 6. The values stay at 15 or below, so they fit the 4 bits per pixel of the mode
    // used here.
    Pixels pixels {};
    pixels[0] = 9;
    pixels[1] = 5;
    pixels[2] = 15;
    pixels[8] = 3;
    pixels[6 * 8 + 5] = 12;
    return pixels;
}

// A tile takes 32 bytes in this mode, so 1000 = 31 * 32 + 8 lies off a tile boundary too and needs
// a shift of 8. For the other address, 40001 = 1250 * 32 + 1 gives a shift of 1, so the two places
// can be told apart by the shift alone.
constexpr int32_t kAsDrawnAt = 1000;
constexpr int32_t kMirroredAt = 40001; // not on a tile boundary

class FindTileTest : public testing::AppFixture {
protected:
    // A 64 KiB file of random bytes in "Snes 4bpp", the start-up mode, with
    // the tile planted as drawn and mirrored.
    void StartWithRom()
    {
        // Start comes first because Plant encodes through the workspace's current mode.
        Start();
        std::vector<uint8_t> bytes(65536);
        // The fixed seed gives the same file on each run, so the number of places found does not
        // vary between runs.
        std::mt19937 random(13);
        for (uint8_t& byte : bytes)
            byte = static_cast<uint8_t>(random());
        // Planting has to follow the random fill, which would otherwise overwrite the tiles.
        Plant(bytes, Corner(), kAsDrawnAt);
        Plant(bytes, VariantPixels(Corner(), TileVariant::Mirrored), kMirroredAt);
        Ask.ChooseFile(MakeFile("rom.sfc", bytes));
        Form->OpenRom(0);
        ASSERT_TRUE(Ws->RomOpen);
        // The tiles were encoded before the file was opened. Had opening it switched the mode, the
        // planted bytes would no longer decode to the tile.
        ASSERT_EQ(Ws->ModeIndex, kModeSnes4bpp);
    }

    void Plant(std::vector<uint8_t>& bytes, const Pixels& pixels, int32_t address)
    {
        // The offsets returned are positions in the whole file, not relative to the address, so
        // they index the buffer directly. Entries from Count onwards are not used.
        const EncodedTile tile = EncodeTile(*Ws, pixels, address);
        for (int i = 0; i < tile.Count; ++i)
            bytes[static_cast<size_t>(tile.Offsets[static_cast<size_t>(i)])]
                = tile.Bytes[static_cast<size_t>(i)];
    }

    // The editor's selected slot holds the tile at the as-drawn place.
    void SelectTileSlot()
    {
        // Both numbers must name the same slot: column 4 of row 1 is 1 * 16 + 4 = 20. If one is
        // changed alone, the search would take its pattern from a slot that was not loaded.
        Ws->EditorSelection = { 4, 1 };
        ASSERT_TRUE(LoadSlotFromFile(*Ws, Ask, kAsDrawnAt, 20));
        ASSERT_EQ(Ws->EditorSlots[20].Pixels, Corner());
    }

    FindTile* Tool() { return Form->Context().FindTile; }
    template <typename T> T* Control(const char* name)
    {
        // A function that returns a value cannot use ASSERT_, so a missing widget is reported here
        // by name and the null pointer still goes back to the caller.
        T* widget = Tool()->findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << "no " << name << " in the find-tile window";
        return widget;
    }
    QListWidget* List() { return Control<QListWidget>("lstFound"); }
    std::vector<std::string> Lines()
    {
        std::vector<std::string> lines;
        for (int row = 0; row < List()->count(); ++row)
            lines.push_back(List()->item(row)->text().toStdString());
        return lines;
    }
    void ClickRow(int row)
    {
        // visualItemRect gives viewport coordinates, so the click has to go to the viewport and
        // not to the list itself.
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, Qt::NoModifier,
            List()->visualItemRect(List()->item(row)).center());
    }

    // Window pixel of the selected cell's tile pixel (x, y), away from the
    // grid line and the selection box along its top and left edges.
    Color ShownInSelectedCell(int x, int y)
    {
        const Surface& window = Form->Context().Browser->WindowSurface();
        const int zoom = Ws->MainZoom;
        const CellPosition cell = Ws->BrowserSelection;
        // This takes the last screen pixel of the magnified tile pixel. At zoom 2, tile pixel (1,
        // 0) of cell (0, 0) covers columns 2 and 3 and rows 0 and 1, and (3, 1) is read.
        return window.GetPixel(
            (cell.Column * 8 + x) * zoom + zoom - 1, (cell.Row * 8 + y) * zoom + zoom - 1);
    }
    std::string BrowserAddressBox()
    {
        return Find<QWidget>("BrowserControl")
            ->findChild<QLineEdit*>("txtAddress")
            ->text()
            .toStdString();
    }
};

TEST_F(FindTileTest, APlantedTileIsListedAndChoosingItMovesTheBrowserThere)
{
    StartWithRom();
    SelectTileSlot();
    Form->ShowFindTile();
    ASSERT_TRUE(Tool()->isVisible());
    EXPECT_EQ(Tool()->windowTitle().toStdString(), "Find tile");
    const std::pair<const char*, const char*> tips[] = {
        { "fbnSearch", "Search the file again for the tile selected in the editor" },
        { "lblFound", "Places of the file that hold the tile" },
        { "fbnClose", "Close Find Tile" },
        { "lstFound", "Choose a place to show it in the browser" },
    };
    for (const auto& [name, tip] : tips)
        EXPECT_EQ(Control<QWidget>(name)->toolTip().toStdString(), tip) << name;
    EXPECT_EQ(Control<QLabel>("lblFound")->text().toStdString(), "2 places found.");
    // Each line gives the address as eight hex digits, then in decimal, then how the tile lies
    // there. The order is by address.
    EXPECT_EQ(Lines(),
        (std::vector<std::string> { "000003E8h  1000  as drawn", "00009C41h  40001  mirrored" }));
    // No row is current after a search, so the moves checked below come from the clicks.
    EXPECT_EQ(List()->currentRow(), -1);

    ClickRow(1);
    // 40,001 = 1 byte past a tile boundary: the shift puts a cell start on it.
    EXPECT_EQ(Ws->ShiftAmount, 1);
    EXPECT_EQ(Find<QScrollBar>("hsbDiv")->value(), 1);
    EXPECT_EQ(Find<QLabel>("lblDiv")->text().toStdString(), "1");
    EXPECT_EQ(SelectedTileAddress(*Ws), kMirroredAt);
    EXPECT_EQ(BrowserAddressBox(), "40001");
    // The bar stands at the browser's line: one position a line of 256 bytes.
    EXPECT_EQ(Find<QScrollBar>("vsbAddress")->value(), Ws->BrowserAddress / 256);
    const Pixels mirrored = VariantPixels(Corner(), TileVariant::Mirrored);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(
                ShownInSelectedCell(x, y), Ws->Palette[mirrored[static_cast<size_t>(y * 8 + x)]])
                << x << ", " << y;

    // Back to the first, as drawn.
    ClickRow(0);
    // 1000 % 32 = 8, so going back must replace the shift of 1 left by the other row, not add to
    // it.
    EXPECT_EQ(Ws->ShiftAmount, kAsDrawnAt % 32);
    EXPECT_EQ(SelectedTileAddress(*Ws), kAsDrawnAt);
    EXPECT_EQ(ShownInSelectedCell(0, 0), Ws->Palette[9]);
    EXPECT_EQ(ShownInSelectedCell(1, 0), Ws->Palette[5]);
}

TEST_F(FindTileTest, ARefusedSearchIsToldAndLeavesTheListAsItWas)
{
    StartWithRom();
    SelectTileSlot();
    Form->ShowFindTile();
    ASSERT_EQ(List()->count(), 2);

    // An empty slot selected.
    Ws->EditorSelection = { 0, 0 };
    // The answer is queued before the click, because the message is asked for while the click is
    // being handled.
    Ask.Answer(kAnswerOk);
    QTest::mouseClick(Control<FlatButton>("fbnSearch"), Qt::LeftButton);
    ASSERT_EQ(Ask.Messages.size(), 1u);
    EXPECT_EQ(Ask.Messages[0].Prompt, kEmptySlotPrompt);
    EXPECT_EQ(List()->count(), 2);

    // Bitmap Mode: the search is not available there.
    Ws->EditorSelection = { 4, 1 };
    // The mode's number and its place in the list are different things, so the constant is
    // converted before it is used as a position.
    Form->Context().BrowserControl->SelectModeAt(ModeListPosition(kModeBitmap));
    Ask.Answer(kAnswerOk);
    QTest::mouseClick(Control<FlatButton>("fbnSearch"), Qt::LeftButton);
    ASSERT_EQ(Ask.Messages.size(), 2u);
    EXPECT_EQ(Ask.Messages[1].Prompt, kTileSearchInBitmapMode);
    EXPECT_EQ(Ask.Messages[1].Flags, kMbInformation);
    EXPECT_EQ(List()->count(), 2);

    // Another mode finds other bytes: none of them here.
    Form->Context().BrowserControl->SelectModeAt(ModeListPosition(kModeGba8bpp));
    // This search does run: the slot's pixels are encoded in the new mode and match nothing.
    // Unlike the two refusals, it empties the list.
    QTest::mouseClick(Control<FlatButton>("fbnSearch"), Qt::LeftButton);
    EXPECT_EQ(List()->count(), 0);
    EXPECT_EQ(
        Control<QLabel>("lblFound")->text().toStdString(), "The tile is nowhere in the file.");

    QTest::mouseClick(Control<FlatButton>("fbnClose"), Qt::LeftButton);
    EXPECT_FALSE(Tool()->isVisible());
}

TEST_F(FindTileTest, TheEditorMenuAndTheTileToolOpenIt)
{
    StartWithRom();
    SelectTileSlot();
    Form->SetGroupToggles(true, true, true);
    FlatButton* button = Form->Context().TileControl->findChild<FlatButton*>("fbnFindTile");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->toolTip().toStdString(),
        "Find the selected tile in the ROM, also mirrored and flipped");
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(Tool()->isVisible());
    EXPECT_EQ(List()->count(), 2);

    // The window is closed first, so that seeing it again proves the menu item opened it. The
    // count is still 2 afterwards, so a new search replaces the old rows and does not append to
    // them.
    QTest::mouseClick(Control<FlatButton>("fbnClose"), Qt::LeftButton);
    ASSERT_FALSE(Tool()->isVisible());
    QAction* item = Find<QAction>("mnuFindTile");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text().toStdString(), "Find tile in ROM");
    item->trigger();
    EXPECT_TRUE(Tool()->isVisible());
    EXPECT_EQ(List()->count(), 2);
}

TEST_F(FindTileTest, PlacesOfAClosedFileAreNotShown)
{
    StartWithRom();
    SelectTileSlot();
    Form->ShowFindTile();
    ASSERT_EQ(List()->count(), 2);
    Ask.Answer(kAnswerYes);
    Form->CloseRom();
    ASSERT_FALSE(Ws->RomOpen);
    // The address is taken after the close, so that only the click's effect is compared. With the
    // file open, the same row set the shift to 1.
    const int32_t before = Ws->BrowserAddress;
    ClickRow(1);
    EXPECT_EQ(Ws->BrowserAddress, before);
    EXPECT_EQ(Ws->ShiftAmount, 0);
}

} // namespace
} // namespace mosak
