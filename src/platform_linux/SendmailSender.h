#pragma once

#include "MailSender.h"

#include <QString>

#include <atomic>

// Sends mail through the system's mail transport: the sendmail interface, which every Unix
// mail system provides, reading the recipients from the message's own headers. A message
// without a sender address goes without a From header: the mail system names the sender.
// The QProcess lives only inside Send, so Send may run on any thread.
class SendmailSender : public MailSender {
public:
    static constexpr int DefaultTimeoutMs = 30000;

    // `program`: the sendmail program, a path or a name looked up on PATH.
    explicit SendmailSender(QString program = QStringLiteral("/usr/sbin/sendmail"),
                            int timeoutMs = DefaultTimeoutMs);

    QString Send(const MailMessage& message) override;
    // Ends the mail system's process within a tenth of a second.
    void Cancel() override;

    static QString NoTransportText();

private:
    QString FProgram;
    int FTimeoutMs;
    std::atomic<bool> FCancelled = false;
};
