#include "SmsSender.h"

#include "DateTimeConversion.h"
#include "MailMessage.h"
#include "MailTransport.h"
#include "SecretStore.h"
#include "SmsSettings.h"
#include "storage/SmsText.h"
#include "task/Task.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

#include <memory>
#include <optional>

SmsSender::SmsSender(MailTransport* transport, SecretStore* secrets, QObject* parent)
    : QObject(parent), FTransport(transport), FSecrets(secrets) {}

MailMessage SmsSender::Compose(const SmsSettings& settings, const TTask& task, TDateTime now) {
    MailMessage message;
    message.To = settings.Address;
    message.Subject = QString::fromStdString(task.Name);
    message.Body = QString::fromStdString(SmsText(task.Text));
    message.SenderName = QStringLiteral("Nudgelet");
    message.SenderAddress = settings.SenderAddress;
    // Dated by the program's clock, as every other moment of a reminder.
    message.Date = ToQDateTime(now);
    return message;
}

void SmsSender::Send(const SmsSettings& settings, const TTask& task, TDateTime now,
                     QObject* receiver, std::function<void()> sent) {
    if (FTransport == nullptr)
        return;
    const MailMessage message = Compose(settings, task, now);
    SmtpServer server{settings.ServerIP,
                      settings.Port > 0 ? QString::number(settings.Port) : QString(),
                      settings.UserID,
                      settings.SmtpUser,
                      {}};

    // What follows the send runs on the GUI thread, and only for a sender and a receiver
    // still there; the worker reaches them through the application object, which outlives
    // both.
    QPointer<SmsSender> self(this);
    QPointer<QObject> waiting(receiver);
    auto finished = [self, waiting, sent = std::move(sent)](const QString& error) {
        if (waiting && sent)
            sent();
        if (self && !error.isEmpty())
            emit self->Failed(error);
    };
    auto send = [transport = FTransport, useSmtp = settings.UseSmtp, message,
                 finished](const SmtpServer& login) {
        std::shared_ptr<MailSender> sender = transport->CreateSender(useSmtp, login);
        // The application's own pool, which the application waits for as it ends.
        QThreadPool::globalInstance()->start([sender, message, finished] {
            const QString error = sender->Send(message);
            if (QCoreApplication* app = QCoreApplication::instance())
                QMetaObject::invokeMethod(
                    app, [finished, error] { finished(error); }, Qt::QueuedConnection);
        });
    };
    if (server.User.isEmpty() || FSecrets == nullptr) {
        send(server);
        return;
    }
    // The password comes from the secret store now, so a changed one takes effect at once;
    // it goes straight to the sender and nowhere else.
    FSecrets->Read(SecretKeys::SmtpPassword,
                   [self, send, server](std::optional<QString> password, QString error) {
                       SmtpServer withPassword = server;
                       withPassword.Password = password.value_or(QString());
                       send(withPassword);
                       if (self && !error.isEmpty())
                           emit self->Failed(tr("The SMTP password cannot be read: %1").arg(error));
                   });
}
