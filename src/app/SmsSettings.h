#pragma once

#include <QString>

class SettingsStore;

// How a reminder's SMS goes out: the settings' SMS group, read at start and again whenever
// the settings dialog closes. A reminder sends with the values it was raised with.
struct SmsSettings {
    // The gateway address the settings dialog composed from the phone number and gateway.
    QString Address;
    // To the user's SMTP server; otherwise through the system's own mail interface.
    bool UseSmtp = false;
    // The SMTP server: empty and 0 when SMTP is not used, whatever the settings hold.
    QString ServerIP;
    int Port = 0; // an empty or unreadable port is 0
    QString UserID;
    // The SMTP login; empty when SMTP is not used. Its password stays in the secret store.
    QString SmtpUser;
    // Empty when the user named none: the transport knows who sends.
    QString SenderAddress;
};

SmsSettings ReadSmsSettings(const SettingsStore& store);
