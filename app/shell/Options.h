#pragma once

#include "lib/core/Color.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QLabel;
class QToolButton;

namespace mosak {

class Controls;
class Prompter;

// The options window: the three display colours (grid, selection, empty
// slot), the save-warning and benchmark toggles, the check box for backups
// before the first write to a file, and the layout and recent-files commands. A fixed-size
// top-level tool window without a close button: it is left with its OK button, which hands the
// colours over.
//
// The window decides nothing beyond itself: the layout commands and the
// colour hand-over are signals for the main window. Questions and the colour
// chooser go through the prompter. Children carry their documented object
// names (fbnSaveNow, lblGridColor, ...).
class Options : public QWidget {
    Q_OBJECT
public:
    explicit Options(Prompter& prompter, QWidget* parent = nullptr);

    // The swatches; the main window sets them from the workspace before it
    // shows the window.
    void SetColors(Color grid, Color selection, Color empty);
    Color GridColor() const { return m_colors[0]; }
    Color SelectionColor() const { return m_colors[1]; }
    Color EmptyColor() const { return m_colors[2]; }

    // The toggles' states (down = true). Setting them runs no handler.
    bool SaveWarning() const;
    void SetSaveWarning(bool down);
    bool Benchmark() const;
    void SetBenchmark(bool down);

    // OK (also closing the window): the swatch colours go to the workspace's
    // GridColor, SelectionColor and EmptyColor, and the window hides.
    void Ok();

signals:
    // "Save layout".
    void SaveLayoutRequested();
    // "Load layout"; the window then does as OK.
    void LoadLayoutRequested();
    // "Reset to defaults", after the user said Yes; the window then does as
    // OK whatever the answer.
    void ResetLayoutRequested();
    // After "Clear recent files", whatever the answer: the recent-files menu
    // is to be filled from the store again.
    void FillRecentMenuRequested();
    // OK: the colours for the workspace; the views show them at their next
    // redraw.
    void ColorsApplied(Color grid, Color selection, Color empty);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The benchmark caption and the save warning take the room their font needs.
    void FitTexts(const Controls& controls);
    int FitBackupCaption(const Controls& controls);
    void Connect(const Controls& controls);
    void ChooseColor(int swatch);
    void LoadNow();
    void ResetToDefaults();
    void ClearRecent();

    Prompter& m_prompter;
    std::array<Color, 3> m_colors {};
    std::array<QLabel*, 3> m_swatches {};
    QToolButton* m_benchmark = nullptr;
    // How far the controls below the save warning moved down: to let its text
    // show whole, and to make room for the backup check box and its caption.
    int m_below = 0;
    QToolButton* m_saveWarning = nullptr;
    QCheckBox* m_backup = nullptr;
};

} // namespace mosak
