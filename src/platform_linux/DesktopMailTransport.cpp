#include "DesktopMailTransport.h"

#include "CurlSmtpSender.h"
#include "SendmailSender.h"

std::unique_ptr<MailSender> DesktopMailTransport::CreateSender(bool useSmtp,
                                                               const SmtpServer& server) {
    if (useSmtp)
        return std::make_unique<CurlSmtpSender>(server.Host, server.Port, server.UserID);
    return std::make_unique<SendmailSender>();
}
