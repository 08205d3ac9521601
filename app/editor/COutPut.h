#pragma once

#include "app/shell/Shell.h"
#include "lib/editor/CConverter.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QScrollBar;

namespace mosak {

// The C converter: editor tiles as Game Boy Advance objects, and the palette,
// as C source in header files. A child window of the main window that keeps
// its settings while it is hidden.
class COutPut : public QWidget {
    Q_OBJECT
public:
    explicit COutPut(Shell& shell, QWidget* parent = nullptr);

    // fbnCOutPut of the editor control panel.
    void ShowConverter();
    const COutPutState& State() const { return m_state; }

private:
    void BuildControls();
    // cboSize and cboShape Click, hsbRows and hsbLines Change and Scroll.
    void SizeChanged();
    // The bars and labels as FormatObjSize left them.
    void ShowSize();
    // What the converters read from the controls that FormatObjSize does not.
    void TakeSettings();
    void ConvertTiles();
    void ConvertPalette();
    void CloseConverter();
    // Puts the converter's frame where all of it shows.
    void PlaceInView(QWidget* frame);

    Shell& m_shell;
    COutPutState m_state;
    QComboBox* m_cboSize = nullptr;
    QComboBox* m_cboShape = nullptr;
    QScrollBar* m_hsbRows = nullptr;
    QScrollBar* m_hsbLines = nullptr;
    QLabel* m_lblRows = nullptr;
    QLabel* m_lblLines = nullptr;
    QComboBox* m_cboTilemode = nullptr;
    QLineEdit* m_txtSprite = nullptr;
    QLineEdit* m_txtPalette = nullptr;
    QComboBox* m_cboPaletteType = nullptr;
    QComboBox* m_cboColorCount = nullptr;
    QLabel* m_lblInfo = nullptr;
    bool m_placed = false;
};

} // namespace mosak
