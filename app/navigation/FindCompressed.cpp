/*
 * Scans the open file for compressed streams, lists them and shows the chosen one in the browser.
 * Search keeps the result together with the file's name, and ShowStream uses the list row as an
 * index into that result, so the lines must keep the order of Found.
 */
#include "app/navigation/FindCompressed.h"

#include "app/core/ProgressWindow.h"
#include "app/shell/Shell.h"
#include "lib/core/Workspace.h"
#include "lib/shell/Prompter.h"

namespace mosak {
namespace {

const FoundListLook kLook = {
    .Name = "FindCompressed",
    .Title = "Find compressed data",
    .Width = 370,
    .SearchTip = "Search the file again for compressed data",
    .FoundTip = "Compressed data found in the file",
    .CloseTip = "Close Find compressed data",
    .ListTip = "Choose compressed data to show it in the browser",
};

} // namespace

FindCompressed::FindCompressed(Shell& shell, QWidget* parent)
    : FoundListWindow(shell, kLook, parent)
{
}

void FindCompressed::Search()
{
    // The lambda ends the progress window's life before a refusal or the list is shown.
    ReadResult<StreamSearch> search = [this] {
        ProgressWindow progress(m_shell.MainForm, "Looking for compressed data...");
        return FindStreamsInFile(m_shell.Ws, progress);
    }();
    if (!search) {
        m_shell.Ask.Show(search.Refusal());
        return;
    }
    m_search = std::move(search).Value();
    m_fileName = m_shell.Ws.RomFileName;
    const StreamFoundList list = StreamFoundLines(m_search);
    ShowList(list.Caption, list.Lines);
    ShowInFront();
}

void FindCompressed::ShowStream(int row)
{
    // Rows are ignored once no file is open or another one is, as the stored offsets belong to the
    // scanned file.
    const Workspace& ws = m_shell.Ws;
    if (row < 0 || static_cast<size_t>(row) >= m_search.Found.size() || ws.RomOpen == VbFalse
        || ws.RomFileName != m_fileName)
        return;
    ShowStreamAt(m_shell, m_search.Found[static_cast<size_t>(row)].Offset);
}

} // namespace mosak
