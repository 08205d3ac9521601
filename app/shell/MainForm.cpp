#include "app/shell/MainForm.h"

#include <QMdiArea>

namespace mosak {

MainForm::MainForm(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName("MainForm");
    setWindowTitle("Mosak 2002 0.64");
    auto* area = new QMdiArea(this);
    area->setObjectName("mdiArea");
    area->setBackground(QColor(128, 0, 128));
    setCentralWidget(area);
    resize(699, 542);
}

} // namespace mosak
