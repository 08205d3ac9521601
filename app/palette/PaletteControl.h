#pragma once

#include "app/shell/Shell.h"
#include "lib/browser/Surface.h"

#include <QWidget>

class QFrame;
class QLabel;
class QMouseEvent;

namespace mosak {

class FlatButton;
class SurfaceView;

// The palette panel: the first 4, 16 or 256 entries of Palette as a grid of
// squares (picColor), the current drawing colour (shpCol), the view switch
// and the rotation of the whole palette by the shift amount that the
// fbnPalShiftNum button shows.
class PaletteControl : public QWidget {
    Q_OBJECT
public:
    explicit PaletteControl(Shell& shell, QWidget* parent = nullptr);

    // The grid and the current-colour strip, from Palette and CurrentColor.
    void RedrawPalettePanel();
    // The shift amount; a mode selection sets it to the colours of its depth.
    void SetShiftCountCaption(const QString& caption);

    SurfaceView* Grid() const { return m_picColor; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    // Shows what the surface holds, with shpCol in Palette[CurrentColor].
    void ShowPanel();
    void GridMouseDown(QMouseEvent* event);
    void GridMouseMove(QMouseEvent* event);
    void SwitchView();
    void RotateLeft();
    void RotateRight();

    Shell& m_shell;
    Surface m_panel;
    SurfaceView* m_picColor = nullptr;
    QFrame* m_shpCol = nullptr;
    QLabel* m_lblSwitch = nullptr;
    FlatButton* m_fbnPalShiftNum = nullptr;
};

} // namespace mosak
