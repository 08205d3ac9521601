#pragma once

#include "app/shell/Shell.h"
#include "lib/editor/MapEntries.h"

#include <QWidget>

#include <optional>

class QComboBox;
class QLineEdit;

namespace mosak {

// "Load a map": a tilemap's address, entry format, size (up to the canvas's
// 16 x 16 entries), tile data address, index offset and second address; Load
// puts the map into the editor, each slot with its entry's flips and palette
// row. The window keeps the map it loaded last, which "Write map entries"
// writes the changed flips and palette rows back into.
class MapDialog : public QWidget {
    Q_OBJECT
public:
    explicit MapDialog(Shell& shell, QWidget* parent = nullptr);

    void ShowDialog();
    // The Editor menu's "Write map entries".
    void WriteEntries();
    const std::optional<MapSpec>& LoadedMap() const { return m_map; }

private:
    void Load();

    Shell& m_shell;
    std::optional<MapSpec> m_map;
    QLineEdit* m_txtMapAddress = nullptr;
    QComboBox* m_cboMapFormat = nullptr;
    QLineEdit* m_txtMapWidth = nullptr;
    QLineEdit* m_txtMapHeight = nullptr;
    QLineEdit* m_txtTilesAddress = nullptr;
    QLineEdit* m_txtIndexOffset = nullptr;
    QLineEdit* m_txtSecondAddress = nullptr;
};

} // namespace mosak
