#pragma once

#include "AppTitle.h"

#include <QDialog>
#include <QString>

class QFrame;
class QLabel;
class QPushButton;
class SettingsStore;

// The about window: the program's name and version, its author, and links to the maker's
// web page and e-mail address.
class TMindlarkAboutForm : public QDialog {
    Q_OBJECT

public:
    // `mainWindow` is the owner and the reference of the placement and animation; it may be
    // null. The version shown is `applicationTitle` after its first blank.
    explicit TMindlarkAboutForm(
        SettingsStore& settings, QWidget* mainWindow = nullptr,
        const QString& applicationTitle = QString::fromUtf8(ApplicationTitle));
    ~TMindlarkAboutForm() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate(const QString& applicationTitle);

    SettingsStore& FSettings;
    QWidget* FMainWindow;

    QFrame* Panel1 = nullptr;
    QLabel* Image1 = nullptr;
    QFrame* Panel2 = nullptr;
    QLabel* LMDLabel8 = nullptr;
    QLabel* LMDLabel9 = nullptr;
    QPushButton* btnOK = nullptr;
    QLabel* LMDLabel10 = nullptr;
    QLabel* LMDLabel3 = nullptr;
    QLabel* LMDLabel4 = nullptr;
    QLabel* LMDLabel5 = nullptr;
    QLabel* LMDLabel6 = nullptr;
    QLabel* LMDLabel1 = nullptr;
    QLabel* lblVer = nullptr;
};
