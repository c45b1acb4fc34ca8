/*
 * Runs one background check for a newer version and, if there is one, leads the user from a
 * question to the download window. Start launches the fetch, and the getter's signals bring
 * control back to VersionFileDone or VersionFileFailed. Both remove the temporary folder and end
 * with Finished. Two free functions open the download and about windows on request, with the same
 * context type.
 */
#include "update/AutomaticVersionCheck.h"

#include "AppInfo.h"
#include "HttpGetter.h"
#include "common/OpenDialogs.h"
#include "storage/TextEncoding.h"
#include "storage/VersionFile.h"
#include "task/VersionCompare.h"
#include "update/AboutForm.h"
#include "update/DownloadForm.h"

#include <QFile>
#include <QMessageBox>
#include <QUrl>

namespace {

QString FromFileText(const std::string& bytes) {
    return QString::fromStdString(DecodeFileText(bytes));
}

} // namespace

AutomaticVersionCheck::AutomaticVersionCheck(UpdateContext context, QObject* owner)
    : QObject(owner), FContext(std::move(context)) {
    FVersionGetter = new HttpGetter(this);
    FVersionGetter->setObjectName(QStringLiteral("HTTPGet1"));
    connect(FVersionGetter, &HttpGetter::DoneFile, this, &AutomaticVersionCheck::VersionFileDone);
    connect(FVersionGetter, &HttpGetter::Error, this, &AutomaticVersionCheck::VersionFileFailed);
}

void AutomaticVersionCheck::Start() {
    if (FStarted)
        return;
    // Set before the fetch begins, so a second call cannot start another one while the first is
    // running.
    FStarted = true;
    QString host = FContext.WebHost;
    // Trailing slashes go, since the path appended below brings its own.
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    FVersionGetter->Get(QUrl(host + QStringLiteral("/version")), FVersionFolder.Create());
}

void AutomaticVersionCheck::VersionFileFailed() {
    // Silent. The getter leaves no file of its own; the check's folder goes too.
    FVersionFolder.Remove();
    emit Finished();
}

void AutomaticVersionCheck::VersionFileDone(const QString& fileName) {
    QByteArray bytes;
    {
        // The inner scope ends the file's life before its folder is removed. If the file does not
        // open, bytes stays empty and is parsed as empty content.
        QFile file(fileName);
        if (file.open(QIODevice::ReadOnly))
            bytes = file.read(static_cast<qint64>(VersionFileReadLimit));
        // Read once and gone, whatever the answer below.
        file.close();
        file.remove();
    }
    FVersionFolder.Remove();
    // Emits Finished on every return path below. It is declared before the dialogs and so
    // destroyed after them: listeners hear of the end only when both windows are gone.
    struct FinishedSignal {
        AutomaticVersionCheck* check;
        ~FinishedSignal() { emit check->Finished(); }
    } finished{this};

    const VersionFileContent content =
        ParseVersionFile(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    // The comparison uses the raw bytes from the file; decoding is only for display.
    if (!IsNewerVersion(content.Version, VersionText()))
        return;

    QWidget* parent = FContext.Parent;
    // Judged now and not at Start, because the window may have been minimized or hidden during the
    // fetch. Without a BringBack the original parent is used as it is.
    if ((parent == nullptr || parent->isMinimized() || !parent->isVisible()) && FContext.BringBack)
        parent = FContext.BringBack();

    const QString version = FromFileText(content.Version);
    QMessageBox question(
        QMessageBox::Information, tr("Mindlark - newer version"),
        tr("There is newer version - Mindlark %1.\nDo You want to download it now?").arg(version),
        QMessageBox::Yes | QMessageBox::No, parent);
    question.setDefaultButton(QMessageBox::Yes);
    // Both stay recorded until the version window has gone.
    OpenDialogs::Hold questionOpen(FContext.Dialogs, OpenDialogs::Kind::NewerVersion, &question);
    if (question.exec() != QMessageBox::Yes)
        return;

    TMindlarkDownloadForm window(FContext.Settings, FContext.WebHost, parent);
    OpenDialogs::Hold windowOpen(FContext.Dialogs, OpenDialogs::Kind::VersionCheck, &window);
    // Must come before exec, which does not return until the window closes.
    window.Prime(version, FromFileText(content.FileName));
    window.exec();
}

void ActionNewVersionExecute(const UpdateContext& context) {
    TMindlarkDownloadForm window(context.Settings, context.WebHost, context.Parent);
    // Declared after the window, so the record ends before the window it points to is destroyed.
    OpenDialogs::Hold open(context.Dialogs, OpenDialogs::Kind::VersionCheck, &window);
    window.exec();
}

void ActionAboutExecute(const UpdateContext& context) {
    TMindlarkAboutForm window(context.Settings, context.Parent);
    OpenDialogs::Hold open(context.Dialogs, OpenDialogs::Kind::About, &window);
    window.exec();
}
