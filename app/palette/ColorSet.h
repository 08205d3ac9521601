#pragma once

#include "app/shell/Shell.h"
#include "lib/core/Color.h"
#include "lib/palette/RomPalette.h"
#include "lib/palette/cPng.h"

#include <QWidget>

#include <memory>

class QComboBox;
class QLineEdit;
class QListWidget;
class QMouseEvent;

namespace mosak {

class ColorSets;
class Controls;
class SurfaceView;

// The colour set tool: the list of named 256-colour sets (lstSets, with the
// selected set's name in txtName and its colours in picColor), the commands
// on it, loading and saving it, and the "Palette Import/Export" group that
// moves a palette between the list and the open ROM. A free-standing tool
// window that is shown and hidden; the list lives as long as the window.
class ColorSet : public QWidget {
    Q_OBJECT
public:
    explicit ColorSet(Shell& shell, QWidget* parent = nullptr);
    ~ColorSet() override;

    // ColorSet.SetColor, for the colour dialog's confirmation: one colour of
    // one set, and the display redrawn.
    void SetColor(int set, int index, Color color);
    // The list and its display shown again (Redraws::ColorSetList).
    void RedrawColorSets();

    ColorSets& Sets() { return *m_sets; }
    SurfaceView* Display() const { return m_picColor; }

    // What the controls run, each named after its control.
    void ApplySet();
    void AddSet();
    void RandomPal();
    void Rename();
    // fbnDeleteSet MouseDown with the button's number (1 left, 2 right, 4 middle).
    void DeleteSet(int button);
    void ColorSetLoad();
    void ColorSetSave();
    void PalIn();
    void PalOut();
    // fbnPalSearch: the places of the file that hold the selected set's
    // first colours become the address box's list, the first one chosen.
    void PalSearch();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    // The transfer group's lists and address as m_transfer holds them.
    void FillTransferGroup(const Controls& controls);
    // lstSets, txtName and picColor as the sets say. The list box is filled
    // anew, with nothing highlighted, when the list was refreshed or its
    // names differ from those shown.
    void ShowSets(bool listRefreshed);
    void EditColorAt(const QMouseEvent* event);
    // The transfer group's controls read into m_transfer, and the address
    // box showing what the operation left in it.
    void ReadTransferControls();
    void ShowAddress();

    Shell& m_shell;
    // Room for 256 sets of 256 colours: too large for the window's own memory.
    std::unique_ptr<ColorSets> m_sets;
    cPng m_png;
    PaletteTransferControls m_transfer;
    QListWidget* m_lstSets = nullptr;
    QLineEdit* m_txtName = nullptr;
    SurfaceView* m_picColor = nullptr;
    QComboBox* m_cboPaletteAddress = nullptr;
    QComboBox* m_cboPaletteType = nullptr;
    QComboBox* m_cboColorCount = nullptr;
};

} // namespace mosak
