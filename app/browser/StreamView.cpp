#include "app/browser/StreamView.h"

#include "app/shell/Shell.h"
#include "lib/browser/CompressedView.h"
#include "lib/core/Workspace.h"
#include "lib/shell/Prompter.h"

#include <QScrollBar>
#include <QSignalBlocker>

namespace mosak {
namespace {

// The other bytes from their first line: the bar back at the top, the slots'
// addresses gone (the tile tool follows its slot), the browser decoded again
// with its new range and title.
void ShowFromTheStart(Shell& shell)
{
    {
        const QSignalBlocker blocker(shell.Browser->AddressBar());
        shell.Browser->AddressBar()->setValue(0);
    }
    ApplyRedraws(shell, kAfterSourceChange);
    shell.BrowserControl->ShowAddressText(std::to_string(shell.Ws.BrowserAddress));
    shell.BrowserControl->ShowStreamShown();
}

} // namespace

bool ShowStreamAt(Shell& shell, int64_t offset)
{
    // Shown already: the slots keep their addresses, the browser its place.
    if (shell.Ws.RomOpen && shell.Ws.CompressedAt == offset) {
        shell.BrowserControl->ShowStreamShown();
        return true;
    }
    if (const std::optional<UserMessage> refusal = ShowCompressedStream(shell.Ws, offset)) {
        shell.Ask.Show(*refusal);
        return false;
    }
    ShowFromTheStart(shell);
    return true;
}

void ShowFileBytesAgain(Shell& shell)
{
    if (ShowFileBytes(shell.Ws))
        ShowFromTheStart(shell);
}

} // namespace mosak
