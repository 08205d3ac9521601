#include "app/editor/EditorClipboard.h"
#include "lib/editor/EditorSlots.h"
#include "tests/app/editor/EditorWindowFixture.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>

namespace mosak {
namespace {

using testing::EditorWindowFixture;

class ClipboardTest : public EditorWindowFixture {
protected:
    void SetUp() override
    {
        EditorWindowFixture::SetUp();
        QGuiApplication::clipboard()->clear();
    }

    void EditorKey(QKeySequence keys)
    {
        QWidget* target = EditorWindow()->widget();
        target->activateWindow();
        target->setFocus();
        QTest::keySequence(target, keys);
        QApplication::processEvents();
    }

    void Select(int slot)
    {
        Ws->EditorSelection = { static_cast<int16_t>(slot % 16), static_cast<int16_t>(slot / 16) };
    }

    // The clipboard's PNG as another program reads it.
    static QImage ClipboardPng()
    {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        EXPECT_NE(data, nullptr);
        EXPECT_TRUE(data->hasFormat("image/png"));
        return QImage::fromData(data->data("image/png"), "PNG");
    }

    static QRgb Rgb(Color color) { return qRgb(RedOf(color), GreenOf(color), BlueOf(color)); }
};

TEST_F(ClipboardTest, CtrlCInTheEditorCopiesTheSelectedSlotAsAnIndexedPng)
{
    StartWithRom();
    ASSERT_TRUE(LoadSlotFromFile(*Ws, Ask, 48, 18));
    Select(18);
    EditorKey(QKeySequence("Ctrl+C"));

    const QImage png = ClipboardPng();
    ASSERT_EQ(png.size(), QSize(8, 8));
    EXPECT_EQ(png.format(), QImage::Format_Indexed8);
    ASSERT_EQ(png.colorCount(), 256);
    for (int entry : { 0, 1, 2, 3, 128, 255 })
        EXPECT_EQ(png.color(entry), Rgb(Ws->Palette[static_cast<size_t>(entry)])) << entry;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(
                png.pixelIndex(x, y), Ws->EditorSlots[18].Pixels[static_cast<size_t>(y * 8 + x)]);
    // The plain image data too, for programs that take no PNG.
    const QImage plain
        = qvariant_cast<QImage>(QGuiApplication::clipboard()->mimeData()->imageData());
    EXPECT_EQ(plain.size(), QSize(8, 8));
    EXPECT_EQ(plain.pixel(3, 5), Rgb(Ws->Palette[Ws->EditorSlots[18].Pixels[5 * 8 + 3]]));
    EXPECT_EQ(StatusText("lblInfo"), "Copied slot 18 to the clipboard");
}

TEST_F(ClipboardTest, CopyWithAnEmptySlotSelectedTakesTheWholeCanvas)
{
    StartWithRom();
    ASSERT_TRUE(LoadSlotFromFile(*Ws, Ask, 48, 255));
    Select(4);
    Find<QAction>("mnuCopy")->trigger();
    const QImage png = ClipboardPng();
    ASSERT_EQ(png.size(), QSize(128, 128));
    EXPECT_EQ(png.pixelIndex(127, 127), Ws->EditorSlots[255].Pixels[63]);
    EXPECT_EQ(png.pixelIndex(121, 122), Ws->EditorSlots[255].Pixels[2 * 8 + 1]);
    EXPECT_EQ(StatusText("lblInfo"), "Copied the whole canvas to the clipboard");
}

TEST_F(ClipboardTest, CtrlCInTheBrowserStillClosesTheFile)
{
    StartWithRom();
    Ask.Answer(kAnswerYes);
    QWidget* browser = Form->Context().Browser;
    browser->activateWindow();
    browser->setFocus();
    QTest::keySequence(browser, QKeySequence("Ctrl+C"));
    EXPECT_FALSE(Ws->RomOpen);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    EXPECT_TRUE(!data || !data->hasFormat("image/png"));
}

// A slot copied, another selected, Ctrl+V: the same pixels, one undo step.
TEST_F(ClipboardTest, CtrlVPastesAsOneStepThatUndoes)
{
    StartWithRom();
    ASSERT_TRUE(LoadSlotFromFile(*Ws, Ask, 48, 2));
    ASSERT_TRUE(LoadSlotFromFile(*Ws, Ask, 64, 3));
    const std::array<uint8_t, 64> before = Ws->EditorSlots[3].Pixels;
    Select(2);
    EditorKey(QKeySequence("Ctrl+C"));
    Select(3);
    EditorKey(QKeySequence("Ctrl+V"));
    EXPECT_EQ(Ws->EditorSlots[3].Pixels, Ws->EditorSlots[2].Pixels);
    EXPECT_EQ(Ws->EditorSlots[3].Address, 64); // saving writes it back in place
    EXPECT_EQ(StatusText("lblInfo"), "Pasted 1 tile into slot 3");
    // The canvas shows it: slot 3's pixel (1, 1) in the colour of slot 2's.
    EXPECT_EQ(CanvasPixel(3, 0, 1, 1), Ws->Palette[Ws->EditorSlots[2].Pixels[9]]);

    Find<QAction>("mnuUndo")->trigger();
    EXPECT_EQ(Ws->EditorSlots[3].Pixels, before);
    EXPECT_EQ(StatusText("lblInfo"), "Undone: paste");
}

// A picture from another program: true colour, two tiles wide.
TEST_F(ClipboardTest, PasteMapsAnotherProgramsColoursToThePalette)
{
    StartWithRom();
    QImage image(16, 8, QImage::Format_RGB32);
    image.fill(Rgb(Ws->Palette[1]));
    image.setPixel(8, 0, Rgb(Ws->Palette[3]));
    QGuiApplication::clipboard()->setImage(image);
    Select(30);
    Find<QAction>("mnuPaste")->trigger();
    EXPECT_EQ(Ws->EditorSlots[30].Pixels[0], 1);
    EXPECT_EQ(Ws->EditorSlots[31].Pixels[0], 3);
    EXPECT_EQ(Ws->EditorSlots[31].Pixels[1], 1);
    EXPECT_EQ(Ws->EditorSlots[31].Address, SlotUnbound);
    EXPECT_TRUE(Ask.Messages.empty());
}

TEST_F(ClipboardTest, AColourNotInThePaletteRefusesThePaste)
{
    StartWithRom();
    // A colour none of the default palette's entries holds.
    Color missing = MakeColor(1, 2, 3);
    while (std::find(Ws->Palette.begin(), Ws->Palette.end(), missing) != Ws->Palette.end())
        missing = MakeColor(RedOf(missing) + 1, 2, 3);
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Rgb(Ws->Palette[0]));
    image.setPixel(6, 7, Rgb(missing));
    QGuiApplication::clipboard()->setImage(image);
    const auto kept = Ws->EditorSlots;
    Ask.Answer(kAnswerOk);
    EditorKey(QKeySequence("Ctrl+V"));
    ASSERT_EQ(Ask.Messages.size(), 1u);
    EXPECT_EQ(Ask.Messages[0].Title, "Paste");
    EXPECT_NE(Ask.Messages[0].Prompt.find(
                  "red " + std::to_string(RedOf(missing)) + ", green 2, blue 3 (pixel 6, 7)"),
        std::string::npos)
        << Ask.Messages[0].Prompt;
    for (int slot = 0; slot < kSlotCount; ++slot)
        EXPECT_EQ(Ws->EditorSlots[slot].Pixels, kept[slot].Pixels);
    EXPECT_FALSE(Find<QAction>("mnuUndo")->isEnabled());
}

TEST_F(ClipboardTest, PasteWithNoPictureSaysSo)
{
    StartWithRom();
    QGuiApplication::clipboard()->setText("not a picture");
    Ask.Answer(kAnswerOk);
    Find<QAction>("mnuPaste")->trigger();
    ASSERT_EQ(Ask.Messages.size(), 1u);
    EXPECT_EQ(Ask.Messages[0].Prompt, "The clipboard holds no picture to paste.");
}

} // namespace
} // namespace mosak
