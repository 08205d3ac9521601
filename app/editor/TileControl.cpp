#include "app/editor/TileControl.h"

#include "app/core/ApplyRedraws.h"

#include "app/browser/Browser.h"
#include "app/core/FlatButton.h"
#include "app/editor/Editor.h"
#include "app/shell/ChangeMarks.h"
#include "app/shell/MainForm.h"
#include "lib/browser/BrowserScroll.h"
#include "lib/core/Workspace.h"

#include <QLabel>
#include <QLineEdit>

namespace mosak {
namespace {

constexpr QSize kClientSize(126, 144);
constexpr int kButtonSide = 28;

struct Command {
    const char* Name;
    const char* Tip;
    void (TileControl::*Run)();
};

// Rows of four: the writes and the reload, the reshaping, the search.
const Command kCommands[] = {
    { "fbnSaveTile", "Save the selected tile to file", &TileControl::SaveTile },
    { "fbnReloadTile", "Reload the selected tile from file", &TileControl::ReloadTile },
    { "fbnDeleteSprite", "Clear the selected tile", &TileControl::DeleteSprite },
    { "fbnCopySelTile", "Copy selected tile to the selected position in the browser",
        &TileControl::CopySelTile },
    { "fbnCopyToAddress", "Copy selected tile to the address beneath",
        &TileControl::CopyToAddress },
    { "fbnFlipX", "Horizantally flip the selected tile", &TileControl::FlipX },
    { "fbnFlipY", "Vertically flip the selected tile", &TileControl::FlipY },
    { "fbnRotate", "Rotate the selected tile", &TileControl::Rotate },
    { "fbnFindTile", "Find the selected tile in the ROM, also mirrored and flipped",
        &TileControl::FindTileInRom },
};

} // namespace

TileControl::TileControl(Shell& shell, QWidget* parent)
    : QWidget(parent)
    , m_shell(shell)
{
    setObjectName("TileControl");
    setWindowTitle("Tile Tool");
    setFixedSize(kClientSize);
    BuildControls();
    // The Change handling runs once when the window loads.
    m_tool.AddressTextChanged(m_shell.Ws, m_txtAddress->text().toStdString());
    ShowAddress();
}

void TileControl::BuildControls()
{
    m_txtAddress = new QLineEdit("0", this);
    m_txtAddress->setObjectName("txtAddress");
    m_txtAddress->setToolTip("Tile Address (Decimal)");
    m_txtAddress->setGeometry(4, 4, 118, 20);
    connect(m_txtAddress, &QLineEdit::textEdited, this,
        [this](const QString& text) { AddressEdited(text); });

    m_lblHex = new QLabel("0", this);
    m_lblHex->setObjectName("lblHex");
    m_lblHex->setToolTip("Tile Address (Hex)");
    m_lblHex->setFrameShape(QFrame::Box);
    m_lblHex->setAlignment(Qt::AlignCenter);
    m_lblHex->setGeometry(4, 28, 118, 18);

    for (size_t i = 0; i < std::size(kCommands); ++i) {
        const Command& command = kCommands[i];
        auto* button = new FlatButton(command.Name, command.Tip, this);
        const int column = static_cast<int>(i % 4);
        const int row = static_cast<int>(i / 4);
        button->Place(4 + column * 30, 52 + row * 30, kButtonSide, kButtonSide);
        connect(button, &QToolButton::clicked, this, command.Run);
    }
}

void TileControl::LoadTile(int slot)
{
    m_tool.LoadTile(m_shell.Ws, slot);
    ShowAddress();
}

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
    m_txtAddress->setEnabled(m_tool.AddressEnabled());
    m_lblHex->setText(QString::fromStdString(m_tool.HexText()));
}

void TileControl::FinishWrite(const TileCommandResult& result)
{
    ApplyRedraws(m_shell, result.Redraw);
}

void TileControl::ShowEditor()
{
    m_shell.EditorView->Refresh();
}

void TileControl::SaveTile()
{
    const ChangeScope change(m_shell, "save tile");
    FollowSlot();
    FinishWrite(m_tool.SaveTile(m_shell.Ws, m_shell.Ask, m_shell.Main->SaveWarningOn()));
}

void TileControl::CopySelTile()
{
    const ChangeScope change(m_shell, "save tile to selection");
    FollowSlot();
    FinishWrite(m_tool.CopySelTile(
        m_shell.Ws, m_shell.Ask, m_shell.Main->SaveWarningOn(), SelectedTileAddress(m_shell.Ws)));
}

void TileControl::CopyToAddress()
{
    const ChangeScope change(m_shell, "save tile to address");
    FollowSlot();
    FinishWrite(m_tool.CopyToAddress(m_shell.Ws, m_shell.Ask, m_shell.Main->SaveWarningOn()));
}

void TileControl::FindTileInRom()
{
    m_shell.Main->ShowFindTile();
}

void TileControl::ReloadTile()
{
    const ChangeScope change(m_shell, "reload tile");
    FollowSlot();
    Editor& editor = *m_shell.EditorView;
    if (m_tool.ReloadTile(m_shell.Ws, editor.Canvas(), editor.CurrentOptions()))
        ShowEditor();
}

void TileControl::DeleteSprite()
{
    const ChangeScope change(m_shell, "clear tile");
    FollowSlot();
    Editor& editor = *m_shell.EditorView;
    if (!m_tool.DeleteTile(m_shell.Ws, editor.Canvas(), editor.CurrentOptions()))
        return;
    ShowAddress();
    ShowEditor();
}

void TileControl::FlipX()
{
    const ChangeScope change(m_shell, "flip tile");
    FollowSlot();
    Editor& editor = *m_shell.EditorView;
    if (m_tool.FlipX(m_shell.Ws, editor.Canvas(), editor.CurrentOptions()))
        ShowEditor();
}

void TileControl::FlipY()
{
    const ChangeScope change(m_shell, "mirror tile");
    FollowSlot();
    Editor& editor = *m_shell.EditorView;
    if (m_tool.FlipY(m_shell.Ws, editor.Canvas(), editor.CurrentOptions()))
        ShowEditor();
}

void TileControl::Rotate()
{
    const ChangeScope change(m_shell, "rotate tile");
    FollowSlot();
    Editor& editor = *m_shell.EditorView;
    if (m_tool.Rotate(m_shell.Ws, editor.Canvas(), editor.CurrentOptions()))
        ShowEditor();
}

} // namespace mosak
