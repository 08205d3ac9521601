#pragma once

#include "app/shell/Shell.h"

#include <QWidget>
#include <cstdint>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QScrollBar;

namespace mosak {

class FlatButton;

// The tool window that steers the browser: file buttons, zoom and grid, the
// address box with go-to and shift, the mode list, the browser size and the
// Bitmap Mode settings.
class BrowserControl : public QWidget {
    Q_OBJECT
public:
    explicit BrowserControl(Shell& shell, QWidget* parent = nullptr);

    // Fills the mode list and selects the first entries, which selects "Snes 4bpp".
    void Load();

    void ZoomIn();
    void ZoomOut();
    // Turns the grid toggle over and does what its click does.
    void FlipGrid();
    void GridClicked();
    void GoToAddress();
    void SelectModeAt(int listPosition);
    void ShowAddressText(const std::string& text);
    // The "Compressed at" box shows the offset of the stream shown, empty
    // while the file's bytes are; the way back is there only while a stream is.
    void ShowStreamShown();
    // The shift bar, its label and ShiftAmount at value, without scrolling.
    void ShowShift(int value);
    std::string AddressText() const;

    // Brings the size bars and their labels in line with the workspace.
    void SyncSizeBars();
    void SetGridToggle(bool down);

    int RowsBarValue() const;
    int LinesBarValue() const;

    FlatButton* GridToggle() const { return m_fbnGrid; }
    QComboBox* ModeList() const { return m_cboMode; }

private:
    // Enter in the "Compressed at" box: the stream at the offset typed.
    void CompressedAtEntered();

    void BuildControls();
    void ShiftChanged(int value);
    void RowsChanged(int value);
    void LinesChanged(int value);
    void BitmapGeometryChanged();
    void OpenFileMouseDown(Qt::MouseButton button);

    Shell& m_shell;
    FlatButton* m_fbnGrid = nullptr;
    FlatButton* m_fbnOpenFile = nullptr;
    QLineEdit* m_txtAddress = nullptr;
    QLineEdit* m_txtCompressed = nullptr;
    FlatButton* m_fbnFileBytes = nullptr;
    QScrollBar* m_hsbDiv = nullptr;
    QLabel* m_lblDiv = nullptr;
    QComboBox* m_cboMode = nullptr;
    QScrollBar* m_hsbRows = nullptr;
    QLabel* m_lblRows = nullptr;
    QScrollBar* m_hsbLines = nullptr;
    QLabel* m_lblLines = nullptr;
    QComboBox* m_cboBitmapMode = nullptr;
    QScrollBar* m_hsbBitmapWidth = nullptr;
    QLabel* m_lblBitmapWidth = nullptr;
    QScrollBar* m_hsbBitmapHeight = nullptr;
    QLabel* m_lblBitmapHeight = nullptr;
};

} // namespace mosak
