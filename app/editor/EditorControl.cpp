/*
 * Builds the editor's tool window and runs its commands. BuildControls ties the buttons to
 * methods; these call library functions on the shared workspace and the editor's canvas, then ask
 * for the redraws that fit the result. Save, reload and clear run inside a ChangeScope, while the
 * tool, zoom and display commands do not. The grid and non-copied states live in the two toggle
 * buttons themselves, so a toggle has to be set before the redraw that depends on it. The other
 * windows are reached through the Shell when a command runs, not during construction.
 */
#include "app/editor/EditorControl.h"

#include "app/core/Controls.h"
#include "app/core/FlatButton.h"
#include "app/editor/COutPut.h"
#include "app/editor/Editor.h"
#include "app/editor/TileControl.h"
#include "app/shell/Shell.h"
#include "lib/core/Workspace.h"
#include "lib/editor/EditorCommands.h"
#include "lib/editor/EditorDrawing.h"

namespace mosak {
namespace {

// The last column starts at 80 and the last row at 122; with buttons of 34 and a margin of 4 that
// gives 118 by 160.
constexpr QSize kClientSize(118, 160);

using K = ControlKind;

// Three columns of buttons 38 pixels apart: the tools, the separator, then
// the commands on all tiles, the zoom and grid, the non-copied display and
// the converter; the rows below the separator start 4 pixels further down.
const ControlRow kControls[] = {
    { .Name = "fbnSelect",
        .Kind = K::Toggle,
        .Place = { 4, 4, 34, 34 },
        .Tip = "Switch to 'Select' mode",
        .Value = 1 },
    { "fbnPaint", K::Toggle, { 42, 4, 34, 34 }, "", "Switch to 'Paint' mode" },
    { "fbnFill", K::Toggle, { 80, 4, 34, 34 }, "", "Switch to 'Fill' mode" },
    { "fbnSeparator1", K::Separator, { 4, 40, 110, 6 } },
    { "fbnSaveEdit", K::FlatButton, { 4, 46, 34, 34 }, "", "Save all tiles to file" },
    { "fbnReload", K::FlatButton, { 42, 46, 34, 34 }, "", "Reload all tiles" },
    { "fbnEditClear", K::FlatButton, { 80, 46, 34, 34 }, "", "Clear all tiles" },
    { "fbnEditZoomOut", K::FlatButton, { 4, 84, 34, 34 }, "", "Zoom in" },
    { "fbnEditZoomIn", K::FlatButton, { 42, 84, 34, 34 }, "", "Zoom out" },
    { .Name = "fbnEditorGrid",
        .Kind = K::Toggle,
        .Place = { 80, 84, 34, 34 },
        .Tip = "Grid on/off",
        .Value = 1 },
    { "fbnNonCopied", K::Toggle, { 4, 122, 34, 34 }, "", "Show/hide noncopied tiles" },
    { "fbnCOutPut", K::FlatButton, { 42, 122, 34, 34 }, "", "Open the 'C Output' tool" },
};

// The tools in the order of their numbers.
const char* const kToolNames[] = { "fbnSelect", "fbnPaint", "fbnFill" };

// What the other buttons run on a click.
const std::pair<const char*, void (EditorControl::*)()> kCommands[] = {
    { "fbnSaveEdit", &EditorControl::SaveEdit },
    { "fbnReload", &EditorControl::Reload },
    { "fbnEditClear", &EditorControl::EditClear },
    { "fbnEditZoomOut", &EditorControl::EditZoomOut },
    { "fbnEditZoomIn", &EditorControl::EditZoomIn },
    { "fbnEditorGrid", &EditorControl::EditorGridClicked },
    { "fbnNonCopied", &EditorControl::NonCopiedClicked },
};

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
    const Controls controls(this, kControls);
    for (int tool = 0; tool < 3; ++tool) {
        auto* button = controls.Get<FlatButton>(kToolNames[tool]);
        // The lambda copies tool, so each button keeps its own number after the loop has ended.
        connect(button, &QToolButton::clicked, this, [this, tool] { ChooseTool(tool); });
        m_toolButtons[static_cast<size_t>(tool)] = button;
    }
    for (const auto& [name, run] : kCommands)
        connect(controls.Get<FlatButton>(name), &QToolButton::clicked, this, run);
    m_fbnEditorGrid = controls.Get<FlatButton>("fbnEditorGrid");
    m_fbnNonCopied = controls.Get<FlatButton>("fbnNonCopied");
    connect(controls.Get<FlatButton>("fbnCOutPut"), &QToolButton::clicked, this,
        [this] { m_shell.COutPut->ShowConverter(); });
}

// Sets all three buttons, not just the new one, so that exactly one is down even after a click on
// the tool already in use. Tool 1 stores 1 and leaves the buttons up, down, up. setChecked emits
// no clicked signal, so the loop does not call this method again. The tool must be 0 to 2: another
// number would leave all the buttons up.
void EditorControl::ChooseTool(int tool)
{
    m_shell.Ws.EditorTool = static_cast<uint8_t>(tool);
    for (int i = 0; i < 3; ++i)
        m_toolButtons[static_cast<size_t>(i)]->setChecked(i == tool);
    m_shell.MainForm->ShowEditorTool(tool);
}

// Gives SaveAll the void signature that the command table needs; the result is dropped here, while
// callers that must know whether the save succeeded use SaveAll.
void EditorControl::SaveEdit()
{
    SaveAll();
}

bool EditorControl::SaveAll()
{
    const ChangeScope change(m_shell, "save all");
    const SaveAllResult result
        = SaveAllTiles(m_shell.Ws, m_shell.Ask, m_shell.MainForm->SaveWarningOn());
    // The text and the redraws are taken from the result whether or not the save was completed, so
    // a refused or failed save is reported in the same way.
    m_shell.MainForm->SetInfo(QString::fromStdString(result.InfoText));
    ApplyRedraws(m_shell, result.Redraw());
    return result.Done();
}

// ReloadAllTiles gets the canvas and the display options along with the workspace, so only the
// follow-up redraws are left for here; when it returns false there are none.
void EditorControl::Reload()
{
    const ChangeScope change(m_shell, "reload all");
    Editor& editor = *m_shell.Editor;
    if (ReloadAllTiles(m_shell.Ws, m_shell.Ask, editor.Canvas(), editor.CurrentOptions()))
        ApplyRedraws(m_shell, kAfterCanvasDrawn);
}

void EditorControl::EditClear()
{
    const ChangeScope change(m_shell, "clear all");
    Editor& editor = *m_shell.Editor;
    TileControl& tile = *m_shell.TileControl;
    // A false result ends the command before the tile tool, the redraws or the main window's
    // toggles are touched.
    if (!ClearAllTiles(
            m_shell.Ws, m_shell.Ask, editor.Canvas(), editor.CurrentOptions(), tile.Tool()))
        return;
    tile.LoadTile(-1);
    ApplyRedraws(m_shell, kAfterCanvasDrawn);
    m_shell.MainForm->SyncWindowToggles();
}

// The method is named after its button and the library function after the effect, which is why the
// two names are opposite. ZoomChanged runs only if the function reports a change.
void EditorControl::EditZoomOut()
{
    Editor& editor = *m_shell.Editor;
    if (EditorZoomIn(m_shell.Ws, editor.Canvas(), editor.CurrentOptions()))
        ZoomChanged();
}

void EditorControl::EditZoomIn()
{
    Editor& editor = *m_shell.Editor;
    if (EditorZoomOut(m_shell.Ws, editor.Canvas(), editor.CurrentOptions()))
        ZoomChanged();
}

// FormatEditScr comes last and scrolls back to the top left, so a change of zoom does not keep the
// scroll position.
void EditorControl::ZoomChanged()
{
    ApplyRedraws(m_shell, kAfterCanvasDrawn);
    m_shell.MainForm->SyncWindowToggles();
    m_shell.Editor->FormatEditScr();
}

// By the time this runs the toggle already holds its new state; nothing is flipped here, the state
// is only passed on to the canvas and the main window.
void EditorControl::EditorGridClicked()
{
    ApplyRedraws(m_shell, kAfterEditorOptions);
    m_shell.MainForm->SyncWindowToggles();
}

void EditorControl::NonCopiedClicked()
{
    ApplyRedraws(m_shell, kAfterEditorOptions);
    m_shell.MainForm->SyncNonCopiedCheck();
}

// Setting the toggle emits no clicked signal, so the click's handler is called by hand, after the
// new state is in place for the redraw to read.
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

// Only clicked is connected in this window, and setChecked does not emit it, so a caller can bring
// the button in line without causing a redraw.
void EditorControl::SetGridToggle(bool down)
{
    m_fbnEditorGrid->setChecked(down);
}

void EditorControl::SetNonCopiedToggle(bool down)
{
    m_fbnNonCopied->setChecked(down);
}

} // namespace mosak
