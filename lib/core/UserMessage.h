#pragma once

#include <string>

namespace mosak {

// Message box flags, as the common message-box convention numbers them: a
// flags word is the sum of one button set, one icon and at most one default
// button.
// The button sets.
constexpr int kMbOk = 0;
constexpr int kMbOkCancel = 1;
constexpr int kMbAbortRetryIgnore = 2;
constexpr int kMbYesNoCancel = 3;
constexpr int kMbYesNo = 4;
constexpr int kMbRetryCancel = 5;
// The icons.
constexpr int kMbStop = 16;
constexpr int kMbQuestion = 32;
constexpr int kMbExclamation = 48;
constexpr int kMbInformation = 64;
// The default button, when it is not the first.
constexpr int kMbDefaultButton2 = 256;
constexpr int kMbDefaultButton3 = 512;

// The answer a message box returns: the button pressed, or kAnswerClosed when
// the box is closed without a button.
constexpr int kAnswerClosed = 0;
constexpr int kAnswerOk = 1;
constexpr int kAnswerCancel = 2;
constexpr int kAnswerAbort = 3;
constexpr int kAnswerRetry = 4;
constexpr int kAnswerIgnore = 5;
constexpr int kAnswerYes = 6;
constexpr int kAnswerNo = 7;

// What the user is told when something is refused: the message box's prompt,
// its flags (icon and buttons) and its title.
struct UserMessage {
    std::string Prompt;
    int Flags = kMbOk;
    std::string Title;
    bool operator==(const UserMessage&) const = default;
};

} // namespace mosak
