/*
 * Turns tables of ControlRow into child widgets of one parent and remembers them by name. Add
 * walks the rows in order and hands each, with its shifted place, to Make, which picks the maker
 * for the row's kind; the name and tip are then set in one place for all kinds. Find looks a
 * widget up in m_made and backs the typed Get of the header. The map holds plain pointers, so a
 * Controls must not be asked for a widget the parent has already deleted.
 */
#include "app/core/Controls.h"

#include "app/core/FlatButton.h"
#include "app/core/Theme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>

namespace mosak {
namespace {

// A label without a width or a height takes its text's: it is sized after
// everything that decides its text's room is set.
void PlaceLabel(QLabel* label, QRect place)
{
    // Each side is decided on its own: a place 0 wide and 30 high, for a text that measures 57 by
    // 14, gives a label 57 by 30.
    if (place.width() > 0 && place.height() > 0) {
        label->setGeometry(place);
        return;
    }
    label->adjustSize();
    const QSize own = label->size();
    label->setGeometry(place.x(), place.y(), place.width() > 0 ? place.width() : own.width(),
        place.height() > 0 ? place.height() : own.height());
}

QWidget* MakeLabel(QWidget* parent, const ControlRow& row, QRect place)
{
    auto* label = new QLabel(row.Caption, parent);
    label->setTextFormat(Qt::PlainText);
    switch (row.Kind) {
    case ControlKind::Caption: {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
        break;
    }
    case ControlKind::BoxLabel:
        label->setFrameShape(QFrame::Box);
        break;
    case ControlKind::Text:
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        break;
    case ControlKind::Image:
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        break;
    case ControlKind::Swatch:
        label->setFrameShape(QFrame::Box);
        // Without this the label would not paint its palette's background, and the colour given to
        // it would not show.
        label->setAutoFillBackground(true);
        break;
    default:
        break;
    }
    // Comes after the switch so that a row's own alignment wins over the one its kind has just
    // set; no flags at all means the kind's choice stands.
    if (row.Align)
        label->setAlignment(row.Align);
    // Must stay last: a bold font, a border or word wrap set after measuring would leave the label
    // the wrong size for its text.
    PlaceLabel(label, place);
    return label;
}

QWidget* MakeFlatButton(QWidget* parent, const ControlRow& row, QRect place)
{
    const bool toggle = row.Kind == ControlKind::Toggle;
    // The name goes in with the constructor because Place below finds the picture by the object
    // name; Add sets it only after the button is finished.
    auto* button = new FlatButton(row.Name, row.Tip, parent, toggle);
    // Leaves before Place, so a text button gets no picture and looks up no name in the picture
    // table.
    if (row.Kind == ControlKind::TextButton) {
        button->setGeometry(place);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setText(row.Caption);
        return button;
    }
    button->Place(place.x(), place.y(), place.width(), place.height());
    if (toggle)
        button->setChecked(row.Value == 1);
    return button;
}

// The face is the whole button: no frame or padding may shrink it.
QWidget* MakeFaceButton(QWidget* parent, const ControlRow& row, QRect place)
{
    auto* button = new QToolButton(parent);
    button->setGeometry(place);
    button->setIconSize(place.size());
    button->setStyleSheet("QToolButton { border: none; padding: 0px; margin: 0px; }");
    // Tests the first character, so an empty caption gives a button without a face. The caption
    // must not be null; the table's default is an empty string.
    if (*row.Caption)
        button->setIcon(ButtonFace(row.Caption));
    return button;
}

QWidget* MakeCheckBox(QWidget* parent, const ControlRow& row, QRect place)
{
    auto* box = new QCheckBox(row.Caption, parent);
    box->setGeometry(place);
    box->setChecked(row.Value == 1);
    return box;
}

QWidget* MakeScrollBar(QWidget* parent, const ControlRow& row, QRect place)
{
    auto* bar = new QScrollBar(
        row.Kind == ControlKind::VScrollBar ? Qt::Vertical : Qt::Horizontal, parent);
    bar->setGeometry(place);
    // The range goes first because setValue clamps to the range in force. A new bar runs from 0 to
    // 99, so a start of 200 in a range up to 500 would otherwise end as 99.
    bar->setRange(row.Minimum, row.Maximum);
    bar->setValue(row.Value);
    bar->setTracking(false);
    return bar;
}

QWidget* MakeSeparator(QWidget* parent, const ControlRow& row, QRect place)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(row.Kind == ControlKind::VSeparator ? QFrame::VLine : QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(place);
    return line;
}

QWidget* MakeComboBox(QWidget* parent, const ControlRow& row, QRect place)
{
    auto* list = new QComboBox(parent);
    if (row.Kind == ControlKind::EditableComboBox) {
        list->setEditable(true);
        list->setInsertPolicy(QComboBox::NoInsert);
    }
    list->setGeometry(place);
    return list;
}

QWidget* MakeListBox(QWidget* parent, QRect place)
{
    auto* list = new QListWidget(parent);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setGeometry(place);
    return list;
}

QWidget* MakeSunken(QWidget* parent, QRect place)
{
    auto* panel = new QFrame(parent);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The border is drawn inside the place, so the area left for drawing is four pixels smaller
    // each way.
    panel->setLineWidth(2);
    panel->setGeometry(place);
    return panel;
}

// The switch has no default, so a compiler can warn about a kind without a case. Such a kind would
// reach the null at the end, which Add uses without a test: a new ControlKind needs its case here.
QWidget* Make(QWidget* parent, const ControlRow& row, QRect place)
{
    switch (row.Kind) {
    case ControlKind::Label:
    case ControlKind::Caption:
    case ControlKind::BoxLabel:
    case ControlKind::Text:
    case ControlKind::Image:
    case ControlKind::Swatch:
        return MakeLabel(parent, row, place);
    case ControlKind::FlatButton:
    case ControlKind::Toggle:
    case ControlKind::TextButton:
        return MakeFlatButton(parent, row, place);
    case ControlKind::CheckBox:
        return MakeCheckBox(parent, row, place);
    case ControlKind::FaceButton:
        return MakeFaceButton(parent, row, place);
    case ControlKind::ScrollBar:
    case ControlKind::VScrollBar:
        return MakeScrollBar(parent, row, place);
    case ControlKind::TextBox: {
        auto* box = new QLineEdit(row.Caption, parent);
        box->setGeometry(place);
        return box;
    }
    case ControlKind::ComboBox:
    case ControlKind::EditableComboBox:
        return MakeComboBox(parent, row, place);
    case ControlKind::ListBox:
        return MakeListBox(parent, place);
    case ControlKind::Sunken:
        return MakeSunken(parent, place);
    case ControlKind::Separator:
    case ControlKind::VSeparator:
        return MakeSeparator(parent, row, place);
    case ControlKind::TextArea: {
        auto* area = new QPlainTextEdit(row.Caption, parent);
        area->setGeometry(place);
        return area;
    }
    }
    return nullptr;
}

} // namespace

Controls::Controls(QWidget* parent, std::span<const ControlRow> rows)
    : m_parent(parent)
{
    Add(rows);
}

void Controls::Add(std::span<const ControlRow> rows, QPoint shift)
{
    for (const ControlRow& row : rows) {
        QWidget* control = Make(m_parent, row, row.Place.translated(shift));
        control->setObjectName(row.Name);
        control->setToolTip(row.Tip);
        // Names should be unique among the rows given to one Controls: a second row of the same
        // name takes over the entry, while the first widget stays on the parent but can no longer
        // be found.
        m_made[row.Name] = control;
    }
}

QWidget* Controls::Find(std::string_view name) const
{
    // The map's transparent comparison looks the view up directly, without building a std::string.
    // An unknown name gives null, on which Get asserts in debug builds.
    const auto found = m_made.find(name);
    return found == m_made.end() ? nullptr : found->second;
}

} // namespace mosak
