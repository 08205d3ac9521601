#pragma once

#include <QToolButton>

namespace mosak {

// A flat picture button without caption, optionally a toggle. Its state is
// the option it stands for; setting the state by code runs no click handler
// (handlers connect to clicked(), which only the user and click() emit).
class FlatButton : public QToolButton {
    Q_OBJECT
public:
    FlatButton(const QString& name, const QString& toolTip, QWidget* parent, bool toggle = false);

    // Places the button and gives it the picture of its name; positions and
    // sizes in pixels. The picture is 4 pixels smaller than the button unless
    // it was drawn at a size of its own.
    void Place(int x, int y, int width, int height);
};

// The picture of the button with the given object name (its first letter
// after "fbn" for a name without one), drawn at the size given.
QIcon ButtonPicture(const QString& name, QSize size);

} // namespace mosak
