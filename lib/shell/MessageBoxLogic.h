#pragma once

#include "lib/core/UserMessage.h"

#include <array>
#include <functional>
#include <string>

namespace mosak {

// What a message box button stands for; the value is the code the box returns
// when the button is pressed.
enum class ButtonRole {
    Ok = kAnswerOk,
    Cancel = kAnswerCancel,
    Abort = kAnswerAbort,
    Retry = kAnswerRetry,
    Ignore = kAnswerIgnore,
    Yes = kAnswerYes,
    No = kAnswerNo,
};

// The word a button of this role shows: "OK", "Cancel", ... "No".
const char* ButtonRoleText(ButtonRole role);

enum class MessageIcon { None, Information, Exclamation, Question, Critical };

// The mark left of a button: the yes mark (a tick) beside the default button,
// the no mark (a cross) beside the cancel button.
enum class ButtonMark { None, Yes, No };

struct MessageButton {
    bool Shown = false;
    ButtonRole Role = ButtonRole::Ok;
    ButtonMark Mark = ButtonMark::None; // None when no mark is shown
    bool IsDefault = false; // Enter presses it
    bool IsCancel = false; // Escape presses it
};

// Everything the message box shows for one call, top button first.
struct MessageBoxPlan {
    std::array<MessageButton, 3> Buttons;
    int ButtonCount = 1;
    MessageIcon Icon = MessageIcon::None;
    std::string WindowTitle;
    std::string Prompt; // line breaks as "\n"

    // Index of the default or cancel button; -1 when the box has none.
    int DefaultButton() const;
    int CancelButton() const;
};

// The box for a prompt, a flags word (the sum of a button set, an icon and a
// default button, the kMb flags) and a title. The button set is found by
// testing bit patterns in a fixed order, so 6 gives Yes, No and 7 Retry,
// Cancel. Moving the default button onto the cancel button leaves the box
// without a cancel button: Escape then does nothing.
MessageBoxPlan PlanMessageBox(const std::string& prompt, int flags, const std::string& title);

// "Mosak 2002 - " and the title, or "Mosak 2002" alone for an empty title.
std::string MessageBoxTitle(const std::string& title);

// Carriage returns, alone or before a line feed, start new lines.
std::string MessagePromptLines(const std::string& prompt);

// Where the parts of the message box stand, in pixels of its client area. The
// icon stays at 8,8 and the prompt's top left at 64,8; the marks and buttons
// form two columns whose rows are 8, 48 and 88 pixels from the top.
struct MessageBoxGeometry {
    int Width = 359;
    int Height = 129;
    int PromptWidth = 177;
    int PromptHeight = 113;
    int MarkLeft = 240;
    int ButtonLeft = 272;

    bool operator==(const MessageBoxGeometry&) const = default;
};

struct TextExtent {
    int Width = 0;
    int Height = 0;
};

// The box that shows the whole prompt. extentAt(width) is the room the
// prompt's text takes wrapped at word boundaries within width pixels; its
// width exceeds the given one when a single word is wider. The designed box
// is the smallest: a taller prompt makes the box taller, a word wider than
// the prompt's column widens the column and moves the marks and buttons
// right, and a prompt that would not fit even a box as tall as the room
// widens the column until it does. The box stays within maxWidth x maxHeight
// (the room on the screen) unless that is smaller than the designed box; text
// that not even the whole room holds is cut off.
MessageBoxGeometry FitMessageBox(
    const std::function<TextExtent(int width)>& extentAt, int maxWidth, int maxHeight);

inline int AnswerCode(ButtonRole role)
{
    return static_cast<int>(role);
}

} // namespace mosak
