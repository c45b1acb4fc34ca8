#include "update/AutomaticVersionCheck.h"

#include "AppInfo.h"
#include "HttpGetter.h"
#include "main/MindlarkMainForm.h"
#include "storage/TextEncoding.h"
#include "storage/VersionFile.h"
#include "task/VersionCompare.h"
#include "update/AboutForm.h"
#include "update/DownloadForm.h"

#include <QFile>
#include <QMessageBox>
#include <QUrl>

#include <memory>

namespace {

// Sets a flag of the main window for as long as it lives, also when an exception passes.
class FlagHolder {
public:
    explicit FlagHolder(bool& flag) : FFlag(flag) { FFlag = true; }
    ~FlagHolder() { FFlag = false; }
    FlagHolder(const FlagHolder&) = delete;
    FlagHolder& operator=(const FlagHolder&) = delete;

private:
    bool& FFlag;
};

QString FromFileText(const std::string& bytes) {
    return QString::fromStdString(DecodeFileText(bytes));
}

} // namespace

AutomaticVersionCheck::AutomaticVersionCheck(TMindlarkMainForm& form)
    : QObject(&form), FForm(form) {
    HTTPGet1 = new HttpGetter(this);
    HTTPGet1->setObjectName(QStringLiteral("HTTPGet1"));
    connect(HTTPGet1, &HttpGetter::DoneFile, this, &AutomaticVersionCheck::HTTPGet1DoneFile);
    connect(HTTPGet1, &HttpGetter::Error, this, &AutomaticVersionCheck::HTTPGet1Error);
}

void AutomaticVersionCheck::Start() {
    if (FStarted)
        return;
    FStarted = true;
    QString host = FForm.WebHost();
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    HTTPGet1->Get(QUrl(host + QStringLiteral("/version")),
                  TMindlarkDownloadForm::VersionFilePath());
}

void AutomaticVersionCheck::HTTPGet1Error() {
    // Silent. The getter leaves no file of its own; one left by an earlier run goes too.
    QFile::remove(TMindlarkDownloadForm::VersionFilePath());
    emit Finished();
}

void AutomaticVersionCheck::HTTPGet1DoneFile(const QString& fileName) {
    QByteArray bytes;
    {
        QFile file(fileName);
        if (file.open(QIODevice::ReadOnly))
            bytes = file.read(static_cast<qint64>(VersionFileReadLimit));
        // Read once and gone, whatever the answer below.
        file.close();
        file.remove();
    }
    struct FinishedSignal {
        AutomaticVersionCheck* check;
        ~FinishedSignal() { emit check->Finished(); }
    } finished{this};

    const VersionFileContent content =
        ParseVersionFile(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    if (!IsNewerVersion(content.Version, VersionText()))
        return;

    if (FForm.isMinimized() || !FForm.isVisible())
        FForm.MnuItmShowClick(TMindlarkMainForm::ShowOrigin::SecondCopy);

    const QString version = FromFileText(content.Version);
    FlagHolder newerVersionOpen(FForm.NewerVersionOpen);
    const auto answer =
        QMessageBox::information(&FForm, QStringLiteral("Mindlark - newer version"),
                                 QStringLiteral("There is newer version - Mindlark ") + version +
                                     QStringLiteral(".\nDo You want to download it now?"),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    if (answer != QMessageBox::Yes)
        return;

    // Declared first, cleared last: the flag holds until the window is gone.
    FlagHolder versionCheckOpen(FForm.VersionCheckOpen);
    auto window =
        std::make_unique<TMindlarkDownloadForm>(FForm.Settings(), FForm.WebHost(), &FForm);
    window->Prime(version, FromFileText(content.FileName));
    window->exec();
}

void ActionNewVersionExecute(TMindlarkMainForm& form) {
    FlagHolder open(form.VersionCheckOpen);
    auto window = std::make_unique<TMindlarkDownloadForm>(form.Settings(), form.WebHost(), &form);
    window->exec();
}

void ActionAboutExecute(TMindlarkMainForm& form) {
    FlagHolder open(form.AboutOpen);
    auto window = std::make_unique<TMindlarkAboutForm>(form.Settings(), &form);
    window->exec();
}
