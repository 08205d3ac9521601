#include "app/shell/ChangeMarks.h"

#include "app/shell/ApplyRedraws.h"
#include "app/shell/MainForm.h"
#include "app/shell/Shell.h"
#include "lib/editor/EditHistory.h"

namespace mosak {
namespace {

void ShowOutcome(Shell& shell, const HistoryOutcome& outcome)
{
    if (outcome.Done) {
        ApplyRedraws(shell, outcome.Redraw);
        shell.Main->SetInfo(QString::fromStdString(outcome.StatusText));
    }
    shell.Main->SyncHistoryItems();
}

} // namespace

void BeginChange(Shell& shell, std::string name)
{
    shell.History->Begin(shell.Ws, std::move(name));
}

void EndChange(Shell& shell)
{
    shell.History->End(shell.Ws);
    if (!shell.History->IsOpen())
        shell.Main->SyncHistoryItems();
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
    ShowOutcome(shell, shell.History->Undo(shell.Ws, shell.Ask, shell.Main->SaveWarningOn()));
}

void RedoChange(Shell& shell)
{
    ShowOutcome(shell, shell.History->Redo(shell.Ws, shell.Ask, shell.Main->SaveWarningOn()));
}

void ForgetFileChanges(Shell& shell)
{
    shell.History->ForgetFileWrites(shell.Ws);
    shell.Main->SyncHistoryItems();
}

} // namespace mosak
