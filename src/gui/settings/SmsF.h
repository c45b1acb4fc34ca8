#pragma once

#include "SettingsFrame.h"
#include "storage/SmsGateway.h"

#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class SecretField;
class SecretStore;

// The "SMS" group: the phone, the e-mail-to-SMS gateway of SMS.dat and the SMTP server with
// its login. The password lives in the secret store, never in the settings.
// Loading it stores the gateway address composed from what it loaded, so the address
// follows SMS.dat even when the dialog is cancelled.
class TSmsF : public TSettingsFrame {
    Q_OBJECT

public:
    // Reads the gateways of `appDir` + "SMS.dat" (`appDir` ends with '/'); a file that cannot
    // be read is reported in a message box and gives the gateways read so far.
    // Without `secrets` the password field stays disabled.
    TSmsF(SettingsStore& store, const QString& appDir, QWidget* parent,
          SecretStore* secrets = nullptr);

    void LoadSettings() override;
    bool SaveSettings() override;

    // The chosen gateway's address for the phone: "" without a phone number or a gateway.
    QString ComposeSmsAddress() const;
    // "use SMTP" toggled: the server fields follow it.
    void useSmtpBoxToggled();
    // With SMTP on, the server field or the port field when it holds what cannot be used,
    // with the message for the user; null when both are fine or SMTP is off.
    QLineEdit* ServerFieldInError(QString* message) const;

    const std::vector<TSMSGateway>& Gateways() const { return FGateways; }

private:
    void ReadGateways(const QString& path);

    bool SaveLogin();

    SecretField* FPassword;
    std::vector<TSMSGateway> FGateways;
    QLineEdit* countryCodeEdit;
    QLineEdit* phoneNumberEdit;
    QComboBox* gatewayBox;
    QCheckBox* useSmtpBox;
    QLineEdit* serverEdit;
    QLineEdit* portEdit;
    QLineEdit* userIdEdit;
    QLineEdit* senderEdit;
    QLineEdit* smtpUserEdit;
    QLineEdit* passwordEdit;
    QLabel* smtpUserLabel;
    QLabel* passwordLabel;
    QLabel* serverLabel;
    QLabel* portLabel;
    QLabel* userIdLabel;
};
