#pragma once

#include "MailSender.h"

#include <QString>

#include <memory>

// The SMTP server the user named in the settings.
struct SmtpServer {
    QString Host;
    QString Port;   // as stored; empty or not a number means 25
    QString UserID; // the name the client greets the server with (EHLO), not a login
    // The login; an empty user sends without one. The password comes from the secret store
    // at send time and is never logged.
    QString User;
    QString Password;
};

// Chooses how a mail goes out: to the user's SMTP server, or through the system's own mail
// interface.
class MailTransport {
public:
    virtual ~MailTransport() = default;
    virtual std::unique_ptr<MailSender> CreateSender(bool useSmtp, const SmtpServer& server) = 0;
};
