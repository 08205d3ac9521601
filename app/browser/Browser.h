#pragma once

#include "app/shell/Shell.h"
#include "lib/browser/Surface.h"

#include <QWidget>

class QScrollBar;
class QMdiSubWindow;

namespace mosak {

class SurfaceView;
struct BrowserRedraw;

// The tile view of the open file: a fixed-size child window whose drawing area
// shows the decoded cells zoomed, with grid and selection box, and the scroll
// bar that moves through the file.
class Browser : public QWidget {
    Q_OBJECT
public:
    explicit Browser(Shell& shell, QWidget* parent = nullptr);

    void ReloadBrowser();
    void ScrollBrowser();
    void RedrawBrowser();
    void LayoutBrowser();
    void UpdateScrollRange();
    void CopySurfaceToBrowser();
    void DrawGridAndSelection();

    // The Browser window's activation: the line size follows mode and width.
    void Activate();

    QScrollBar* AddressBar() const { return m_vsbAddress; }
    SurfaceView* DrawingArea() const { return m_view; }
    const Surface& WindowSurface() const { return m_windowSurface; }

    // Selects the cell under a drawing-area point, as a left click does.
    void SelectCellAt(int x, int y);
    // The key handler on classic key codes (see app/core/KeyCodes.h).
    void HandleKey(int keyCode, int modifiers);
    // Double-click or Enter: the selected tile into the editor's selected
    // slot; the editor selection moves one column right.
    void CopyToEditor();
    // The editor's selected slot released at a point of the drawing area:
    // written, after the write guard, over the tile of the cell there.
    void DragToBrowser(int x, int y);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void MouseDown(QMouseEvent* event);
    void MouseMove(QMouseEvent* event);
    void MouseUp(QMouseEvent* event);
    void DoubleClick(QMouseEvent* event);
    void ShowSelection();
    void ShowRedraw(const BrowserRedraw& redraw);
    void RepaintWindow();
    QMdiSubWindow* Frame() const;

    Shell& m_shell;
    Surface m_windowSurface;
    SurfaceView* m_view = nullptr;
    QScrollBar* m_vsbAddress = nullptr;
};

} // namespace mosak
