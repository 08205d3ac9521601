/*
 * Drives the browser window with mouse, wheel, key and scroll bar input and compares the
 * workspace, the widgets and the window's pixels with values worked out by hand. Each test calls
 * OpenRom first, which also sets the path that Expected needs to read the file again. Shown takes
 * the matching pixel from the window's surface, so comparing the two checks address, mode and
 * placement together. The figures start from Game Boy tiles of 16 bytes, 8 cells to a line, 16
 * lines and zoom 3.
 */
#include "app/browser/Browser.h"
#include "app/core/FlatButton.h"
#include "app/core/SurfaceView.h"
#include "lib/core/FileAccess.h"
#include "lib/tiles/ModeTable.h"
#include "lib/tiles/TileCodec.h"
#include "tests/support/app/AppFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>

namespace mosak {
namespace {

class BrowserWindowTest : public testing::AppFixture {
protected:
    // Starts the program and opens a generated ROM of size bytes.
    void OpenRom(const std::string& name, size_t size)
    {
        m_rom = MakeRom(name, size);
        Start();
        // The answer is put in place first, because OpenRom asks for the file while it runs.
        Ask.ChooseFile(m_rom);
        Form->OpenRom(0);
        ASSERT_TRUE(Ws->RomOpen);
    }

    // The colour a cell's pixel must show, decoded independently of the window.
    Color Expected(int32_t address, int pixel)
    {
        // A second workspace with default settings and its own file handle decodes the tile. Only
        // the mode index is carried over, so the window is expected to use the default palette.
        Workspace reference;
        InitDefaults(reference);
        reference.ModeIndex = Ws->ModeIndex;
        const int16_t handle = OpenForAccess(m_rom, AccessMode::Read);
        ReadTiles(reference, handle, address, 1);
        CloseFile(handle);
        return reference.Palette[reference.PixelBuffer[pixel]];
    }

    // Window pixel of cell (column, row), tile pixel (x, y), away from grid lines.
    Color Shown(int column, int row, int x, int y)
    {
        const Surface& window = Form->Context().Browser->WindowSurface();
        const int zoom = Ws->MainZoom;
        // The last screen pixel of the zoomed block is taken, since grid lines lie on a cell's
        // first one. At zoom 3, cell (2, 1) with tile pixel (5, 6) gives window pixel (65, 44).
        return window.GetPixel((column * 8 + x) * zoom + zoom - 1, (row * 8 + y) * zoom + zoom - 1);
    }

    QWidget* Area() { return Find<SurfaceView>("picBrowser"); }
    // The tile tool has an address box of the same name.
    QLineEdit* AddressEdit()
    {
        return Find<QWidget>("BrowserControl")->findChild<QLineEdit*>("txtAddress");
    }
    std::string AddressBox() { return AddressEdit()->text().toStdString(); }

    std::string m_rom;
};

TEST_F(BrowserWindowTest, ScrollingMovesOneLinePerPosition)
{
    OpenRom("a.gb", 65536);
    EXPECT_EQ(Ws->BrowserFac, 128);
    EXPECT_EQ(Ws->ScrollSteps, 512);
    QScrollBar* bar = Find<QScrollBar>("vsbAddress");
    EXPECT_EQ(bar->maximum(), 512 - 16);
    bar->setValue(3);
    EXPECT_EQ(Ws->BrowserAddress, 3 * 128);
    // Cell (2, 1) is ten tiles after the first, so it starts at 384 + 160 = 544, and tile pixel
    // (5, 6) is entry 53 of its 64.
    EXPECT_EQ(Shown(2, 1, 5, 6), Expected(3 * 128 + (8 + 2) * 16, 6 * 8 + 5));
}

TEST_F(BrowserWindowTest, WheelMovesTheBarOnePositionPerNotch)
{
    OpenRom("a.gb", 65536);
    QScrollBar* bar = Find<QScrollBar>("vsbAddress");
    bar->setValue(10);
    // One event carries two notches of 120, negative for down, so position 10 becomes 12.
    QWheelEvent down(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -240), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Form->Context().Browser, &down);
    EXPECT_EQ(bar->value(), 12);
}

TEST_F(BrowserWindowTest, ClickSelectsCellAndShowsItsAddress)
{
    OpenRom("a.gb", 65536);
    // At zoom 3 a cell is 24 pixels wide: 50 / 24 = 2 and 30 / 24 = 1, which makes the address (8
    // + 2) * 16 = 160.
    QTest::mouseClick(Area(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 30));
    EXPECT_EQ(Ws->BrowserSelection, (CellPosition { 2, 1 }));
    EXPECT_EQ(AddressBox(), "160");
    // The white box runs along the selected cell's left edge.
    const Surface& window = Form->Context().Browser->WindowSurface();
    EXPECT_EQ(window.GetPixel(48, 30), kWhite);
    EXPECT_EQ(window.GetPixel(48 + 24, 30), kWhite);
}

TEST_F(BrowserWindowTest, PointerMovesReportAddressPositionAndDepth)
{
    OpenRom("a.gb", 65536);
    QTest::mouseMove(Area(), QPoint(50, 30));
    EXPECT_EQ(Status("lblAddress")->text().toStdString(), "Address: 160");
    // The status line counts cells from 1, so cell (2, 1) reads as 3 and 2.
    EXPECT_EQ(Status("lblPosition")->text().toStdString(), "X: 3   Y: 2");
    EXPECT_EQ(Status("lblColor")->text().toStdString(), "2 bits per pixel");
}

// Keys 1 and 7 go to the last and the first cell, while 6 and 4 step in reading order and stop at
// the ends. After 2 has moved down a line, 4 therefore goes from (0, 1) back to (7, 0).
TEST_F(BrowserWindowTest, KeypadMovesSelectionWithinCells)
{
    OpenRom("a.gb", 65536);
    Browser* browser = Form->Context().Browser;
    QTest::keyClick(browser, Qt::Key_1, Qt::KeypadModifier);
    EXPECT_EQ(Ws->BrowserSelection, (CellPosition { 7, 15 }));
    QTest::keyClick(browser, Qt::Key_6, Qt::KeypadModifier);
    EXPECT_EQ(Ws->BrowserSelection, (CellPosition { 7, 15 }));
    QTest::keyClick(browser, Qt::Key_7, Qt::KeypadModifier);
    QTest::keyClick(browser, Qt::Key_4, Qt::KeypadModifier);
    EXPECT_EQ(Ws->BrowserSelection, (CellPosition { 0, 0 }));
    QTest::keyClick(browser, Qt::Key_2, Qt::KeypadModifier);
    QTest::keyClick(browser, Qt::Key_4, Qt::KeypadModifier);
    EXPECT_EQ(Ws->BrowserSelection, (CellPosition { 7, 0 }));
    EXPECT_EQ(AddressBox(), std::to_string(7 * 16));
    // The same digit off the keypad is no selection key.
    QTest::keyClick(browser, Qt::Key_7);
    EXPECT_EQ(Ws->BrowserSelection, (CellPosition { 7, 0 }));
}

TEST_F(BrowserWindowTest, KeypadZoomChangesWindowSize)
{
    OpenRom("a.gb", 65536);
    Browser* browser = Form->Context().Browser;
    QTest::keyClick(browser, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(Ws->MainZoom, 4);
    // The 17 pixels beyond the cells are the width of the address bar.
    EXPECT_EQ(Area()->width(), 4 * 8 * 8 + 17);
    EXPECT_EQ(Area()->height(), 4 * 8 * 16);
    // Five presses from zoom 4 would pass below 2, so this also checks the lower limit.
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(browser, Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(Ws->MainZoom, 2);
}

TEST_F(BrowserWindowTest, CtrlGSwitchesGridAndToggleTogether)
{
    OpenRom("a.gb", 65536);
    const Surface& window = Form->Context().Browser->WindowSurface();
    EXPECT_EQ(window.GetPixel(24, 100), kBlack);
    QTest::keyClick(Form->Context().Browser, Qt::Key_G, Qt::ControlModifier);
    EXPECT_FALSE(Find<FlatButton>("fbnGrid")->isChecked());
    EXPECT_FALSE(Ws->GridOn);
    // The grid position now shows the tile's own pixel (no palette entry is black).
    EXPECT_EQ(window.GetPixel(24, 100), Shown(1, 4, 0, 1));
    EXPECT_NE(window.GetPixel(24, 100), kBlack);
}

TEST_F(BrowserWindowTest, GoToAddressReadsDecimalAndHexadecimal)
{
    OpenRom("a.gb", 100000);
    struct Case {
        const char* Text;
        int32_t Address;
    };
    // 100,000 bytes, 128 bytes a line: beyond the end gives the last full page.
    const Case cases[]
        = { { "1000", 896 }, { "&H400", 1024 }, { "abc", 0 }, { "99999999", 97920 } };
    for (const Case& c : cases) {
        AddressEdit()->setText(c.Text);
        QTest::mouseClick(Find<FlatButton>("fbnGoToAddress"), Qt::LeftButton);
        EXPECT_EQ(Ws->BrowserAddress, c.Address) << c.Text;
        EXPECT_EQ(AddressBox(), std::to_string(c.Address)) << c.Text;
        EXPECT_EQ(Ws->BrowserSelection, (CellPosition { 0, 0 }));
    }
}

TEST_F(BrowserWindowTest, ShiftMovesEveryAddress)
{
    OpenRom("a.gb", 65536);
    Find<QScrollBar>("hsbDiv")->setValue(5);
    EXPECT_EQ(Ws->ShiftAmount, 5);
    // The shift is added in bytes, so cell (0, 0) now starts inside the first tile of the file.
    EXPECT_EQ(Ws->BrowserAddress, 5);
    EXPECT_EQ(Find<QLabel>("lblDiv")->text().toStdString(), "5");
    EXPECT_EQ(Shown(0, 0, 3, 3), Expected(5, 3 * 8 + 3));
}

TEST_F(BrowserWindowTest, ModeListSelectsModeAndResetsShift)
{
    OpenRom("a.gb", 65536);
    Find<QScrollBar>("hsbDiv")->setValue(5);
    QComboBox* modes = Find<QComboBox>("cboMode");
    const int megaDrive = ModeListPosition(kModeMegaDrive);
    modes->setCurrentIndex(megaDrive);
    // Qt emits activated for a choice made by the user, not for setCurrentIndex, so the test has
    // to emit it itself.
    emit modes->activated(megaDrive);
    EXPECT_EQ(Ws->ModeIndex, kModeMegaDrive);
    EXPECT_EQ(Ws->ShiftAmount, 0);
    // The shift range follows the bytes per tile, 32 in this mode, which is also where cell (1, 0)
    // starts below.
    EXPECT_EQ(Find<QScrollBar>("hsbDiv")->maximum(), 32);
    EXPECT_EQ(Form->BrowserWindow()->windowTitle().toStdString(),
        "Browser - '" + m_rom + "' in Sega Mega Drive mode");
    EXPECT_EQ(Shown(1, 0, 2, 2), Expected(32, 2 * 8 + 2));
}

TEST_F(BrowserWindowTest, SizeBarsResizeTheBrowser)
{
    OpenRom("a.gb", 65536);
    QScrollBar* address = Find<QScrollBar>("vsbAddress");
    Find<QWidget>("BrowserControl")->findChild<QScrollBar*>("hsbRows")->setValue(16);
    // 256-byte lines: 256 positions, less the 16 lines on show.
    EXPECT_EQ(address->maximum(), 256 - 16);
    Find<QWidget>("BrowserControl")->findChild<QScrollBar*>("hsbLines")->setValue(8);
    EXPECT_EQ(address->maximum(), 256 - 8);
    // MainRows counts the cells in a line, and MainLines the lines on show.
    EXPECT_EQ(Ws->MainRows, 16);
    EXPECT_EQ(Ws->MainLines, 8);
    EXPECT_EQ(Ws->BrowserFac, 256);
    EXPECT_EQ(
        Find<QWidget>("BrowserControl")->findChild<QLabel*>("lblRows")->text().toStdString(), "16");
    EXPECT_EQ(Area()->width(), 3 * 8 * 16 + 17);
    // Column 12 is on show only because the line grew from 8 to 16 cells.
    EXPECT_EQ(Shown(12, 0, 1, 1), Expected(12 * 16, 9));
}

TEST_F(BrowserWindowTest, BitmapModeFollowsItsBarsWhileCurrent)
{
    OpenRom("a.gb", 65536);
    Find<QScrollBar>("hsbBitmapWidth")->setValue(16);
    EXPECT_EQ(Ws->BitmapWidth, 8); // another mode is current: only the label changes
    QComboBox* depth = Find<QComboBox>("cboBitmapMode");
    depth->setCurrentIndex(2);
    QComboBox* modes = Find<QComboBox>("cboMode");
    const int bitmap = ModeListPosition(kModeBitmap);
    modes->setCurrentIndex(bitmap);
    emit modes->activated(bitmap);
    EXPECT_EQ(Ws->BitmapWidth, 16);
    // The depth chosen while another mode was current counts now: 16 x 8 pixels at 4 bits make 64
    // bytes.
    EXPECT_EQ(Ws->CurrentMode().BytesPerTile, 64);
    EXPECT_EQ(Find<QWidget>("BrowserControl")->findChild<QScrollBar*>("hsbRows")->maximum(), 16);
    // A taller cell shrinks the height range and keeps the browser on its surface.
    Find<QScrollBar>("hsbBitmapHeight")->setValue(32);
    EXPECT_EQ(Ws->BitmapHeight, 32);
    EXPECT_EQ(Find<QWidget>("BrowserControl")->findChild<QScrollBar*>("hsbLines")->maximum(), 8);
    // The 16 lines shown at the start would need 16 * 32 = 512 pixels, so the line count has to
    // come down with the new height.
    EXPECT_LE(Ws->MainLines * Ws->BitmapHeight, 256);
    EXPECT_EQ(Ws->CurrentMode().BytesPerTile, 256);
    // 8 cells of 256 bytes a line: 32 positions, less the 8 lines on show.
    EXPECT_EQ(Find<QScrollBar>("vsbAddress")->maximum(), 32 - 8);
    // A new depth reaches the palette panel's shift count.
    EXPECT_EQ(Find<QToolButton>("fbnPalShiftNum")->text().toStdString(), "16");
    depth->setCurrentIndex(0);
    emit depth->activated(0);
    EXPECT_EQ(Ws->CurrentMode().BitsPerPixel, 1);
    // The count is 2 to the power of the depth: 16 at 4 bits, 2 at 1 bit.
    EXPECT_EQ(Find<QToolButton>("fbnPalShiftNum")->text().toStdString(), "2");
}

TEST_F(BrowserWindowTest, ActivatingTheBrowserTakesTheLineSizeFromModeAndWidth)
{
    OpenRom("a.gb", 65536);
    // A wrong line size is planted so that the 128 expected below shows it was worked out again.
    // The window is deactivated first, because activating the window that is already active would
    // change nothing.
    Ws->BrowserFac = 1;
    Form->Area()->setActiveSubWindow(nullptr);
    Form->Area()->setActiveSubWindow(Form->BrowserWindow());
    EXPECT_EQ(Ws->BrowserFac, 16 * 8);
}

TEST_F(BrowserWindowTest, RightClickPopsUpBrowserMenu)
{
    OpenRom("a.gb", 65536);
    QTest::mouseClick(Area(), Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
    // The menu must open without blocking: a modal exec would keep mouseClick from returning until
    // the menu closed.
    EXPECT_TRUE(Form->BrowserMenu()->isVisible());
    Form->BrowserMenu()->close();
    EXPECT_EQ(Ws->BrowserSelection, (CellPosition { 0, 0 }));
}

} // namespace
} // namespace mosak
