/*
 * Works out a message box without showing it: the buttons, marks, icon and texts a call asks for,
 * and the size the box needs. PlanMessageBox fills a Draft in a fixed order, since the default can
 * be moved only after the button set has placed one, then copies it into the plan. FitMessageBox
 * works apart from the plan and measures text through the caller's function.
 */
#include "lib/shell/MessageBoxLogic.h"

#include <algorithm>

namespace mosak {
namespace {

// The picture each mark slot holds, and whether it is shown: the box switches
// pictures and visibility separately, and a hidden slot shows no mark.
struct MarkSlot {
    ButtonMark Picture = ButtonMark::No;
    bool Shown = false;
};

// The box while it is being worked out. Set does not touch Marks, so a visible mark needs its own
// ShowMark; PlanMessageBox joins the two at the end.
struct Draft {
    std::array<MessageButton, 3> Buttons;
    std::array<MarkSlot, 3> Marks;
    int Count = 1;

    void Set(int index, ButtonRole role, bool isDefault, bool isCancel)
    {
        Buttons[index] = { true, role, ButtonMark::None, isDefault, isCancel };
    }
    void ShowMark(int index, ButtonMark picture) { Marks[index] = { picture, true }; }
};

Draft ResetDraft()
{
    Draft draft;
    // The starting box is a lone OK. It is the default, but its yes mark stays hidden, so the plan
    // gives it no mark. A flags word that matches no set keeps this box.
    draft.Set(0, ButtonRole::Ok, true, false);
    draft.Marks[0].Picture = ButtonMark::Yes;
    return draft;
}

void ApplyButtonSet(Draft& d, int flags)
{
    // The first matching pattern wins, so moving a branch can change which box a mixed flags word
    // gets.
    if ((flags & kMbRetryCancel) == kMbRetryCancel) {
        d.Set(0, ButtonRole::Retry, true, false);
        d.ShowMark(0, ButtonMark::Yes);
        d.Set(1, ButtonRole::Cancel, false, true);
        d.ShowMark(1, ButtonMark::No);
        d.Count = 2;
    } else if ((flags & kMbYesNo) == kMbYesNo) {
        d.Set(0, ButtonRole::Yes, true, false);
        d.ShowMark(0, ButtonMark::Yes);
        d.Set(1, ButtonRole::No, false, true);
        d.ShowMark(1, ButtonMark::No);
        d.Count = 2;
    } else if ((flags & kMbYesNoCancel) == kMbYesNoCancel) {
        d.Set(0, ButtonRole::Yes, true, false);
        d.ShowMark(0, ButtonMark::Yes);
        d.Set(1, ButtonRole::No, false, false);
        d.Set(2, ButtonRole::Cancel, false, true);
        d.ShowMark(2, ButtonMark::No);
        d.Count = 3;
    } else if ((flags & kMbAbortRetryIgnore) == kMbAbortRetryIgnore) {
        d.Set(0, ButtonRole::Abort, false, true);
        d.ShowMark(0, ButtonMark::No);
        d.Set(1, ButtonRole::Retry, true, false);
        d.ShowMark(1, ButtonMark::Yes);
        d.Set(2, ButtonRole::Ignore, false, false);
        d.Count = 3;
    } else if ((flags & kMbOkCancel) == kMbOkCancel) {
        // Button 0 is still the default OK from ResetDraft; only its mark has to be switched on.
        d.ShowMark(0, ButtonMark::Yes);
        d.Set(1, ButtonRole::Cancel, false, true);
        d.ShowMark(1, ButtonMark::No);
        d.Count = 2;
    }
}

MessageIcon IconOf(int flags)
{
    if (flags & kMbInformation)
        return MessageIcon::Information;
    if ((flags & kMbExclamation) == kMbExclamation)
        return MessageIcon::Exclamation;
    if (flags & kMbQuestion)
        return MessageIcon::Question;
    if (flags & kMbStop)
        return MessageIcon::Critical;
    return MessageIcon::None;
}

// Hands the default to another button along with the yes mark. A from button that is not the
// default is left alone, and the target gives up its cancel role, so one button never holds both.
void MoveDefault(Draft& d, int from, int to)
{
    if (d.Buttons[from].IsDefault) {
        d.Buttons[from].IsDefault = false;
        d.Marks[from].Shown = false;
    }
    d.Buttons[to].IsDefault = true;
    d.Buttons[to].IsCancel = false;
    d.ShowMark(to, ButtonMark::Yes);
}

void ApplyDefaultButton(Draft& d, int flags)
{
    // The old default is button 0 except in the Abort, Retry, Ignore set, where it is 1. There, a
    // move to 1 names 2 as the old place: button 2 is no default, so nothing is cleared and Retry
    // stays the default.
    if (d.Count == 3 && (flags & kMbDefaultButton3))
        MoveDefault(d, d.Buttons[0].IsDefault ? 0 : 1, 2);
    else if ((d.Count == 3 || d.Count == 2) && (flags & kMbDefaultButton2))
        MoveDefault(d, d.Buttons[0].IsDefault ? 0 : 2, 1);
}

int IndexWhere(const std::array<MessageButton, 3>& buttons, bool MessageButton::*flag)
{
    for (int i = 0; i < 3; ++i) {
        if (buttons[i].Shown && buttons[i].*flag)
            return i;
    }
    return -1;
}

} // namespace

int MessageBoxPlan::DefaultButton() const
{
    return IndexWhere(Buttons, &MessageButton::IsDefault);
}
int MessageBoxPlan::CancelButton() const
{
    return IndexWhere(Buttons, &MessageButton::IsCancel);
}

MessageBoxPlan PlanMessageBox(const std::string& prompt, int flags, const std::string& title)
{
    Draft draft = ResetDraft();
    ApplyButtonSet(draft, flags);
    ApplyDefaultButton(draft, flags);

    MessageBoxPlan plan;
    plan.Buttons = draft.Buttons;
    for (int i = 0; i < 3; ++i) {
        if (draft.Marks[i].Shown && draft.Buttons[i].Shown)
            plan.Buttons[i].Mark = draft.Marks[i].Picture;
    }
    plan.ButtonCount = draft.Count;
    plan.Icon = IconOf(flags);
    plan.WindowTitle = MessageBoxTitle(title);
    plan.Prompt = MessagePromptLines(prompt);
    return plan;
}

std::string MessageBoxTitle(const std::string& title)
{
    return title.empty() ? "Mosak 2002" : "Mosak 2002 - " + title;
}

std::string MessagePromptLines(const std::string& prompt)
{
    std::string lines;
    lines.reserve(prompt.size());
    for (size_t i = 0; i < prompt.size(); ++i) {
        if (prompt[i] != '\r') {
            lines += prompt[i];
            continue;
        }
        lines += '\n';
        // The line feed belongs to the same break and is skipped: "a\r\nb\rc" becomes "a\nb\nc".
        if (i + 1 < prompt.size() && prompt[i + 1] == '\n')
            ++i;
    }
    return lines;
}

MessageBoxGeometry FitMessageBox(
    const std::function<TextExtent(int width)>& extentAt, int maxWidth, int maxHeight)
{
    const MessageBoxGeometry designed;
    // Everything but the prompt's column, and the margins above and below it.
    const int besideColumn = designed.Width - designed.PromptWidth;
    const int aboveAndBelow = designed.Height - designed.PromptHeight;
    // In a room 800 wide the column may grow to 800 - 182 = 618. The designed size is the floor of
    // both limits, which also keeps the bounds of the clamp below in order.
    const int widest = std::max(designed.PromptWidth, maxWidth - besideColumn);
    const int tallest = std::max(designed.PromptHeight, maxHeight - aboveAndBelow);
    // Coarse enough to need few measurements, fine enough to waste little room.
    constexpr int widenStep = 32;

    int column = designed.PromptWidth;
    TextExtent text = extentAt(column);
    if (text.Width > column) {
        column = std::min(text.Width, widest);
        text = extentAt(column);
    }
    // Each wider column is measured again, as the text wraps anew: 177, 209, 241 and so on. The
    // min makes the last step land on widest, which ends the loop.
    while (text.Height > tallest && column < widest) {
        column = std::min(column + widenStep, widest);
        text = extentAt(column);
    }

    MessageBoxGeometry box;
    // What the column gained shifts everything right of it: 32 more pixels give a box 391 wide,
    // marks at 272 and buttons at 304.
    const int wider = column - designed.PromptWidth;
    box.PromptWidth = column;
    box.PromptHeight = std::clamp(text.Height, designed.PromptHeight, tallest);
    box.Width = designed.Width + wider;
    box.Height = box.PromptHeight + aboveAndBelow;
    box.MarkLeft = designed.MarkLeft + wider;
    box.ButtonLeft = designed.ButtonLeft + wider;
    return box;
}

const char* ButtonRoleText(ButtonRole role)
{
    switch (role) {
    case ButtonRole::Ok:
        return "OK";
    case ButtonRole::Cancel:
        return "Cancel";
    case ButtonRole::Abort:
        return "Abort";
    case ButtonRole::Retry:
        return "Retry";
    case ButtonRole::Ignore:
        return "Ignore";
    case ButtonRole::Yes:
        return "Yes";
    case ButtonRole::No:
        return "No";
    }
    return "";
}

} // namespace mosak
