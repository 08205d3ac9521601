#pragma once

#include "app/shell/Shell.h"

#include <QWidget>

#include <array>

namespace mosak {

class FlatButton;

// The tool window that goes with the editor: the select, paint and fill
// tools, save, reload and clear of all tiles, the editor zoom, and the two
// toggles whose state is a display option of the editor (grid, non-copied
// slots). The main window's Editor menu and the editor's keys run the same
// commands through the methods named after their buttons.
class EditorControl : public QWidget {
    Q_OBJECT
public:
    explicit EditorControl(Shell& shell, QWidget* parent = nullptr);

    // fbnSelect, fbnPaint, fbnFill (tool 0, 1, 2): EditorTool, the three
    // buttons and the check marks of the Editor menu's mode items.
    void ChooseTool(int tool);
    void SaveEdit();
    // Save all as SaveEdit runs it; true when every tile to be written
    // reached the file (ConfirmWrite agreed and no write failed).
    bool SaveAll();
    void Reload();
    void EditClear();
    // Enlarges, as its tooltip "Zoom in" says.
    void EditZoomOut();
    // Reduces: "Zoom out".
    void EditZoomIn();
    void EditorGridClicked();
    void NonCopiedClicked();
    // Turn a toggle over, then do what its click does.
    void FlipGrid();
    void FlipNonCopied();

    // The toggles' states, down = true. Setting them runs no handler.
    bool GridOn() const;
    bool NonCopiedOn() const;
    void SetGridToggle(bool down);
    void SetNonCopiedToggle(bool down);

    FlatButton* GridToggle() const { return m_fbnEditorGrid; }
    FlatButton* NonCopiedToggle() const { return m_fbnNonCopied; }

private:
    void BuildControls();
    void ZoomChanged();

    Shell& m_shell;
    std::array<FlatButton*, 3> m_toolButtons {};
    FlatButton* m_fbnEditorGrid = nullptr;
    FlatButton* m_fbnNonCopied = nullptr;
};

} // namespace mosak
