#pragma once

#include <QObject>
#include <QString>

class HttpGetter;
class TMindlarkMainForm;

// The main window's check for a newer version at start: fetches the version file in the
// background and, only when it announces a newer version, asks whether to download it and
// opens the version window ready to download. A failed check shows nothing. The version file
// is deleted whatever happens.
class AutomaticVersionCheck : public QObject {
    Q_OBJECT

public:
    // Lives as long as the window (its child).
    explicit AutomaticVersionCheck(TMindlarkMainForm& form);

    // Starts the check; later calls do nothing, so it runs at most once.
    void Start();

signals:
    // The check is over, whatever its outcome (the question answered, nothing newer, failed).
    void Finished();

private:
    void HTTPGet1DoneFile(const QString& fileName);
    void HTTPGet1Error();

    TMindlarkMainForm& FForm;
    HttpGetter* HTTPGet1 = nullptr;
    bool FStarted = false;
};

// The action "Get newer version...": the version window, fresh, shown modally; the main
// window's VersionCheckOpen holds while it is open.
void ActionNewVersionExecute(TMindlarkMainForm& form);

// The action "About..." and a double-click on the logo: the about window, shown modally;
// the main window's AboutOpen holds while it is open.
void ActionAboutExecute(TMindlarkMainForm& form);
