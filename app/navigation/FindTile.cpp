#include "app/navigation/FindTile.h"

#include "app/core/Controls.h"
#include "app/core/FlatButton.h"
#include "app/core/ProgressWindow.h"
#include "app/core/Theme.h"
#include "app/shell/Shell.h"
#include "lib/browser/BrowserScroll.h"
#include "lib/core/Workspace.h"
#include "lib/shell/Prompter.h"
#include "lib/tiles/TileSource.h"

#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QSignalBlocker>

namespace mosak {
namespace {

constexpr QSize kClientSize(240, 232);

using K = ControlKind;

const ControlRow kControls[] = {
    { "fbnSearch", K::FlatButton, { 4, 4, 26, 26 }, "",
        "Search the file again for the tile selected in the editor" },
    { "lblFound", K::Text, { 36, 4, 172, 28 }, "", "Places of the file that hold the tile" },
    { "fbnClose", K::FlatButton, { 210, 4, 26, 26 }, "", "Close Find Tile" },
    { "lstFound", K::ListBox, { 4, 36, kClientSize.width() - 8, kClientSize.height() - 40 }, "",
        "Choose a place to show it in the browser" },
};

} // namespace

FindTile::FindTile(Shell& shell, QWidget* parent)
    : QWidget(parent, kToolWindowFlags)
    , m_shell(shell)
{
    setObjectName("FindTile");
    setWindowTitle("Find tile");
    setFont(ToolFont(8.25));
    UseToolBackground(this);
    const Controls controls(this, kControls);
    connect(
        controls.Get<FlatButton>("fbnSearch"), &QToolButton::clicked, this, [this] { Search(); });
    connect(controls.Get<FlatButton>("fbnClose"), &QToolButton::clicked, this, &QWidget::hide);
    m_lblFound = controls.Get<QLabel>("lblFound");

    m_lstFound = controls.Get<QListWidget>("lstFound");
    // A click or the arrow keys choose a place.
    connect(m_lstFound, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_showing && row >= 0)
            ShowPlace(row);
    });
    setFixedSize(kClientSize);
}

void FindTile::Search()
{
    ProgressWindow progress(m_shell.MainForm, "Looking for the tile in the file...");
    const ReadResult<TileSearch> search = FindSelectedTile(m_shell.Ws, progress);
    if (!search) {
        m_shell.Ask.Show(search.Refusal());
        return;
    }
    if (search->Cancelled)
        return;
    m_search = search.Value();
    m_sourceName = WorkspaceSource(m_shell.Ws)->Name();
    ShowList();
    if (!m_placedOnce) {
        // Beside the main window's centre the first time; where the user
        // leaves it afterwards.
        const QRect main = m_shell.MainForm->frameGeometry();
        move(main.center() - QPoint(width() / 2, height() / 2));
        m_placedOnce = true;
    }
    show();
    raise();
    activateWindow();
}

void FindTile::ShowList()
{
    const FoundList list = TileFoundList(m_search);
    m_lblFound->setText(QString::fromStdString(list.Caption));
    m_showing = true;
    m_lstFound->clear();
    for (const std::string& line : list.Lines)
        m_lstFound->addItem(QString::fromStdString(line));
    m_lstFound->setCurrentRow(-1);
    m_showing = false;
}

void FindTile::ShowPlace(int row)
{
    Workspace& ws = m_shell.Ws;
    if (row < 0 || static_cast<size_t>(row) >= m_search.Found.size() || ws.RomOpen == VbFalse
        || WorkspaceSource(ws)->Name() != m_sourceName)
        return;
    Browser& browser = *m_shell.Browser;
    QScrollBar* bar = browser.AddressBar();
    const BrowserJump jump
        = JumpToOffset(ws, m_search.Found[static_cast<size_t>(row)].Offset, bar->maximum());
    m_shell.BrowserControl->ShowShift(jump.Shift);
    {
        // The bar stands where the browser is; its change would scroll again.
        const QSignalBlocker blocker(bar);
        bar->setValue(jump.ScrollValue);
    }
    ApplyRedraws(m_shell, TakeJump(ws, jump));
    m_shell.BrowserControl->ShowAddressText(std::to_string(SelectedTileAddress(ws)));
}

} // namespace mosak
