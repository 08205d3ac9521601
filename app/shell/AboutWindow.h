#pragma once

#include <QWidget>

namespace mosak {

// Shows the version on a picture; hides itself when clicked or when it loses
// the focus.
class AboutWindow : public QWidget {
    Q_OBJECT
public:
    explicit AboutWindow(QWidget* owner);
    void ShowCentredOver(QWidget* owner);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;
};

} // namespace mosak
