/*
 * Takes a tile map through its whole life: load it from the file in the dialog, flip one slot,
 * write the entries back and undo that write. The map is planted in the generated file after the
 * file is opened, and the tests compare the file's bytes with the copy in Original at each stage.
 * A slot's flip belongs to the slot and not to its tile, so two slots can show one tile in
 * different ways; that is what the map entries record.
 */
#include "tests/app/editor/PatternWindowFixture.h"

#include "app/editor/MapDialog.h"
#include "app/editor/TileControl.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>

#include <fstream>

namespace mosak {
namespace {

using testing::PatternWindowFixture;

class MapDialogTest : public PatternWindowFixture {
protected:
    // GBA text entries at 0x8000, little-endian: tile 1 mirrored, tile 1 as
    // stored, tile 2 with its palette row 3 (ignored at 8 bpp).
    void PlantMap()
    {
        // Opening for both reading and writing keeps the other bytes of the file; output alone
        // would empty it.
        std::fstream file(Rom, std::ios::binary | std::ios::in | std::ios::out);
        file.seekp(0x8000);
        for (const uint16_t entry : { 0x0401, 0x0001, 0x3002 }) {
            file.put(static_cast<char>(entry & 0xFF));
            file.put(static_cast<char>(entry >> 8));
        }
        // Closing flushes the buffered bytes. Only then can Original be read again, and it must
        // be, so that later comparisons include the map.
        file.close();
        Original = ReadFile(Rom);
    }

    MapDialog* Dialog() { return Form->Context().MapDialog; }
    QAction* Item(const char* name) { return Form->EditorMenu()->findChild<QAction*>(name); }
    void Type(const char* name, const char* text)
    {
        auto* box = Dialog()->findChild<QLineEdit*>(name);
        ASSERT_NE(box, nullptr) << name;
        // Selecting the old text first makes the typed keys replace it.
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    uint16_t Entry(int n)
    {
        const std::vector<uint8_t> bytes = ReadFile(Rom);
        // The low byte comes first: entry 1 is built from the bytes at 0x8002 and 0x8003.
        return static_cast<uint16_t>(bytes[0x8000 + 2 * n] | bytes[0x8001 + 2 * n] << 8);
    }
};

TEST_F(MapDialogTest, LoadsAMapFlipsASlotAndWritesTheEntryBackUndoably)
{
    StartWithRom();
    PlantMap();
    Item("mnuLoadMap")->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(Dialog()->isVisible());
    EXPECT_EQ(Dialog()->windowTitle().toStdString(), "Load a map");
    auto* format = Dialog()->findChild<QComboBox*>("cboMapFormat");
    ASSERT_EQ(format->count(), 10);
    format->setCurrentIndex(6);
    EXPECT_EQ(format->currentText().toStdString(), "GBA text background");
    // Each name must fit with 28 pixels of the box's width to spare.
    for (int i = 0; i < format->count(); ++i)
        EXPECT_LE(
            format->fontMetrics().horizontalAdvance(format->itemText(i)), format->width() - 28)
            << format->itemText(i).toStdString();
    Type("txtMapAddress", "&H8000");
    Type("txtMapWidth", "3");
    Type("txtMapHeight", "1");
    Type("txtTilesAddress", "0");
    QTest::mouseClick(Dialog()->findChild<QWidget*>("fbnLoadMap"), Qt::LeftButton);

    // The addresses are the entry's tile index times 64 bytes, from tile address 0: index 1 gives
    // 64, index 2 gives 128. The map has three entries, so slot 3 stays without a tile.
    EXPECT_EQ(Ws->EditorSlots[0].Address, 64);
    EXPECT_EQ(Ws->EditorSlots[0].Flip, kFlipX);
    EXPECT_EQ(Ws->EditorSlots[1].Address, 64);
    EXPECT_EQ(Ws->EditorSlots[2].Address, 128);
    EXPECT_EQ(Ws->EditorSlots[3].Address, SlotNonCopied);
    // The mirrored slot shows the tile's right column on its left.
    const std::array<uint8_t, 64> tile = RomTile(Original, 64);
    for (int y = 0; y < 8; ++y)
        EXPECT_EQ(Ws->EditorSlots[0].SlotSurface.GetPixel(0, y), Ws->Palette[tile[y * 8 + 7]]);
    // The pixels stay as the file stores them; the flip shows only in the slot's surface.
    EXPECT_EQ(Ws->EditorSlots[0].Pixels, tile);
    ExpectEditorShowsSlots();

    // The tile tool flips slot 1 itself, not the tile it shares with slot 0.
    TileControl* tool = Form->Context().TileControl;
    tool->LoadTile(1);
    // This button makes the flip that follows act on the slot. Slots 0 and 1 share address 64, so
    // flipping the tile would change both.
    QTest::mouseClick(tool->findChild<QWidget*>("fbnFlipSlot"), Qt::LeftButton);
    QTest::mouseClick(tool->findChild<QWidget*>("fbnFlipY"), Qt::LeftButton);
    EXPECT_EQ(Ws->EditorSlots[1].Flip, kFlipY);
    EXPECT_EQ(Ws->EditorSlots[0].Flip, kFlipX);
    EXPECT_EQ(Ws->EditorSlots[1].Pixels, tile);
    EXPECT_EQ(ReadFile(Rom), Original);

    Ask.Answer(kAnswerYes);
    Item("mnuWriteMapEntries")->trigger();
    EXPECT_EQ(Entry(0), 0x0401);
    EXPECT_EQ(Entry(1), 0x0801); // the vertical flip, the index kept
    // The palette row that 8 bpp ignores is still kept in the entry.
    EXPECT_EQ(Entry(2), 0x3002);
    std::vector<uint8_t> expected = Original;
    // Only one byte may differ: the vertical flip is bit 11, so 0x0001 becomes 0x0801, and its
    // high byte lies at 0x8003.
    expected[0x8003] = 0x08;
    EXPECT_EQ(ReadFile(Rom), expected);

    Ask.Answer(kAnswerYes);
    Item("mnuUndo")->trigger();
    EXPECT_EQ(ReadFile(Rom), Original);
    EXPECT_EQ(Status("lblInfo")->text().toStdString(), "Undone: write map entries");
}

TEST_F(MapDialogTest, WritingEntriesWithoutAMapSaysWhy)
{
    StartWithRom();
    Ask.Answer(kAnswerOk);
    Item("mnuWriteMapEntries")->trigger();
    ASSERT_EQ(Ask.Messages.size(), 1u);
    EXPECT_EQ(Ask.Messages[0].Prompt, "Load a map first: its entries are what is written.");
    EXPECT_EQ(ReadFile(Rom), Original);
}

} // namespace
} // namespace mosak
