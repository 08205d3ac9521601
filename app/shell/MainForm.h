#pragma once

#include <QMainWindow>

namespace mosak {

// The multiple-document main window.
class MainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit MainForm(QWidget* parent = nullptr);
};

} // namespace mosak
