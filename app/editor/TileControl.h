#pragma once

#include "app/shell/Shell.h"
#include "lib/editor/TileTool.h"

#include <QWidget>

class QLabel;
class QLineEdit;

namespace mosak {

// The tile tool: works on the editor slot last selected, shows its file
// address in decimal (txtAddress, which the user may edit) and hexadecimal
// (lblHex), and offers the commands on its tile. The editor hands the slot
// over through LoadTile; the Tile menu and the editor's keys run the commands
// through the methods named after their buttons.
class TileControl : public QWidget {
    Q_OBJECT
public:
    explicit TileControl(Shell& shell, QWidget* parent = nullptr);

    // slot 0 to 255, or a negative value for none.
    void LoadTile(int slot);
    TileTool& Tool() { return m_tool; }
    // After the tool's slot may have been bound to another address (a copy or
    // drop into it, a slot exchange): the tool follows it and shows it.
    void FollowSlot();

    void SaveTile();
    void CopySelTile();
    void CopyToAddress();
    void ReloadTile();
    void DeleteSprite();
    void ChooseFlipSlot();
    void FlipX();
    void FlipY();
    void Rotate();
    // fbnFindTile: the find-tile window for the editor's selected slot.
    void FindTileInRom();

private:
    void BuildControls();
    void AddressEdited(const QString& text);
    // txtAddress and lblHex as the tool says.
    void ShowAddress();
    void FinishWrite(const TileCommandResult& result);
    // After the tool drew on the editor's canvas.
    void ShowEditor();

    Shell& m_shell;
    TileTool m_tool;
    QLineEdit* m_txtAddress = nullptr;
    QLabel* m_lblHex = nullptr;
};

} // namespace mosak
