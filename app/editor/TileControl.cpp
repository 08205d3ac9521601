/*
 * Builds the tile tool's small window and passes its buttons on to a TileTool, which holds the
 * slot, its address and the flip mode. Commands that touch the tile open a ChangeScope, let the
 * tool follow its slot, and then run the tool's method. Those that write the file hand their
 * result to FinishWrite, while those that draw on the editor's canvas call ShowEditor when the
 * tool returns true. The address boxes are refilled from the tool, so what they show is its state
 * and not the raw typing.
 */
#include "app/editor/TileControl.h"

#include "app/core/Controls.h"
#include "app/core/FlatButton.h"
#include "app/editor/Editor.h"
#include "app/shell/Shell.h"
#include "lib/browser/BrowserScroll.h"
#include "lib/core/Workspace.h"
#include "lib/editor/EditorDrawing.h"

#include <QLabel>
#include <QLineEdit>

namespace mosak {
namespace {

// Four columns of 28 with gaps of 2 end at 94 + 28 = 122, and the last row ends at 112 + 28 = 140;
// a margin of 4 gives 126 by 144.
constexpr QSize kClientSize(126, 144);

using K = ControlKind;

// The address above rows of four buttons: the writes and the reload, the
// reshaping, the search.
const ControlRow kControls[] = {
    { "txtAddress", K::TextBox, { 4, 4, 118, 20 }, "0", "Tile Address (Decimal)" },
    { .Name = "lblHex",
        .Kind = K::BoxLabel,
        .Place = { 4, 28, 118, 18 },
        .Caption = "0",
        .Tip = "Tile Address (Hex)",
        .Align = Qt::AlignCenter },
    { "fbnSaveTile", K::FlatButton, { 4, 52, 28, 28 }, "", "Save the selected tile to file" },
    { "fbnReloadTile", K::FlatButton, { 34, 52, 28, 28 }, "",
        "Reload the selected tile from file" },
    { "fbnDeleteSprite", K::FlatButton, { 64, 52, 28, 28 }, "", "Clear the selected tile" },
    { "fbnCopySelTile", K::FlatButton, { 94, 52, 28, 28 }, "",
        "Copy selected tile to the selected position in the browser" },
    { "fbnCopyToAddress", K::FlatButton, { 4, 82, 28, 28 }, "",
        "Copy selected tile to the address beneath" },
    { "fbnFlipX", K::FlatButton, { 34, 82, 28, 28 }, "", "Horizontally flip the selected tile" },
    { "fbnFlipY", K::FlatButton, { 64, 82, 28, 28 }, "", "Vertically flip the selected tile" },
    { "fbnRotate", K::FlatButton, { 94, 82, 28, 28 }, "", "Rotate the selected tile" },
    { "fbnFindTile", K::FlatButton, { 4, 112, 28, 28 }, "",
        "Find the selected tile in the ROM, also mirrored and flipped" },
    { "fbnFlipSlot", K::Toggle, { 34, 112, 28, 28 }, "",
        "Flip the slot rather than its tile's pixels, as a map entry does" },
};

// What each button runs.
const std::pair<const char*, void (TileControl::*)()> kCommands[] = {
    { "fbnSaveTile", &TileControl::SaveTile },
    { "fbnReloadTile", &TileControl::ReloadTile },
    { "fbnDeleteSprite", &TileControl::DeleteSprite },
    { "fbnCopySelTile", &TileControl::CopySelTile },
    { "fbnCopyToAddress", &TileControl::CopyToAddress },
    { "fbnFlipX", &TileControl::FlipX },
    { "fbnFlipY", &TileControl::FlipY },
    { "fbnRotate", &TileControl::Rotate },
    { "fbnFindTile", &TileControl::FindTileInRom },
    { "fbnFlipSlot", &TileControl::ChooseFlipSlot },
};

} // namespace

TileControl::TileControl(Shell& shell, QWidget* parent)
    : QWidget(parent)
    , m_shell(shell)
{
    setObjectName("TileControl");
    setWindowTitle("Tile Tool");
    setFixedSize(kClientSize);
    // Has to come before the address is read below, because it sets m_txtAddress and m_lblHex.
    BuildControls();
    // The Change handling runs once when the window loads.
    m_tool.AddressTextChanged(m_shell.Ws, m_txtAddress->text().toStdString());
    ShowAddress();
}

void TileControl::BuildControls()
{
    const Controls controls(this, kControls);
    m_txtAddress = controls.Get<QLineEdit>("txtAddress");
    // textEdited reports the user's typing but not setText, so the rewrite in ShowAddress does not
    // come back here as another edit.
    connect(m_txtAddress, &QLineEdit::textEdited, this,
        [this](const QString& text) { AddressEdited(text); });
    m_lblHex = controls.Get<QLabel>("lblHex");
    // Each name here must also stand in kControls, since the buttons are looked up by it.
    for (const auto& [name, run] : kCommands)
        connect(controls.Get<FlatButton>(name), &QToolButton::clicked, this, run);
}

void TileControl::LoadTile(int slot)
{
    m_tool.LoadTile(m_shell.Ws, slot);
    ShowAddress();
}

// Refreshes the boxes only when the tool reports true, so calling it before every command costs
// little.
void TileControl::FollowSlot()
{
    if (m_tool.FollowSlot(m_shell.Ws))
        ShowAddress();
}

void TileControl::AddressEdited(const QString& text)
{
    m_tool.AddressTextChanged(m_shell.Ws, text.toStdString());
    ShowAddress();
}

void TileControl::ShowAddress()
{
    const QString text = QString::fromStdString(m_tool.AddressText());
    // Rewriting an unchanged text would move the cursor while the user types.
    if (m_txtAddress->text() != text)
        m_txtAddress->setText(text);
    // The tool also decides whether the address may be edited, so this is set again on each
    // refresh.
    m_txtAddress->setEnabled(m_tool.AddressEnabled());
    m_lblHex->setText(QString::fromStdString(m_tool.HexText()));
}

// The tool's result says which views need redrawing, whereas ShowEditor uses one fixed set for
// changes made on the canvas.
void TileControl::FinishWrite(const TileCommandResult& result)
{
    ApplyRedraws(m_shell, result.Redraw);
}

void TileControl::ShowEditor()
{
    ApplyRedraws(m_shell, kAfterCanvasDrawn);
}

void TileControl::SaveTile()
{
    // The scope lives until the method returns, so following the slot, the write and the redraws
    // all happen inside it.
    const ChangeScope change(m_shell, "save tile");
    // The slot may have been bound to another address since it was loaded; following it first
    // makes the command work on the present one.
    FollowSlot();
    FinishWrite(m_tool.SaveTile(m_shell.Ws, m_shell.Ask, m_shell.MainForm->SaveWarningOn()));
}

void TileControl::CopySelTile()
{
    const ChangeScope change(m_shell, "save tile to selection");
    FollowSlot();
    // The destination is worked out here and passed in; CopyToAddress passes none and leaves
    // finding it to the tool.
    FinishWrite(m_tool.CopySelTile(m_shell.Ws, m_shell.Ask, m_shell.MainForm->SaveWarningOn(),
        SelectedTileAddress(m_shell.Ws)));
}

void TileControl::CopyToAddress()
{
    const ChangeScope change(m_shell, "save tile to address");
    FollowSlot();
    FinishWrite(m_tool.CopyToAddress(m_shell.Ws, m_shell.Ask, m_shell.MainForm->SaveWarningOn()));
}

void TileControl::FindTileInRom()
{
    // Runs without a ChangeScope or FollowSlot, as it does not use m_tool: the main form opens the
    // search.
    m_shell.MainForm->ShowFindTile();
}

void TileControl::ReloadTile()
{
    const ChangeScope change(m_shell, "reload tile");
    FollowSlot();
    Editor& editor = *m_shell.Editor;
    if (m_tool.ReloadTile(m_shell.Ws, editor.Canvas(), editor.CurrentOptions()))
        ShowEditor();
}

void TileControl::DeleteSprite()
{
    const ChangeScope change(m_shell, "clear tile");
    FollowSlot();
    Editor& editor = *m_shell.Editor;
    // On false neither the boxes nor the editor are refreshed.
    if (!m_tool.DeleteTile(m_shell.Ws, editor.Canvas(), editor.CurrentOptions()))
        return;
    // Unlike the flips, the rotation and the reload, clearing refreshes the address boxes as well
    // once the tool has run.
    ShowAddress();
    ShowEditor();
}

void TileControl::ChooseFlipSlot()
{
    // Copies the button's present state and does not toggle it, so a caller other than the button
    // itself must set the button first. By the time clicked arrives, the toggle has already
    // changed.
    m_tool.ChooseFlipSlot(findChild<FlatButton*>("fbnFlipSlot")->isChecked());
}

void TileControl::FlipX()
{
    const ChangeScope change(m_shell, "flip tile");
    FollowSlot();
    Editor& editor = *m_shell.Editor;
    // Whether the slot or the pixels are flipped is not passed here: the tool remembers it from
    // ChooseFlipSlot.
    if (m_tool.FlipX(m_shell.Ws, editor.Canvas(), editor.CurrentOptions()))
        ShowEditor();
}

void TileControl::FlipY()
{
    const ChangeScope change(m_shell, "mirror tile");
    FollowSlot();
    Editor& editor = *m_shell.Editor;
    if (m_tool.FlipY(m_shell.Ws, editor.Canvas(), editor.CurrentOptions()))
        ShowEditor();
}

void TileControl::Rotate()
{
    const ChangeScope change(m_shell, "rotate tile");
    FollowSlot();
    Editor& editor = *m_shell.Editor;
    if (m_tool.Rotate(m_shell.Ws, editor.Canvas(), editor.CurrentOptions()))
        ShowEditor();
}

} // namespace mosak
