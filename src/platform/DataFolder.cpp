/*
 * Picks the data folder by trying the option, the executable's folder and the per-user folder in
 * that order. GetAppDir collects the two folders from Qt and leaves the decision to
 * ChooseDataFolder, which works on its arguments and the file system. Only the per-user folder is
 * created here.
 */
#include "DataFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// An empty name stays empty, as a slash alone would name the root folder.
QString WithTrailingSlash(const QString& folder) {
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder;
    return folder + QLatin1Char('/');
}

bool IsSystemInstallFolder(const QFileInfo& folder) {
    // /bin may be a link to /usr/bin: judge the real place.
    const QString canonical = folder.canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist, hence the fallback to the cleaned
    // absolute path.
    const QString path =
        canonical.isEmpty() ? QDir::cleanPath(folder.absoluteFilePath()) : canonical;
    // The slash in "/usr/" keeps a folder such as "/usrdata" from matching.
    return path == QLatin1String("/usr") || path.startsWith(QLatin1String("/usr/"));
}

} // namespace

QString ChooseDataFolder(const QString& dataDirOption, const QString& exeDir,
                         const QString& userDataDir) {
    if (!dataDirOption.isEmpty())
        return WithTrailingSlash(dataDirOption);
    if (!exeDir.isEmpty()) {
        const QFileInfo exeFolder(exeDir);
        if (exeFolder.isDir() && exeFolder.isWritable() && !IsSystemInstallFolder(exeFolder))
            return WithTrailingSlash(exeDir);
    }
    QDir().mkpath(userDataDir);
    return WithTrailingSlash(userDataDir);
}

QString UserDataFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Mindlark");
}

QString GetAppDir(const QString& dataDirOption) {
    // applicationDirPath needs the application object; without one there is no
    // executable folder to offer.
    const QString exeDir =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    return ChooseDataFolder(dataDirOption, exeDir, UserDataFolder());
}
