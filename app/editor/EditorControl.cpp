#include "app/editor/EditorControl.h"

#include "app/browser/Browser.h"
#include "app/core/FlatButton.h"
#include "app/editor/COutPut.h"
#include "app/editor/Editor.h"
#include "app/editor/TileControl.h"
#include "app/shell/ChangeMarks.h"
#include "app/shell/MainForm.h"
#include "lib/core/Workspace.h"
#include "lib/editor/EditorCommands.h"

#include <QFrame>

namespace mosak {
namespace {

// Three columns of buttons: the tools, the separator, then the commands on
// all tiles, the zoom and grid, the non-copied display and the converter.
constexpr int kSide = 34;
constexpr int kPitch = 38;
constexpr int kMargin = 4;
constexpr QSize kClientSize(kMargin + 3 * kPitch, 160);

QPoint Cell(int column, int row)
{
    // Rows below the separator start 4 pixels further down.
    return { kMargin + column * kPitch, kMargin + row * kPitch + (row > 0 ? 4 : 0) };
}

struct Command {
    const char* Name;
    const char* Tip;
    void (EditorControl::*Run)();
};

const Command kCommands[] = {
    { "fbnSaveEdit", "Save all tiles to file", &EditorControl::SaveEdit },
    { "fbnReload", "Reload all tiles", &EditorControl::Reload },
    { "fbnEditClear", "Clear all tiles", &EditorControl::EditClear },
    { "fbnEditZoomOut", "Zoom in", &EditorControl::EditZoomOut },
    { "fbnEditZoomIn", "Zoom out", &EditorControl::EditZoomIn },
};

const char* const kToolNames[] = { "fbnSelect", "fbnPaint", "fbnFill" };
const char* const kToolTips[]
    = { "Switch to 'Select' mode", "Switch to 'Paint' mode", "Switch to 'Fill' mode" };

} // namespace

EditorControl::EditorControl(Shell& shell, QWidget* parent)
    : QWidget(parent)
    , m_shell(shell)
{
    setObjectName("EditorControl");
    setWindowTitle("Editor Control");
    setFixedSize(kClientSize);
    // Space in the editor hands the keyboard to this window.
    setFocusPolicy(Qt::StrongFocus);
    BuildControls();
}

void EditorControl::BuildControls()
{
    auto place = [](FlatButton* button, int index) {
        const QPoint at = Cell(index % 3, index / 3);
        button->Place(at.x(), at.y(), kSide, kSide);
    };
    for (int tool = 0; tool < 3; ++tool) {
        auto* button = new FlatButton(kToolNames[tool], kToolTips[tool], this, true);
        place(button, tool);
        connect(button, &QToolButton::clicked, this, [this, tool] { ChooseTool(tool); });
        m_toolButtons[static_cast<size_t>(tool)] = button;
    }
    m_toolButtons[0]->setChecked(true);

    auto* separator = new QFrame(this);
    separator->setObjectName("fbnSeparator1");
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    separator->setGeometry(kMargin, kMargin + kPitch - 2, 3 * kPitch - 4, 6);

    int index = 3;
    for (const Command& command : kCommands) {
        auto* button = new FlatButton(command.Name, command.Tip, this);
        place(button, index++);
        connect(button, &QToolButton::clicked, this, command.Run);
    }
    m_fbnEditorGrid = new FlatButton("fbnEditorGrid", "Grid on/off", this, true);
    place(m_fbnEditorGrid, index++);
    m_fbnEditorGrid->setChecked(true);
    connect(m_fbnEditorGrid, &QToolButton::clicked, this, [this] { EditorGridClicked(); });
    m_fbnNonCopied = new FlatButton("fbnNonCopied", "Show/hide noncopied tiles", this, true);
    place(m_fbnNonCopied, index++);
    connect(m_fbnNonCopied, &QToolButton::clicked, this, [this] { NonCopiedClicked(); });
    auto* converter = new FlatButton("fbnCOutPut", "Open the 'C Output' tool", this);
    place(converter, index++);
    connect(converter, &QToolButton::clicked, this, [this] { m_shell.Converter->ShowConverter(); });
}

void EditorControl::ChooseTool(int tool)
{
    m_shell.Ws.EditorTool = static_cast<uint8_t>(tool);
    for (int i = 0; i < 3; ++i)
        m_toolButtons[static_cast<size_t>(i)]->setChecked(i == tool);
}

void EditorControl::SaveEdit()
{
    const ChangeScope change(m_shell, "save all");
    const SaveAllResult result
        = SaveAllTiles(m_shell.Ws, m_shell.Ask, m_shell.Main->SaveWarningOn());
    m_shell.Main->SetInfo(QString::fromStdString(result.InfoText));
    m_shell.BrowserView->ReloadBrowser();
}

void EditorControl::Reload()
{
    const ChangeScope change(m_shell, "reload all");
    Editor& editor = *m_shell.EditorView;
    if (ReloadAllTiles(m_shell.Ws, m_shell.Ask, editor.Canvas(), editor.CurrentOptions()))
        editor.Refresh();
}

void EditorControl::EditClear()
{
    const ChangeScope change(m_shell, "clear all");
    Editor& editor = *m_shell.EditorView;
    TileControl& tile = *m_shell.TilePanel;
    if (!ClearAllTiles(
            m_shell.Ws, m_shell.Ask, editor.Canvas(), editor.CurrentOptions(), tile.Tool()))
        return;
    tile.LoadTile(-1);
    editor.Refresh();
    m_shell.Main->SyncWindowToggles();
}

void EditorControl::EditZoomOut()
{
    Editor& editor = *m_shell.EditorView;
    if (EditorZoomIn(m_shell.Ws, editor.Canvas(), editor.CurrentOptions()))
        ZoomChanged();
}

void EditorControl::EditZoomIn()
{
    Editor& editor = *m_shell.EditorView;
    if (EditorZoomOut(m_shell.Ws, editor.Canvas(), editor.CurrentOptions()))
        ZoomChanged();
}

void EditorControl::ZoomChanged()
{
    m_shell.EditorView->Refresh();
    m_shell.Main->SyncWindowToggles();
    m_shell.EditorView->FormatEditScr();
}

void EditorControl::EditorGridClicked()
{
    m_shell.EditorView->RedrawEditor();
    m_shell.Main->SyncWindowToggles();
}

void EditorControl::NonCopiedClicked()
{
    m_shell.EditorView->RedrawEditor();
    m_shell.Main->SyncNonCopiedCheck();
}

void EditorControl::FlipGrid()
{
    SetGridToggle(!GridOn());
    EditorGridClicked();
}

void EditorControl::FlipNonCopied()
{
    SetNonCopiedToggle(!NonCopiedOn());
    NonCopiedClicked();
}

bool EditorControl::GridOn() const
{
    return m_fbnEditorGrid->isChecked();
}

bool EditorControl::NonCopiedOn() const
{
    return m_fbnNonCopied->isChecked();
}

void EditorControl::SetGridToggle(bool down)
{
    m_fbnEditorGrid->setChecked(down);
}

void EditorControl::SetNonCopiedToggle(bool down)
{
    m_fbnNonCopied->setChecked(down);
}

} // namespace mosak
