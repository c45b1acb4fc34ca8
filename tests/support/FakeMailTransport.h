/*
 * Hands out senders that deliver nothing: each keeps the SMTP choice and server it was created
 * with, and its Send appends them with the message to a list held by the transport. That list and
 * the error text are shared by the senders under one mutex, so a test can read or change them
 * while other threads send.
 */
#pragma once

#include "MailMessage.h"
#include "MailTransport.h"

#include <mutex>
#include <vector>

// Records the mails it is asked to send, from whichever thread sends them, and answers
// with the error text it is given ("" = sent).
class FakeMailTransport : public MailTransport {
public:
    struct Sent {
        bool UseSmtp;
        SmtpServer Server;
        MailMessage Message;
    };

    std::unique_ptr<MailSender> CreateSender(bool useSmtp, const SmtpServer& server) override {
        return std::make_unique<Sender>(*this, useSmtp, server);
    }

    std::vector<Sent> Mails() const {
        std::lock_guard lock(FMutex);
        return FMails;
    }
    size_t Count() const {
        std::lock_guard lock(FMutex);
        return FMails.size();
    }
    void Clear() {
        std::lock_guard lock(FMutex);
        FMails.clear();
    }
    void SetError(const QString& error) {
        std::lock_guard lock(FMutex);
        FError = error;
    }

private:
    class Sender : public MailSender {
    public:
        Sender(FakeMailTransport& owner, bool useSmtp, SmtpServer server)
            : FOwner(owner), FUseSmtp(useSmtp), FServer(std::move(server)) {}
        QString Send(const MailMessage& message) override {
            std::lock_guard lock(FOwner.FMutex);
            // The mail is recorded even when an error text is set, so Count() counts attempts, not
            // successes.
            FOwner.FMails.push_back({FUseSmtp, FServer, message});
            return FOwner.FError;
        }
        void Cancel() override {} // a send here never waits

    private:
        // Send locks and fills the transport through this reference, so the transport must outlive
        // its senders.
        FakeMailTransport& FOwner;
        bool FUseSmtp;
        SmtpServer FServer;
    };

    mutable std::mutex FMutex;
    std::vector<Sent> FMails;
    QString FError;
};
