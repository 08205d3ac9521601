#pragma once

namespace mosak {

class Prompter;

// The two questions of the options window, each asked with a question icon
// and Yes and No under the title "Please confirm". True for Yes.
bool ConfirmResetLayout(Prompter& prompter);
bool ConfirmClearRecent(Prompter& prompter);

} // namespace mosak
