/*
 * Runs one test for each confirmation question of the options, with a scripted prompter in place
 * of a real message box. Each question is asked twice, answered first with yes and then with no,
 * and the recorded message is compared with the expected text and flags.
 */
#include "lib/shell/OptionsQuestions.h"

#include "lib/shell/Prompter.h"
#include "tests/support/ScriptedPrompter.h"

#include <gtest/gtest.h>

namespace mosak {
namespace {

struct QuestionCase {
    // Becomes part of the test's name, where gtest accepts only letters, digits and underscores.
    const char* Name;
    bool (*Ask)(Prompter&);
    const char* Prompt;
};

class OptionsQuestions : public ::testing::TestWithParam<QuestionCase> { };

TEST_P(OptionsQuestions, AskWithAQuestionIconAndTakeOnlyYes)
{
    const QuestionCase& c = GetParam();
    testing::ScriptedPrompter ask;
    ask.Answer(kAnswerYes);
    EXPECT_TRUE(c.Ask(ask));
    ask.Answer(kAnswerNo);
    EXPECT_FALSE(c.Ask(ask));
    ASSERT_EQ(ask.Messages.size(), 2u);
    EXPECT_EQ(ask.Messages[0].Prompt, c.Prompt);
    EXPECT_EQ(ask.Messages[0].Flags, kMbQuestion | kMbYesNo);
    EXPECT_EQ(ask.Messages[0].Title, "Please confirm");
}

INSTANTIATE_TEST_SUITE_P(Options, OptionsQuestions,
    ::testing::Values(QuestionCase { "ResetLayout", ConfirmResetLayout,
                          "Really reset the current layout to defaults?" },
        QuestionCase {
            "ClearRecent", ConfirmClearRecent, "Are you sure to clear the recent files?" }),
    [](const ::testing::TestParamInfo<QuestionCase>& info) { return info.param.Name; });

} // namespace
} // namespace mosak
