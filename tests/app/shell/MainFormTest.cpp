#include "app/browser/Browser.h"
#include "app/core/FlatButton.h"
#include "app/core/SurfaceView.h"
#include "lib/browser/BrowserView.h"
#include "lib/core/FileAccess.h"
#include "lib/tiles/TileCodec.h"
#include "tests/support/app/AppFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollBar>

namespace mosak {
namespace {

using testing::AppFixture;

class MainFormTest : public AppFixture {
protected:
    // The status line's labels; the browser control panel has a label of the
    // same name as the address label.
    QLabel* Status(const char* name)
    {
        return Find<QWidget>("picInfo")->findChild<QLabel*>(name);
    }
};

TEST_F(MainFormTest, FirstStartShowsGreetingAndDefaultMode)
{
    Start();
    EXPECT_EQ(Form->windowTitle().toStdString(), "Mosak 2002 0.64");
    EXPECT_EQ(Status("lblInfo")->text().toStdString(),
              "Mosak 2002 0.64 - May the Mosak be with you!");
    EXPECT_EQ(Status("lblAddress")->text().toStdString(), "Konnichi wa!");
    EXPECT_EQ(Find<QComboBox>("cboMode")->currentText().toStdString(), "Snes 4bpp");
    EXPECT_EQ(Ws->ModeIndex, kModeSnes4bpp);
    EXPECT_FALSE(Ws->RomOpen);
    EXPECT_EQ(Ws->MainRows, 8);
    EXPECT_EQ(Ws->MainLines, 16);
    EXPECT_EQ(Ws->MainZoom, 3);
    // With an empty store the defaults are written and every group is shown,
    // but the browser itself only once a file is open.
    EXPECT_TRUE(Find<FlatButton>("fbnBrowser")->isChecked());
    EXPECT_TRUE(Form->BrowserControlWindow()->isVisible());
    EXPECT_FALSE(Form->BrowserWindow()->isVisible());
    EXPECT_TRUE(Find<FlatButton>("fbnGrid")->isChecked());
}

TEST_F(MainFormTest, OpeningFromDialogShowsDecodedTilesInBrowser)
{
    const std::string rom = MakeRom("game.gb", 4096);
    Start();
    Ask.ChooseFile(rom);
    Form->OpenRom(0);
    ASSERT_TRUE(Ws->RomOpen);
    EXPECT_EQ(Ws->ModeIndex, kModeGameboy); // from the extension
    EXPECT_EQ(Status("lblInfo")->text().toStdString(),
              "Opened " + rom + " (4096 bytes)");
    EXPECT_TRUE(Form->BrowserWindow()->isVisible());
    EXPECT_EQ(Form->BrowserWindow()->windowTitle().toStdString(),
              "Browser - '" + rom + "' in Gameboy mode");

    // Decode the same tiles independently and compare with the window's pixels:
    // zoom 3, cell (column 1, row 2), pixel (x 4, y 5) sits inside the grid.
    Workspace reference;
    InitDefaults(reference);
    reference.ModeIndex = kModeGameboy;
    const int16_t handle = OpenForAccess(rom, AccessMode::Read);
    ReadTiles(reference, handle, 0, 128);
    CloseFile(handle);
    const Surface& window = Form->Context().BrowserView->WindowSurface();
    const int cell = 2 * 8 + 1;
    const Colour expected = reference.Palette[reference.PixelBuffer[cell * 64 + 5 * 8 + 4]];
    EXPECT_EQ(window.GetPixel((1 * 8 + 4) * 3 + 1, (2 * 8 + 5) * 3 + 1), expected);
    // The grid line at the left edge of column 1.
    EXPECT_EQ(window.GetPixel(8 * 3, (2 * 8 + 5) * 3 + 1), kBlack);

    // And what the widget paints is the surface.
    const QImage shown = Find<SurfaceView>("picBrowser")->grab().toImage();
    const QRgb pixel = shown.pixel((1 * 8 + 4) * 3 + 1, (2 * 8 + 5) * 3 + 1);
    EXPECT_EQ(MakeColour(qRed(pixel), qGreen(pixel), qBlue(pixel)), expected);
}

TEST_F(MainFormTest, CancelledDialogOpensNothing)
{
    Start();
    Ask.CancelFile();
    Form->OpenRom(0);
    EXPECT_FALSE(Ws->RomOpen);
    EXPECT_FALSE(Form->BrowserWindow()->isVisible());
}

TEST_F(MainFormTest, RecentListSurvivesRestartAndReopens)
{
    const std::string first = MakeRom("a.nes", 2048);
    const std::string second = MakeRom("b.bin", 2048);
    Start();
    Ask.ChooseFile(first);
    Form->OpenRom(0);
    Ask.Answer(kAnswerYes); // close the open file
    Ask.ChooseFile(second);
    Form->OpenRom(0);
    EXPECT_EQ(Ws->RomFileName, second);
    Form.reset();

    Ws = std::make_unique<Workspace>();
    Start();
    QMenu* recent = Form->RecentMenu();
    ASSERT_GE(recent->actions().size(), 2);
    EXPECT_EQ(recent->actions()[0]->text().toStdString(), second);
    EXPECT_EQ(recent->actions()[1]->text().toStdString(), first);
    EXPECT_FALSE(recent->actions()[2]->isEnabled());
    recent->actions()[1]->trigger();
    EXPECT_EQ(Ws->RomFileName, first);
    EXPECT_EQ(Ws->ModeIndex, kModeNes);
}

TEST_F(MainFormTest, AnsweringNoKeepsOpenFile)
{
    const std::string rom = MakeRom("a.gb", 2048);
    Start();
    Ask.ChooseFile(rom);
    Form->OpenRom(0);
    Ask.Answer(kAnswerNo);
    Form->OpenRom(0);
    EXPECT_TRUE(Ws->RomOpen);
    EXPECT_EQ(Ws->RomFileName, rom);
    ASSERT_EQ(Ask.Messages.size(), 1u);
    EXPECT_EQ(Ask.Messages[0].Title, "Close file?");
    EXPECT_EQ(Ask.Messages[0].Flags, 36);
}

TEST_F(MainFormTest, CloseHidesBrowserAndReportsIt)
{
    const std::string rom = MakeRom("a.gb", 2048);
    Start();
    Ask.ChooseFile(rom);
    Form->OpenRom(0);
    Ask.Answer(kAnswerYes);
    Form->CloseRom();
    EXPECT_FALSE(Ws->RomOpen);
    EXPECT_FALSE(Form->BrowserWindow()->isVisible());
    EXPECT_EQ(Status("lblInfo")->text().toStdString(), "Closed file " + rom);
    EXPECT_EQ(Ask.Messages.back().Prompt, "Are you sure you want to close the opened file?");
}

TEST_F(MainFormTest, ToolsNeedingAFileSayTheyAreNotAvailable)
{
    Start();
    Ask.Answer(kAnswerOk);
    QTest::mouseClick(Find<FlatButton>("fbnFavorite"), Qt::LeftButton);
    ASSERT_EQ(Ask.Messages.size(), 1u);
    EXPECT_EQ(Ask.Messages[0].Prompt, "This tool is not available when no file is opened.");
    EXPECT_EQ(Ask.Messages[0].Title, "Tool not available");
    EXPECT_EQ(Ask.Messages[0].Flags, 64);
}

} // namespace
} // namespace mosak
