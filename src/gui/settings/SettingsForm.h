#pragma once

#include <QDialog>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;
class SessionAutostart;
class SettingsStore;
class TConfirmationF;
class TOthersF;
class TRemindersF;
class Speaker;
class TSettingsFrame;
class TSmsF;
class SecretStore;
class TStartupF;
class TSyncF;
class TTrayF;

// The modal settings dialog ("Mindlark - Settings"): a column of seven groups on the left,
// the chosen group's frame on the right and, under it, the description of the control
// under the mouse. Every group is loaded when the dialog is created; Apply and OK save them
// all, Cancel none. The group shown last is remembered however the dialog closes.
//
// Use: construct, exec(), delete. The caller re-reads whatever settings it keeps in
// members afterwards, whatever the result.
class TMindlarkSettingsForm : public QDialog {
    Q_OBJECT

public:
    // `appDir` is the folder of SMS.dat, ending with '/'. `autostart` may be null: "load on
    // Windows startup" is then only stored. `mainWindow` (may be null) is the dialog's
    // parent and the reference of its placement and animation. `secrets` keeps the SMTP and sync
    // password; without it the password cannot be set. `voice` reads reminders aloud; without
    // it the Reminders group says they cannot be spoken.
    TMindlarkSettingsForm(SettingsStore& store, const QString& appDir, SessionAutostart* autostart,
                          QWidget* mainWindow, SecretStore* secrets = nullptr,
                          Speaker* voice = nullptr);

    // Shows the frame of the checked group and makes its caption bold.
    void SetRadioButtons();
    // Saves every group in order, each with what it can save; false (after telling the user,
    // with the dialog left open) when the SMTP server fields are refused, then they keep their
    // stored values, or when a value could not be written.
    bool applyButtonClicked();
    void okButtonClicked();

    // Shows the description line of `sender` (a control with a "tag") for the checked group.
    void SetControlDescription(QObject* sender);
    void ClearDescriptionPanel();

    TStartupF* FStartup;
    TSmsF* FSms;
    TConfirmationF* FConfirmation;
    TTrayF* FTray;
    TOthersF* FOthers;
    TSyncF* FSync;
    TRemindersF* FReminders;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void ShowError(const QString& message);
    // The frames in group order: Startup, Confirmation, SMS, Tray, Others, Sync, Reminders.
    QList<TSettingsFrame*> Frames() const;
    QRadioButton* CheckedGroup() const;

    SettingsStore& FStore;
    QWidget* FMainWindow;
    QList<QStringList> FDescriptions;
    QWidget* groupPanel;
    QWidget* framePanel;
    QWidget* descriptionPanel;
    QWidget* buttonPanel;
    QLabel* descriptionLabel;
    QList<QRadioButton*> FGroupButtons; // LMDRadioButton1 .. LMDRadioButton6
    QPushButton* okButton;
    QPushButton* cancelButton;
    QPushButton* applyButton;
};
