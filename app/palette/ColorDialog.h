#pragma once

#include "app/shell/Shell.h"
#include "lib/palette/ColorDialogLogic.h"

#include <QWidget>

#include <array>

class QLabel;
class QScrollBar;

namespace mosak {

// The colour dialog: one colour on three 0..255 bars (vsbColor0 to 2, red,
// green, blue) with their values in 8 and 5 bits (lblColorValue0 to 5) and a
// preview that confirms (lblColorPreview). A non-modal tool window that is
// shown and hidden, never made anew; it keeps its place between uses.
class ColorDialog : public QWidget {
    Q_OBJECT
public:
    explicit ColorDialog(Shell& shell, QWidget* parent = nullptr);

    // Loads entry index of Palette and shows the dialog; a dialog already
    // shown takes the new entry.
    void EditPaletteEntry(int index);

    // ColorDialog.SetColor: loads the bars with a colour and remembers where
    // the confirmed colour goes: -1 for the working palette, else the number
    // of a colour set. The caller then shows the dialog.
    void SetColor(int16_t targetSet, int16_t index, Color color);
    // Shows the dialog in front, without waiting for it.
    void ShowDialog();

    const ColorDialogLogic& Logic() const { return m_logic; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void BarChanged(int bar, int value);
    void ShowColor();
    void Confirm();

    Shell& m_shell;
    ColorDialogLogic m_logic;
    std::array<QScrollBar*, 3> m_vsbColor {};
    std::array<QLabel*, 6> m_lblColorValue {};
    QLabel* m_lblColorPreview = nullptr;
};

} // namespace mosak
