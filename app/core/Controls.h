#pragma once

#include <QPoint>
#include <QRect>
#include <QWidget>

#include <map>
#include <span>
#include <string>
#include <string_view>

namespace mosak {

// The kinds of control the windows' control tables name.
enum class ControlKind {
    Label, // one line of plain text
    Caption, // a bold label: the caption of a group
    BoxLabel, // a label with a single border
    Text, // plain text that wraps at word boundaries, from its top left
    Image, // a picture, from its top left
    Swatch, // a bordered area filled with a colour
    FlatButton, // the flat button of its name, with its picture
    Toggle, // a flat button that stays down; Value 1 is down at start
    TextButton, // a flat button that shows its caption instead of a picture
    CheckBox, // a check box with its caption; Value 1 is checked at start
    FaceButton, // a button that is all face picture: its caption's ButtonFace
    ScrollBar, // horizontal, from Minimum to Maximum, at Value
    VScrollBar, // the same, upright
    TextBox, // a one-line text box holding its caption
    ComboBox, // a drop-down list
    EditableComboBox, // a drop-down list whose text may be typed; Enter adds no entry
    ListBox, // a list of lines, one of them selected at a time
    Sunken, // a panel sunk by two pixels: the border of a drawing area put inside it
    Separator, // a sunken horizontal line
    VSeparator, // a sunken upright line
    TextArea, // several lines of plain text the user may type, holding its caption
};

// One control as a window's control table gives it.
struct ControlRow {
    const char* Name;
    ControlKind Kind;
    // In pixels. A label without a width or a height takes its text's.
    QRect Place = {};
    const char* Caption = "";
    const char* Tip = "";
    // A scroll bar's range and start; a toggle is down, a check box checked,
    // at start when Value is 1.
    int Minimum = 0;
    int Maximum = 0;
    int Value = 0;
    // Where a label's text stands; none keeps the kind's own.
    Qt::Alignment Align = {};
};

// A window drawn in twips at 15 twips a pixel, converted once to the pixels
// it is laid out in.
constexpr int DesignPixels(int twips)
{
    return qRound(twips / 15.0);
}

constexpr QRect TwipRect(int left, int top, int width = 0, int height = 0)
{
    return { DesignPixels(left), DesignPixels(top), DesignPixels(width), DesignPixels(height) };
}

// A parent's controls made from control tables and found by their names. The
// controls are made in the order of the rows, which is the order they stack
// and take the focus in. The parent owns them, as Qt's children.
//
// Labels show their text as it stands (a file name such as "<b>.gb" is no
// markup). Scroll bars report Change (valueChanged) when released and Scroll
// (sliderMoved) while dragged, as the tables' events have it.
class Controls {
public:
    Controls(QWidget* parent, std::span<const ControlRow> rows);

    // More rows, each control moved by shift: the part of a window below a
    // control whose height is known only once it is made.
    void Add(std::span<const ControlRow> rows, QPoint shift = {});

    // The control of that name, of that class.
    template <typename T = QWidget> T* Get(std::string_view name) const
    {
        T* control = qobject_cast<T*>(Find(name));
        Q_ASSERT_X(control, "Controls::Get", std::string(name).c_str());
        return control;
    }

private:
    QWidget* Find(std::string_view name) const;

    QWidget* m_parent;
    std::map<std::string, QWidget*, std::less<>> m_made;
};

} // namespace mosak
