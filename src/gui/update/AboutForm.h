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

    QFrame* logoPanel = nullptr;
    QLabel* logoImage = nullptr;
    QFrame* textPanel = nullptr;
    QLabel* webLink = nullptr;
    QLabel* emailLink = nullptr;
    QPushButton* okButton = nullptr;
    QLabel* mottoLabel = nullptr;
    QLabel* authorCaption = nullptr;
    QLabel* internetCaption = nullptr;
    QLabel* emailCaption = nullptr;
    QLabel* authorLabel = nullptr;
    QLabel* nameLabel = nullptr;
    QLabel* versionLabel = nullptr;
};
