/*
 * Passes the marks of a change, undo and redo to the edit history, and has the main window bring
 * its history items up to date afterwards.
 */
#include "app/shell/ChangeMarks.h"

#include "app/shell/ApplyRedraws.h"
#include "app/shell/MainForm.h"
#include "app/shell/Shell.h"
#include "lib/editor/EditHistory.h"

namespace mosak {
namespace {

void ShowOutcome(Shell& shell, const HistoryOutcome& outcome)
{
    // When nothing was done, the views and the status line stay as they are, but the history items
    // are still brought up to date.
    if (outcome.Done) {
        ApplyRedraws(shell, outcome.Redraw);
        shell.MainForm->SetInfo(QString::fromStdString(outcome.StatusText));
    }
    shell.MainForm->SyncHistoryItems();
}

} // namespace

void BeginChange(Shell& shell, std::string name)
{
    shell.EditHistory->Begin(shell.Ws, std::move(name));
}

void EndChange(Shell& shell)
{
    shell.EditHistory->End(shell.Ws);
    // The end of a change begun inside another leaves the history open, so the items wait for the
    // outer end.
    if (!shell.EditHistory->IsOpen())
        shell.MainForm->SyncHistoryItems();
}

ChangeScope::ChangeScope(Shell& shell, std::string name)
    : m_shell(shell)
{
    BeginChange(m_shell, std::move(name));
}

ChangeScope::~ChangeScope()
{
    EndChange(m_shell);
}

void UndoChange(Shell& shell)
{
    ShowOutcome(
        shell, shell.EditHistory->Undo(shell.Ws, shell.Ask, shell.MainForm->SaveWarningOn()));
}

void RedoChange(Shell& shell)
{
    ShowOutcome(
        shell, shell.EditHistory->Redo(shell.Ws, shell.Ask, shell.MainForm->SaveWarningOn()));
}

void ForgetFileChanges(Shell& shell)
{
    shell.EditHistory->ForgetFileWrites(shell.Ws);
    shell.MainForm->SyncHistoryItems();
}

} // namespace mosak
