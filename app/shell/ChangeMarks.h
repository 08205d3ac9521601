#pragma once

#include <string>

namespace mosak {

struct Shell;

// Where a user's change begins and ends, for the history: every file write
// and every change to the slots and the palette between the two marks is one
// step. A change begun while another is open belongs to the open one, which
// takes its name (a drag of a slot that ended as a drop on the browser).
void BeginChange(Shell& shell, std::string name);
void EndChange(Shell& shell);

// The marks around one command, from construction to destruction.
class ChangeScope {
public:
    ChangeScope(Shell& shell, std::string name);
    ~ChangeScope();
    ChangeScope(const ChangeScope&) = delete;
    ChangeScope& operator=(const ChangeScope&) = delete;

private:
    Shell& m_shell;
};

// Undo and Redo of the Editor menu: the step taken back or made again, its
// redraws, and the status line says which.
void UndoChange(Shell& shell);
void RedoChange(Shell& shell);

// The open file is gone: its writes can no longer be taken back.
void ForgetFileChanges(Shell& shell);

} // namespace mosak
