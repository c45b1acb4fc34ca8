/*
 * Makes the folder through QTemporaryDir, which fills in the template's X's, and reports failure
 * as an empty path.
 */
#include "update/VersionFileFolder.h"

#include <QDir>

QString VersionFileFolder::Create() {
    FFolder = std::make_unique<QTemporaryDir>(QDir::tempPath() +
                                              QStringLiteral("/mindlark-version-XXXXXX"));
    if (!FFolder->isValid()) {
        FFolder.reset();
        return QString();
    }
    return FFolder->filePath(QStringLiteral("version"));
}
