/*
 * These tests work the colour set window through its buttons, list and boxes, with file choices
 * and answers queued in the scripted prompter before the click that uses them. Sets of computed
 * colours enter through the load dialog, and the results are checked in the list, on the 128 by
 * 128 display, in the workspace palette and in the bytes of the file. The window's sets and the
 * workspace palette are separate states: selecting or editing a set leaves the palette alone until
 * the set is applied. The ROM tests read the file before and after, so that a changed byte outside
 * the palette would show up too.
 */
#include "app/palette/ColorSet.h"

#include "app/browser/Browser.h"
#include "app/core/FlatButton.h"
#include "app/editor/Editor.h"
#include "lib/core/FileAccess.h"
#include "lib/core/RomWrite.h"
#include "lib/editor/EditorSlots.h"
#include "lib/navigation/RomSearch.h"
#include "lib/palette/ColorSetFiles.h"
#include "lib/palette/ColorSetText.h"
#include "lib/palette/ColorSets.h"
#include "lib/palette/RomPalette.h"
#include "tests/app/palette/PaletteWindowFixture.h"
#include "tests/support/SurfaceChecks.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>

#include <algorithm>
#include <memory>
#include <zlib.h>

namespace mosak {
namespace {

using testing::PaletteWindowFixture;

// Load dialog entries.
constexpr int kLoadOwnFormat = 1;
// These numbers are positions in the load dialog's filter list, counted from 1, and go to
// ChooseFile together with the path.
constexpr int kLoadGif = 5;
constexpr int kLoadPng = 6;
constexpr int kLoadBoycott = 11;
constexpr int kLoadVisualBoyAdvance = 13;

// 256 colours that differ from entry to entry and from seed to seed.
SetColors SeededColors(int seed)
{
    // Blue is 255 - i, so no two entries of a set are equal, and red shifts with the seed, so two
    // small seeds differ in each entry. For seed 1, entry 100 is red 501 & 0xFF = 245, green 140
    // and blue 155.
    SetColors colors {};
    for (int i = 0; i < 256; ++i)
        colors[static_cast<size_t>(i)]
            = MakeColor((i * 5 + seed) & 0xFF, (seed * 40 + i) & 0xFF, (255 - i) & 0xFF);
    return colors;
}

class ColorSetTest : public PaletteWindowFixture {
protected:
    // The window belongs to the main form's context, so this pointer is borrowed and must not be
    // deleted by a test.
    ColorSet* Tool() { return Form->Context().ColorSet; }
    template <typename T> T* Control(const char* name) { return In<T>("ColorSet", name); }
    QListWidget* List() { return Control<QListWidget>("lstSets"); }
    QLineEdit* NameBox() { return Control<QLineEdit>("txtName"); }
    QComboBox* AddressBox() { return Control<QComboBox>("cboPaletteAddress"); }
    SurfaceView* Display() { return Control<SurfaceView>("picColor"); }
    void Click(const char* button, Qt::MouseButton which = Qt::LeftButton)
    {
        QTest::mouseClick(Control<FlatButton>(button), which);
    }

    std::vector<std::string> ListShown()
    {
        std::vector<std::string> names;
        for (int row = 0; row < List()->count(); ++row)
            names.push_back(List()->item(row)->text().toStdString());
        return names;
    }
    // The point is in viewport coordinates, which is why the clicks on rows go to the list's
    // viewport.
    QPoint RowCentre(int row) { return List()->visualItemRect(List()->item(row)).center(); }
    void ClickRow(int row)
    {
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, Qt::NoModifier, RowCentre(row));
    }

    // The tool shown from the main toolbar, with sets of the given seeds
    // loaded from a file of the own format through the load dialog.
    void ShowWithSets(std::initializer_list<int> seeds)
    {
        // The list has to be empty when this is called. With sets present, loading this format
        // first asks whether to replace them, and no answer is queued for that here.
        Click(Find<QWidget>("picToolbar")->findChild<FlatButton*>("fbnColorSet"));
        ASSERT_TRUE(Tool()->isVisible());
        std::vector<ColorSetRecord> sets;
        for (const int seed : seeds)
            sets.push_back({ SeededColors(seed), "Set " + std::to_string(seed) });
        // The path and filter are queued before the button is clicked, because the dialog is asked
        // for during the click.
        Ask.ChooseFile(MakeFile("sets.palette", ColorSetTextBytes(sets)), kLoadOwnFormat);
        Click("fbnColorSetLoad");
        // A failed ASSERT_ leaves only this helper and the calling test goes on, so later failures
        // may merely follow from this one.
        ASSERT_EQ(Tool()->Sets().SetCount, sets.size());
    }

    // Editor slot 0 holds the browser's tile at 32.
    void LoadSlot()
    {
        ASSERT_TRUE(LoadSlotFromFile(*Ws, Ask, 32, 0));
        // The load fills the slot's pixels. The redraw then brings its image up to date, which
        // ExpectSlotFollowsPalette compares.
        Form->Context().Editor->RedrawEditor();
    }
    // Every pixel of the slot's image is its index through Palette.
    void ExpectSlotFollowsPalette(int slot)
    {
        const EditorSlot& editorSlot = Ws->EditorSlots[static_cast<size_t>(slot)];
        // The expected colour is looked up in the current palette and not in a saved one, so a
        // slot image left over from before a palette change fails here.
        testing::ExpectPixels(editorSlot.SlotSurface, [&](int x, int y) {
            return Ws->Palette[editorSlot.Pixels[static_cast<size_t>(y * 8 + x)]];
        });
    }
    // This overload is for buttons outside the tool's own window, such as those of the main
    // toolbar, which Control cannot find by name.
    void Click(FlatButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // Every pixel of the display is the colour of its 8-pixel square.
    void ExpectDisplayShows(const SetColors& colors)
    {
        // The display has 16 squares a row, each 8 pixels wide and high. Pixel (12, 13) lies in
        // square 16 * (13 / 8) + 12 / 8 = 17.
        testing::ExpectPixels(Display()->DrawingSurface(),
            [&](int x, int y) { return colors[static_cast<size_t>(16 * (y / 8) + x / 8)]; });
    }
};

TEST_F(ColorSetTest, TheToolHasItsControlsAndIsShownFromBothColorSetButtons)
{
    StartWithRom();
    const struct {
        const char* Name;
        const char* Tip;
    } controls[] = {
        { "fbnApplySet", "Apply the selected color set as the current set to the browser" },
        { "fbnAddSet", "Add the editor's color set to the list" },
        { "fbnDeleteSet", "Left: Delete current | Right: Clear all" },
        { "fbnRandomPal", "Random Palette" },
        { "fbnColorSetLoad", "Load the color sets" },
        { "fbnColorSetSave", "Save the color sets" },
        { "fbnClose", "Close Color Set Tool" },
        { "txtName", "This is the description of the selected color set" },
        { "lstSets", "Here the color sets are listed" },
        { "cboPaletteAddress",
            "Enter a color palette's address or select one after successfully searching for "
            "one" },
        { "cboPaletteType", "Select the type of palette to load/save" },
        { "cboColorCount", "Select how many colors you want to load or save" },
        { "fbnPalIn", "Load a palette from the given address" },
        { "fbnPalOut", "Save the selected palette to the given address" },
        { "fbnPalSearch", "Search the file for the selected palette's first colors" },
    };
    for (const auto& control : controls)
        EXPECT_EQ(Control<QWidget>(control.Name)->toolTip().toStdString(), control.Tip)
            << control.Name;
    EXPECT_EQ(Tool()->windowTitle().toStdString(), "Color Set");
    EXPECT_TRUE(Tool()->isWindow());
    EXPECT_EQ(Control<QLabel>("lblColorSetDisplay")->text().toStdString(), "Color Set Display");
    EXPECT_EQ(
        Control<QLabel>("lblPaletteImportExport")->text().toStdString(), "Palette Import/Export");
    EXPECT_EQ(Display()->size(), QSize(128, 128));

    // The window as it loads: an empty list, the group's start values.
    EXPECT_EQ(List()->count(), 0);
    EXPECT_EQ(AddressBox()->currentText().toStdString(), "0");
    // The box is editable, so it can show the text "0" while its list of addresses is still empty.
    // The list is filled by a search.
    EXPECT_EQ(AddressBox()->count(), 0);
    QComboBox* type = Control<QComboBox>("cboPaletteType");
    ASSERT_EQ(type->count(), 3);
    EXPECT_EQ(type->itemText(1).toStdString(), "15 bpc BGR (SNES)");
    EXPECT_EQ(type->currentIndex(), 0);
    QComboBox* count = Control<QComboBox>("cboColorCount");
    ASSERT_EQ(count->count(), 6);
    EXPECT_EQ(count->itemText(5).toStdString(), "256");
    EXPECT_EQ(count->currentText().toStdString(), "16");

    // The controls above were checked while the window was hidden, so it exists from the start and
    // the buttons only show it.
    EXPECT_FALSE(Tool()->isVisible());
    FlatButton* toolbar = Find<QWidget>("picToolbar")->findChild<FlatButton*>("fbnColorSet");
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(toolbar->toolTip().toStdString(), "Color Set tool");
    Click(toolbar);
    EXPECT_TRUE(Tool()->isVisible());
    // It is closed in between, so that the second check proves the panel's button opened it.
    Click("fbnClose");
    EXPECT_FALSE(Tool()->isVisible());
    FlatButton* panel = In<FlatButton>("BrowserControl", "fbnColorSet");
    EXPECT_TRUE(panel->isEnabled());
    Click(panel);
    EXPECT_TRUE(Tool()->isVisible());
}

TEST_F(ColorSetTest, ALoadedSetAppliedRecolorsTheBrowserTheEditorAndThePalettePanel)
{
    StartWithRom();
    // A slot is loaded first, so there is an editor image whose colours can be checked after the
    // set is applied.
    LoadSlot();
    ShowWithSets({ 1, 2, 3 });
    EXPECT_EQ(Ask.FileRequests.back().Filter, ColorSetLoadFilter());
    EXPECT_EQ(ListShown(), (std::vector<std::string> { "Set 1", "Set 2", "Set 3" }));
    // The list's highlighted row and the tool's selected set are kept apart: no row is current
    // here, yet set 0 is the selected one and fills the name box and the display.
    EXPECT_EQ(List()->currentRow(), -1);
    EXPECT_TRUE(List()->selectedItems().isEmpty());
    // Place 0 is selected after the window's load.
    EXPECT_EQ(NameBox()->text().toStdString(), "Set 1");
    ExpectDisplayShows(SeededColors(1));

    ClickRow(1);
    EXPECT_EQ(Tool()->Sets().SelectedSet, 1);
    EXPECT_EQ(NameBox()->text().toStdString(), "Set 2");
    ExpectDisplayShows(SeededColors(2));
    EXPECT_NE(Ws->Palette, SeededColors(2)); // selecting applies nothing

    Click("fbnApplySet");
    // Applying copies all 256 colours. The browser, the grid and the editor slot are then each
    // checked, since each holds its own drawn image.
    EXPECT_EQ(Ws->Palette, SeededColors(2));
    ExpectBrowserFollowsPalette();
    ExpectGridShowsPalette();
    ExpectSlotFollowsPalette(0);

    // A double click on an entry selects and applies it. QTest sends the
    // double click event alone; a user's double click begins with a click.
    ClickRow(2);
    QTest::mouseDClick(List()->viewport(), Qt::LeftButton, Qt::NoModifier, RowCentre(2));
    EXPECT_EQ(Tool()->Sets().SelectedSet, 2);
    EXPECT_EQ(Ws->Palette, SeededColors(3));
    ExpectBrowserFollowsPalette();
    ExpectGridShowsPalette();
    ExpectSlotFollowsPalette(0);
}

TEST_F(ColorSetTest, ActivatingTheToolRedrawsTheDisplay)
{
    StartWithRom();
    ShowWithSets({ 11, 12 });
    ClickRow(1);
    // Closing takes the window's active state away, so that showing it again makes it active anew.
    Click("fbnClose");
    // Changed behind the window's back, the set shows once the tool is active again.
    Tool()->Sets().ColorSetList[1].Colors = SeededColors(13);
    // Writing straight into the list repaints nothing, so the display must still hold the old
    // colours. Without this check the one at the end would not prove that activation did the
    // redraw.
    ExpectDisplayShows(SeededColors(12));
    Click(Find<QWidget>("picToolbar")->findChild<FlatButton*>("fbnColorSet"));
    // The activation reaches the window as an event, so the queue has to be run before the display
    // is examined.
    QApplication::processEvents();
    ASSERT_TRUE(Tool()->isActiveWindow());
    ExpectDisplayShows(SeededColors(13));
}

TEST_F(ColorSetTest, TheListCommandsAddRenameDeleteAndClear)
{
    StartWithRom();
    Click(Find<QWidget>("picToolbar")->findChild<FlatButton*>("fbnColorSet"));
    Click("fbnAddSet");
    EXPECT_EQ(ListShown(), (std::vector<std::string> { "Editor palette" }));
    // The new set takes its colours from the workspace palette.
    EXPECT_EQ(Tool()->Sets().ColorSetList[0].Colors, Ws->Palette);
    ExpectDisplayShows(Ws->Palette);

    // What is typed names the next set added.
    NameBox()->selectAll();
    QTest::keyClicks(NameBox(), "Sky");
    Click("fbnAddSet");
    Click("fbnRandomPal");
    // The typed name was used for one set only; the random palette gets a name of its own.
    EXPECT_EQ(
        ListShown(), (std::vector<std::string> { "Editor palette", "Sky", "Random palette" }));
    EXPECT_NE(Tool()->Sets().ColorSetList[2].Colors, Tool()->Sets().ColorSetList[0].Colors);

    // A double click on the name box gives the selected set the typed name.
    ClickRow(2);
    EXPECT_EQ(NameBox()->text().toStdString(), "Random palette");
    // Selecting the old text first makes the typed keys replace it, not add to it.
    NameBox()->selectAll();
    QTest::keyClicks(NameBox(), "Noise");
    QTest::mouseDClick(NameBox(), Qt::LeftButton);
    EXPECT_EQ(ListShown(), (std::vector<std::string> { "Editor palette", "Sky", "Noise" }));
    // Renaming leaves no row current, although place 2 was the one selected before.
    EXPECT_EQ(List()->currentRow(), -1);

    ClickRow(1);
    Click("fbnDeleteSet");
    EXPECT_EQ(ListShown(), (std::vector<std::string> { "Editor palette", "Noise" }));
    EXPECT_EQ(NameBox()->text().toStdString(), "Noise"); // place 1 now holds the next set
    // Deleting one set with the left button asks nothing. Clearing all of them with the right
    // button does, as the next step shows.
    EXPECT_TRUE(Ask.Messages.empty());

    Ask.Answer(kAnswerNo);
    Click("fbnDeleteSet", Qt::RightButton);
    ASSERT_EQ(Ask.Messages.size(), 1u);
    EXPECT_EQ(Ask.Messages[0].Prompt, "Really clear all entries?");
    EXPECT_EQ(Ask.Messages[0].Flags, kMbYesNo | kMbQuestion);
    EXPECT_EQ(Ask.Messages[0].Title, "Please confirm");
    // The answer No must leave both sets in place.
    EXPECT_EQ(List()->count(), 2);

    // Place 0 is selected before clearing, so the steps below deal with a selected place that has
    // just lost its set.
    ClickRow(0);
    Ask.Answer(kAnswerYes);
    Click("fbnDeleteSet", Qt::RightButton);
    EXPECT_EQ(List()->count(), 0);
    EXPECT_EQ(NameBox()->text().toStdString(), "");
    // Applying the emptied place 0 turns the working palette black.
    Click("fbnApplySet");
    // A value-initialised set is 256 zeros, and zero is black.
    EXPECT_EQ(Ws->Palette, SetColors {});
    ExpectBrowserFollowsPalette();
}

TEST_F(ColorSetTest, TheColorDialogEditsOneColorOfTheSelectedSet)
{
    StartWithRom();
    ShowWithSets({ 4, 5 });
    ClickRow(1);
    const auto palette = Ws->Palette;
    // The window is moved away from where it opened, so the dialog's position can be checked
    // relative to a known and unusual place.
    Tool()->move(200, 100);
    // The square of entry 17: the second column of the second row.
    QTest::mouseClick(Display(), Qt::LeftButton, Qt::NoModifier, QPoint(12, 13));
    ColorDialog* dialog = Form->Context().ColorDialog;
    ASSERT_TRUE(dialog->isVisible());
    // The offset is counted from the window's frame, title bar included, and not from its
    // contents.
    EXPECT_EQ(dialog->pos(), Tool()->frameGeometry().topLeft() + QPoint(5, 20));
    // Entry 17 of seed 5 is red 17 * 5 + 5 = 90, green 5 * 40 + 17 = 217 and blue 255 - 17 = 238.
    const Color old = SeededColors(5)[17];
    QScrollBar* red = In<QScrollBar>("ColorDialog", "vsbColor0");
    EXPECT_EQ(red->value(), RedOf(old));
    EXPECT_EQ(In<QScrollBar>("ColorDialog", "vsbColor2")->value(), BlueOf(old));

    // Flipping the top bit gives a value that differs from the old one and stays within 0 to 255,
    // here 90 to 218.
    red->setValue(RedOf(old) ^ 0x80);
    QTest::mouseClick(In<QLabel>("ColorDialog", "lblColorPreview"), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    SetColors edited = SeededColors(5);
    edited[17] = MakeColor(RedOf(old) ^ 0x80, GreenOf(old), BlueOf(old));
    // The whole set is compared, so a change to a neighbouring entry would be noticed as well as a
    // missing one.
    EXPECT_EQ(Tool()->Sets().ColorSetList[1].Colors, edited);
    EXPECT_EQ(Tool()->Sets().ColorSetList[0].Colors, SeededColors(4));
    ExpectDisplayShows(edited);
    EXPECT_EQ(Ws->Palette, palette);
    ExpectBrowserFollowsPalette();

    // The palette panel's dialog still edits the working palette.
    QTest::mouseClick(Grid(), Qt::RightButton, Qt::NoModifier, SquareCentre(2));
    // The same dialog serves both windows, and whichever opened it last receives the colour. A
    // stale target would send this green to the set and not to palette entry 2.
    In<QScrollBar>("ColorDialog", "vsbColor1")->setValue(7);
    QTest::mouseClick(In<QLabel>("ColorDialog", "lblColorPreview"), Qt::LeftButton);
    EXPECT_EQ(GreenOf(Ws->Palette[2]), 7);
    EXPECT_EQ(Tool()->Sets().ColorSetList[1].Colors, edited);
}

TEST_F(ColorSetTest, WritingASetToTheRomChangesExactlyItsWordsAndTheBrowserShowsThem)
{
    StartWithRom();
    ShowWithSets({ 6 });
    SetColors colors = SeededColors(6);
    // The first three colours each fill a single component, so a swapped or shifted bit field
    // shows at once. The fourth has a different value in each field.
    colors[0] = MakeColor(255, 0, 0);
    colors[1] = MakeColor(0, 255, 0);
    colors[2] = MakeColor(0, 0, 255);
    colors[3] = MakeColor(8, 16, 24);
    // The set is changed through the tool, the first argument being the place of the set and the
    // second the entry.
    for (int i = 0; i < 4; ++i)
        Tool()->SetColor(0, i, colors[static_cast<size_t>(i)]);
    const std::string rom = Ws->RomFileName;
    // The file's bytes and the shown pixels are copied before the write, as the write changes
    // both.
    const std::vector<uint8_t> before = ReadFile(rom);
    const auto shownBefore = Ws->PixelBuffer;

    Control<QComboBox>("cboPaletteType")->setCurrentIndex(1); // 15 bpc BGR (SNES)
    Control<QComboBox>("cboColorCount")->setCurrentIndex(2); // 4 colours
    // The address is typed as hexadecimal with the &H prefix: 0x11E = 286. After the write the box
    // shows the decimal form.
    AddressBox()->setEditText("&H11E");
    Ask.Answer(kAnswerYes); // the save warning
    Click("fbnPalOut");
    // One question in all: choosing a type, a count and an address asks nothing.
    ASSERT_EQ(Ask.Messages.size(), 1u);
    EXPECT_EQ(Ask.Messages[0].Title, "Save?");
    EXPECT_EQ(AddressBox()->currentText().toStdString(), "286");

    // Blue in bits 10-14, green 5-9, red 0-4; bit 15 of each old word stays.
    const std::vector<uint8_t> after = ReadFile(rom);
    ASSERT_EQ(after.size(), before.size());
    // Each component is divided by 8 to fit 5 bits. The last colour (8, 16, 24) gives 1, 2 and 3,
    // so 3 << 10 | 2 << 5 | 1 = 0x0C41.
    const uint16_t stored[] = { 0x001F, 0x03E0, 0x7C00, 0x0C41 };
    std::vector<uint8_t> expected = before;
    for (size_t k = 0; k < 4; ++k) {
        // Words are stored low byte first. Colour k is at 286 + 2 * k, so four colours take bytes
        // 286 to 293.
        const uint16_t old = static_cast<uint16_t>(before[286 + 2 * k] | before[287 + 2 * k] << 8);
        const uint16_t word = static_cast<uint16_t>(stored[k] | (old & 0x8000));
        expected[286 + 2 * k] = static_cast<uint8_t>(word & 0xFF);
        expected[287 + 2 * k] = static_cast<uint8_t>(word >> 8);
    }
    // The comparison covers the whole file, so a byte written outside those eight would fail it.
    EXPECT_EQ(after, expected);
    EXPECT_NE(after, before);
    // Byte 287 is the high byte of the first word. If no old word had bit 15 set, keeping the bit
    // could not be told from clearing it.
    EXPECT_TRUE(before[287] & 0x80) << "the fixture should hold a word with bit 15 set";

    // The browser was reloaded from the file: reloading again changes nothing.
    const auto shown = Ws->PixelBuffer;
    EXPECT_NE(shown, shownBefore);
    // If the browser still held pixels from before the write, this reload would change the buffer
    // and the next comparison would fail.
    Form->Context().Browser->ReloadBrowser();
    EXPECT_EQ(Ws->PixelBuffer, shown);
    ExpectBrowserFollowsPalette();

    // Read back, the colours lose the three low bits of each component.
    Click("fbnPalIn");
    ASSERT_EQ(Tool()->Sets().SetCount, 2);
    EXPECT_EQ(ListShown().back(), "15 bpc BGR (SNES) at 286");
    const SetColors& read = Tool()->Sets().ColorSetList[1].Colors;
    // 255 / 8 = 31 and 31 * 8 = 248, while 8, 16 and 24 are multiples of 8 and come back
    // unchanged.
    EXPECT_EQ(read[0], MakeColor(248, 0, 0));
    EXPECT_EQ(read[1], MakeColor(0, 248, 0));
    EXPECT_EQ(read[2], MakeColor(0, 0, 248));
    EXPECT_EQ(read[3], MakeColor(8, 16, 24));
    // Four colours were read, and the entries after them are black.
    EXPECT_EQ(read[4], kBlack);
}

TEST_F(ColorSetTest, AnNesPaletteReadAndWrittenBackLeavesTheFileAsItWas)
{
    StartWithRom();
    Click(Find<QWidget>("picToolbar")->findChild<FlatButton*>("fbnColorSet"));
    const std::vector<uint8_t> before = ReadFile(Ws->RomFileName);
    // The first 256 bytes of the fixture are every byte value once: all ten
    // blacks, and every entry with bits 6 and 7 in each combination.
    std::vector<bool> seen(256);
    for (size_t i = 0; i < 256; ++i)
        seen[before[i]] = true;
    // This is a condition on the fixture and not on the tool: without all 256 values the round
    // trip would cover only some of the stored bytes.
    ASSERT_EQ(std::count(seen.begin(), seen.end(), true), 256);

    Control<QComboBox>("cboPaletteType")->setCurrentIndex(2); // 6 bpc NES
    Control<QComboBox>("cboColorCount")->setCurrentIndex(5); // 256 colours
    AddressBox()->setEditText("0");
    Click("fbnPalIn");
    ASSERT_EQ(ListShown(), (std::vector<std::string> { "6 bpc NES at 0" }));
    // The set just read is selected explicitly, because the write takes the selected set.
    ClickRow(0);
    Ask.Answer(kAnswerYes); // the save warning
    Click("fbnPalOut");
    ASSERT_EQ(Ask.Messages.size(), 1u);
    EXPECT_EQ(Ask.Messages[0].Title, "Save?");
    // A set holds colours and not the bytes they came from, and several bytes stand for the same
    // black. The file can therefore come back unchanged only if the write takes the old bytes into
    // account.
    EXPECT_EQ(ReadFile(Ws->RomFileName), before);
}

TEST_F(ColorSetTest, ARefusedRomWriteChangesNothing)
{
    StartWithRom();
    ShowWithSets({ 7 });
    const std::vector<uint8_t> before = ReadFile(Ws->RomFileName);
    const auto shown = Ws->PixelBuffer;
    // The text is not a plain number on purpose: whether it is still there afterwards shows if the
    // write got as far as reading it.
    AddressBox()->setEditText("12 bytes in");
    Ask.Answer(kAnswerNo);
    Click("fbnPalOut");
    ASSERT_EQ(Ask.Messages.size(), 1u);
    EXPECT_EQ(Ask.Messages[0].Title, "Save?");
    // The file is read again from disk, so a write made before the question was answered would
    // show.
    EXPECT_EQ(ReadFile(Ws->RomFileName), before);
    EXPECT_EQ(Ws->PixelBuffer, shown);
    // The address is read only when the write goes ahead.
    EXPECT_EQ(AddressBox()->currentText().toStdString(), "12 bytes in");

    // Reading normalises it.
    Click("fbnPalIn");
    // The number at the start of the text is taken and the rest dropped.
    EXPECT_EQ(AddressBox()->currentText().toStdString(), "12");
    EXPECT_EQ(ListShown().back(), "15 bpc RGB at 12");
}

TEST_F(ColorSetTest, ImagesAreImportedThroughTheLoadDialog)
{
    StartWithRom();
    ShowWithSets({ 8 });
    // The file ends after its two colours and has no image data, so the import must manage with
    // the palette alone. The second triple, 40, 50, 60, becomes entry 1.
    std::vector<uint8_t> gif = { 'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0 };
    gif.insert(gif.end(), { 10, 20, 30, 40, 50, 60 });
    Ask.ChooseFile(MakeFile("sky.gif", gif), kLoadGif);
    Click("fbnColorSetLoad");
    // An imported image is added after the sets already there and takes its file name as its name.
    // No question about replacing the list is asked.
    EXPECT_EQ(ListShown(), (std::vector<std::string> { "Set 8", "sky.gif" }));
    EXPECT_EQ(Tool()->Sets().ColorSetList[1].Colors[1], MakeColor(40, 50, 60));
    EXPECT_TRUE(Ask.Messages.empty());

    Ask.Answer(kAnswerOk);
    // The file breaks off after half of the eight signature bytes.
    Ask.ChooseFile(MakeFile("broken.png", { 137, 80, 78, 71 }), kLoadPng);
    Click("fbnColorSetLoad");
    ASSERT_EQ(Ask.Messages.size(), 1u);
    EXPECT_EQ(Ask.Messages[0].Prompt, "This is no valid Png file.");
    EXPECT_EQ(Ask.Messages[0].Flags, kMbStop);
    EXPECT_EQ(Ask.Messages[0].Title, "Error reading Png file");
    // The refused file must not leave an empty or half-filled set behind.
    EXPECT_EQ(List()->count(), 2);
}

TEST_F(ColorSetTest, APngChosenUnderTheFirstFilterIsReadAsAPng)
{
    StartWithRom();
    ShowWithSets({ 12 });
    // A palette image of two colours: signature, IHDR, PLTE, IDAT, IEND.
    std::vector<uint8_t> png = { 137, 80, 78, 71, 13, 10, 26, 10 };
    // A chunk is its data length, high byte first, then four letters of type, the data and a
    // four-byte checksum. A length of 13 is written as 0, 0, 0, 13. The checksum is left zero, and
    // the load below accepts the file all the same.
    const auto chunk = [&png](const char* type, std::vector<uint8_t> data) {
        const uint32_t length = static_cast<uint32_t>(data.size());
        for (int shift = 24; shift >= 0; shift -= 8)
            png.push_back(static_cast<uint8_t>(length >> shift));
        png.insert(png.end(), type, type + 4);
        png.insert(png.end(), data.begin(), data.end());
        png.insert(png.end(), 4, 0);
    };
    chunk("IHDR", { 0, 0, 0, 1, 0, 0, 0, 1, 1, 3, 0, 0, 0 });
    chunk("PLTE", { 10, 20, 30, 200, 100, 50 });
    // Two bytes are not a complete pixel stream, so the import can use only the palette.
    chunk("IDAT", { 0x78, 0x9C });
    chunk("IEND", {});
    // The filter passed is the one for the tool's own format, although the file is a PNG.
    Ask.ChooseFile(MakeFile("sea.png", png), kLoadOwnFormat);
    Click("fbnColorSetLoad");
    EXPECT_TRUE(Ask.Messages.empty()); // not even whether to replace the list
    EXPECT_EQ(ListShown(), (std::vector<std::string> { "Set 12", "sea.png" }));
    EXPECT_EQ(Tool()->Sets().ColorSetList[1].Colors[1], MakeColor(200, 100, 50));

    // A file of no kind is refused as before, after the question.
    Ask.Answer(kAnswerYes);
    // Answers are used in the order they are queued: Yes goes to the question about replacing the
    // sets, OK to the error after it.
    Ask.Answer(kAnswerOk);
    Ask.ChooseFile(MakeFile("notes.txt", { 'n', 'o', 't', 'e', 's' }), kLoadOwnFormat);
    Click("fbnColorSetLoad");
    ASSERT_EQ(Ask.Messages.size(), 2u);
    EXPECT_EQ(Ask.Messages[0].Title, "Replace color sets?");
    EXPECT_EQ(Ask.Messages[1].Prompt, "This is not a valid Mosak2002 palette file");
    EXPECT_EQ(Ask.Messages[1].Flags, kMbExclamation);
    EXPECT_EQ(Ask.Messages[1].Title, "Error on opening file");
    // Even after the Yes the old sets remain, so the list must not be emptied before the new file
    // has proved readable.
    EXPECT_EQ(ListShown(), (std::vector<std::string> { "Set 12", "sea.png" }));
}

TEST_F(ColorSetTest, ADamagedCompressedSavestateIsRefusedAndAddsNothing)
{
    StartWithRom();
    ShowWithSets({ 11 });
    std::vector<uint8_t> cut;
    {
        // An empty file is made first to get a path in the test's folder, and gzopen then writes
        // over it.
        const std::string whole = MakeFile("whole.sgm", {});
        gzFile gz = gzopen(whole.c_str(), "wb");
        ASSERT_NE(gz, nullptr);
        // The size and fill of this state matter little, as only a shortened form of it is loaded.
        const std::vector<uint8_t> state(33239 + 1024, 0x5A);
        ASSERT_EQ(gzwrite(gz, state.data(), static_cast<unsigned>(state.size())),
            static_cast<int>(state.size()));
        // gzclose writes out what is still buffered and ends the stream, so the file may be read
        // only after it.
        ASSERT_EQ(gzclose(gz), Z_OK);
        cut = ReadFile(whole);
        // Half the stream starts as valid compressed data and then stops, so the damage shows only
        // while unpacking.
        cut.resize(cut.size() / 2);
    }
    std::vector<uint8_t> noise(400000);
    // The bytes look random but come from fixed arithmetic, so the case is the same on each run.
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<uint8_t>((i * 2654435761u) >> 13);
    const struct {
        const char* File;
        std::vector<uint8_t> Contents;
        int Filter;
    } cases[] = {
        { "empty.sgm", {}, kLoadVisualBoyAdvance },
        { "random.cot", noise, kLoadBoycott },
        { "cut.sgm", cut, kLoadVisualBoyAdvance },
    };
    for (const auto& c : cases) {
        // Messages from the case before are dropped, so that each case must produce exactly one of
        // its own.
        Ask.Messages.clear();
        Ask.Answer(kAnswerOk);
        Ask.ChooseFile(MakeFile(c.File, c.Contents), c.Filter);
        Click("fbnColorSetLoad");
        ASSERT_EQ(Ask.Messages.size(), 1u) << c.File;
        EXPECT_EQ(Ask.Messages[0].Prompt, "The savestate could not be read.") << c.File;
        EXPECT_EQ(Ask.Messages[0].Flags, kMbStop) << c.File;
        EXPECT_EQ(Ask.Messages[0].Title, "Loading process aborted") << c.File;
        // One set stays from the start to the last case, so a set added by an earlier case would
        // be seen in the later ones too.
        EXPECT_EQ(ListShown(), (std::vector<std::string> { "Set 11" })) << c.File;
        EXPECT_EQ(Tool()->Sets().SetCount, 1) << c.File;
    }
}

TEST_F(ColorSetTest, TheListIsSavedThroughTheSaveDialog)
{
    StartWithRom();
    ShowWithSets({ 9, 10 });
    // The target already holds other bytes, so the save has to replace the contents and not append
    // to them.
    const std::string path = MakeFile("saved.palette", { 'o', 'l', 'd' });
    Ask.ChooseFile(path, 1);
    Click("fbnColorSetSave");
    EXPECT_EQ(Ask.FileRequests.back().Filter, ColorSetSaveFilter());
    EXPECT_TRUE(Ask.Messages.empty());
    const std::vector<ColorSetRecord> sets
        = { { SeededColors(9), "Set 9" }, { SeededColors(10), "Set 10" } };
    // The expected bytes come from the same function that builds the file for ShowWithSets, so
    // what is saved here has the form that the load dialog accepts.
    EXPECT_EQ(ReadFile(path), ColorSetTextBytes(sets));
}

TEST_F(ColorSetTest, ASearchFillsTheAddressListAndAReadTakesTheChosenPlace)
{
    StartWithRom();
    ShowWithSets({ 7 });
    // The set's first 16 colours stored in "15 bpc BGR (SNES)" at two places,
    // bit 15 of the words there kept, as a palette write leaves them.
    const SetColors& colors = Tool()->Sets().ColorSetList[0].Colors;
    for (const int32_t at : { 300, 5001 }) {
        // Sixteen colours of two bytes each take 32 bytes. They are read first because the encoder
        // needs the old words to keep their bit 15.
        std::vector<uint8_t> old(32);
        ASSERT_EQ(ReadAt(Ws->RomHandle, at, old.data(), 32), 32);
        // The bytes are written through the handle of the open file. The second place, 5001, is
        // odd, so the search must not skip odd addresses.
        ASSERT_TRUE(WriteRomBytes(Ws->RomHandle, at,
            StoredPaletteBytes(Ws->NesPalette, 1, std::span(colors).first(16), old)));
    }
    // The type has to match the one used for encoding above, or the search would look for other
    // bytes. The colour count stays at its initial 16.
    Control<QComboBox>("cboPaletteType")->setCurrentIndex(1);
    // This address is not one of the hits, so seeing 300 afterwards proves that the search put its
    // first hit into the box.
    AddressBox()->setEditText("12");
    Click("fbnPalSearch");
    EXPECT_TRUE(Ask.Messages.empty());
    ASSERT_EQ(AddressBox()->count(), 2);
    EXPECT_EQ(AddressBox()->itemText(0).toStdString(), "300");
    EXPECT_EQ(AddressBox()->itemText(1).toStdString(), "5001");
    EXPECT_EQ(AddressBox()->currentText().toStdString(), "300");

    // The second place chosen from the list, then read.
    QTest::keyClick(AddressBox(), Qt::Key_Down);
    EXPECT_EQ(AddressBox()->currentText().toStdString(), "5001");
    Click("fbnPalIn");
    // The read adds a second set and leaves the one that was searched for in place.
    ASSERT_EQ(Tool()->Sets().SetCount, 2);
    EXPECT_EQ(ListShown().back(), "15 bpc BGR (SNES) at 5001");
    const SetColors& read = Tool()->Sets().ColorSetList[1].Colors;
    for (size_t i = 0; i < 16; ++i)
        EXPECT_EQ(read[i], colors[i] & 0xF8F8F8) << i; // the low three bits of each go

    // One colour is no palette to look for: the list stays.
    Control<QComboBox>("cboColorCount")->setCurrentIndex(0);
    Ask.Answer(kAnswerOk);
    Click("fbnPalSearch");
    ASSERT_EQ(Ask.Messages.size(), 1u);
    EXPECT_EQ(Ask.Messages[0].Prompt, kPaletteTooShort);
    // A search refused for too few colours does not touch the earlier hits, in contrast to the
    // next one, which runs and finds nothing.
    EXPECT_EQ(AddressBox()->count(), 2);

    // Colours that are nowhere: the list empties, the typed address stays.
    Control<QComboBox>("cboColorCount")->setCurrentIndex(4);
    // With the other type the same colours are stored as different bytes, which is why the places
    // planted above no longer match.
    Control<QComboBox>("cboPaletteType")->setCurrentIndex(0);
    AddressBox()->setEditText("77");
    Ask.Answer(kAnswerOk);
    Click("fbnPalSearch");
    ASSERT_EQ(Ask.Messages.size(), 2u);
    EXPECT_EQ(Ask.Messages[1].Prompt, "The palette is nowhere in the file.");
    // The hits of the earlier search are gone, so an address from another palette cannot be picked
    // by mistake.
    EXPECT_EQ(AddressBox()->count(), 0);
    EXPECT_EQ(AddressBox()->currentText().toStdString(), "77");
}

} // namespace
} // namespace mosak
