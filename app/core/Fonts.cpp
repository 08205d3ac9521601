#include "app/core/Fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QStandardPaths>

namespace mosak {
namespace {

const QString kTahoma = "Tahoma";

// Relative to the data folders (XDG_DATA_DIRS); the bold face serves the bold
// captions, which would otherwise be emboldened by drawing.
const char* const kTahomaFiles[] = { "wine/fonts/tahoma.ttf", "wine/fonts/tahomabd.ttf" };

bool HasTahoma()
{
    return QFontDatabase::hasFamily(kTahoma);
}

} // namespace

bool LoadInterfaceFont()
{
    if (!HasTahoma()) {
        for (const char* file : kTahomaFiles) {
            const QString path = QStandardPaths::locate(QStandardPaths::GenericDataLocation, file);
            if (!path.isEmpty())
                QFontDatabase::addApplicationFont(path);
        }
    }
    if (!HasTahoma())
        return false;
    QApplication::setFont(InterfaceFont(8.25));
    return true;
}

QFont InterfaceFont(double pointSize)
{
    QFont font;
    if (HasTahoma()) {
        font.setFamily(kTahoma);
    } else {
        font.setFamilies({ "DejaVu Sans", "Liberation Sans Narrow", "Sans Serif" });
        font.setStretch(QFont::Condensed);
    }
    font.setPointSizeF(pointSize);
    return font;
}

} // namespace mosak
