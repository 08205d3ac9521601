#include "app/core/AppIcon.h"
#include "app/core/Fonts.h"
#include "app/shell/CommandLinePath.h"
#include "app/shell/LockFolder.h"
#include "app/shell/MainForm.h"
#include "app/shell/QtPrompter.h"
#include "app/shell/SingleInstanceGuard.h"
#include "lib/core/Version.h"
#include "lib/core/Workspace.h"
#include "lib/shell/InterruptedChanges.h"
#include "lib/shell/SettingsStore.h"

#include <QApplication>
#include <QFile>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// A running copy that holds the lock answers at once once its window is up;
// this leaves room for one still starting.
constexpr int kHandOffTimeoutMs = 5000;

void SayOnStandardError(const std::string& line)
{
    std::fputs((line + "\n").c_str(), stderr);
}

// The second copy's part: the running copy takes the path, and this copy ends.
// Only a path that could not be handed over is a failure.
int HandToRunningCopy(const mosak::SingleInstanceGuard& guard, const std::string& given)
{
    if (given.empty()) {
        SayOnStandardError(guard.HandOff("", kHandOffTimeoutMs)
                ? "Mosak 2002 is already running."
                : "Mosak 2002 is already running but does not answer.");
        return 0;
    }
    const std::string path = mosak::AbsolutePath(given, mosak::WorkingFolder());
    if (path.empty()) {
        SayOnStandardError("Mosak 2002 is already running; " + given
            + " was not handed to it: the working folder cannot be found.");
        return 1;
    }
    if (!guard.HandOff(path, kHandOffTimeoutMs)) {
        SayOnStandardError(
            "Mosak 2002 is already running but does not answer; " + path + " was not opened.");
        return 1;
    }
    SayOnStandardError("Mosak 2002 is already running; it opens " + path + ".");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    mosak::LoadInterfaceFont();
    QApplication::setApplicationName("Mosak 2002");
    QApplication::setApplicationVersion(mosak::kVersionText);
    QApplication::setWindowIcon(mosak::AppIcon());
    QApplication::setDesktopFileName("mosak");

    // QApplication has taken its own options out of argv. The path keeps the
    // bytes it was given: a file name need not be valid text.
    const std::string givenPath = argc > 1 ? std::string(argv[1]) : std::string();

    mosak::SingleInstanceGuard guard(mosak::DefaultLockFolder());
    if (!guard.TryAcquire())
        return HandToRunningCopy(guard, givenPath);
    if (!guard.Problem().isEmpty())
        SayOnStandardError("Mosak 2002: " + QFile::encodeName(guard.Problem()).toStdString()
            + "; a second copy will not be noticed.");
    // Listening before the window exists: a second copy started meanwhile
    // finds us, and its path waits for the window.
    const bool listening = guard.Held() && guard.Listen();
    for (const QString& notice : guard.Notices())
        SayOnStandardError("Mosak 2002: " + QFile::encodeName(notice).toStdString() + ".");
    if (guard.Held() && !listening)
        SayOnStandardError("Mosak 2002: cannot listen on "
            + QFile::encodeName(guard.SocketPath()).toStdString()
            + "; files given to a second copy will not reach this one.");
    if (const std::string problem = mosak::SettingsStore::FromEnvironment().Problem();
        !problem.empty())
        SayOnStandardError("Mosak 2002: " + problem
            + "; the settings, the recent files and the layout are neither read nor saved.");

    auto ws = std::make_unique<mosak::Workspace>();
    mosak::QtPrompter prompter;
    mosak::MainForm window(*ws, prompter);
    prompter.SetOwner(&window);
    window.StartUp();
    window.show();
    // Changes a kill or a crash interrupted are put back or finished before
    // any file opens; only the copy that holds the lock gets here.
    mosak::RecoverInterruptedChanges(prompter);

    if (!givenPath.empty())
        window.OpenPath(givenPath);
    guard.SetReceiver([&window](const std::string& path) {
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
        window.show();
        window.raise();
        window.activateWindow();
        window.OpenPath(path);
    });
    return app.exec();
}
