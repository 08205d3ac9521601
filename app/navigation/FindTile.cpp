/*
 * Searches the open file for the tile selected in the editor and moves the browser to a chosen
 * place. Search stores the places with the name of the tile source they came from, and ShowPlace
 * checks that name before it uses an offset. A row of the list is an index into Found.
 */
#include "app/navigation/FindTile.h"

#include "app/core/ProgressWindow.h"
#include "app/shell/Shell.h"
#include "lib/browser/BrowserScroll.h"
#include "lib/core/Workspace.h"
#include "lib/shell/Prompter.h"
#include "lib/tiles/TileSource.h"

#include <QScrollBar>
#include <QSignalBlocker>

namespace mosak {
namespace {

const FoundListLook kLook = {
    .Name = "FindTile",
    .Title = "Find tile",
    .Width = 240,
    .SearchTip = "Search the file again for the tile selected in the editor",
    .FoundTip = "Places of the file that hold the tile",
    .CloseTip = "Close Find Tile",
    .ListTip = "Choose a place to show it in the browser",
};

} // namespace

FindTile::FindTile(Shell& shell, QWidget* parent)
    : FoundListWindow(shell, kLook, parent)
{
}

void FindTile::Search()
{
    ProgressWindow progress(m_shell.MainForm, "Looking for the tile in the file...");
    const ReadResult<TileSearch> search = FindSelectedTile(m_shell.Ws, progress);
    if (!search) {
        m_shell.Ask.Show(search.Refusal());
        return;
    }
    // A cancelled search keeps the earlier places and their list, so the two still match.
    if (search->Cancelled)
        return;
    m_search = search.Value();
    m_sourceName = WorkspaceSource(m_shell.Ws)->Name();
    const FoundList list = TileFoundList(m_search);
    ShowList(list.Caption, list.Lines);
    ShowInFront();
}

void FindTile::ShowPlace(int row)
{
    Workspace& ws = m_shell.Ws;
    if (row < 0 || static_cast<size_t>(row) >= m_search.Found.size() || ws.RomOpen == VbFalse
        || WorkspaceSource(ws)->Name() != m_sourceName)
        return;
    Browser& browser = *m_shell.Browser;
    QScrollBar* bar = browser.AddressBar();
    // The bar's maximum goes into the jump, whose shift and scroll value are then shown in the
    // controls.
    const BrowserJump jump
        = JumpToOffset(ws, m_search.Found[static_cast<size_t>(row)].Offset, bar->maximum());
    m_shell.BrowserControl->ShowShift(jump.Shift);
    {
        // The bar stands where the browser is; its change would scroll again.
        const QSignalBlocker blocker(bar);
        bar->setValue(jump.ScrollValue);
    }
    ApplyRedraws(m_shell, TakeJump(ws, jump));
    // Read after TakeJump, so that the address shown is that of the selection after the jump.
    m_shell.BrowserControl->ShowAddressText(std::to_string(SelectedTileAddress(ws)));
}

} // namespace mosak
