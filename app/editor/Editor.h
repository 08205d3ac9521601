#pragma once

#include "app/shell/Shell.h"
#include "lib/editor/EditorDrawing.h"
#include "lib/editor/EditorInteraction.h"

#include <QMdiSubWindow>

class QScrollBar;

namespace mosak {

class FlatButton;
class SurfaceView;

// The editor canvas: a sizable child window whose drawing area shows the 256
// slots zoomed, with grid and selection box, scrolled by hsbEdit and vsbEdit.
// The select, paint and fill tools work by mouse, slots move by dragging, and
// tiles travel to and from the browser by dragging out of one window and
// releasing over the other.
class Editor : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit Editor(Shell& shell, QWidget* parent = nullptr);

    // The whole canvas drawn again and shown.
    void RedrawEditor();
    // After a change of Palette, once the browser is redrawn: every slot
    // rendered again, then the canvas redrawn.
    void RepaintAfterPaletteChange();
    // Places the fit button and the scroll bars and scrolls back to the top left.
    void FormatEditScr();
    // Shows what was drawn into the canvas since it was last shown.
    void Refresh();
    // fbnFit: the window just large enough for the whole canvas.
    void Fit();
    // A browser tile released at a point of the drawing area.
    void DragToEditor(int x, int y);
    // The key handler on classic key codes (see app/core/KeyCodes.h).
    void HandleKey(int keyCode, int modifiers);
    // Gives the keyboard focus to the canvas.
    void GiveFocus();
    // Every slot emptied, then the canvas drawn.
    void ClearEditor();

    EditorCanvas& Canvas() { return m_canvas; }
    // The display options as the editor control panel's toggles hold them.
    EditorOptions CurrentOptions() const;

    SurfaceView* DrawingArea() const { return m_view; }
    QScrollBar* HorizontalBar() const { return m_hsbEdit; }
    QScrollBar* VerticalBar() const { return m_vsbEdit; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void AreaResized();
    void MouseReport(QMouseEvent* event);
    void MouseUp(QMouseEvent* event);
    // A press begins a change for the history (a paint stroke, a fill, a
    // drag of a slot) and its release ends it.
    void BeginStroke(QPoint point);
    void EndStroke();
    void OfferToBrowser(QPoint point);
    void ShowEditorMenu(QPoint globalPoint);
    void RunKeyAction(EditorKeyAction action);
    void RunCtrlKeyAction(EditorCtrlKeyAction action);

    Shell& m_shell;
    EditorCanvas m_canvas;
    bool m_strokeOpen = false;
    QWidget* m_area = nullptr;
    SurfaceView* m_view = nullptr;
    QScrollBar* m_hsbEdit = nullptr;
    QScrollBar* m_vsbEdit = nullptr;
    FlatButton* m_fbnFit = nullptr;
};

} // namespace mosak
