#include "app/editor/COutPut.h"
#include "app/core/FlatButton.h"
#include "app/editor/EditorControl.h"
#include "tests/support/app/AppFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>

#include <fstream>

namespace mosak {
namespace {

class COutPutTest : public testing::AppFixture {
protected:
    COutPut* Window() { return Form->Context().COutPut; }
    QMdiSubWindow* Frame() { return Find<QMdiSubWindow>("COutPutWindow"); }

    template <typename T> T* Control(const char* name)
    {
        // Reports a missing control with EXPECT, because ASSERT cannot be used in a function that
        // returns a value. The null pointer still goes back to the caller.
        T* widget = Window()->findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << "no " << name << " in the converter";
        return widget;
    }
    void Click(const char* name) { QTest::mouseClick(Control<QWidget>(name), Qt::LeftButton); }
    std::string Text(const char* label) { return Control<QLabel>(label)->text().toStdString(); }

    void Open()
    {
        QTest::mouseClick(
            Form->Context().EditorControl->findChild<FlatButton*>("fbnCOutPut"), Qt::LeftButton);
        QApplication::processEvents();
    }

    // Chooses an entry of a list as the keyboard does.
    void Choose(const char* list, int index)
    {
        QComboBox* box = Control<QComboBox>(list);
        box->setFocus();
        // Home goes to entry 0 and the Down keys pass through the entries between. Index 2
        // therefore selects 0, 1 and 2 in turn, and the window reacts to each change on the way.
        QTest::keyClick(box, Qt::Key_Home);
        for (int i = 0; i < index; ++i)
            QTest::keyClick(box, Qt::Key_Down);
        // A failure here leaves this helper but not the test that called it.
        ASSERT_EQ(box->currentIndex(), index) << list;
    }
    void Key(const char* bar, Qt::Key key) { QTest::keyClick(Control<QScrollBar>(bar), key); }

    // A click on the arrow of a bar that adds one, or on the one that takes one away.
    void Step(const char* name, bool add)
    {
        QScrollBar* bar = Control<QScrollBar>(name);
        // Where the arrows lie depends on the style, so the style is asked for the rectangle. It
        // needs the bar's range and position, which initFrom does not fill in.
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.subControls = QStyle::SC_All;
        option.orientation = bar->orientation();
        // Set whatever the bar's orientation, so this helper is for horizontal bars.
        option.state |= QStyle::State_Horizontal;
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = bar->sliderPosition();
        option.sliderValue = bar->value();
        option.singleStep = bar->singleStep();
        option.pageStep = bar->pageStep();
        const QRect arrow = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option,
            add ? QStyle::SC_ScrollBarAddLine : QStyle::SC_ScrollBarSubLine, bar);
        // The rectangle is in the bar's own coordinates, as mouseClick expects.
        QTest::mouseClick(bar, Qt::LeftButton, {}, arrow.center());
    }

    void Type(const char* box, const QString& text)
    {
        QLineEdit* edit = Control<QLineEdit>(box);
        edit->setFocus();
        // Old text is selected and deleted first; otherwise the keys would add to the default
        // name.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }

    std::string Convert(const char* button)
    {
        // The file starts empty and is named after the button, so a conversion that writes nothing
        // returns an empty string.
        const std::string path = MakeFile(std::string(button) + ".h", {});
        Ask.ChooseFile(path);
        Click(button);
        // Binary mode keeps the \r\n line ends as written, which the comparison with CArray
        // depends on.
        std::ifstream in(path, std::ios::binary);
        return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    }
};

// An array as the converters write it, its values given line by line.
std::string CArray(const std::string& name, const std::vector<std::string>& lines)
{
    // The lines passed in end with a comma and a space, the last one included, because nothing is
    // added after them but the line end. The closing blank line lets the arrays of several objects
    // be joined with a plus.
    std::string text = "const unsigned short " + name + "[] = {";
    for (const std::string& line : lines)
        text += "\r\n  " + line;
    return text + "\r\n };\r\n\r\n";
}

// A count of zero gives an empty string. Repeat("0x0000, ", 4) makes one full line of a 16-colour
// tile.
std::string Repeat(const std::string& value, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += value;
    return text;
}

// The whole converter shows, its palette part and Close button too: in the
// main window's client area, on the screen's free part.
TEST_F(COutPutTest, OpensWhereTheWholeWindowShows)
{
    Start();
    Open();
    ASSERT_TRUE(Frame()->isVisible());
    const auto shows = [this] {
        QWidget* view = Frame()->parentWidget();
        const QRect global(Frame()->mapToGlobal(QPoint(0, 0)), Frame()->size());
        const QRect free = Frame()->screen()->availableGeometry();
        EXPECT_TRUE(view->rect().contains(Frame()->geometry()))
            << Frame()->x() << "," << Frame()->y() << " in " << view->width() << " x "
            << view->height();
        EXPECT_TRUE(free.contains(global)) << global.x() << "," << global.y();
    };
    shows();
    // In the middle of the client area the first time.
    const QRect view = Frame()->parentWidget()->rect();
    EXPECT_LE(std::abs(Frame()->geometry().center().x() - view.center().x()), 1);

    // Moved to the bottom, closed, and the main window made smaller: it
    // comes back where all of it shows.
    Frame()->move(view.width() - Frame()->width(), view.height() - Frame()->height());
    Click("fbnClose");
    Form->resize(Form->width() - 100, Form->height() - 100);
    QApplication::processEvents();
    Open();
    shows();
}

TEST_F(COutPutTest, EditorControlOpensTheConverterWithItsControls)
{
    Start();
    FlatButton* open = Form->Context().EditorControl->findChild<FlatButton*>("fbnCOutPut");
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->toolTip().toStdString(), "Open the 'C Output' tool");
    EXPECT_TRUE(Form->Context().EditorControl->rect().contains(open->geometry()));
    EXPECT_FALSE(Frame()->isVisible());
    Open();
    EXPECT_TRUE(Frame()->isVisible());
    EXPECT_EQ(Frame()->windowTitle().toStdString(), "Tile and Palette C/C++ Converter");
    EXPECT_EQ(Frame()->minimumSize(), Frame()->maximumSize());
    EXPECT_EQ(Frame()->systemMenu(), nullptr);

    struct ListCase {
        const char* Name;
        QStringList Items;
        const char* Tip;
    };
    const ListCase lists[] = {
        { "cboSize", { "8", "16", "32", "64" }, "Choose size of tiles" },
        { "cboShape", { "Square", "Wide", "High" }, "Choose shape of tiles" },
        { "cboTilemode", { "GBA 16 bpp", "GBA 256 bpp" }, "Choose tile mode" },
        { "cboPaletteType", { "15 bpc BGR", "15 bpc RGB" }, "" },
        { "cboColorCount", { "16", "256" }, "" },
    };
    for (const ListCase& c : lists) {
        QComboBox* list = Control<QComboBox>(c.Name);
        ASSERT_NE(list, nullptr);
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items << list->itemText(i);
        EXPECT_EQ(items, c.Items) << c.Name;
        EXPECT_EQ(list->currentIndex(), 0) << c.Name;
        EXPECT_EQ(list->toolTip().toStdString(), c.Tip) << c.Name;
    }
    const std::pair<const char*, const char*> buttons[] = {
        { "fbnCCodeSprite", "Convert editor tiles to C code" },
        { "fbnCCodePalette", "Display palette to C code" },
        { "fbnClose", "Close Converter Tool" },
    };
    for (const auto& [name, tip] : buttons)
        EXPECT_EQ(Control<FlatButton>(name)->toolTip().toStdString(), tip) << name;
    for (const char* bar : { "hsbRows", "hsbLines" }) {
        EXPECT_EQ(Control<QScrollBar>(bar)->minimum(), 1) << bar;
        EXPECT_EQ(Control<QScrollBar>(bar)->maximum(), 16) << bar;
        EXPECT_EQ(Control<QScrollBar>(bar)->value(), 1) << bar;
    }
    EXPECT_EQ(Control<QLineEdit>("txtSprite")->text(), "sprite");
    EXPECT_EQ(Control<QLineEdit>("txtPalette")->text(), "palette");
    EXPECT_EQ(Text("lblRows"), "1");
    EXPECT_EQ(Text("lblLines"), "1");
    EXPECT_EQ(Text("lblInfo"), "Convert 1x1 of 8x8 = 1 tiles");
    EXPECT_NE(Control<QLabel>("lblInfo")->frameShape(), QFrame::NoFrame);

    // Headings and captions, each whole within the window.
    QStringList captions;
    for (const QLabel* label : Window()->findChildren<QLabel*>()) {
        captions << label->text();
        EXPECT_TRUE(Window()->rect().contains(label->geometry())) << label->text().toStdString();
        EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
    }
    for (const char* caption :
        { "Tile Converter", "Names", "Color Palette Converter", "Tile size in pixel", "Tile shape",
            "Rows", "Lines", "Name of sprite variable:", "Name of palette variable:" })
        EXPECT_TRUE(captions.contains(caption)) << caption;

    Click("fbnClose");
    EXPECT_FALSE(Frame()->isVisible());
}

TEST_F(COutPutTest, LabelsFollowSizeShapeAndTheBars)
{
    struct Case {
        int Size;
        int Shape;
        int Width;
        int Height;
        int RowsMax;
        int LinesMax;
    };
    // The maxima are how many objects fit the canvas of 128 x 128 pixels: 128 / Width for rows,
    // which run across, and 128 / Height for lines. A 32x8 object gives 4 rows and 16 lines.
    const Case cases[] = {
        { 0, 0, 8, 8, 16, 16 },
        { 0, 1, 16, 8, 8, 16 },
        { 0, 2, 8, 16, 16, 8 },
        { 1, 0, 16, 16, 8, 8 },
        { 1, 1, 32, 8, 4, 16 },
        { 1, 2, 8, 32, 16, 4 },
        { 2, 0, 32, 32, 4, 4 },
        { 2, 1, 32, 16, 4, 8 },
        { 2, 2, 16, 32, 8, 4 },
        { 3, 0, 64, 64, 2, 2 },
        { 3, 1, 64, 32, 2, 4 },
        { 3, 2, 32, 64, 4, 2 },
    };
    Start();
    Open();
    // The label counts tiles of 8x8, not objects. For 32x16 with 4 rows and 7 lines that is 4 * 2
    // * 4 * 7 = 224.
    const auto info = [](int rows, int lines, const Case& c) {
        return "Convert " + std::to_string(rows) + "x" + std::to_string(lines) + " of "
            + std::to_string(c.Width) + "x" + std::to_string(c.Height) + " = "
            + std::to_string((c.Width / 8) * (c.Height / 8) * rows * lines) + " tiles";
    };
    // A bar value beyond a new maximum comes down to it; a smaller one stays.
    int rows = 1;
    int lines = 1;
    // Repeats on rows and lines what the window does to its bars when one size and shape is
    // selected. It must run for each combination passed through, because a value lowered on the
    // way does not rise again.
    const auto select = [&](int size, int shape) {
        for (const Case& c : cases)
            if (c.Size == size && c.Shape == shape) {
                rows = std::min(rows, c.RowsMax);
                lines = std::min(lines, c.LinesMax);
            }
    };
    int shape = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Width) + "x" + std::to_string(c.Height));
        // The keys pass from the first entry down, selecting each on the way.
        Choose("cboSize", c.Size);
        // While the size changes, the shape of the previous case is still selected. Going from
        // 8x16 to 16x16 passes 8x32, which allows 4 lines, so 7 lines drop to 4 although 16x16
        // itself would allow 8.
        for (int size = 0; size <= c.Size; ++size)
            select(size, shape);
        Choose("cboShape", c.Shape);
        // Reuses the outer variable, which is one too high when the loop ends; the assignment
        // below puts it back for the next case.
        for (shape = 0; shape <= c.Shape; ++shape)
            select(c.Size, shape);
        shape = c.Shape;
        EXPECT_EQ(Control<QScrollBar>("hsbRows")->maximum(), c.RowsMax);
        EXPECT_EQ(Control<QScrollBar>("hsbLines")->maximum(), c.LinesMax);
        EXPECT_EQ(Text("lblRows"), std::to_string(rows));
        EXPECT_EQ(Text("lblLines"), std::to_string(lines));
        EXPECT_EQ(Text("lblInfo"), info(rows, lines, c));

        // Both bars go to their ends, then the lines go back by one. The next case thus starts
        // with one value at its maximum and one below it, which tries the lowering on both.
        Key("hsbRows", Qt::Key_End);
        Key("hsbLines", Qt::Key_End);
        Step("hsbLines", false);
        rows = c.RowsMax;
        lines = c.LinesMax - 1;
        EXPECT_EQ(Text("lblRows"), std::to_string(rows));
        EXPECT_EQ(Text("lblLines"), std::to_string(lines));
        EXPECT_EQ(Text("lblInfo"), info(rows, lines, c));
        EXPECT_EQ(Window()->State().ObjWidth, c.Width);
    }
}

TEST_F(COutPutTest, TileConverterWritesOneArrayPerObject)
{
    Start();
    // Pixel 0 is 1 and pixel 3 is 15: the first value holds the left pixel lowest.
    Ws->EditorSlots[0].Pixels[0] = 1;
    Ws->EditorSlots[0].Pixels[3] = 15;
    Ws->EditorSlots[1].Pixels.fill(2);
    Open();
    // A 16-colour tile packs four pixels into a value, so 64 pixels make 16 values in four lines
    // of four. Pixel 0 fills the lowest four bits and pixel 3 the highest, hence 0xF001.
    const std::string defaults = Convert("fbnCCodeSprite");
    EXPECT_EQ(Ask.FileRequests.back().Filter, "C header files (*.h)|*.h");
    EXPECT_EQ(defaults,
        CArray("sprite0",
            { "0xF001, 0x0000, 0x0000, 0x0000, ", Repeat("0x0000, ", 4), Repeat("0x0000, ", 4),
                Repeat("0x0000, ", 4) }));
    EXPECT_EQ(Text("lblInfo"), "Converted 1 tiles");

    // 16 wide is 32 x 8: two objects of four slots each, named after the box.
    Choose("cboSize", 1);
    Choose("cboShape", 1);
    Step("hsbRows", true);
    EXPECT_EQ(Text("lblInfo"), "Convert 2x1 of 32x8 = 8 tiles");
    Type("txtSprite", "hero");
    const std::string two = Convert("fbnCCodeSprite");
    const std::string blank = Repeat("0x0000, ", 4);
    const std::string twos = Repeat("0x2222, ", 4);
    // Slots 0 to 3 follow one another with four lines each: the two set pixels, then slot 1 filled
    // with 2, then two blank slots.
    std::vector<std::string> first = { "0xF001, 0x0000, 0x0000, 0x0000, ", blank, blank, blank };
    for (int line = 0; line < 4; ++line)
        first.push_back(twos);
    for (int tile = 2; tile < 4; ++tile)
        for (int line = 0; line < 4; ++line)
            first.push_back(blank);
    // Slots 4 to 7 are blank: four slots of four lines.
    std::vector<std::string> second(16, blank);
    EXPECT_EQ(two, CArray("hero0", first) + CArray("hero1", second));
    EXPECT_EQ(Text("lblInfo"), "Converted 8 tiles");

    // 256 colours: two pixels a value, the left one in the low byte, eight a line.
    Ws->EditorSlots[0].Pixels[0] = 18;
    // 18 is 0x12 and 171 is 0xAB, giving 0xAB12. Pixel 3 is still 15 from the start, and being the
    // right one of its pair it gives 0x0F00.
    Ws->EditorSlots[0].Pixels[1] = 171;
    Choose("cboSize", 0);
    Choose("cboShape", 0);
    // Going back to 8x8 leaves the rows at 2, as that is within the new maximum, so they are set
    // to 1 by hand for a single array.
    Key("hsbRows", Qt::Key_Home);
    Choose("cboTilemode", 1);
    const std::string wide = Convert("fbnCCodeSprite");
    EXPECT_EQ(wide,
        CArray("hero0",
            { "0xAB12, 0x0F00, " + Repeat("0x0000, ", 6), Repeat("0x0000, ", 8),
                Repeat("0x0000, ", 8), Repeat("0x0000, ", 8) }));
}

TEST_F(COutPutTest, GridOfObjectsIsNumberedByTheBarsMaximum)
{
    Start();
    Open();
    Step("hsbRows", true);
    Step("hsbLines", true);
    EXPECT_EQ(Text("lblInfo"), "Convert 2x2 of 8x8 = 4 tiles");
    const std::string text = Convert("fbnCCodeSprite");
    std::vector<std::string> names;
    // The search text is 21 characters long, so a name starts 21 after the match and runs up to
    // the bracket. Searching on from at + 1 keeps the loop from finding the same array again.
    for (size_t at = text.find("const unsigned short "); at != std::string::npos;
         at = text.find("const unsigned short ", at + 1))
        names.push_back(text.substr(at + 21, text.find('[', at) - at - 21));
    // The number is line * 16 + row, 16 being the rows bar's maximum for 8x8 objects and not the 2
    // rows chosen. The second line therefore starts at 16.
    EXPECT_EQ(names, (std::vector<std::string> { "sprite0", "sprite1", "sprite16", "sprite17" }));
}

TEST_F(COutPutTest, PaletteConverterWritesFifteenBitColors)
{
    Start();
    Ws->Palette.fill(kBlack);
    Ws->Palette[0] = kWhite;
    Ws->Palette[1] = MakeColor(255, 0, 0);
    Ws->Palette[200] = MakeColor(0, 0, 255);
    Open();
    const std::string before = Text("lblInfo");
    Type("txtPalette", "colours");
    EXPECT_EQ(Convert("fbnCCodePalette"),
        CArray("colours", { "0x7FFF, 0x001F, " + Repeat("0x0000, ", 6), Repeat("0x0000, ", 8) }));
    EXPECT_EQ(Ask.FileRequests.back().Filter, "C header files (*.h)|*.h");
    EXPECT_EQ(Text("lblInfo"), before);

    Choose("cboPaletteType", 1);
    Choose("cboColorCount", 1);
    std::vector<std::string> lines(32, Repeat("0x0000, ", 8));
    lines[0] = "0x7FFF, 0x7C00, " + Repeat("0x0000, ", 6);
    lines[25] = "0x001F, " + Repeat("0x0000, ", 7); // entry 200, blue in the low bits
    EXPECT_EQ(Convert("fbnCCodePalette"), CArray("colours", lines));
}

TEST_F(COutPutTest, CancelWritesNothingAndClosingKeepsTheSettings)
{
    Start();
    Open();
    Choose("cboSize", 2);
    Ask.CancelFile();
    Click("fbnCCodeSprite");
    Ask.CancelFile();
    Click("fbnCCodePalette");
    // The label still reads "Convert" and not "Converted", so the cancelled dialog ended the
    // action before the tile count was reported.
    EXPECT_EQ(Text("lblInfo"), "Convert 1x1 of 32x32 = 16 tiles");
    Click("fbnClose");
    Open();
    EXPECT_TRUE(Frame()->isVisible());
    // Closing hides the window without resetting it, so the choice is still there when it opens
    // again.
    EXPECT_EQ(Control<QComboBox>("cboSize")->currentIndex(), 2);
    EXPECT_EQ(Text("lblInfo"), "Convert 1x1 of 32x32 = 16 tiles");
}

} // namespace
} // namespace mosak
