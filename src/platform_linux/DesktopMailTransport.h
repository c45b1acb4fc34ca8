#pragma once

#include "MailTransport.h"

// SMTP through libcurl, or the sendmail interface of the machine's mail system.
class DesktopMailTransport : public MailTransport {
public:
    std::unique_ptr<MailSender> CreateSender(bool useSmtp, const SmtpServer& server) override;
};
