#include "app/editor/TileControl.h"
#include "app/browser/Browser.h"
#include "app/browser/BrowserControl.h"
#include "app/core/FlatButton.h"
#include "app/editor/Editor.h"
#include "lib/editor/EditorDrawing.h"
#include "lib/editor/EditorSlots.h"
#include "lib/tiles/ModeTable.h"
#include "tests/support/app/AppFixture.h"
#include "tests/support/app/EditorChecks.h"

#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <array>

namespace mosak {
namespace {

using testing::AppFixture;
using TilePixels = std::array<uint8_t, 64>;

constexpr int kSlot = 5;
constexpr int32_t kSource = 192; // the fourth 64-byte tile

class TileControlFixture : public AppFixture {
protected:
    // A 64 KiB file in the given mode with every window group shown.
    void StartWithRom(uint8_t mode)
    {
        Start();
        m_rom = MakeRom("tiles.bin", 65536);
        Ask.ChooseFile(m_rom);
        Form->OpenRom(0);
        ASSERT_TRUE(Ws->RomOpen);
        Form->Context().BrowserControl->SelectModeAt(ModeListPosition(mode));
        ASSERT_EQ(Ws->ModeIndex, mode);
        Form->SetGroupToggles(true, true, true);
        m_original = ReadFile(m_rom);
    }

    // The slot takes the tile at address and the tool takes the slot.
    void LoadSlot(int slot, int32_t address)
    {
        ASSERT_TRUE(LoadSlotFromFile(*Ws, Ask, address, slot));
        Form->Context().Editor->RedrawEditor();
        Tool()->LoadTile(slot);
    }

    TileControl* Tool() { return Form->Context().TileControl; }
    template <typename T> T* Control(const char* name)
    {
        T* widget = Tool()->findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << "no " << name << " in the tile tool";
        return widget;
    }
    QLineEdit* AddressBox() { return Control<QLineEdit>("txtAddress"); }
    std::string HexText() { return Control<QLabel>("lblHex")->text().toStdString(); }
    void Click(const char* button)
    {
        QTest::mouseClick(Control<FlatButton>(button), Qt::LeftButton);
    }

    void Type(const QString& text)
    {
        QLineEdit* box = AddressBox();
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
    }

    TilePixels Pixels(int slot) const { return Ws->EditorSlots[slot].Pixels; }
    TilePixels SourceTile() const
    {
        TilePixels tile;
        std::copy_n(m_original.begin() + kSource, 64, tile.begin());
        return tile;
    }

    void ExpectEditorShowsSlots() { testing::ExpectEditorShowsSlots(*Ws, *Form->Context().Editor); }

    std::string m_rom;
    std::vector<uint8_t> m_original;
};

// Pixel (x, y) moves to (7 - x, y).
TilePixels FlippedX(const TilePixels& p)
{
    TilePixels r;
    for (int i = 0; i < 64; ++i)
        r[i] = p[(i / 8) * 8 + 7 - i % 8];
    return r;
}

using TileControlTest = TileControlFixture;

TEST_F(TileControlFixture, ButtonsCarryTheirTooltips)
{
    Start();
    const std::pair<const char*, const char*> tips[] = {
        { "fbnSaveTile", "Save the selected tile to file" },
        { "fbnReloadTile", "Reload the selected tile from file" },
        { "fbnDeleteSprite", "Clear the selected tile" },
        { "fbnFlipX", "Horizontally flip the selected tile" },
        { "fbnFlipY", "Vertically flip the selected tile" },
        { "fbnRotate", "Rotate the selected tile" },
    };
    for (const auto& [name, tip] : tips)
        EXPECT_EQ(Control<FlatButton>(name)->toolTip().toStdString(), tip) << name;
}

TEST_F(TileControlTest, AddressBoxFollowsTheSelectedSlot)
{
    StartWithRom(kModeGba8bpp);
    // Start-up hands over slot 1, which is empty.
    EXPECT_EQ(Tool()->windowTitle().toStdString(), "Tile Tool");
    EXPECT_EQ(AddressBox()->text().toStdString(), "n/a");
    EXPECT_FALSE(AddressBox()->isEnabled());
    EXPECT_EQ(HexText(), "n/a");

    LoadSlot(kSlot, 1000);
    EXPECT_EQ(AddressBox()->text().toStdString(), "1000");
    EXPECT_TRUE(AddressBox()->isEnabled());
    EXPECT_EQ(HexText(), "000003E8h");

    // Painted after being empty: pixels without an address.
    Ws->EditorSlots[9].Address = SlotUnbound;
    Tool()->LoadTile(9);
    EXPECT_EQ(AddressBox()->text().toStdString(), "n/a");
    EXPECT_TRUE(AddressBox()->isEnabled());
    EXPECT_EQ(HexText(), "n/a");
}

TEST_F(TileControlTest, TypedAddressIsReadLenientlyAndKeptWithinTheFile)
{
    struct Case {
        const char* Typed;
        const char* Text;
        const char* Hex;
    };
    const Case cases[] = {
        { "99999999", "65504", "0000FFE0h" }, // last 32-byte tile start of 65,536 bytes
        { "&H100", "&H100", "00000100h" },
        { "&h10000", "65504", "0000FFE0h" },
        { "-5", "-5", "00000000h" },
        { "1000.6", "1000.6", "000003E9h" },
        { " 12abc", " 12abc", "0000000Ch" },
        { "", "", "00000000h" },
    };
    StartWithRom(kModeSnes4bpp);
    LoadSlot(kSlot, 64);
    for (const Case& c : cases) {
        Type(c.Typed);
        EXPECT_EQ(AddressBox()->text().toStdString(), c.Text) << "typed " << c.Typed;
        EXPECT_EQ(HexText(), c.Hex) << "typed " << c.Typed;
    }
    EXPECT_EQ(Ws->EditorSlots[kSlot].Address, 64); // the typed address is never the slot's
}

TEST_F(TileControlTest, FlipsGoToEverySlotOfTheAddressAndShowInTheEditor)
{
    StartWithRom(kModeGba8bpp);
    LoadSlot(kSlot, kSource);
    // A second slot bound to the same tile, as an address pattern leaves it.
    Ws->EditorSlots[40].Address = kSource;
    Ws->EditorSlots[40].Pixels = Pixels(kSlot);
    RenderSlot(*Ws, 40);
    const TilePixels tile = SourceTile();
    ASSERT_EQ(Pixels(kSlot), tile);

    Click("fbnFlipX");
    EXPECT_EQ(Pixels(kSlot), FlippedX(tile));
    EXPECT_EQ(Pixels(40), FlippedX(tile));
    ExpectEditorShowsSlots();

    Click("fbnFlipY");
    TilePixels both;
    for (int i = 0; i < 64; ++i)
        both[i] = tile[(7 - i / 8) * 8 + 7 - i % 8];
    EXPECT_EQ(Pixels(kSlot), both);
    EXPECT_EQ(Pixels(40), both);
    EXPECT_EQ(Ws->EditorSlots[40].SlotSurface.GetPixel(0, 0), Ws->Palette[both[0]]);
    ExpectEditorShowsSlots();

    // Reloading one slot does not restore the others.
    Click("fbnReloadTile");
    EXPECT_EQ(Pixels(kSlot), tile);
    EXPECT_EQ(Pixels(40), both);
    ExpectEditorShowsSlots();
}

TEST_F(TileControlTest, RotationTurnsAQuarterAnticlockwiseAndFourRestore)
{
    StartWithRom(kModeGba8bpp);
    // The only set pixel at (7, 0) moves to (0, 0).
    Ws->EditorSlots[3].Address = 4096;
    Ws->EditorSlots[3].Pixels = {};
    Ws->EditorSlots[3].Pixels[7] = 9;
    RenderSlot(*Ws, 3);
    Tool()->LoadTile(3);
    Click("fbnRotate");
    TilePixels corner {};
    corner[0] = 9;
    EXPECT_EQ(Pixels(3), corner);
    ExpectEditorShowsSlots();

    LoadSlot(kSlot, kSource);
    const TilePixels tile = SourceTile();
    Click("fbnRotate");
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(Pixels(kSlot)[(7 - x) * 8 + y], tile[y * 8 + x]) << x << ", " << y;
    ExpectEditorShowsSlots();
    for (int turn = 0; turn < 3; ++turn)
        Click("fbnRotate");
    EXPECT_EQ(Pixels(kSlot), tile);
    ExpectEditorShowsSlots();
}

TEST_F(TileControlTest, IdleToolIgnoresEveryCommand)
{
    StartWithRom(kModeGba8bpp);
    LoadSlot(kSlot, kSource);
    Click("fbnDeleteSprite");
    EXPECT_EQ(Ws->EditorSlots[kSlot].Address, SlotNonCopied);
    EXPECT_EQ(AddressBox()->text().toStdString(), "n/a");
    EXPECT_FALSE(AddressBox()->isEnabled());
    EXPECT_EQ(HexText(), "n/a");
    ExpectEditorShowsSlots();

    // An unbound slot with pixels: idle as well. No question may be asked.
    Ws->EditorSlots[kSlot].Address = SlotUnbound;
    Ws->EditorSlots[kSlot].Pixels = SourceTile();
    Tool()->LoadTile(kSlot);
    for (const char* button : { "fbnSaveTile", "fbnReloadTile", "fbnCopySelTile",
             "fbnCopyToAddress", "fbnFlipX", "fbnFlipY", "fbnRotate", "fbnDeleteSprite" })
        Click(button);
    EXPECT_EQ(Pixels(kSlot), SourceTile());
    EXPECT_EQ(Ws->EditorSlots[kSlot].Address, SlotUnbound);
    EXPECT_EQ(ReadFile(m_rom), m_original);
    EXPECT_TRUE(Ask.Messages.empty());
}

struct WriteCase {
    const char* Name;
    const char* Button;
    const char* Typed; // typed into txtAddress first, when given
    int32_t Target; // where the tile lands; -1: nothing is written
};

void PrintTo(const WriteCase& c, std::ostream* out)
{
    *out << c.Name;
}

class TileWriteTest : public TileControlFixture,
                      public ::testing::WithParamInterface<WriteCase> { };

// The slot's tile, flipped so that it differs from every tile of the file,
// lands on exactly its 64 bytes at the target (one byte per pixel in this
// mode); no other byte of the file changes and the browser shows it.
TEST_P(TileWriteTest, WritesExactlyTheTilesBytes)
{
    const WriteCase& c = GetParam();
    StartWithRom(kModeGba8bpp);
    LoadSlot(kSlot, kSource);
    Click("fbnFlipX");
    const TilePixels written = Pixels(kSlot);
    // The browser's selection: column 2, row 1 of 8 columns of 64 bytes.
    Form->Context().Browser->SelectCellAt(2 * 24 + 5, 24 + 5);
    if (c.Typed)
        Type(c.Typed);
    Ask.Answer(kAnswerYes);
    Click(c.Button);
    ASSERT_EQ(Ask.Messages.size(), 1u);
    EXPECT_EQ(Ask.Messages[0].Title, "Save?");

    std::vector<uint8_t> expected = m_original;
    if (c.Target >= 0)
        std::copy(written.begin(), written.end(), expected.begin() + c.Target);
    EXPECT_EQ(ReadFile(m_rom), expected);
    EXPECT_EQ(Ws->EditorSlots[kSlot].Address, kSource);
    if (c.Target >= 0) {
        const int cell = c.Target / 64;
        EXPECT_TRUE(
            std::equal(written.begin(), written.end(), Ws->PixelBuffer.begin() + cell * 64));
    }
}

INSTANTIATE_TEST_SUITE_P(TileControl, TileWriteTest,
    ::testing::Values(WriteCase { "SaveToOwnAddress", "fbnSaveTile", nullptr, kSource },
        WriteCase { "CopyToBrowserSelection", "fbnCopySelTile", nullptr, 640 },
        WriteCase { "CopyToHexAddress", "fbnCopyToAddress", "&H1000", 4096 },
        WriteCase { "CopyToDecimalAddress", "fbnCopyToAddress", "1024", 1024 },
        WriteCase { "NegativeAddressWritesNothing", "fbnCopyToAddress", "-5", -1 }),
    [](const ::testing::TestParamInfo<WriteCase>& info) { return info.param.Name; });

// The tool took slot kSlot at one address; the slot is then bound to another
// by a copy from the browser. Reload and save must act on the new address,
// never decode the old tile into the slot or write it over the new one.
TEST_F(TileControlTest, TheToolFollowsItsSlotWhenTheSlotIsBoundElsewhere)
{
    StartWithRom(kModeGba8bpp);
    LoadSlot(kSlot, kSource);
    ASSERT_EQ(AddressBox()->text(), "192");
    Ws->EditorSelection = { kSlot, 0 };
    Form->Context().Browser->SelectCellAt(2 * 24 + 5, 5); // cell 2: address 128
    QTest::keyClick(Form->Context().Browser, Qt::Key_Return);
    ASSERT_EQ(Ws->EditorSlots[kSlot].Address, 128);
    EXPECT_EQ(AddressBox()->text(), "128");
    EXPECT_EQ(HexText(), "00000080h");

    Ws->EditorSlots[kSlot].Pixels.fill(7);
    Click("fbnReloadTile");
    TilePixels tileAt128;
    std::copy_n(m_original.begin() + 128, 64, tileAt128.begin());
    EXPECT_EQ(Pixels(kSlot), tileAt128);

    Ws->EditorSlots[kSlot].Pixels.fill(9);
    Ask.Answer(kAnswerYes);
    Click("fbnSaveTile");
    const std::vector<uint8_t> saved = ReadFile(m_rom);
    EXPECT_TRUE(
        std::all_of(saved.begin() + 128, saved.begin() + 192, [](uint8_t b) { return b == 9; }));
    EXPECT_TRUE(std::equal(saved.begin() + 192, saved.begin() + 256, m_original.begin() + 192));
}

TEST_F(TileControlTest, AnsweringNoWritesNothing)
{
    StartWithRom(kModeGba8bpp);
    LoadSlot(kSlot, kSource);
    Click("fbnFlipX");
    Ask.Answer(kAnswerNo);
    Click("fbnSaveTile");
    EXPECT_EQ(ReadFile(m_rom), m_original);
}

} // namespace
} // namespace mosak
