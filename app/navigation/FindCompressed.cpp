#include "app/navigation/FindCompressed.h"

#include "app/core/Controls.h"
#include "app/core/FlatButton.h"
#include "app/core/ProgressWindow.h"
#include "app/core/Theme.h"
#include "app/shell/Shell.h"
#include "lib/core/Workspace.h"
#include "lib/shell/Prompter.h"

#include <QLabel>
#include <QListWidget>

namespace mosak {
namespace {

constexpr QSize kClientSize(370, 232);

using K = ControlKind;

const ControlRow kControls[] = {
    { "fbnSearch", K::FlatButton, { 4, 4, 26, 26 }, "",
        "Search the file again for compressed data" },
    { "lblFound", K::Text, { 36, 4, 302, 28 }, "", "Compressed data found in the file" },
    { "fbnClose", K::FlatButton, { 340, 4, 26, 26 }, "", "Close Find compressed data" },
    { "lstFound", K::ListBox, { 4, 36, kClientSize.width() - 8, kClientSize.height() - 40 }, "",
        "Choose compressed data to show it in the browser" },
};

} // namespace

FindCompressed::FindCompressed(Shell& shell, QWidget* parent)
    : QWidget(parent, kToolWindowFlags)
    , m_shell(shell)
{
    setObjectName("FindCompressed");
    setWindowTitle("Find compressed data");
    setFont(ToolFont(8.25));
    UseToolBackground(this);
    const Controls controls(this, kControls);
    connect(
        controls.Get<FlatButton>("fbnSearch"), &QToolButton::clicked, this, [this] { Search(); });
    connect(controls.Get<FlatButton>("fbnClose"), &QToolButton::clicked, this, &QWidget::hide);
    m_lblFound = controls.Get<QLabel>("lblFound");
    m_lstFound = controls.Get<QListWidget>("lstFound");
    // A click or the arrow keys choose a stream.
    connect(m_lstFound, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_showing && row >= 0)
            ShowStream(row);
    });
    setFixedSize(kClientSize);
}

void FindCompressed::Search()
{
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

void FindCompressed::ShowList()
{
    const StreamFoundList list = StreamFoundLines(m_search);
    m_lblFound->setText(QString::fromStdString(list.Caption));
    m_showing = true;
    m_lstFound->clear();
    for (const std::string& line : list.Lines)
        m_lstFound->addItem(QString::fromStdString(line));
    m_lstFound->setCurrentRow(-1);
    m_showing = false;
}

void FindCompressed::ShowStream(int row)
{
    const Workspace& ws = m_shell.Ws;
    if (row < 0 || static_cast<size_t>(row) >= m_search.Found.size() || ws.RomOpen == VbFalse
        || ws.RomFileName != m_fileName)
        return;
    ShowStreamAt(m_shell, m_search.Found[static_cast<size_t>(row)].Offset);
}

} // namespace mosak
