#pragma once

#include "app/shell/Shell.h"
#include "lib/tiles/TileFormat.h"

#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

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
    // Reads the tile formats of the user's own again (after one was saved)
    // and lists them after the built-in modes; what is current stays
    // selected, and a format of the name of the active one becomes active in
    // its new version.
    void ReloadFormats();
    // The formats the Modes list shows after the built-in modes.
    const std::vector<TileFormatFile>& Formats() const { return m_formats; }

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
    // The formats found; the status line names a definition file refused.
    void LoadFormats();
    void FillModeList();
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
    std::vector<TileFormatFile> m_formats;
};

} // namespace mosak
