/*
 * Checks that a refused write from the editor changes nothing in the file, whichever way the write
 * was started. Each case paints a slot so that there is something to write, then tries the save
 * button and a drag from the editor to the browser. The parameter sets why the write is refused,
 * which answer the message gets and which title it must carry.
 */
#include "tests/app/editor/EditorWindowFixture.h"

namespace mosak {
namespace {

using testing::EditorWindowFixture;

struct Refusal {
    const char* Name;
    // Makes the generated file read-only before the write is tried.
    bool ReadOnly;
    int Answer; // to the one message the guard shows
    const char* Title;
};

class EditorWriteGuardTest : public EditorWindowFixture,
                             public ::testing::WithParamInterface<Refusal> {
protected:
    // Slot 0 holds the tile at 160, filled with colour 3 from its top-left pixel.
    void PaintedSlot()
    {
        QTest::mouseDClick(BrowserArea(), Qt::LeftButton, Qt::NoModifier, BrowserCell(2, 1));
        ClickPanel("fbnFill");
        Ws->CurrentColor = 3;
        QTest::mouseClick(EditorArea(), Qt::LeftButton, Qt::NoModifier, EditorPixel(0, 0));
        // Index 9 is pixel (1, 1), so the fill has spread beyond the pixel clicked. A failed
        // assertion here leaves only this helper; the calling test runs on.
        ASSERT_EQ(Ws->EditorSlots[0].Pixels[9], 3);
        // Back to the select tool, which the drag in the test needs to find active.
        ClickPanel("fbnSelect");
    }
};

TEST_P(EditorWriteGuardTest, RefusedWriteLeavesTheFileAsItWas)
{
    const Refusal& refusal = GetParam();
    StartWithRom(4096, refusal.ReadOnly);
    PaintedSlot();

    Ask.Answer(refusal.Answer);
    ClickPanel("fbnSaveEdit");
    EXPECT_EQ(Ask.Messages.back().Title, refusal.Title);
    EXPECT_EQ(StatusText("lblInfo"), "Saved 0 tiles to file");
    EXPECT_EQ(ReadFile(Rom), Original);

    // Each attempt gets its own answer, and two messages after two attempts mean that neither way
    // of writing asks twice.
    Ask.Answer(refusal.Answer);
    Drag(EditorArea(), EditorPixel(0, 0), BrowserArea(), BrowserCell(0, 0));
    EXPECT_EQ(Ask.Messages.size(), 2u);
    EXPECT_EQ(Ask.Messages.back().Title, refusal.Title);
    EXPECT_EQ(ReadFile(Rom), Original);
    // The browser still shows what the file holds.
    EXPECT_EQ(BrowserPixel(2, 1, 1, 1), Ws->Palette[Decoded(160)[9]]);
}

INSTANTIATE_TEST_SUITE_P(EditorWrites, EditorWriteGuardTest,
    ::testing::Values(Refusal { "ReadOnlyFile", true, kAnswerOk, "Could not write to file" },
        Refusal { "NoToTheSaveWarning", false, kAnswerNo, "Save?" }),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.Name); });

} // namespace
} // namespace mosak
