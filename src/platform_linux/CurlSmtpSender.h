#pragma once

#include "MailSender.h"

#include <QString>

#include <atomic>

// Who the client logs in as. Without a user it does not log in.
struct SmtpLogin {
    enum class Tls {
        ByPort,   // TLS from the first byte on port 465, otherwise STARTTLS
        StartTls, // plain connection upgraded with STARTTLS
        Implicit, // TLS from the first byte (smtps)
    };
    QString User;
    QString Password;
    Tls Mode = Tls::ByPort;
    // The certificates to trust instead of the system's (a file of PEM certificates).
    QString CaFile;
};

// Sends mail straight to an SMTP server with libcurl. Without a login it upgrades to TLS
// when the server offers STARTTLS, otherwise talks plain SMTP. With a login it never sends
// the password in the clear: TLS (STARTTLS or implicit) is required and the server's
// certificate must verify. Each Send opens its own connection and gives up after 30
// seconds. Safe to use from any one thread at a time.
class CurlSmtpSender : public MailSender {
public:
    static constexpr long TimeoutSeconds = 30;
    static constexpr int DefaultPort = 25;
    static constexpr int ImplicitTlsPort = 465;

    // `port` is the settings' text: empty, non-numeric or out of range means port 25.
    // `greetingName`, when not empty, is the name the client gives in its EHLO/HELO;
    // otherwise libcurl presents the machine's host name.
    CurlSmtpSender(QString host, const QString& port, QString greetingName, SmtpLogin login = {});

    QString Send(const MailMessage& message) override;
    // libcurl notices within about a second.
    void Cancel() override;

    // The URL libcurl is given, e.g. "smtp://mail.example:587/workstation" or, with implicit
    // TLS, "smtps://mail.example:465".
    QString Url() const;

private:
    bool LogsIn() const;
    bool ImplicitTls() const;

    QString FHost;
    int FPort;
    QString FGreetingName;
    SmtpLogin FLogin;
    std::atomic<bool> FCancelled = false;
};
