/*
 * Tries the place relative to the running program before the configured one, and returns the first
 * existing file with ".." and symbolic links resolved.
 */
#include "app/shell/HelpDocuments.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace mosak {

QString UserGuidePath()
{
    const QString name = "/user-guide.html";
    const QString candidates[] = {
        QCoreApplication::applicationDirPath() + "/../share/doc/Mosak2002" + name,
        QString(MOSAK_DOC_DIR) + name,
    };
    for (const QString& candidate : candidates)
        if (QFileInfo::exists(candidate))
            return QFileInfo(candidate).canonicalFilePath();
    return {};
}

} // namespace mosak
