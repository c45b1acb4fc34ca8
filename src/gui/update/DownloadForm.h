#pragma once

#include "update/VersionFileFolder.h"

#include <QDialog>
#include <QPalette>
#include <QString>

class HttpGetter;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class SettingsStore;
class TBrowseDlg;

// The version window: asks the maker's web host for the newest version ("<host>/version")
// and downloads the release file it names ("<host>/Files/<name>") into a folder the user
// picks. The downloaded file is only saved, never run.
//
// It opens fresh (the user presses Check) or primed by the automatic check (Prime). A check
// and a download never overlap: each disables Check and hides Download while it runs.
class TMindlarkDownloadForm : public QDialog {
    Q_OBJECT

public:
    // `mainWindow` is the owner and the reference of the placement and animation; it may be
    // null. `webHost` is "scheme://host[:port]" without the paths.
    TMindlarkDownloadForm(SettingsStore& settings, QString webHost, QWidget* mainWindow = nullptr);
    ~TMindlarkDownloadForm() override;

    // The primed state: the version is known and Download is offered.
    void Prime(const QString& version, const QString& fileName);

    void checkButtonClicked();
    void downloadButtonClicked();
    void cancelButtonClicked();

    // Cancel, Escape and the close box: the transfers stop, and a download's partial file
    // goes with them.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void versionFileDone(const QString& fileName);
    void downloadDone(const QString& fileName);
    void transferProgress(qint64 total, qint64 read);
    void versionFileFailed();
    void downloadFailed();
    void SetStatus(const QString& line1, const QString& line2);
    void SetStatusLine(const QString& text);
    void SetDetailLineRed(bool red);
    void SetOffer(const QString& version, const QString& fileName);

    SettingsStore& FSettings;
    QString FWebHost;
    QWidget* FMainWindow;

    QFrame* statusPanel = nullptr;
    QProgressBar* progressBar = nullptr;
    HttpGetter* versionGetter = nullptr;
    HttpGetter* fileGetter = nullptr;
    TBrowseDlg* folderPicker = nullptr;
    QLabel* statusLine = nullptr;
    QLabel* detailLine = nullptr;
    QPushButton* downloadButton = nullptr;
    QPushButton* checkButton = nullptr;
    QPushButton* cancelButton = nullptr;

    QString FVersion;
    QString FFileName;
    bool FFileNameSafe = false;
    QPalette FDetailLinePalette;
    VersionFileFolder FVersionFolder;
};
