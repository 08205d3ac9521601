// One QApplication for the whole test program. Test discovery runs this binary
// outside CTest's environment, so the display and runtime folder are settled
// here rather than left to the caller.
#include "app/core/Fonts.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir runtimeDir;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        QFile::setPermissions(runtimeDir.path(),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit());
    }
    // Tests never touch the user's own settings.
    QTemporaryDir configDir;
    if (qEnvironmentVariableIsEmpty("MOSAK_CONFIG_DIR"))
        qputenv("MOSAK_CONFIG_DIR", configDir.path().toLocal8Bit());
    // Nor their backups: every write to a file backs it up first.
    QTemporaryDir stateDir;
    qputenv("XDG_STATE_HOME", stateDir.path().toLocal8Bit());

    QApplication app(argc, argv);
    mosak::LoadInterfaceFont();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
