#pragma once

#include "UpdateContext.h"
#include "update/VersionFileFolder.h"

#include <QObject>
#include <QString>

class HttpGetter;

// The check for a newer version at start: fetches the version file in the
// background and, only when it announces a newer version, asks whether to download it and
// opens the version window ready to download. A failed check shows nothing. The version file
// is deleted whatever happens.
class AutomaticVersionCheck : public QObject {
    Q_OBJECT

public:
    // Lives as long as `owner` (its child).
    AutomaticVersionCheck(UpdateContext context, QObject* owner);

    // Starts the check; later calls do nothing, so it runs at most once.
    void Start();

signals:
    // The check is over, whatever its outcome (the question answered, nothing newer, failed).
    void Finished();

private:
    void VersionFileDone(const QString& fileName);
    void VersionFileFailed();

    UpdateContext FContext;
    HttpGetter* FVersionGetter = nullptr;
    bool FStarted = false;
    VersionFileFolder FVersionFolder;
};

// The action "Get newer version...": the version window, fresh, shown modally and recorded
// as open meanwhile.
void ActionNewVersionExecute(const UpdateContext& context);

// The action "About..." and a double-click on the logo: the about window, shown modally and
// recorded as open meanwhile.
void ActionAboutExecute(const UpdateContext& context);
