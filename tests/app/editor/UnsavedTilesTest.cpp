/*
 * Drives the editor window through mouse clicks and menu actions, with scripted answers to its
 * dialogs, and checks which questions come up and what each answer does to the file on disk. Each
 * test queues its answers in Ask before the call that consumes them, in the order the dialogs
 * appear. PaintLoadedSlot makes slot 0 differ from the file, which is what brings up the save
 * question. Afterwards the tests compare the recorded messages, the bytes read back and whether a
 * file is still open.
 */
#include "tests/app/editor/EditorWindowFixture.h"

#include <QAction>
#include <QMenu>

namespace mosak {
namespace {

using testing::EditorWindowFixture;

// Compared whole with the recorded prompts, so rewording the dialog means changing this too;
// otherwise SaveQuestions counts none.
constexpr const char* kSaveQuestion = "Save all tiles before closing?";

// Closing the file, opening another over it or ending the program while
// Save all would change the file asks whether to save first.
class UnsavedTilesTest : public EditorWindowFixture {
protected:
    // Slot 0 takes the tile at 16, and one pixel of it is painted over.
    void PaintLoadedSlot()
    {
        // Tiles take 16 bytes, 8 rows of 2, so cell 1 of the first row is the tile at address 16.
        QTest::mouseDClick(BrowserArea(), Qt::LeftButton, Qt::NoModifier, BrowserCell(1, 0));
        ASSERT_EQ(Ws->EditorSlots[0].Address, 16);
        ClickPanel("fbnPaint");
        // The click below lands on row 3, column 3 of the tile, which is index 27.
        const uint8_t before = Ws->EditorSlots[0].Pixels[3 * 8 + 3];
        // Stepping on by one and wrapping at 4 gives a colour that differs from the old one and
        // still fits two bits: 3 becomes 0.
        Ws->CurrentColor = static_cast<uint8_t>((before + 1) % 4);
        QTest::mouseClick(EditorArea(), Qt::LeftButton, Qt::NoModifier, EditorPixel(0, 0));
        ASSERT_NE(Ws->EditorSlots[0].Pixels[3 * 8 + 3], before);
    }

    // The file with slot 0's tile saved into it, encoded apart from our
    // encoder: a "Gameboy" row is a low-bit byte, then a high-bit byte.
    std::vector<uint8_t> SavedFile() const
    {
        // Starting from the original bytes means a comparison also catches writes outside
        // addresses 16 to 31.
        std::vector<uint8_t> expected = Original;
        const auto& pixels = Ws->EditorSlots[0].Pixels;
        for (int row = 0; row < 8; ++row) {
            uint8_t low = 0;
            uint8_t high = 0;
            for (int column = 0; column < 8; ++column) {
                const uint8_t pixel = pixels[static_cast<size_t>(row * 8 + column)];
                // Column 0 goes to bit 7. A pixel of 2 there adds nothing to the low byte and 0x80
                // to the high one.
                low = static_cast<uint8_t>(low | ((pixel & 1) << (7 - column)));
                high = static_cast<uint8_t>(high | (((pixel >> 1) & 1) << (7 - column)));
            }
            expected[static_cast<size_t>(16 + 2 * row)] = low;
            expected[static_cast<size_t>(16 + 2 * row + 1)] = high;
        }
        return expected;
    }

    // Counts over the whole test, so the expected number grows with each attempt.
    size_t SaveQuestions() const
    {
        return static_cast<size_t>(std::count_if(Ask.Messages.begin(), Ask.Messages.end(),
            [](const auto& message) { return message.Prompt == kSaveQuestion; }));
    }
};

TEST_F(UnsavedTilesTest, ClosingAsksAndCancelKeepsTheFileOpen)
{
    StartWithRom();
    PaintLoadedSlot();
    Ask.Answer(kAnswerYes); // close?
    Ask.Answer(kAnswerCancel);
    Form->CloseRom();
    // Fatal on a mismatch, since the lines below index both messages.
    ASSERT_EQ(Ask.Messages.size(), 2u);
    EXPECT_EQ(Ask.Messages[0].Prompt, "Are you sure you want to close the opened file?");
    EXPECT_EQ(Ask.Messages[1].Prompt, kSaveQuestion);
    EXPECT_EQ(Ask.Messages[1].Title, "Close file?");
    EXPECT_EQ(
        Ask.Messages[1].Flags, kMbQuestion | kMbYesNoCancel); // question icon, Yes, No and Cancel
    EXPECT_TRUE(Ws->RomOpen);
    EXPECT_EQ(ReadFile(Rom), Original);

    // The cancel left the painted slot as it was, so the same two questions come again; No closes
    // without writing.
    Ask.Answer(kAnswerYes);
    Ask.Answer(kAnswerNo);
    Form->CloseRom();
    EXPECT_FALSE(Ws->RomOpen);
    EXPECT_EQ(ReadFile(Rom), Original);
}

TEST_F(UnsavedTilesTest, YesSavesAllTilesAsSaveAllDoesThenCloses)
{
    StartWithRom();
    PaintLoadedSlot();
    Ask.Answer(kAnswerYes); // close?
    Ask.Answer(kAnswerYes); // save first
    Ask.Answer(kAnswerYes); // the save warning
    Form->CloseRom();
    ASSERT_EQ(Ask.Messages.size(), 3u);
    EXPECT_EQ(Ask.Messages[2].Title, "Save?");
    // SavedFile reads slot 0 after the close, so this relies on closing to leave the slot's pixels
    // in place.
    EXPECT_EQ(ReadFile(Rom), SavedFile());
    EXPECT_NE(ReadFile(Rom), Original);
    EXPECT_FALSE(Ws->RomOpen);
}

TEST_F(UnsavedTilesTest, ASaveRefusedAtTheSaveWarningKeepsTheFileOpen)
{
    StartWithRom();
    PaintLoadedSlot();
    Ask.Answer(kAnswerYes);
    Ask.Answer(kAnswerYes);
    Ask.Answer(kAnswerNo); // the save warning
    Form->CloseRom();
    EXPECT_TRUE(Ws->RomOpen);
    EXPECT_EQ(ReadFile(Rom), Original);
    // Yes to the save question is not enough: with the write refused no tile is saved, and the
    // close is given up.
    EXPECT_EQ(StatusText("lblInfo"), "Saved 0 tiles to file");
}

TEST_F(UnsavedTilesTest, NothingIsAskedWhenTheSlotsMatchTheFile)
{
    StartWithRom();
    QTest::mouseDClick(BrowserArea(), Qt::LeftButton, Qt::NoModifier, BrowserCell(1, 0));
    Ws->EditorSlots[1].Address = SlotUnbound; // painted, but bound to no tile
    Ws->EditorSlots[1].Pixels.fill(3);
    Ask.Answer(kAnswerYes);
    Form->CloseRom();
    // Just the close confirmation: slot 0 still equals its tile in the file, and slot 1 has no
    // address to be saved to.
    EXPECT_EQ(Ask.Messages.size(), 1u);
    EXPECT_FALSE(Ws->RomOpen);
}

TEST_F(UnsavedTilesTest, OpeningAnotherFileAsksBeforeClosingThisOne)
{
    StartWithRom();
    PaintLoadedSlot();
    const std::string other = MakeRom("other.gb", 4096);
    Ask.Answer(kAnswerYes); // close to open another?
    Ask.Answer(kAnswerCancel);
    // The cancel comes before a file is picked, so no choice is queued for this call.
    Form->OpenRom(0);
    EXPECT_EQ(SaveQuestions(), 1u);
    EXPECT_TRUE(Ws->RomOpen);
    EXPECT_EQ(Ws->RomFileName, Rom);
    EXPECT_EQ(Ws->EditorSlots[0].Address, 16);

    Ask.Answer(kAnswerYes);
    Ask.Answer(kAnswerNo);
    Ask.ChooseFile(other);
    Form->OpenRom(0);
    EXPECT_EQ(SaveQuestions(), 2u);
    EXPECT_EQ(Ws->RomFileName, other);
    EXPECT_EQ(ReadFile(Rom), Original);
}

TEST_F(UnsavedTilesTest, EndingTheProgramAsksAndCancelKeepsItRunning)
{
    StartWithRom();
    PaintLoadedSlot();
    QAction* exit = Form->BrowserMenu()->findChild<QAction*>("mnuExit");
    ASSERT_NE(exit, nullptr);
    // Ending the program has no close confirmation first, so this answer goes to the save
    // question.
    Ask.Answer(kAnswerCancel);
    exit->trigger();
    EXPECT_EQ(SaveQuestions(), 1u);
    EXPECT_TRUE(Ws->RomOpen);

    Ask.Answer(kAnswerCancel);
    // QWidget::close returns false when the window refuses the close event.
    EXPECT_FALSE(Form->close());
    EXPECT_EQ(SaveQuestions(), 2u);
    EXPECT_TRUE(Ws->RomOpen);
    EXPECT_TRUE(Form->isVisible());

    Ask.Answer(kAnswerNo);
    EXPECT_TRUE(Form->close());
    EXPECT_EQ(SaveQuestions(), 3u);
    EXPECT_FALSE(Ws->RomOpen);
    EXPECT_EQ(ReadFile(Rom), Original);
}

} // namespace
} // namespace mosak
