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

    // Places the button; positions and sizes in pixels.
    void Place(int x, int y, int width, int height);
};

// The picture of the button with the given object name, drawn at the size given.
QIcon ButtonPicture(const QString& name, QSize size);

} // namespace mosak
