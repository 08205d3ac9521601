#pragma once

namespace mosak {

struct Workspace;
class Prompter;

// Asked once per user command before anything is written into the open file.
// False when no file is open, when the file carries the read-only attribute
// (the user is told so), or when the save warning is on and the user does not
// answer Yes.
bool ConfirmWrite(const Workspace& ws, Prompter& prompter, bool saveWarningOn);

} // namespace mosak
