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
    setWindowTitle(QStringLiteral("Mindlark - Checking for newer version"));
    while (FWebHost.endsWith(QLatin1Char('/')))
        FWebHost.chop(1);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    PBar1 = new QProgressBar(Panel1);
    PBar1->setObjectName(QStringLiteral("PBar1"));
    PBar1->setRange(0, 100);
    PBar1->setValue(0);
    PBar1->setTextVisible(true);
    LMDLabel1 = new QLabel(QStringLiteral("Press 'C&heck' button..."), Panel1);
    LMDLabel1->setObjectName(QStringLiteral("LMDLabel1"));
    LMDLabel1->setTextFormat(Qt::PlainText);
    LMDLabel2 = new QLabel(Panel1);
    LMDLabel2->setObjectName(QStringLiteral("LMDLabel2"));
    LMDLabel2->setTextFormat(Qt::PlainText);
    FLine2Palette = LMDLabel2->palette();
    auto* panelLayout = new QVBoxLayout(Panel1);
    panelLayout->addWidget(PBar1);
    panelLayout->addWidget(LMDLabel1);
    panelLayout->addWidget(LMDLabel2);

    HTTPGet1 = new HttpGetter(this);
    HTTPGet1->setObjectName(QStringLiteral("HTTPGet1"));
    HTTPGet2 = new HttpGetter(this);
    HTTPGet2->setObjectName(QStringLiteral("HTTPGet2"));
    BrowseDlg1 = new TBrowseDlg(this);
    BrowseDlg1->setObjectName(QStringLiteral("BrowseDlg1"));
    BrowseDlg1->SetRoot(TBrowseDlg::brDesktop);
    BrowseDlg1->SetTitle(
        QStringLiteral("Select a directory You want downloaded file to be saved..."));

    btnDownload = new QPushButton(QStringLiteral("&Download..."), this);
    btnDownload->setObjectName(QStringLiteral("btnDownload"));
    btnDownload->setAutoDefault(false);
    btnDownload->hide();
    btnCheck = new QPushButton(QStringLiteral("C&heck"), this);
    btnCheck->setObjectName(QStringLiteral("btnCheck"));
    btnCheck->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnDownload);
    buttons->addStretch();
    buttons->addWidget(btnCheck);
    buttons->addWidget(btnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Panel1);
    layout->addLayout(buttons);
    setMinimumWidth(380);

    connect(btnCheck, &QPushButton::clicked, this, &TMindlarkDownloadForm::btnCheckClick);
    connect(btnDownload, &QPushButton::clicked, this, &TMindlarkDownloadForm::btnDownloadClick);
    connect(btnCancel, &QPushButton::clicked, this, &TMindlarkDownloadForm::btnCancelClick);
    connect(HTTPGet1, &HttpGetter::DoneFile, this, &TMindlarkDownloadForm::HTTPGet1DoneFile);
    connect(HTTPGet2, &HttpGetter::DoneFile, this, &TMindlarkDownloadForm::HTTPGet2DoneFile);
    for (HttpGetter* getter : {HTTPGet1, HTTPGet2}) {
        connect(getter, &HttpGetter::Progress, this, &TMindlarkDownloadForm::HTTPGet1Progress);
        connect(getter, &HttpGetter::Error, this, &TMindlarkDownloadForm::HTTPGet1Error);
    }
}

TMindlarkDownloadForm::~TMindlarkDownloadForm() {
    // The getters go with the window; their partial files go with them.
    AnimateDialogClose(this, FMainWindow, FSettings, CloseTarget::MainWindowIfVisible);
}

QString TMindlarkDownloadForm::VersionFilePath() {
    return QDir::tempPath() + QStringLiteral("/$mndlk$.vch");
}

void TMindlarkDownloadForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    AnimateDialogShow(this, FMainWindow, FSettings);
}

void TMindlarkDownloadForm::Prime(const QString& version, const QString& fileName) {
    SetOffer(version, fileName);
    LMDLabel1->setText(QStringLiteral("version ") + version + QStringLiteral(" is available"));
    btnDownload->setEnabled(true);
    btnDownload->show();
}

void TMindlarkDownloadForm::SetOffer(const QString& version, const QString& fileName) {
    FVersion = version;
    FFileName = fileName;
    FFileNameSafe = IsPlainFileName(fileName.toStdString());
}

void TMindlarkDownloadForm::SetStatus(const QString& line1, const QString& line2) {
    LMDLabel1->setText(line1);
    LMDLabel2->setText(line2);
}

void TMindlarkDownloadForm::SetLine2Red(bool red) {
    QPalette palette = FLine2Palette;
    if (red)
        palette.setColor(QPalette::WindowText, Qt::red);
    LMDLabel2->setPalette(palette);
}

void TMindlarkDownloadForm::btnCheckClick() {
    SetStatus(QStringLiteral("Checking..."), QString());
    SetLine2Red(false);
    btnCheck->setEnabled(false);
    btnDownload->hide();
    btnDownload->setEnabled(true);
    HTTPGet1->Get(QUrl(FWebHost + QStringLiteral("/version")), VersionFilePath());
}

void TMindlarkDownloadForm::HTTPGet1Progress(qint64 total, qint64 read) {
    if (total > 0) {
        // The bar counts in int: very large files are shown in coarser steps.
        qint64 scale = 1;
        while (total / scale > std::numeric_limits<int>::max())
            scale *= 1024;
        PBar1->setRange(0, static_cast<int>(total / scale));
        PBar1->setValue(static_cast<int>(std::min(read, total) / scale));
    }
    LMDLabel2->setText(QStringLiteral("%1 / %2 byte(s) so far...").arg(read).arg(total));
}

void TMindlarkDownloadForm::HTTPGet1DoneFile(const QString& fileName) {
    btnCheck->setEnabled(true);
    QFile file(fileName);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.read(static_cast<qint64>(VersionFileReadLimit));
    file.close();
    file.remove();

    const VersionFileContent content =
        ParseVersionFile(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    SetOffer(FromFileText(content.Version), FromFileText(content.FileName));
    LMDLabel1->setText(QStringLiteral("version ") + FVersion + QStringLiteral(" is available"));
    const bool newer = IsNewerVersion(content.Version, VersionText());
    LMDLabel2->setText(newer ? QStringLiteral("It is newer version...")
                             : QStringLiteral("...leave it alone."));
    SetLine2Red(newer);
    if (content.NonEmpty)
        btnDownload->show();
}

void TMindlarkDownloadForm::btnDownloadClick() {
    // The name comes from the network: it may only name a file in the folder the user picks.
    if (!FFileNameSafe) {
        SetStatus(QStringLiteral("Something wrong..."), QString());
        btnDownload->hide();
        return;
    }
    BrowseDlg1->SetInitialDir(FSettings.ReadRegString(Keys::DownloadRecentInitialDir));
    BrowseDlg1->Execute();
    // FullPath keeps the folder chosen last in this window, so a cancelled browse after an
    // earlier download still downloads there.
    const QString folder = BrowseDlg1->FullPath();
    if (folder.isEmpty())
        return;
    FSettings.WriteRegString(Keys::DownloadRecentInitialDir, folder);

    PBar1->setRange(0, 100);
    PBar1->setValue(0);
    LMDLabel1->setText(QStringLiteral("downloading version ") + FVersion);
    btnCheck->setEnabled(false);
    btnDownload->hide();
    btnDownload->setEnabled(false);
    repaint();

    const QUrl url(FWebHost + QStringLiteral("/Files/") +
                   QString::fromLatin1(QUrl::toPercentEncoding(FFileName)));
    HTTPGet2->Get(url, QDir(folder).filePath(FFileName));
}

void TMindlarkDownloadForm::HTTPGet2DoneFile(const QString&) {
    SetStatus(QStringLiteral("Download finished."), QString());
    btnCheck->setEnabled(true);
}

void TMindlarkDownloadForm::HTTPGet1Error() {
    SetStatus(QStringLiteral("Something wrong..."), QString());
    SetLine2Red(false);
    // Nothing runs any more: the user may check again.
    btnCheck->setEnabled(true);
}

void TMindlarkDownloadForm::btnCancelClick() {
    reject();
}

void TMindlarkDownloadForm::reject() {
    for (HttpGetter* getter : {HTTPGet1, HTTPGet2}) {
        getter->disconnect(this);
        getter->Abort();
    }
    QDialog::reject();
}
