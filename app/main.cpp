#include "app/shell/MainForm.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    mosak::MainForm window;
    window.show();
    return app.exec();
}
