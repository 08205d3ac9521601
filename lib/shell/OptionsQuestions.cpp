/*
 * Puts each question through AskYes, which shows it with the given Prompter and reduces the answer
 * code to a bool.
 */
#include "lib/shell/OptionsQuestions.h"

#include "lib/shell/Prompter.h"

namespace mosak {
namespace {

constexpr const char* kConfirmTitle = "Please confirm";

bool AskYes(Prompter& prompter, const char* prompt)
{
    // Any answer but Yes, including a box closed without a button, counts as refusal.
    return prompter.ShowMessage(prompt, kMbQuestion | kMbYesNo, kConfirmTitle) == kAnswerYes;
}

} // namespace

bool ConfirmResetLayout(Prompter& prompter)
{
    return AskYes(prompter, "Really reset the current layout to defaults?");
}

bool ConfirmClearRecent(Prompter& prompter)
{
    return AskYes(prompter, "Are you sure to clear the recent files?");
}

} // namespace mosak
