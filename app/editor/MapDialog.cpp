/*
 * Shows the form for a tilemap, loads the map into the editor and writes changed entries back.
 * Load hands the fields over as plain text to ReadMapForm, which gives either a MapSpec or a
 * refusal to show. An accepted spec fills the editor and is kept in m_map. WriteEntries works from
 * that kept spec and not from the fields, so what is typed after a load has no effect on writing
 * until Load is pressed again.
 */
#include "app/editor/MapDialog.h"

#include "app/core/Controls.h"
#include "app/core/FlatButton.h"
#include "app/core/Theme.h"
#include "lib/editor/EditorMap.h"
#include "lib/shell/Prompter.h"

#include <QComboBox>
#include <QLineEdit>

namespace mosak {
namespace {

using K = ControlKind;

// The labels take 8 to 140, so the boxes start at 144 and the window is 144 + 200 + 8 = 352 pixels
// wide.
constexpr int kLabelWidth = 132;
constexpr int kBoxLeft = 8 + kLabelWidth + 4;
constexpr int kBoxWidth = 200;
constexpr int kWidth = kBoxLeft + kBoxWidth + 8;

// The names are the keys by which the constructor finds the controls. The two buttons are placed
// from the right edge: Close at 352 - 8 - 80 = 264 and Load at 176, which leaves 8 pixels between
// them.
const ControlRow kControls[] = {
    { "lblMapAddress", K::Label, { 8, 11, kLabelWidth, 0 }, "Map address" },
    { "txtMapAddress", K::TextBox, { kBoxLeft, 8, kBoxWidth, 20 }, "0",
        "Address of the map's first entry (decimal, or &H hexadecimal)" },
    { "lblMapFormat", K::Label, { 8, 37, kLabelWidth, 0 }, "Entry format" },
    { "cboMapFormat", K::ComboBox, { kBoxLeft, 34, kBoxWidth, 22 }, "",
        "How the console stores one entry of the map" },
    { "lblMapWidth", K::Label, { 8, 65, kLabelWidth, 0 }, "Width and height" },
    { "txtMapWidth", K::TextBox, { kBoxLeft, 62, 40, 20 }, "16", "Entries a row, 1 to 16" },
    { "txtMapHeight", K::TextBox, { kBoxLeft + 48, 62, 40, 20 }, "16", "Rows of entries, 1 to 16" },
    { "lblTilesAddress", K::Label, { 8, 91, kLabelWidth, 0 }, "Tile data address" },
    { "txtTilesAddress", K::TextBox, { kBoxLeft, 88, kBoxWidth, 20 }, "0",
        "Address of tile 0 (in the 8800h mode, of the tile at 9000h)" },
    { "lblIndexOffset", K::Label, { 8, 117, kLabelWidth, 0 }, "Index offset" },
    { "txtIndexOffset", K::TextBox, { kBoxLeft, 114, kBoxWidth, 20 }, "0",
        "Added to every entry's tile number" },
    { "lblSecondAddress", K::Label, { 8, 143, kLabelWidth, 0 }, "Second address" },
    { "txtSecondAddress", K::TextBox, { kBoxLeft, 140, kBoxWidth, 20 }, "",
        "Game Boy Color: the attribute bytes; NES: the attribute table (3C0h after the map when "
        "empty)" },
    { "fbnLoadMap", K::TextButton, { kWidth - 8 - 2 * 80 - 8, 172, 80, 24 }, "Load",
        "Load the map into the editor" },
    { "fbnCloseMap", K::TextButton, { kWidth - 8 - 80, 172, 80, 24 }, "Close", "Close the window" },
};

} // namespace

MapDialog::MapDialog(Shell& shell, QWidget* parent)
    : QWidget(parent, kToolWindowFlags)
    , m_shell(shell)
{
    setObjectName("MapDialog");
    setWindowTitle("Load a map");
    const Controls controls(this, kControls);
    m_txtMapAddress = controls.Get<QLineEdit>("txtMapAddress");
    m_cboMapFormat = controls.Get<QComboBox>("cboMapFormat");
    // Load passes on only the index of the chosen row, so the box must keep the order of
    // MapFormatRows.
    for (const MapFormatRow& row : MapFormatRows())
        m_cboMapFormat->addItem(row.Caption);
    m_txtMapWidth = controls.Get<QLineEdit>("txtMapWidth");
    m_txtMapHeight = controls.Get<QLineEdit>("txtMapHeight");
    m_txtTilesAddress = controls.Get<QLineEdit>("txtTilesAddress");
    m_txtIndexOffset = controls.Get<QLineEdit>("txtIndexOffset");
    m_txtSecondAddress = controls.Get<QLineEdit>("txtSecondAddress");
    connect(controls.Get<FlatButton>("fbnLoadMap"), &QToolButton::clicked, this, &MapDialog::Load);
    // Hiding keeps the window object, and with it the typed fields and the loaded map, for the
    // next ShowDialog.
    connect(controls.Get<FlatButton>("fbnCloseMap"), &QToolButton::clicked, this, &QWidget::hide);
    setFixedSize(kWidth, 172 + 24 + 8);
}

void MapDialog::ShowDialog()
{
    show();
    raise();
    activateWindow();
}

// Does nothing without an open ROM. A refused form returns before the ChangeScope opens, so the
// editor and the map kept from an earlier load stay as they were.
void MapDialog::Load()
{
    if (!m_shell.Ws.RomOpen)
        return;
    const MapForm form { m_txtMapAddress->text().toStdString(), m_cboMapFormat->currentIndex(),
        m_txtMapWidth->text().toStdString(), m_txtMapHeight->text().toStdString(),
        m_txtTilesAddress->text().toStdString(), m_txtIndexOffset->text().toStdString(),
        m_txtSecondAddress->text().toStdString() };
    const auto spec = ReadMapForm(m_shell.Ws, form);
    if (!spec) {
        m_shell.Ask.Show(spec.Refusal());
        return;
    }
    const ChangeScope change(m_shell, "load a map");
    LoadMapIntoEditor(m_shell.Ws, spec.Value());
    m_map = spec.Value();
    ApplyRedraws(m_shell, Redraws(Redraws::Editor) | Redraws::TileTool);
}

// Needs a map from an earlier Load, and says so if there is none.
void MapDialog::WriteEntries()
{
    if (!m_map) {
        m_shell.Ask.ShowMessage("Load a map first: its entries are what is written.",
            kMbExclamation, "Write map entries");
        return;
    }
    const ChangeScope change(m_shell, "write map entries");
    const MapWriteResult result
        = WriteMapEntries(m_shell.Ws, m_shell.Ask, *m_map, m_shell.MainForm->SaveWarningOn());
    // The count goes to the status line only if the write was confirmed; the browser reload below
    // is asked for in both cases.
    if (result.Confirmed)
        m_shell.MainForm->SetInfo(QString("Wrote %1 map entries").arg(result.Written));
    ApplyRedraws(m_shell, Redraws::BrowserReload);
}

} // namespace mosak
