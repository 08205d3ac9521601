#include "app/core/AppIcon.h"
#include "app/core/Fonts.h"
#include "app/shell/MainForm.h"
#include "app/shell/QtPrompter.h"
#include "app/shell/SingleInstanceGuard.h"
#include "lib/core/Workspace.h"

#include <QApplication>
#include <QDir>
#include <memory>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    mosak::LoadInterfaceFont();
    QApplication::setApplicationName("Mosak 2002");
    QApplication::setApplicationVersion("0.64");
    QApplication::setWindowIcon(mosak::AppIcon());
    QApplication::setDesktopFileName("mosak");

    // A second copy ends at once, without a message.
    mosak::SingleInstanceGuard guard;
    if (!guard.TryAcquire())
        return 0;

    auto ws = std::make_unique<mosak::Workspace>();
    mosak::QtPrompter prompter;
    mosak::MainForm window(*ws, prompter);
    prompter.SetOwner(&window);
    window.StartUp();
    window.show();

    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1)
        window.OpenPath(QDir::toNativeSeparators(arguments.at(1)).toStdString());
    return app.exec();
}
