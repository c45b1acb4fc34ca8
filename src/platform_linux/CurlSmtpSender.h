#pragma once

#include "MailSender.h"

#include <QString>

#include <atomic>

// Sends mail straight to an SMTP server with libcurl: upgrades to TLS when the server offers
// STARTTLS, otherwise talks plain SMTP. Each Send opens its own connection and gives up
// after 30 seconds. Safe to use from any one thread at a time.
class CurlSmtpSender : public MailSender {
public:
    static constexpr long TimeoutSeconds = 30;
    static constexpr int DefaultPort = 25;

    // `port` is the settings' text: empty, non-numeric or out of range means port 25.
    // `greetingName`, when not empty, is the name the client gives in its EHLO/HELO;
    // otherwise libcurl presents the machine's host name.
    CurlSmtpSender(QString host, const QString& port, QString greetingName);

    QString Send(const MailMessage& message) override;
    // libcurl notices within about a second.
    void Cancel() override;

    // The URL libcurl is given, e.g. "smtp://mail.example:587/workstation".
    QString Url() const;

private:
    QString FHost;
    int FPort;
    QString FGreetingName;
    std::atomic<bool> FCancelled = false;
};
