/*
 * Runs the window for address patterns and for filling the slots from a start address. The
 * patterns, the selection and the state of the two choices are held in m_tool, and the widgets
 * only mirror them: most handlers pass their input to m_tool and then call ShowTool, which brings
 * the list and toggles back in line. Apply and FillFromAddress also hand over the workspace and
 * the editor's canvas, and ask for redraws only when tiles were reloaded. BuildControls has to run
 * before the first ShowTool, since it sets the widget pointers used there.
 */
#include "app/editor/Pattern.h"

#include "app/core/Controls.h"
#include "app/core/FlatButton.h"
#include "app/core/Theme.h"
#include "app/editor/Editor.h"
#include "app/shell/Shell.h"
#include "lib/editor/EditorDrawing.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QSignalBlocker>

#include <algorithm>

namespace mosak {
namespace {

// The list's 216 pixels with a margin of 8 on either side.
constexpr int kWidth = 232;
constexpr int kToggleSide = 22;

using K = ControlKind;

constexpr Qt::Alignment kBesideToggle = Qt::AlignLeft | Qt::AlignVCenter;

const ControlRow kControls[] = {
    { "lstPat", K::ListBox, { 8, 8, 216, 104 } },
    { "txtDescription", K::TextBox, { 8, 116, 216, 20 } },
    // The commands on the list to the left, the file and the window to the right.
    { "fbnLoadPat", K::FlatButton, { 8, 142, 28, 28 }, "",
        "Apply the selected address pattern to the editor" },
    { "fbnAddPat", K::FlatButton, { 40, 142, 28, 28 }, "", "Add an Editor Address Pattern" },
    { "fbnDelPat", K::FlatButton, { 72, 142, 28, 28 }, "",
        "Delete the selected Editor Address Pattern" },
    { "fbnLoad", K::FlatButton, { 120, 142, 28, 28 }, "", "Load a set of Editor Address Patterns" },
    { "fbnSave", K::FlatButton, { 152, 142, 28, 28 }, "",
        "Save the set of Editor Address Patterns" },
    { "fbnClose", K::FlatButton, { 196, 142, 28, 28 }, "", "Close Editor Address Patterns Tool" },
    // The pair of toggles with their captions, which answer a click as well.
    { "fbnRedraw", K::Toggle, { 8, 178, kToggleSide, kToggleSide } },
    { .Name = "lblRedraw",
        .Kind = K::Text,
        .Place = { 36, 178, 188, kToggleSide },
        .Caption = "Reload the editor's tiles after applying the address pattern.",
        .Align = kBesideToggle },
};

// Below the first caption, which decides how far these move down.
const ControlRow kBmpChoice[] = {
    { "fbnBmp", K::Toggle, { 8, 206, kToggleSide, kToggleSide } },
    { .Name = "lblBmp",
        .Kind = K::Text,
        .Place = { 36, 206, 188, kToggleSide },
        .Caption = "Only apply new addresses but do not reload (for Bmp Import).",
        .Align = kBesideToggle },
};

// "Fill from address", below the choices: the rule fills the slots from a
// start address.
const ControlRow kFillControls[] = {
    { "sepFill", K::Separator, { 8, 0, 216, 2 } },
    { "lblFill", K::Caption, { 8, 8, 0, 0 }, "Fill from address" },
    { "lblFillStart", K::Label, { 8, 34, 0, 0 }, "Start" },
    { "txtFillAddress", K::TextBox, { 56, 32, 168, 20 }, "0",
        "Address of the first tile (decimal)" },
    { "lblFillRule", K::Label, { 8, 60, 0, 0 }, "Rule" },
    { "cboFillRule", K::ComboBox, { 56, 57, 168, 22 }, "", "How the console lays out the tiles" },
    { "lblFillSize", K::Label, { 8, 88, 0, 0 }, "Size" },
    { "txtFillSize", K::TextBox, { 56, 86, 64, 20 }, "16",
        "N tiles for rows and columns, W x H tiles (as 2x4) for objects and sprites" },
    { "fbnFillFromAddress", K::TextButton, { 144, 84, 80, 24 }, "Fill",
        "Fill the editor's slots from the start address by the rule" },
};

// A caption takes the lines its font needs, at least its toggle's height;
// gives how much taller it became.
int FitCaption(QLabel* label)
{
    // A caption that needs 39 pixels grows from 22 to 39 and gives 17; one that needs 15 stays at
    // 22 and gives 0.
    const int height = std::max(kToggleSide, label->heightForWidth(label->width()));
    const int grown = height - label->height();
    label->resize(label->width(), height);
    return grown;
}

// The counts are compared first, so that the loop can use one row number for both the list and the
// vector without running past the end of either.
bool SameItems(const QListWidget& list, const std::vector<std::string>& items)
{
    if (list.count() != static_cast<int>(items.size()))
        return false;
    for (int row = 0; row < list.count(); ++row)
        if (list.item(row)->text() != QString::fromStdString(items[static_cast<size_t>(row)]))
            return false;
    return true;
}

} // namespace

Pattern::Pattern(Shell& shell, QWidget* parent)
    : QWidget(parent, kToolWindowFlags)
    , m_shell(shell)
{
    setObjectName("Pattern");
    setWindowTitle("Editor Address Pattern");
    BuildControls();
    ShowTool();
}

void Pattern::BuildControls()
{
    Controls controls(this, kControls);
    m_lstPat = controls.Get<QListWidget>("lstPat");
    // Click comes with every change of the selection, by mouse or by key,
    // and with a click on the entry already selected.
    connect(m_lstPat, &QListWidget::currentRowChanged, this, [this](int row) { Select(row); });
    connect(m_lstPat, &QListWidget::itemClicked, this,
        [this](QListWidgetItem* item) { Select(m_lstPat->row(item)); });
    // The first press of a double click has already selected the row through currentRowChanged, so
    // Apply needs no row of its own.
    connect(m_lstPat, &QListWidget::itemDoubleClicked, this, [this] { Apply(); });
    m_txtDescription = controls.Get<QLineEdit>("txtDescription");
    // Watched through the event filter because QLineEdit has no signal for a double click; the two
    // captions are watched as well, since QLabel has none for a click.
    m_txtDescription->installEventFilter(this);

    // One table works for all of these because they take no arguments and return nothing; hide is
    // inherited from QWidget.
    const std::pair<const char*, void (Pattern::*)()> commands[] = {
        { "fbnLoadPat", &Pattern::Apply },
        { "fbnAddPat", &Pattern::Add },
        { "fbnDelPat", &Pattern::Delete },
        { "fbnLoad", &Pattern::Load },
        { "fbnSave", &Pattern::Save },
        // The patterns stay held while the window is hidden.
        { "fbnClose", &Pattern::hide },
        { "fbnRedraw", &Pattern::ChooseRedraw },
    };
    for (const auto& [name, run] : commands)
        connect(controls.Get<FlatButton>(name), &QToolButton::clicked, this, run);
    m_fbnRedraw = controls.Get<FlatButton>("fbnRedraw");
    m_lblRedraw = controls.Get<QLabel>("lblRedraw");
    m_lblRedraw->installEventFilter(this);

    // These rows can be placed only after the first caption has been fitted: if it grew by 17, the
    // second toggle moves from 206 to 223.
    controls.Add(kBmpChoice, QPoint(0, FitCaption(m_lblRedraw)));
    m_fbnBmp = controls.Get<FlatButton>("fbnBmp");
    connect(m_fbnBmp, &QToolButton::clicked, this, &Pattern::ChooseBmp);
    m_lblBmp = controls.Get<QLabel>("lblBmp");
    m_lblBmp->installEventFilter(this);
    FitCaption(m_lblBmp);

    // bottom() of a QRect is its last pixel row, one less than top plus height, hence the + 1; the
    // 8 is the gap. If neither caption grew, the label ends at 227 and the fill rows are moved
    // down by 236. Measuring from the label itself is also why the growth of the second caption
    // can be ignored above.
    controls.Add(kFillControls, QPoint(0, m_lblBmp->geometry().bottom() + 1 + 8));
    m_txtFillAddress = controls.Get<QLineEdit>("txtFillAddress");
    m_txtFillSize = controls.Get<QLineEdit>("txtFillSize");
    m_cboFillRule = controls.Get<QComboBox>("cboFillRule");
    // FillFromAddress sends the index of the chosen rule, so the captions must stay in the order
    // in which the tool gives them.
    for (const std::string& caption : PatternTool::FillRuleCaptions())
        m_cboFillRule->addItem(QString::fromStdString(caption));
    auto* fill = controls.Get<FlatButton>("fbnFillFromAddress");
    connect(fill, &QToolButton::clicked, this, &Pattern::FillFromAddress);
    // The height follows from the lowest button, so it includes whatever the captions grew: 352
    // pixels if they did not.
    setFixedSize(kWidth, fill->geometry().bottom() + 1 + 8);
}

// Adds a rename on a double click in the description box and makes the captions act as part of
// their toggles. The event is then passed to the base class and not swallowed, so the watched
// widget still handles it in its own way.
bool Pattern::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_txtDescription && event->type() == QEvent::MouseButtonDblClick) {
        Rename();
    } else if ((watched == m_lblRedraw || watched == m_lblBmp)
        && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const auto* label = static_cast<QLabel*>(watched);
        // A release counts as a click only inside the caption, so dragging off it before letting
        // go cancels, as on a button. The position is relative to the label, which is why it is
        // compared with rect() and not with geometry().
        if (mouse->button() == Qt::LeftButton
            && label->rect().contains(mouse->position().toPoint()))
            label == m_lblRedraw ? ChooseRedraw() : ChooseBmp();
    }
    return QWidget::eventFilter(watched, event);
}

void Pattern::ShowPattern()
{
    show();
    raise();
}

// Copies the state of m_tool into the widgets and never the other way, so it can follow a command
// whether or not that command changed anything.
void Pattern::ShowTool()
{
    const std::vector<std::string>& items = m_tool.ListItems();
    // Without the blocker, setting the current row below would emit currentRowChanged, which runs
    // Select and, through it, this method again.
    const QSignalBlocker blocker(m_lstPat);
    // Refilled only when the entries changed: a list rebuilt inside its own
    // click would lose the item being clicked.
    if (!SameItems(*m_lstPat, items)) {
        m_lstPat->clear();
        for (const std::string& item : items)
            m_lstPat->addItem(QString::fromStdString(item));
    }
    const int selected = m_tool.SelectedIndex();
    // Qt keeps the selection and the current row apart, so both are cleared when the tool has
    // nothing selected.
    if (selected < 0) {
        m_lstPat->clearSelection();
        m_lstPat->setCurrentRow(-1);
    } else {
        m_lstPat->setCurrentRow(selected);
    }
    // A click has already flipped the button by itself; this puts it to what the tool decided,
    // which may be the state it had before.
    m_fbnRedraw->setChecked(m_tool.RedrawDown());
    m_fbnBmp->setChecked(m_tool.BmpDown());
}

// The row can be -1, which Qt sends when no row is current. The description box is overwritten
// only if the tool gives a description; otherwise the text typed there stays.
void Pattern::Select(int row)
{
    if (const auto description = m_tool.Select(row))
        m_txtDescription->setText(QString::fromStdString(*description));
    ShowTool();
}

// The ChangeScope opens before the tool touches the workspace. An outcome other than Reloaded asks
// for no redraw, but ShowTool follows in every case.
void Pattern::Apply()
{
    const ChangeScope change(m_shell, "apply pattern");
    Editor& editor = *m_shell.Editor;
    if (m_tool.Apply(m_shell.Ws, m_shell.Ask, editor.Canvas(), editor.CurrentOptions())
        == PatternTool::ApplyOutcome::Reloaded)
        ApplyRedraws(m_shell, kAfterCanvasDrawn);
    ShowTool();
}

// The address and size go over as typed, together with the index of the rule, and it is left to
// the tool to read them and to ask or complain through the prompter.
void Pattern::FillFromAddress()
{
    const ChangeScope change(m_shell, "fill from address");
    Editor& editor = *m_shell.Editor;
    const PatternTool::FillRequest request { m_txtFillAddress->text().toStdString(),
        m_cboFillRule->currentIndex(), m_txtFillSize->text().toStdString() };
    if (m_tool.FillFromAddress(
            m_shell.Ws, m_shell.Ask, editor.Canvas(), editor.CurrentOptions(), request)
        == PatternTool::ApplyOutcome::Reloaded)
        ApplyRedraws(m_shell, kAfterCanvasDrawn);
}

// The description box serves two commands: its text describes the new pattern here and replaces
// the description of an existing one in Rename.
void Pattern::Add()
{
    m_tool.Add(m_shell.Ws, m_txtDescription->text().toStdString());
    ShowTool();
}

void Pattern::Delete()
{
    m_tool.Delete();
    ShowTool();
}

// Has no button of its own: the event filter calls it on a double click in the description box.
void Pattern::Rename()
{
    m_tool.Rename(m_txtDescription->text().toStdString());
    ShowTool();
}

// Reached from the toggle and from its caption alike. The button's own state is not read: the tool
// makes the choice, and ShowTool then sets both toggles from it.
void Pattern::ChooseRedraw()
{
    m_tool.ChooseRedraw();
    ShowTool();
}

void Pattern::ChooseBmp()
{
    m_tool.ChooseBmp();
    ShowTool();
}

// Save and Load pass only the prompter: the set of patterns belongs to m_tool and not to the
// workspace, so neither opens a ChangeScope.
void Pattern::Save()
{
    m_tool.Save(m_shell.Ask);
}

void Pattern::Load()
{
    m_tool.Load(m_shell.Ask);
    // Runs whatever came of the load; if the entries are the same as before, the list is not
    // rebuilt.
    ShowTool();
}

} // namespace mosak
