/*
 * Finds a shared library in a list of folders, loads it at the first request for a symbol and
 * looks symbols up in it. Resolve goes through Load, which searches the folders once at most. The
 * first failure, of the load or of a lookup, is kept in FError, and from then on Resolve returns
 * null at once.
 */
#include "ProgramModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

// Warnings lie below this threshold, so they show only when logging rules enable them.
Q_LOGGING_CATEGORY(lcModules, "mindlark.modules", QtCriticalMsg)

ProgramModule::ProgramModule(QString name, QStringList folders)
    : FName(std::move(name)), FFolders(std::move(folders)) {}

QStringList ProgramModule::DefaultFolders() {
    const QDir programFolder(QCoreApplication::applicationDirPath());
    // With the program in /usr/bin and a subfolder of lib/x, this gives /usr/lib/x.
    return {programFolder.path(),
            QDir::cleanPath(programFolder.filePath(QStringLiteral("../" MINDLARK_MODULE_SUBDIR)))};
}

QFunctionPointer ProgramModule::Resolve(const char* symbol) {
    if (!FError.isEmpty() || !Load())
        return nullptr;
    const QFunctionPointer entry = FLibrary.resolve(symbol);
    if (entry == nullptr) {
        FError = QStringLiteral("The module %1 has no entry point %2: %3")
                     .arg(FLibrary.fileName(), QString::fromLatin1(symbol), FLibrary.errorString());
        qCWarning(lcModules).noquote() << FError;
    }
    return entry;
}

bool ProgramModule::Load() {
    if (FLibrary.isLoaded())
        return true;
    if (FTried)
        return false;
    FTried = true;
    const QString fileName = FName + QStringLiteral(".so");
    for (const QString& folder : FFolders) {
        const QFileInfo candidate(QDir(folder), fileName);
        if (!candidate.isFile())
            continue;
        FLibrary.setFileName(candidate.absoluteFilePath());
        if (FLibrary.load()) {
            qCDebug(lcModules) << "loaded" << FLibrary.fileName();
            return true;
        }
        // The first folder that holds the file decides: if that copy does not load, later folders
        // are not tried.
        FError = QStringLiteral("Cannot load the module %1: %2")
                     .arg(candidate.absoluteFilePath(), FLibrary.errorString());
        qCWarning(lcModules).noquote() << FError;
        return false;
    }
    FError = QStringLiteral("The module %1 is not installed (looked in %2).")
                 .arg(fileName, FFolders.join(QStringLiteral(", ")));
    qCWarning(lcModules).noquote() << FError;
    return false;
}
