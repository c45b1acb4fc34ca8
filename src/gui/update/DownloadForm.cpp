/*
 * Runs the version window through two transfers: fetching a small version file, then the release
 * file it names. A check passes from checkButtonClicked to versionFileDone, which stores the offer
 * and may show Download; Prime puts the window in that state without a check.
 * downloadButtonClicked then asks for a folder and starts the second transfer. The button states
 * keep the two apart, which lets both share the progress bar and the status lines. Closing the
 * window goes through reject, which stops whatever is running.
 */
#include "update/DownloadForm.h"

#include "AppInfo.h"
#include "HttpGetter.h"
#include "SettingsStore.h"
#include "common/DialogPlacement.h"
#include "storage/TextEncoding.h"
#include "storage/VersionFile.h"
#include "task/VersionCompare.h"
#include "update/BrowseDlg.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <limits>

namespace {

QString FromFileText(const std::string& bytes) {
    return QString::fromStdString(DecodeFileText(bytes));
}

} // namespace

TMindlarkDownloadForm::TMindlarkDownloadForm(SettingsStore& settings, QString webHost,
                                             QWidget* mainWindow)
    : QDialog(mainWindow), FSettings(settings), FWebHost(std::move(webHost)),
      FMainWindow(mainWindow) {
    setObjectName(QStringLiteral("MindlarkDownloadForm"));
    setWindowTitle(tr("Mindlark - Checking for newer version"));
    // Trailing slashes go, since the paths appended later start with one.
    while (FWebHost.endsWith(QLatin1Char('/')))
        FWebHost.chop(1);

    statusPanel = new QFrame(this);
    statusPanel->setObjectName(QStringLiteral("Panel1"));
    statusPanel->setFrameShape(QFrame::StyledPanel);
    progressBar = new QProgressBar(statusPanel);
    progressBar->setObjectName(QStringLiteral("PBar1"));
    progressBar->setRange(0, 100);
    progressBar->setValue(0);
    progressBar->setTextVisible(true);
    // The button's name as the button shows it, its accelerator underlined; Alt+H belongs to
    // the button itself. Every later line is plain text: parts of it come from the network.
    statusLine = new QLabel(tr("Press 'C<u>h</u>eck' button..."), statusPanel);
    statusLine->setObjectName(QStringLiteral("LMDLabel1"));
    statusLine->setTextFormat(Qt::RichText);
    detailLine = new QLabel(statusPanel);
    detailLine->setObjectName(QStringLiteral("LMDLabel2"));
    detailLine->setTextFormat(Qt::PlainText);
    // Kept before anything recolours the line, so SetDetailLineRed can always start from the
    // normal colours.
    FDetailLinePalette = detailLine->palette();
    auto* panelLayout = new QVBoxLayout(statusPanel);
    panelLayout->addWidget(progressBar);
    panelLayout->addWidget(statusLine);
    panelLayout->addWidget(detailLine);

    versionGetter = new HttpGetter(this);
    versionGetter->setObjectName(QStringLiteral("HTTPGet1"));
    fileGetter = new HttpGetter(this);
    fileGetter->setObjectName(QStringLiteral("HTTPGet2"));
    // One picker for the window's whole life: its FullPath carries the chosen folder from one
    // download to the next.
    folderPicker = new TBrowseDlg(this);
    folderPicker->setObjectName(QStringLiteral("BrowseDlg1"));
    folderPicker->SetRoot(TBrowseDlg::brDesktop);
    folderPicker->SetTitle(tr("Select a directory You want downloaded file to be saved..."));

    downloadButton = new QPushButton(tr("&Download..."), this);
    downloadButton->setObjectName(QStringLiteral("btnDownload"));
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter would press the
    // one with the focus. With this off here and on Cancel, Check stays the default button.
    downloadButton->setAutoDefault(false);
    downloadButton->hide();
    checkButton = new QPushButton(tr("C&heck"), this);
    checkButton->setObjectName(QStringLiteral("btnCheck"));
    checkButton->setDefault(true);
    cancelButton = new QPushButton(tr("&Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("btnCancel"));
    cancelButton->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(downloadButton);
    buttons->addStretch();
    buttons->addWidget(checkButton);
    buttons->addWidget(cancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(statusPanel);
    layout->addLayout(buttons);
    setMinimumWidth(380);

    connect(checkButton, &QPushButton::clicked, this, &TMindlarkDownloadForm::checkButtonClicked);
    connect(downloadButton, &QPushButton::clicked, this,
            &TMindlarkDownloadForm::downloadButtonClicked);
    connect(cancelButton, &QPushButton::clicked, this, &TMindlarkDownloadForm::cancelButtonClicked);
    connect(versionGetter, &HttpGetter::DoneFile, this, &TMindlarkDownloadForm::versionFileDone);
    connect(fileGetter, &HttpGetter::DoneFile, this, &TMindlarkDownloadForm::downloadDone);
    // One slot serves both getters and cannot tell them apart; it need not, as only one transfer
    // runs at a time.
    for (HttpGetter* getter : {versionGetter, fileGetter})
        connect(getter, &HttpGetter::Progress, this, &TMindlarkDownloadForm::transferProgress);
    connect(versionGetter, &HttpGetter::Error, this, &TMindlarkDownloadForm::versionFileFailed);
    connect(fileGetter, &HttpGetter::Error, this, &TMindlarkDownloadForm::downloadFailed);
}

TMindlarkDownloadForm::~TMindlarkDownloadForm() {
    // The getters go with the window; their partial files go with them.
    AnimateDialogClose(this, FMainWindow, FSettings, CloseTarget::MainWindowIfVisible);
}

void TMindlarkDownloadForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    AnimateDialogShow(this, FMainWindow, FSettings);
}

// Leaves Check enabled and the detail line as it is, so the user can download at once or check
// again first. The caller supplies a version already found to be newer; nothing is compared here.
void TMindlarkDownloadForm::Prime(const QString& version, const QString& fileName) {
    SetOffer(version, fileName);
    SetStatusLine(tr("version %1 is available").arg(version));
    downloadButton->setEnabled(true);
    downloadButton->show();
}

void TMindlarkDownloadForm::SetOffer(const QString& version, const QString& fileName) {
    FVersion = version;
    FFileName = fileName;
    // Judged together with storing the name, so the flag always belongs to the current FFileName.
    // downloadButtonClicked relies on it.
    FFileNameSafe = IsPlainFileName(fileName.toStdString());
}

void TMindlarkDownloadForm::SetStatus(const QString& line1, const QString& line2) {
    SetStatusLine(line1);
    detailLine->setText(line2);
}

void TMindlarkDownloadForm::SetStatusLine(const QString& text) {
    // The opening prompt is rich text. The format changes before the new text is set, so text from
    // the network is never interpreted as markup.
    statusLine->setTextFormat(Qt::PlainText);
    statusLine->setText(text);
}

void TMindlarkDownloadForm::SetDetailLineRed(bool red) {
    // Starts from the saved palette and not the current one, so passing false removes an earlier
    // red.
    QPalette palette = FDetailLinePalette;
    if (red)
        palette.setColor(QPalette::WindowText, Qt::red);
    detailLine->setPalette(palette);
}

void TMindlarkDownloadForm::checkButtonClicked() {
    SetStatus(tr("Checking..."), QString());
    SetDetailLineRed(false);
    checkButton->setEnabled(false);
    downloadButton->hide();
    // A download leaves this button disabled as well as hidden. Enabling it while it is hidden
    // means versionFileDone only has to show it.
    downloadButton->setEnabled(true);
    // Each check asks for its folder anew, because the handlers for success and failure, and
    // reject, remove it.
    versionGetter->Get(QUrl(FWebHost + QStringLiteral("/version")), FVersionFolder.Create());
}

void TMindlarkDownloadForm::transferProgress(qint64 total, qint64 read) {
    // Without a positive total there is nothing to measure against, so the bar stays as it was and
    // only the byte counts below change.
    if (total > 0) {
        // The bar counts in int: very large files are shown in coarser steps.
        qint64 scale = 1;
        // For a total of 3221225472 bytes, above the int maximum of 2147483647, one round gives a
        // scale of 1024 and a range of 0 to 3145728.
        while (total / scale > std::numeric_limits<int>::max())
            scale *= 1024;
        progressBar->setRange(0, static_cast<int>(total / scale));
        // The cap keeps the value within the range even if more bytes arrive than were announced.
        progressBar->setValue(static_cast<int>(std::min(read, total) / scale));
    }
    detailLine->setText(tr("%1 / %2 byte(s) so far...").arg(read).arg(total));
}

void TMindlarkDownloadForm::versionFileDone(const QString& fileName) {
    checkButton->setEnabled(true);
    QFile file(fileName);
    QByteArray bytes;
    // The read is limited, so an oversized answer cannot fill the memory. A file that does not
    // open leaves bytes empty, and the code below parses that as empty content.
    if (file.open(QIODevice::ReadOnly))
        bytes = file.read(static_cast<qint64>(VersionFileReadLimit));
    file.close();
    // The file goes before its folder, and both before the content is used, so nothing is left on
    // disk whatever the content says.
    file.remove();
    FVersionFolder.Remove();

    const VersionFileContent content =
        ParseVersionFile(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    // Replaces the previous offer completely, including a name that Prime set.
    SetOffer(FromFileText(content.Version), FromFileText(content.FileName));
    SetStatusLine(tr("version %1 is available").arg(FVersion));
    // Compares the undecoded version from the file with this program's own; the decoded text is
    // only for display.
    const bool newer = IsNewerVersion(content.Version, VersionText());
    detailLine->setText(newer ? tr("It is newer version...") : tr("...leave it alone."));
    SetDetailLineRed(newer);
    // Depends on the file having content, not on the version being newer: the user may download
    // the current release again.
    if (content.NonEmpty)
        downloadButton->show();
}

void TMindlarkDownloadForm::downloadButtonClicked() {
    // The name comes from the network: it may only name a file in the folder the user picks.
    if (!FFileNameSafe) {
        SetStatus(tr("Something wrong..."), QString());
        // Hiding Download withdraws the offer. Check stays enabled, and a new check can bring
        // another name.
        downloadButton->hide();
        return;
    }
    // The remembered folder is only the starting point of the dialog. When it is empty, the picker
    // opens at its root, the desktop.
    folderPicker->SetInitialDir(FSettings.ReadRegString(Keys::DownloadRecentInitialDir));
    folderPicker->Execute();
    // FullPath keeps the folder chosen last in this window, so a cancelled browse after an
    // earlier download still downloads there.
    const QString folder = folderPicker->FullPath();
    // Happens only when no folder has been chosen in this window yet. Nothing has changed so far,
    // so Download is still offered.
    if (folder.isEmpty())
        return;
    // Stored before the transfer, so the folder is remembered even if the download fails.
    FSettings.WriteRegString(Keys::DownloadRecentInitialDir, folder);

    // The check may have left its own range and value behind; the bar starts again from zero.
    progressBar->setRange(0, 100);
    progressBar->setValue(0);
    SetStatusLine(tr("downloading version %1").arg(FVersion));
    checkButton->setEnabled(false);
    downloadButton->hide();
    downloadButton->setEnabled(false);
    // Paints the new state immediately instead of waiting for the event loop, so it is visible
    // before the transfer starts.
    repaint();

    // Encoding keeps the name a single path segment: "a#b.zip" becomes "a%23b.zip", where a bare #
    // would cut the address off as a fragment. The local file below gets the unencoded name.
    const QUrl url(FWebHost + QStringLiteral("/Files/") +
                   QString::fromLatin1(QUrl::toPercentEncoding(FFileName)));
    fileGetter->Get(url, QDir(folder).filePath(FFileName));
}

void TMindlarkDownloadForm::downloadDone(const QString&) {
    // Download stays hidden and disabled; another check has to offer it again.
    SetStatus(tr("Download finished."), QString());
    checkButton->setEnabled(true);
}

// A failed check leaves Check off: the window offers no second try at a host that did not
// answer; opening it again does.
void TMindlarkDownloadForm::versionFileFailed() {
    // The transfer has ended without a result, so the folder made for it has no further use.
    FVersionFolder.Remove();
    SetStatus(tr("Something wrong..."), QString());
    SetDetailLineRed(false);
}

void TMindlarkDownloadForm::downloadFailed() {
    // Clears the byte count left by transferProgress along with the status. The version folder
    // needs no care here, since it belongs to the check alone.
    SetStatus(tr("Something wrong..."), QString());
    SetDetailLineRed(false);
    // Nothing runs any more: the user may check again.
    checkButton->setEnabled(true);
}

void TMindlarkDownloadForm::cancelButtonClicked() {
    // Goes through the override below, so the button shares its cleanup with Escape and the close
    // box.
    reject();
}

void TMindlarkDownloadForm::reject() {
    for (HttpGetter* getter : {versionGetter, fileGetter}) {
        // Disconnected before the abort, so that no signal sent while stopping can reach this
        // window and change its state. Both getters are treated alike, which saves tracking which
        // one is busy.
        getter->disconnect(this);
        getter->Abort();
    }
    // Only after the abort, as a running check may still be writing into this folder.
    FVersionFolder.Remove();
    QDialog::reject();
}
