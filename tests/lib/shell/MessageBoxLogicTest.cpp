/*
 * Checks the decisions behind a message box without opening a window. PlanMessageBox turns a
 * prompt, a number of flags and a title into buttons, marks, an icon and texts, and the table of
 * flags compares each plan in a short written form. FitMessageBox then works out the box's size
 * from a function that measures the prompt at a given width, for which FakeText stands in here.
 * The two parts are tested separately and share no state.
 */
#include "lib/shell/MessageBoxLogic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace mosak {
namespace {

// What pressing the button at index answers (Enter presses the default
// button, Escape the cancel button); -1 when there is none.
int AnswerOf(const MessageBoxPlan& plan, int index)
{
    // The index may be -1, so it has to be tested before the cast to size_t, which would turn it
    // into a huge number.
    return index < 0 ? -1 : AnswerCode(plan.Buttons[static_cast<size_t>(index)].Role);
}

// "Yes[tick,default] No[cross,cancel]": the shown buttons, top to bottom.
std::string Describe(const MessageBoxPlan& plan)
{
    // Traits are added in the fixed order mark, default, cancel, so the expected strings in the
    // table must keep to that order.
    std::string text;
    for (const MessageButton& button : plan.Buttons) {
        if (!button.Shown)
            continue;
        std::string traits;
        // Captures traits by reference and puts a comma before each entry but the first. The
        // std::string around the argument is needed because two char pointers cannot be added.
        auto add = [&traits](const char* trait) {
            traits += (traits.empty() ? "" : ",") + std::string(trait);
        };
        if (button.Mark == ButtonMark::Yes)
            add("tick");
        if (button.Mark == ButtonMark::No)
            add("cross");
        if (button.IsDefault)
            add("default");
        if (button.IsCancel)
            add("cancel");
        text += (text.empty() ? "" : " ") + std::string(ButtonRoleText(button.Role));
        if (!traits.empty())
            text += "[" + traits + "]";
    }
    return text;
}

// Enter and Escape hold answer codes and not button positions, as AnswerOf returns them.
struct FlagsCase {
    int Flags;
    const char* Buttons;
    MessageIcon Icon;
    int Enter; // -1: Enter does nothing
    int Escape; // -1: Escape does nothing
};

class MessageBoxFlags : public ::testing::TestWithParam<FlagsCase> { };

TEST_P(MessageBoxFlags, ChooseButtonsMarksAndIcon)
{
    const FlagsCase& c = GetParam();
    const MessageBoxPlan plan = PlanMessageBox("prompt", c.Flags, "");
    EXPECT_EQ(Describe(plan), c.Buttons) << "flags " << c.Flags;
    EXPECT_EQ(plan.Icon, c.Icon) << "flags " << c.Flags;
    EXPECT_EQ(AnswerOf(plan, plan.DefaultButton()), c.Enter) << "flags " << c.Flags;
    EXPECT_EQ(AnswerOf(plan, plan.CancelButton()), c.Escape) << "flags " << c.Flags;
    int shown = 0;
    // Counts the shown buttons independently, because plan.Buttons also holds hidden ones and its
    // size would not do as a check of ButtonCount.
    for (const MessageButton& button : plan.Buttons)
        shown += button.Shown;
    EXPECT_EQ(plan.ButtonCount, shown) << "flags " << c.Flags;
}

using Icon = MessageIcon;
// The flags are sums of a button set, an icon and a default button. With 3 + 256 the default and
// its tick move to the second button, No, and Cancel keeps Escape. With 3 + 512 they move to
// Cancel, which then loses its cross and its cancel role, so Escape does nothing. With 4 + 512
// there is no third button and Yes is the default again. Set 2 is different: its default stays on
// Retry at 256 and Cancel's part is played by Abort.
const FlagsCase kFlagsCases[] = {
    { 0, "OK[default]", Icon::None, 1, -1 },
    { 16, "OK[default]", Icon::Critical, 1, -1 },
    { 48, "OK[default]", Icon::Exclamation, 1, -1 },
    { 64, "OK[default]", Icon::Information, 1, -1 },
    { 80, "OK[default]", Icon::Information, 1, -1 },
    { 32, "OK[default]", Icon::Question, 1, -1 },
    { 1, "OK[tick,default] Cancel[cross,cancel]", Icon::None, 1, 2 },
    { 2, "Abort[cross,cancel] Retry[tick,default] Ignore", Icon::None, 4, 3 },
    { 3, "Yes[tick,default] No Cancel[cross,cancel]", Icon::None, 6, 2 },
    { 4, "Yes[tick,default] No[cross,cancel]", Icon::None, 6, 7 },
    { 36, "Yes[tick,default] No[cross,cancel]", Icon::Question, 6, 7 },
    { 5, "Retry[tick,default] Cancel[cross,cancel]", Icon::None, 4, 2 },
    // The bit tests run in a fixed order: 6 is Yes, No and 7 Retry, Cancel.
    { 6, "Yes[tick,default] No[cross,cancel]", Icon::None, 6, 7 },
    { 7, "Retry[tick,default] Cancel[cross,cancel]", Icon::None, 4, 2 },
    { 3 + 256, "Yes No[tick,default] Cancel[cross,cancel]", Icon::None, 7, 2 },
    { 3 + 512, "Yes No Cancel[tick,default]", Icon::None, 2, -1 },
    { 3 + 768, "Yes No Cancel[tick,default]", Icon::None, 2, -1 },
    { 4 + 256, "Yes No[tick,default]", Icon::None, 7, -1 },
    { 4 + 512, "Yes[tick,default] No[cross,cancel]", Icon::None, 6, 7 },
    { 1 + 256, "OK Cancel[tick,default]", Icon::None, 2, -1 },
    { 5 + 256, "Retry Cancel[tick,default]", Icon::None, 2, -1 },
    { 2 + 256, "Abort[cross,cancel] Retry[tick,default] Ignore", Icon::None, 4, 3 },
    { 2 + 512, "Abort[cross,cancel] Retry Ignore[tick,default]", Icon::None, 5, 3 },
    { 0 + 256, "OK[default]", Icon::None, 1, -1 },
    { 0 + 512, "OK[default]", Icon::None, 1, -1 },
    { 16 + 4 + 256, "Yes No[tick,default]", Icon::Critical, 7, -1 },
};

INSTANTIATE_TEST_SUITE_P(MessageBoxLogic, MessageBoxFlags, ::testing::ValuesIn(kFlagsCases));

TEST(MessageBoxLogic, TitleNamesTheProgram)
{
    EXPECT_EQ(PlanMessageBox("", 0, "").WindowTitle, "Mosak 2002");
    EXPECT_EQ(PlanMessageBox("", 0, "Save?").WindowTitle, "Mosak 2002 - Save?");
}

// A lone carriage return becomes a line feed and a pair of both becomes a single one. So "\r\r\n"
// gives two breaks and not three: the first return stands alone and the second belongs to the
// pair.
TEST(MessageBoxLogic, CarriageReturnsBreakLines)
{
    EXPECT_EQ(MessagePromptLines("a\rb\r\nc\nd"), "a\nb\nc\nd");
    EXPECT_EQ(MessagePromptLines("end\r"), "end\n");
    EXPECT_EQ(MessagePromptLines("\r\r\n"), "\n\n");
    EXPECT_EQ(PlanMessageBox("x\r\ny", 0, "").Prompt, "x\ny");
}

// A prompt as the fitting sees it: text of a given total width in words no
// wider than word pixels, set in lines 16 pixels high. Enough to check the
// arithmetic without a font.
struct FakeText {
    int Total;
    int Word;

    TextExtent operator()(int width) const
    {
        // A column narrower than the longest word still yields that word's width, so the result
        // can be wider than asked. That is how the fitting learns that it has to widen the column.
        const int lineWidth = std::max(width, Word);
        // Rounds up to whole lines: 1,416 pixels of text at 177 make 8 lines, and one pixel more
        // would make 9.
        const int lines = (Total + lineWidth - 1) / lineWidth;
        return { std::min(Total, lineWidth), 16 * lines };
    }
};

struct FitCase {
    const char* What;
    FakeText Text;
    int MaxWidth;
    int MaxHeight;
    MessageBoxGeometry Box;
};

// Width, Height, PromptWidth, PromptHeight, MarkLeft, ButtonLeft.
const FitCase kFitCases[] = {
    { "a short prompt keeps the designed box", { 100, 50 }, 1024, 768,
        { 359, 129, 177, 113, 240, 272 } },
    { "seven full lines just fit the designed box", { 177 * 7, 60 }, 1024, 768,
        { 359, 129, 177, 113, 240, 272 } },
    { "an eighth line makes the box taller only", { 177 * 8, 60 }, 1024, 768,
        { 359, 144, 177, 128, 240, 272 } },
    { "a word wider than the column widens it and moves the buttons", { 250, 250 }, 1024, 768,
        { 432, 129, 250, 113, 313, 345 } },
    { "a word wider than the screen takes all the room there is", { 5000, 5000 }, 1024, 768,
        { 1024, 129, 842, 113, 905, 937 } },
    { "a prompt taller than the screen widens the box until it fits", { 177 * 60, 60 }, 1024, 400,
        { 647, 384, 465, 368, 528, 560 } },
    { "a prompt larger than the whole screen fills it", { 1000000, 60 }, 1024, 768,
        { 1024, 768, 842, 752, 905, 937 } },
    { "a screen smaller than the designed box still gets that box", { 5000, 60 }, 200, 100,
        { 359, 129, 177, 113, 240, 272 } },
};

class MessageBoxFit : public ::testing::TestWithParam<FitCase> { };

TEST_P(MessageBoxFit, GrowsTheBoxAsThePromptNeeds)
{
    const FitCase& c = GetParam();
    const MessageBoxGeometry box = FitMessageBox(c.Text, c.MaxWidth, c.MaxHeight);
    EXPECT_EQ(box, c.Box) << c.What << ": " << box.Width << " x " << box.Height << ", prompt "
                          << box.PromptWidth << " x " << box.PromptHeight << ", marks at "
                          << box.MarkLeft << ", buttons at " << box.ButtonLeft;
}

INSTANTIATE_TEST_SUITE_P(MessageBoxLogic, MessageBoxFit, ::testing::ValuesIn(kFitCases));

TEST(MessageBoxLogic, FittedPromptHoldsItsText)
{
    for (const FakeText text : { FakeText { 3000, 40 }, FakeText { 9000, 40 },
             FakeText { 2000, 300 }, FakeText { 20000, 100 } }) {
        const MessageBoxGeometry box = FitMessageBox(text, 1280, 720);
        // Measures again at the width that was finally chosen, which checks that prompt width and
        // height belong together.
        const TextExtent shown = text(box.PromptWidth);
        EXPECT_LE(shown.Width, box.PromptWidth) << text.Total << " / " << text.Word;
        EXPECT_LE(shown.Height, box.PromptHeight) << text.Total << " / " << text.Word;
        EXPECT_LE(box.Width, 1280);
        EXPECT_LE(box.Height, 720);
        EXPECT_EQ(box.Width - box.ButtonLeft, 359 - 272) << "buttons keep their right margin";
    }
}

} // namespace
} // namespace mosak
