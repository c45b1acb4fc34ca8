#pragma once

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

// A home for the program run as a process: its configuration, runtime and data folders
// ("config", "runtime", "data") in a temporary folder, and the environment that points the
// program at the first two.
class ProgramHome : public QTemporaryDir {
public:
    // False when a folder cannot be made.
    bool MakeFolders() const {
        if (!isValid())
            return false;
        for (const char* folder : {"config", "runtime", "data"})
            if (!QDir(path()).mkpath(folder))
                return false;
        // As the session's runtime folder is: the user's alone.
        return QFile::setPermissions(filePath("runtime"),
                                     QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QProcessEnvironment
    Environment(QProcessEnvironment base = QProcessEnvironment::systemEnvironment()) const {
        base.insert("XDG_CONFIG_HOME", filePath("config"));
        base.insert("XDG_RUNTIME_DIR", filePath("runtime"));
        return base;
    }
};
