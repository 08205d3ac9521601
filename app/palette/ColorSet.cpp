/*
 * Runs the colour set window, whose widgets come from the kControls table. The commands act on the
 * ColorSets object, which holds the names, the selected set, the name text and the display
 * surface, and ShowSets then copies that state to the widgets. The palette transfer commands read
 * their boxes into m_transfer before they call the ROM functions, since nothing updates it while
 * the user edits. ApplySet and PalOut change the workspace or its file, so each runs inside a
 * ChangeScope and counts as one step of the history.
 */
#include "app/palette/ColorSet.h"

#include "app/core/ProgressWindow.h"
#include "app/core/Theme.h"

#include "app/core/Controls.h"
#include "app/core/FlatButton.h"
#include "app/core/SurfaceView.h"
#include "app/core/Twips.h"
#include "app/palette/ColorDialog.h"
#include "app/shell/Shell.h"
#include "lib/core/Workspace.h"
#include "lib/navigation/RomSearch.h"
#include "lib/palette/ColorSetFiles.h"
#include "lib/palette/ColorSets.h"
#include "lib/palette/Palette.h"
#include "lib/shell/Prompter.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QSignalBlocker>

namespace mosak {
namespace {

// The rightmost buttons end at 260 + 28 = 288, which leaves the same 4 pixels that the left column
// has.
constexpr QSize kClientSize(292, 280);
// picColor's sunken border, 2 pixels a side around the 128-pixel display:
// 1,985 twips at 15 twips per pixel.
constexpr int kBorder = 2;
constexpr int kBorderSide = kSetDisplaySide + 2 * kBorder;

using K = ControlKind;

// The list commands along the top (fbnDeleteSet acts on MouseDown), the list
// with its name and the display, then the palette transfer group.
const ControlRow kControls[] = {
    { "fbnApplySet", K::FlatButton, { 4, 4, 28, 28 }, "",
        "Apply the selected color set as the current set to the browser" },
    { "fbnAddSet", K::FlatButton, { 34, 4, 28, 28 }, "", "Add the editor's color set to the list" },
    { "fbnRandomPal", K::FlatButton, { 94, 4, 28, 28 }, "", "Random Palette" },
    { "fbnColorSetLoad", K::FlatButton, { 134, 4, 28, 28 }, "", "Load the color sets" },
    { "fbnColorSetSave", K::FlatButton, { 164, 4, 28, 28 }, "", "Save the color sets" },
    { "fbnDeleteSet", K::FlatButton, { 64, 4, 28, 28 }, "",
        "Left: Delete current | Right: Clear all" },
    { "fbnClose", K::FlatButton, { 260, 4, 28, 28 }, "", "Close Color Set Tool" },
    { "txtName", K::TextBox, { 4, 38, 140, 20 }, "",
        "This is the description of the selected color set" },
    { "lstSets", K::ListBox, { 4, 62, 140, 126 }, "", "Here the color sets are listed" },
    { "lblColorSetDisplay", K::Caption, { 152, 38, 0, 0 }, "Color Set Display" },
    { "picColorBorder", K::Sunken, { 152, 56, kBorderSide, kBorderSide } },

    { "linPaletteImportExport", K::Separator, { 4, 194, 284, 4 } },
    { "lblPaletteImportExport", K::Caption, { 4, 200, 0, 0 }, "Palette Import/Export" },
    { "cboPaletteAddress", K::EditableComboBox, { 4, 220, 108, 22 }, "",
        "Enter a color palette's address or select one after successfully searching for one" },
    { "cboPaletteType", K::ComboBox, { 116, 220, 172, 22 }, "",
        "Select the type of palette to load/save" },
    { "cboColorCount", K::ComboBox, { 4, 250, 60, 22 }, "",
        "Select how many colors you want to load or save" },
    { "fbnPalIn", K::FlatButton, { 228, 247, 28, 28 }, "",
        "Load a palette from the given address" },
    { "fbnPalOut", K::FlatButton, { 260, 247, 28, 28 }, "",
        "Save the selected palette to the given address" },
    { "fbnPalSearch", K::FlatButton, { 196, 247, 28, 28 }, "",
        "Search the file for the selected palette's first colors" },
};

// What the buttons run on a click.
const std::pair<const char*, void (ColorSet::*)()> kCommands[] = {
    { "fbnApplySet", &ColorSet::ApplySet },
    { "fbnAddSet", &ColorSet::AddSet },
    { "fbnRandomPal", &ColorSet::RandomPal },
    { "fbnColorSetLoad", &ColorSet::ColorSetLoad },
    { "fbnColorSetSave", &ColorSet::ColorSetSave },
    { "fbnClose", &ColorSet::hide },
    { "fbnPalIn", &ColorSet::PalIn },
    { "fbnPalOut", &ColorSet::PalOut },
    { "fbnPalSearch", &ColorSet::PalSearch },
};

// The button numbers the list's MouseDown handler takes.
int ButtonNumber(Qt::MouseButton button)
{
    // A button other than these three gives 0, and the press is still passed on to DeleteSet with
    // that number.
    switch (button) {
    case Qt::LeftButton:
        return kLeftButton;
    case Qt::RightButton:
        return kRightButton;
    case Qt::MiddleButton:
        return kMiddleButton;
    default:
        return 0;
    }
}

} // namespace

ColorSet::ColorSet(Shell& shell, QWidget* parent)
    : QWidget(parent, kToolWindowFlags)
    , m_shell(shell)
    , m_sets(std::make_unique<ColorSets>())
{
    setObjectName("ColorSet");
    setWindowTitle("Color Set");
    setFixedSize(kClientSize);
    // m_sets has to exist by now, because the picture is built on its Display surface. ShowSets
    // has to come after, because the widget pointers it uses are null until BuildControls sets
    // them.
    BuildControls();
    ShowSets(true);
}

// Defined here because the header only declares ColorSets, and unique_ptr needs the complete type
// to delete it.
ColorSet::~ColorSet() = default;

void ColorSet::BuildControls()
{
    const Controls controls(this, kControls);
    for (const auto& [name, run] : kCommands)
        connect(controls.Get<FlatButton>(name), &QToolButton::clicked, this, run);
    // This button is absent from kCommands: clicked reports neither the right button nor which
    // button was used, so eventFilter takes the press itself.
    controls.Get("fbnDeleteSet")->installEventFilter(this);

    m_txtName = controls.Get<QLineEdit>("txtName");
    // textEdited is emitted for the user's typing but not for setText, so ShowSets can fill the
    // box without its text coming back into NameText.
    connect(m_txtName, &QLineEdit::textEdited, this,
        [this](const QString& text) { m_sets->NameText = text.toStdString(); });
    m_txtName->installEventFilter(this);

    m_lstSets = controls.Get<QListWidget>("lstSets");
    connect(m_lstSets, &QListWidget::currentRowChanged, this, [this](int row) {
        // Qt gives -1 when no row is current, and then there is no set to select.
        if (row < 0)
            return;
        m_sets->Select(row);
        // False keeps the clicked row highlighted as long as the names still match; a refill would
        // drop the highlight.
        ShowSets(false);
    });
    connect(m_lstSets, &QListWidget::itemDoubleClicked, this, [this] { ApplySet(); });

    m_picColor = new SurfaceView(m_sets->Display, controls.Get("picColorBorder"));
    m_picColor->setObjectName("picColor");
    m_picColor->setFixedSize(kSetDisplaySide, kSetDisplaySide);
    // The position counts from picColorBorder, so 2 pixels stay free on each side for the sunken
    // frame.
    m_picColor->move(kBorder, kBorder);
    m_picColor->OnMouseDown = [this](QMouseEvent* event) { EditColorAt(event); };

    FillTransferGroup(controls);
}

void ColorSet::FillTransferGroup(const Controls& controls)
{
    m_cboPaletteAddress = controls.Get<QComboBox>("cboPaletteAddress");
    m_cboPaletteAddress->setEditText(QString::fromStdString(m_transfer.AddressText));
    m_cboPaletteType = controls.Get<QComboBox>("cboPaletteType");
    // The items stand in the order of PaletteFormats(), so the index in the box is the
    // FormatPosition that ReadTransferControls stores. Sorting or filtering the items would break
    // that match.
    for (const PaletteFormat& format : PaletteFormats())
        m_cboPaletteType->addItem(QString::fromStdString(format.Name));
    // Set after the items are added, because an index chosen in an empty box selects nothing.
    m_cboPaletteType->setCurrentIndex(m_transfer.FormatPosition);
    m_cboColorCount = controls.Get<QComboBox>("cboColorCount");
    // A string_view need not end in a zero byte, so its length is passed with it.
    for (const std::string_view entry : kColorCountEntries)
        m_cboColorCount->addItem(QString::fromUtf8(entry.data(), entry.size()));
    m_cboColorCount->setCurrentIndex(m_transfer.CountPosition);
}

void ColorSet::ShowSets(bool listRefreshed)
{
    const std::vector<std::string>& entries = m_sets->ListEntries;
    // Comparing the counts first keeps the index into entries in range, as the loop does not start
    // when they differ. With A, B, C shown and A, X, C in the sets, the loop stops after row 1 and
    // the list is refilled.
    bool same = m_lstSets->count() == static_cast<int>(entries.size());
    for (int row = 0; same && row < m_lstSets->count(); ++row)
        same = m_lstSets->item(row)->text().toStdString() == entries[static_cast<size_t>(row)];
    if (listRefreshed || !same) {
        // Holds back currentRowChanged while the rows are replaced; its handler could otherwise
        // change the selected set and enter ShowSets again in the middle of the refill.
        const QSignalBlocker blocker(m_lstSets);
        m_lstSets->clear();
        for (const std::string& name : entries)
            m_lstSets->addItem(QString::fromStdString(name));
        // With no current row, a click on any row counts as a change, even on the one that was
        // current before the refill.
        m_lstSets->setCurrentRow(-1);
    }
    const QString name = QString::fromStdString(m_sets->NameText);
    // Rewriting an unchanged text would move the cursor while the user types.
    if (m_txtName->text() != name)
        m_txtName->setText(name);
    // Asked for on each call, since the colours can change while the names stay the same, as after
    // SetColor.
    m_picColor->update();
}

void ColorSet::SetColor(int set, int index, Color color)
{
    m_sets->SetColor(set, index, color);
    ShowSets(false);
}

void ColorSet::RedrawColorSets()
{
    ShowSets(false);
}

void ColorSet::ApplySet()
{
    // Declared first, so the step is closed on return, after the palette has changed and the
    // redraws have run.
    const ChangeScope change(m_shell, "apply colour set");
    m_sets->Apply(m_shell.Ws);
    ApplyRedraws(m_shell, kPaletteChanged);
}

void ColorSet::AddSet()
{
    if (m_sets->AddWorkingPalette(m_shell.Ws))
        ShowSets(true);
}

void ColorSet::RandomPal()
{
    if (m_sets->AddRandomPalette(TimeSeededUniform()))
        ShowSets(true);
}

void ColorSet::Rename()
{
    // The typed name is already in NameText through textEdited, so the box is not read here.
    m_sets->Rename();
    ShowSets(true);
}

void ColorSet::DeleteSet(int button)
{
    if (m_sets->DeleteOrClear(m_shell.Ask, button))
        ShowSets(true);
}

void ColorSet::ColorSetLoad()
{
    const ColorSetLoadResult load = LoadColorSets(*m_sets, m_shell.Ask);
    if (load.Outcome == ColorSetLoadOutcome::Cancelled)
        return;
    // This outcome needs a second step, which adds to the list from the load result with the PNG
    // reader and the NES palette at hand. Any other outcome except Cancelled goes straight to the
    // display.
    if (load.Outcome == ColorSetLoadOutcome::OtherReader)
        ImportOtherFileIntoList(*m_sets, m_shell.Ask, load, m_png, m_shell.Ws.NesPalette);
    ShowSets(false);
}

void ColorSet::ColorSetSave()
{
    SaveColorSets(*m_sets, m_shell.Ask);
}

void ColorSet::ReadTransferControls()
{
    m_transfer.AddressText = m_cboPaletteAddress->currentText().toStdString();
    // currentIndex() is -1 when nothing is chosen, and the first entry is taken then. Without the
    // max, the cast to uint8_t would turn -1 into 255.
    m_transfer.FormatPosition = static_cast<uint8_t>(std::max(0, m_cboPaletteType->currentIndex()));
    m_transfer.CountPosition = std::max(0, m_cboColorCount->currentIndex());
}

void ColorSet::ShowAddress()
{
    // Changes the edit line alone; places that PalSearch listed stay in the drop-down.
    m_cboPaletteAddress->setEditText(QString::fromStdString(m_transfer.AddressText));
}

void ColorSet::PalIn()
{
    ReadTransferControls();
    const std::optional<NamedPalette> palette
        = ReadRomPalette(m_shell.Ws, m_transfer, m_sets->SetCount);
    // Runs even when no palette came back, so the box shows whatever the read left in AddressText.
    ShowAddress();
    if (palette && m_sets->AddColorSet(palette->Colors, palette->Name))
        ShowSets(true);
}

void ColorSet::PalOut()
{
    // Opened before the write, so that the bytes written fall inside the step.
    const ChangeScope change(m_shell, "write palette to the file");
    ReadTransferControls();
    const PaletteWriteOutcome outcome
        = WriteRomPalette(m_shell.Ws, m_shell.Ask, m_shell.MainForm->SaveWarningOn(), m_transfer,
            m_sets->ColorSetList[m_sets->SelectedSet].Colors);
    ShowAddress();
    ApplyRedraws(m_shell, outcome.Redraw());
}

void ColorSet::PalSearch()
{
    ReadTransferControls();
    ProgressWindow progress(this, "Looking for the palette in the file...");
    const PaletteFoundList found = SearchRomPalette(
        m_shell.Ws, m_transfer, m_sets->ColorSetList[m_sets->SelectedSet].Colors, progress);
    // When no search took place, the box keeps its items and text. After a search the old items
    // go, even if nothing was found.
    if (found.Searched) {
        // Kept aside because clear() empties the edit line along with the items.
        const QString typed = m_cboPaletteAddress->currentText();
        m_cboPaletteAddress->clear();
        for (const std::string& entry : found.Entries)
            m_cboPaletteAddress->addItem(QString::fromStdString(entry));
        // The first place is chosen; with none the typed address stays.
        if (found.Entries.empty())
            m_cboPaletteAddress->setEditText(typed);
        else
            m_cboPaletteAddress->setCurrentIndex(0);
    }
    // Tested apart from Searched, so a message appears whether or not a search took place.
    if (found.Message)
        m_shell.Ask.Show(*found.Message);
}

void ColorSet::EditColorAt(const QMouseEvent* event)
{
    const QPointF at = event->position();
    const std::optional<ColorSetEdit> edit = m_sets->EditAt(at.x(), at.y());
    if (!edit)
        return;
    ColorDialog& dialog = *m_shell.ColorDialog;
    // The dialog gets the set and index along with the colour, so that its confirmation can name
    // the same entry when it calls SetColor.
    dialog.SetColor(edit->TargetSet, edit->Index, edit->Current);
    // The offset counts from the corner of this window's frame, title bar included, and is
    // converted at this window's scale, so the dialog opens at the same place relative to the
    // tool.
    dialog.move(frameGeometry().topLeft()
        + QPoint(TwipsToPixelsX(kColorDialogOffsetXTwips, this),
            TwipsToPixelsY(kColorDialogOffsetYTwips, this)));
    dialog.ShowDialog();
}

bool ColorSet::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) {
        // The surface is rendered first, because ShowSets merely asks the view to repaint what it
        // holds.
        m_sets->RedrawSetDisplay();
        ShowSets(false);
    }
    return QWidget::event(event);
}

bool ColorSet::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true keeps the press from the button, so it neither goes down nor emits clicked
    // for it.
    if (event->type() == QEvent::MouseButtonPress && watched->objectName() == "fbnDeleteSet") {
        DeleteSet(ButtonNumber(static_cast<QMouseEvent*>(event)->button()));
        return true;
    }
    // Double-clicking the name renames the set; the box still selects the word.
    if (event->type() == QEvent::MouseButtonDblClick && watched == m_txtName)
        Rename();
    return QWidget::eventFilter(watched, event);
}

} // namespace mosak
