/*
 * Exercises the tool window that stores the editor's slot addresses as named patterns and applies
 * them again. A pattern is added from the workspace's slots, listed, saved to and loaded from a
 * file, and finally applied, which writes its addresses back to the slots and, depending on the
 * reload choice, reads the tiles as well. The same window fills slots from a start address by a
 * chosen rule. Questions and file dialogs are answered through Ask, so an answer or a path has to
 * be set before the click that needs it.
 */
#include "tests/app/editor/PatternWindowFixture.h"

#include "lib/editor/EditorSlots.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>

namespace mosak {
namespace {

using testing::PatternWindowFixture;
using PatternTest = PatternWindowFixture;

constexpr const char* kApplyQuestion = "Do you really want to apply the editor address pattern?";

TEST_F(PatternTest, ToolbarButtonShowsTheToolWindowWithItsControls)
{
    Start();
    FlatButton* open = Find<FlatButton>("fbnEditPattern");
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->geometry(), QRect(136, 8, 36, 36));
    EXPECT_EQ(open->toolTip().toStdString(), "Editor Address Pattern tool");
    EXPECT_FALSE(Window()->isVisible());
    OpenWindow();
    EXPECT_TRUE(Window()->isWindow());
    EXPECT_EQ(Window()->windowTitle().toStdString(), "Editor Address Pattern");
    // Equal limits mean that the user cannot resize the window.
    EXPECT_EQ(Window()->minimumSize(), Window()->maximumSize());

    // Toggle tells whether the button can stay down, Down whether it starts that way. Of the two
    // toggles, only the reload choice is down at first.
    struct Case {
        const char* Name;
        const char* Tip;
        bool Toggle;
        bool Down;
    };
    const Case buttons[] = {
        { "fbnLoadPat", "Apply the selected address pattern to the editor", false, false },
        { "fbnAddPat", "Add an Editor Address Pattern", false, false },
        { "fbnDelPat", "Delete the selected Editor Address Pattern", false, false },
        { "fbnLoad", "Load a set of Editor Address Patterns", false, false },
        { "fbnSave", "Save the set of Editor Address Patterns", false, false },
        { "fbnRedraw", "", true, true },
        { "fbnBmp", "", true, false },
        { "fbnClose", "Close Editor Address Patterns Tool", false, false },
    };
    for (const Case& c : buttons) {
        FlatButton* button = Control<FlatButton>(c.Name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->toolTip().toStdString(), c.Tip) << c.Name;
        EXPECT_EQ(button->isCheckable(), c.Toggle) << c.Name;
        EXPECT_EQ(button->isChecked(), c.Down) << c.Name;
        EXPECT_TRUE(Window()->rect().contains(button->geometry())) << c.Name;
    }
    const std::pair<const char*, const char*> captions[] = {
        { "lblRedraw", "Reload the editor's tiles after applying the address pattern." },
        { "lblBmp", "Only apply new addresses but do not reload (for Bmp Import)." },
    };
    for (const auto& [name, caption] : captions) {
        QLabel* label = Control<QLabel>(name);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text().toStdString(), caption);
        // The whole caption fits its label in the window's font.
        EXPECT_GE(label->height(), label->heightForWidth(label->width())) << name;
        EXPECT_TRUE(Window()->rect().contains(label->geometry())) << name;
    }
    EXPECT_EQ(List()->count(), 0);
    EXPECT_TRUE(Description()->text().isEmpty());

    Click("fbnClose");
    EXPECT_FALSE(Window()->isVisible());
}

TEST_F(PatternTest, ExactlyOneOfTheReloadChoicesIsDown)
{
    Start();
    OpenWindow();
    // RedrawDown is the state expected after the click; the other choice must show the opposite.
    struct Step {
        const char* Clicked;
        bool RedrawDown;
    };
    // A click on the choice already made leaves it made; captions choose too.
    const Step steps[] = {
        { "fbnBmp", false },
        { "fbnBmp", false },
        { "lblRedraw", true },
        { "fbnRedraw", true },
        { "lblBmp", false },
        { "fbnRedraw", true },
    };
    for (const Step& step : steps) {
        Click(step.Clicked);
        EXPECT_EQ(Control<FlatButton>("fbnRedraw")->isChecked(), step.RedrawDown) << step.Clicked;
        EXPECT_EQ(Control<FlatButton>("fbnBmp")->isChecked(), !step.RedrawDown) << step.Clicked;
        // The tool's own state must follow the buttons, since a click on a caption has to change
        // both.
        EXPECT_EQ(Window()->Tool().RedrawDown(), step.RedrawDown) << step.Clicked;
    }
}

TEST_F(PatternTest, AddSelectRenameAndDeleteWorkOnTheList)
{
    Start();
    OpenWindow();
    // The addresses go straight into the workspace, with no file open: adding a pattern only reads
    // the slots' addresses. Slots 0 and 255 check both ends of the range, 7 and 8 the two kinds of
    // slot without an address.
    Ws->EditorSlots[0].Address = 4096;
    Ws->EditorSlots[7].Address = SlotUnbound;
    Ws->EditorSlots[8].Address = SlotNonCopied;
    Ws->EditorSlots[255].Address = 70000;

    TypeDescription("Title");
    Click("fbnAddPat");
    // Changing the slot between the two adds shows that a pattern holds a copy: the first one
    // still has 4096 below.
    Ws->EditorSlots[0].Address = 8192;
    TypeDescription("");
    Click("fbnAddPat");
    EXPECT_EQ(Items(), (QStringList { "Title", "No description" }));
    // Adding selects nothing, so the row has to be clicked before it can be renamed or deleted.
    EXPECT_EQ(SelectedRow(), -1);
    const AddressPattern& first = Window()->Tool().Patterns[0];
    EXPECT_EQ(first.Addresses[0], 4096);
    EXPECT_EQ(first.Addresses[7], SlotNonCopied); // no address of any kind is -2
    EXPECT_EQ(first.Addresses[8], SlotNonCopied);
    EXPECT_EQ(first.Addresses[255], 70000);

    // Selecting copies the description into the box, by mouse or by key.
    ClickRow(0);
    EXPECT_EQ(SelectedRow(), 0);
    EXPECT_EQ(Description()->text(), "Title");
    List()->setFocus();
    QTest::keyClick(List(), Qt::Key_Down);
    EXPECT_EQ(SelectedRow(), 1);
    EXPECT_EQ(Description()->text(), "No description");

    TypeDescription("Intro");
    // The double click on the box is what renames the selected row; it also clears the selection,
    // so the next rename has no target.
    DoubleClickDescription();
    EXPECT_EQ(Items(), (QStringList { "Title", "Intro" }));
    EXPECT_EQ(SelectedRow(), -1);
    // With nothing selected a rename renames nothing; an empty one stays empty.
    TypeDescription("Lost");
    DoubleClickDescription();
    EXPECT_EQ(Items(), (QStringList { "Title", "Intro" }));
    ClickRow(0);
    // A rename takes the empty text as it is, whereas adding with an empty box puts in "No
    // description".
    TypeDescription("");
    DoubleClickDescription();
    EXPECT_EQ(Items(), (QStringList { "", "Intro" }));

    ClickRow(0);
    Click("fbnDelPat");
    EXPECT_EQ(Items(), (QStringList { "Intro" }));
    // The addresses must move together with the names, or the remaining row would stand for the
    // deleted pattern's slots.
    EXPECT_EQ(Window()->Tool().Patterns[0].Addresses[0], 8192); // "Intro" moved up
    Click("fbnDelPat"); // nothing selected
    EXPECT_EQ(Items(), (QStringList { "Intro" }));
    EXPECT_TRUE(Ask.Messages.empty());
}

TEST_F(PatternTest, AddingStopsAtSixtyThreePatterns)
{
    Start();
    OpenWindow();
    TypeDescription("Level");
    // Two clicks more than fit: the last two must change neither the list nor the tool's count.
    for (int i = 0; i < 65; ++i)
        Click("fbnAddPat");
    EXPECT_EQ(List()->count(), 63);
    EXPECT_EQ(Window()->Tool().PatternCount, 63);
}

TEST_F(PatternTest, SavedListLoadsBackAndForeignFilesAreRefused)
{
    Start();
    OpenWindow();
    Ws->EditorSlots[3].Address = 70000;
    TypeDescription("Title");
    Click("fbnAddPat");
    // The two patterns differ in the same slot, so a load that mixed them up would show.
    Ws->EditorSlots[3].Address = 64;
    TypeDescription("Map");
    Click("fbnAddPat");
    const std::string path = MakeFile("set.eap", {});
    Ask.ChooseFile(path);
    Click("fbnSave");
    ASSERT_EQ(Ask.FileRequests.size(), 1u);
    EXPECT_EQ(
        Ask.FileRequests[0].Filter, "Mosak editor patterns file (*.eap)|*.eap|All files (*.*)|*.*");
    EXPECT_TRUE(Ask.FileRequests[0].FileName.empty());
    const std::vector<uint8_t> saved = ReadFile(path);
    // "MOA", then each description, a zero and 1,024 address bytes.
    ASSERT_EQ(saved.size(), 3u + (5 + 1 + 1024) + (3 + 1 + 1024));
    // The length is given because the text contains a zero, at which a string built from the
    // literal alone would end.
    EXPECT_EQ(std::string(saved.begin(), saved.begin() + 9), std::string("MOATitle\0", 9));
    // Three header bytes, "Title" with its zero, then three addresses of four bytes: slot 3 starts
    // at byte 21.
    const size_t slot3 = 3 + 6 + 3 * 4;
    // The address is stored low byte first: 70000 = 112 + 17 * 256 + 1 * 65536. Slot 4 has no
    // address and is written as four bytes of 255, which is -1 and not the -2 held in memory; the
    // load below must turn it back into SlotNonCopied.
    EXPECT_EQ(std::vector<uint8_t>(saved.begin() + slot3, saved.begin() + slot3 + 8),
        (std::vector<uint8_t> { 112, 17, 1, 0, 255, 255, 255, 255 }));

    ClickRow(0);
    Click("fbnDelPat");
    // A deletion leaves no row selected, so the row that moved up needs its own click.
    ClickRow(0);
    Click("fbnDelPat");
    ASSERT_EQ(List()->count(), 0);
    Ask.ChooseFile(path);
    Click("fbnLoad");
    EXPECT_EQ(Items(), (QStringList { "Title", "Map" }));
    EXPECT_EQ(Window()->Tool().Patterns[0].Addresses[3], 70000);
    EXPECT_EQ(Window()->Tool().Patterns[1].Addresses[3], 64);
    EXPECT_EQ(Window()->Tool().Patterns[1].Addresses[4], SlotNonCopied);

    // A missing file changes nothing; a foreign one empties the list.
    Ask.ChooseFile(path + ".gone");
    Ask.Answer(kAnswerOk);
    Click("fbnLoad");
    EXPECT_EQ(Ask.Messages.back().Prompt, "Could not find the selected file.");
    EXPECT_EQ(Ask.Messages.back().Title, "Loading process aborted");
    EXPECT_EQ(Ask.Messages.back().Flags, kMbExclamation);
    EXPECT_EQ(Items(), (QStringList { "Title", "Map" }));
    // Only the third byte is wrong, so the whole header has to be compared, not just its start.
    Ask.ChooseFile(MakeFile("other.eap", { 'M', 'O', 'B', 0 }));
    Ask.Answer(kAnswerOk);
    Click("fbnLoad");
    EXPECT_EQ(Ask.Messages.back().Prompt, "Wrong header bytes");
    EXPECT_EQ(Ask.Messages.back().Title, "Not an editor address pattern file");
    EXPECT_EQ(Ask.Messages.back().Flags, kMbStop);
    EXPECT_EQ(List()->count(), 0);

    // Cancelled dialogs do nothing.
    Ask.CancelFile();
    Click("fbnLoad");
    Ask.CancelFile();
    Click("fbnSave");
}

class PatternApplyTest : public PatternWindowFixture {
protected:
    // One pattern binding slots 2 and 40 to the tiles at 640 and 4096, every
    // other slot to none; then every slot painted over with 9 at address 64.
    void StartWithPattern()
    {
        StartWithRom();
        OpenWindow();
        Ws->EditorSlots[2].Address = 640;
        Ws->EditorSlots[40].Address = 4096;
        TypeDescription("Scene");
        Click("fbnAddPat");
        // Every slot gets an address and pixels that the pattern does not hold, so whatever
        // applying it changes, or leaves alone, can be seen.
        for (EditorSlot& slot : Ws->EditorSlots) {
            slot.Address = 64;
            slot.Pixels.fill(9);
        }
        // Writing the pixels directly does not touch the slots' surfaces; they are rendered here,
        // before the editor is redrawn from them.
        for (int slot = 0; slot < kSlotCount; ++slot)
            RenderSlot(*Ws, slot);
        Form->Context().Editor->RedrawEditor();
    }
};

TEST_F(PatternApplyTest, ApplyingWithReloadReadsTheTilesAndRedrawsTheEditor)
{
    StartWithPattern();
    ClickRow(0);
    Ask.Answer(kAnswerYes);
    Click("fbnLoadPat");
    ASSERT_EQ(Ask.Messages.size(), 1u);
    EXPECT_EQ(Ask.Messages[0].Prompt, kApplyQuestion);
    EXPECT_EQ(Ask.Messages[0].Title, "Applying editor address pattern");
    EXPECT_EQ(Ask.Messages[0].Flags, kMbQuestion | kMbYesNo);
    EXPECT_EQ(Ws->EditorSlots[2].Address, 640);
    EXPECT_EQ(Ws->EditorSlots[40].Address, 4096);
    // In this mode a byte of the file is a pixel, so the decoded tile can be compared with the
    // file's bytes directly.
    EXPECT_EQ(Ws->EditorSlots[2].Pixels, RomTile(Original, 640));
    EXPECT_EQ(Ws->EditorSlots[40].Pixels, RomTile(Original, 4096));
    // Slots without an address in the pattern are cleared as well: they lose the old address 64
    // and their pixels become 0.
    EXPECT_EQ(Ws->EditorSlots[3].Address, SlotNonCopied);
    EXPECT_EQ(Ws->EditorSlots[3].Pixels, (std::array<uint8_t, 64> {}));
    ExpectEditorShowsSlots();
    EXPECT_EQ(Form->Context().Editor->Canvas().Window.GetPixel(
                  2 * SlotSide(*Ws) + 1, 1), // pixel 0 of slot 2, inside the grid
        Ws->Palette[Original[640]]);
    // Applying only reads from the file.
    EXPECT_EQ(ReadFile(Rom), Original);
}

TEST_F(PatternApplyTest, DoubleClickAppliesAndTheBmpChoiceKeepsThePixels)
{
    StartWithPattern();
    // A click on the caption makes the choice, just as one on its button would.
    Click("lblBmp");
    Ask.Answer(kAnswerYes);
    DoubleClickRow(0);
    ASSERT_EQ(Ask.Messages.size(), 1u);
    EXPECT_EQ(Ws->EditorSlots[2].Address, 640);
    EXPECT_EQ(Ws->EditorSlots[3].Address, SlotNonCopied);
    // All slots must keep their pixels, including those whose address the pattern took away.
    for (const EditorSlot& slot : Ws->EditorSlots)
        ASSERT_EQ(slot.Pixels[0], 9);
}

TEST_F(PatternApplyTest, ApplyNeedsASelectionAFileAndAYes)
{
    StartWithPattern();
    // No answer is set for this click, and the count after the next one shows that only the second
    // click asked.
    Click("fbnLoadPat"); // nothing selected: no question
    ClickRow(0);
    Ask.Answer(kAnswerNo);
    Click("fbnLoadPat");
    EXPECT_EQ(Ask.Messages.size(), 1u);
    EXPECT_EQ(Ws->EditorSlots[2].Address, 64);
    EXPECT_EQ(Ws->EditorSlots[2].Pixels[0], 9);

    // Closing the file asks two questions, so two answers are queued, used in this order.
    Ask.Answer(kAnswerYes);
    Ask.Answer(kAnswerNo); // slot 2 differs from the file: not saved
    Form->CloseRom();
    ASSERT_FALSE(Ws->RomOpen);
    // The row is selected again so that the closed file is the only reason left for not applying.
    ClickRow(0);
    Click("fbnLoadPat");
    EXPECT_EQ(Ask.Messages.size(), 3u); // only the closing questions
    EXPECT_EQ(Ws->EditorSlots[2].Address, 64);
}

} // namespace
} // namespace mosak

namespace mosak {
namespace {

using FillFromAddressWindowTest = testing::PatternWindowFixture;

// The GBA's 2-D mapping through the window: 2 x 2 objects from 4,096 in 8 bpp,
// 16 tiles of 64 bytes a matrix row; then one undo takes it all back.
TEST_F(FillFromAddressWindowTest, FillsTheSlotsByTheRuleAndOneUndoTakesItBack)
{
    StartWithRom();
    OpenWindow();
    EXPECT_EQ(Control<QLabel>("lblFill")->text().toStdString(), "Fill from address");
    auto* rule = Control<QComboBox>("cboFillRule");
    ASSERT_EQ(rule->count(), 7);
    EXPECT_EQ(rule->itemText(4).toStdString(), "GBA objects, 2-D");
    // Every rule's name fits the box beside its arrow.
    for (int i = 0; i < rule->count(); ++i)
        EXPECT_LE(rule->fontMetrics().horizontalAdvance(rule->itemText(i)), rule->width() - 28)
            << rule->itemText(i).toStdString();
    for (const char* name :
        { "txtFillAddress", "cboFillRule", "txtFillSize", "lblFillSize", "fbnFillFromAddress" })
        EXPECT_TRUE(Window()->rect().contains(Control<QWidget>(name)->geometry())) << name;

    auto* start = Control<QLineEdit>("txtFillAddress");
    start->selectAll();
    QTest::keyClicks(start, "4096");
    // Index 4 is the rule whose name was checked above.
    rule->setCurrentIndex(4);
    auto* size = Control<QLineEdit>("txtFillSize");
    size->selectAll();
    QTest::keyClicks(size, "2x2");
    // The fill asks before it replaces the slots.
    Ask.Answer(kAnswerYes);
    Click("fbnFillFromAddress");

    // Object 0: tiles 0, 1 above 16, 17; object 8 starts the second band.
    const std::pair<int, int32_t> expected[]
        = { { 0, 4096 }, { 1, 4096 + 64 }, { 16, 4096 + 16 * 64 }, { 17, 4096 + 17 * 64 },
              { 2, 4096 + 2 * 64 }, { 32, 4096 + 32 * 64 } };
    // The editor is 16 slots wide, like the matrix, so slot n ends up with tile n. Slot 16, the
    // lower left tile of object 0, gets 4096 + 16 * 64 = 5120, and slot 2, where object 1 starts,
    // gets 4224.
    for (const auto& [slot, address] : expected) {
        EXPECT_EQ(Ws->EditorSlots[slot].Address, address) << slot;
        EXPECT_EQ(Ws->EditorSlots[slot].Pixels, RomTile(Original, address)) << slot;
    }
    ExpectEditorShowsSlots();

    QAction* undo = Form->EditorMenu()->findChild<QAction*>("mnuUndo");
    ASSERT_TRUE(undo->isEnabled());
    undo->trigger();
    QApplication::processEvents();
    // The slots had no tiles before the fill, so undoing it must leave each one without an
    // address, not only those sampled above.
    for (int slot = 0; slot < kSlotCount; ++slot)
        ASSERT_EQ(Ws->EditorSlots[slot].Address, SlotNonCopied) << slot;
    // Nothing more to undo: the whole fill was recorded as one step, not one for each slot.
    EXPECT_FALSE(undo->isEnabled());
    ExpectEditorShowsSlots();
}

// Flipped slots keep their flips in the arrangement file beside the pattern
// file, and a load of the pattern file brings them back.
TEST_F(FillFromAddressWindowTest, FlipsTravelInTheArrangementFileBesideThePatternFile)
{
    StartWithRom();
    OpenWindow();
    // Two slots carry one property each, a flip in slot 3 and a palette row in slot 4, so that
    // neither can be taken for the other.
    Ws->EditorSlots[3].Address = 64;
    Ws->EditorSlots[3].Flip = kFlipY;
    Ws->EditorSlots[4].Address = 128;
    Ws->EditorSlots[4].PaletteRow = 1;
    Click("fbnAddPat");
    const std::string path = MakeFile("set.eap", {});
    Ask.ChooseFile(path);
    Click("fbnSave");
    // The four characters of ".eap" are cut off, so "set.eap" gives "set.arrangement" in the same
    // folder.
    const std::vector<uint8_t> beside = ReadFile(path.substr(0, path.size() - 4) + ".arrangement");
    const std::string text(beside.begin(), beside.end());
    // One line a slot: address, flip and palette row, with -2 for no address. Slot 3 gives "64 v
    // 0" and slot 4 "128 - 1". Searching backwards from position 0 finds the text only at the very
    // start, so this checks how the file begins and leaves the later slots open.
    EXPECT_EQ(text.rfind("-2 - 0\n-2 - 0\n-2 - 0\n64 v 0\n128 - 1\n-2 - 0\n", 0), 0u);

    Ask.ChooseFile(path);
    // Only the pattern file is chosen; the flips and palette rows must come from the file beside
    // it, since the pattern file stores just four address bytes for a slot.
    Click("fbnLoad");
    EXPECT_EQ(Window()->Tool().Patterns[0].Flips[3], kFlipY);
    EXPECT_EQ(Window()->Tool().Patterns[0].PaletteRows[4], 1);
}

} // namespace
} // namespace mosak
