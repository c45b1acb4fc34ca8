#pragma once

#include <QLibrary>
#include <QString>
#include <QStringList>

// One of the program's modules: a shared library with the code of a service that pulls in
// libraries of its own (sound, mail), so that a start that never needs the service never
// maps them. The module is looked for in the given folders and loaded when its first entry
// point is asked for; it stays loaded until the program ends.
class ProgramModule {
public:
    // `name` without folder or suffix, e.g. "mindlark-sound".
    ProgramModule(QString name, QStringList folders);

    ProgramModule(const ProgramModule&) = delete;
    ProgramModule& operator=(const ProgramModule&) = delete;

    // The named entry point, or nullptr when the module cannot be found or loaded or lacks
    // it; ErrorText then says why. A failure is not retried.
    QFunctionPointer Resolve(const char* symbol);
    QString ErrorText() const { return FError; }
    bool IsLoaded() const { return FLibrary.isLoaded(); }

    // Where the program's modules are: beside the executable (the build tree, a portable
    // copy), then the installed layout's library folder relative to it.
    static QStringList DefaultFolders();

private:
    bool Load();

    QString FName;
    QStringList FFolders;
    QLibrary FLibrary;
    bool FTried = false;
    QString FError;
};
