/*
 * Builds the mail sender the settings ask for: libcurl's SMTP client, or the sendmail one, which
 * uses nothing from `server`.
 */
#include "DesktopMailTransport.h"

#include "CurlSmtpSender.h"
#include "SendmailSender.h"

std::unique_ptr<MailSender> DesktopMailTransport::CreateSender(bool useSmtp,
                                                               const SmtpServer& server) {
    if (useSmtp) {
        // Mode stays ByPort, so port 465 gets implicit TLS.
        SmtpLogin login;
        login.User = server.User;
        login.Password = server.Password;
        return std::make_unique<CurlSmtpSender>(server.Host, server.Port, server.UserID,
                                                std::move(login));
    }
    return std::make_unique<SendmailSender>();
}
