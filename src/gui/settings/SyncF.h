#pragma once

#include "SettingsFrame.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class SecretField;
class SecretStore;

// The "Sync" group: one calendar collection on a CalDAV server that keeps the tasks of every
// machine in step: on/off, its address, the user and password (the password in the secret
// store), whether plain HTTP may go to another machine, and the trust for a server whose
// certificate the system does not vouch for (its CA file, or its certificate's SHA-256 digest).
class TSyncF : public TSettingsFrame {
    Q_OBJECT

public:
    // Without `secrets` the password box is disabled.
    TSyncF(SettingsStore& store, QWidget* parent, SecretStore* secrets = nullptr);

    void LoadSettings() override;
    // Refuses (SaveError says why) an address sync cannot use while sync is on.
    bool SaveSettings() override;

private:
    void EnabledToggled();

    QCheckBox* enabledBox;
    QLineEdit* urlEdit;
    QLineEdit* userEdit;
    QLineEdit* passwordEdit;
    QCheckBox* unencryptedBox;
    QLineEdit* caFileEdit;
    QLineEdit* digestEdit;
    QLabel* caFileLabel;
    QLabel* digestLabel;
    QLabel* urlLabel;
    QLabel* userLabel;
    QLabel* passwordLabel;
    SecretField* FPassword;
};
