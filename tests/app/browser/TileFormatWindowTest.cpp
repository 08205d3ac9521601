#include "app/browser/TileFormatEditor.h"

#include "app/browser/BrowserControl.h"
#include "app/editor/TileControl.h"
#include "app/navigation/FindTile.h"
#include "app/shell/MainMenus.h"
#include "lib/tiles/ModeTable.h"
#include "lib/tiles/TileFormat.h"
#include "tests/app/editor/EditorWindowFixture.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>

#include <fstream>

namespace mosak {
namespace {

using Pixels = std::array<uint8_t, 64>;

// Row y of a tile: plane 0 in byte 3y, plane 1 in byte 3y + 1, the leftmost
// pixel in the top bit; byte 3y + 2 is not used.
constexpr const char* kGapsText = "name: Test gaps\n"
                                  "cell: 8 8\n"
                                  "bpp: 2\n"
                                  "bytes: 24\n"
                                  "planes: 0 8\n"
                                  "x: 0+1*8\n"
                                  "y: 0+24*8\n";

int GapsPixel(const std::vector<uint8_t>& file, int64_t address, int x, int y)
{
    const auto bit
        = [&](int64_t byte) { return (file.at(static_cast<size_t>(byte)) >> (7 - x)) & 1; };
    return bit(address + 3 * y) | bit(address + 3 * y + 1) << 1;
}

void EncodeGaps(std::vector<uint8_t>& file, int64_t address, const Pixels& pixels)
{
    for (int y = 0; y < 8; ++y) {
        for (int p = 0; p < 2; ++p) {
            uint8_t byte = 0;
            for (int x = 0; x < 8; ++x)
                byte = static_cast<uint8_t>(byte | ((pixels[8 * y + x] >> p) & 1) << (7 - x));
            file.at(static_cast<size_t>(address + 3 * y + p)) = byte;
        }
    }
}

class TileFormatWindowTest : public testing::EditorWindowFixture {
protected:
    // The definition in the user's formats folder before the program starts.
    void PlaceFormat(const std::string& name, const std::string& text)
    {
        const QString folder = DataPath() + "/mosak/formats";
        ASSERT_TRUE(QDir().mkpath(folder));
        std::ofstream((folder + "/" + QString::fromStdString(name)).toStdString(), std::ios::binary)
            << text;
    }

    QComboBox* Modes() { return In<QComboBox>("BrowserControl", "cboMode"); }
    int ModeEntry(const std::string& name)
    {
        return Modes()->findText(QString::fromStdString(name), Qt::MatchExactly);
    }
    void Choose(int entry)
    {
        ASSERT_GE(entry, 0);
        Modes()->setCurrentIndex(entry);
        emit Modes()->activated(entry);
        QApplication::processEvents();
    }

    TileFormatEditor* Window() { return Form->Context().TileFormatEditor; }
    QPlainTextEdit* Text() { return In<QPlainTextEdit>("TileFormatEditor", "txtDefinition"); }
    std::string ProblemLine()
    {
        return In<QLabel>("TileFormatEditor", "lblProblem")->text().toStdString();
    }
    void OpenWindow()
    {
        Form->BrowserMenu()->findChild<QAction*>("mnuTileFormat")->trigger();
        QApplication::processEvents();
    }
};

TEST_F(TileFormatWindowTest, TheModesListShowsTheBuiltInModesThenTheFormatsFound)
{
    PlaceFormat("gaps.tileformat", kGapsText);
    StartWithRom();
    ASSERT_GT(Modes()->count(), kModeCount);
    for (int entry = 0; entry < kModeCount; ++entry)
        EXPECT_EQ(Modes()->itemText(entry).toStdString(),
            Ws->ModeTable[ModeListOrder[static_cast<size_t>(entry)]].Name);
    EXPECT_GE(ModeEntry("Test gaps"), kModeCount);
    std::vector<std::string> after;
    for (int entry = kModeCount; entry < Modes()->count(); ++entry)
        after.push_back(Modes()->itemText(entry).toStdString());
    EXPECT_TRUE(std::is_sorted(after.begin(), after.end()));
}

// A definition file that does not load is left out of the list, and the
// status line says which and why.
TEST_F(TileFormatWindowTest, ARefusedDefinitionIsNamedOnTheStatusLine)
{
    PlaceFormat("gaps.tileformat", kGapsText);
    PlaceFormat("broken.tileformat", std::string(kGapsText) + "bpp: 3\n");
    Start();
    EXPECT_GE(ModeEntry("Test gaps"), kModeCount);
    const std::string info = Status("lblInfo")->text().toStdString();
    EXPECT_NE(info.find("broken.tileformat"), std::string::npos) << info;
    EXPECT_NE(info.find("Line 8"), std::string::npos) << info;
}

// The browser shows the format's cells as an independent decoder reads them;
// the shift bar's range is the format's bytes per tile; the built-in mode
// chosen afterwards decodes as it always did.
TEST_F(TileFormatWindowTest, AChosenFormatDecodesTheBrowser)
{
    PlaceFormat("gaps.tileformat", kGapsText);
    StartWithRom(65536);
    Choose(ModeEntry("Test gaps"));
    EXPECT_EQ(Modes()->currentText().toStdString(), "Test gaps");
    EXPECT_EQ(In<QScrollBar>("BrowserControl", "hsbDiv")->maximum(), 24);
    EXPECT_EQ(Form->BrowserWindow()->windowTitle().toStdString(),
        "Browser - '" + Rom + "' in Test gaps mode");
    In<QScrollBar>("BrowserControl", "hsbDiv")->setValue(5);
    ASSERT_EQ(Ws->BrowserAddress, 5);
    for (const auto& [column, row] : { std::pair { 0, 0 }, { 3, 0 }, { 7, 2 }, { 1, 15 } }) {
        const int64_t address = 5 + 24 * (8 * row + column);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                ASSERT_EQ(BrowserPixel(column, row, x, y),
                    Ws->Palette[GapsPixel(Original, address, x, y)])
                    << "cell " << column << ", " << row << " pixel " << x << ", " << y;
    }
    Choose(ModeListPosition(kModeGameboy));
    EXPECT_EQ(Ws->ActiveFormat, nullptr);
    EXPECT_EQ(In<QScrollBar>("BrowserControl", "hsbDiv")->maximum(), 16);
    EXPECT_EQ(BrowserPixel(2, 1, 4, 5), Ws->Palette[Decoded(16 * (8 + 2))[5 * 8 + 4]]);
}

// Copy a tile, paint a pixel, save all: the file holds the tile as the
// independent encoder writes it, every unused byte as it was; undo puts the
// file back.
TEST_F(TileFormatWindowTest, CopyPaintAndSaveAllWriteTheFormatAndUndoPutsItBack)
{
    PlaceFormat("gaps.tileformat", kGapsText);
    StartWithRom();
    Choose(ModeEntry("Test gaps"));
    QTest::mouseDClick(BrowserArea(), Qt::LeftButton, Qt::NoModifier, BrowserCell(2, 0));
    ASSERT_EQ(Ws->EditorSlots[0].Address, 48);
    Pixels expected {};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            expected[8 * y + x] = static_cast<uint8_t>(GapsPixel(Original, 48, x, y));
    ASSERT_EQ(Ws->EditorSlots[0].Pixels, expected);

    QTest::mouseClick(In<SurfaceView>("PaletteControl", "picColor"), Qt::LeftButton, Qt::NoModifier,
        QPoint(3 * 24 + 4, 4));
    ClickPanel("fbnPaint");
    QTest::mouseClick(EditorArea(), Qt::LeftButton, Qt::NoModifier, EditorPixel(0, 0, 6, 2));
    expected[2 * 8 + 6] = 3;
    ASSERT_EQ(Ws->EditorSlots[0].Pixels, expected);
    Ask.Answer(kAnswerYes);
    ClickPanel("fbnSaveEdit");
    std::vector<uint8_t> written = Original;
    EncodeGaps(written, 48, expected);
    ASSERT_NE(written, Original);
    EXPECT_EQ(ReadFile(Rom), written);
    EXPECT_EQ(BrowserPixel(2, 0, 6, 2), Ws->Palette[3]);

    Ask.Answer(kAnswerYes);
    Form->EditorMenu()->findChild<QAction*>("mnuUndo")->trigger();
    EXPECT_EQ(ReadFile(Rom), Original);
    EXPECT_EQ(BrowserPixel(2, 0, 6, 2), Ws->Palette[GapsPixel(Original, 48, 6, 2)]);
}

// The tile tool writes a flipped tile in the format at a typed address, gaps
// kept; Find tile then finds it there as drawn, and the tile it came from as
// its mirror image.
TEST_F(TileFormatWindowTest, TheTileToolAndFindTileWorkInTheFormat)
{
    PlaceFormat("gaps.tileformat", kGapsText);
    StartWithRom();
    Choose(ModeEntry("Test gaps"));
    QTest::mouseDClick(BrowserArea(), Qt::LeftButton, Qt::NoModifier, BrowserCell(2, 0));
    ASSERT_EQ(Ws->EditorSlots[0].Address, 48);
    Form->Context().TileControl->LoadTile(0);
    QTest::mouseClick(In<FlatButton>("TileControl", "fbnFlipX"), Qt::LeftButton);
    const Pixels flipped = Ws->EditorSlots[0].Pixels;
    QLineEdit* address = In<QLineEdit>("TileControl", "txtAddress");
    address->setFocus();
    address->selectAll();
    QTest::keyClick(address, Qt::Key_Backspace);
    QTest::keyClicks(address, "1001");
    Ask.Answer(kAnswerYes);
    QTest::mouseClick(In<FlatButton>("TileControl", "fbnCopyToAddress"), Qt::LeftButton);
    std::vector<uint8_t> written = Original;
    EncodeGaps(written, 1001, flipped);
    EXPECT_EQ(ReadFile(Rom), written);

    Ws->EditorSelection = { 0, 0 };
    Form->ShowFindTile();
    std::vector<std::pair<int32_t, TileVariant>> places;
    for (const TileFind& place : Form->Context().FindTile->Places().Found)
        places.push_back({ place.Offset, place.Variant });
    EXPECT_NE(std::find(places.begin(), places.end(), std::pair { 1001, TileVariant::AsDrawn }),
        places.end());
    EXPECT_NE(std::find(places.begin(), places.end(), std::pair { 48, TileVariant::Mirrored }),
        places.end());
}

// The window opens with the shipped definition of the current mode; a wrong
// line is named with its reason; a right text shows the browser's address in
// the preview and, once saved, is in the user's folder and in the Modes list.
TEST_F(TileFormatWindowTest, TheWindowPreviewsTellsWhatIsWrongAndSaves)
{
    StartWithRom();
    OpenWindow();
    ASSERT_TRUE(Window()->isVisible());
    // The file opened in "Gameboy": the definition of that mode shipped with the program.
    const ReadResult<TileFormat> shown = ParseTileFormat(Text()->toPlainText().toStdString());
    ASSERT_TRUE(shown) << Text()->toPlainText().toStdString();
    EXPECT_EQ(shown->Name(), "Gameboy (definition)");
    EXPECT_EQ(ProblemLine(), "");

    Text()->setPlainText(kGapsText);
    Text()->moveCursor(QTextCursor::End);
    QTest::keyClicks(Text(), "bpp: 9");
    const std::string typed = Text()->toPlainText().toStdString();
    const std::optional<TileFormatProblem> problem = ParseTileFormatProblem(typed);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->Line, 8);
    EXPECT_EQ(ProblemLine(), TileFormatMessage(*problem).Prompt);

    Text()->setPlainText(kGapsText);
    EXPECT_EQ(ProblemLine(), "");
    // The browser stands at 0: preview cell n is the tile at 24 n, at twice its size.
    const Surface& preview = Window()->Preview();
    for (const int cell : { 0, 5, 17 }) {
        const int left = (cell % 16) * 16;
        const int top = (cell / 16) * 16;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                ASSERT_EQ(preview.GetPixel(left + 2 * x, top + 2 * y + 1),
                    Ws->Palette[GapsPixel(Original, 24 * cell, x, y)])
                    << "cell " << cell << " pixel " << x << ", " << y;
    }

    // Scrolled, the browser stands one line (8 cells of 16 bytes) further on,
    // and the preview with it.
    In<QScrollBar>("Browser", "vsbAddress")->setValue(1);
    ASSERT_EQ(Ws->BrowserAddress, 128);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(
                preview.GetPixel(2 * x, 2 * y + 1), Ws->Palette[GapsPixel(Original, 128, x, y)])
                << "pixel " << x << ", " << y;

    ASSERT_EQ(ModeEntry("Test gaps"), -1);
    const QString current = Modes()->currentText();
    QTest::mouseClick(In<FlatButton>("TileFormatEditor", "fbnSave"), Qt::LeftButton);
    const std::string saved = (DataPath() + "/mosak/formats/Test gaps.tileformat").toStdString();
    EXPECT_EQ(ReadFile(saved), std::vector<uint8_t>(kGapsText, kGapsText + std::strlen(kGapsText)));
    EXPECT_GE(ModeEntry("Test gaps"), kModeCount);
    // What was current stays so.
    EXPECT_EQ(Modes()->currentText(), current);
    EXPECT_EQ(Ws->ActiveFormat, nullptr);
}

// A reason that quotes what was typed may take two lines; they fit the
// problem line.
TEST_F(TileFormatWindowTest, ALongReasonFitsTheProblemLine)
{
    StartWithRom();
    OpenWindow();
    QString text = kGapsText;
    text.replace("x: 0+1*8",
        "x: 0 1 2 3 4 5 6 the-seventh-and-last-column-written-out-in-full-as-a-word-not-a-number");
    Text()->setPlainText(text);
    QLabel* line = In<QLabel>("TileFormatEditor", "lblProblem");
    ASSERT_NE(line->text().toStdString(), "");
    const QRect needed = line->fontMetrics().boundingRect(
        QRect(0, 0, line->width(), 1000), line->wordWrap() ? Qt::TextWordWrap : 0, line->text());
    EXPECT_LE(needed.width(), line->width()) << line->text().toStdString();
    EXPECT_LE(needed.height(), line->height()) << line->text().toStdString();
}

// Opened while a format is current, the window shows that format's file.
TEST_F(TileFormatWindowTest, TheWindowOpensWithTheActiveFormatsText)
{
    PlaceFormat("gaps.tileformat", std::string("# from the test\n") + kGapsText);
    StartWithRom();
    Choose(ModeEntry("Test gaps"));
    OpenWindow();
    EXPECT_EQ(Text()->toPlainText().toStdString(), std::string("# from the test\n") + kGapsText);
}

} // namespace
} // namespace mosak
